#pragma once

#include <QRect>

#include "Engine/Wave/Scope.h"
#include "View/ViewPaint.h"
#include "View/WaveDrawer.h"

class QPainter;
class Wave;

// The layout of the waveform page of an editor window: the amplitude axis
// strip on the left, and the plot with the time ruler above the waveform
// (and below it for two channels). The page's layers (AnalysisPages.h)
// draw it.
struct WavePageLayout {
    static constexpr int kAxisStripWidth = 43;
    static constexpr int kRulerHeight = 16;
    static constexpr int kRulerHeightWithMarks = 48;

    QRect axisStrip;  // the whole strip
    QRect axisRect;   // the part beside the bands
    QRect plot;       // the whole plot, rulers included
    QRect band;       // the waveform's bands
    QRect upperRuler;
    QRect lowerRuler;  // empty for one channel
};

WavePageLayout LayoutWavePage(const QRect& rect, int channels, int rulerHeight,
                              int axisWidth = WavePageLayout::kAxisStripWidth);

// The waveform's rectangle in device pixels.
QRect DeviceRect(const QRect& layoutRect, double devicePixelRatio);
