#include "Engine/Convert/G711.h"

#include <array>
#include <cstdlib>

namespace g711 {

namespace {

// Segment bases of the µ-law decoder: 132 · (2^s − 1), the bias of 132
// removed again.
constexpr std::array<int32_t, 8> kMuLawBase = {0, 132, 396, 924, 1980, 4092, 8316, 16764};
// Upper ends of the biased µ-law segments.
constexpr std::array<int32_t, 8> kMuLawEnd = {255, 511, 1023, 2047, 4095, 8191, 16383, 32767};
// Segment bases of the A-law decoder, each with the half step of 8 added.
constexpr std::array<int32_t, 8> kALawBase = {0, 264, 528, 1056, 2112, 4224, 8448, 16896};

// The A-law segment of a magnitude of 256 or more, by its high byte.
constexpr int ALawSegment(int highByte) {
    if (highByte < 2) {
        return 1;
    }
    if (highByte < 4) {
        return 2;
    }
    if (highByte < 8) {
        return 3;
    }
    if (highByte < 16) {
        return 4;
    }
    if (highByte < 32) {
        return 5;
    }
    if (highByte < 64) {
        return 6;
    }
    return 7;
}

template <typename T, size_t N, typename F>
const T* BuildOnce(F rule) {
    static const std::array<T, N> table = [&] {
        std::array<T, N> t{};
        for (size_t i = 0; i < N; ++i) {
            t[i] = rule(i);
        }
        return t;
    }();
    return table.data();
}

}  // namespace

int16_t MuLawDecode(uint8_t code) {
    const int n = static_cast<uint8_t>(~code);
    const int segment = (n >> 4) & 7;
    const int mantissa = n & 15;
    const int32_t d = kMuLawBase[segment] + (mantissa << (segment + 3));
    return static_cast<int16_t>((code & 0x80) != 0 ? d : -d);
}

uint8_t MuLawEncode(int16_t value) {
    int32_t biased;
    int mask;
    if (value < 0) {
        biased = 132 - int32_t{value};
        mask = 0x7F;
    } else {
        biased = int32_t{value} + 132;
        mask = 0xFF;
    }
    for (int segment = 0; segment < 8; ++segment) {
        if (biased <= kMuLawEnd[segment]) {
            return static_cast<uint8_t>((((biased >> (segment + 3)) & 15) | (segment << 4)) ^ mask);
        }
    }
    return static_cast<uint8_t>(0x7F ^ mask);
}

int16_t ALawDecode(uint8_t code) {
    const int a = (code & 0x7F) ^ 0x55;
    int32_t d;
    if (a < 16) {
        d = a * 16 + 8;
    } else {
        const int segment = a >> 4;
        d = kALawBase[segment] + ((a & 15) << (segment + 3));
    }
    return static_cast<int16_t>((code & 0x80) != 0 ? d : -d);
}

uint8_t ALawEncode(int16_t value) {
    // The magnitude of -32768 needs more than 16 bits.
    int32_t magnitude = std::abs(int32_t{value});
    if (magnitude > 31744) {
        magnitude = 31744;
    }
    int code;
    if (magnitude < 256) {
        code = magnitude >> 4;
    } else {
        const int segment = ALawSegment((magnitude >> 8) & 0x7F);
        code = segment * 16 | ((magnitude >> (segment + 3)) & 15);
    }
    return static_cast<uint8_t>(code ^ (value >= 0 ? 0xD5 : 0x55));
}

const int16_t* MuLawDecodeTable() {
    return BuildOnce<int16_t, 256>([](size_t i) { return MuLawDecode(static_cast<uint8_t>(i)); });
}

const int16_t* ALawDecodeTable() {
    return BuildOnce<int16_t, 256>([](size_t i) { return ALawDecode(static_cast<uint8_t>(i)); });
}

const uint8_t* MuLawEncodeTable() {
    return BuildOnce<uint8_t, 65536>(
        [](size_t i) { return MuLawEncode(static_cast<int16_t>(static_cast<uint16_t>(i))); });
}

const uint8_t* ALawEncodeTable() {
    return BuildOnce<uint8_t, 65536>(
        [](size_t i) { return ALawEncode(static_cast<int16_t>(static_cast<uint16_t>(i))); });
}

}  // namespace g711
