#include "View/WavePage.h"

#include <QPainter>
#include <cmath>

#include "Engine/Wave/Wave.h"
#include "View/ViewAxes.h"
#include "View/ViewColor.h"

namespace {

constexpr uint32_t kZeroLineBgr = 0xE0E0E0;

}  // namespace

WavePageLayout LayoutWavePage(const QRect& rect, int channels, int rulerHeight, int axisWidth) {
    WavePageLayout layout;
    const bool two = channels == 2;
    const int axis = std::min(axisWidth, rect.width());
    layout.axisStrip = QRect(rect.left(), rect.top(), axis, rect.height());
    layout.plot = QRect(rect.left() + axis, rect.top(), rect.width() - axis, rect.height());
    const int ruler = std::max(0, std::min(rulerHeight, rect.height() / (two ? 2 : 1)));
    const int bandTop = rect.top() + ruler;
    const int bandBottom = rect.top() + rect.height() - (two ? ruler : 0);
    layout.band = QRect(layout.plot.left(), bandTop, layout.plot.width(), bandBottom - bandTop);
    layout.axisRect = QRect(layout.axisStrip.left(), bandTop, axis, bandBottom - bandTop);
    layout.upperRuler = QRect(layout.plot.left(), rect.top(), layout.plot.width(), ruler);
    if (two) {
        layout.lowerRuler = QRect(layout.plot.left(), bandBottom, layout.plot.width(), ruler);
    }
    return layout;
}

QRect DeviceRect(const QRect& r, double ratio) {
    const int left = static_cast<int>(std::lround(r.left() * ratio));
    const int top = static_cast<int>(std::lround(r.top() * ratio));
    const int right = static_cast<int>(std::lround((r.left() + r.width()) * ratio));
    const int bottom = static_cast<int>(std::lround((r.top() + r.height()) * ratio));
    return QRect(left, top, right - left, bottom - top);
}

void DrawWavePage(QPainter& painter, const WavePageLayout& layout, Wave& wave, TWaveDrawer& drawer,
                  const Scope& display, const ViewPaintStyle& style, double ratio,
                  const WaveDrawOptions& options) {
    const int channels = wave.GetWorkingFormat().GetChannels() == 2 ? 2 : 1;
    const double displayMs = wave.GetWorkingFormat().GetSamplingRate() == 0
                                 ? 0.0
                                 : static_cast<double>(display.GetLength()) * 1000.0 /
                                       wave.GetWorkingFormat().GetSamplingRate();

    painter.save();
    painter.scale(ratio, ratio);
    painter.fillRect(layout.plot, style.windowColour);
    DrawAmplitudeAxis(painter, layout.axisStrip, layout.axisRect, channels, drawer.GetTopValue(),
                      drawer.GetBottomValue(), style);
    // Zero lines: the band's middle, or each channel's middle with the
    // grey separator between the channels.
    const QRect& band = layout.band;
    const int top = band.top();
    const int bottom = band.top() + band.height();
    const int right = band.left() + band.width() - 1;
    if (band.height() > 0) {
        if (channels == 2) {
            painter.setPen(QPen(ColorFromBgr(kZeroLineBgr), 1));
            const int q1 = top * 3 / 4 + bottom / 4;
            const int q3 = top / 4 + bottom * 3 / 4;
            painter.drawLine(band.left(), q1, right, q1);
            painter.drawLine(band.left(), q3, right, q3);
            painter.setPen(QPen(ColorFromBgr(kGreyBgr), 1));
            const int middle = (top + bottom) / 2;
            painter.drawLine(band.left(), middle, right, middle);
        } else {
            painter.setPen(QPen(ColorFromBgr(kZeroLineBgr), 1));
            const int middle = (top + bottom) / 2;
            painter.drawLine(band.left(), middle, right, middle);
        }
    }
    painter.restore();

    // The waveform in device pixels.
    painter.save();
    drawer.Draw(painter, DeviceRect(band, ratio), display, options);
    painter.restore();

    painter.save();
    painter.scale(ratio, ratio);
    if (!layout.upperRuler.isEmpty()) {
        DrawTimeRuler(painter, layout.upperRuler, displayMs, true, style);
    }
    if (!layout.lowerRuler.isEmpty()) {
        DrawTimeRuler(painter, layout.lowerRuler, displayMs, false, style);
    }
    painter.restore();
}
