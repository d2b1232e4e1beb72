#pragma once

#include <memory>
#include <vector>

#include "Engine/Convert/SoundConvertComponent.h"

// Applies a mono component to every channel of interleaved frames: one clone
// of the prototype per channel, fed that channel's samples.
class MultiChannelConvert : public SoundConvertComponent {
public:
    MultiChannelConvert() = default;
    explicit MultiChannelConvert(const SoundConvertComponent& prototype);

    void SetPrototype(const SoundConvertComponent& prototype);

    bool CanConvert(const SoundFormat& in, const SoundFormat& out) const override;
    std::unique_ptr<SoundConvertComponent> Clone() const override;
    bool Prepare(const SoundFormat& in, const SoundFormat& out, uint32_t maxFrames,
                 uint32_t& outMaxFrames) override;
    bool Convert(const void* in, uint32_t frames, void* out, uint32_t& outFrames) override;
    bool Finish(void* out, uint32_t& outFrames) override;
    long double Ratio() const override;
    std::string PrepareFailure() const override { return failure; }

private:
    struct ConvertItem {
        std::unique_ptr<SoundConvertComponent> component;
        std::vector<uint8_t> inBuffer;
        std::vector<uint8_t> outBuffer;
    };

    // Scatters each channel's output, all of `frames` frames, into `out`.
    void Scatter(uint32_t frames, void* out);

    std::unique_ptr<SoundConvertComponent> prototype;
    std::vector<ConvertItem> items;
    size_t inSampleBytes = 0;
    size_t outSampleBytes = 0;
    uint32_t maxFrames = 0;
    uint32_t outMaxFrames = 0;
    std::string failure;
};
