#include "View/ViewAxes.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "View/ViewColor.h"

namespace {

constexpr uint32_t kRulerBlueBgr = 0xFF0000;
constexpr int kRulerFontPoints = 8;
constexpr int kAmplitudeFontPoints = 7;
constexpr int kAxisFontPoints = 8;

std::string IntText(long long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld", value);
    return text;
}

QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}

// Draws text with its right edge at x, centred vertically on y.
void DrawRightAligned(QPainter& painter, int x, int y, const QString& text) {
    const QFontMetrics metrics(painter.font());
    const int width = metrics.horizontalAdvance(text);
    const int height = metrics.height();
    painter.drawText(QRect(x - width, y - height / 2, width, height),
                     Qt::AlignRight | Qt::AlignVCenter, text);
}

void FillStrip(QPainter& painter, const QRect& strip, const ViewPaintStyle& style) {
    painter.fillRect(strip, style.faceColour);
}

void RightEdgeLine(QPainter& painter, const QRect& strip, int top, int bottomInclusive) {
    painter.setPen(QPen(ColorFromBgr(kGreyBgr), 1));
    const int x = strip.left() + strip.width() - 1;
    painter.drawLine(x, top, x, bottomInclusive);
}

// The caption at the strip's bottom right, its right edge 8 pixels from the
// strip's right edge.
void DrawCaption(QPainter& painter, const QRect& strip, const QString& text) {
    const QFontMetrics metrics(painter.font());
    const int width = metrics.horizontalAdvance(text);
    const int height = metrics.height();
    const int right = strip.left() + strip.width() - 8;
    const int bottom = strip.top() + strip.height();
    painter.setPen(Qt::black);
    painter.drawText(QRect(right - width, bottom - height, width, height),
                     Qt::AlignRight | Qt::AlignBottom, text);
}

}  // namespace

TimeRulerLayout LayoutTimeRuler(double displayMs, int left, int width) {
    TimeRulerLayout layout;
    if (!(displayMs >= 1.0) || !std::isfinite(displayMs) || width <= 0) {
        return layout;
    }
    layout.drawn = true;
    layout.milliseconds = displayMs <= 1200.0;
    double power = 1.0;
    while (power < displayMs) {
        power *= 10.0;
    }
    double step = power / 100.0;
    if (layout.milliseconds && step > 10.0) {
        step = 10.0;
    }
    layout.stepMs = step;
    layout.unit = (layout.milliseconds ? QCoreApplication::translate("ViewAxes", "(ミリ秒)")
                                       : QCoreApplication::translate("ViewAxes", "(秒)"))
                      .toStdString();
    const auto count = static_cast<long long>(std::trunc(displayMs / step));
    const double spacing = static_cast<double>(width) * step / displayMs;
    // The positions are accumulated, as the ticks are walked left to right.
    double x = left;
    for (long long i = 1; i < count; ++i) {
        x += spacing;
        TimeRulerTick tick;
        tick.index = static_cast<int>(i);
        tick.x = static_cast<int>(std::trunc(x));
        tick.length = i % 10 == 0 ? 8 : 5;
        if (i % 10 == 0) {
            const double ms = static_cast<double>(i) * step;
            tick.label =
                IntText(static_cast<long long>(std::trunc(layout.milliseconds ? ms : ms / 1000.0)));
        }
        layout.ticks.push_back(tick);
    }
    return layout;
}

