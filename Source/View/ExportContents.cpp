#include "View/ExportContents.h"

#include "View/AnalysisPages.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "Engine/Analysis/FZeroPlotObject.h"
#include "Engine/Mark/MarkObject.h"
#include "Engine/Wave/Wave.h"
#include "View/AnalysisPages.h"
#include "View/PowerAnalyze.h"
#include "View/Spectrogram.h"
#include "View/ViewAxes.h"
#include "View/ViewColor.h"
#include "View/ViewPaint.h"
#include "View/WaveDrawer.h"
#include "View/WavePage.h"

namespace {

// A content's rectangle split into the strip for the axis title, the strip
// for the axis and the plot, in device dots.
struct ContentStrips {
    QRect title;
    QRect axis;
    QRect plot;
};

ContentStrips SplitContent(const QRect& rect, const ExportMetrics& metrics) {
    const int titleWidth = std::min(rect.width(), metrics.labelFontPixels * 8 / 5);
    const int axisWidth = std::min(rect.width() - titleWidth, metrics.axisStripPixels);
    ContentStrips strips;
    strips.title = QRect(rect.left(), rect.top(), titleWidth, rect.height());
    strips.axis = QRect(rect.left() + titleWidth, rect.top(), axisWidth, rect.height());
    strips.plot = QRect(strips.axis.left() + axisWidth, rect.top(),
                        std::max(rect.width() - titleWidth - axisWidth, 1), rect.height());
    return strips;
}

// A device rectangle in the screen layout pixels the pages' drawing code
// uses under a painter scaled by `scale`.
QRect ToLayout(const QRect& device, double scale) {
    const int left = static_cast<int>(std::lround(device.left() / scale));
    const int top = static_cast<int>(std::lround(device.top() / scale));
    const int right = static_cast<int>(std::lround((device.left() + device.width()) / scale));
    const int bottom = static_cast<int>(std::lround((device.top() + device.height()) / scale));
    return QRect(left, top, std::max(right - left, 1), std::max(bottom - top, 1));
}

// The axes' label size in points, as the editor's pages draw them.
constexpr double kAxisLabelPoints = 8.0;

// The look of the pages on paper: white strips, and the axes' labels of
// the page's label size in the screen layout the painter is scaled from.
ViewPaintStyle PageStyle(const ExportMetrics& metrics) {
    ViewPaintStyle style;
    style.faceColour = Qt::white;
    style.windowColour = Qt::white;
    style.pixelsPerPoint =
        std::max(metrics.labelFontPixels, 1) / metrics.layoutScale / kAxisLabelPoints;
    return style;
}

QFont TitleFont(const ExportMetrics& metrics) {
    QFont font = PageStyle(metrics).Font(kAxisLabelPoints);
    font.setPixelSize(std::max(metrics.labelFontPixels, 1));
    return font;
}

// The axis title, turned to read upwards, centred in its strip.
void DrawAxisTitle(QPainter& painter, const QRect& strip, const ExportMetrics& metrics,
                   const QString& title) {
    painter.save();
    painter.setFont(TitleFont(metrics));
    painter.setPen(Qt::black);
    painter.translate(strip.left() + strip.width() / 2.0, strip.top() + strip.height() / 2.0);
    painter.rotate(-90);
    const QRectF box(-strip.height() / 2.0, -strip.width() / 2.0, strip.height(), strip.width());
    painter.drawText(box, Qt::AlignCenter, title);
    painter.restore();
}

void DrawFrame(QPainter& painter, const QRect& plot, const ExportMetrics& metrics) {
    painter.save();
    QPen pen(Qt::black, metrics.penPixels);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    painter.restore();
}

std::string Decimal(double value, int digits) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits);
    return std::string(buffer, result.ptr);
}

