#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "Engine/Analysis/FZeroAnalyzer.h"
#include "Engine/Stream/SoundMemoryStream.h"

namespace {

// A pulse train through a damped resonance: a crude vowel of known period.
std::vector<int16_t> Vowel(uint32_t rate, double f0, double seconds, double amplitude = 12000) {
    const size_t n = static_cast<size_t>(rate * seconds);
    std::vector<int16_t> out(n);
    const double w = 2 * M_PI * 700.0 / rate;
    const double r = std::exp(-M_PI * 100.0 / rate);
    double y1 = 0, y2 = 0, phase = 0;
    for (size_t i = 0; i < n; ++i) {
        phase += f0 / rate;
        double x = 0;
        if (phase >= 1.0) {
            phase -= 1.0;
            x = 1.0;
        }
        const double y = x + 2 * r * std::cos(w) * y1 - r * r * y2;
        y2 = y1;
        y1 = y;
        out[i] =
            static_cast<int16_t>(std::lround(std::clamp(y * amplitude * 0.05, -32767.0, 32767.0)));
    }
    return out;
}

std::vector<double> FrameAt(const std::vector<int16_t>& s, int64_t centre, uint32_t N) {
    std::vector<double> frame(N);
    for (uint32_t k = 0; k < N; ++k) {
        const int64_t at = centre - N / 2 + k;
        frame[k] = at >= 0 && at < static_cast<int64_t>(s.size()) ? s[at] : 0.0;
    }
    return frame;
}

}  // namespace

TEST(FZeroAnalyzer, LagRanges) {
    struct Case {
        const char* name;
        uint32_t rate, minHz, maxHz;
        uint32_t minLag, maxLag, frame;
        bool searchable;
    };
    const Case cases[] = {
        {"11025 Hz, 85-450 Hz", 11025, 85, 450, 24, 129, 258, true},
        {"44100 Hz, 85-450 Hz", 44100, 85, 450, 98, 518, 1036, true},
        {"a band of zero height", 11025, 300, 300, 36, 36, 72, false},
        {"a rate below the top of the band", 400, 85, 450, 0, 4, 8, false},
        {"no band", 11025, 0, 450, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        const FZeroLagRange r = FZeroLagRange::For(c.rate, c.minHz, c.maxHz);
        EXPECT_EQ(r.minLag, c.minLag) << c.name;
        EXPECT_EQ(r.maxLag, c.maxLag) << c.name;
        EXPECT_EQ(r.FrameLength(), c.frame) << c.name;
        EXPECT_EQ(r.IsSearchable(), c.searchable) << c.name;
    }
}

// A constant frame correlates with nothing: every lag has r = 0, so the
// bias alone decides and the shortest lag wins, also on the fast path.
TEST(FZeroAnalyzer, ConstantFramesTakeTheShortestLag) {
    const FZeroLagRange range = FZeroLagRange::For(11025, 85, 450);
    FZeroFrameEstimator estimator(range, 11025);
    ASSERT_TRUE(estimator.IsValid());
    for (const double level : {0.0, 1.0, -32768.0, 32767.0, 12345.0}) {
        const std::vector<double> frame(range.FrameLength(), level);
        FZeroValue fast, second;
        estimator.EstimatePair(frame.data(), frame.data(), fast, second);
        const FZeroValue reference =
            FZeroFrameEstimator::EstimateReference(frame.data(), range, 11025);
        const float expectedScore = static_cast<float>(0.00008 * 11025.0 / 24);
        for (const FZeroValue& v : {fast, second, reference}) {
            EXPECT_FLOAT_EQ(v.f0, 11025.0f / 24) << "level " << level;
            EXPECT_FLOAT_EQ(v.score, expectedScore) << "level " << level;
        }
    }
}

// The transform path scores every frame as the plain sums do: same lag,
// same score to float precision, on vowels, noise and mixtures.
TEST(FZeroAnalyzer, FastPathMatchesTheDefinition) {
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 3000.0);
    struct Case {
        uint32_t rate, minHz, maxHz;
    };
    const Case cases[] = {{11025, 85, 450}, {44100, 85, 450}, {16000, 60, 300}, {11025, 200, 210}};
    for (const Case& c : cases) {
        const FZeroLagRange range = FZeroLagRange::For(c.rate, c.minHz, c.maxHz);
        FZeroFrameEstimator estimator(range, c.rate);
        ASSERT_TRUE(estimator.IsValid());
        const std::vector<int16_t> vowel = Vowel(c.rate, 131.0, 0.3);
        std::vector<int16_t> noisy = vowel;
        for (auto& v : noisy) {
            v = static_cast<int16_t>(std::clamp(v + noise(random), -32768.0, 32767.0));
        }
        int mismatches = 0;
        for (const std::vector<int16_t>* signal :
             {&vowel, static_cast<const std::vector<int16_t>*>(&noisy)}) {
            for (int64_t centre = 0; centre < static_cast<int64_t>(signal->size()); centre += 97) {
                const auto a = FrameAt(*signal, centre, range.FrameLength());
                const auto b = FrameAt(*signal, centre + 41, range.FrameLength());
                FZeroValue fa, fb;
                estimator.EstimatePair(a.data(), b.data(), fa, fb);
                const FZeroValue ra =
                    FZeroFrameEstimator::EstimateReference(a.data(), range, c.rate);
                const FZeroValue rb =
                    FZeroFrameEstimator::EstimateReference(b.data(), range, c.rate);
                EXPECT_NEAR(fa.score, ra.score, 1e-5) << c.rate << " Hz at " << centre;
                EXPECT_NEAR(fb.score, rb.score, 1e-5) << c.rate << " Hz at " << centre;
                mismatches += (fa.f0 != ra.f0) + (fb.f0 != rb.f0);
            }
        }
        EXPECT_EQ(mismatches, 0) << c.rate << " Hz";
    }
}

