#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Engine/Convert/SoundConvertComponent.h"

// Converts interleaved samples between the plain encodings (signed 8 to 64
// bits in whole bytes, unsigned 8 bits, 32- and 64-bit float, µ-law and
// A-law) and
// between byte orders, without changing rate or channels. A pair is
// converted by one direct routine where one exists, otherwise in two stages
// through a full-scale signed 32-bit intermediate in host order.
class PCMConvert : public SoundConvertComponent {
public:
    enum class Mode : uint8_t { NotPrepared = 0, Direct = 1, TwoStages = 2 };

    // Samples in (source, source needs swapping, destination, destination
    // needs swapping, number of samples).
    using SampleRoutine = void (*)(const uint8_t*, bool, uint8_t*, bool, size_t);

    PCMConvert() = default;
    ~PCMConvert() override = default;

    bool CanConvert(const SoundFormat& in, const SoundFormat& out) const override;
    std::unique_ptr<SoundConvertComponent> Clone() const override;
    bool Prepare(const SoundFormat& in, const SoundFormat& out, uint32_t maxFrames,
                 uint32_t& outMaxFrames) override;
    bool Convert(const void* in, uint32_t frames, void* out, uint32_t& outFrames) override;
    // Holds nothing; ends the run. A two-stage converter is unprepared
    // afterwards, since its intermediate buffer is released.
    bool Finish(void* out, uint32_t& outFrames) override;
    std::string PrepareFailure() const override { return failure; }

    Mode GetMode() const { return mode; }
    // Samples of the intermediate buffer the two stages pass through.
    size_t ScratchSamples() const { return scratchSamples; }

    // The two stages work through the intermediate in pieces of at most
    // this many samples, so it stays in the cache whatever the call size.
    static constexpr size_t kPieceSamples = 4096;

private:
    void Reset();

    Mode mode = Mode::NotPrepared;
    SampleRoutine stage1 = nullptr;
    SampleRoutine stage2 = nullptr;
    std::unique_ptr<int32_t[]> scratch;
    size_t scratchSamples = 0;
    uint32_t maxFrames = 0;
    SoundFormat inFormat;
    SoundFormat outFormat;
    std::string failure;
};
