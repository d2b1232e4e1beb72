#include "Engine/Wave/SignalGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/File/SndFileType.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveEditor.h"
#include "Engine/Wave/WaveObject.h"
#include "Engine/Wave/WaveOperations.h"
#include "Platform/Dsp/NumpyOracle.h"
#include "Support/TestSupport.h"

namespace ts = testsupport;

namespace {

using Samples = std::vector<int16_t>;

Samples ReadChannel(Wave& wave, int channel) {
    auto stream = wave.GetData().OpenReadStream(Scope(0, wave.FrameCount()), channel);
    Samples out(size_t{stream->GetLength()} * stream->GetFormat().GetChannels());
    int32_t got = 0;
    stream->Read(out.data(), stream->GetLength(), &got);
    return out;
}

// A field of `sox FILE -n stats`, e.g. "RMS lev dB"; NaN when missing.
double SoxStat(const std::string& path, const std::string& field) {
    const auto result = ts::Run("sox " + ts::Quote(path) + " -n stats 2>&1");
    const size_t at = result.out.find(field);
    if (at == std::string::npos) {
        return std::nan("");
    }
    return std::stod(result.out.substr(at + field.size()));
}

int RisingZeroCrossings(const Samples& s) {
    int count = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        count += s[i - 1] < 0 && s[i] >= 0;
    }
    return count;
}

class SignalGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override { SignalGenerator::ResetState(); }
    void TearDown() override { SignalGenerator::ResetState(); }
};

TEST_F(SignalGeneratorTest, ASineOfOneMillisecondAtEightKilohertz) {
    Wave wave;
    wave.NewSound(WorkingFormat(1, 8000));
    TWaveEditor editor(wave);
    ASSERT_TRUE(GenerateSignal(editor, SignalGenerator::Shape::Sine, 1.0, 60.0, 1000.0));
    EXPECT_EQ(ReadChannel(wave, 0), (Samples{0, 707, 1000, 707, 0, -707, -1000, -707}));
    EXPECT_EQ(wave.SelectionScope().GetLength(), 8u);
}

// Level by RMS as sox measures it, frequency by rising zero crossings and
// the length in frames, for one second of each periodic shape.
TEST_F(SignalGeneratorTest, ShapesHaveTheirLevelFrequencyAndLength) {
    REQUIRE_TOOL("sox");
    struct Case {
        SignalGenerator::Shape shape;
        double rmsOverAmplitude;
    };
    const Case kCases[] = {
        {SignalGenerator::Shape::Sine, 1.0 / std::sqrt(2.0)},
        {SignalGenerator::Shape::Rectangular, 1.0},
        {SignalGenerator::Shape::Triangular, 1.0 / std::sqrt(3.0)},
        {SignalGenerator::Shape::SawWave, 1.0 / std::sqrt(3.0)},
    };
    ts::TempDir dir;
    const double db = 80.0;  // amplitude 10000
    for (const Case& c : kCases) {
        const char* name = SignalGenerator::ShapeName(c.shape);
        Wave wave;
        wave.NewSound(WorkingFormat(1, 16000));
        TWaveEditor editor(wave);
        ASSERT_TRUE(GenerateSignal(editor, c.shape, 1000.0, db, 220.0)) << name;
        ASSERT_EQ(wave.FrameCount(), 16000u) << name;
        const Samples s = ReadChannel(wave, 0);
        EXPECT_NEAR(RisingZeroCrossings(s), 220, 1) << name;
        const std::string path =
            dir.File(std::string("shape") + std::to_string(int(c.shape)) + ".wav");
        ASSERT_TRUE(wave.SaveFile(path, kFileTypeWave, WorkingFormat(1, 16000))) << name;
        const double expected = 20.0 * std::log10(10000.0 * c.rmsOverAmplitude / 32768.0);
        EXPECT_NEAR(SoxStat(path, "RMS lev dB"), expected, 0.05) << name;
        EXPECT_NEAR(SoxStat(path, "Pk lev dB"), 20.0 * std::log10(10000.0 / 32768.0), 0.05) << name;
    }
}

TEST_F(SignalGeneratorTest, PulsesComeOncePerPeriodAndContinueAcrossCalls) {
    Samples s(80);
    ASSERT_TRUE(SignalGenerator::Generate(SignalGenerator::Shape::Pulse, 1000.0, 1000.0, 8000,
                                          s.data(), 80));
    for (size_t j = 0; j < s.size(); ++j) {
        EXPECT_EQ(s[j], j % 8 == 0 ? 1000 : 0) << j;
    }
    // A period that is not a whole number of samples: one pulse per
    // rising zero crossing of the sine.
    Samples t(3000);
    ASSERT_TRUE(SignalGenerator::Generate(SignalGenerator::Shape::Pulse, 1000.0, 300.0, 8000,
                                          t.data(), 3000));
    int pulses = 0;
    for (int16_t v : t) {
        pulses += v == 1000;
    }
    EXPECT_NEAR(pulses, 3000 * 300 / 8000, 1);
}

TEST_F(SignalGeneratorTest, AmplitudeIsCappedAtFullScale) {
    EXPECT_DOUBLE_EQ(SignalGenerator::AmplitudeFromDb(60.0), 1000.0);
    EXPECT_DOUBLE_EQ(SignalGenerator::AmplitudeFromDb(90.31), 32767.0);
    Samples s(4);
    ASSERT_TRUE(SignalGenerator::Generate(SignalGenerator::Shape::Rectangular, 32767.0, 1000.0,
                                          8000, s.data(), 4));
    EXPECT_EQ(s, (Samples{32767, 32767, 32767, 32767}));
    EXPECT_FALSE(
        SignalGenerator::Generate(SignalGenerator::Shape::Sine, 1.0, 0.0, 8000, s.data(), 4));
}

