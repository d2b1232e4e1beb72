#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/Convert/SoundConvertComponent.h"
#include "Engine/Stream/SoundFormat.h"

namespace converttest {

constexpr SoundEncoding kLinear = SoundEncoding::LinearPCM;
constexpr SoundEncoding kUnsigned = SoundEncoding::UnsignedPCM;
constexpr SoundEncoding kFloat = SoundEncoding::Float;
constexpr SoundEncoding kMuLaw = SoundEncoding::MuLaw;
constexpr SoundEncoding kALaw = SoundEncoding::ALaw;
constexpr ByteOrder kLE = ByteOrder::LittleEndian;
constexpr ByteOrder kBE = ByteOrder::BigEndian;

inline SoundFormat Fmt(SoundEncoding e, uint16_t bits, ByteOrder order = kLE, uint16_t channels = 1,
                       uint32_t rate = 8000) {
    return SoundFormat(e, order, channels, rate, bits);
}

template <typename T>
std::vector<uint8_t> Bytes(const std::vector<T>& values) {
    std::vector<uint8_t> out(values.size() * sizeof(T));
    if (!out.empty()) {
        std::memcpy(out.data(), values.data(), out.size());
    }
    return out;
}

template <typename T>
std::vector<T> Values(const std::vector<uint8_t>& bytes) {
    std::vector<T> out(bytes.size() / sizeof(T));
    if (!out.empty()) {
        std::memcpy(out.data(), bytes.data(), out.size() * sizeof(T));
    }
    return out;
}

// Prepares a fresh clone of the component for the pair and converts `in`
// in one call; `ok` reports whether preparing and converting worked.
inline std::vector<uint8_t> ConvertAll(const SoundConvertComponent& prototype,
                                       const SoundFormat& in, const SoundFormat& out,
                                       const std::vector<uint8_t>& bytes, bool& ok) {
    auto c = prototype.Clone();
    const uint32_t frames = static_cast<uint32_t>(in.BytesToFrames(bytes.size()));
    uint32_t outMax = 0;
    ok = c->Prepare(in, out, frames, outMax);
    if (!ok) {
        return {};
    }
    std::vector<uint8_t> result(out.FramesToBytes(outMax) + 16);
    uint32_t produced = 0;
    ok = c->Convert(bytes.data(), frames, result.data(), produced);
    result.resize(out.FramesToBytes(produced));
    return result;
}

inline std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string s;
    char b[4];
    for (uint8_t v : bytes) {
        std::snprintf(b, sizeof b, "%02x ", v);
        s += b;
    }
    return s;
}

}  // namespace converttest
