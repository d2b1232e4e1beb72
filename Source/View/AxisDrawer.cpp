#include "View/AxisDrawer.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>
#include <cstdio>

#include "View/ViewColor.h"
#include "View/ViewScale.h"

namespace {

// No axis is drawn with more ticks than this; a range of millions of steps
// is a setting no one can read, and it would only stall the paint.
constexpr size_t kMaxTicks = 10000;
// Tolerance for the first tick index, so that a minimum that is a multiple
// of the step in decimal is treated as one despite its binary rounding.
constexpr double kIndexTolerance = 1e-9;

bool IsMultiple(long long index, int every) {
    return every > 0 && index % every == 0;
}

}  // namespace

void AxisDrawer::SetFont(const QFont& family, double pixelsPerPoint_) {
    fontFamily = family;
    pixelsPerPoint = pixelsPerPoint_;
}

bool AxisDrawer::CanDraw() const {
    if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(step) || !(max > min)) {
        return false;
    }
    if (log) {
        return min > 0.0 && step > 1.0;
    }
    return step > 0.0;
}

std::vector<AxisDrawer::TickValue> AxisDrawer::TickValues() const {
    std::vector<TickValue> values;
    if (!CanDraw()) {
        return values;
    }
    if (!log) {
        for (auto k = static_cast<long long>(std::ceil(min / step - kIndexTolerance));
             values.size() < kMaxTicks; ++k) {
            const double v = static_cast<double>(k) * step;
            if (v >= max) {
                break;
            }
            values.push_back({v, IsMultiple(k, labelEvery)});
        }
        return values;
    }
    const double base = step;
    const double n = std::ceil(std::log(min) / std::log(base) - kIndexTolerance);
    const double decade = std::pow(base, n);
    // The values between the minimum and the first whole decade, downwards;
    // all of them may lie above the maximum when the range is inside one
    // decade, and those are not ticks of this axis.
    for (auto h = static_cast<long long>(std::trunc(base - 1.0)); h >= 1; --h) {
        const double v = static_cast<double>(h) * decade / base;
        if (!(v > min)) {
            break;
        }
        if (v < max) {
            values.push_back({v, IsMultiple(h, labelEvery)});
        }
    }
    for (double d = decade; d < max && values.size() < kMaxTicks; d *= base) {
        values.push_back({d, true});
        for (int i = 2; i < base && i * d < max; ++i) {
            values.push_back({i * d, IsMultiple(i, labelEvery)});
        }
    }
    return values;
}

int AxisDrawer::AlongPosition(const QRect& rect, double value) const {
    const int start = Vertical() ? rect.top() : rect.left();
    const int length = Vertical() ? rect.height() : rect.width();
    int pixel = 0;
    if (log) {
        ViewLogScale scale;
        scale.SetPixels(length);
        scale.SetMin(min);
        scale.SetMax(max);
        pixel = scale.ValueToPixel(value);
    } else {
        ViewLinearScale scale;
        scale.SetPixels(length);
        scale.SetMin(min);
        scale.SetMax(max);
        pixel = scale.ValueToPixel(value);
    }
    return reversed ? start + length - pixel - penWidth : start + pixel;
}

QFont AxisDrawer::LabelFont() const {
    QFont font = fontFamily;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(fontSize * pixelsPerPoint))));
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    return font;
}

std::string AxisDrawer::Label(double value) const {
    if (formatter) {
        return formatter(*this, value);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(std::trunc(value)));
    return text;
}

namespace {

// The axis is computed as a horizontal one; vertical axes exchange the two
// coordinates back when drawing.
QPoint Point(bool vertical, int along, int across) {
    return vertical ? QPoint(across, along) : QPoint(along, across);
}

QRect Rect(bool vertical, int along, int across, int alongExtent, int acrossExtent) {
    return vertical ? QRect(across, along, acrossExtent, alongExtent)
                    : QRect(along, across, alongExtent, acrossExtent);
}

}  // namespace

std::vector<AxisTick> AxisDrawer::Ticks(const QRect& rect) const {
    std::vector<AxisTick> ticks;
    const bool vertical = Vertical();
    const int alongStart = vertical ? rect.top() : rect.left();
    const int alongEnd = alongStart + (vertical ? rect.height() : rect.width());
    const int nearEdge = vertical ? rect.left() : rect.top();
    const int farEdge = nearEdge + (vertical ? rect.width() : rect.height());
    const QFontMetrics metrics(LabelFont());
    for (const TickValue& tv : TickValues()) {
        AxisTick tick;
        tick.value = tv.value;
        tick.major = tv.major;
        tick.length = tv.major ? majorLength : minorLength;
        tick.position = AlongPosition(rect, tv.value);
        // Lines cover exactly `length` pixels across the axis.
        int from = 0;
        int to = 0;
        if (FarEdge()) {
            from = farEdge - edgeOffset - tick.length;
            to = farEdge - edgeOffset - 1;
        } else {
            from = nearEdge + edgeOffset;
            to = nearEdge + edgeOffset + tick.length - 1;
        }
        if (tick.length > 0) {
            tick.line =
                QLine(Point(vertical, tick.position, from), Point(vertical, tick.position, to));
        }
        if (tv.major) {
            tick.label = Label(tv.value);
            if (!tick.label.empty()) {
                const QString text = QString::fromStdString(tick.label);
                const int width = metrics.horizontalAdvance(text);
                const int height = metrics.height();
                const int alongExtent = vertical ? height : width;
                const int acrossExtent = vertical ? width : height;
                const int labelStart = tick.position - alongExtent / 2;
                const int nearSide =
                    FarEdge() ? farEdge - edgeOffset - tick.length - acrossExtent - labelGap
                              : nearEdge + edgeOffset + tick.length + labelGap;
                const bool clipped =
                    labelStart < alongStart || labelStart + alongExtent >= alongEnd;
                if (!(hideClippedLabels && clipped)) {
                    tick.labelRect =
                        Rect(vertical, labelStart, nearSide, alongExtent, acrossExtent);
                }
            }
        }
        ticks.push_back(std::move(tick));
    }
    return ticks;
}

