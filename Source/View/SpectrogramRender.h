#pragma once

#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>
#include <vector>

#include "Engine/Analysis/SpectrogramResult.h"

// Turning spectrogram rows into pixels. The rows are first reduced to one
// column of bin sums per pixel column as they arrive (SpectrogramColumns),
// so a long analysis never holds all its frames; the columns then become
// pixels by the area-weighted mean of the cells each pixel covers
// (RenderSpectrogramColumns). Rendering a stored result goes through the
// same two steps, so both give the same pixels.

// The colour ramp of the colour modes, 256 entries of 0x00RRGGBB: black,
// then 51 steps each to blue, cyan, green, yellow and red.
std::array<uint32_t, 256> BuildSpectrogramColorTable();

// How levels become colours.
struct SpectrogramLook {
    double cutoffDb = 45.0;  // the displayed dynamic range below the peak
    bool squareMode = true;  // square the normalised level before colouring
    int colorMode = 0;       // 0 grey, 1 colour, 2 banded colour
    bool logScale = false;   // logarithmic frequency rows
};

// The colour of one pixel (0x00RRGGBB) whose mean level is `mean`, with the
// floor (peak minus the cutoff, at least 0) of its spectrogram.
uint32_t SpectrogramPixel(double mean, double floorDb, const SpectrogramLook& look,
                          const std::array<uint32_t, 256>& table);

// A sink that sums the rows of a run into `columns` pixel columns spread
// over the frame range [0, rangeSamples / frameStep): column x covers
// frames [fx0, fx1) and gets, for every bin, the sum of each frame's value
// weighted by the length of the frame's overlap with [fx0, fx1).
class SpectrogramColumns : public SpectrogramSink {
public:
    SpectrogramColumns(uint32_t columns, uint32_t rangeSamples);
    // Starts over for another run; the sums keep their memory.
    void Reset(uint32_t columns, uint32_t rangeSamples);

    bool Begin(const SpectrogramLayout& layout) override;
    void Rows(uint32_t first, uint32_t count, const float* values) override;

    const SpectrogramLayout& Layout() const { return layout; }
    uint32_t ColumnCount() const { return columns; }
    // The frames column x covers, fractional.
    double ColumnStart(uint32_t x) const { return frameRange * x / columns; }
    double ColumnEnd(uint32_t x) const { return frameRange * (x + 1) / columns; }
    const double* Sums(uint32_t x) const { return sums.data() + size_t{x} * layout.binCount; }
    // The largest value seen, starting from 0.
    double Peak() const { return peak; }

private:
    uint32_t columns;
    uint32_t rangeSamples;
    double frameRange = 0.0;
    SpectrogramLayout layout;
    std::vector<double> sums;
    double peak = 0.0;
};

// Draws the columns into `rect` of `bitmap` (Format_RGB32): the rows of the
// rectangle, counted from its bottom, map onto the bins of [minHz, maxHz] on
// a linear or logarithmic scale. Nothing is drawn for an empty rectangle or
// band, or a rectangle whose width is not the column count.
void RenderSpectrogramColumns(const SpectrogramColumns& columns, uint32_t minHz, uint32_t maxHz,
                              const SpectrogramLook& look, const std::array<uint32_t, 256>& table,
                              const QRect& rect, QImage& bitmap);
