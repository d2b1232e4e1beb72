#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Engine/Analysis/LinearPrediction.h"
#include "Engine/Analysis/SoundStreamWindowing.h"
#include "Engine/Stream/SoundMemoryStream.h"
#include "Platform/Dsp/NumpyOracle.h"
#include "Support/TestSupport.h"

namespace {

// The coefficients c[0..p] (c[0] = 1) of prod (z - root).
std::vector<double> PolynomialFromRoots(const std::vector<Complex>& roots) {
    std::vector<Complex> c = {{1.0, 0.0}};
    for (const auto& r : roots) {
        std::vector<Complex> next(c.size() + 1);
        for (size_t i = 0; i < c.size(); ++i) {
            next[i] += c[i];
            next[i + 1] -= c[i] * r;
        }
        c = next;
    }
    std::vector<double> real(c.size());
    for (size_t i = 0; i < c.size(); ++i)
        real[i] = c[i].re;
    return real;
}

struct Pole {
    double frequency;
    double bandwidth;
};

std::vector<Complex> PolesToRoots(const std::vector<Pole>& poles, double fs) {
    std::vector<Complex> roots;
    for (const auto& p : poles) {
        const double radius = std::exp(-M_PI * p.bandwidth / fs);
        const double angle = 2 * M_PI * p.frequency / fs;
        roots.push_back({radius * std::cos(angle), radius * std::sin(angle)});
        roots.push_back({radius * std::cos(angle), -radius * std::sin(angle)});
    }
    return roots;
}

bool CloseToSomeRoot(const Complex& z, const std::vector<Complex>& roots, double tolerance) {
    return std::any_of(roots.begin(), roots.end(),
                       [&](const Complex& r) { return (z - r).Magnitude() <= tolerance; });
}

}  // namespace

TEST(LinearPrediction, RootsOfPolynomialsWithKnownRoots) {
    struct Case {
        const char* name;
        std::vector<Complex> roots;
    };
    const Case cases[] = {
        {"real pair", {{0.5, 0}, {-0.25, 0}}},
        {"conjugate pair", {{0.3, 0.8}, {0.3, -0.8}}},
        {"mixed", {{0.9, 0}, {-0.7, 0.1}, {-0.7, -0.1}, {0.2, 0.95}, {0.2, -0.95}}},
        {"outside the circle", {{2.0, 0}, {-1.5, 1.0}, {-1.5, -1.0}}},
        {"order 16 formant-like", PolesToRoots({{500, 60},
                                                {1500, 90},
                                                {2500, 120},
                                                {3500, 200},
                                                {4200, 300},
                                                {800, 400},
                                                {3000, 150},
                                                {100, 900}},
                                               11025)},
    };
    for (const auto& c : cases) {
        const auto a = PolynomialFromRoots(c.roots);
        const auto p = static_cast<uint32_t>(c.roots.size());
        std::vector<Complex> found(p);
        ASSERT_TRUE(PolynomialRoots(p, a.data(), found.data())) << c.name;
        for (const auto& z : found) {
            EXPECT_TRUE(CloseToSomeRoot(z, c.roots, 1e-7)) << c.name << ": " << z.re << " " << z.im;
        }
        for (const auto& r : c.roots) {
            EXPECT_TRUE(CloseToSomeRoot(r, found, 1e-7)) << c.name << ": missing " << r.re;
        }
    }
}

TEST(LinearPrediction, LowerEffectiveDegreeAndFailures) {
    // z^3 (z - 0.5): the three roots at 0 stay 0 and sort first as (0, 0).
    const double a[5] = {1.0, -0.5, 0.0, 0.0, 0.0};
    Complex roots[4];
    ASSERT_TRUE(PolynomialRoots(4, a, roots));
    EXPECT_NEAR(roots[0].re, 0.5, 1e-15);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(roots[i].re, 0.0);
        EXPECT_EQ(roots[i].im, 0.0);
    }
    const double zeroLead[3] = {1e-12, 1.0, 0.5};
    EXPECT_FALSE(PolynomialRoots(2, zeroLead, roots));
    double f[2] = {7, 7};
    double b[2] = {7, 7};
    EXPECT_FALSE(FormantsFromCoefficients(10000, 2, zeroLead, f, b));
    EXPECT_EQ(f[0], 0.0);
    EXPECT_EQ(b[1], 0.0);
}

