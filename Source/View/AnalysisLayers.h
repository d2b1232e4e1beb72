#pragma once

#include <QRect>
#include <cstdint>
#include <optional>
#include <vector>

#include "View/FZeroPoints.h"
#include "View/FormantPlot.h"
#include "View/PowerCurve.h"
#include "View/ViewLayer.h"

class FZeroPlot;
class TFormantAnalyze;
class TPowerAnalyze;
class TSpectrogramObject;

// The layers of the analysis pages. Each borrows the analysis object its
// frame owns and draws it from the context; the band clamps and flag
// updates that depend on the document happen in Prepare.

// A stored result is shown only for exactly the range the view displays.
bool SameRange(const Scope& a, const Scope& b);

// The narrow- or wide-band spectrogram image; a frequency read-out.
class TSpectrogramLayer : public TViewLayer {
public:
    explicit TSpectrogramLayer(TSpectrogramObject* view) : view(view) {}
    void Draw(QPainter& canvas, const QRect& rect, const ViewContext& context,
              bool& continueDrawing) override;
    bool MouseDown(MouseButton button, const ShiftState& shift, const QRect& rect, int x,
                   int y) override;
    bool MouseMove(const ShiftState& shift, int x, int y, const QRect& rect) override;

    // "%.3f[Hz]" of the linear scale over the image's band at y.
    QString FrequencyText(const QRect& rect, int y) const;

private:
    TSpectrogramObject* view;
};

// The spectrogram's frequency axis strip.
class TSpectrogramAxisLayer : public TViewLayer {
public:
    explicit TSpectrogramAxisLayer(TSpectrogramObject* view) : view(view) {}
    void Draw(QPainter& canvas, const QRect& rect, const ViewContext& context,
              bool& continueDrawing) override;

private:
    TSpectrogramObject* view;
};

// The power curve; level and point read-outs.
class TPowerLayer : public TViewLayer {
public:
    TPowerLayer(TPowerAnalyze* power, double dispMaxDb) : power(power), dispMaxDb(dispMaxDb) {}
    void SetDispMaxDb(double value) { dispMaxDb = value; }
    void Draw(QPainter& canvas, const QRect& rect, const ViewContext& context,
              bool& continueDrawing) override;
    bool MouseDown(MouseButton button, const ShiftState& shift, const QRect& rect, int x,
                   int y) override;
    bool MouseMove(const ShiftState& shift, int x, int y, const QRect& rect) override;

    PowerCurveInput Input(const ViewState& state) const;

private:
    void LevelReadout(const QRect& rect, int x, int y);
    void PointReadout(const QRect& rect, int x, int y);
    TPowerAnalyze* power;
    double dispMaxDb;
};

class TPowerAxisLayer : public TViewLayer {
public:
    explicit TPowerAxisLayer(double dispMaxDb) : dispMaxDb(dispMaxDb) {}
    void SetDispMaxDb(double value) { dispMaxDb = value; }
    void Draw(QPainter& canvas, const QRect& rect, const ViewContext& context,
              bool& continueDrawing) override;

private:
    double dispMaxDb;
};

// The F0 points over the grid and the optional spectrogram underlay; the
// cursor guide and the rubber band are overlays. Read-outs and the
// rectangle editing of the F0 plot.
class TFZeroLayer : public TViewLayer {
public:
    TFZeroLayer(FZeroPlot* plot, TSpectrogramObject* underlay, const FZeroPointStyle& style)
        : plot(plot), underlay(underlay), style(style) {}
    void SetStyle(const FZeroPointStyle& value) { style = value; }
    const FZeroPointStyle& Style() const { return style; }
    // SpectrogramVisibled as set; the underlay shows only on a linear axis.
    void SetSpectrogramVisible(bool value) { spectrogramVisible = value; }
    bool UnderlayShown() const { return underlayShown; }
    void SetWaveUnderlay(bool value) { waveUnderlay = value; }
    double BandLow() const { return bandLow; }
    double BandHigh() const { return bandHigh; }

    void Prepare(const QRect& rect, const ViewContext& context) override;
    void Draw(QPainter& canvas, const QRect& rect, const ViewContext& context,
              bool& continueDrawing) override;
    void DrawOverlay(QPainter& canvas, const QRect& rect, const ViewContext& context) override;
    bool MouseDown(MouseButton button, const ShiftState& shift, const QRect& rect, int x,
                   int y) override;
    bool MouseMove(const ShiftState& shift, int x, int y, const QRect& rect) override;
    bool MouseUp(MouseButton button, const ShiftState& shift, const QRect& rect, int x,
                 int y) override;

