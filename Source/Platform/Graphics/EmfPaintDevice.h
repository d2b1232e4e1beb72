#pragma once

#include <QPaintDevice>
#include <QSize>
#include <QSizeF>

#include <memory>
#include <string>
#include <vector>

class EmfPaintEngine;

// An enhanced metafile as a paint device: whatever a QPainter draws on it
// becomes EMF records (pens, brushes, fonts, polylines, polygons, text with
// its advances, clipping and images), so the code that draws a plot on the
// screen, a bitmap or a printer also writes the metafile. The picture has a
// fixed size in pixels and in millimetres; one device paints once.
class EmfPaintDevice : public QPaintDevice {
public:
    // `pixels` is the reference device size, `millimetres` the picture's
    // physical size and `dotsPerInch` the resolution fonts are sized for.
    EmfPaintDevice(QSize pixels, QSizeF millimetres, int dotsPerInch);
    ~EmfPaintDevice() override;
    EmfPaintDevice(const EmfPaintDevice&) = delete;
    EmfPaintDevice& operator=(const EmfPaintDevice&) = delete;

    QPaintEngine* paintEngine() const override;

    // The complete metafile once the painter has ended; empty before that
    // or when a record could not be made.
    const std::vector<char>& Bytes() const { return bytes; }
    // Writes the metafile to `path` through a temporary file and a rename.
    bool Save(const std::string& path, std::string& error) const;

    QSize PixelSize() const { return pixels; }
    QSizeF MillimetreSize() const { return millimetres; }
    int DotsPerInch() const { return dotsPerInch; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    friend class EmfPaintEngine;

    QSize pixels;
    QSizeF millimetres;
    int dotsPerInch;
    std::vector<char> bytes;
    std::unique_ptr<EmfPaintEngine> engine;
};
