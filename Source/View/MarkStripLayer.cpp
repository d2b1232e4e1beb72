#include "View/MarkStripLayer.h"

#include <algorithm>

void TMarkStripLayer::SetLabelFontSize(int points) {
    if (points != labelFontSize) {
        labelFontSize = points;
        screenMetrics = MarkStripMetrics::Screen(points);
    }
}

MarkStripState TMarkStripLayer::StateFor(const ViewContext& context, bool waveView) {
    MarkStripState state;
    state.display = context.state.display;
    // The glyphs stand on the ruler's lower edge; the second channel's
    // hang from the lower ruler's upper edge.
    state.baseline = waveView ? context.rulerHeight : -1;
    state.splitChannels = waveView && context.state.channels == 2;
    return state;
}

MarkStripMetrics TMarkStripLayer::MetricsFor(const ViewContext& context) const {
    MarkStripMetrics metrics = screenMetrics;
    metrics.printMode = context.metrics.printing;
    metrics.lineWidth = std::max(1, context.metrics.penWidth);
    return metrics;
}

void TMarkStripLayer::Prepare(const QRect& rect, const ViewContext& context) {
    TMarkView* current = View();
    if (current == nullptr || !visible || !waveView) {
        return;
    }
    // The hit tests of the pointer answer for this layout.
    current->Prepare(rect, StateFor(context, waveView), MetricsFor(context));
}

void TMarkStripLayer::Draw(QPainter& canvas, const QRect& rect, const ViewContext& context, bool&) {
    const TMarkView* current = View();
    if (current == nullptr || !visible) {
        return;
    }
    const MarkStripState state = StateFor(context, waveView);
    if (waveView) {
        current->Draw(canvas, rect, state, MetricsFor(context));
    } else {
        current->DrawLines(canvas, rect, state, MetricsFor(context), context.state.activeChannel);
    }
}
