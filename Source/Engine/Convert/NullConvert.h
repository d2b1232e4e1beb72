#pragma once

#include "Engine/Convert/SoundConvertComponent.h"

// Passes frames through unchanged between equal formats.
class NullConvert : public SoundConvertComponent {
public:
    bool CanConvert(const SoundFormat& in, const SoundFormat& out) const override {
        return in == out;
    }
    std::unique_ptr<SoundConvertComponent> Clone() const override;
    bool Prepare(const SoundFormat& in, const SoundFormat& out, uint32_t maxFrames,
                 uint32_t& outMaxFrames) override;
    bool Convert(const void* in, uint32_t frames, void* out, uint32_t& outFrames) override;
    bool Finish(void* out, uint32_t& outFrames) override;

private:
    SoundFormat format;
    uint32_t maxFrames = 0;
    bool prepared = false;
};
