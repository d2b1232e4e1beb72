#pragma once

#include <QLine>
#include <QRect>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "Engine/Analysis/FZeroRecords.h"

class QPainter;
class TFzeroDefault;

// How the F0 points are drawn: the band and scale, the categories shown,
// the dots and the frame shift (PlotWidth) the records follow.
struct FZeroPointStyle {
    double lowHz = 60.0;
    double highHz = 450.0;
    bool logScale = false;
    int dotSize = 2;
    int dotType = 2;  // 1 circle, else square
    bool lines = false;
    int32_t plotWidthMs = 10;
    // Shown categories, by category + 1 (unknown, unvoiced, voiced, F0 not
    // visible, one band only).
    std::array<bool, 5> shown{true, false, true, true, true};
    int penWidth = 1;

    static FZeroPointStyle FromSettings(const TFzeroDefault& settings);
    // The dot's side after the line adjustment, and its shape.
    int AdjustedDotSize() const;
    bool Circles() const;
    bool Shows(int category) const;
};

// The colour (0x00BBGGRR) of a category; an unknown code takes entry 0.
uint32_t FZeroCategoryBgr(int category);

struct FZeroPoint {
    uint32_t record = 0;
    int category = 0;
    int x = 0;
    int y = 0;
    QRect dot;  // right and bottom exclusive
    bool drawn = false;
};
struct FZeroPointLayout {
    std::vector<FZeroPoint> points;  // every record with an F0 in the range
    std::vector<QLine> lines;        // from point to point, voiced neighbours only
};

// The points of the records of the time range [startMs, startMs + lengthMs)
// in `plot`: nothing for an empty range, no records, a frame shift that is
// not positive or a range beyond the records.
FZeroPointLayout LayoutFZeroPoints(const FZeroRecords* records, int64_t startMs, int64_t lengthMs,
                                   const QRect& plot, const FZeroPointStyle& style);
void DrawFZeroPoints(QPainter& painter, const FZeroPointLayout& layout,
                     const FZeroPointStyle& style);

// The cursor guide: a dotted line from the plot's left edge to the point of
// the record at the cursor, when that record has an F0 and its category is
// shown.
struct FZeroCursorGuide {
    int category = 0;
    int y = 0;
    int x = 0;
};
std::optional<FZeroCursorGuide> LayoutFZeroCursorGuide(const FZeroRecords* records, double cursorMs,
                                                       int64_t startMs, int64_t lengthMs,
                                                       const QRect& plot,
                                                       const FZeroPointStyle& style);
void DrawFZeroCursorGuide(QPainter& painter, const QRect& plot, const FZeroCursorGuide& guide,
                          bool rasterOps);

// The vertical pixel (from the plot's top) of a frequency over the band.
int FZeroPixelY(double hz, const QRect& plot, const FZeroPointStyle& style);
// The frequency at a pixel from the plot's top.
double FZeroFrequencyAt(int y, const QRect& plot, double lowHz, double highHz, bool logScale);

// The point read-out's tolerance: a third of one frame interval in pixels,
// within 8 to 20 pixels.
int ReadoutTolerance(double intervalPixels);