// The axis in the strip, its ticks standing left of the plot's edge and
// their labels left of the ticks; returns whether the labels are in kHz.
bool DrawFrequencyAxisStrip(QPainter& painter, const QRect& strip, double lowHz, double highHz,
                            bool logScale, const ExportMetrics& metrics) {
    const QFont font = TitleFont(metrics);
    const QFontMetricsF text(font);
    const ExportFrequencyAxis axis = LayoutExportFrequencyAxis(
        lowHz, highHz, logScale, strip.height(), text.height(), metrics.mode);
    if (axis.ticks.empty()) {
        return axis.kHz;
    }
    const double low = logScale ? std::max(lowHz, 1.0) : lowHz;
    const bool print = metrics.mode == ExportMode::Printer;
    const double minor = metrics.Dots(print ? 1.0 : 0.5);
    const double major = metrics.Dots(print ? 0.8 : 0.5);
    auto toY = [&](double hz) {
        const double share = logScale ? std::log10(hz / low) / std::log10(highHz / low)
                                      : (hz - low) / (highHz - low);
        return strip.top() + (1.0 - share) * strip.height();
    };
    painter.save();
    painter.setFont(font);
    painter.setPen(QPen(Qt::black, metrics.penPixels));
    const double right = strip.left() + strip.width();
    for (const ExportFrequencyTick& tick : axis.ticks) {
        const double y = toY(tick.hz);
        const double length = tick.major ? major : minor;
        painter.drawLine(QPointF(right - length, y), QPointF(right, y));
        if (!tick.label.empty()) {
            const QString label = QString::fromStdString(tick.label);
            const double width = text.horizontalAdvance(label);
            painter.drawText(
                QPointF(right - length - width - metrics.penPixels * 2, y + text.capHeight() / 2),
                label);
        }
    }
    painter.restore();
    return axis.kHz;
}

QString FrequencyTitle(bool english, bool kHz) {
    if (english) {
        return kHz ? "Frequency(kHz)" : "Frequency(Hz)";
    }
    return QString::fromUtf8(kHz ? "周波数(kHz)" : "周波数(Hz)");
}

double RangeMs(const Scope& range, double samplingRate) {
    return samplingRate > 0 ? 1000.0 * range.GetLength() / samplingRate : 0.0;
}

std::string FrequencyLabel(double hz, bool kHz) {
    if (!kHz) {
        return std::to_string(static_cast<long long>(std::lround(hz)));
    }
    const double k = hz / 1000.0;
    const bool whole = std::abs(k - std::round(k)) < 1e-9;
    return whole ? std::to_string(static_cast<long long>(std::lround(k))) : Decimal(k, 1);
}

}  // namespace

ExportFrequencyAxis LayoutExportFrequencyAxis(double lowHz, double highHz, bool logScale,
                                              double stripHeight, double textHeight,
                                              ExportMode mode) {
    ExportFrequencyAxis axis;
    const double band = highHz - lowHz;
    if (!(band > 0.0)) {
        return axis;
    }
    axis.kHz = highHz >= 1000.0 && mode != ExportMode::Printer;
    if (logScale) {
        const double low = std::max(lowHz, 1.0);
        int count = 0;
        for (double decade = std::pow(10.0, std::floor(std::log10(low))); decade <= highHz;
             decade *= 10.0) {
            for (int m = 1; m <= 9; ++m) {
                const double hz = decade * m;
                if (hz < low - 1e-9 || hz > highHz + 1e-9) {
                    continue;
                }
                const bool labelled = count % 5 == 0;
                axis.ticks.push_back({hz, labelled, labelled ? FrequencyLabel(hz, axis.kHz) : ""});
                ++count;
            }
        }
        return axis;
    }
    double step = 1000.0;
    for (double candidate : {10.0, 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0}) {
        if (candidate >= band / 10.0) {
            step = candidate;
            break;
        }
    }
    // In double, and guarded: a strip lower than its text still labels.
    const double room = textHeight > 0.0 ? stripHeight / textHeight * 2.0 / 3.0 : 0.0;
    const int every = room > 0.0 ? std::max(1, static_cast<int>(std::ceil(band / step / room))) : 1;
    const auto first = static_cast<long long>(std::ceil(lowHz / step - 1e-9));
    for (long long i = first; static_cast<double>(i) * step <= highHz + 1e-9; ++i) {
        const double hz = static_cast<double>(i) * step;
        const bool labelled = (i - first) % every == 0;
        axis.ticks.push_back({hz, labelled, labelled ? FrequencyLabel(hz, axis.kHz) : ""});
    }
    return axis;
}

ExpWaveContent::ExpWaveContent(Wave& wave, TWaveDrawer& drawer)
    : ExportContent(ExportContentKind::Wave), wave(wave), drawer(drawer) {}

