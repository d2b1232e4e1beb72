#include "View/PowerCurve.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "View/PowerAnalyze.h"
#include "View/ViewColor.h"
#include "View/ViewLayer.h"

namespace {

constexpr uint32_t kFillBgr = 0xFFA0A0;
constexpr uint32_t kCurveBgr = 0xFF0000;

// The pixel of a sample on the display's time axis, in double so that no
// position x pixel product wraps.
int SamplePixel(double sample, const Scope& display, int width) {
    return TruncToInt((sample - display.GetStart()) / display.GetLength() * width + 0.5);
}

}  // namespace

int PowerLevelY(double level, const QRect& rect, double dispMaxDb) {
    if (!(dispMaxDb > 0)) {
        return rect.top() + rect.height();
    }
    return TruncToInt(rect.top() + rect.height() - level / dispMaxDb * rect.height());
}

long long PowerFrameAt(const PowerCurveInput& input, double sample) {
    if (input.values == nullptr || input.frameShiftSamples == 0) {
        return -1;
    }
    // From the frames' own grid, not from milliseconds, which drift.
    const double k = std::round((sample - input.firstFrameSample) / input.frameShiftSamples);
    if (!(k >= 0) || k >= static_cast<double>(input.values->size())) {
        return -1;
    }
    return static_cast<long long>(k);
}

PowerCurveLayout LayoutPowerCurve(const PowerCurveInput& input, const QRect& rect) {
    PowerCurveLayout layout;
    // A DispMaxdb of 0 (from a broken settings file) divides nothing.
    if (input.values == nullptr || input.values->empty() || input.display.GetLength() == 0 ||
        input.frameShiftSamples == 0 || rect.width() <= 0 || rect.height() <= 0 ||
        !(input.dispMaxDb > 0)) {
        return layout;
    }
    const Scope& d = input.display;
    const int left = rect.left();
    const int top = rect.top();
    const int bottom = rect.top() + rect.height();
    layout.drawnWidth = rect.width();
    if (d.GetEnd() > input.soundFrames) {
        const double inside = static_cast<double>(input.soundFrames) - d.GetStart();
        layout.drawnWidth = std::max(0, TruncToInt(inside / d.GetLength() * rect.width()));
    }
    const std::vector<float>& values = *input.values;
    layout.polyline.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const double sample =
            input.firstFrameSample + static_cast<double>(i) * input.frameShiftSamples;
        const int x = left + SamplePixel(sample, d, rect.width());
        const int y = PowerLevelY(TPowerAnalyze::DisplayLevel(values[i]), rect, input.dispMaxDb);
        if (x >= left && x < left + layout.drawnWidth) {
            layout.fill.emplace_back(x, std::max(top, y + 1), x, bottom);
        }
        layout.polyline.emplace_back(x, y);
    }
    auto& pts = layout.polyline;
    // The ends are moved onto the edges along their segments.
    if (pts.size() >= 2 && pts[0].x() < left && pts[1].x() != pts[0].x()) {
        const QPoint a = pts[0], b = pts[1];
        pts[0] = QPoint(
            left, a.y() + TruncToInt(double(b.y() - a.y()) / (b.x() - a.x()) * (left - a.x())));
    }
    const int rightEdge = left + layout.drawnWidth - 1;
    if (pts.size() >= 2) {
        const QPoint a = pts[pts.size() - 2], b = pts.back();
        if (b.x() > rightEdge && b.x() > a.x()) {
            pts.back() = QPoint(
                rightEdge,
                a.y() + TruncToInt(double(b.y() - a.y()) / (b.x() - a.x()) * (rightEdge - a.x())));
        }
    }
    for (QPoint& p : pts) {
        p.setY(std::clamp(p.y(), top, bottom));
    }
    return layout;
}

void DrawPowerCurve(QPainter& painter, const QRect& rect, const PowerCurveLayout& layout,
                    int penWidth, bool mono) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect, Qt::white);
    painter.setClipRect(rect);
    painter.setPen(QPen(mono ? QColor(Qt::black) : ColorFromBgr(kFillBgr), 1));
    painter.drawLines(layout.fill.data(), static_cast<int>(layout.fill.size()));
    painter.setPen(QPen(mono ? QColor(Qt::black) : ColorFromBgr(kCurveBgr), penWidth));
    if (!layout.polyline.empty()) {
        painter.drawPolyline(layout.polyline.data(), static_cast<int>(layout.polyline.size()));
    }
    painter.restore();
}
