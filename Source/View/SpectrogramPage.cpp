#include "View/SpectrogramPage.h"

#include <QPainter>

#include <algorithm>

#include "Settings/PreferenceGroups.h"
#include "View/ViewAxes.h"

namespace {

uint32_t Positive(int32_t value) {
    return value > 0 ? static_cast<uint32_t>(value) : 0;
}

// A band of [low, high] Hz within half the rate.
void SetBand(SpectrogramSettings& settings, int32_t low, int32_t high, uint32_t rate) {
    settings.minHz = Positive(low);
    settings.maxHz = std::min(Positive(high), rate / 2);
}

}  // namespace

SpectrogramSettings SpectrogramSettingsFor(SpectrogramViewKind kind,
                                           const TSpectrogramDefault& spectrogram,
                                           const TFormantDefault& formant, uint32_t rate) {
    SpectrogramSettings s;
    s.kind = kind;
    s.pointCount = Positive(spectrogram.PointOfFFT);
    s.cutoffDb = spectrogram.DisplayCutoffPower;
    s.squareMode = spectrogram.SquareMode;
    s.colorMode = spectrogram.ColorMode;
    switch (kind) {
        case SpectrogramViewKind::NarrowBand:
        case SpectrogramViewKind::WideBand: {
            const bool narrow = kind == SpectrogramViewKind::NarrowBand;
            s.windowMs = Positive(narrow ? spectrogram.NBWindowWidth : spectrogram.WBWindowWidth);
            s.frameShift = Positive(spectrogram.FrameShift);
            s.preEmphasis = spectrogram.Preempasis;
            s.windowName = spectrogram.WindowType;
            SetBand(s, 0, narrow ? spectrogram.NBDisplayWidth : spectrogram.WBDisplayWidth, rate);
            break;
        }
        case SpectrogramViewKind::Lpc:
            s.windowMs = Positive(formant.WindowWidth);
            s.frameShift = Positive(formant.FrameShift);
            s.preEmphasis = formant.PreEmphasis;
            s.windowName = formant.WindowType;
            s.order = Positive(formant.AnalyzeOrder);
            s.lagBandwidth = formant.LagBandwidth;
            SetBand(s, formant.DispMinHz, formant.DispMaxHz, rate);
            break;
    }
    return s;
}

void ApplySpectrogramSettings(TSpectrogram& view, const SpectrogramSettings& s) {
    view.SetWindowMs(s.windowMs);
    view.SetFrameShift(s.frameShift);
    view.SetPointCount(s.pointCount);
    view.SetPreEmphasis(s.preEmphasis);
    view.SetWindowName(s.windowName);
    view.SetBand(s.minHz, s.maxHz);
    view.SetCutoffDb(s.cutoffDb);
    view.SetSquareMode(s.squareMode);
    view.SetColorMode(s.colorMode);
    if (auto* lpc = dynamic_cast<TLPCSpectrogram*>(&view)) {
        lpc->SetOrder(s.order);
        lpc->SetLagBandwidth(s.lagBandwidth);
    }
}

std::unique_ptr<TSpectrogram> CreateSpectrogramView(Wave* document, const SpectrogramSettings& s) {
    std::unique_ptr<TSpectrogram> view;
    if (s.kind == SpectrogramViewKind::Lpc) {
        view = std::make_unique<TLPCSpectrogram>(document);
    } else {
        view = std::make_unique<TFFTSpectrogram>(document);
    }
    ApplySpectrogramSettings(*view, s);
    return view;
}

WavePageLayout LayoutSpectrogramPage(const QRect& rect) {
    return LayoutWavePage(rect, 1, WavePageLayout::kRulerHeight);
}

bool DrawSpectrogramPage(QPainter& painter, const WavePageLayout& layout, TSpectrogram& view,
                         const Scope& display, double samplingRate, const ViewPaintStyle& style) {
    const QRect band = layout.band;
    painter.fillRect(layout.plot, style.windowColour);
    const bool analysed = view.Analyze(display, band.width(), band.height());
    view.Paint(painter, band);
    painter.fillRect(layout.axisStrip, style.faceColour);
    TSpectrogramObject::DrawAxisFrequency(painter, layout.axisRect, view.GetMaxFrequency(),
                                          view.GetMinFrequency(), view.IsLogScale(), style);
    const double displayMs = samplingRate > 0 ? 1000.0 * display.GetLength() / samplingRate : 0;
    DrawTimeRuler(painter, layout.upperRuler, displayMs, true, style);
    return analysed;
}
