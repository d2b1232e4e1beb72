#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Engine/Convert/PicolaConvert.h"

namespace {

const SoundFormat kMono16k = WorkingFormat(1, 16000);

// An exactly periodic, voice-like pulse train.
std::vector<int16_t> PulseTrain(size_t samples, uint32_t period) {
    std::vector<int16_t> x(samples);
    for (size_t i = 0; i < samples; ++i) {
        const double phase = static_cast<double>(i % period) / period;
        x[i] = static_cast<int16_t>(8000 * std::exp(-phase * 6) * std::cos(phase * 40));
    }
    return x;
}

// Whether the samples repeat with the period (within the one step the
// cross-fade's truncation may cost).
bool RepeatsWithPeriod(const std::vector<int16_t>& x, size_t from, size_t to, uint32_t period) {
    for (size_t i = from; i + period < to; ++i) {
        if (std::abs(x[i] - x[i + period]) > 1)
            return false;
    }
    return true;
}

// Runs the whole input through in chunks and returns the output; fails the
// test when a call writes more than the maximum Prepare reported.
std::vector<int16_t> RunAll(PicolaConvert& picola, const std::vector<int16_t>& in, uint32_t chunk,
                            const char* name) {
    uint32_t outMax = 0;
    EXPECT_TRUE(picola.Prepare(kMono16k, kMono16k, chunk, outMax)) << name;
    std::vector<int16_t> out;
    std::vector<int16_t> buffer(outMax + 64, 0x5A5A);
    for (size_t at = 0; at < in.size(); at += chunk) {
        const uint32_t n = static_cast<uint32_t>(std::min<size_t>(chunk, in.size() - at));
        uint32_t got = 0;
        EXPECT_TRUE(picola.Convert(in.data() + at, n, buffer.data(), got)) << name;
        EXPECT_LE(got, outMax) << name;
        EXPECT_EQ(buffer[outMax], 0x5A5A) << name << ": wrote past the maximum";
        out.insert(out.end(), buffer.begin(), buffer.begin() + got);
    }
    for (;;) {
        uint32_t got = 0;
        EXPECT_TRUE(picola.Finish(buffer.data(), got)) << name;
        EXPECT_LE(got, outMax) << name;
        if (got == 0)
            break;
        out.insert(out.end(), buffer.begin(), buffer.begin() + got);
    }
    return out;
}

}  // namespace

TEST(PicolaConvert, SizesFollowTheRate) {
    PicolaConvert picola;
    uint32_t outMax = 0;
    ASSERT_TRUE(picola.Prepare(kMono16k, kMono16k, 800, outMax));
    EXPECT_EQ(picola.GetWindowLength(), 80u);
    EXPECT_EQ(picola.GetMinLag(), 32u);
    EXPECT_EQ(picola.GetMaxLag(), 320u);
    // Rates whose shortest period is below 2 samples are refused.
    const SoundFormat low = WorkingFormat(1, 999);
    EXPECT_FALSE(picola.Prepare(low, low, 800, outMax));
    const SoundFormat stereo = WorkingFormat(2, 16000);
    EXPECT_FALSE(picola.Prepare(stereo, stereo, 800, outMax));
}

TEST(PicolaConvert, WaitsForEnoughSamplesAndPassesThroughAtRatioOne) {
    PicolaConvert picola;
    picola.SetRatio(2.0);
    uint32_t outMax = 0;
    ASSERT_TRUE(picola.Prepare(kMono16k, kMono16k, 1000, outMax));
    const auto x = PulseTrain(1000, 100);  // matched at 300, so a cycle needs 600
    std::vector<int16_t> out(outMax);
    uint32_t got = 0;
    ASSERT_TRUE(picola.Convert(x.data(), 400, out.data(), got));
    EXPECT_EQ(got, 0u);  // 400 samples are not more than W + maxLag
    ASSERT_TRUE(picola.Convert(x.data() + 400, 200, out.data(), got));
    EXPECT_EQ(got, 600u);  // one cycle: T + L = 2T

    PicolaConvert plain;
    ASSERT_TRUE(plain.Prepare(kMono16k, kMono16k, 1000, outMax));
    ASSERT_TRUE(plain.Convert(x.data(), 1000, out.data(), got));
    ASSERT_EQ(got, 1000u);
    EXPECT_TRUE(std::equal(x.begin(), x.end(), out.begin()));
}

TEST(PicolaConvert, FindsThePeriodAndSilenceGivesTheShortest) {
    PicolaConvert picola;
    uint32_t outMax = 0;
    ASSERT_TRUE(picola.Prepare(kMono16k, kMono16k, 1000, outMax));
    // Every multiple of an exact period matches as well as the period, and
    // of equal scores the longest lag wins.
    const struct {
        uint32_t period, expected;
    } cases[] = {{40, 320}, {100, 300}, {160, 320}, {300, 300}, {33, 297}};
    for (const auto& c : cases) {
        const auto x = PulseTrain(1000, c.period);
        EXPECT_EQ(picola.PitchPeriod(x.data()), c.expected) << c.period;
    }
    const std::vector<int16_t> silence(1000, 0);
    EXPECT_EQ(picola.PitchPeriod(silence.data()), 32u);
}

