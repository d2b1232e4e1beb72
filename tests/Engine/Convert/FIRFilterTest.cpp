#include "Engine/Convert/FIRFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Dsp/NumpyOracle.h"

namespace {

struct Design {
    const char* name;
    int32_t type;
    double fs, passEdge, stopEdge, rippleDb, attenuationDb;
};

std::string Num(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

double Beta(double attenuationDb) {
    if (attenuationDb > 50.0) {
        return 0.1102 * (attenuationDb - 8.7);
    }
    if (attenuationDb > 21.0) {
        return 0.5842 * std::pow(attenuationDb - 21.0, 0.4) + 0.07886 * (attenuationDb - 21.0);
    }
    return 0.0;
}

std::vector<int16_t> Noise(size_t n, uint32_t seed, double scale) {
    std::vector<int16_t> x(n);
    for (auto& v : x) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<int16_t>((static_cast<double>(seed >> 16) - 32768.0) * scale);
    }
    return x;
}

}  // namespace

TEST(FIRFilterCoefficients, LengthEstimate) {
    struct Case {
        const char* name;
        double fs, passEdge, stopEdge, rippleDb, attenuationDb;
        int64_t expected;
    };
    const Case cases[] = {
        // The resampler's filter for 44100 -> 16000 Hz with its defaults.
        {"44.1 kHz to 16 kHz resampler", 7056000.0, 7200.0, 8000.0, 3.0, 80.0, 44255},
        {"ripple of 0", 44100.0, 1000.0, 2000.0, 0.0, 60.0, 0},
        {"negative attenuation", 44100.0, 1000.0, 2000.0, 1.0, -1.0, 0},
        {"equal edges", 44100.0, 1000.0, 1000.0, 1.0, 60.0, 0},
        {"transition as wide as fs", 8000.0, 0.0, 8000.0, 1.0, 60.0, 0},
        {"not a number", 8000.0, NAN, 1000.0, 1.0, 60.0, 0},
        // Below 21 dB the window is rectangular and D = 0.9222.
        {"weak filter", 8000.0, 1000.0, 2000.0, 3.0, 10.0, 9},
        {"a length past the limit", 1e9, 1000.0, 1000.001, 1.0, 60.0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FIRFilterCoefficients::EstimateLength(c.fs, c.passEdge, c.stopEdge, c.rippleDb,
                                                        c.attenuationDb),
                  c.expected)
            << c.name;
        const FIRFilterCoefficients taps(FIRFilterCoefficients::LowPass, c.fs, c.passEdge,
                                         c.stopEdge, c.rippleDb, c.attenuationDb);
        EXPECT_EQ(taps.Count(), c.expected) << c.name;
    }
    EXPECT_EQ(FIRFilterCoefficients(3, 8000.0, 1000.0, 2000.0, 1.0, 60.0).Count(), 0);
}

// The taps are those of scipy's window-method design with the same length
// and Kaiser beta, unscaled.
TEST(FIRFilterCoefficients, TapsMatchScipyFirwin) {
    REQUIRE_NUMPY();
    const Design cases[] = {
        {"low-pass, dialog defaults at 44.1 kHz", FIRFilterCoefficients::LowPass, 44100.0, 4000.0,
         4500.0, 0.01, 60.0},
        {"high-pass at 16 kHz", FIRFilterCoefficients::HighPass, 16000.0, 300.0, 100.0, 0.5, 70.0},
        {"low-pass of 40 dB", FIRFilterCoefficients::LowPass, 8000.0, 1000.0, 1600.0, 1.0, 40.0},
        {"high-pass of 15 dB (rectangular window)", FIRFilterCoefficients::HighPass, 8000.0, 2000.0,
         1000.0, 3.0, 15.0},
        {"resampler design 16 kHz to 8 kHz", FIRFilterCoefficients::LowPass, 16000.0, 3600.0,
         4000.0, 3.0, 80.0},
    };
    for (const Design& c : cases) {
        const FIRFilterCoefficients taps(c.type, c.fs, c.passEdge, c.stopEdge, c.rippleDb,
                                         c.attenuationDb);
        ASSERT_GT(taps.Count(), 0) << c.name;
        ASSERT_EQ(taps.Count() % 2, 1) << c.name;
        const std::string fc = Num((c.passEdge + c.stopEdge) / 2.0);
        const auto expected = oracle::Numpy(
            "out = scipy.signal.firwin(" + std::to_string(taps.Count()) + ", " + fc +
            ", window=('kaiser', " + Num(Beta(c.attenuationDb)) +
            "), scale=False, fs=" + Num(c.fs) +
            (c.type == FIRFilterCoefficients::HighPass ? ", pass_zero=False" : "") + ")");
        ASSERT_EQ(expected.size(), static_cast<size_t>(taps.Count())) << c.name;
        double worst = 0.0;
        for (int32_t i = 0; i < taps.Count(); ++i) {
            worst = std::max(worst, std::fabs(taps.Taps()[i] - expected[static_cast<size_t>(i)]));
        }
        EXPECT_LT(worst, 1e-12) << c.name;
        // The centre tap is windowed by exactly 1.
        const double band = 2.0 * (c.passEdge + c.stopEdge) / 2.0 / c.fs;
        const double centre = c.type == FIRFilterCoefficients::LowPass ? band : 1.0 - band;
        EXPECT_EQ(taps.Taps()[taps.HalfLength()], centre) << c.name;
    }
}

