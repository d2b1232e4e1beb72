#include "View/AnalysisLayers.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Engine/Analysis/FormantAnalyze.h"
#include "View/FZeroPlot.h"
#include "View/FormantPoints.h"
#include "View/PowerAnalyze.h"
#include "View/Spectrogram.h"
#include "View/ViewAxes.h"
#include "View/ViewColor.h"
#include "View/ViewScale.h"

namespace {

// The tags beside the F0 and formant axes.
constexpr double kTagFontPoints = 9.0;
// Texts of up to this many characters are right-aligned in the strip.
constexpr int kTagCharacters = 6;

QColor HintColour() {
    return ColorFromBgr(TViewLayerControl::kHintBgr);
}

QString HzText(double hz) {
    return QString::asprintf("%.3f[Hz]", hz);
}

double DisplayStartMs(const ViewState& s) {
    return std::trunc(s.Milliseconds(s.display.GetStart()));
}
double DisplayLengthMs(const ViewState& s) {
    return std::trunc(s.Milliseconds(s.display.GetLength()));
}

// The sample under x of a display drawn over `rect`.
double SampleAt(const ViewState& s, const QRect& rect, int x) {
    return s.display.GetStart() +
           static_cast<double>(s.display.GetLength()) * (x - rect.left()) / rect.width();
}

// The x of a sample of the display drawn over `rect`.
int SampleX(const ViewState& s, const QRect& rect, double sample) {
    return rect.left() +
           TruncToInt((sample - s.display.GetStart()) / s.display.GetLength() * rect.width());
}

// The pixels of one frame interval of `shiftMs` over the display.
double IntervalPixels(const ViewState& s, const QRect& rect, double shiftMs) {
    return shiftMs * s.samplingRate / 1000.0 / s.display.GetLength() * rect.width();
}

double ClampedHigh(double high, uint32_t rate) {
    const double half = rate / 2;  // the unsigned rate halved
    return rate > 0 && high > half ? half : high;
}

// The pixel of a frequency on a scale from the band's low end at the
// bottom of `rect`.
int FrequencyY(double hz, const QRect& rect, double low, double high, bool logScale) {
    FZeroPointStyle s;
    s.lowHz = low;
    s.highHz = high;
    s.logScale = logScale;
    return FZeroPixelY(hz, rect, s);
}

}  // namespace

bool SameRange(const Scope& a, const Scope& b) {
    return a.GetStart() == b.GetStart() && a.GetLength() == b.GetLength();
}

// Spectrogram pages.

void TSpectrogramLayer::Draw(QPainter& canvas, const QRect& rect, const ViewContext& context,
                             bool& continueDrawing) {
    if (view == nullptr || !visible || context.state.BothChannelsSelected() ||
        view->GetScope().GetLength() == 0 || !SameRange(view->GetScope(), context.state.display)) {
        continueDrawing = false;
        return;
    }
    view->Paint(canvas, rect);
}

QString TSpectrogramLayer::FrequencyText(const QRect& rect, int y) const {
    const double low = view != nullptr ? view->GetMinFrequency() : 0.0;
    const double high = view != nullptr ? view->GetMaxFrequency() : 0.0;
    const double h = std::max(1, rect.height());
    return HzText(low + (rect.height() - (y - rect.top())) / h * (high - low));
}

bool TSpectrogramLayer::MouseDown(MouseButton button, const ShiftState&, const QRect& rect, int x,
                                  int y) {
    if (button != MouseButton::Left || !rect.contains(x, y)) {
        HideHint();
        return false;
    }
    ShowHint(FrequencyText(rect, y), x, -1, HintColour(), true, y);
    return true;
}

bool TSpectrogramLayer::MouseMove(const ShiftState& shift, int x, int y, const QRect& rect) {
    if (!shift.left || !rect.contains(x, y)) {
        HideHint();
        return false;
    }
    ShowHint(FrequencyText(rect, y), x, -1, HintColour(), true, y);
    return true;
}

