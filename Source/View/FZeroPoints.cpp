#include "View/FZeroPoints.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Settings/PreferenceGroups.h"
#include "View/ViewColor.h"
#include "View/ViewLayer.h"
#include "View/ViewScale.h"

namespace {

// By category + 1: unknown yellow, unvoiced blue, voiced red, F0 not
// visible green, one band only magenta.
constexpr uint32_t kCategoryBgr[] = {0x00FFFF, 0xFF0000, 0x0000FF, 0x008000, 0xFF00FF};

// Read-out tolerances.
constexpr int kMinTolerance = 8;
constexpr int kMaxTolerance = 20;

// The value of the scale at a pixel counted from the bottom.
double ScaleValue(int fromBottom, int pixels, double low, double high, bool logScale) {
    if (logScale) {
        ViewLogScale scale;
        scale.SetPixels(pixels);
        scale.SetMin(low <= 0 ? 1.0 : low);
        scale.SetMax(high);
        return scale.PixelToValue(fromBottom);
    }
    ViewLinearScale scale;
    scale.SetPixels(pixels);
    scale.SetMin(low);
    scale.SetMax(high);
    return scale.PixelToValue(fromBottom);
}

}  // namespace

FZeroPointStyle FZeroPointStyle::FromSettings(const TFzeroDefault& s) {
    FZeroPointStyle style;
    style.lowHz = s.DispMinHz;
    style.highHz = s.DispMaxHz;
    style.logScale = s.IndepIsLogScale;
    style.dotSize = s.DotSize;
    style.dotType = s.DotType;
    style.lines = s.LineVisibled;
    style.plotWidthMs = s.PlotWidth;
    style.shown = {s.Unknown, s.Unvoice, s.Voice, s.F0invisible, s.Oneband};
    return style;
}

int FZeroPointStyle::AdjustedDotSize() const {
    const int size = std::max(1, dotSize);
    return size < 3 && lines ? size + 1 : size;
}

bool FZeroPointStyle::Circles() const {
    return AdjustedDotSize() > 2 && dotType == 1;
}

bool FZeroPointStyle::Shows(int category) const {
    const int index = category + 1;
    return index >= 0 && index < static_cast<int>(shown.size()) && shown[index];
}

uint32_t FZeroCategoryBgr(int category) {
    return ColorAt(kCategoryBgr, static_cast<long long>(category) + 1);
}

int FZeroPixelY(double hz, const QRect& plot, const FZeroPointStyle& style) {
    const int height = plot.height();
    int pixel = 0;
    if (style.logScale) {
        ViewLogScale scale;
        scale.SetPixels(height);
        scale.SetMin(style.lowHz <= 0 ? 1.0 : style.lowHz);
        scale.SetMax(style.highHz);
        pixel = scale.ValueToPixel(hz);
    } else {
        ViewLinearScale scale;
        scale.SetPixels(height);
        scale.SetMin(style.lowHz);
        scale.SetMax(style.highHz);
        pixel = scale.ValueToPixel(hz);
    }
    return plot.top() + height - pixel;
}

double FZeroFrequencyAt(int y, const QRect& plot, double lowHz, double highHz, bool logScale) {
    return ScaleValue(plot.height() - (y - plot.top()), plot.height(), lowHz, highHz, logScale);
}

int ReadoutTolerance(double intervalPixels) {
    return std::clamp(TruncToInt(intervalPixels / 3.0), kMinTolerance, kMaxTolerance);
}

