#include "Engine/Wave/FilterKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<int16_t> Sine(double hz, uint32_t rate, uint32_t count, double amplitude) {
    std::vector<int16_t> s(count);
    for (uint32_t i = 0; i < count; ++i) {
        s[i] = static_cast<int16_t>(amplitude * std::sin(2.0 * kPi * hz * i / rate));
    }
    return s;
}

// RMS in dB over the middle half, away from the edges where the zeros
// outside the array pull the output down.
double MiddleRmsDb(const std::vector<int16_t>& s) {
    double sum = 0.0;
    const size_t from = s.size() / 4, to = s.size() * 3 / 4;
    for (size_t i = from; i < to; ++i) {
        sum += static_cast<double>(s[i]) * s[i];
    }
    return 10.0 * std::log10(sum / static_cast<double>(to - from) + 1e-12);
}

TEST(FilterKernelsTest, PassAndStopBandsOfBothKernels) {
    struct Case {
        const char* name;
        bool lowpass;
        double toneHz;
        double minGainDb, maxGainDb;
    };
    // 16 kHz, cutoff 1000 Hz, edge 1500 Hz (high-pass: cutoff 1500, edge 1000),
    // ripple 0.1 dB, stop band 60 dB.
    const Case kCases[] = {
        {"low-pass passes 300 Hz", true, 300.0, -0.2, 0.2},
        {"low-pass stops 3000 Hz", true, 3000.0, -200.0, -55.0},
        {"high-pass passes 4000 Hz", false, 4000.0, -0.2, 0.2},
        {"high-pass stops 300 Hz", false, 300.0, -200.0, -55.0},
    };
    for (const Case& c : kCases) {
        std::vector<int16_t> s = Sine(c.toneHz, 16000, 16000, 10000.0);
        const double before = MiddleRmsDb(s);
        FilterKernelParams p{16000, c.lowpass ? 1000.0 : 1500.0, c.lowpass ? 1500.0 : 1000.0, 0.1,
                             60.0};
        ASSERT_TRUE(c.lowpass ? FilterLowpass(s.data(), 16000, p)
                              : FilterHighpass(s.data(), 16000, p))
            << c.name;
        const double gain = MiddleRmsDb(s) - before;
        EXPECT_GE(gain, c.minGainDb) << c.name;
        EXPECT_LE(gain, c.maxGainDb) << c.name;
    }
}

TEST(FilterKernelsTest, OverloadSaturatesInsteadOfWrapping) {
    // A full-scale square wave overshoots after a low-pass (Gibbs); the
    // overshoot must clip at full scale, never wrap to the other sign.
    std::vector<int16_t> s(4000);
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] = (i / 100) % 2 == 0 ? int16_t{32767} : int16_t{-32768};
    }
    const std::vector<int16_t> before = s;
    ASSERT_TRUE(FilterLowpass(s.data(), 4000, {16000, 2000.0, 2500.0, 3.0, 40.0}));
    int clipped = 0;
    for (size_t i = 300; i < 3700; ++i) {
        if (before[i] > 0 && before[i - 30] > 0 && before[i + 30] > 0) {
            ASSERT_GT(s[i], 0) << "sample " << i << " wrapped";
            clipped += s[i] == 32767;
        }
    }
    EXPECT_GT(clipped, 0);
}

TEST(FilterKernelsTest, ImpossibleDesignLeavesTheSamplesUnchanged) {
    const std::vector<int16_t> original = Sine(440.0, 8000, 800, 5000.0);
    const FilterKernelParams kBad[] = {
        {8000, 1000.0, 1000.0, 0.1, 60.0},  // cutoff equal to the edge
        {8000, 1000.0, 1500.0, 0.0, 60.0},  // no ripple
        {0, 1000.0, 1500.0, 0.1, 60.0},     // no sampling rate
    };
    for (const FilterKernelParams& p : kBad) {
        std::vector<int16_t> s = original;
        EXPECT_FALSE(FilterLowpass(s.data(), 800, p));
        EXPECT_EQ(s, original);
    }
}

}  // namespace
