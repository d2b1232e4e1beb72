#include "Engine/Analysis/FormantAnalyze.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Engine/Analysis/FormantTestSupport.h"
#include "Engine/File/SndFileType.h"
#include "Engine/Stream/SoundMemoryStream.h"
#include "Engine/Wave/Wave.h"

namespace {

namespace ts = testsupport;
using formanttest::AllPoleVowel;

const std::vector<formanttest::Resonance> kVowel = {{600, 60}, {1200, 80}, {2500, 120}};

std::vector<int16_t> SilenceThenVowel(double fs, double silenceSeconds, double vowelSeconds) {
    std::vector<int16_t> samples(static_cast<size_t>(fs * silenceSeconds), 0);
    const auto vowel = AllPoleVowel(fs, vowelSeconds, 110, kVowel);
    samples.insert(samples.end(), vowel.begin(), vowel.end());
    return samples;
}

TEST(FormantAnalyzeTest, OneFrameCountServesTheAnalysisAndTheLayoutCheck) {
    struct Case {
        uint32_t frames, rate, shiftMs, expected;
    };
    const Case kCases[] = {
        {11025, 11025, 5, 200},
        {44100, 44100, 5, 200},
        {9880, 8000, 5, 247},
        {1, 8000, 5, 1},
        {0, 8000, 5, 0},
        {8000, 8000, 0, 0},
        {4294967295u, 8000, 1, 536870912},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(FormantFrameCount(c.frames, c.rate, c.shiftMs), c.expected)
            << c.frames << " at " << c.rate;
    }
    // A fresh analysis passes the check the view runs after it.
    for (uint32_t fs : {8000u, 11025u, 22050u, 44100u}) {
        auto samples = AllPoleVowel(fs, 0.3, 110, kVowel);
        SoundMemoryStream stream(samples.data(), static_cast<uint32_t>(samples.size()),
                                 WorkingFormat(1, fs));
        TFormantAnalyze formants(nullptr);
        ASSERT_TRUE(formants.AnalyzeStream(stream, 1.0, stream.GetLength(), fs));
        EXPECT_EQ(formants.GetCount(), FormantFrameCount(stream.GetLength(), fs, 5));
        formants.CheckLayout(stream.GetLength(), fs, false);
        EXPECT_EQ(formants.GetCount(), FormantFrameCount(stream.GetLength(), fs, 5)) << fs;
        formants.CheckLayout(stream.GetLength() + fs, fs, false);
        EXPECT_EQ(formants.GetCount(), 0u) << "another length clears the tracks";
    }
}

TEST(FormantAnalyzeTest, StretchesStartOnTheFrameGridAndLongerStreamsStayInside) {
    // 0.5 s of silence, then the vowel: the first analysed frame is the one
    // at or before the stretch's start (the vowel less the 0.1 s margin).
    const uint32_t fs = 11025;
    auto samples = SilenceThenVowel(fs, 0.5, 0.5);
    SoundMemoryStream stream(samples.data(), static_cast<uint32_t>(samples.size()),
                             WorkingFormat(1, fs));
    TFormantAnalyze formants(nullptr);
    ASSERT_TRUE(formants.AnalyzeStream(stream, 1.0, stream.GetLength(), fs));
    uint32_t first = 0;
    while (first < formants.GetCount() && formants.Errors()[first] == 0.0f) {
        ++first;
    }
    // The search works in 25 ms blocks: the vowel's block at 0.5 s, less the
    // margin, is 0.4 s = 80 frames; nothing before is touched.
    EXPECT_GE(first, 79u);
    EXPECT_LE(first, 81u);
    EXPECT_NEAR(formants.Track(0)[first + 40].frequency, 600.0, 40.0);

    // The analysed stream may be longer than the sound times the ratio (the
    // converter's tail): the tracks keep the sound's frame count.
    const uint32_t shortSound = 4000;  // frames of a pretended 44100 Hz sound
    TFormantAnalyze longer(nullptr);
    ASSERT_TRUE(longer.AnalyzeStream(stream, 0.25, shortSound, 44100));
    EXPECT_EQ(longer.GetCount(), FormantFrameCount(shortSound, 44100, 5));
    // A rate whose 25 ms search block is under one sample cannot be searched.
    std::vector<int16_t> tiny(100, 1000);
    SoundMemoryStream slow(tiny.data(), 100, WorkingFormat(1, 30));
    TFormantAnalyze unsearchable(nullptr);
    FormantAnalysisOptions wide;
    wide.windowMs = 100;  // 3 samples: the window alone would do
    unsearchable.SetOptions(wide);
    EXPECT_FALSE(unsearchable.AnalyzeStream(slow, 1.0, 100, 30));
    EXPECT_NE(unsearchable.GetErrorText().find("searched"), std::string::npos);
    // A stream at another rate than the sound's times the ratio is refused.
    EXPECT_FALSE(longer.AnalyzeStream(stream, 1.0, shortSound, 44100));
    EXPECT_EQ(longer.GetCount(), FormantFrameCount(shortSound, 44100, 5));
}

TEST(FormantAnalyzeTest, ParallelFramesEqualTheSerialTracker) {
    // At 8000 Hz the 5 ms frames are exactly 40 samples apart, so the
    // whole-sound analysis sees the frames FormantTracking::Analyze sees.
    const uint32_t fs = 8000;
    auto samples = AllPoleVowel(fs, 1.0, 120, kVowel);
    SoundMemoryStream stream(samples.data(), static_cast<uint32_t>(samples.size()),
                             WorkingFormat(1, fs));
    TFormantAnalyze formants(nullptr);
    ASSERT_TRUE(formants.AnalyzeStream(stream, 1.0, stream.GetLength(), fs));
    FormantTracking& tracking = formants.Tracking();
    auto serial = tracking.Analyze(stream, 0, 0);
    ASSERT_NE(serial, nullptr);
    ASSERT_EQ(serial->frameCount, formants.GetCount());
    for (uint32_t k = 0; k < serial->frameCount; ++k) {
        for (uint32_t j = 0; j < 4; ++j) {
            ASSERT_EQ(formants.Track(j)[k].frequency, serial->frequencies[k * 8 + j]) << k;
            ASSERT_EQ(formants.Track(j)[k].bandwidth, serial->bandwidths[k * 8 + j]) << k;
        }
        ASSERT_EQ(formants.Errors()[k], serial->errors[k]) << k;
    }
}

TEST(FormantAnalyzeTest, EscapeStopsTheWholeAnalysisAndKeepsTheTracks) {
    const uint32_t fs = 11025;
    auto samples = AllPoleVowel(fs, 2.0, 110, kVowel);
    SoundMemoryStream stream(samples.data(), static_cast<uint32_t>(samples.size()),
                             WorkingFormat(1, fs));
    TFormantAnalyze formants(nullptr);
    ASSERT_TRUE(formants.AnalyzeStream(stream, 1.0, stream.GetLength(), fs));
    const std::vector<tag_formantResult> before = formants.Track(0);
    ASSERT_GT(before.size(), 0u);
    int calls = 0;
    formants.SetProgress([&](uint64_t, uint64_t) { return ++calls < 2; });
    EXPECT_FALSE(formants.AnalyzeStream(stream, 1.0, stream.GetLength() / 2, fs));
    EXPECT_EQ(formants.GetErrorText(), "the formant analysis was stopped");
    EXPECT_EQ(formants.GetCount(), before.size());
    EXPECT_EQ(formants.Track(0)[100].frequency, before[100].frequency);
}

TEST(FormantAnalyzeTest, VoicedTestTimesAndLookups) {
    TFormantAnalyze formants(nullptr);
    formants.Resize(10);
    EXPECT_EQ(formants.FrameAtTime(7.5), 2);  // 1.5 rounds away from 0
    EXPECT_EQ(formants.FrameAtTime(7.4), 1);
    EXPECT_EQ(formants.FormantAt(10, 0).frequency, 0.0f);  // outside the tracks
    EXPECT_EQ(formants.FormantAt(0, 4).frequency, 0.0f);
    formants.SetFrameShiftMs(0);
    EXPECT_EQ(formants.FrameAtTime(7.5), 0);
    formants.SetFrameShiftMs(5);

    // Frames count as voiced in any interval, ends included.
    formants.VowelIntervals() = {{10, 20}};
    struct Case {
        uint32_t frame;
        bool voiced;
    };
    for (const Case& c : {Case{1, false}, Case{2, true}, Case{4, true}, Case{5, false}}) {
        EXPECT_EQ(formants.IsVoiced(c.frame), c.voiced) << c.frame;
    }
    formants.showUnvoicedFormants = true;
    EXPECT_TRUE(formants.IsVoiced(1));
}

TEST(FormantAnalyzeTest, ConvertsAboveTheAnalysisRateAndNeedsAChannelOfAStereoSound) {
    ts::TempDir dir;
    const std::string path = dir.File("v.wav");
    const uint32_t fs = 44100;
    ASSERT_TRUE(formanttest::WriteWave(path, SilenceThenVowel(fs, 0.2, 0.6), fs));
    Wave wave;
    ASSERT_TRUE(wave.OpenFile(path, kFileTypeWave, SoundFormat(), false)) << wave.GetErrorText();
    double ratio = 0.0;
    std::string error;
    auto analysed = MakeFormantAnalysisStream(wave, 0, {}, ratio, error);
    ASSERT_NE(analysed, nullptr) << error;
    EXPECT_EQ(analysed->GetFormat().GetSamplingRate(), 11025u);
    EXPECT_DOUBLE_EQ(ratio, 0.25);
    EXPECT_NEAR(analysed->GetLength(), wave.FrameCount() / 4.0, 64.0);

    TFormantAnalyze formants(&wave);
    ASSERT_TRUE(formants.Analyze(Scope(100, 200), 500, true)) << formants.GetErrorText();
    EXPECT_EQ(formants.GetCount(), FormantFrameCount(wave.FrameCount(), fs, 5));
    EXPECT_EQ(formants.AnalysedScope().GetLength(), wave.FrameCount());
    EXPECT_EQ(formants.RequestedScope().GetStart(), 100u);
    EXPECT_NEAR(formants.Track(1)[90].frequency, 1200.0, 60.0);

    // Two channels, none chosen: refused, nothing changed.
    const std::string stereo = dir.File("s.wav");
    ASSERT_EQ(
        ts::Run("sox -n -r 11025 -c 2 -b 16 " + ts::Quote(stereo) + " synth 0.2 sine 300 2>&1")
            .status,
        0);
    Wave two;
    ASSERT_TRUE(two.OpenFile(stereo, kFileTypeWave, SoundFormat(), false));
    TFormantAnalyze refused(&two);
    EXPECT_FALSE(refused.Analyze(Scope(), 0, true));
    EXPECT_NE(refused.GetErrorText().find("stereo"), std::string::npos);
    two.SetActiveChannel(2);
    EXPECT_TRUE(refused.Analyze(Scope(), 0, true)) << refused.GetErrorText();
}

// Synthetic vowels of known formants at F0 100-130 Hz, made by praat: the
// median error of F1-F3 and the gross errors (missing or more than 20 % off)
// over the frames away from the ends.
struct Score {
    double median[3];
    double gross[3];
};

Score ScoreVowel(const TFormantAnalyze& formants, const double (&truth)[4]) {
    Score score{};
    for (int j = 0; j < 3; ++j) {
        std::vector<double> errors;
        int gross = 0;
        for (uint32_t i = 10; i + 10 < formants.GetCount(); ++i) {
            const double e = std::fabs(formants.Track(j)[i].frequency - truth[j]);
            errors.push_back(e);
            gross += e > 0.2 * truth[j];
        }
        std::sort(errors.begin(), errors.end());
        score.median[j] = errors[errors.size() / 2];
        score.gross[j] = 100.0 * gross / errors.size();
    }
    return score;
}

TEST(FormantAnalyzeTest, PraatVowelsAgainstTheirKnownFormants) {
    REQUIRE_TOOL("praat");
    ts::TempDir dir;
    struct Case {
        const char* name;
        double formants[4];
        uint32_t rate;
        double maxGrossF3;  // %
    };
    // The 44100 Hz /a/ that praat makes has a wider third formant, whose
    // measured bandwidth passes the 250 Hz limit in about one frame in six:
    // F3 is then missing there (praat's own burg splits F1 and loses F2 on
    // the same file).
    const Case kCases[] = {
        {"a", {700, 1220, 2600, 3500}, 11025, 1.0},
        {"i", {280, 2250, 2900, 3500}, 11025, 1.0},
        {"a", {700, 1220, 2600, 3500}, 44100, 25.0},
        {"i", {280, 2250, 2900, 3500}, 44100, 1.0},
    };
    for (const Case& c : kCases) {
        const std::string label = std::string(c.name) + " at " + std::to_string(c.rate);
        const std::string path = dir.File(label + ".wav");
        ASSERT_TRUE(formanttest::PraatVowel(path, c.rate, c.formants)) << label;
        Wave wave;
        ASSERT_TRUE(wave.OpenFile(path, kFileTypeWave, SoundFormat(), false)) << label;
        TFormantAnalyze formants(&wave);
        ASSERT_TRUE(formants.Analyze(Scope(), 0, true)) << label;
        EXPECT_EQ(formants.GetRootFailures(), 0u) << label;
        const Score score = ScoreVowel(formants, c.formants);
        for (int j = 0; j < 3; ++j) {
            EXPECT_LE(score.median[j], 15.0) << label << " F" << j + 1;
            EXPECT_LE(score.gross[j], j == 2 ? c.maxGrossF3 : 1.0) << label << " F" << j + 1;
        }
    }
}

TEST(FormantAnalyzeTest, NoRootFailureOverEspeakSpeech) {
    REQUIRE_TOOL("espeak-ng");
    ts::TempDir dir;
    const std::string path = dir.File("speech.wav");
    const std::string text =
        "The north wind and the sun were disputing which was the stronger, when a traveller "
        "came along wrapped in a warm cloak. They agreed that the one who first succeeded in "
        "making the traveller take his cloak off should be considered stronger than the other.";
    ASSERT_EQ(
        ts::Run("espeak-ng -v en-us -s 150 -w " + ts::Quote(path) + " " + ts::Quote(text)).status,
        0);
    Wave wave;
    ASSERT_TRUE(wave.OpenFile(path, kFileTypeWave, SoundFormat(), false));
    uint32_t analysed = 0;
    for (uint32_t order : {16u, 24u, 32u}) {
        FormantAnalysisOptions options;
        options.order = order;
        TFormantAnalyze formants(&wave);
        formants.SetOptions(options);
        ASSERT_TRUE(formants.Analyze(Scope(), 0, true));
        analysed += formants.GetAnalysedFrames();
        EXPECT_EQ(formants.GetRootFailures(), 0u) << "order " << order;
    }
    EXPECT_GT(analysed, 5000u);
}

}  // namespace