void DrawTimeRuler(QPainter& painter, const QRect& strip, double displayMs, bool upper,
                   const ViewPaintStyle& style) {
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    FillStrip(painter, strip, style);
    const TimeRulerLayout layout = LayoutTimeRuler(displayMs, strip.left(), strip.width());
    if (!layout.drawn) {
        painter.restore();
        return;
    }
    const QFont font = style.Font(kRulerFontPoints);
    painter.setFont(font);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics(font);
    const QColor textColour = layout.milliseconds ? ColorFromBgr(kRulerBlueBgr) : QColor(Qt::black);
    const QPen grey(ColorFromBgr(kGreyBgr), 1);
    const int top = strip.top();
    const int bottom = strip.top() + strip.height();
    const int textHeight = metrics.height();
    // Text of the upper strip ends 2 pixels above its bottom; text of the
    // lower strip starts 3 pixels below its top.
    const int textTop = upper ? bottom - 2 - textHeight : top + 3;

    auto drawText = [&](int centreOrRight, const QString& text, bool rightAligned) {
        const int width = metrics.horizontalAdvance(text);
        const int x = rightAligned ? centreOrRight - width : centreOrRight - width / 2;
        painter.setPen(textColour);
        painter.drawText(QRect(x, textTop, width, textHeight), Qt::AlignLeft | Qt::AlignTop, text);
    };
    const QString unit = Utf8(layout.unit);
    drawText(strip.left() + strip.width(), unit, true);
    // A label that would run into the unit at the right end is left out;
    // its tick stays.
    const int unitLeft = strip.left() + strip.width() - metrics.horizontalAdvance(unit);
    const int labelGap = metrics.horizontalAdvance(' ');
    auto clearsUnit = [&](const TimeRulerTick& tick) {
        const int width = metrics.horizontalAdvance(Utf8(tick.label));
        return tick.x - width / 2 + width + labelGap <= unitLeft;
    };
    for (const TimeRulerTick& tick : layout.ticks) {
        painter.setPen(grey);
        if (upper) {
            painter.drawLine(tick.x, bottom - 3 - tick.length + 1, tick.x, bottom - 3);
        } else {
            painter.drawLine(tick.x, top + 3, tick.x, top + 3 + tick.length - 1);
        }
        if (!tick.label.empty() && clearsUnit(tick)) {
            drawText(tick.x, Utf8(tick.label), false);
        }
    }
    painter.setPen(grey);
    const int baseline = upper ? bottom - 1 : top;
    painter.drawLine(strip.left(), baseline, strip.left() + strip.width() - 1, baseline);
    painter.restore();
}

std::vector<AmplitudeTick> LayoutAmplitudeAxis(const QRect& rect, int channels, int topValue,
                                               int bottomValue) {
    std::vector<AmplitudeTick> ticks;
    const int bands = channels == 2 ? 2 : 1;
    const int h = bands == 2 ? rect.height() / 2 : rect.height();
    const long long range = static_cast<long long>(topValue) - bottomValue;
    if (range <= 0 || h <= 0) {
        return ticks;
    }
    const double perUnit = (h / 2.0) / (static_cast<double>(range) / 2.0);
    for (int c = 0; c < bands; ++c) {
        const int y0 = rect.top() + h / 2 + c * h;
        ticks.push_back({c, y0, "0"});
        if (h <= 96) {
            continue;
        }
        for (long long b = 5000; b <= topValue; b += 5000) {
            const bool labelled = b % 10000 == 0;
            const int offset = static_cast<int>(std::trunc(static_cast<double>(b) * perUnit));
            ticks.push_back({c, y0 - offset, labelled ? IntText(b) : std::string()});
            ticks.push_back({c, y0 + offset, labelled ? "-" + IntText(b) : std::string()});
        }
    }
    return ticks;
}

void DrawAmplitudeAxis(QPainter& painter, const QRect& strip, const QRect& rect, int channels,
                       int topValue, int bottomValue, const ViewPaintStyle& style) {
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    FillStrip(painter, strip, style);
    RightEdgeLine(painter, strip, rect.top(), rect.top() + rect.height());
    painter.setFont(style.Font(kAmplitudeFontPoints));
    painter.setBackgroundMode(Qt::TransparentMode);
    const int right = strip.left() + strip.width();
    const QPen grey(ColorFromBgr(kGreyBgr), 1);
    for (const AmplitudeTick& tick : LayoutAmplitudeAxis(rect, channels, topValue, bottomValue)) {
        painter.setPen(grey);
        painter.drawLine(right - 8, tick.y, right - 5, tick.y);
        if (!tick.label.empty()) {
            painter.setPen(Qt::black);
            DrawRightAligned(painter, right - 8, tick.y, Utf8(tick.label));
        }
    }
    painter.restore();
}

std::vector<PowerTick> LayoutPowerAxis(int height, double dispMaxDb) {
    std::vector<PowerTick> ticks;
    if (!(dispMaxDb > 0.0) || !std::isfinite(dispMaxDb) || height <= 0) {
        return ticks;
    }
    for (int v = 20; v < dispMaxDb; v += 20) {
        ticks.push_back({static_cast<int>(std::trunc(height - v * height / dispMaxDb)), v});
    }
    return ticks;
}

