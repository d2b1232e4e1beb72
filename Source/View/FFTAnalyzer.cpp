#include "View/FFTAnalyzer.h"

#include <QPainter>
#include <QPolygonF>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"
#include "Settings/PreferenceGroups.h"
#include "View/AxisDrawer.h"
#include "View/ViewColor.h"

namespace {

constexpr int kAxisFontPoints = 8;
constexpr uint32_t kEnvelopeBgr = 0x0000FF;  // red
constexpr uint32_t kSpectrumBgr = 0xFF0000;  // blue

// Where a frequency lies along the frequency axis, 0 at minHz and 1 at
// maxHz; on the logarithmic scale a lower bound of 0 or below is 1 Hz and
// frequencies below it (bin 0) stand at the start.
double FrequencyFraction(double hz, const SpectrumPlotRange& range) {
    if (range.logScale) {
        const double low = range.minHz <= 0.0 ? 1.0 : range.minHz;
        if (hz <= low) {
            return hz < range.minHz ? -1.0 : 0.0;
        }
        return std::log(hz / low) / std::log(range.maxHz / low);
    }
    return (hz - range.minHz) / (range.maxHz - range.minHz);
}

double FractionToFrequency(double t, const SpectrumPlotRange& range) {
    if (range.logScale) {
        const double low = range.minHz <= 0.0 ? 1.0 : range.minHz;
        return low * std::pow(range.maxHz / low, t);
    }
    return range.minHz + t * (range.maxHz - range.minHz);
}

double LinearStep(double span, double target) {
    // 1, 2 or 5 times a power of ten, so that about `target` steps fit.
    const double raw = span / target;
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0}) {
        if (m * decade >= raw) {
            return m * decade;
        }
    }
    return 10.0 * decade;
}

AxisDrawer MakeAxis(bool log, double low, double high, uint8_t position, bool reversed,
                    const ViewPaintStyle& style) {
    AxisDrawer axis;
    axis.SetLog(log);
    axis.SetRange(low, high);
    axis.SetStep(log ? 10.0 : LinearStep(high - low, 8.0));
    axis.SetLabelEvery(log ? 9 : 1);
    axis.SetPosition(position);
    axis.SetReversed(reversed);
    axis.SetMinorLength(4);
    axis.SetMajorLength(4);
    axis.SetLabelGap(2);
    axis.SetFontSize(kAxisFontPoints);
    axis.SetFont(style.Font(kAxisFontPoints), style.pixelsPerPoint);
    axis.SetHideClippedLabels(true);
    axis.SetFormatter([](const AxisDrawer&, double v) {
        return std::to_string(static_cast<long long>(std::lround(v)));
    });
    return axis;
}

}  // namespace

FFTAnalyzerOptions FFTAnalyzerOptionsFromSettings(const TFFTAnalyzerDefault& settings) {
    FFTAnalyzerOptions options;
    options.windowType = NameToWindowType(settings.WindowType);
    options.preEmphasis = settings.Preempasis;
    options.pointCount = static_cast<uint32_t>(std::max<int32_t>(2, settings.PointOfFFT));
    options.windowMs = static_cast<uint32_t>(std::max<int32_t>(1, settings.WindowWidth));
    options.envelopeVisible = settings.EnvelopeVisibled;
    options.envelopeQuefrencyMs = settings.EnvelopeQuefrency;
    return options;
}

TFFTAnalyzer::TFFTAnalyzer(Wave* document_) : document(document_) {}

uint32_t TFFTAnalyzer::BinFrequency(uint32_t k) const {
    return binCount == 0 ? 0 : static_cast<uint32_t>(uint64_t{sampleRate / 2} * k / binCount);
}

bool TFFTAnalyzer::Compute(uint32_t position) {
    spectrum.clear();
    envelope.clear();
    if (document == nullptr) {
        return false;
    }
    const uint32_t fs = document->GetWorkingFormat().GetSamplingRate();
    const uint32_t L = static_cast<uint32_t>(uint64_t{fs} * options.windowMs / 1000);
    const int channels = document->GetWorkingFormat().GetChannels();
    const int channel = document->GetActiveChannel();
    if (fs == 0 || L == 0 || options.pointCount < L || position >= document->FrameCount() ||
        (channels > 1 && channel == 0)) {
        return false;
    }
    std::unique_ptr<SoundStream> stream = document->GetData().OpenReadStream(
        Scope(0, document->FrameCount()), channels > 1 ? channel : 0);
    if (!stream) {
        return false;
    }
    analyzer.SetWindowSeconds(static_cast<double>(L) / fs);
    analyzer.SetWindowType(options.windowType);
    analyzer.SetPointCount(options.pointCount);
    analyzer.SetPreEmphasis(options.preEmphasis);
    if (!analyzer.Prepare(stream.get())) {
        return false;
    }
    std::unique_ptr<ShortTimeSpectrum> frame = analyzer.AnalyzeAt(position);
    analyzer.Release();
    if (!frame) {
        return false;
    }
    spectrum = std::move(frame->db);
    binCount = frame->binCount;
    sampleRate = fs;
    if (options.envelopeVisible) {
        // The lifter order in quefrency bins, at most half the cepstrum.
        lifterOrder = std::min<uint32_t>(
            binCount, static_cast<uint32_t>(fs * options.envelopeQuefrencyMs * 0.001));
        if (!envelopeTransform.Compute(spectrum.data(), binCount, lifterOrder, envelope)) {
            spectrum.clear();
            return false;
        }
    }
    return true;
}