// The noise is the Wichmann-Hill sequence from seeds 1, 1, 1, written here
// again in plain Python; the right channel of a stereo sound continues
// where the left one ended.
TEST_F(SignalGeneratorTest, NoiseFollowsWichmannHillAcrossBothChannels) {
    REQUIRE_NUMPY();
    const std::vector<double> want = oracle::Numpy(R"PY(
s1 = s2 = s3 = 1
vals = []
for i in range(2 * 4000):
    s1 = 171 * s1 % 30269; s2 = 172 * s2 % 30307; s3 = 170 * s3 % 30323
    u = (s1 / 30269.0 + s2 / 30307.0 + s3 / 30323.0) % 1.0
    vals.append(np.trunc(1000.0 * (2 * u - 1)))
out = np.array(vals)
)PY");
    ASSERT_EQ(want.size(), 8000u);
    Wave wave;
    wave.NewSound(WorkingFormat(2, 8000));
    TWaveEditor editor(wave);
    ASSERT_TRUE(GenerateSignal(editor, SignalGenerator::Shape::Noise, 500.0, 60.0, 0.0));
    const Samples left = ReadChannel(wave, 1);
    const Samples right = ReadChannel(wave, 2);
    ASSERT_EQ(left.size(), 4000u);
    for (size_t i = 0; i < 4000; ++i) {
        ASSERT_EQ(left[i], want[i]) << "left " << i;
        ASSERT_EQ(right[i], want[4000 + i]) << "right " << i;
    }
    // Generated again in the same run: the sequence goes on, so it differs;
    // after a reset (a new start of the program) it repeats.
    Samples again(4000);
    SignalGenerator::Generate(SignalGenerator::Shape::Noise, 1000.0, 0.0, 8000, again.data(), 4000);
    EXPECT_NE(again, left);
    SignalGenerator::ResetState();
    SignalGenerator::Generate(SignalGenerator::Shape::Noise, 1000.0, 0.0, 8000, again.data(), 4000);
    EXPECT_EQ(again, left);
}

TEST_F(SignalGeneratorTest, NoiseIsWhiteWithTheLevelOfAUniformDistribution) {
    REQUIRE_NUMPY();
    Samples s(1 << 16);
    SignalGenerator::Generate(SignalGenerator::Shape::Noise, 30000.0, 0.0, 16000, s.data(),
                              static_cast<uint32_t>(s.size()));
    const std::vector<double> stats = oracle::Numpy(R"PY(
x = inputs[0]
f, p = scipy.signal.welch(x, nperseg=512)
p = p[1:-1]
out = [x.mean(), np.sqrt(np.mean(x * x)), np.exp(np.mean(np.log(p))) / np.mean(p)]
)PY",
                                                    {std::vector<double>(s.begin(), s.end())});
    ASSERT_EQ(stats.size(), 3u);
    EXPECT_NEAR(stats[0], 0.0, 300.0);                       // mean
    EXPECT_NEAR(stats[1], 30000.0 / std::sqrt(3.0), 200.0);  // RMS
    EXPECT_GT(stats[2], 0.9);                                // spectral flatness
}

TEST_F(SignalGeneratorTest, GenerationReplacesTheSelectionInTheActiveChannelOnly) {
    Wave wave;
    wave.NewSound(WorkingFormat(2, 8000));
    wave.GetData().InsertSilence(0, 0, 100);
    TWaveEditor editor(wave);
    wave.SetActiveChannel(2);
    wave.SelectionScope().Assign(Scope(10, 30));
    ASSERT_TRUE(GenerateSignal(editor, SignalGenerator::Shape::Rectangular, 2.0, 60.0, 1000.0));
    // 16 frames: the selection lost its first 14 frames in the right channel.
    EXPECT_EQ(wave.SelectionScope().GetStart(), 10u);
    EXPECT_EQ(wave.SelectionScope().GetLength(), 16u);
    const Samples left = ReadChannel(wave, 1);
    const Samples right = ReadChannel(wave, 2);
    EXPECT_EQ(left, Samples(100, 0));
    EXPECT_EQ(right[10], 1000);
    EXPECT_EQ(right[15], -1000);  // sin(pi) is just above 0
    EXPECT_EQ(right[26], 0);
    // One bracket: one undo puts it back.
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(ReadChannel(wave, 2), Samples(100, 0));
    // Nothing at all for a length below one frame.
    EXPECT_TRUE(GenerateSignal(editor, SignalGenerator::Shape::Sine, 0.1, 60.0, 1000.0));
    EXPECT_FALSE(editor.CanUndo());
}

TEST_F(SignalGeneratorTest, PauseInsertsSilenceAtTheCursor) {
    struct Case {
        uint32_t start, length;
        double ms;
        uint32_t frames;
    };
    const Case kCases[] = {
        {20, 0, 10.0, 180},   // 80 silent frames at the cursor
        {20, 50, 10.0, 130},  // a shorter selection is padded to 80
        {10, 90, 10.0, 90},   // a longer one loses its first 10 frames
    };
    for (const Case& c : kCases) {
        Wave wave;
        wave.NewSound(WorkingFormat(1, 8000));
        wave.GetData().InsertSilence(0, 0, 100);
        TWaveEditor editor(wave);
        wave.SelectionScope().Assign(Scope(c.start, c.length));
        ASSERT_TRUE(InsertPause(editor, c.ms));
        EXPECT_EQ(wave.FrameCount(), c.frames) << c.length;
        EXPECT_EQ(wave.SelectionScope().GetLength(), 80u) << c.length;
    }
}

}  // namespace