void DrawPowerAxis(QPainter& painter, const QRect& strip, double dispMaxDb,
                   const ViewPaintStyle& style) {
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    FillStrip(painter, strip, style);
    RightEdgeLine(painter, strip, strip.top(), strip.top() + strip.height());
    painter.setFont(style.Font(kAxisFontPoints));
    painter.setBackgroundMode(Qt::TransparentMode);
    const int right = strip.left() + strip.width();
    const bool raster = SupportsRasterOps(painter);
    for (const PowerTick& tick : LayoutPowerAxis(strip.height(), dispMaxDb)) {
        const int y = strip.top() + tick.y;
        painter.setPen(QPen(ColorFromBgr(kGreyBgr), 1));
        if (raster) {
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        }
        painter.drawLine(right - 8, y, right - 5, y);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setPen(Qt::black);
        DrawRightAligned(painter, right - 8, y, Utf8(IntText(tick.value)));
    }
    DrawCaption(painter, strip, QStringLiteral("(db)"));
    painter.restore();
}

namespace {

void ConfigureFrequencyScale(AxisDrawer& axis, double lowHz, double highHz, double samplingRate,
                             bool logScale) {
    if (samplingRate > 0.0) {
        highHz = std::min(highHz, samplingRate / 2.0);
    }
    if (logScale) {
        if (lowHz <= 0.0) {
            lowHz = 1.0;
        }
        axis.SetLog(true);
        axis.SetStep(10.0);
        axis.SetLabelEvery(5);
    } else {
        axis.SetLog(false);
        axis.SetStep(highHz - lowHz <= 2000.0 ? 100.0 : 500.0);
        axis.SetLabelEvery(2);
    }
    axis.SetRange(lowHz, highHz);
    axis.SetPosition(AxisDrawer::Right);
    axis.SetReversed(true);
    axis.SetPenWidth(1);
    axis.SetPenColour(kGreyBgr);
}

}  // namespace

AxisDrawer FrequencyAxisDrawer(double lowHz, double highHz, double samplingRate, bool logScale,
                               const ViewPaintStyle& style) {
    AxisDrawer axis;
    ConfigureFrequencyScale(axis, lowHz, highHz, samplingRate, logScale);
    axis.SetMinorLength(4);
    axis.SetMajorLength(3);
    axis.SetFontSize(kAxisFontPoints);
    axis.SetLabelGap(2);
    axis.SetEdgeOffset(3);
    axis.SetFont(style.Font(kAxisFontPoints), style.pixelsPerPoint);
    axis.SetFormatter([](const AxisDrawer&, double v) {
        return v > 1.0 ? IntText(static_cast<long long>(std::trunc(v))) : std::string();
    });
    return axis;
}

void DrawFrequencyAxis(QPainter& painter, const QRect& strip, const QRect& rect, double lowHz,
                       double highHz, double samplingRate, bool logScale,
                       const ViewPaintStyle& style) {
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    FillStrip(painter, strip, style);
    RightEdgeLine(painter, strip, strip.top(), strip.top() + strip.height());
    painter.setFont(style.Font(kAxisFontPoints));
    painter.setBackgroundMode(Qt::TransparentMode);
    DrawCaption(painter, strip, QStringLiteral("(Hz)"));
    FrequencyAxisDrawer(lowHz, highHz, samplingRate, logScale, style).DrawAxis(painter, rect);
    painter.restore();
}

AxisDrawer FZeroGridDrawer(double lowHz, double highHz, double samplingRate, bool logScale,
                           const ViewPaintStyle& style) {
    AxisDrawer axis;
    ConfigureFrequencyScale(axis, lowHz, highHz, samplingRate, logScale);
    axis.SetMinorLength(4);
    axis.SetMajorLength(4);
    axis.SetFont(style.Font(kAxisFontPoints), style.pixelsPerPoint);
    return axis;
}

void DrawFZeroGrid(QPainter& painter, const QRect& plot, double lowHz, double highHz,
                   double samplingRate, bool logScale, const ViewPaintStyle& style) {
    const QRect widened = plot.adjusted(-1, 0, 2, 0);
    FZeroGridDrawer(lowHz, highHz, samplingRate, logScale, style).DrawGrid(painter, widened);
}
