#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Convert/SoundConvertComponent.h"
#include "Engine/Stream/BufferedMemory.h"

// Changes the duration of speech without changing its pitch, by pointer-
// interval-controlled overlap and add: it finds the local pitch period and
// inserts or removes one period at a time, joined by a linear cross-fade,
// spacing the edits so the whole duration changes by `ratio` (above 1 the
// output is longer). For 16-bit mono linear PCM.
class PicolaConvert : public SoundConvertComponent {
public:
    static constexpr double kMinF0 = 50.0;
    static constexpr double kMaxF0 = 500.0;
    static constexpr double kWindowSeconds = 0.005;
    // The fastest and slowest speeds the player offers (200 % and 50 %).
    static constexpr double kMinRatio = 0.5;
    static constexpr double kMaxRatio = 2.0;

    PicolaConvert() = default;

    bool CanConvert(const SoundFormat& in, const SoundFormat& out) const override;
    std::unique_ptr<SoundConvertComponent> Clone() const override;
    // Refuses rates whose shortest period is under 2 samples (below 1000 Hz),
    // where the cross-fade has no length.
    bool Prepare(const SoundFormat& in, const SoundFormat& out, uint32_t maxFrames,
                 uint32_t& outMaxFrames) override;
    bool Convert(const void* in, uint32_t frames, void* out, uint32_t& outFrames) override;
    bool Finish(void* out, uint32_t& outFrames) override;
    long double Ratio() const override { return ratio; }

    // Takes effect at the next cycle, also in the middle of a run. Ratios
    // outside [0.5, 2] are clamped to it.
    void SetRatio(double value);

    std::string PrepareFailure() const override { return failure; }
    uint32_t GetWindowLength() const { return windowLength; }
    uint32_t GetMinLag() const { return minLag; }
    uint32_t GetMaxLag() const { return maxLag; }
    double GetRoundingError() const { return roundingError; }
    // The pitch period the next cycle would use for these samples (at least
    // W + maxLag of them).
    uint32_t PitchPeriod(const int16_t* x) const;

private:
    void UpdateSpacing();
    // Runs cycles while the FIFO holds enough input; their output is queued.
    void Process();
    void Emit(const int16_t* samples, size_t count);
    // Hands out up to the output maximum of the queued samples.
    uint32_t TakePending(void* out);

    uint32_t samplingRate = 16000;
    double ratio = 1.0;
    BufferedMemory fifo;     // input not yet used by a cycle
    BufferedMemory pending;  // output not yet handed out
    uint32_t windowLength = 0;
    uint32_t minLag = 0;
    uint32_t maxLag = 0;
    double spacingFactor = 0;
    double roundingError = 0;
    uint32_t outMax = 0;
    bool prepared = false;
    std::vector<int16_t> work;
    std::string failure;
};