// z^2 - 1.8 z + 0.9 at 10 kHz: one pair, m^2 = 0.9.
TEST(LinearPrediction, KnownResonanceListedTwice) {
    const double a[3] = {1.0, -1.8, 0.9};
    double f[2];
    double b[2];
    ASSERT_TRUE(FormantsFromCoefficients(10000, 2, a, f, b));
    const double expectedF = std::atan2(std::sqrt(0.9 - 0.81), 0.9) * 10000 / (2 * M_PI);
    const double expectedB = -std::log(0.9) * 10000 / (2 * M_PI);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(f[i], expectedF, 1e-9);
        EXPECT_NEAR(f[i], 512.1, 0.05);
        EXPECT_NEAR(b[i], expectedB, 1e-9);
        EXPECT_NEAR(b[i], 167.7, 0.05);
    }
}

TEST(LinearPrediction, RootToFormantEdges) {
    struct Case {
        const char* name;
        double re, im;
        bool resonance;
    };
    const Case cases[] = {
        {"zero root", 0, 0, false},
        {"on the circle", 0, 1, false},
        {"outside", 1.2, 0.3, false},
        {"real positive", 0.5, 0, false},
        {"real negative (fs/2)", -0.5, 0, false},
        {"imaginary axis (fs/4)", 0, 0.9, true},
    };
    for (const auto& c : cases) {
        double f = -1, b = -1;
        const double q = RootToFormant(8000, c.re, c.im, f, b);
        if (c.resonance) {
            EXPECT_NEAR(f, 2000.0, 1e-9) << c.name;
            EXPECT_NEAR(b, -std::log(0.81) * 8000 / (2 * M_PI), 1e-9) << c.name;
            EXPECT_NEAR(q, f / b, 1e-12) << c.name;
        } else {
            EXPECT_EQ(f, 0.0) << c.name;
            EXPECT_EQ(b, 0.0) << c.name;
            EXPECT_EQ(q, 0.0) << c.name;
        }
    }
}

// Levinson-Durbin solves the normal equations: scipy's Toeplitz solver on the
// same autocorrelation is the oracle.
TEST(LinearPrediction, LevinsonDurbinMatchesToeplitzSolve) {
    REQUIRE_NUMPY();
    std::mt19937 generator(3);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<double> x(400);
    double y1 = 0, y2 = 0;
    for (auto& v : x) {
        v = noise(generator) + 1.3 * y1 - 0.8 * y2;
        y2 = y1;
        y1 = v;
    }
    for (uint32_t p : {1u, 2u, 3u, 10u, 16u, 32u}) {
        std::vector<double> r(p + 1);
        ASSERT_GT(NormalisedAutocorrelation(x.data(), r.data(), p, 400), 0.0);
        std::vector<double> a(p + 1);
        const double error = LevinsonDurbin(r.data(), a.data(), p);
        const auto expected = oracle::Numpy(
            "r = inputs[0]; p = len(r) - 1\n"
            "a = scipy.linalg.solve_toeplitz(r[:p], -r[1:])\n"
            "out = np.concatenate([a, [1 + np.dot(a, r[1:])]])",
            {r});
        ASSERT_EQ(expected.size(), p + 1u);
        EXPECT_EQ(a[0], 1.0);
        for (uint32_t i = 1; i <= p; ++i) {
            EXPECT_NEAR(a[i], expected[i - 1], 1e-9) << "p=" << p << " a[" << i << "]";
        }
        EXPECT_NEAR(error, expected[p], 1e-9) << "p=" << p;
    }
}