void TSpectrogramAxisLayer::Draw(QPainter& canvas, const QRect& rect, const ViewContext& context,
                                 bool&) {
    canvas.fillRect(rect, context.metrics.style.faceColour);
    if (view != nullptr) {
        TSpectrogramObject::DrawAxisFrequency(canvas, rect, view->GetMaxFrequency(),
                                              view->GetMinFrequency(), view->IsLogScale(),
                                              context.metrics.style);
    }
}

// Power page.

PowerCurveInput TPowerLayer::Input(const ViewState& state) const {
    PowerCurveInput input;
    if (power != nullptr) {
        input.values = &power->Values();
        input.firstFrameSample = power->FirstFrameSample();
        input.frameShiftSamples = power->FrameShiftSamples();
        input.display = power->DisplayScope();
    }
    input.soundFrames = state.frameCount;
    input.dispMaxDb = dispMaxDb;
    return input;
}

void TPowerLayer::Draw(QPainter& canvas, const QRect& rect, const ViewContext& context,
                       bool& continueDrawing) {
    if (power == nullptr || !visible || context.state.BothChannelsSelected() ||
        !SameRange(power->DisplayScope(), context.state.display)) {
        continueDrawing = false;
        return;
    }
    DrawPowerCurve(canvas, rect, LayoutPowerCurve(Input(context.state), rect),
                   context.metrics.penWidth);
}

void TPowerLayer::LevelReadout(const QRect& rect, int x, int y) {
    if (!rect.contains(x, y)) {
        HideHint();
        return;
    }
    ViewLinearScale scale;
    scale.SetPixels(rect.height());
    scale.SetMin(0);
    scale.SetMax(dispMaxDb);
    const int level = TruncToInt(scale.PixelToValue(rect.height() - (y - rect.top())));
    ShowHint(QString("%1[db]").arg(level), x, -1, HintColour(), true, y);
}

void TPowerLayer::PointReadout(const QRect& rect, int x, int y) {
    const ViewState state = Control() != nullptr ? Control()->Context().state : ViewState{};
    const PowerCurveInput input = Input(state);
    if (!rect.contains(x, y) || state.display.GetLength() == 0 || !(dispMaxDb > 0) ||
        !SameRange(input.display, state.display)) {
        HideHint();
        return;
    }
    const long long frame = PowerFrameAt(input, SampleAt(state, rect, x));
    if (frame < 0) {
        HideHint();
        return;
    }
    const double sample =
        input.firstFrameSample + static_cast<double>(frame) * input.frameShiftSamples;
    const int frameX = SampleX(state, rect, sample);
    const double level = TPowerAnalyze::DisplayLevel((*input.values)[static_cast<size_t>(frame)]);
    const int tolerance = ReadoutTolerance(double(input.frameShiftSamples) /
                                           state.display.GetLength() * rect.width());
    if (std::abs(x - frameX) < tolerance &&
        std::abs(y - PowerLevelY(level, rect, dispMaxDb)) < tolerance) {
        ShowHint(QString::asprintf("%.3f[dB]", level), frameX, -1, HintColour(), true, y);
    } else {
        HideHint();
    }
}

bool TPowerLayer::MouseDown(MouseButton button, const ShiftState&, const QRect& rect, int x,
                            int y) {
    if (button != MouseButton::Left) {
        return false;
    }
    LevelReadout(rect, x, y);
    return true;
}

bool TPowerLayer::MouseMove(const ShiftState& shift, int x, int y, const QRect& rect) {
    if (shift.left) {
        LevelReadout(rect, x, y);
    } else {
        PointReadout(rect, x, y);
    }
    return true;
}

void TPowerAxisLayer::Draw(QPainter& canvas, const QRect& rect, const ViewContext& context, bool&) {
    DrawPowerAxis(canvas, rect, dispMaxDb, context.metrics.style);
}

// F0 page.

QRect TFZeroLayer::PlotRect(const QRect& rect, int rulerHeight) {
    const int ruler = std::clamp(rulerHeight, 0, rect.height());
    return rect.adjusted(0, ruler, 0, 0);
}