std::vector<AxisGridLine> AxisDrawer::GridLines(const QRect& rect) const {
    std::vector<AxisGridLine> lines;
    if (!CanDraw()) {
        return lines;
    }
    const bool vertical = Vertical();
    const int nearEdge = vertical ? rect.left() : rect.top();
    const int farEdge = nearEdge + (vertical ? rect.width() : rect.height());
    auto add = [&](double value, bool dotted) {
        AxisGridLine line;
        line.value = value;
        line.dotted = dotted;
        line.position = AlongPosition(rect, value);
        line.line = QLine(Point(vertical, line.position, nearEdge + penWidth),
                          Point(vertical, line.position, farEdge - 2 * penWidth));
        lines.push_back(line);
    };
    if (!log) {
        for (auto k = static_cast<long long>(std::ceil(min / step - kIndexTolerance));
             lines.size() < kMaxTicks; ++k) {
            const double v = static_cast<double>(k) * step;
            if (v >= max) {
                break;
            }
            if (IsMultiple(k, labelEvery) && v != min) {
                add(v, false);
            }
        }
        return lines;
    }
    const double base = step;
    const double n = std::ceil(std::log(min) / std::log(base) - kIndexTolerance);
    const double decade = std::pow(base, n);
    for (auto h = static_cast<long long>(std::trunc(base - 1.0)); h >= 1; --h) {
        const double v = static_cast<double>(h) * decade / base;
        if (!(v > min)) {
            break;
        }
        if (v < max) {
            add(v, true);
        }
    }
    for (double d = decade; d < max && lines.size() < kMaxTicks; d *= base) {
        if (d == min) {
            continue;
        }
        add(d, false);
        for (int i = 2; i < base && i * d < max; ++i) {
            add(i * d, true);
        }
    }
    return lines;
}

void AxisDrawer::DrawAxis(QPainter& painter, const QRect& rect) const {
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPen pen(ColorFromBgr(penColour));
    pen.setWidth(penWidth);
    pen.setStyle(Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    const QFont font = LabelFont();
    painter.setFont(font);
    painter.setBackgroundMode(Qt::TransparentMode);
    const std::vector<AxisTick> ticks = Ticks(rect);
    for (const AxisTick& tick : ticks) {
        if (tick.length > 0) {
            painter.setPen(pen);
            painter.drawLine(tick.line);
        }
        if (!tick.labelRect.isNull()) {
            painter.setPen(Qt::black);
            painter.drawText(tick.labelRect, Qt::AlignCenter | Qt::TextDontClip,
                             QString::fromStdString(tick.label));
        }
    }
    if (!title.empty() && CanDraw()) {
        const bool vertical = Vertical();
        const QFontMetrics metrics(font);
        const QString text = QString::fromStdString(title);
        const int width = metrics.horizontalAdvance(text);
        const int height = metrics.height();
        const int alongStart = vertical ? rect.top() : rect.left();
        const int alongLength = vertical ? rect.height() : rect.width();
        const int nearEdge = vertical ? rect.left() : rect.top();
        const int farEdge = nearEdge + (vertical ? rect.width() : rect.height());
        const int across = FarEdge() ? farEdge - titleMargin - majorLength - height
                                     : nearEdge + titleMargin + majorLength;
        painter.setPen(Qt::black);
        if (vertical) {
            // Reads upwards; its end is at the centre plus half its width.
            const int alongCentre = alongStart + alongLength / 2;
            painter.translate(across, alongCentre + width / 2);
            painter.rotate(-90);
            painter.drawText(QRect(0, 0, width, height), Qt::AlignLeft | Qt::AlignTop, text);
        } else {
            painter.drawText(QRect(alongStart + (alongLength - width) / 2, across, width, height),
                             Qt::AlignLeft | Qt::AlignTop, text);
        }
    }
    painter.restore();
}

void AxisDrawer::DrawGrid(QPainter& painter, const QRect& rect) const {
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPen solid(ColorFromBgr(gridColour));
    solid.setWidth(penWidth);
    solid.setCapStyle(Qt::FlatCap);
    QPen dotted = solid;
    dotted.setStyle(Qt::DotLine);
    for (const AxisGridLine& line : GridLines(rect)) {
        painter.setPen(line.dotted ? dotted : solid);
        painter.drawLine(line.line);
    }
    painter.restore();
}
