#include "Engine/Convert/MultiChannelConvert.h"

#include <cstring>
#include <new>

namespace {

SoundFormat Mono(const SoundFormat& f) {
    SoundFormat mono = f;
    mono.SetChannels(1);
    return mono;
}

}  // namespace

MultiChannelConvert::MultiChannelConvert(const SoundConvertComponent& prototype_) {
    SetPrototype(prototype_);
}

void MultiChannelConvert::SetPrototype(const SoundConvertComponent& prototype_) {
    prototype = prototype_.Clone();
    items.clear();
}

bool MultiChannelConvert::CanConvert(const SoundFormat& in, const SoundFormat& out) const {
    return prototype != nullptr && in.GetBitsPerSample() % 8 == 0 &&
           out.GetBitsPerSample() % 8 == 0 && in.GetBitsPerSample() > 0 &&
           out.GetBitsPerSample() > 0 && in.GetChannels() == out.GetChannels() &&
           in.GetChannels() > 0 && prototype->CanConvert(Mono(in), Mono(out));
}

std::unique_ptr<SoundConvertComponent> MultiChannelConvert::Clone() const {
    auto copy = std::make_unique<MultiChannelConvert>();
    if (prototype) {
        copy->SetPrototype(*prototype);
    }
    return copy;
}

bool MultiChannelConvert::Prepare(const SoundFormat& in, const SoundFormat& out,
                                  uint32_t maxFrames_, uint32_t& outMax) {
    items.clear();
    failure.clear();
    if (!CanConvert(in, out)) {
        return false;
    }
    const SoundFormat monoIn = Mono(in);
    const SoundFormat monoOut = Mono(out);
    inSampleBytes = in.GetBitsPerSample() / 8;
    outSampleBytes = out.GetBitsPerSample() / 8;
    try {
        items.resize(in.GetChannels());
        for (ConvertItem& item : items) {
            item.component = prototype->Clone();
            uint32_t channelMax = 0;
            if (!item.component->Prepare(monoIn, monoOut, maxFrames_, channelMax)) {
                failure = item.component->PrepareFailure();
                items.clear();
                return false;
            }
            item.inBuffer.resize(monoIn.FramesToBytes(maxFrames_));
            item.outBuffer.resize(monoOut.FramesToBytes(channelMax));
            outMaxFrames = channelMax;
        }
    } catch (const std::bad_alloc&) {
        failure = "there is not enough memory for the conversion";
        items.clear();
        return false;
    }
    maxFrames = maxFrames_;
    outMax = outMaxFrames;
    return true;
}

void MultiChannelConvert::Scatter(uint32_t frames, void* out) {
    const size_t channels = items.size();
    auto* dst = static_cast<uint8_t*>(out);
    for (size_t c = 0; c < channels; ++c) {
        const uint8_t* src = items[c].outBuffer.data();
        for (size_t i = 0; i < frames; ++i) {
            std::memcpy(dst + (i * channels + c) * outSampleBytes, src + i * outSampleBytes,
                        outSampleBytes);
        }
    }
}

bool MultiChannelConvert::Convert(const void* in, uint32_t frames, void* out, uint32_t& outFrames) {
    if (items.empty() || frames > maxFrames) {
        return false;
    }
    const size_t channels = items.size();
    const auto* src = static_cast<const uint8_t*>(in);
    uint32_t produced = 0;
    for (size_t c = 0; c < channels; ++c) {
        ConvertItem& item = items[c];
        for (size_t i = 0; i < frames; ++i) {
            std::memcpy(item.inBuffer.data() + i * inSampleBytes,
                        src + (i * channels + c) * inSampleBytes, inSampleBytes);
        }
        uint32_t got = 0;
        if (!item.component->Convert(item.inBuffer.data(), frames, item.outBuffer.data(), got) ||
            got > outMaxFrames || (c > 0 && got != produced)) {
            return false;
        }
        produced = got;
    }
    Scatter(produced, out);
    outFrames = produced;
    return true;
}

bool MultiChannelConvert::Finish(void* out, uint32_t& outFrames) {
    outFrames = 0;
    if (items.empty()) {
        return true;
    }
    uint32_t produced = 0;
    for (size_t c = 0; c < items.size(); ++c) {
        uint32_t got = 0;
        if (!items[c].component->Finish(items[c].outBuffer.data(), got) || got > outMaxFrames ||
            (c > 0 && got != produced)) {
            items.clear();
            return false;
        }
        produced = got;
    }
    Scatter(produced, out);
    outFrames = produced;
    if (produced == 0) {
        // The run is over once every channel has delivered its tail.
        items.clear();
    }
    return true;
}

long double MultiChannelConvert::Ratio() const {
    return prototype ? prototype->Ratio() : 1.0L;
}