FZeroPointStyle TFZeroLayer::BandStyle(uint32_t rate) const {
    FZeroPointStyle s = style;
    s.highHz = ClampedHigh(style.highHz, rate);
    return s;
}

const FZeroRecords* TFZeroLayer::Records(const ViewState& state) const {
    if (plot == nullptr || !plot->HasDocument() || state.BothChannelsSelected()) {
        return nullptr;
    }
    return &const_cast<FZeroPlot*>(plot)->Document().ActiveRecords();
}

void TFZeroLayer::Prepare(const QRect& rect, const ViewContext& context) {
    const FZeroPointStyle band = BandStyle(context.state.samplingRate);
    bandLow = band.lowHz;
    bandHigh = band.highHz;
    // A logarithmic axis never shows the underlay.
    underlayShown = spectrogramVisible && !style.logScale;
    if (plot == nullptr) {
        return;
    }
    const QRect plotRect = PlotRect(rect, context.rulerHeight);
    plot->SetBand(TruncToInt(bandLow), TruncToInt(bandHigh), style.logScale);
    plot->SetTimeSpan(static_cast<int64_t>(DisplayStartMs(context.state)),
                      static_cast<int64_t>(DisplayLengthMs(context.state)));
    plot->SetPlotSize(plotRect.width(), plotRect.height());
    // The rectangle reaches no further than the last frame (the sound's
    // end while there is no track).
    const FZeroRecords* records = Records(context.state);
    plot->SetLastFrameMs(
        records != nullptr && !records->empty()
            ? int64_t{records->back().timeMs}
            : static_cast<int64_t>(context.state.Milliseconds(context.state.frameCount)));
}

void TFZeroLayer::Draw(QPainter& canvas, const QRect& rect, const ViewContext& context,
                       bool& continueDrawing) {
    if (plot == nullptr || context.state.BothChannelsSelected()) {
        continueDrawing = false;
        return;
    }
    const QRect plotRect = PlotRect(rect, context.rulerHeight);
    if (!waveUnderlay) {
        canvas.fillRect(plotRect, Qt::white);
    }
    if (underlayShown && underlay != nullptr && underlay->GetScope().GetLength() != 0 &&
        SameRange(underlay->GetScope(), context.state.display)) {
        underlay->Paint(canvas, plotRect);
    }
    if (!visible) {
        continueDrawing = false;
        return;
    }
    FZeroPointStyle band = BandStyle(context.state.samplingRate);
    band.penWidth = context.metrics.penWidth;
    DrawFZeroGrid(canvas, plotRect, band.lowHz, band.highHz, context.state.samplingRate,
                  band.logScale, context.metrics.style);
    DrawFZeroPoints(canvas,
                    LayoutFZeroPoints(
                        Records(context.state), static_cast<int64_t>(DisplayStartMs(context.state)),
                        static_cast<int64_t>(DisplayLengthMs(context.state)), plotRect, band),
                    band);
}

void TFZeroLayer::DrawOverlay(QPainter& canvas, const QRect& rect, const ViewContext& context) {
    if (plot == nullptr || !visible || context.state.BothChannelsSelected()) {
        return;
    }
    const QRect plotRect = PlotRect(rect, context.rulerHeight);
    const auto guide = LayoutFZeroCursorGuide(
        Records(context.state), context.state.Milliseconds(context.state.selection.GetStart()),
        static_cast<int64_t>(DisplayStartMs(context.state)),
        static_cast<int64_t>(DisplayLengthMs(context.state)), plotRect,
        BandStyle(context.state.samplingRate));
    if (guide) {
        DrawFZeroCursorGuide(canvas, plotRect, *guide, context.rasterOps);
    }
    plot->DrawSelection(canvas, plotRect);
}

void TFZeroLayer::FrequencyReadout(const QRect& rect, int x, int y) {
    const QRect plotRect = PlotRect(rect, Control() != nullptr ? Control()->RulerHeight() : 0);
    if (!plotRect.contains(x, y)) {
        HideHint();
        return;
    }
    ShowHint(HzText(FZeroFrequencyAt(y, plotRect, bandLow, bandHigh, style.logScale)), x, -1,
             HintColour(), true, y);
}

