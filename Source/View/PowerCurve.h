#pragma once

#include <QLine>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <vector>

#include "Engine/Wave/Scope.h"

class QPainter;

// The power curve as the power page draws it: levels of 16-bit samples in
// dB on [0, DispMaxdb] over the rectangle's height, frame i at sample
// firstFrameSample + i x frameShiftSamples on the display's time axis.
struct PowerCurveInput {
    const std::vector<float>* values = nullptr;  // dB of full scale
    uint32_t firstFrameSample = 0;
    uint32_t frameShiftSamples = 0;
    Scope display;
    uint32_t soundFrames = 0;
    double dispMaxDb = 90.0;
};

struct PowerCurveLayout {
    int drawnWidth = 0;
    std::vector<QLine> fill;       // from below each point to the bottom
    std::vector<QPoint> polyline;  // clipped to the rectangle
};

// Nothing for no values, an empty display, a zero frame shift, an empty
// rectangle or a DispMaxdb that is not positive.
PowerCurveLayout LayoutPowerCurve(const PowerCurveInput& input, const QRect& rect);
// `mono`: a display of fewer than 2 bits per pixel draws both in black.
void DrawPowerCurve(QPainter& painter, const QRect& rect, const PowerCurveLayout& layout,
                    int penWidth, bool mono = false);

// The y of a level in the rectangle (not clamped).
int PowerLevelY(double level, const QRect& rect, double dispMaxDb);
// The frame of the values nearest to a sample; -1 outside them.
long long PowerFrameAt(const PowerCurveInput& input, double sample);
