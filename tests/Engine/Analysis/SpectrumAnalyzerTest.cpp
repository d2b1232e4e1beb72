#include "Engine/Analysis/SpectrumAnalyzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/Stream/SoundMemoryStream.h"

namespace {

// s[i] = mean + sum of a cos(pi q (2i + 1) / M): cosines of the half-sample
// symmetric extension, which a lifter above every q must give back exactly.
std::vector<double> CosineSpectrum(uint32_t K, const std::vector<std::pair<int, double>>& terms) {
    const double M = 2.0 * K;
    std::vector<double> s(K, 60.0);
    for (uint32_t i = 0; i < K; ++i) {
        for (const auto& [q, a] : terms) {
            s[i] += a * std::cos(M_PI * q * (2.0 * i + 1.0) / M);
        }
    }
    return s;
}

TEST(CepstralEnvelopeTest, GivesBackCosinesBelowTheLifterAndDropsThoseAbove) {
    struct Case {
        const char* name;
        uint32_t K;
        uint32_t n;
        std::vector<std::pair<int, double>> kept;
        std::vector<std::pair<int, double>> dropped;
    };
    const Case kCases[] = {
        {"one cosine, n = 22", 512, 22, {{5, 20.0}}, {}},
        {"three cosines", 1024, 22, {{1, 8.0}, {7, -12.0}, {21, 3.0}}, {}},
        {"a ripple above the lifter goes", 512, 22, {{3, 15.0}}, {{100, 6.0}, {250, 4.0}}},
        {"n above K is limited to K", 256, 100000, {{5, 20.0}, {200, 5.0}}, {}},
    };
    CepstralEnvelope envelope;
    for (const Case& c : kCases) {
        std::vector<std::pair<int, double>> all = c.kept;
        all.insert(all.end(), c.dropped.begin(), c.dropped.end());
        const std::vector<double> input = CosineSpectrum(c.K, all);
        const std::vector<double> expected = CosineSpectrum(c.K, c.kept);
        std::vector<double> out;
        ASSERT_TRUE(envelope.Compute(input.data(), c.K, c.n, out)) << c.name;
        EXPECT_EQ(envelope.GetSize(), 2 * c.K);
        ASSERT_EQ(out.size(), c.K);
        double worst = 0.0;
        for (uint32_t i = 0; i < c.K; ++i) {
            worst = std::max(worst, std::fabs(out[i] - expected[i]));
        }
        EXPECT_LT(worst, 1e-9) << c.name;
    }
    std::vector<double> none;
    EXPECT_FALSE(envelope.Compute(nullptr, 0, 4, none));
}

std::vector<int16_t> Sine(double fs, double hz, uint32_t n, double amplitude) {
    std::vector<int16_t> s(n);
    for (uint32_t i = 0; i < n; ++i) {
        s[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hz * i / fs)));
    }
    return s;
}

TEST(SpectrumAnalyzerTest, ToneOnABinPeaksThere) {
    // 1001.29 Hz is bin 93 of N = 1024 at 11025 Hz.
    const double fs = 11025;
    auto samples = Sine(fs, 93.0 * fs / 1024, 4000, 10000);
    SoundMemoryStream stream(samples.data(), 4000, WorkingFormat(1, 11025));
    SpectrumAnalyzer analyzer;
    ASSERT_TRUE(analyzer.Prepare(&stream));
    EXPECT_EQ(analyzer.GetWindowSamples(), 220u);  // truncate(11025 x 0.02)
    auto spectrum = analyzer.AnalyzeAt(2000);
    ASSERT_NE(spectrum, nullptr);
    EXPECT_EQ(spectrum->binCount, 512u);
    EXPECT_DOUBLE_EQ(spectrum->maxFrequency, 5512.5);
    const auto peak = std::max_element(spectrum->db.begin(), spectrum->db.end());
    EXPECT_EQ(peak - spectrum->db.begin(), 93);
}

TEST(SpectrumAnalyzerTest, AFrameNearTheStartBeginsWithZeros) {
    // The frame at position a <= L/2 is the frame at L/2 of the same sound
    // preceded by L/2 - a zeros.
    const double fs = 8000;
    auto samples = Sine(fs, 440, 2000, 8000);
    SoundMemoryStream stream(samples.data(), 2000, WorkingFormat(1, 8000));
    std::vector<int16_t> padded(40, 0);  // L = 160, half 80; a = 40 -> 40 zeros
    padded.insert(padded.end(), samples.begin(), samples.end());
    SoundMemoryStream shifted(padded.data(), static_cast<uint32_t>(padded.size()),
                              WorkingFormat(1, 8000));
    SpectrumAnalyzer a;
    SpectrumAnalyzer b;
    ASSERT_TRUE(a.Prepare(&stream));
    ASSERT_TRUE(b.Prepare(&shifted));
    auto early = a.AnalyzeAt(40);
    auto reference = b.AnalyzeAt(80);
    ASSERT_NE(early, nullptr);
    ASSERT_NE(reference, nullptr);
    for (uint32_t k = 0; k < early->binCount; ++k) {
        ASSERT_NEAR(early->db[k], reference->db[k], 1e-4) << k;
    }
    // Position 0: half the frame is zeros, and past the end all of it.
    EXPECT_NE(a.AnalyzeAt(0), nullptr);
    auto past = a.AnalyzeAt(5000);
    ASSERT_NE(past, nullptr);
    EXPECT_LT(*std::max_element(past->db.begin(), past->db.end()), -3000.0f);
}

TEST(SpectrumAnalyzerTest, PrepareRefusesWhatItCannotAnalyse) {
    std::vector<int16_t> samples(1000, 0);
    struct Case {
        const char* name;
        SoundFormat format;
        uint32_t points;
        double windowSeconds;
    };
    const Case kCases[] = {
        {"stereo", WorkingFormat(2, 11025), 1024, 0.02},
        {"window longer than N", WorkingFormat(1, 11025), 512, 0.05},
        {"N not a power of two", WorkingFormat(1, 11025), 1000, 0.02},
        {"window of 0 samples", WorkingFormat(1, 11025), 1024, 0.0},
        {"8-bit", SoundFormat(SoundEncoding::UnsignedPCM, ByteOrder::None, 1, 8000, 8), 1024, 0.02},
    };
    for (const Case& c : kCases) {
        SoundMemoryStream stream(samples.data(), 400, c.format);
        SpectrumAnalyzer analyzer;
        analyzer.SetPointCount(c.points);
        analyzer.SetWindowSeconds(c.windowSeconds);
        EXPECT_FALSE(analyzer.Prepare(&stream)) << c.name;
        EXPECT_EQ(analyzer.AnalyzeAt(0), nullptr) << c.name;
    }
}

}  // namespace