std::optional<std::pair<QString, int>> TFZeroLayer::PointReadout(const QRect& rect,
                                                                 const ViewState& state, int x,
                                                                 int y) const {
    const QRect plotRect = PlotRect(rect, Control() != nullptr ? Control()->RulerHeight() : 0);
    const FZeroRecords* records = Records(state);
    const int32_t shiftMs = style.plotWidthMs;
    if (records == nullptr || shiftMs <= 0 || state.display.GetLength() == 0 ||
        state.samplingRate == 0 || !plotRect.contains(x, y)) {
        return std::nullopt;
    }
    const double pointerMs =
        state.Milliseconds(0) + SampleAt(state, plotRect, x) * 1000.0 / state.samplingRate;
    const double frame = std::round(pointerMs / shiftMs);
    if (!(frame >= 0) || frame >= static_cast<double>(records->size())) {
        return std::nullopt;
    }
    const FZeroRecordType& r = (*records)[static_cast<size_t>(frame)];
    const int frameX = SampleX(state, plotRect, frame * shiftMs * state.samplingRate / 1000.0);
    const int tolerance = ReadoutTolerance(IntervalPixels(state, plotRect, shiftMs));
    FZeroPointStyle band = BandStyle(state.samplingRate);
    band.lowHz = bandLow;
    band.highHz = bandHigh;
    if (std::abs(x - frameX) < tolerance && r.f0 > 0.0f &&
        std::abs(y - FZeroPixelY(r.f0, plotRect, band)) < tolerance) {
        return std::make_pair(HzText(r.f0), frameX);
    }
    return std::nullopt;
}

bool TFZeroLayer::MouseDown(MouseButton button, const ShiftState&, const QRect& rect, int x,
                            int y) {
    if (button != MouseButton::Left || plot == nullptr) {
        return false;  // the pop-up menu opens
    }
    const QRect plotRect = PlotRect(rect, Control() != nullptr ? Control()->RulerHeight() : 0);
    plot->MouseDown(x - plotRect.left(), y - plotRect.top());
    FrequencyReadout(rect, x, y);
    if (Control() != nullptr) {
        Control()->RefreshOverlay();
    }
    return true;
}

bool TFZeroLayer::MouseMove(const ShiftState& shift, int x, int y, const QRect& rect) {
    if (plot == nullptr) {
        return false;
    }
    const QRect plotRect = PlotRect(rect, Control() != nullptr ? Control()->RulerHeight() : 0);
    const FZeroPlotControl::Cursor plotCursor =
        plot->MouseMove(shift.left, x - plotRect.left(), y - plotRect.top());
    const Qt::CursorShape defaultShape = plotCursor == FZeroPlotControl::Cursor::SizeDiagonal
                                             ? Qt::SizeFDiagCursor
                                             : Qt::CrossCursor;
    TViewLayerControl* control = Control();
    if (shift.left) {
        FrequencyReadout(rect, x, y);
        if (control != nullptr) {
            control->SetCursorShape(defaultShape);
            control->RefreshOverlay();
        }
        return true;
    }
    const auto found =
        PointReadout(rect, control != nullptr ? control->Context().state : ViewState{}, x, y);
    if (found) {
        ShowHint(found->first, found->second, -1, HintColour(), true, y);
    } else {
        HideHint();
    }
    if (control != nullptr) {
        control->SetCursorShape(found ? Qt::ArrowCursor : defaultShape);
    }
    return true;
}

bool TFZeroLayer::MouseUp(MouseButton, const ShiftState&, const QRect& rect, int x, int y) {
    if (plot == nullptr) {
        return false;
    }
    const QRect plotRect = PlotRect(rect, Control() != nullptr ? Control()->RulerHeight() : 0);
    plot->MouseUp(x - plotRect.left(), y - plotRect.top());
    if (Control() != nullptr) {
        Control()->RefreshOverlay();
    }
    return true;
}

