#pragma once

#include <QRect>
#include <cstdint>
#include <functional>
#include <vector>

#include "Engine/Analysis/FormantAnalyze.h"
#include "View/ViewPaint.h"

class QPainter;
class TFormantDefault;

// The formant preference group as the analysis takes it.
FormantAnalysisOptions FormantOptionsFromSettings(const TFormantDefault& settings);

// How the formant dots are drawn: the displayed time range in frames of the
// sound, the frequency band, the formants shown and their colours.
struct FormantDotStyle {
    double startMs = 0.0;
    double lengthMs = 0.0;
    double lowHz = 0.0;
    double highHz = 4500.0;
    bool logScale = false;
    int maxFormant = 3;  // F1 .. F<maxFormant>
    uint32_t colours[TFormantAnalyze::kTrackCount] = {0x0000FF, 0xFF0000, 0x008000, 0x00FFFF};
    int dotSize = 2;
    int dotType = 2;     // 1 circle, 2 square
    bool lines = false;  // join neighbouring dots of a track
};

// One dot: its formant (0 for F1) and its centre.
struct FormantDot {
    int formant = 0;
    int x = 0;
    int y = 0;
};

// The dots of every shown formant of every frame in the time range inside
// `plot` (frames without that formant, or unvoiced, have none).
std::vector<FormantDot> LayoutFormantDots(const TFormantAnalyze& formants, const QRect& plot,
                                          const FormantDotStyle& style);
void DrawFormantDots(QPainter& painter, const QRect& plot, const std::vector<FormantDot>& dots,
                     const FormantDotStyle& style);

// The display part of the formant group: band, formants shown, colours, dots.
FormantDotStyle FormantDotStyleFromSettings(const TFormantDefault& settings);

// The formant page: the frequency axis strip on the left, the time ruler
// above the plot.
struct FormantPageLayout {
    static constexpr int kAxisStripWidth = 43;
    static constexpr int kRulerHeight = 16;
    QRect axisStrip;
    QRect ruler;
    QRect plot;
};
FormantPageLayout LayoutFormantPage(const QRect& rect);

// Draws what lies under the dots (the FFT or LPC spectrogram of the
// displayed range) into the plot rectangle.
using FormantUnderlay = std::function<void(QPainter& painter, const QRect& plot)>;

// The whole page: strips, the underlay (a white plot without one), the dots
// of the displayed time range, the frame.
void DrawFormantPage(QPainter& painter, const FormantPageLayout& layout,
                     const TFormantAnalyze& formants, const FormantDotStyle& style,
                     double samplingRate, const ViewPaintStyle& paintStyle,
                     const FormantUnderlay& underlay = {});