TEST(LinearPrediction, SilentFramesAndAutocorrelation) {
    const std::vector<double> silent(100, 0.0);
    std::vector<double> r(5, 9.0);
    EXPECT_EQ(NormalisedAutocorrelation(silent.data(), r.data(), 4, 100), 0.0);
    EXPECT_EQ(r, std::vector<double>(5, 0.0));
    std::vector<double> a(5, 9.0);
    LevinsonDurbin(r.data(), a.data(), 4);
    EXPECT_EQ(a, (std::vector<double>{1, 0, 0, 0, 0}));
    double f[4], b[4];
    EXPECT_TRUE(FormantsFromCoefficients(8000, 4, a.data(), f, b));

    const double x[4] = {1, 2, 3, 4};
    double rx[6];
    EXPECT_EQ(NormalisedAutocorrelation(x, rx, 5, 4), 30.0);
    EXPECT_EQ(rx[0], 1.0);
    EXPECT_NEAR(rx[1], 20.0 / 30, 1e-15);
    EXPECT_NEAR(rx[3], 4.0 / 30, 1e-15);
    EXPECT_EQ(rx[4], 0.0);  // lags beyond the frame
    double work[4];
    const double r0 = PreEmphasisAutocorrelation(x, work, rx, 0.5, 2, 4);
    EXPECT_EQ(std::vector<double>(work, work + 4), (std::vector<double>{1, 1.5, 2, 2.5}));
    EXPECT_NEAR(r0, 1 + 2.25 + 4 + 6.25, 1e-12);
}

TEST(LinearPrediction, LagWindow) {
    const std::vector<double> original = {1.0, 0.9, 0.7, 0.4, 0.1};
    struct Case {
        const char* name;
        double bandwidth;
        double fs;
        bool applied;
    };
    const Case cases[] = {
        {"bandwidth 0", 0.0, 10000, false},
        {"negative bandwidth", -50.0, 10000, false},
        {"NaN bandwidth", std::nan(""), 10000, false},
        {"bandwidth past fs gives ln of a negative", 30000.0, 10000, false},
        {"vanishing bandwidth overflows the order", 1e-300, 10000, false},
        {"rate 0", 100.0, 0, false},
        {"100 Hz at 10 kHz", 100.0, 10000, true},
        {"300 Hz at 11025 Hz", 300.0, 11025, true},
    };
    for (const auto& c : cases) {
        std::vector<double> r = original;
        LagWindow(4, r.data(), c.bandwidth, c.fs);
        if (!c.applied) {
            EXPECT_EQ(r, original) << c.name;
            continue;
        }
        // Weights C(2m, m+i) / C(2m, m), from log-gamma.
        const double x = M_PI * c.bandwidth / c.fs * 0.5;
        const int m = static_cast<int>(std::log(0.5) / std::log(std::cos(x)) * 0.5);
        EXPECT_EQ(r[0], 1.0) << c.name;
        for (int i = 1; i <= 4; ++i) {
            const double w = std::exp(2 * std::lgamma(m + 1.0) - std::lgamma(m + i + 1.0) -
                                      std::lgamma(m - i + 1.0));
            EXPECT_NEAR(r[i], original[i] * w, 1e-9) << c.name << " i=" << i;
            EXPECT_LT(r[i], original[i]) << c.name;
        }
    }
}