// The response meets the design: within the ripple (and the attenuation's
// own deviation) in the pass band, at least the attenuation less a small
// margin in the stop band, as scipy's freqz measures it.
TEST(FIRFilterCoefficients, ResponseMeetsTheDesign) {
    REQUIRE_NUMPY();
    const Design cases[] = {
        {"low-pass 60 dB", FIRFilterCoefficients::LowPass, 44100.0, 4000.0, 4500.0, 0.01, 60.0},
        {"low-pass 80 dB", FIRFilterCoefficients::LowPass, 16000.0, 3600.0, 4000.0, 3.0, 80.0},
        {"high-pass 60 dB", FIRFilterCoefficients::HighPass, 16000.0, 500.0, 300.0, 0.1, 60.0},
    };
    for (const Design& c : cases) {
        const FIRFilterCoefficients taps(c.type, c.fs, c.passEdge, c.stopEdge, c.rippleDb,
                                         c.attenuationDb);
        const std::vector<double> h(taps.Taps(), taps.Taps() + taps.Count());
        const bool low = c.type == FIRFilterCoefficients::LowPass;
        const std::string pass = low ? "f <= " + Num(c.passEdge) : "f >= " + Num(c.passEdge);
        const std::string stop = low ? "f >= " + Num(c.stopEdge) : "f <= " + Num(c.stopEdge);
        const auto r =
            oracle::Numpy("f, H = scipy.signal.freqz(inputs[0], worN=16384, fs=" + Num(c.fs) +
                              ")\nm = 20*np.log10(np.abs(H) + 1e-300)\n"
                              "out = [np.max(np.abs(m[" +
                              pass + "])), np.max(m[" + stop + "])]",
                          {h});
        ASSERT_EQ(r.size(), 2u) << c.name;
        EXPECT_LT(r[0], std::min(c.rippleDb, 0.05)) << c.name << ": pass-band deviation";
        EXPECT_LT(r[1], -(c.attenuationDb - 1.0)) << c.name << ": stop-band level";
    }
}

// Filtering agrees with numpy's direct convolution, centred and truncated
// toward zero, within one step, for short filters (summed directly) and
// long ones (through the FFT), at lengths around the block sizes.
TEST(FIRFilter, MatchesNumpyConvolution) {
    REQUIRE_NUMPY();
    struct Case {
        const char* name;
        Design design;
        uint32_t n;
        double scale;
    };
    const Case cases[] = {
        {"short low-pass", {"", 1, 8000.0, 1000.0, 2500.0, 1.0, 40.0}, 5000, 0.5},
        {"short high-pass, fewer samples than taps",
         {"", 2, 8000.0, 2000.0, 1000.0, 1.0, 40.0},
         7,
         0.5},
        {"long low-pass", {"", 1, 44100.0, 4000.0, 4500.0, 0.01, 60.0}, 20000, 0.5},
        {"long high-pass, one sample", {"", 2, 44100.0, 4500.0, 4000.0, 0.01, 60.0}, 1, 0.5},
        {"long low-pass near full scale", {"", 1, 44100.0, 2000.0, 2600.0, 0.1, 60.0}, 9000, 1.0},
    };
    for (const Case& c : cases) {
        const Design& d = c.design;
        const FIRFilterCoefficients taps(d.type, d.fs, d.passEdge, d.stopEdge, d.rippleDb,
                                         d.attenuationDb);
        ASSERT_GT(taps.Count(), 0) << c.name;
        const std::vector<int16_t> x = Noise(c.n, 99, c.scale);
        FIRFilter filter;
        filter.SetCoefficients(taps);
        std::vector<int16_t> y(c.n);
        ASSERT_TRUE(filter.Apply(c.n, x.data(), y.data())) << c.name;

        const std::vector<double> xd(x.begin(), x.end());
        const std::vector<double> h(taps.Taps(), taps.Taps() + taps.Count());
        const auto expected = oracle::Numpy(
            "K = (len(inputs[1]) - 1) // 2\n"
            "y = np.convolve(inputs[0], inputs[1])[K:K + len(inputs[0])]\n"
            "out = np.clip(np.trunc(y), -32768, 32767)",
            {xd, h});
        ASSERT_EQ(expected.size(), y.size()) << c.name;
        int worst = 0;
        for (size_t i = 0; i < y.size(); ++i) {
            worst = std::max(worst, std::abs(y[i] - static_cast<int>(expected[i])));
        }
        EXPECT_LE(worst, 1) << c.name;

        // In place gives the same.
        std::vector<int16_t> z = x;
        ASSERT_TRUE(filter.Apply(c.n, z.data(), z.data())) << c.name;
        EXPECT_EQ(z, y) << c.name;
    }
}

