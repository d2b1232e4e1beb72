#pragma once

#include <cstdint>

// The frame grid of the analyses whose results are stored per frame (F0,
// formants): frame j stands for time j x frameShiftMs and is centred on
// sample round(j x samplesPerFrame), where samplesPerFrame = fs x
// frameShiftMs x 0.001 is kept as a double. Keeping the fraction stops the
// frames drifting against the times they are stored at (110 against 110.25
// samples at 11025 Hz and 10 ms would slip one frame every 4.4 s).
//
// The frame count is ceil(duration in seconds / (frameShiftMs x 0.001)),
// computed in doubles exactly so, because results loaded from files are
// compared against it: analysis, loading and the layout check must all use
// this one function.
class FrameGrid {
public:
    FrameGrid() = default;
    FrameGrid(uint32_t samplingRate, double frameShiftMs);

    // False for a rate or a shift that is not positive: such a grid has no
    // frames.
    bool IsValid() const { return samplesPerFrame > 0.0; }
    uint32_t GetSamplingRate() const { return samplingRate; }
    double GetFrameShiftMs() const { return frameShiftMs; }
    double SamplesPerFrame() const { return samplesPerFrame; }

    // Frames of a sound of `samples` samples; 0 for an invalid grid.
    uint32_t FrameCount(uint32_t samples) const;
    // The sample frame j is centred on, round(j x samplesPerFrame).
    uint32_t FrameCentre(uint32_t j) const;
    // The first frame whose centre lies at or after `sample`.
    uint32_t FirstFrameAtOrAfter(uint32_t sample) const;
    // truncate(sample / samplesPerFrame): the frame a sample position falls
    // in when positions are counted in whole frames.
    uint32_t FrameOfSample(uint32_t sample) const;

private:
    uint32_t samplingRate = 0;
    double frameShiftMs = 0.0;
    double samplesPerFrame = 0.0;
};

// truncate(fs x seconds): a duration in whole samples. A product that lies
// within rounding noise of an integer is taken as that integer, so that a
// shift given in milliseconds (0.015 s at 44100 Hz is 661.4999...) comes out
// the same whichever way the product was formed.
uint32_t WholeSamples(uint32_t samplingRate, double seconds);
