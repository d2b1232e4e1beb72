#include "View/AnalysisPages.h"

#include <QPainter>

#include "View/AnalysisLayers.h"
#include "View/WaveDrawer.h"
#include "View/WavePage.h"

ViewPage::ViewPage(AnalysisPageKind kind_, const PageSources& sources, QWidget* plotBox,
                   QWidget* axisBox)
    : kind(kind_),
      axis(std::make_unique<TViewLayerControl>(sources.wave, axisBox, false)),
      plot(std::make_unique<TViewLayerControl>(sources.wave, plotBox,
                                               kind_ == AnalysisPageKind::Wave)) {
    BuildLayers(sources);
}

void ViewPage::BuildLayers(const PageSources& s) {
    switch (kind) {
        case AnalysisPageKind::Wave:
            plot->AddLayer(std::make_unique<TWaveLayer>(*s.drawer));
            plot->AddLayer(std::make_unique<TTimeAxisLayer>());
            axis->AddLayer(std::make_unique<TAmplitudeAxisLayer>(*s.drawer));
            plot->SetRulerHeight(WavePageLayout::kRulerHeight);
            axis->SetRulerHeight(WavePageLayout::kRulerHeight);
            break;
        case AnalysisPageKind::NarrowBand:
        case AnalysisPageKind::WideBand:
            plot->AddLayer(std::make_unique<TSpectrogramLayer>(s.spectrogram));
            axis->AddLayer(std::make_unique<TSpectrogramAxisLayer>(s.spectrogram));
            break;
        case AnalysisPageKind::Power:
            plot->AddLayer(std::make_unique<TPowerLayer>(s.power, s.dispMaxDb));
            axis->AddLayer(std::make_unique<TPowerAxisLayer>(s.dispMaxDb));
            break;
        case AnalysisPageKind::FZero:
            fzeroLayer = static_cast<TFZeroLayer*>(plot->AddLayer(
                std::make_unique<TFZeroLayer>(s.fzero, s.spectrogram, s.fzeroStyle)));
            axis->AddLayer(std::make_unique<TFZeroAxisLayer>(s.fzero, s.fzeroStyle));
            break;
        case AnalysisPageKind::Formant:
            formantFft = static_cast<TFormantSpectrogramLayer*>(
                plot->AddLayer(std::make_unique<TFormantSpectrogramLayer>(s.formantFft)));
            formantLpc = static_cast<TFormantSpectrogramLayer*>(
                plot->AddLayer(std::make_unique<TFormantSpectrogramLayer>(s.formantLpc)));
            formantLayer = static_cast<TFormantLayer*>(
                plot->AddLayer(std::make_unique<TFormantLayer>(s.formants, s.formantStyle)));
            axis->AddLayer(std::make_unique<TFormantAxisLayer>(s.formants, s.formantStyle));
            break;
    }
    markSlot = plot->Layers().size();
    if (s.markLayer) {
        plot->AddLayer(s.markLayer(kind == AnalysisPageKind::Wave));
    }
    plot->AddLayer(std::make_unique<TCursorLayer>());
    if (kind == AnalysisPageKind::Wave) {
        auto events = std::make_unique<TCursorEventLayer>();
        cursorEvents = events.get();
        // Not in the drawing order: it only takes the mouse events.
        plot->SetEventLayer(plot->AddLayer(std::move(events)));
    }
}

void ViewPage::SetRulerHeight(int pixels) {
    plot->SetRulerHeight(pixels);
    axis->SetRulerHeight(pixels);
}

QRect ViewPage::AxisRect(const QRect& whole, const ViewMetrics& metrics) const {
    const int strip = std::min(metrics.AxisStripWidth(), whole.width());
    return QRect(whole.left(), whole.top(), strip, whole.height());
}

QRect ViewPage::PlotRect(const QRect& whole, const ViewMetrics& metrics) const {
    const QRect strip = AxisRect(whole, metrics);
    return QRect(strip.left() + strip.width(), whole.top(), whole.width() - strip.width(),
                 whole.height());
}

ViewContext ViewPage::ContextFor(TViewLayerControl& control, const ViewMetrics& metrics) const {
    ViewContext context = control.Context();
    context.metrics = metrics;
    context.rulerHeight = metrics.RulerHeight(control.RulerHeight());
    return context;
}

void ViewPage::Render(QPainter& painter, const QRect& whole, const ViewMetrics& metrics,
                      bool overlays) {
    const QRect axisRect = AxisRect(whole, metrics);
    const QRect plotRect = PlotRect(whole, metrics);
    for (TViewLayerControl* control : {axis.get(), plot.get()}) {
        const QRect& rect = control == axis.get() ? axisRect : plotRect;
        const ViewContext context = ContextFor(*control, metrics);
        control->Prepare(rect, context);
        painter.save();
        painter.setClipRect(rect);
        if (overlays) {
            control->Render(painter, rect, context);
        } else {
            control->RenderCached(painter, rect, context);
        }
        painter.restore();
    }
}
