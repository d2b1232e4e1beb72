#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Engine/Analysis/PowerAnalyzer.h"
#include "Engine/Stream/SoundMemoryStream.h"
#include "Engine/Wave/Wave.h"
#include "View/PowerAnalyze.h"
#include "View/ViewTestSupport.h"

TEST(TPowerAnalyze, RangesAlignToTheFrameGrid) {
    struct Case {
        const char* name;
        uint32_t start, length, soundLength;
        uint32_t alignedStart, alignedEnd;
    };
    // f = 110 samples (10 ms at 11025 Hz).
    const Case cases[] = {
        {"from sample 1000", 1000, 500, 100000, 990, 1650},
        {"on a grid point", 1100, 110, 100000, 990, 1320},
        {"inside the first frame", 50, 100, 100000, 0, 330},
        {"from the start", 0, 1000, 100000, 0, 1210},
        {"to the end of the sound", 99000, 1000, 100000, 98890, 100000},
        {"past the end", 100000, 10, 100000, 99990, 100000},
    };
    for (const Case& c : cases) {
        uint32_t s = 0, e = 0;
        TPowerAnalyze::AlignRange(Scope(c.start, c.length), 110, c.soundLength, s, e);
        EXPECT_EQ(s, c.alignedStart) << c.name;
        EXPECT_EQ(e, c.alignedEnd) << c.name;
    }
    EXPECT_EQ(TPowerAnalyze::DisplayLevel(-INFINITY), 0.0);
    EXPECT_NEAR(TPowerAnalyze::DisplayLevel(0.0f), 90.309, 0.001);
}

namespace {

struct CountingProgress : AnalysisProgress {
    std::string caption;
    uint64_t maximum = 0;
    int updates = 0, hides = 0;
    bool stop = false;
    void Show(const std::string& c, uint64_t m) override {
        caption = c;
        maximum = m;
    }
    bool Update(uint64_t) override {
        ++updates;
        return !stop;
    }
    void Hide() override { ++hides; }
};

}  // namespace

TEST(TPowerAnalyze, AnalysesTheSelectedChannelWithProgress) {
    std::vector<int16_t> stereo;
    for (int i = 0; i < 11025; ++i) {
        stereo.push_back(16384);   // left: half scale, -6.02 dB
        stereo.push_back(-32767);  // right: full scale
    }
    Wave wave;
    viewtest::SetSamples(wave, 2, 11025, stereo);
    TPowerAnalyze power(&wave);
    PowerSettings settings;
    settings.windowType = "RECTANGULAR";
    power.SetSettings(settings);
    CountingProgress progress;
    power.SetProgress(&progress);
    wave.SetActiveChannel(0);  // both channels: nothing to measure
    EXPECT_FALSE(power.Analyze(Scope(0, 11025), 800, false));
    EXPECT_TRUE(power.Values().empty());
    wave.SetActiveChannel(1);
    ASSERT_TRUE(power.Analyze(Scope(1000, 2000), 800, false));
    EXPECT_EQ(progress.caption, "パワー分析");
    EXPECT_EQ(progress.hides, 1);
    EXPECT_GT(progress.updates, 0);
    EXPECT_EQ(power.FirstFrameSample(), 990u);
    EXPECT_EQ(power.FrameShiftSamples(), 110u);
    EXPECT_NEAR(power.Values()[3], 20 * std::log10(0.5), 0.001);
    wave.SetActiveChannel(2);
    ASSERT_TRUE(power.Analyze(Scope(1000, 2000), 800, true));
    EXPECT_NEAR(power.Values()[3], 20 * std::log10(32767.0 / 32768), 0.001);
    // Esc discards the run.
    progress.stop = true;
    EXPECT_FALSE(power.Analyze(Scope(0, 11025), 800, false));
    EXPECT_TRUE(power.Values().empty());
}

// Float samples are measured against 1.0; other sample types are refused.
TEST(PowerAnalyzer, SampleTypes) {
    std::vector<float> floats(4000, 0.5f);
    SoundMemoryStream floatStream(
        floats.data(), 4000,
        SoundFormat(SoundEncoding::Float, ByteOrder::LittleEndian, 1, 8000, 32));
    PowerAnalyzer analyzer;
    analyzer.SetWindowType(WindowType::Rectangular);
    const auto result = analyzer.Analyze(&floatStream, 0, 0);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->values.size(), 25u);  // 160-sample shift
    EXPECT_NEAR(result->values[10], 20 * std::log10(0.5), 1e-4);
    std::vector<uint8_t> bytes(4000, 128);
    SoundMemoryStream eightBit(
        bytes.data(), 4000,
        SoundFormat(SoundEncoding::UnsignedPCM, ByteOrder::LittleEndian, 1, 8000, 8));
    EXPECT_EQ(analyzer.Analyze(&eightBit, 0, 0), nullptr);
    analyzer.SetFrameShift(0.00001);
    EXPECT_EQ(analyzer.Analyze(&floatStream, 0, 0), nullptr);
}
