#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <string>
#include <vector>

#include "Engine/Analysis/FZeroPlotObject.h"
#include "Engine/Convert/FIRFilter.h"
#include "Engine/Wave/FilterKernels.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"
#include "Support/TestSupport.h"

namespace ts = testsupport;

namespace {

// Puts the samples (interleaved when stereo) into a new document.
void FillWave(Wave& wave, uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples) {
    const uint32_t frames = static_cast<uint32_t>(samples.size() / channels);
    wave.NewSound(WorkingFormat(channels, rate));
    wave.GetData().InsertSilence(0, 0, frames);
    auto* s =
        reinterpret_cast<int16_t*>(static_cast<WaveEditableObject&>(wave.GetData()).Samples());
    std::copy(samples.begin(), samples.end(), s);
    wave.SetModified(false);
}

// A band-limited buzz of the given F0 (harmonics below 1 kHz), or silence
// for f0 = 0.
void AppendTone(std::vector<int16_t>& out, uint32_t rate, double f0, double seconds) {
    const size_t n = static_cast<size_t>(rate * seconds);
    for (size_t i = 0; i < n; ++i) {
        double v = 0;
        for (int h = 1; f0 > 0 && h * f0 < 1000; ++h) {
            v += std::sin(2 * M_PI * h * f0 * i / rate) / h;
        }
        out.push_back(static_cast<int16_t>(std::lround(v * 6000)));
    }
}

class RecordingProgress : public AnalysisProgress {
public:
    int stopAfter = -1;  // updates before Esc, -1 never
    std::string caption;
    uint64_t maximum = 0, last = 0;
    int updates = 0, hides = 0;
    void Show(const std::string& c, uint64_t m) override {
        caption = c;
        maximum = m;
    }
    bool Update(uint64_t position) override {
        last = position;
        return stopAfter < 0 || ++updates <= stopAfter;
    }
    void Hide() override { ++hides; }
};

}  // namespace

TEST(FZeroPlotObject, LayoutFollowsTheSound) {
    struct Case {
        const char* name;
        uint32_t frames;
        int channels, selected;
        size_t records;
        int active;
    };
    const Case cases[] = {
        {"1 s mono", 11025, 1, 0, 100, 0},
        {"1.005 s mono", 11080, 1, 0, 101, 0},
        {"stereo, both selected", 11025, 2, 0, 100, 0},
        {"stereo, left", 11025, 2, 1, 100, 0},
        {"stereo, right", 11025, 2, 2, 100, 1},
    };
    for (const Case& c : cases) {
        FZeroPlotObject track;
        FZeroSoundLayout sound{11025, c.frames, c.channels, c.selected};
        EXPECT_TRUE(track.EnsureLayout(sound, false)) << c.name;
        EXPECT_EQ(track.GetActiveChannel(), c.active) << c.name;
        EXPECT_EQ(track.GetChannelCount(), c.channels) << c.name;
        for (int ch = 0; ch < c.channels; ++ch) {
            ASSERT_EQ(track.Records(ch).size(), c.records) << c.name;
            EXPECT_EQ(track.Records(ch).back().timeMs, static_cast<int>(c.records - 1) * 10);
            EXPECT_EQ(track.Records(ch).back().flag, -1);
            EXPECT_EQ(track.Records(ch).back().f0, -1.0f);
        }
        // A fitting track is kept unless forced.
        track.Records(0)[3].flag = 2;
        EXPECT_FALSE(track.EnsureLayout(sound, false)) << c.name;
        EXPECT_EQ(track.Records(0)[3].flag, 2) << c.name;
        EXPECT_TRUE(track.EnsureLayout(sound, true)) << c.name;
        EXPECT_EQ(track.Records(0)[3].flag, -1) << c.name;
    }
    // A second channel shorter than the first does not fit.
    FZeroPlotObject track;
    FZeroSoundLayout stereo{11025, 11025, 2, 2};
    track.EnsureLayout(stereo, false);
    track.Records(1).pop_back();
    EXPECT_TRUE(track.EnsureLayout(stereo, false));
    EXPECT_EQ(track.Records(1).size(), 100u);
}

TEST(FZeroPlotObject, SetFlagStaysInsideTheRecords) {
    FZeroPlotObject track;
    track.EnsureLayout({11025, 11025, 2, 2}, false);
    track.Records(1).resize(50);  // as a short channel would be
    EXPECT_TRUE(track.SetFlag(45, 200, FZeroFlag::OneBand));
    EXPECT_EQ(track.Records(1).size(), 50u);
    EXPECT_EQ(track.Records(1)[49].flag, 3);
    EXPECT_EQ(track.Records(1)[44].flag, -1);
    EXPECT_FALSE(track.SetFlag(50, 60, FZeroFlag::Voiced));
    EXPECT_TRUE(track.IsModified());
}

