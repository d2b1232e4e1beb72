#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// How the frames of a spectrogram run lie in time and frequency.
struct SpectrogramLayout {
    // Samples of the analysed stream between frames; for an analysis at a
    // lower rate, the shift expressed in (truncated) samples of the source.
    uint32_t frameShift = 0;
    uint32_t frameCount = 0;
    // Half the analysed stream's rate (integer division): the frequency of
    // bin binCount.
    uint32_t maxFrequency = 0;
    // N/2 for an N-point transform.
    uint32_t binCount = 0;
    // The exact shift in samples of the source; frameShift truncates it when
    // the analysis ran at a lower rate, and drawing uses this one so the
    // frames stay on the time axis of the source over long ranges.
    double frameStep = 0.0;
};

// The rows of a spectrogram: frameCount x binCount levels in dB, frame-major.
struct SpectrogramResult : SpectrogramLayout {
    std::vector<float> values;

    // A result of this layout with every value 0; null when the size does
    // not fit in memory.
    static std::unique_ptr<SpectrogramResult> Create(const SpectrogramLayout& layout);

    float* Row(uint32_t frame) { return values.data() + size_t{frame} * binCount; }
    const float* Row(uint32_t frame) const { return values.data() + size_t{frame} * binCount; }
};

// Receives the rows of a run in frame order, so a caller that only needs a
// reduction of them (pixel columns) never holds every frame.
class SpectrogramSink {
public:
    virtual ~SpectrogramSink() = default;
    // Before the first row; false refuses the run (it then fails).
    virtual bool Begin(const SpectrogramLayout& layout) = 0;
    // Rows first .. first + count - 1, binCount floats each, contiguous.
    virtual void Rows(uint32_t first, uint32_t count, const float* values) = 0;
};

// The sink that keeps every row in a SpectrogramResult.
class SpectrogramResultSink : public SpectrogramSink {
public:
    bool Begin(const SpectrogramLayout& layout) override;
    void Rows(uint32_t first, uint32_t count, const float* values) override;
    std::unique_ptr<SpectrogramResult> Take() { return std::move(result); }

private:
    std::unique_ptr<SpectrogramResult> result;
};
