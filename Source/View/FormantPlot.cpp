#include "View/FormantPlot.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Settings/PreferenceGroups.h"
#include "View/ViewAxes.h"
#include "View/ViewColor.h"
#include "View/ViewScale.h"

FormantAnalysisOptions FormantOptionsFromSettings(const TFormantDefault& settings) {
    FormantAnalysisOptions options;
    options.frameShiftMs = static_cast<uint32_t>(std::max<int32_t>(1, settings.FrameShift));
    options.windowMs = static_cast<uint32_t>(std::max<int32_t>(1, settings.WindowWidth));
    options.windowType = NameToWindowType(settings.WindowType);
    // The root selection takes one root of each conjugate pair only for an
    // even order.
    options.order = FormantTracking::EvenOrder(
        static_cast<uint32_t>(std::max<int32_t>(2, settings.AnalyzeOrder)));
    options.lagBandwidthHz = settings.LagBandwidth;
    options.dataLevelDb = settings.FormantDataLevel;
    options.maxBandwidthHz = settings.MaxBandWidth;
    options.preEmphasis = settings.PreEmphasis;
    return options;
}

std::vector<FormantDot> LayoutFormantDots(const TFormantAnalyze& formants, const QRect& plot,
                                          const FormantDotStyle& style) {
    std::vector<FormantDot> dots;
    const uint32_t shift = formants.GetFrameShiftMs();
    if (shift == 0 || style.lengthMs <= 0.0 || plot.width() <= 0 || plot.height() <= 0 ||
        !(style.highHz > style.lowHz)) {
        return dots;
    }
    ViewLinearScale linear;
    ViewLogScale logarithmic;
    ViewScale& scale = style.logScale ? static_cast<ViewScale&>(logarithmic) : linear;
    scale.SetMin(style.logScale ? std::max(1.0, style.lowHz) : style.lowHz);
    scale.SetMax(style.highHz);
    scale.SetPixels(plot.height() - 1);
    const int shown =
        std::clamp(style.maxFormant, 1, static_cast<int>(TFormantAnalyze::kTrackCount));
    const auto first = static_cast<uint32_t>(std::max(0.0, std::ceil(style.startMs / shift)));
    const double endMs = style.startMs + style.lengthMs;
    for (uint32_t i = first; i < formants.GetCount() && double(i) * shift < endMs; ++i) {
        const int x = plot.left() + static_cast<int>((double(i) * shift - style.startMs) /
                                                     style.lengthMs * plot.width());
        for (int j = 0; j < shown; ++j) {
            const double hz = formants.FormantAt(i, static_cast<uint32_t>(j)).frequency;
            if (!(hz > 0.0) || hz < scale.GetMin() || hz > style.highHz) {
                continue;
            }
            dots.push_back({j, x, plot.bottom() - scale.ValueToPixel(hz)});
        }
    }
    return dots;
}

void DrawFormantDots(QPainter& painter, const QRect& plot, const std::vector<FormantDot>& dots,
                     const FormantDotStyle& style) {
    painter.save();
    painter.setClipRect(plot);
    painter.setRenderHint(QPainter::Antialiasing, style.dotType == 1);
    const int size = std::max(1, style.dotSize);
    if (style.lines) {
        // Neighbouring dots of one formant, one frame apart at most, are joined.
        std::vector<const FormantDot*> last(TFormantAnalyze::kTrackCount, nullptr);
        for (const FormantDot& dot : dots) {
            const FormantDot* previous = last[static_cast<size_t>(dot.formant)];
            if (previous != nullptr && dot.x - previous->x <= size * 4) {
                painter.setPen(QPen(ColorFromBgr(style.colours[dot.formant]), 1));
                painter.drawLine(previous->x, previous->y, dot.x, dot.y);
            }
            last[static_cast<size_t>(dot.formant)] = &dot;
        }
    }
    painter.setPen(Qt::NoPen);
    for (const FormantDot& dot : dots) {
        painter.setBrush(ColorFromBgr(style.colours[dot.formant]));
        const QRect r(dot.x - size / 2, dot.y - size / 2, size, size);
        if (style.dotType == 1) {
            painter.drawEllipse(r);
        } else {
            painter.drawRect(r);
        }
    }
    painter.restore();
}

FormantDotStyle FormantDotStyleFromSettings(const TFormantDefault& settings) {
    FormantDotStyle style;
    style.lowHz = settings.DispMinHz;
    style.highHz = settings.DispMaxHz;
    style.logScale = settings.IndepIsLogScale;
    style.maxFormant = settings.DispMaxformant;
    const int32_t colours[] = {settings.DispF1Color, settings.DispF2Color, settings.DispF3Color,
                               settings.DispF4Color};
    for (size_t j = 0; j < TFormantAnalyze::kTrackCount; ++j) {
        style.colours[j] = static_cast<uint32_t>(colours[j]);
    }
    style.dotSize = settings.DotSize;
    style.dotType = settings.DotType;
    style.lines = settings.LineVisibled;
    return style;
}

FormantPageLayout LayoutFormantPage(const QRect& rect) {
    FormantPageLayout layout;
    const int axis = std::min(FormantPageLayout::kAxisStripWidth, rect.width() / 2);
    const int ruler = std::min(FormantPageLayout::kRulerHeight, rect.height() / 2);
    layout.axisStrip = QRect(rect.left(), rect.top(), axis, rect.height());
    layout.ruler = QRect(rect.left() + axis, rect.top(), rect.width() - axis, ruler);
    layout.plot =
        QRect(rect.left() + axis, rect.top() + ruler, rect.width() - axis, rect.height() - ruler);
    return layout;
}

void DrawFormantPage(QPainter& painter, const FormantPageLayout& layout,
                     const TFormantAnalyze& formants, const FormantDotStyle& style,
                     double samplingRate, const ViewPaintStyle& paintStyle,
                     const FormantUnderlay& underlay) {
    // The band is drawn up to half the sampling rate at most.
    FormantDotStyle band = style;
    if (samplingRate > 0.0) {
        band.highHz = std::min(band.highHz, samplingRate / 2.0);
    }
    painter.fillRect(layout.plot, paintStyle.windowColour);
    if (underlay) {
        underlay(painter, layout.plot);
    }
    const QRect axisRect(layout.axisStrip.left(), layout.plot.top(), layout.axisStrip.width(),
                         layout.plot.height());
    DrawFrequencyAxis(painter, layout.axisStrip, axisRect, band.lowHz, band.highHz, samplingRate,
                      band.logScale, paintStyle);
    DrawTimeRuler(painter, layout.ruler, band.lengthMs, true, paintStyle);
    DrawFormantDots(painter, layout.plot, LayoutFormantDots(formants, layout.plot, band), band);
}