// Voiced stretches get their F0 and the voiced flag; the silence between
// them is not analysed and stays unknown; frames outside the range keep
// what they held.
TEST(FZeroPlotObject, FullAnalysisOfARange) {
    for (const uint32_t rate : {11025u, 44100u}) {
        std::vector<int16_t> samples;
        AppendTone(samples, rate, 0, 0.3);
        AppendTone(samples, rate, 150, 0.5);
        AppendTone(samples, rate, 0, 0.4);
        AppendTone(samples, rate, 220, 0.5);
        AppendTone(samples, rate, 0, 0.3);
        Wave wave;
        FillWave(wave, 1, rate, samples);
        FZeroPlotObject track;
        track.EnsureLayout(FZeroSoundLayout::Of(wave), false);
        track.SetFlag(0, 19, FZeroFlag::F0Invisible);     // before the range
        track.SetFlag(190, 199, FZeroFlag::F0Invisible);  // after it
        RecordingProgress progress;
        float largest = 0;
        const Scope range(static_cast<uint32_t>(0.2 * rate), static_cast<uint32_t>(1.7 * rate));
        ASSERT_EQ(track.AnalyzeAll(wave, FZeroAnalysisSettings{}, range, &progress, largest),
                  FZeroRunStatus::Done);
        EXPECT_EQ(progress.caption, "基本周波数分析");
        EXPECT_EQ(progress.maximum, 170u);
        EXPECT_EQ(progress.hides, 1);
        const FZeroRecords& r = track.ActiveRecords();
        ASSERT_EQ(r.size(), 200u);
        for (int j = 0; j < 20; ++j) {
            EXPECT_EQ(r[j].flag, 2) << rate << " Hz, frame " << j;
        }
        for (int j = 190; j < 200; ++j) {
            EXPECT_EQ(r[j].flag, 2) << rate << " Hz, frame " << j;
        }
        auto expectVoiced = [&](int from, int to, double f0) {
            for (int j = from; j < to; ++j) {
                EXPECT_EQ(r[j].flag, 1) << rate << " Hz, frame " << j;
                EXPECT_NEAR(r[j].f0, f0, f0 * 0.01) << rate << " Hz, frame " << j;
            }
        };
        expectVoiced(33, 78, 150);
        expectVoiced(123, 168, 220);
        for (int j = 90; j < 110; ++j) {
            EXPECT_EQ(r[j].flag, -1) << rate << " Hz, frame " << j;
        }
        // A frame at the edge of the 220 Hz stretch may score a little higher.
        EXPECT_GE(largest, 218);
        EXPECT_LE(largest, 260);
        EXPECT_EQ(track.GetMaxF0(), largest);
        EXPECT_TRUE(track.IsModified());
    }
}

TEST(FZeroPlotObject, EscStopsTheFullAnalysis) {
    std::vector<int16_t> samples;
    for (int k = 0; k < 6; ++k) {
        AppendTone(samples, 11025, 150, 0.5);
        AppendTone(samples, 11025, 0, 0.3);
    }
    Wave wave;
    FillWave(wave, 1, 11025, samples);
    FZeroPlotObject track;
    RecordingProgress progress;
    progress.stopAfter = 0;
    float largest = 0;
    EXPECT_EQ(track.AnalyzeAll(wave, FZeroAnalysisSettings{}, Scope(0, wave.FrameCount()),
                               &progress, largest),
              FZeroRunStatus::Stopped);
    EXPECT_EQ(progress.hides, 1);
    // The last stretch was never reached.
    EXPECT_EQ(track.ActiveRecords()[460].flag, -1);
}

