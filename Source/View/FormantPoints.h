#pragma once

#include <QLine>
#include <QRect>
#include <vector>

#include "Engine/Wave/Scope.h"
#include "View/FormantPlot.h"

class QPainter;
class TFormantAnalyze;

// The formant points as the formant page draws them: every frame of the
// display range (and two beyond it, so lines reach the edge) whose stored
// frequency is at least 0.001 Hz and whose point lies in the plot, edges
// included; neighbours of one formant are joined when lines are on, a frame
// without that formant breaks the line, and a point outside the plot
// neither draws nor breaks it.
struct FormantPoint {
    int formant = 0;  // 0 for F1
    int x = 0;
    int y = 0;
    QRect dot;  // right and bottom exclusive
};
struct FormantPointLine {
    int formant = 0;
    QLine line;
};
struct FormantPointLayout {
    std::vector<FormantPoint> points;
    std::vector<FormantPointLine> lines;
};

// Nothing for an empty range, no frames, a frame shift of 0 or a sound
// without a rate.
FormantPointLayout LayoutFormantPoints(const TFormantAnalyze& formants, const QRect& plot,
                                       const FormantDotStyle& style, const Scope& display,
                                       uint32_t samplingRate);
void DrawFormantPoints(QPainter& painter, const FormantPointLayout& layout,
                       const FormantDotStyle& style, int penWidth);
