#include "View/WavePage.h"

#include <algorithm>
#include <cmath>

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