// Tags beside the axes.

void DrawAxisTag(QPainter& canvas, const AxisTag& tag, const QFont& font) {
    const QColor colour = ColorFromBgr(tag.bgr);
    canvas.save();
    canvas.setPen(QPen(colour, 1));
    canvas.setBrush(Qt::white);
    canvas.drawRect(tag.box.adjusted(0, 0, -1, -1));
    canvas.setFont(font);
    const QFontMetrics metrics(font);
    canvas.drawText(tag.textAt + QPoint(0, metrics.ascent()), tag.text);
    canvas.drawLine(tag.leader);
    canvas.restore();
}

namespace {

AxisTag MakeTag(double hz, uint32_t bgr, const QRect& strip, const QFontMetrics& metrics) {
    AxisTag tag;
    tag.text = QString("%1Hz").arg(TruncToInt(hz + 0.5));
    tag.bgr = bgr;
    const int digit = metrics.horizontalAdvance('8');
    const int left = strip.left() + digit * (kTagCharacters - static_cast<int>(tag.text.size()));
    const int width = metrics.horizontalAdvance(tag.text) + 3;
    tag.box = QRect(left, 0, width + 1, metrics.height() + 1);
    return tag;
}

}  // namespace

std::vector<AxisTag> LayoutFormantTags(const std::vector<std::pair<double, uint32_t>>& values,
                                       const QRect& strip, double lowHz, double highHz,
                                       bool logScale, const QFontMetrics& metrics) {
    std::vector<AxisTag> tags;
    const int textHeight = metrics.height();
    int limit = strip.top() + strip.height() + textHeight / 2 + 1;
    for (const auto& [hz, bgr] : values) {
        if (!(hz >= 0.01)) {
            continue;
        }
        const int ty = FrequencyY(hz, strip, lowHz, highHz, logScale) + 1;
        if (ty < strip.top() || ty >= strip.top() + strip.height()) {
            continue;
        }
        int cy = ty;
        if (ty + textHeight + 2 >= limit) {
            cy = limit - textHeight - 2;
        }
        limit = cy;
        AxisTag tag = MakeTag(hz, bgr, strip, metrics);
        const int textTop = cy - textHeight / 2 + 1;
        tag.box.moveTop(textTop - 1);
        tag.box.setHeight(textHeight + 1);
        tag.textAt = QPoint(tag.box.left() + 2, textTop);
        tag.leader =
            QLine(tag.box.left() + tag.box.width() - 1, cy, strip.left() + strip.width() - 1, ty);
        tags.push_back(tag);
    }
    return tags;
}

void TFZeroAxisLayer::Draw(QPainter& canvas, const QRect& rect, const ViewContext& context, bool&) {
    canvas.fillRect(rect, context.metrics.style.faceColour);
    const QRect strip = TFZeroLayer::PlotRect(rect, context.rulerHeight);
    DrawFrequencyAxis(canvas, strip, strip, style.lowHz,
                      ClampedHigh(style.highHz, context.state.samplingRate),
                      context.state.samplingRate, style.logScale, context.metrics.style);
}

void TFZeroAxisLayer::DrawOverlay(QPainter& canvas, const QRect& rect, const ViewContext& context) {
    const ViewState& s = context.state;
    if (plot == nullptr || !plot->HasDocument() || s.BothChannelsSelected() ||
        style.plotWidthMs <= 0) {
        return;
    }
    const FZeroRecords& records = plot->Document().ActiveRecords();
    const double index = std::round(s.Milliseconds(s.selection.GetStart()) / style.plotWidthMs);
    if (!(index >= 0) || index >= static_cast<double>(records.size())) {
        return;
    }
    const FZeroRecordType& r = records[static_cast<size_t>(index)];
    if (!(r.f0 > 0.0f) || !style.Shows(r.flag)) {
        return;
    }
    const QRect strip = TFZeroLayer::PlotRect(rect, context.rulerHeight);
    FZeroPointStyle band = style;
    band.highHz = ClampedHigh(style.highHz, s.samplingRate);
    const QFont font = context.metrics.style.Font(kTagFontPoints);
    const QFontMetrics metrics(font);
    AxisTag tag = MakeTag(r.f0, FZeroCategoryBgr(r.flag), strip, metrics);
    const int y = FZeroPixelY(r.f0, strip, band);
    tag.box.moveTop(y - metrics.height() / 2);
    tag.textAt = QPoint(tag.box.left() + 2, tag.box.top() + 1);
    tag.leader =
        QLine(tag.box.left() + tag.box.width() - 1, y, strip.left() + strip.width() - 1, y);
    DrawAxisTag(canvas, tag, font);
}

