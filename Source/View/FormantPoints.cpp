#include "View/FormantPoints.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Engine/Analysis/FormantAnalyze.h"
#include "View/FZeroPoints.h"
#include "View/ViewColor.h"
#include "View/ViewLayer.h"

namespace {

// Frames are drawn this far past the range's end, so that lines reach it.
constexpr int64_t kFramesPastEnd = 2;
constexpr double kMinFrequencyHz = 0.001;

// The dot rules are those of the F0 points.
FZeroPointStyle DotRules(const FormantDotStyle& style) {
    FZeroPointStyle s;
    s.lowHz = style.lowHz;
    s.highHz = style.highHz;
    s.logScale = style.logScale;
    s.dotSize = style.dotSize;
    s.dotType = style.dotType;
    s.lines = style.lines;
    return s;
}

}  // namespace

FormantPointLayout LayoutFormantPoints(const TFormantAnalyze& formants, const QRect& plot,
                                       const FormantDotStyle& style, const Scope& display,
                                       uint32_t rate) {
    FormantPointLayout layout;
    const int64_t shift = formants.GetFrameShiftMs();
    const double startMs = style.startMs;
    const double lengthMs = style.lengthMs;
    if (!(lengthMs > 0) || formants.GetCount() == 0 || shift == 0 || rate == 0 ||
        display.GetLength() == 0 || plot.width() <= 0 || plot.height() <= 0) {
        return layout;
    }
    const FZeroPointStyle rules = DotRules(style);
    const int size = rules.AdjustedDotSize();
    const int half = size / 2;
    const int64_t first = static_cast<int64_t>(std::floor(startMs / shift));
    const int64_t last = std::min<int64_t>(
        static_cast<int64_t>(std::ceil((startMs + lengthMs) / shift)) + kFramesPastEnd,
        formants.GetCount());
    const int shown =
        std::clamp(style.maxFormant, 1, static_cast<int>(TFormantAnalyze::kTrackCount));
    const QRect inside = plot.adjusted(0, 0, 1, 1);  // edges included
    for (int k = 0; k < shown; ++k) {
        const auto& track = formants.Track(static_cast<size_t>(k));
        bool havePrevious = false;
        QPoint previous;
        for (int64_t i = std::max<int64_t>(0, first); i < last && i < int64_t(track.size()); ++i) {
            const double hz = track[static_cast<size_t>(i)].frequency;
            if (!(hz >= kMinFrequencyHz)) {
                havePrevious = false;
                continue;
            }
            const double sample = static_cast<double>(i) * shift * rate / 1000.0;
            const int x = plot.left() + TruncToInt((sample - display.GetStart()) /
                                                       display.GetLength() * plot.width() +
                                                   0.5);
            const int y = FZeroPixelY(hz, plot, rules);
            if (!inside.contains(x, y)) {
                continue;
            }
            if (havePrevious && style.lines) {
                layout.lines.push_back({k, QLine(previous, QPoint(x, y))});
            }
            previous = QPoint(x, y);
            havePrevious = true;
            layout.points.push_back({k, x, y, QRect(x - half, y - half, size, size)});
        }
    }
    return layout;
}

void DrawFormantPoints(QPainter& painter, const FormantPointLayout& layout,
                       const FormantDotStyle& style, int penWidth) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const bool circles = DotRules(style).Circles();
    for (const FormantPointLine& l : layout.lines) {
        painter.setPen(QPen(ColorFromBgr(ColorAt(style.colours, l.formant)), penWidth));
        painter.drawLine(l.line);
    }
    int current = -1;
    for (const FormantPoint& p : layout.points) {
        if (p.formant != current) {
            const QColor colour = ColorFromBgr(ColorAt(style.colours, p.formant));
            painter.setPen(circles ? QPen(colour, penWidth) : QPen(Qt::NoPen));
            painter.setBrush(colour);
            current = p.formant;
        }
        if (circles) {
            painter.drawEllipse(p.dot.adjusted(0, 0, -1, -1));
        } else {
            painter.drawRect(p.dot);
        }
    }
    painter.restore();
}