FZeroPointLayout LayoutFZeroPoints(const FZeroRecords* records, int64_t startMs, int64_t lengthMs,
                                   const QRect& plot, const FZeroPointStyle& style) {
    FZeroPointLayout layout;
    const int64_t shift = style.plotWidthMs;
    // A frame shift of 0 (a broken settings file) has no frames to place.
    if (lengthMs <= 0 || records == nullptr || shift <= 0 || plot.width() <= 0 ||
        static_cast<int64_t>(records->size()) * shift < startMs) {
        return layout;
    }
    const int64_t first = std::max<int64_t>(0, startMs / shift);
    const int64_t last = std::min<int64_t>((startMs + lengthMs + shift - 1) / shift,
                                           static_cast<int64_t>(records->size()));
    const int size = style.AdjustedDotSize();
    const int half = size / 2;
    bool havePrevious = false;
    QPoint previous;
    for (int64_t i = first; i < last; ++i) {
        const FZeroRecordType& r = (*records)[static_cast<size_t>(i)];
        if (!(r.f0 > 0.0f)) {
            havePrevious = false;  // a gap breaks the line
            continue;
        }
        FZeroPoint p;
        p.record = static_cast<uint32_t>(i);
        p.category = r.flag;
        p.x = TruncToInt(static_cast<double>(r.timeMs - startMs) / lengthMs * plot.width() +
                         plot.left());
        p.y = FZeroPixelY(r.f0, plot, style);
        const int top = p.y == 0 ? 0 : p.y - half;
        p.dot = QRect(p.x - half, top, size, size);
        const bool connected = havePrevious;
        havePrevious = false;
        if (r.flag == static_cast<int8_t>(FZeroFlag::Voiced) && style.Shows(r.flag)) {
            if (connected && style.lines) {
                layout.lines.emplace_back(previous, QPoint(p.x, p.y));
            }
            previous = QPoint(p.x, p.y);
            havePrevious = true;
        }
        p.drawn = style.Shows(r.flag);
        layout.points.push_back(p);
    }
    return layout;
}

void DrawFZeroPoints(QPainter& painter, const FZeroPointLayout& layout,
                     const FZeroPointStyle& style) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor voiced = ColorFromBgr(FZeroCategoryBgr(static_cast<int>(FZeroFlag::Voiced)));
    painter.setPen(QPen(voiced, style.penWidth));
    for (const QLine& line : layout.lines) {
        painter.drawLine(line);
    }
    const bool circles = style.Circles();
    int lastCategory = 1000;
    for (const FZeroPoint& p : layout.points) {
        if (!p.drawn) {
            continue;
        }
        if (p.category != lastCategory) {
            const QColor colour = ColorFromBgr(FZeroCategoryBgr(p.category));
            painter.setPen(circles ? QPen(colour, style.penWidth) : QPen(Qt::NoPen));
            painter.setBrush(colour);
            lastCategory = p.category;
        }
        if (circles) {
            painter.drawEllipse(p.dot.adjusted(0, 0, -1, -1));
        } else {
            painter.drawRect(p.dot);
        }
    }
    painter.restore();
}

std::optional<FZeroCursorGuide> LayoutFZeroCursorGuide(const FZeroRecords* records, double cursorMs,
                                                       int64_t startMs, int64_t lengthMs,
                                                       const QRect& plot,
                                                       const FZeroPointStyle& style) {
    if (records == nullptr || style.plotWidthMs <= 0 || lengthMs <= 0) {
        return std::nullopt;
    }
    const double index = std::round(cursorMs / style.plotWidthMs);
    if (!(index >= 0) || index >= static_cast<double>(records->size())) {
        return std::nullopt;
    }
    const FZeroRecordType& r = (*records)[static_cast<size_t>(index)];
    if (!(r.f0 > 0.0f) || !style.Shows(r.flag)) {
        return std::nullopt;
    }
    FZeroCursorGuide guide;
    guide.category = r.flag;
    guide.x =
        TruncToInt(static_cast<double>(r.timeMs - startMs) / lengthMs * plot.width() + plot.left());
    guide.y = FZeroPixelY(r.f0, plot, style);
    return guide;
}

void DrawFZeroCursorGuide(QPainter& painter, const QRect& plot, const FZeroCursorGuide& guide,
                          bool rasterOps) {
    painter.save();
    QPen pen(ColorFromBgr(FZeroCategoryBgr(guide.category)), 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::white);
    if (rasterOps) {
        // On the white plot this shows the category's colour; over the
        // underlay it stays visible whatever lies below.
        painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    }
    painter.drawLine(plot.left(), guide.y, std::max(plot.left(), guide.x - 1), guide.y);
    painter.restore();
}