bool ExpWaveContent::Draw(QPainter& painter, const QRect& rect, const ExportDrawContext& context,
                          std::string& error) {
    const ExportMetrics& metrics = context.metrics;
    const ContentStrips strips = SplitContent(rect, metrics);
    if (context.range.GetLength() == 0 || context.range.GetStart() >= wave.FrameCount()) {
        error = "the range to draw is empty";
        return false;
    }
    // The editor's waveform page through its own layers, with no time ruler
    // (the export has one of its own) and the axis strip at the export's.
    PageSources sources;
    sources.wave = &wave;
    sources.drawer = &drawer;
    ViewPage page(AnalysisPageKind::Wave, sources);
    page.SetRulerHeight(0);
    page.SetRange(context.range);
    ViewMetrics viewMetrics;
    viewMetrics.style = PageStyle(metrics);
    viewMetrics.scale = metrics.layoutScale;
    viewMetrics.devicePixelRatio = metrics.layoutScale;
    viewMetrics.penWidth = std::max(1, metrics.penPixels / 2);
    viewMetrics.printing = !SupportsRasterOps(painter);
    const QRect whole(strips.plot.left() - viewMetrics.AxisStripWidth(), strips.plot.top(),
                      strips.plot.width() + viewMetrics.AxisStripWidth(), strips.plot.height());
    painter.save();
    painter.setClipRect(strips.axis.united(strips.plot));
    page.Render(painter, whole, viewMetrics, false);
    painter.restore();
    DrawMarks(painter, strips.plot, context);
    DrawAxisTitle(painter, strips.title, metrics, context.english ? "Amplitude" : "振幅");
    DrawFrame(painter, strips.plot, metrics);
    return true;
}

// Each visible mark in the range as a line at its start (and one at its
// end for a stretch) in its colour, its label beside the line at the top.
void ExpWaveContent::DrawMarks(QPainter& painter, const QRect& plot,
                               const ExportDrawContext& context) const {
    if (marks == nullptr || context.range.GetLength() == 0) {
        return;
    }
    const double start = context.range.GetStart();
    const double length = context.range.GetLength();
    auto toX = [&](double frame) { return plot.left() + (frame - start) / length * plot.width(); };
    painter.save();
    painter.setClipRect(plot);
    painter.setFont(TitleFont(context.metrics));
    const QFontMetricsF text(painter.font());
    for (int32_t i = 0; i < marks->Count(); ++i) {
        const MarkItem* mark = marks->Item(i);
        if (mark == nullptr || !mark->IsVisible()) {
            continue;
        }
        const double first = mark->GetPosition();
        const double last = static_cast<double>(mark->GetEnd());
        if (last < start || first > start + length) {
            continue;
        }
        const ColorItem* colour = marks->GetColorTable().FindColor(mark->GetColorIndex());
        const QColor ink = colour != nullptr ? ColorFromBgr(colour->GetColor()) : QColor(Qt::red);
        painter.setPen(QPen(ink, context.metrics.penPixels));
        const double x0 = toX(first);
        painter.drawLine(QPointF(x0, plot.top()), QPointF(x0, plot.top() + plot.height()));
        if (mark->GetLength() > 0) {
            const double x1 = toX(last);
            painter.drawLine(QPointF(x1, plot.top()), QPointF(x1, plot.top() + plot.height()));
        }
        painter.drawText(QPointF(x0 + context.metrics.penPixels * 2, plot.top() + text.ascent()),
                         QString::fromStdString(mark->GetLabel()));
    }
    painter.restore();
}

ExpAnalyzeContent::ExpAnalyzeContent(ExportContentKind kind, TSpectrogram& spectrogram)
    : ExportContent(kind), spectrogram(spectrogram) {}

bool ExpAnalyzeContent::Draw(QPainter& painter, const QRect& rect, const ExportDrawContext& context,
                             std::string& error) {
    const ExportMetrics& metrics = context.metrics;
    const ContentStrips strips = SplitContent(rect, metrics);
    // The spectrogram at one frame per device column of the plot.
    if (!spectrogram.Analyze(context.range, strips.plot.width(), strips.plot.height())) {
        error = "cannot analyse the spectrogram of this range";
        return false;
    }
    painter.fillRect(strips.plot, Qt::white);
    spectrogram.Paint(painter, strips.plot);
    const bool kHz =
        DrawFrequencyAxisStrip(painter, strips.axis, spectrogram.GetMinFrequency(),
                               spectrogram.GetMaxFrequency(), spectrogram.IsLogScale(), metrics);
    DrawAxisTitle(painter, strips.title, metrics, FrequencyTitle(context.english, kHz));
    DrawFrame(painter, strips.plot, metrics);
    return true;
}

