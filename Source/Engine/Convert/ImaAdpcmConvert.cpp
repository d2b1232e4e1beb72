#include "Engine/Convert/ImaAdpcmConvert.h"

#include "Engine/Convert/NibbleCodes.h"

#include <algorithm>

namespace {

constexpr int16_t kStepSizes[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

constexpr int kIndexChanges[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

}  // namespace

void ImaAdpcmCodec::Apply(int code) {
    const int step = kStepSizes[stepIndex];
    // The difference the code stands for: step/8 plus the chosen halvings.
    int difference = step >> 3;
    if (code & 4) {
        difference += step;
    }
    if (code & 2) {
        difference += step >> 1;
    }
    if (code & 1) {
        difference += step >> 2;
    }
    const int next = (code & 8) ? predicted - difference : predicted + difference;
    predicted = static_cast<int16_t>(std::clamp(next, -32768, 32767));
    stepIndex = static_cast<uint8_t>(std::clamp(stepIndex + kIndexChanges[code], 0, 88));
}

int ImaAdpcmCodec::Encode(int16_t sample) {
    int step = kStepSizes[stepIndex];
    int difference = sample - predicted;
    int code = 0;
    if (difference < 0) {
        code = 8;
        difference = -difference;
    }
    if (difference >= step) {
        code |= 4;
        difference -= step;
    }
    step >>= 1;
    if (difference >= step) {
        code |= 2;
        difference -= step;
    }
    step >>= 1;
    if (difference >= step) {
        code |= 1;
    }
    Apply(code);
    return code;
}

int16_t ImaAdpcmCodec::Decode(int code) {
    Apply(code & 0x0F);
    return predicted;
}

bool ImaAdpcmConvert::CanConvert(const SoundFormat& in, const SoundFormat& out) const {
    return in.GetSamplingRate() == out.GetSamplingRate() && in.GetSamplingRate() > 0 &&
           ((IsLinear16Mono(in) && IsNibbleCodeMono(out, SoundEncoding::IMAADPCM)) ||
            (IsNibbleCodeMono(in, SoundEncoding::IMAADPCM) && IsLinear16Mono(out)));
}

std::unique_ptr<SoundConvertComponent> ImaAdpcmConvert::Clone() const {
    return std::make_unique<ImaAdpcmConvert>();
}

bool ImaAdpcmConvert::Prepare(const SoundFormat& in, const SoundFormat& out, uint32_t maxFrames_,
                              uint32_t& outMaxFrames) {
    prepared = false;
    codec.Reset();
    packer.Reset();
    carried = false;
    carriedCode = 0;
    if (!CanConvert(in, out) || maxFrames_ == UINT32_MAX) {
        return false;
    }
    encoding = in.GetEncoding() == SoundEncoding::LinearPCM;
    maxFrames = maxFrames_;
    outMaxFrames = std::max(maxFrames_ + 1, 2u);
    prepared = true;
    return true;
}

bool ImaAdpcmConvert::Convert(const void* in, uint32_t frames, void* out, uint32_t& outFrames) {
    outFrames = 0;
    if (!prepared || frames > maxFrames ||
        ((frames > 0 || carried || packer.HasPending()) && (in == nullptr || out == nullptr))) {
        return false;
    }
    if (encoding) {
        const auto* samples = static_cast<const int16_t*>(in);
        auto* bytes = static_cast<uint8_t*>(out);
        uint32_t written = 0;
        for (uint32_t i = 0; i < frames; ++i) {
            if (packer.Add(static_cast<uint8_t>(codec.Encode(samples[i])), bytes[written])) {
                ++written;
            }
        }
        outFrames = written * 2;
        return true;
    }
    const auto* bytes = static_cast<const uint8_t*>(in);
    auto* samples = static_cast<int16_t*>(out);
    uint32_t produced = 0;
    if (carried && frames > 0) {
        samples[produced++] = codec.Decode(carriedCode);
        carried = false;
    }
    for (uint32_t i = 0; i < frames; ++i) {
        const uint8_t byte = bytes[i / 2];
        samples[produced++] = codec.Decode(i % 2 == 0 ? byte >> 4 : byte & 0x0F);
    }
    if (frames % 2 == 1) {
        carriedCode = bytes[frames / 2] & 0x0F;
        carried = true;
    }
    outFrames = produced;
    return true;
}

bool ImaAdpcmConvert::Finish(void* out, uint32_t& outFrames) {
    outFrames = 0;
    if (prepared && encoding && packer.HasPending()) {
        if (out == nullptr) {
            return false;
        }
        packer.Flush(static_cast<uint8_t*>(out)[0]);
        outFrames = 2;
    }
    packer.Reset();
    carried = false;
    carriedCode = 0;
    codec.Reset();
    return true;
}