// All-pole filters with known resonances, driven by white noise: the
// autocorrelation method at the model's order finds them.
TEST(LinearPrediction, FindsTheResonancesOfAllPoleSignals) {
    struct Case {
        const char* name;
        double fs;
        std::vector<Pole> poles;
    };
    const Case cases[] = {
        {"one resonance", 8000, {{1000, 80}}},
        {"three formants", 11025, {{700, 60}, {1220, 80}, {2600, 120}}},
        {"four formants /i/", 11025, {{280, 50}, {2250, 100}, {2900, 120}, {3500, 150}}},
    };
    for (const auto& c : cases) {
        const auto roots = PolesToRoots(c.poles, c.fs);
        const auto a = PolynomialFromRoots(roots);
        const auto p = static_cast<uint32_t>(roots.size());
        std::mt19937 generator(11);
        std::normal_distribution<double> noise(0.0, 1000.0);
        const uint32_t n = 16384;
        std::vector<double> y(n, 0.0);
        for (uint32_t i = 0; i < n; ++i) {
            double v = noise(generator);
            for (uint32_t k = 1; k <= p && k <= i; ++k)
                v -= a[k] * y[i - k];
            y[i] = v;
        }
        std::vector<double> r(p + 1), lpc(p + 1), f(p), b(p);
        ASSERT_GT(NormalisedAutocorrelation(y.data(), r.data(), p, n), 0.0);
        LevinsonDurbin(r.data(), lpc.data(), p);
        ASSERT_TRUE(FormantsFromCoefficients(c.fs, p, lpc.data(), f.data(), b.data())) << c.name;
        // Sorted, each resonance twice: pairs (2k, 2k+1) belong to pole k.
        for (size_t k = 0; k < c.poles.size(); ++k) {
            EXPECT_NEAR(f[2 * k], c.poles[k].frequency, 10.0) << c.name << " F" << k + 1;
            EXPECT_NEAR(f[2 * k + 1], f[2 * k], 1e-6) << c.name;
            EXPECT_NEAR(b[2 * k], c.poles[k].bandwidth, 0.25 * c.poles[k].bandwidth + 10.0)
                << c.name << " B" << k + 1;
        }
    }
}

// The whole per-frame pipeline over real speech never fails to find roots.
TEST(LinearPrediction, NoFailureOverSpeechFrames) {
    REQUIRE_TOOL("espeak-ng");
    REQUIRE_TOOL("sox");
    testsupport::TempDir dir;
    const std::string wav = dir.File("speech.wav");
    ASSERT_EQ(testsupport::Run("espeak-ng -w " + testsupport::Quote(wav) +
                               " 'The quick brown fox jumps over the lazy dog while seven "
                               "wise men hum a low tune.' 2>/dev/null")
                  .status,
              0);
    std::vector<int16_t> samples = testsupport::SoxSamples16(wav, "");
    ASSERT_GT(samples.size(), 20000u);
    const uint32_t fs = 22050;  // espeak-ng's rate
    SoundMemoryStream stream(samples.data(), static_cast<uint32_t>(samples.size()),
                             WorkingFormat(1, fs));
    for (uint32_t p : {16u, 24u, 32u}) {
        SoundStreamWindowing windowing(&stream);
        windowing.SetFrameLength(fs * 25 / 1000);
        windowing.SetFrameShift(fs * 2 / 1000);
        windowing.SetWindowType(WindowType::Hamming);
        uint32_t frames = 0;
        ASSERT_TRUE(windowing.Begin(0, 0, frames));
        ASSERT_GT(frames, 1000u);
        const uint32_t L = windowing.GetFrameLength();
        std::vector<double> work(L), r(p + 1), a(p + 1), f(p), b(p);
        int failures = 0;
        for (uint32_t i = 0; i < frames; ++i) {
            const double* frame = nullptr;
            ASSERT_TRUE(windowing.NextFrame(frame));
            PreEmphasisAutocorrelation(frame, work.data(), r.data(), 0.98, p, L);
            LevinsonDurbin(r.data(), a.data(), p);
            if (!FormantsFromCoefficients(fs, p, a.data(), f.data(), b.data())) {
                ++failures;
                continue;
            }
            for (uint32_t k = 0; k < p; ++k) {
                ASSERT_TRUE(std::isfinite(f[k]) && std::isfinite(b[k])) << "frame " << i;
                ASSERT_TRUE(f[k] >= 0 && f[k] < fs / 2.0) << "frame " << i;
            }
        }
        EXPECT_EQ(failures, 0) << "order " << p << " over " << frames << " frames";
    }
}