// Formant page.

void TFormantSpectrogramLayer::Draw(QPainter& canvas, const QRect& rect, const ViewContext& context,
                                    bool& continueDrawing) {
    if (context.state.BothChannelsSelected()) {
        continueDrawing = false;
        return;
    }
    if (visible && view != nullptr && view->GetScope().GetLength() != 0 &&
        SameRange(view->GetScope(), context.state.display)) {
        view->Paint(canvas, rect);
    }
}

FormantDotStyle TFormantLayer::BandStyle(const ViewState& state) const {
    FormantDotStyle s = style;
    s.highHz = ClampedHigh(style.highHz, state.samplingRate);
    s.startMs = DisplayStartMs(state);
    s.lengthMs = DisplayLengthMs(state);
    return s;
}

void TFormantLayer::Draw(QPainter& canvas, const QRect& rect, const ViewContext& context,
                         bool& continueDrawing) {
    if (context.state.BothChannelsSelected()) {
        continueDrawing = false;
        return;
    }
    if (!visible || formants == nullptr) {
        return;
    }
    const FormantDotStyle band = BandStyle(context.state);
    DrawFormantPoints(canvas,
                      LayoutFormantPoints(*formants, rect, band, context.state.display,
                                          context.state.samplingRate),
                      band, context.metrics.penWidth);
}

void TFormantLayer::DrawOverlay(QPainter& canvas, const QRect& rect, const ViewContext& context) {
    const ViewState& s = context.state;
    if (!visible || formants == nullptr || s.BothChannelsSelected()) {
        return;
    }
    const int frame = formants->FrameAtTime(s.Milliseconds(s.selection.GetStart()));
    if (frame < 0 || !formants->IsVoiced(static_cast<uint32_t>(frame))) {
        return;
    }
    const FormantDotStyle band = BandStyle(s);
    const int shown =
        std::clamp(band.maxFormant, 1, static_cast<int>(TFormantAnalyze::kTrackCount));
    const double frameMs = double(frame) * formants->GetFrameShiftMs();
    if (!(band.lengthMs > 0)) {
        return;
    }
    const int x = rect.left() + TruncToInt((frameMs - band.startMs) / band.lengthMs * rect.width());
    for (int k = 0; k < shown; ++k) {
        const double hz =
            formants->FormantAt(static_cast<uint32_t>(frame), static_cast<uint32_t>(k)).frequency;
        const int y = FrequencyY(hz, rect, band.lowHz, band.highHz, band.logScale);
        if (!(hz >= 0.01) || !rect.contains(x, y)) {
            continue;
        }
        QPen pen(ColorFromBgr(ColorAt(band.colours, k)), 1, Qt::DotLine);
        canvas.setPen(pen);
        if (context.rasterOps) {
            canvas.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        }
        canvas.drawLine(rect.left(), y, std::max(rect.left(), x - 1), y);
    }
}

