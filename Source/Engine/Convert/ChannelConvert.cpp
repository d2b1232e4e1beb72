#include "Engine/Convert/ChannelConvert.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "Engine/Convert/G711.h"

namespace {

double ClampGain(double g) {
    if (!(g >= 0.0)) {
        return 0.0;
    }
    return g > 1.0 ? 1.0 : g;
}

// The sample layouts the channel steps handle.
enum class Layout { None, Unsigned8, Signed8, MuLaw, ALaw, Signed16, Signed32, Float32 };

Layout LayoutOf(SoundEncoding e, int bits) {
    switch (e) {
        case SoundEncoding::UnsignedPCM:
            return bits == 8 ? Layout::Unsigned8 : Layout::None;
        case SoundEncoding::LinearPCM:
            return bits == 8    ? Layout::Signed8
                   : bits == 16 ? Layout::Signed16
                   : bits == 32 ? Layout::Signed32
                                : Layout::None;
        case SoundEncoding::MuLaw:
            return bits == 8 ? Layout::MuLaw : Layout::None;
        case SoundEncoding::ALaw:
            return bits == 8 ? Layout::ALaw : Layout::None;
        case SoundEncoding::Float:
            return bits == 32 ? Layout::Float32 : Layout::None;
        default:
            return Layout::None;
    }
}

// Truncates toward zero and saturates at [lo, hi].
template <typename T>
T Saturate(double v, double lo, double hi) {
    if (v >= hi) {
        return static_cast<T>(hi);
    }
    if (v <= lo) {
        return static_cast<T>(lo);
    }
    return static_cast<T>(v);
}

uint16_t Swap16(uint16_t v) {
    return static_cast<uint16_t>((v >> 8) | (v << 8));
}

int16_t Get16(const uint8_t* p, bool swap) {
    uint16_t u;
    std::memcpy(&u, p, 2);
    return static_cast<int16_t>(swap ? Swap16(u) : u);
}

void Put16(uint8_t* p, int16_t v, bool swap) {
    uint16_t u = static_cast<uint16_t>(v);
    u = swap ? Swap16(u) : u;
    std::memcpy(p, &u, 2);
}

uint32_t Get32Bits(const uint8_t* p, bool swap) {
    uint32_t u;
    std::memcpy(&u, p, 4);
    return swap ? __builtin_bswap32(u) : u;
}

void Put32Bits(uint8_t* p, uint32_t u, bool swap) {
    u = swap ? __builtin_bswap32(u) : u;
    std::memcpy(p, &u, 4);
}

// A sample as a number (around 0), and back to the layout, saturated.
double Value(Layout layout, const uint8_t* p, bool swap) {
    switch (layout) {
        case Layout::Unsigned8:
            return static_cast<double>(*p) - 128.0;
        case Layout::Signed8:
            return static_cast<int8_t>(*p);
        case Layout::MuLaw:
            return g711::MuLawDecode(*p);
        case Layout::ALaw:
            return g711::ALawDecode(*p);
        case Layout::Signed16:
            return Get16(p, swap);
        case Layout::Signed32:
            return static_cast<int32_t>(Get32Bits(p, swap));
        case Layout::Float32:
            return std::bit_cast<float>(Get32Bits(p, swap));
        case Layout::None:
            break;
    }
    return 0.0;
}

void Put(Layout layout, uint8_t* p, double v, bool swap) {
    switch (layout) {
        case Layout::Unsigned8:
            *p = static_cast<uint8_t>(Saturate<int>(v, -128.0, 127.0) + 128);
            return;
        case Layout::Signed8:
            *p = static_cast<uint8_t>(Saturate<int8_t>(v, -128.0, 127.0));
            return;
        case Layout::MuLaw:
            *p = g711::MuLawEncode(Saturate<int16_t>(v, -32768.0, 32767.0));
            return;
        case Layout::ALaw:
            *p = g711::ALawEncode(Saturate<int16_t>(v, -32768.0, 32767.0));
            return;
        case Layout::Signed16:
            Put16(p, Saturate<int16_t>(v, -32768.0, 32767.0), swap);
            return;
        case Layout::Signed32:
            Put32Bits(p, static_cast<uint32_t>(Saturate<int32_t>(v, -2147483648.0, 2147483647.0)),
                      swap);
            return;
        case Layout::Float32:
            Put32Bits(p, std::bit_cast<uint32_t>(static_cast<float>(v)), swap);
            return;
        case Layout::None:
            return;
    }
}

bool IsCompanded(Layout layout) {
    return layout == Layout::MuLaw || layout == Layout::ALaw;
}

}  // namespace