bool TFFTAnalyzer::ReadOut(const QPoint& point, const QRect& plot, const SpectrumPlotRange& range,
                           int& hz, int& db) {
    if (!plot.contains(point) || !(range.maxHz > range.minHz) || plot.width() < 2 ||
        plot.height() < 2) {
        return false;
    }
    const double along = range.vertical ? double(plot.bottom() - point.y()) / (plot.height() - 1)
                                        : double(point.x() - plot.left()) / (plot.width() - 1);
    const double across = range.vertical ? double(point.x() - plot.left()) / (plot.width() - 1)
                                         : double(plot.bottom() - point.y()) / (plot.height() - 1);
    hz = static_cast<int>(std::trunc(FractionToFrequency(along, range)));
    db = static_cast<int>(std::trunc(range.minDb + across * (range.maxDb - range.minDb)));
    return true;
}

void TFFTAnalyzer::Render(QPainter& painter, const QRect& client, const QRect& plot,
                          const SpectrumPlotRange& range, const ViewPaintStyle& style) const {
    painter.save();
    painter.fillRect(client, style.faceColour);
    if (!(range.maxHz > range.minHz) || !(range.maxDb > range.minDb) || plot.width() < 2 ||
        plot.height() < 2) {
        painter.restore();
        return;
    }
    painter.fillRect(plot, style.windowColour);

    // The frequency axis below (or, vertical, left of) the plot, the power
    // axis left of (or below) it, and the grid of both.
    const bool log = range.logScale;
    const double lowHz = log && range.minHz <= 0.0 ? 1.0 : range.minHz;
    const QRect below(plot.left(), plot.bottom() + 1, plot.width(),
                      client.bottom() - plot.bottom());
    const QRect left(client.left(), plot.top(), plot.left() - client.left(), plot.height());
    AxisDrawer hzAxis =
        MakeAxis(log, lowHz, range.maxHz, range.vertical ? AxisDrawer::Right : AxisDrawer::Top,
                 range.vertical, style);
    AxisDrawer dbAxis =
        MakeAxis(false, range.minDb, range.maxDb,
                 range.vertical ? AxisDrawer::Top : AxisDrawer::Right, !range.vertical, style);
    hzAxis.SetGridColour(0xD0D0D0);
    dbAxis.SetGridColour(0xD0D0D0);
    hzAxis.DrawGrid(painter, plot);
    dbAxis.DrawGrid(painter, plot);
    hzAxis.DrawAxis(painter, range.vertical ? left : below);
    dbAxis.DrawAxis(painter, range.vertical ? below : left);
    painter.setPen(Qt::black);
    painter.setFont(style.Font(kAxisFontPoints));
    painter.drawText(QRect(plot.right() + 2, plot.bottom() + 2, client.right() - plot.right(), 16),
                     Qt::AlignLeft | Qt::AlignTop,
                     range.vertical ? QStringLiteral("dB") : QStringLiteral("Hz"));
    painter.drawText(QRect(client.left(), client.top(), plot.left() - client.left(), plot.top()),
                     Qt::AlignCenter, range.vertical ? QStringLiteral("Hz") : QStringLiteral("dB"));

    // One point per bin inside the frequency range.
    auto curve = [&](const std::vector<float>& values) {
        QPolygonF points;
        for (uint32_t k = 0; k < values.size() && k < binCount; ++k) {
            const double t = FrequencyFraction(BinFrequency(k), range);
            if (t < 0.0 || t > 1.0) {
                continue;
            }
            const double u = (values[k] - range.minDb) / (range.maxDb - range.minDb);
            const double along = t * (range.vertical ? plot.height() - 1 : plot.width() - 1);
            const double across = u * (range.vertical ? plot.width() - 1 : plot.height() - 1);
            points << (range.vertical ? QPointF(plot.left() + across, plot.bottom() - along)
                                      : QPointF(plot.left() + along, plot.bottom() - across));
        }
        return points;
    };
    painter.setClipRect(plot);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(ColorFromBgr(kEnvelopeBgr), 1));
    painter.drawPolyline(curve(envelope));
    painter.setPen(QPen(ColorFromBgr(kSpectrumBgr), 1));
    painter.drawPolyline(curve(spectrum));
    painter.setClipping(false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    painter.restore();
}

bool TFFTAnalyzer::Analyze(QWidget* paintBox, const QRect& plot, const SpectrumPlotRange& range) {
    if (paintBox == nullptr || !(range.maxHz > range.minHz)) {
        return false;
    }
    // Drawn at the screen's own pixel density, so curves and texts stay
    // sharp on a scaled display; the painter works in layout pixels.
    const QSize size = paintBox->size();
    const double ratio = paintBox->devicePixelRatioF() > 0 ? paintBox->devicePixelRatioF() : 1.0;
    const QSize deviceSize = (QSizeF(size) * ratio).toSize();
    if (bitmap.size() != deviceSize) {
        bitmap = QImage(deviceSize, QImage::Format_RGB32);
    }
    if (bitmap.isNull()) {
        return false;
    }
    bitmap.setDevicePixelRatio(ratio);
    {
        QPainter painter(&bitmap);
        Render(painter, QRect(QPoint(0, 0), size), plot, range, ViewPaintStyle::Screen());
    }
    paintBox->update();
    return true;
}
