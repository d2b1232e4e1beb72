#include "Engine/File/ConvertBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

struct ExtendedCase {
    const char* name;
    double value;
    uint8_t bytes[10];
};

// Bytes as AIFF writers store these rates (checked against files written by
// sox and libsndfile).
const ExtendedCase kExtendedCases[] = {
    {"44100", 44100, {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}},
    {"8000", 8000, {0x40, 0x0B, 0xFA, 0x00, 0, 0, 0, 0, 0, 0}},
    {"16000", 16000, {0x40, 0x0C, 0xFA, 0x00, 0, 0, 0, 0, 0, 0}},
    {"1", 1, {0x3F, 0xFF, 0x80, 0x00, 0, 0, 0, 0, 0, 0}},
    {"0.5", 0.5, {0x3F, 0xFE, 0x80, 0x00, 0, 0, 0, 0, 0, 0}},
    {"-2", -2, {0xC0, 0x00, 0x80, 0x00, 0, 0, 0, 0, 0, 0}},
    {"0", 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"2^32", 4294967296.0, {0x40, 0x1F, 0x80, 0x00, 0, 0, 0, 0, 0, 0}},
};

TEST(ConvertBytes, WritesAndReadsTheBytesOfKnownValues) {
    for (const auto& c : kExtendedCases) {
        uint8_t bytes[10];
        DoubleToExtended(c.value, bytes);
        EXPECT_EQ(0, std::memcmp(bytes, c.bytes, 10)) << c.name;
        EXPECT_NEAR(c.value, ExtendedToDouble(c.bytes), std::fabs(c.value) * 1e-15) << c.name;
    }
}

TEST(ConvertBytes, InfinityAndNaNBecomeTheMaximumExponent) {
    const double values[] = {std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (double v : values) {
        uint8_t bytes[10];
        DoubleToExtended(v, bytes);
        EXPECT_EQ(0x7F, bytes[0]) << v;
        EXPECT_EQ(0xFF, bytes[1]) << v;
        EXPECT_TRUE(std::isinf(ExtendedToDouble(bytes))) << v;
    }
}

struct RateCase {
    const char* name;
    uint8_t bytes[10];
    bool accepted;
    uint32_t rate;
};

const RateCase kRateCases[] = {
    {"44100", {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}, true, 44100},
    {"22254.54 truncated",
     {0x40, 0x0D, 0xAD, 0xDD, 0x17, 0x45, 0xD1, 0x74, 0x5D, 0x17},
     true,
     22254},
    {"1", {0x3F, 0xFF, 0x80, 0x00, 0, 0, 0, 0, 0, 0}, true, 1},
    {"2^32 - 1", {0x40, 0x1E, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, true, 4294967295u},
    {"0", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, 0},
    {"0.5", {0x3F, 0xFE, 0x80, 0x00, 0, 0, 0, 0, 0, 0}, false, 0},
    {"-8000", {0xC0, 0x0B, 0xFA, 0x00, 0, 0, 0, 0, 0, 0}, false, 0},
    {"2^32", {0x40, 0x1F, 0x80, 0x00, 0, 0, 0, 0, 0, 0}, false, 0},
    {"infinity", {0x7F, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}, false, 0},
    {"NaN pattern", {0x7F, 0xFF, 0xC0, 0, 0, 0, 0, 0, 0, 0}, false, 0},
    {"huge exponent", {0x7F, 0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0}, false, 0},
};

TEST(ConvertBytes, SamplingRateIsAcceptedOnlyFromOneToBelowTwoToThe32) {
    for (const auto& c : kRateCases) {
        uint32_t rate = 0;
        EXPECT_EQ(c.accepted, ExtendedToSamplingRate(c.bytes, rate)) << c.name;
        if (c.accepted) {
            EXPECT_EQ(c.rate, rate) << c.name;
        }
    }
}

}  // namespace