ExpFZeroContent::ExpFZeroContent(const FZeroPlotObject& track, Band band, double samplingRate,
                                 TSpectrogram* underlay)
    : ExportContent(underlay ? ExportContentKind::FZeroNarrowBand : ExportContentKind::FZero),
      track(track),
      band(band),
      samplingRate(samplingRate),
      underlay(underlay) {}

bool ExpFZeroContent::Draw(QPainter& painter, const QRect& rect, const ExportDrawContext& context,
                           std::string& error) {
    const ExportMetrics& metrics = context.metrics;
    const ContentStrips strips = SplitContent(rect, metrics);
    const QRect& plot = strips.plot;
    if (samplingRate <= 0 || band.highHz <= band.lowHz) {
        error = "the F0 band is empty";
        return false;
    }
    const double high = std::min(band.highHz, samplingRate / 2);
    const double low = band.logScale ? std::max(band.lowHz, 1.0) : band.lowHz;
    painter.fillRect(plot, Qt::white);
    if (underlay != nullptr) {
        if (!underlay->Analyze(context.range, plot.width(), plot.height())) {
            error = "cannot analyse the spectrogram under the F0 points";
            return false;
        }
        underlay->Paint(painter, plot);
    }
    const ViewPaintStyle style = PageStyle(metrics);
    painter.save();
    painter.scale(metrics.layoutScale, metrics.layoutScale);
    const QRect layoutPlot = ToLayout(plot, metrics.layoutScale);
    if (underlay == nullptr) {
        DrawFZeroGrid(painter, layoutPlot, low, high, samplingRate, band.logScale, style);
    }
    painter.restore();
    const bool kHz =
        DrawFrequencyAxisStrip(painter, strips.axis, low, high, band.logScale, metrics);
    // Frequency to the plot's y, on the band's scale.
    auto toY = [&](double hz) {
        const double share = band.logScale ? std::log10(hz / low) / std::log10(high / low)
                                           : (hz - low) / (high - low);
        return plot.top() + (1.0 - share) * plot.height();
    };
    const double length = std::max<double>(context.range.GetLength(), 1.0);
    const double dot = std::max(metrics.Dots(1.0), 1);
    painter.save();
    painter.setClipRect(plot);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const FZeroRecordType& record : track.ActiveRecords()) {
        // Unvoiced frames are not shown, as on the F0 page by default.
        const bool unvoiced = record.flag == static_cast<int8_t>(FZeroFlag::Unvoiced);
        if (unvoiced || record.f0 <= 0.0f || record.f0 < low || record.f0 > high) {
            continue;
        }
        const double sample = record.timeMs * samplingRate / 1000.0;
        const double x = plot.left() + (sample - context.range.GetStart()) / length * plot.width();
        if (x < plot.left() || x > plot.left() + plot.width()) {
            continue;
        }
        painter.drawEllipse(QPointF(x, toY(record.f0)), dot / 2, dot / 2);
    }
    painter.restore();
    DrawAxisTitle(painter, strips.title, metrics, FrequencyTitle(context.english, kHz));
    DrawFrame(painter, plot, metrics);
    return true;
}

ExpFormantContent::ExpFormantContent(const TFormantAnalyze& formants, const FormantDotStyle& style,
                                     double samplingRate, TSpectrogram* underlay)
    : ExportContent(underlay ? ExportContentKind::FormantWideBand : ExportContentKind::Formant),
      formants(formants),
      style(style),
      samplingRate(samplingRate),
      underlay(underlay) {}