TEST(FZeroPlotObject, RecalculateInsideARectangle) {
    std::vector<int16_t> samples;
    AppendTone(samples, 11025, 300, 1.0);
    Wave wave;
    FillWave(wave, 1, 11025, samples);
    FZeroPlotObject track;
    track.EnsureLayout(FZeroSoundLayout::Of(wave), false);
    float largest = 0;
    // Searching 100-200 Hz finds the octave below the 300 Hz tone.
    RecordingProgress progress;
    ASSERT_EQ(
        track.Recalculate(wave, FZeroAnalysisSettings{}, 40, 59, 100, 200, &progress, largest),
        FZeroRunStatus::Done);
    EXPECT_EQ(progress.maximum, 20u);
    const FZeroRecords& r = track.ActiveRecords();
    for (int j = 0; j < 100; ++j) {
        if (j >= 40 && j <= 59) {
            EXPECT_NEAR(r[j].f0, 150, 2) << j;
            EXPECT_EQ(r[j].flag, 1) << j;
        } else {
            EXPECT_EQ(r[j].flag, -1) << j;
            EXPECT_EQ(r[j].f0, -1.0f) << j;
        }
    }
    // A band of zero height tries no lag: unvoiced without F0.
    ASSERT_EQ(track.Recalculate(wave, FZeroAnalysisSettings{}, 10, 12, 300, 300, nullptr, largest),
              FZeroRunStatus::Done);
    for (int j = 10; j <= 12; ++j) {
        EXPECT_EQ(r[j].flag, 0) << j;
        EXPECT_EQ(r[j].f0, -1.0f) << j;
    }
    EXPECT_EQ(track.Recalculate(wave, FZeroAnalysisSettings{}, 10, 12, 0, 300, nullptr, largest),
              FZeroRunStatus::Failed);
    EXPECT_EQ(
        track.Recalculate(wave, FZeroAnalysisSettings{}, 100, 120, 100, 300, nullptr, largest),
        FZeroRunStatus::Failed);
}

TEST(FZeroPlotObject, DisplayMaximumAfterAnAnalysis) {
    struct Case {
        float f0;
        int32_t current, expected;
    };
    const Case cases[] = {{520, 450, 1000}, {1450, 450, 2000}, {400, 450, 450}, {450, 450, 450}};
    for (const Case& c : cases) {
        EXPECT_EQ(FZeroPlotObject::RaisedDisplayMaxHz(c.f0, c.current), c.expected) << c.f0;
    }
}

// A load replaces the track only when the file fits the sound and the
// page's frame shift; otherwise it says why and the track stays.
TEST(FZeroPlotObject, LoadsThatDoNotFitLeaveTheTrack) {
    ts::TempDir dir;
    const FZeroSoundLayout mono{8000, 8000, 1, 0}, stereo{8000, 8000, 2, 1};
    FZeroPlotObject source;
    source.EnsureLayout(mono, false);
    source.SetFlag(0, 99, FZeroFlag::Voiced);
    ASSERT_TRUE(source.SaveBinary(dir.File("mono.xf0")));
    ASSERT_TRUE(source.SaveText(dir.File("mono.txt")));
    source.SetFrameShiftMs(5);
    source.EnsureLayout(mono, false);
    ASSERT_TRUE(source.SaveBinary(dir.File("shift5.xf0")));
    ASSERT_TRUE(source.SaveText(dir.File("shift5.txt")));
    // A stereo file whose last record is missing: channel 2 is one short.
    source.SetFrameShiftMs(10);
    source.EnsureLayout(stereo, false);
    ASSERT_TRUE(source.SaveBinary(dir.File("truncated.xf0")));
    auto bytes = ts::ReadFileBytes(dir.File("truncated.xf0"));
    bytes.resize(bytes.size() - 12);
    ASSERT_TRUE(ts::WriteFileBytes(dir.File("truncated.xf0"), bytes));

    struct Case {
        const char* name;
        std::string file;
        bool binary;
        FZeroSoundLayout sound;
        bool loads;
        const char* message;
    };
    const Case cases[] = {
        {"binary", dir.File("mono.xf0"), true, mono, true, ""},
        {"text", dir.File("mono.txt"), false, mono, true, ""},
        {"binary of another shift", dir.File("shift5.xf0"), true, mono, false, "every 5 ms"},
        {"text of another shift", dir.File("shift5.txt"), false, mono, false, "every 5 ms"},
        {"binary of a longer sound",
         dir.File("mono.xf0"),
         true,
         {8000, 4000, 1, 0},
         false,
         "frames"},
        {"mono file for a stereo sound", dir.File("mono.xf0"), true, stereo, false, "channel"},
        {"truncated stereo", dir.File("truncated.xf0"), true, stereo, false, "channel 2"},
    };
    for (const Case& c : cases) {
        FZeroPlotObject track;
        track.EnsureLayout(c.sound, false);
        track.SetFlag(0, 0, FZeroFlag::OneBand);
        track.SetModified(true);
        const bool loaded =
            c.binary ? track.LoadBinary(c.file, c.sound) : track.LoadText(c.file, c.sound);
        EXPECT_EQ(loaded, c.loads) << c.name;
        if (loaded) {
            EXPECT_EQ(track.ActiveRecords()[0].flag, 1) << c.name;
            EXPECT_EQ(track.GetFileName(), c.file) << c.name;
            EXPECT_EQ(track.GetFileType(), c.binary ? FZeroFileType::Binary : FZeroFileType::Text);
            EXPECT_FALSE(track.IsModified()) << c.name;
        } else {
            EXPECT_NE(track.GetErrorText().find(c.message), std::string::npos)
                << c.name << ": " << track.GetErrorText();
            EXPECT_EQ(track.ActiveRecords()[0].flag, 3) << c.name;
            EXPECT_TRUE(track.GetFileName().empty()) << c.name;
            EXPECT_TRUE(track.IsModified()) << c.name;
        }
    }
}