TEST(FZeroAnalyzer, FindsTheF0OfAVowel) {
    for (const uint32_t rate : {11025u, 44100u}) {
        for (const double f0 : {100.0, 147.0, 220.0, 300.0}) {
            const std::vector<int16_t> vowel = Vowel(rate, f0, 0.5);
            SoundMemoryStream stream(const_cast<int16_t*>(vowel.data()),
                                     static_cast<uint32_t>(vowel.size()), WorkingFormat(1, rate));
            FZeroAnalyzer analyzer;
            analyzer.SetMinHz(85);
            analyzer.SetMaxHz(450);
            const auto result = analyzer.Analyze(&stream, 0, 0);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->values.size(), (vowel.size() + rate / 100 - 1) / (rate / 100));
            // Frames wholly inside the sound.
            for (size_t i = 5; i + 5 < result->values.size(); ++i) {
                EXPECT_NEAR(result->values[i].f0, f0, f0 * 0.02) << rate << " Hz, frame " << i;
                EXPECT_GT(result->values[i].score, 0.7) << rate << " Hz, frame " << i;
            }
        }
    }
}

// Frames of the grid are centred on round(j x samplesPerFrame), and every
// value is the frame's own estimate whatever the split over the workers.
TEST(FZeroAnalyzer, GridFramesStandAtTheirCentres) {
    const uint32_t rate = 11025;
    std::vector<int16_t> signal = Vowel(rate, 180.0, 1.0);
    const auto tail = Vowel(rate, 120.0, 1.0);
    signal.insert(signal.end(), tail.begin(), tail.end());
    const FrameGrid grid(rate, 10);
    FZeroAnalyzer analyzer;
    analyzer.SetMinHz(85);
    analyzer.SetMaxHz(450);
    const uint32_t first = 37, count = 150;
    const auto result = analyzer.AnalyzeGridFrames(
        signal.data(), 0, static_cast<uint32_t>(signal.size()), grid, first, count);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->values.size(), count);
    const FZeroLagRange range = FZeroLagRange::For(rate, 85, 450);
    for (uint32_t i = 0; i < count; ++i) {
        const auto frame = FrameAt(signal, grid.FrameCentre(first + i), range.FrameLength());
        const FZeroValue expected =
            FZeroFrameEstimator::EstimateReference(frame.data(), range, rate);
        EXPECT_EQ(result->values[i].f0, expected.f0) << "frame " << first + i;
        EXPECT_NEAR(result->values[i].score, expected.score, 1e-5) << "frame " << first + i;
    }
}

TEST(FZeroAnalyzer, RefusalsAndUnsearchableBands) {
    std::vector<int16_t> samples = Vowel(11025, 150, 0.2);
    SoundMemoryStream mono(samples.data(), static_cast<uint32_t>(samples.size()),
                           WorkingFormat(1, 11025));
    SoundMemoryStream stereo(samples.data(), static_cast<uint32_t>(samples.size() / 2),
                             WorkingFormat(2, 11025));
    struct Case {
        const char* name;
        SoundStream* stream;
        uint32_t minHz, maxHz;
        bool result;
    };
    const Case cases[] = {
        {"no minimum", &mono, 0, 450, false},
        {"no maximum", &mono, 85, 0, false},
        {"maximum below minimum", &mono, 300, 200, false},
        {"stereo", &stereo, 85, 450, false},
        {"zero-height band", &mono, 300, 300, true},
    };
    for (const Case& c : cases) {
        FZeroAnalyzer analyzer;
        analyzer.SetMinHz(c.minHz);
        analyzer.SetMaxHz(c.maxHz);
        const auto result = analyzer.Analyze(c.stream, 0, 0);
        EXPECT_EQ(result != nullptr, c.result) << c.name;
        if (result) {
            // A band no lag fits leaves every frame without F0 and unvoiced.
            for (const FZeroValue& v : result->values) {
                EXPECT_EQ(v.f0, -1.0f) << c.name;
                EXPECT_LT(v.score, 0.0f) << c.name;
            }
        }
    }
}

namespace {

struct CancelAfterFirst : Callback<ProgressCallbackParams> {
    FZeroAnalyzer* analyzer;
    int calls = 0;
    explicit CancelAfterFirst(FZeroAnalyzer* a) : analyzer(a) {}
    void Invoke(ProgressCallbackParams&) override {
        ++calls;
        analyzer->Cancel();
    }
    bool Equals(const Callback& other) const override { return &other == this; }
    std::unique_ptr<Callback> Clone() const override {
        return std::make_unique<CancelAfterFirst>(*this);
    }
};

}  // namespace

TEST(FZeroAnalyzer, CancelDiscardsTheResult) {
    std::vector<int16_t> samples = Vowel(11025, 150, 3.0);
    SoundMemoryStream stream(samples.data(), static_cast<uint32_t>(samples.size()),
                             WorkingFormat(1, 11025));
    FZeroAnalyzer analyzer;
    analyzer.AddProgressCallback(CancelAfterFirst(&analyzer));
    EXPECT_EQ(analyzer.Analyze(&stream, 0, 0), nullptr);
    // The next run starts afresh.
    FZeroAnalyzer plain;
    EXPECT_NE(plain.Analyze(&stream, 0, 0), nullptr);
}