bool ExpFormantContent::Draw(QPainter& painter, const QRect& rect, const ExportDrawContext& context,
                             std::string& error) {
    const ExportMetrics& metrics = context.metrics;
    const ContentStrips strips = SplitContent(rect, metrics);
    const QRect& plot = strips.plot;
    if (samplingRate <= 0) {
        error = "the sound has no sampling rate";
        return false;
    }
    painter.fillRect(plot, Qt::white);
    if (underlay != nullptr) {
        if (!underlay->Analyze(context.range, plot.width(), plot.height())) {
            error = "cannot analyse the spectrogram under the formants";
            return false;
        }
        underlay->Paint(painter, plot);
    }
    FormantDotStyle dots = style;
    dots.startMs = context.range.GetStart() * 1000.0 / samplingRate;
    dots.lengthMs = context.range.GetLength() * 1000.0 / samplingRate;
    dots.dotSize = std::max(metrics.Dots(1.0), 1);
    painter.save();
    painter.setClipRect(plot);
    DrawFormantDots(painter, plot, LayoutFormantDots(formants, plot, dots), dots);
    painter.restore();
    const double high = std::min(style.highHz, samplingRate / 2);
    const double low = style.logScale ? std::max(style.lowHz, 1.0) : style.lowHz;
    const bool kHz =
        DrawFrequencyAxisStrip(painter, strips.axis, low, high, style.logScale, metrics);
    DrawAxisTitle(painter, strips.title, metrics, FrequencyTitle(context.english, kHz));
    DrawFrame(painter, plot, metrics);
    return true;
}

ExpPowerContent::ExpPowerContent(TPowerAnalyze& power, double dispMaxDb)
    : ExportContent(ExportContentKind::Power), power(power), dispMaxDb(dispMaxDb) {}

bool ExpPowerContent::Draw(QPainter& painter, const QRect& rect, const ExportDrawContext& context,
                           std::string& error) {
    const ExportMetrics& metrics = context.metrics;
    const ContentStrips strips = SplitContent(rect, metrics);
    const QRect& plot = strips.plot;
    if (!power.Analyze(context.range, plot.width(), true)) {
        error = "cannot analyse the power of this range (a stereo sound needs a channel)";
        return false;
    }
    painter.fillRect(plot, Qt::white);
    const double length = std::max<double>(context.range.GetLength(), 1.0);
    const double top = std::max(dispMaxDb, 1.0);
    QPolygonF curve;
    const std::vector<float>& values = power.Values();
    for (size_t i = 0; i < values.size(); ++i) {
        const double sample = static_cast<double>(power.FirstFrameSample()) +
                              static_cast<double>(i) * power.FrameShiftSamples();
        const double x = plot.left() + (sample - context.range.GetStart()) / length * plot.width();
        const double level = std::clamp(TPowerAnalyze::DisplayLevel(values[i]), 0.0, top);
        curve << QPointF(x, plot.top() + (1.0 - level / top) * plot.height());
    }
    painter.save();
    painter.setClipRect(plot);
    QPen pen(Qt::black, metrics.penPixels);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawPolyline(curve);
    painter.restore();
    painter.save();
    painter.scale(metrics.layoutScale, metrics.layoutScale);
    DrawPowerAxis(painter, ToLayout(strips.axis, metrics.layoutScale), dispMaxDb,
                  PageStyle(metrics));
    painter.restore();
    DrawAxisTitle(painter, strips.title, metrics, context.english ? "Power(dB)" : "パワー(dB)");
    DrawFrame(painter, plot, metrics);
    return true;
}

ExpTimeRulerContent::ExpTimeRulerContent(double samplingRate)
    : ExportContent(ExportContentKind::TimeRuler), samplingRate(samplingRate) {}

bool ExpTimeRulerContent::Draw(QPainter& painter, const QRect& rect,
                               const ExportDrawContext& context, std::string&) {
    const ExportMetrics& metrics = context.metrics;
    const ContentStrips strips = SplitContent(rect, metrics);
    const double displayMs = RangeMs(context.range, samplingRate);
    painter.save();
    painter.scale(metrics.layoutScale, metrics.layoutScale);
    DrawTimeRuler(painter, ToLayout(strips.plot, metrics.layoutScale), displayMs, false,
                  PageStyle(metrics));
    painter.restore();
    // The title switches with the labels, so millisecond labels never
    // stand under a title in seconds.
    const TimeRulerLayout ruler = LayoutTimeRuler(displayMs, 0, std::max(strips.plot.width(), 1));
    const bool ms = ruler.milliseconds;
    const char* title =
        context.english ? (ms ? "Time(ms)" : "Time(s)") : (ms ? "時間(ms)" : "時間(s)");
    painter.save();
    painter.setFont(TitleFont(metrics));
    painter.setPen(Qt::black);
    painter.drawText(strips.title.united(strips.axis), Qt::AlignRight | Qt::AlignTop,
                     QString::fromUtf8(title) + " ");
    painter.restore();
    return true;
}
