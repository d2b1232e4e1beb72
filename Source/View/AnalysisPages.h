#pragma once

#include <QRect>
#include <memory>

#include "View/AnalysisLayers.h"
#include "View/ViewLayer.h"
#include "View/WaveLayers.h"

class FZeroPlot;
class QPainter;
class QWidget;
class TFormantAnalyze;
class TPowerAnalyze;
class TSpectrogramObject;
class TWaveDrawer;
class Wave;

// The pages of the analysis panel and the waveform page, each as an axis
// strip and a plot, each driven by a layer control. The builders here are
// the one place a page's layer stack is assembled, so the editor, the
// command line, export and printing draw the same pixels.

enum class AnalysisPageKind { Wave, NarrowBand, WideBand, Power, FZero, Formant };

// What the pages draw from; the frame (or the command) owns these objects.
struct PageSources {
    Wave* wave = nullptr;
    TWaveDrawer* drawer = nullptr;              // wave
    TSpectrogramObject* spectrogram = nullptr;  // nb, wb; the F0 underlay
    TPowerAnalyze* power = nullptr;
    FZeroPlot* fzero = nullptr;
    TFormantAnalyze* formants = nullptr;
    TSpectrogramObject* formantFft = nullptr;
    TSpectrogramObject* formantLpc = nullptr;
    // Display settings as values.
    double dispMaxDb = 90.0;
    FZeroPointStyle fzeroStyle;
    FormantDotStyle formantStyle;
    // The mark strip's layer, when the document has marks to show.
    MarkLayerFactory markLayer;
};

class ViewPage {
public:
    ViewPage(AnalysisPageKind kind, const PageSources& sources, QWidget* plotBox = nullptr,
             QWidget* axisBox = nullptr);

    AnalysisPageKind Kind() const { return kind; }
    TViewLayerControl& Plot() { return *plot; }
    TViewLayerControl& Axis() { return *axis; }

    // The layers a frame talks to (null where the page has none).
    TFZeroLayer* FZeroLayer() const { return fzeroLayer; }
    TFormantSpectrogramLayer* FormantFftLayer() const { return formantFft; }
    TFormantSpectrogramLayer* FormantLpcLayer() const { return formantLpc; }
    TFormantLayer* FormantLayer() const { return formantLayer; }
    TCursorEventLayer* CursorEvents() const { return cursorEvents; }
    // The index of the mark strip's slot in the plot's layers: the mark
    // layer goes there (before the cursor layer).
    size_t MarkSlot() const { return markSlot; }

    // The strip and plot rectangles of a drawing of the whole page.
    QRect AxisRect(const QRect& whole, const ViewMetrics& metrics) const;
    QRect PlotRect(const QRect& whole, const ViewMetrics& metrics) const;
    // Prepares and draws the whole page (strip and plot) onto any painter,
    // with no widget: the command line, export and printing call this.
    // Without `overlays`, only the cached layers (a view that draws its own
    // overlays over the result).
    void Render(QPainter& painter, const QRect& whole, const ViewMetrics& metrics,
                bool overlays = true);
    // The ruler heights this page keeps free at the top of its plot.
    void SetRulerHeight(int pixels);

private:
    void BuildLayers(const PageSources& sources);
    ViewContext ContextFor(TViewLayerControl& control, const ViewMetrics& metrics) const;

    AnalysisPageKind kind;
    std::unique_ptr<TViewLayerControl> axis;
    std::unique_ptr<TViewLayerControl> plot;
    TFZeroLayer* fzeroLayer = nullptr;
    TFormantSpectrogramLayer* formantFft = nullptr;
    TFormantSpectrogramLayer* formantLpc = nullptr;
    TFormantLayer* formantLayer = nullptr;
    TCursorEventLayer* cursorEvents = nullptr;
    size_t markSlot = 0;
};