TEST(PicolaConvert, DurationsChangeByTheRatioAndThePeriodStays) {
    struct Case {
        const char* name;
        double ratio;
        uint32_t chunk;
    };
    const Case cases[] = {
        {"half speed", 2.0, 800},
        {"double speed", 0.5, 800},
        {"1.5", 1.5, 800},
        {"0.8", 0.8, 1234},
        {"1.25 small chunks", 1.25, 100},
        {"0.55 large chunks", 1 / 0.55, 4096},
    };
    const auto in = PulseTrain(16000 * 4, 160);
    for (const Case& c : cases) {
        PicolaConvert picola;
        picola.SetRatio(c.ratio);
        const auto out = RunAll(picola, in, c.chunk, c.name);
        const double achieved = static_cast<double>(out.size()) / in.size();
        EXPECT_NEAR(achieved, c.ratio, 0.02 * c.ratio) << c.name;
        // The pitch is kept: whole periods are inserted or removed, so the
        // output still repeats every 160 samples.
        EXPECT_TRUE(RepeatsWithPeriod(out, 0, out.size(), 160)) << c.name;
    }
}

TEST(PicolaConvert, ExactSpacingKeepsNoRoundingError) {
    PicolaConvert picola;
    picola.SetRatio(1.5);  // spacing factor 2
    uint32_t outMax = 0;
    ASSERT_TRUE(picola.Prepare(kMono16k, kMono16k, 4000, outMax));
    const auto x = PulseTrain(4000, 100);
    std::vector<int16_t> out(outMax);
    uint32_t got = 0;
    ASSERT_TRUE(picola.Convert(x.data(), 4000, out.data(), got));
    EXPECT_EQ(picola.GetRoundingError(), 0.0);
    // Each cycle emits T + L = 300 samples for L = 200 consumed.
    EXPECT_EQ(got % 300, 0u);
    EXPECT_GT(got, 0u);
}

// A 50 Hz voice at the slowest speed makes the longest cycles; the output
// of every call stays within the maximum the converter reported.
TEST(PicolaConvert, SlowLowVoicesStayWithinTheOutputMaximum) {
    const auto in = PulseTrain(16000 * 2, 320);
    for (double ratio : {2.0, 1.9, 1.8, 1.7, 1.6, 1.5, 1.3, 1.2}) {
        for (uint32_t chunk : {100u, 800u, 3000u}) {
            PicolaConvert picola;
            picola.SetRatio(ratio);
            const std::string name =
                "ratio " + std::to_string(ratio) + " chunk " + std::to_string(chunk);
            const auto out = RunAll(picola, in, chunk, name.c_str());
            // The short input leaves up to a cycle unconverted at the end.
            EXPECT_NEAR(static_cast<double>(out.size()) / in.size(), ratio, 0.1 * ratio) << name;
        }
    }
}

TEST(PicolaConvert, RatioChangesInTheMiddleOfARun) {
    PicolaConvert picola;
    picola.SetRatio(2.0);
    uint32_t outMax = 0;
    ASSERT_TRUE(picola.Prepare(kMono16k, kMono16k, 1600, outMax));
    const auto x = PulseTrain(16000, 160);
    std::vector<int16_t> out(outMax);
    uint64_t total = 0;
    uint32_t got = 0;
    for (size_t at = 0; at < x.size(); at += 1600) {
        if (at == 8000)
            picola.SetRatio(0.5);
        ASSERT_TRUE(picola.Convert(x.data() + at, 1600, out.data(), got));
        total += got;
    }
    while (picola.Finish(out.data(), got) && got > 0)
        total += got;
    // Half the input doubled and half of it halved: 16000 + 4000.
    EXPECT_NEAR(static_cast<double>(total), 20000.0, 800.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(picola.Ratio()), 0.5);
}

// The period search agrees with a plain evaluation of the score on noisy
// and full-scale material (the search takes exact sums through whichever
// vector unit the processor has).
TEST(PicolaConvert, PeriodSearchMatchesThePlainScore) {
    PicolaConvert picola;
    uint32_t outMax = 0;
    ASSERT_TRUE(picola.Prepare(kMono16k, kMono16k, 1000, outMax));
    const uint32_t w = picola.GetWindowLength(), minLag = picola.GetMinLag(),
                   maxLag = picola.GetMaxLag();
    uint32_t seed = 12345;
    const auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int16_t>(seed >> 16);
    };
    for (int round = 0; round < 60; ++round) {
        std::vector<int16_t> x(w + maxLag + 1);
        for (auto& v : x)
            v = next();
        if (round % 3 == 1) {
            for (size_t i = 0; i < x.size(); i += 7)
                x[i] = -32768;  // full-scale pairs
        }
        if (round % 3 == 2)
            x = PulseTrain(x.size(), 97 + round);
        double energy = 0;
        for (uint32_t k = 0; k < w; ++k)
            energy += double(x[k]) * x[k];
        uint32_t expected = minLag;
        double best = -1;
        for (uint32_t lag = minLag; lag <= maxLag && energy > 0; ++lag) {
            double f = 0, c = 0;
            for (uint32_t k = 0; k < w; ++k) {
                f += double(x[k + lag]) * x[k + lag];
                c += double(x[k]) * x[k + lag];
            }
            if (f == 0)
                continue;
            const double score = c * c / (energy * f);
            if (score >= best) {
                best = score;
                expected = lag;
            }
        }
        EXPECT_EQ(picola.PitchPeriod(x.data()), expected) << "round " << round;
    }
}