void ChannelConvert::SetLeftGain(double gain) {
    leftGain = ClampGain(gain);
}
void ChannelConvert::SetRightGain(double gain) {
    rightGain = ClampGain(gain);
}

bool ChannelConvert::CanConvert(const SoundFormat& in, const SoundFormat& out) const {
    if (in.GetEncoding() != out.GetEncoding() || in.GetBitsPerSample() != out.GetBitsPerSample() ||
        in.GetByteOrder() != out.GetByteOrder() || in.GetSamplingRate() != out.GetSamplingRate()) {
        return false;
    }
    const Layout layout = LayoutOf(in.GetEncoding(), in.GetBitsPerSample());
    if (layout == Layout::None) {
        return false;
    }
    if (in.GetChannels() == 1 && out.GetChannels() == 2) {
        return true;
    }
    if (in.GetChannels() == 2 && out.GetChannels() == 1) {
        return layout == Layout::Unsigned8 || layout == Layout::Signed16 ||
               layout == Layout::Float32;
    }
    return false;
}

std::unique_ptr<SoundConvertComponent> ChannelConvert::Clone() const {
    auto copy = std::make_unique<ChannelConvert>();
    copy->leftGain = leftGain;
    copy->rightGain = rightGain;
    return copy;
}

bool ChannelConvert::Prepare(const SoundFormat& in, const SoundFormat& out, uint32_t maxFrames_,
                             uint32_t& outMaxFrames) {
    prepared = CanConvert(in, out);
    if (!prepared) {
        return false;
    }
    bitsPerSample = in.GetBitsPerSample();
    encoding = in.GetEncoding();
    swap = in.NeedsByteSwap();
    direction = in.GetChannels() == 1 ? Direction::MonoToStereo : Direction::StereoToMono;
    maxFrames = maxFrames_;
    outMaxFrames = maxFrames_;
    return true;
}

bool ChannelConvert::Convert(const void* in, uint32_t frames, void* out, uint32_t& outFrames) {
    if (!prepared || frames > maxFrames) {
        return false;
    }
    const Layout layout = LayoutOf(encoding, bitsPerSample);
    const size_t bytes = static_cast<size_t>(bitsPerSample / 8);
    const auto* src = static_cast<const uint8_t*>(in);
    auto* dst = static_cast<uint8_t*>(out);
    if (direction == Direction::MonoToStereo) {
        for (size_t i = 0; i < frames; ++i) {
            const uint8_t* x = src + i * bytes;
            uint8_t* left = dst + 2 * i * bytes;
            uint8_t* right = left + bytes;
            const double v = Value(layout, x, swap);
            // A companded code at full gain is kept as it is rather than
            // decoded and encoded again.
            if (IsCompanded(layout) && leftGain == 1.0) {
                *left = *x;
            } else {
                Put(layout, left, leftGain * v, swap);
            }
            if (IsCompanded(layout) && rightGain == 1.0) {
                *right = *x;
            } else {
                Put(layout, right, rightGain * v, swap);
            }
        }
    } else {
        for (size_t i = 0; i < frames; ++i) {
            const uint8_t* left = src + 2 * i * bytes;
            const double sum = leftGain * Value(layout, left, swap) +
                               rightGain * Value(layout, left + bytes, swap);
            Put(layout, dst + i * bytes, sum, swap);
        }
    }
    outFrames = frames;
    return true;
}

bool ChannelConvert::Finish(void*, uint32_t& outFrames) {
    outFrames = 0;
    return true;
}