QString TFormantLayer::PointReadout(const QRect& rect, const ViewState& state, int x, int y,
                                    double& frameMs) const {
    const uint32_t shift = formants != nullptr ? formants->GetFrameShiftMs() : 0;
    if (shift == 0 || state.display.GetLength() == 0 || state.samplingRate == 0 ||
        !rect.contains(x, y)) {
        return {};
    }
    const double pointerMs = SampleAt(state, rect, x) * 1000.0 / state.samplingRate;
    const double frame = std::round(pointerMs / shift);
    if (!(frame >= 0) || frame >= formants->GetCount()) {
        return {};
    }
    const auto index = static_cast<uint32_t>(frame);
    const int tolerance = ReadoutTolerance(IntervalPixels(state, rect, shift));
    const FormantDotStyle band = BandStyle(state);
    const bool voiced = formants->IsVoiced(index);
    QString text;
    const int shown =
        std::clamp(band.maxFormant, 1, static_cast<int>(TFormantAnalyze::kTrackCount));
    for (int k = shown; k >= 1; --k) {
        const double hz =
            voiced ? formants->FormantAt(index, static_cast<uint32_t>(k - 1)).frequency : 0.0;
        if (hz > 0.0001 && std::abs(y - FrequencyY(hz, rect, band.lowHz, band.highHz,
                                                   band.logScale)) < tolerance) {
            text += QString("\nF%1=%2[Hz]").arg(k).arg(TruncToInt(hz + 0.5));
        }
    }
    frameMs = frame * shift;
    return text;
}

bool TFormantLayer::MouseDown(MouseButton button, const ShiftState&, const QRect& rect, int x,
                              int y) {
    if (button != MouseButton::Left) {
        return false;
    }
    const FormantDotStyle band =
        BandStyle(Control() != nullptr ? Control()->Context().state : ViewState{});
    if (rect.contains(x, y)) {
        ShowHint(HzText(FZeroFrequencyAt(y, rect, band.lowHz, band.highHz, band.logScale)), x, -1,
                 HintColour(), true, y);
    }
    return true;
}

bool TFormantLayer::MouseMove(const ShiftState& shift, int x, int y, const QRect& rect) {
    const ViewState state = Control() != nullptr ? Control()->Context().state : ViewState{};
    if (shift.left) {
        return MouseDown(MouseButton::Left, shift, rect, x, y);
    }
    double frameMs = 0;
    const QString text = PointReadout(rect, state, x, y, frameMs);
    if (text.isEmpty()) {
        HideHint();
    } else {
        ShowHint(text, x, frameMs, HintColour(), true, y);
    }
    return true;
}

void TFormantAxisLayer::Draw(QPainter& canvas, const QRect& rect, const ViewContext& context,
                             bool&) {
    canvas.fillRect(rect, context.metrics.style.faceColour);
    const QRect strip = TFZeroLayer::PlotRect(rect, context.rulerHeight);
    DrawFrequencyAxis(canvas, strip, strip, style.lowHz,
                      ClampedHigh(style.highHz, context.state.samplingRate),
                      context.state.samplingRate, style.logScale, context.metrics.style);
}

void TFormantAxisLayer::DrawOverlay(QPainter& canvas, const QRect& rect,
                                    const ViewContext& context) {
    const ViewState& s = context.state;
    if (formants == nullptr || !formants->showFormants || s.BothChannelsSelected()) {
        return;
    }
    const int frame = formants->FrameAtTime(s.Milliseconds(s.selection.GetStart()));
    if (frame < 0 || !formants->IsVoiced(static_cast<uint32_t>(frame))) {
        return;
    }
    const int shown =
        std::clamp(style.maxFormant, 1, static_cast<int>(TFormantAnalyze::kTrackCount));
    std::vector<std::pair<double, uint32_t>> values;
    for (int k = 0; k < shown; ++k) {
        values.emplace_back(
            formants->FormantAt(static_cast<uint32_t>(frame), static_cast<uint32_t>(k)).frequency,
            ColorAt(style.colours, k));
    }
    const QRect strip = TFZeroLayer::PlotRect(rect, context.rulerHeight);
    const QFont font = context.metrics.style.Font(kTagFontPoints);
    for (const AxisTag& tag :
         LayoutFormantTags(values, strip, style.lowHz, ClampedHigh(style.highHz, s.samplingRate),
                           style.logScale, QFontMetrics(font))) {
        DrawAxisTag(canvas, tag, font);
    }
}
