#pragma once

#include <functional>

#include "View/MarkView.h"
#include "View/ViewLayer.h"

// The marks of a page as one of its layers, drawn from the editor's mark
// view: on the waveform page the whole strip (lines, bands, glyphs and
// labels in the rulers), on the analysis pages the lines and bands of the
// focused channel. Without a mark view (no mark set open) it draws nothing.
class TMarkStripLayer : public TViewLayer {
public:
    explicit TMarkStripLayer(bool waveView) : waveView(waveView) {}

    // The view stays the caller's; null detaches it.
    void SetView(TMarkView* value) { view = value; }
    // Asks for the view at every drawing instead: for pages that show the
    // marks of whatever set their editor has open.
    void SetSource(std::function<TMarkView*()> value) { source = std::move(value); }
    TMarkView* View() const { return source ? source() : view; }
    void SetLabelFontSize(int points);
    int LabelFontSize() const { return labelFontSize; }

    void Prepare(const QRect& rect, const ViewContext& context) override;
    void Draw(QPainter& canvas, const QRect& rect, const ViewContext& context,
              bool& continueDrawing) override;

    // Where the strip of a drawing of `rect` puts its glyphs.
    static MarkStripState StateFor(const ViewContext& context, bool waveView);

private:
    MarkStripMetrics MetricsFor(const ViewContext& context) const;

    bool waveView;
    TMarkView* view = nullptr;
    std::function<TMarkView*()> source;
    int labelFontSize = 8;
    MarkStripMetrics screenMetrics = MarkStripMetrics::Screen(8);
};