    // The plot rectangle: the rectangle below the ruler.
    static QRect PlotRect(const QRect& rect, int rulerHeight);
    // The style with the band as clamped for the sound's rate.
    FZeroPointStyle BandStyle(uint32_t samplingRate) const;
    // The point read-out's text and x at a pointer, if a point is there.
    std::optional<std::pair<QString, int>> PointReadout(const QRect& rect, const ViewState& state,
                                                        int x, int y) const;

private:
    const FZeroRecords* Records(const ViewState& state) const;
    void FrequencyReadout(const QRect& rect, int x, int y);
    FZeroPlot* plot;
    TSpectrogramObject* underlay;
    FZeroPointStyle style;
    bool spectrogramVisible = false;
    bool underlayShown = false;
    bool waveUnderlay = false;
    double bandLow = 60.0;
    double bandHigh = 450.0;
};

// The F0 axis strip and the F0 tag at the cursor (an overlay).
class TFZeroAxisLayer : public TViewLayer {
public:
    TFZeroAxisLayer(FZeroPlot* plot, const FZeroPointStyle& style) : plot(plot), style(style) {}
    void SetStyle(const FZeroPointStyle& value) { style = value; }
    void Draw(QPainter& canvas, const QRect& rect, const ViewContext& context,
              bool& continueDrawing) override;
    void DrawOverlay(QPainter& canvas, const QRect& rect, const ViewContext& context) override;

private:
    FZeroPlot* plot;
    FZeroPointStyle style;
};

// The FFT or LPC spectrogram behind the formants.
class TFormantSpectrogramLayer : public TViewLayer {
public:
    explicit TFormantSpectrogramLayer(TSpectrogramObject* view) : view(view) {}
    void Draw(QPainter& canvas, const QRect& rect, const ViewContext& context,
              bool& continueDrawing) override;

private:
    TSpectrogramObject* view;
};

// The formant points; the cursor guide is an overlay; read-outs.
class TFormantLayer : public TViewLayer {
public:
    TFormantLayer(TFormantAnalyze* formants, const FormantDotStyle& style)
        : formants(formants), style(style) {}
    void SetStyle(const FormantDotStyle& value) { style = value; }
    FormantDotStyle BandStyle(const ViewState& state) const;
    void Draw(QPainter& canvas, const QRect& rect, const ViewContext& context,
              bool& continueDrawing) override;
    void DrawOverlay(QPainter& canvas, const QRect& rect, const ViewContext& context) override;
    bool MouseDown(MouseButton button, const ShiftState& shift, const QRect& rect, int x,
                   int y) override;
    bool MouseMove(const ShiftState& shift, int x, int y, const QRect& rect) override;

    // The hint text of the formants near a pointer, empty for none, and the
    // time of the frame.
    QString PointReadout(const QRect& rect, const ViewState& state, int x, int y,
                         double& frameMs) const;

private:
    TFormantAnalyze* formants;
    FormantDotStyle style;
};

// The formant axis strip and the formant tags at the cursor (an overlay).
class TFormantAxisLayer : public TViewLayer {
public:
    TFormantAxisLayer(TFormantAnalyze* formants, const FormantDotStyle& style)
        : formants(formants), style(style) {}
    void SetStyle(const FormantDotStyle& value) { style = value; }
    void Draw(QPainter& canvas, const QRect& rect, const ViewContext& context,
              bool& continueDrawing) override;
    void DrawOverlay(QPainter& canvas, const QRect& rect, const ViewContext& context) override;

private:
    TFormantAnalyze* formants;
    FormantDotStyle style;
};

// A value tag beside an axis: a white box outlined in the colour with the
// text, and a leader line from its right end to the strip's right edge at
// `lineY`.
struct AxisTag {
    QString text;
    uint32_t bgr = 0;
    QRect box;
    QPoint textAt;  // top left of the text
    QLine leader;
};
void DrawAxisTag(QPainter& canvas, const AxisTag& tag, const QFont& font);
// The formant tags of the values (lowest first) at the strip's scale; higher
// tags are pushed up so that none overlaps the one below.
std::vector<AxisTag> LayoutFormantTags(const std::vector<std::pair<double, uint32_t>>& values,
                                       const QRect& strip, double lowHz, double highHz,
                                       bool logScale, const QFontMetrics& metrics);