TEST(FZeroPlotObject, AFailedSaveKeepsTheNameAndTheModifiedFlag) {
    ts::TempDir dir;
    FZeroPlotObject track;
    track.EnsureLayout({8000, 8000, 1, 0}, false);
    track.SetModified(true);
    ASSERT_TRUE(ts::Run("mkdir " + ts::Quote(dir.File("taken.xf0"))).status == 0);
    EXPECT_FALSE(track.SaveBinary(dir.File("taken.xf0")));
    EXPECT_FALSE(track.GetErrorText().empty());
    EXPECT_TRUE(track.GetFileName().empty());
    EXPECT_TRUE(track.IsModified());
    EXPECT_EQ(track.GetFileType(), FZeroFileType::None);
    EXPECT_EQ(ts::Run("test -d " + ts::Quote(dir.File("taken.xf0"))).status, 0);
}

// A write that fails half-way (here: past the file size limit) reports the
// failure and leaves the previous file as it was.
TEST(FZeroPlotObject, AFailedWriteKeepsThePreviousFile) {
    ts::TempDir dir;
    const std::string path = dir.File("f0.xf0");
    FZeroPlotObject small;
    small.EnsureLayout({8000, 800, 1, 0}, false);
    ASSERT_TRUE(small.SaveBinary(path));
    const auto before = ts::ReadFileBytes(path);
    FZeroPlotObject large;
    large.EnsureLayout({8000, 80000, 1, 0}, false);
    large.SetModified(true);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool saved = large.SaveBinary(path);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(large.GetErrorText().empty());
    EXPECT_TRUE(large.IsModified());
    EXPECT_EQ(ts::ReadFileBytes(path), before);
    EXPECT_EQ(ts::Run("ls -A " + ts::Quote(dir.Path())).out, "f0.xf0\n");
}

// The prefilter of the analysis (CalcMaxHz to CalcMaxHz + 100 Hz, 3 dB
// ripple, 60 dB) is long enough to run through transforms: it stays within
// one step of the plain sum, and the overshoot of a full-scale square wave
// saturates instead of wrapping to the other sign.
TEST(FZeroPlotObject, ThePrefilterSaturatesAndMatchesThePlainSum) {
    for (const uint32_t rate : {11025u, 44100u}) {
        std::vector<int16_t> square;
        for (uint32_t i = 0; i < rate / 2; ++i) {
            square.push_back((i / (rate / 300)) % 2 == 0 ? int16_t{32767} : int16_t{-32768});
        }
        FilterKernelParams p;
        p.samplingRate = rate;
        p.cutoffHz = 450;
        p.edgeHz = 450 + FZeroPlotObject::kPrefilterTransitionHz;
        p.rippleDb = FZeroPlotObject::kPrefilterRippleDb;
        p.gainDb = FZeroPlotObject::kPrefilterAttenuationDb;
        std::vector<int16_t> fast = square;
        ASSERT_TRUE(FilterLowpass(fast.data(), static_cast<uint32_t>(fast.size()), p));
        const FIRFilterCoefficients taps(FIRFilterCoefficients::LowPass, rate, p.cutoffHz, p.edgeHz,
                                         p.rippleDb, p.gainDb);
        ASSERT_GT(taps.Count(), FIRFilter::kDirectMaxTaps);
        std::vector<int16_t> plain(square.size());
        FIRFilter::ApplyReference(taps, static_cast<uint32_t>(square.size()), square.data(),
                                  plain.data());
        int worst = 0, wrapped = 0, saturated = 0;
        for (size_t i = 0; i < square.size(); ++i) {
            worst = std::max(worst, std::abs(fast[i] - plain[i]));
            // Where the sum overshoots full scale the output sits at the
            // limit of the input's sign; a wrap would flip it.
            saturated += fast[i] == 32767 || fast[i] == -32768;
            wrapped += std::abs(plain[i]) >= 30000 && (fast[i] > 0) != (plain[i] > 0);
        }
        EXPECT_GT(saturated, 0) << rate << " Hz";
        EXPECT_LE(worst, 1) << rate << " Hz";
        EXPECT_EQ(wrapped, 0) << rate << " Hz";
    }
}
