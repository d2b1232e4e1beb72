#pragma once

// Maps values onto a range of pixels [0, pixels]. Pixel 0 holds `min` and
// pixel `pixels` holds `max`; views whose values grow upwards subtract the
// pixel from their bottom edge.
class ViewScale {
public:
    virtual ~ViewScale() = default;
    virtual double PixelToValue(int pixel) const = 0;
    virtual int ValueToPixel(double value) const = 0;

    void SetPixels(int value) { pixels = value; }
    void SetMin(double value) { min = value; }
    void SetMax(double value) { max = value; }
    int GetPixels() const { return pixels; }
    double GetMin() const { return min; }
    double GetMax() const { return max; }

protected:
    int pixels = 0;
    double min = 0.0;
    double max = 0.0;
};

// Equal steps of value per pixel. An empty range maps everything to pixel 0.
class ViewLinearScale : public ViewScale {
public:
    double PixelToValue(int pixel) const override;
    int ValueToPixel(double value) const override;
};

// Equal ratios of value per pixel (decades). A range that is not positive
// and increasing, or a value that is not positive, maps to pixel 0, and
// every pixel then reads as the minimum.
class ViewLogScale : public ViewScale {
public:
    double PixelToValue(int pixel) const override;
    int ValueToPixel(double value) const override;
    bool IsValid() const { return min > 0.0 && max > min; }
};
