#include "Engine/File/ConvertBytes.h"

#include <cmath>
#include <limits>

namespace {

constexpr int kExponentBias = 16383;
constexpr unsigned kMaxExponent = 0x7FFF;

uint32_t LoadBE32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

void StoreBE32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

}  // namespace

double ExtendedToDouble(const uint8_t bytes[10]) {
    const bool negative = (bytes[0] & 0x80) != 0;
    const unsigned exponent = (unsigned{bytes[0]} & 0x7F) << 8 | bytes[1];
    const uint32_t hi = LoadBE32(bytes + 2);
    const uint32_t lo = LoadBE32(bytes + 6);
    double value;
    if (exponent == 0 && hi == 0 && lo == 0) {
        value = 0;
    } else if (exponent == kMaxExponent) {
        value = std::numeric_limits<double>::infinity();
    } else {
        const int e = static_cast<int>(exponent) - kExponentBias;
        value = std::ldexp(static_cast<double>(hi), e - 31) +
                std::ldexp(static_cast<double>(lo), e - 63);
    }
    return negative ? -value : value;
}

void DoubleToExtended(double value, uint8_t bytes[10]) {
    unsigned sign = 0;
    if (std::signbit(value)) {
        sign = 0x8000;
        value = -value;
    }
    unsigned exponent = 0;
    uint32_t hi = 0;
    uint32_t lo = 0;
    if (value != 0) {
        int e = 0;
        double f = std::frexp(value, &e);  // value = f * 2^e, f in [0.5, 1)
        if (e > 16384 || std::isinf(value) || std::isnan(value)) {
            exponent = kMaxExponent;
        } else {
            int biased = e + 16382;
            if (biased < 0) {
                f = std::ldexp(f, biased);
                biased = 0;
            }
            exponent = static_cast<unsigned>(biased);
            const double upper = std::floor(std::ldexp(f, 32));
            hi = static_cast<uint32_t>(upper);
            lo = static_cast<uint32_t>(std::floor(std::ldexp(std::ldexp(f, 32) - upper, 32)));
        }
    }
    exponent |= sign;
    bytes[0] = static_cast<uint8_t>(exponent >> 8);
    bytes[1] = static_cast<uint8_t>(exponent);
    StoreBE32(bytes + 2, hi);
    StoreBE32(bytes + 6, lo);
}

bool ExtendedToSamplingRate(const uint8_t bytes[10], uint32_t& rate) {
    const double value = ExtendedToDouble(bytes);
    // The comparison is false for NaN as well.
    if (!(value >= 1.0 && value < 4294967296.0)) {
        return false;
    }
    rate = static_cast<uint32_t>(value);
    return true;
}
