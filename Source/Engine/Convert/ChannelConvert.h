#pragma once

#include "Engine/Convert/SoundConvertComponent.h"

// Mono to stereo (each side the input times its gain) and stereo to mono
// (the sum of the two sides times their gains, saturated at the sample
// width). Unsigned 8-bit samples are scaled around their silence of 128;
// µ-law and A-law codes are scaled as the linear values they stand for.
class ChannelConvert : public SoundConvertComponent {
public:
    enum class Direction : uint8_t { MonoToStereo = 0, StereoToMono = 1 };

    // Each gain is clamped to [0, 1]; a value that is not at least 0, NaN
    // included, becomes 0.
    void SetLeftGain(double gain);
    void SetRightGain(double gain);
    double GetLeftGain() const { return leftGain; }
    double GetRightGain() const { return rightGain; }

    bool CanConvert(const SoundFormat& in, const SoundFormat& out) const override;
    std::unique_ptr<SoundConvertComponent> Clone() const override;
    bool Prepare(const SoundFormat& in, const SoundFormat& out, uint32_t maxFrames,
                 uint32_t& outMaxFrames) override;
    bool Convert(const void* in, uint32_t frames, void* out, uint32_t& outFrames) override;
    bool Finish(void* out, uint32_t& outFrames) override;

private:
    int32_t bitsPerSample = 0;
    double leftGain = 1.0;
    double rightGain = 1.0;
    Direction direction = Direction::MonoToStereo;
    SoundEncoding encoding = SoundEncoding::Unknown;
    bool swap = false;
    bool prepared = false;
    uint32_t maxFrames = 0;
};
