#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "Engine/Convert/SoundConvertComponent.h"

namespace converttest {

// 16-bit linear mono or multichannel, equal formats: delays the sound by
// `delay` frames and delivers the held frames from Finish, as a filter or a
// resampler does with its tail.
class DelayConvert : public SoundConvertComponent {
public:
    explicit DelayConvert(uint32_t delay_ = 4, long double ratio_ = 1.0L)
        : delay(delay_), ratio(ratio_) {}

    bool CanConvert(const SoundFormat& in, const SoundFormat& out) const override {
        return in == out && in.GetEncoding() == SoundEncoding::LinearPCM &&
               in.GetBitsPerSample() == 16;
    }
    std::unique_ptr<SoundConvertComponent> Clone() const override {
        return std::make_unique<DelayConvert>(delay, ratio);
    }
    bool Prepare(const SoundFormat& in, const SoundFormat& out, uint32_t maxFrames_,
                 uint32_t& outMax) override {
        if (!CanConvert(in, out) || delay > maxFrames_) {
            return false;
        }
        channels = in.GetChannels();
        maxFrames = maxFrames_;
        held.assign(size_t{delay} * channels, 0);
        finished = false;
        outMax = maxFrames_;
        return true;
    }
    bool Convert(const void* in, uint32_t frames, void* out, uint32_t& outFrames) override {
        if (frames > maxFrames) {
            return false;
        }
        const auto* src = static_cast<const int16_t*>(in);
        std::vector<int16_t> all = held;
        all.insert(all.end(), src, src + size_t{frames} * channels);
        if (frames > 0) {
            std::memcpy(out, all.data(), size_t{frames} * channels * 2);
        }
        held.assign(all.end() - static_cast<long>(held.size()), all.end());
        outFrames = frames;
        return true;
    }
    bool Finish(void* out, uint32_t& outFrames) override {
        outFrames = 0;
        if (!finished) {
            if (!held.empty()) {
                std::memcpy(out, held.data(), held.size() * 2);
            }
            outFrames = delay;
            finished = true;
        }
        return true;
    }
    long double Ratio() const override { return ratio; }

private:
    uint32_t delay;
    long double ratio;
    uint16_t channels = 1;
    uint32_t maxFrames = 0;
    std::vector<int16_t> held;
    bool finished = false;
};

// Stands in for a sampling-rate converter in selector tests: 16-bit linear
// mono, any two rates. It is never run.
class FakeResampler : public SoundConvertComponent {
public:
    bool CanConvert(const SoundFormat& in, const SoundFormat& out) const override {
        return in.GetEncoding() == SoundEncoding::LinearPCM && in.GetBitsPerSample() == 16 &&
               in.GetChannels() == 1 && out.GetChannels() == 1 &&
               out.GetEncoding() == in.GetEncoding() &&
               out.GetBitsPerSample() == in.GetBitsPerSample() &&
               out.GetByteOrder() == in.GetByteOrder() &&
               in.GetSamplingRate() != out.GetSamplingRate();
    }
    std::unique_ptr<SoundConvertComponent> Clone() const override {
        return std::make_unique<FakeResampler>();
    }
    bool Prepare(const SoundFormat&, const SoundFormat&, uint32_t, uint32_t&) override {
        return false;
    }
    bool Convert(const void*, uint32_t, void*, uint32_t&) override { return false; }
    bool Finish(void*, uint32_t&) override { return false; }
};

}  // namespace converttest