// A full-scale square wave overshoots after a low-pass; the overshoot
// saturates instead of wrapping to the other end of the range.
TEST(FIRFilter, OvershootSaturates) {
    for (int32_t attenuation : {40, 60}) {
        const FIRFilterCoefficients taps(FIRFilterCoefficients::LowPass, 8000.0, 1000.0, 1400.0,
                                         0.1, attenuation);
        std::vector<int16_t> x(2000);
        for (size_t i = 0; i < x.size(); ++i) {
            x[i] = (i / 100) % 2 ? -32768 : 32767;
        }
        FIRFilter filter;
        filter.SetCoefficients(taps);
        std::vector<int16_t> y(x.size()), reference(x.size());
        ASSERT_TRUE(filter.Apply(static_cast<uint32_t>(x.size()), x.data(), y.data()));
        FIRFilter::ApplyReference(taps, static_cast<uint32_t>(x.size()), x.data(),
                                  reference.data());
        int rails = 0;
        for (size_t i = 150; i < 1850; ++i) {
            // Just after a rising edge the output is at the top, never at
            // the bottom.
            if (i % 200 == 5) {
                EXPECT_GT(y[i], 30000) << attenuation << " dB at " << i;
            }
            rails += y[i] == 32767;
            EXPECT_LE(std::abs(y[i] - reference[i]), 1) << attenuation << " dB at " << i;
        }
        EXPECT_GT(rails, 0) << attenuation << " dB";
    }
}

namespace {

class ProgressLog {
public:
    void OnProgress(ProgressCallbackParams& p) {
        dones.push_back(p.done);
        totals.push_back(p.total);
        if (cancelAt != 0 && p.done >= cancelAt) {
            filter->Cancel();
        }
    }
    std::vector<uint64_t> dones, totals;
    FIRFilter* filter = nullptr;
    uint64_t cancelAt = 0;
};

}  // namespace

TEST(FIRFilter, ProgressIsBoundedAndCancelStops) {
    const struct {
        const char* name;
        FIRFilterCoefficients taps;
    } cases[] = {
        {"direct", FIRFilterCoefficients(1, 8000.0, 1000.0, 2500.0, 1.0, 40.0)},
        {"FFT", FIRFilterCoefficients(1, 44100.0, 4000.0, 4500.0, 0.01, 60.0)},
    };
    for (const auto& c : cases) {
        const uint32_t n = 200000;
        const std::vector<int16_t> x = Noise(n, 5, 0.5);
        std::vector<int16_t> y(n);
        FIRFilter filter;
        filter.SetCoefficients(c.taps);
        ProgressLog log;
        log.filter = &filter;
        filter.AddProgressCallback(
            CallbackMethod<ProgressLog, ProgressCallbackParams>(&log, &ProgressLog::OnProgress));
        ASSERT_TRUE(filter.Apply(n, x.data(), y.data())) << c.name;
        ASSERT_FALSE(log.dones.empty()) << c.name;
        EXPECT_EQ(log.dones.back(), n) << c.name;
        EXPECT_EQ(log.totals.back(), n) << c.name;
        EXPECT_LE(log.dones.size(), n / FIRFilter::kProgressStep + 2) << c.name;
        EXPECT_TRUE(std::is_sorted(log.dones.begin(), log.dones.end())) << c.name;

        log.dones.clear();
        log.cancelAt = n / 3;
        EXPECT_FALSE(filter.Apply(n, x.data(), y.data())) << c.name;
        EXPECT_TRUE(filter.WasCancelled()) << c.name;
        EXPECT_LT(log.dones.back(), n) << c.name;
    }
    FIRFilter empty;
    int16_t s = 0;
    EXPECT_FALSE(empty.Apply(1, &s, &s));
}
