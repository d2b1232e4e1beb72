#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <vector>

#include "Engine/File/SndFileType.h"
#include "Engine/Stream/SoundMemoryStream.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveEditor.h"
#include "Engine/Wave/WaveObject.h"
#include "Engine/Wave/WaveTestDoubles.h"
#include "Support/TestSupport.h"

namespace ts = testsupport;
using ts::Quote;

namespace {

struct EventLog {
    std::vector<WaveEventType> events;
    void On(WaveEventType& e) { events.push_back(e); }
};

}  // namespace

TEST(Wave, OneUpdateBeginAndDataChangedPerOutermostBracket) {
    Wave wave;
    FillRamp(wave, 1, 10);
    EventLog log;
    wave.AddObserver(CallbackMethod<EventLog, WaveEventType>(&log, &EventLog::On));
    wave.BeginUpdate();
    wave.GetData().InsertSilence(2, 0, 3);
    wave.GetData().DeleteRange(Scope(0, 1), 0);
    wave.EndUpdate();
    EXPECT_EQ(log.events,
              (std::vector<WaveEventType>{WaveEventType::UpdateBegin, WaveEventType::DataChanged}));
    EXPECT_TRUE(wave.IsModified());
    log.events.clear();
    wave.SelectionScope().SetStart(3);
    wave.DisplayScope().SetLength(5);
    EXPECT_EQ(log.events, (std::vector<WaveEventType>{WaveEventType::SelectionChanged,
                                                      WaveEventType::DisplayChanged}));
    wave.RemoveObserver(CallbackMethod<EventLog, WaveEventType>(&log, &EventLog::On));
}

TEST(WaveEditableObject, PerChannelInsertAndDelete) {
    Wave wave;
    FillRamp(wave, 2, 200);
    ASSERT_TRUE(wave.GetData().InsertSilence(10, 1, 100));
    ASSERT_EQ(wave.FrameCount(), 300u);
    auto s = Samples(wave);
    EXPECT_EQ(s[2 * 9], 1009);
    EXPECT_EQ(s[2 * 10], 0);  // left shifted from frame 10
    EXPECT_EQ(s[2 * 110], 1010);
    EXPECT_EQ(s[2 * 299], 1199);
    EXPECT_EQ(s[2 * 10 + 1], -1010);  // right untouched
    EXPECT_EQ(s[2 * 199 + 1], -1199);
    EXPECT_EQ(s[2 * 200 + 1], 0);  // and silent in the new frames
    EXPECT_EQ(s[2 * 299 + 1], 0);

    Wave other;
    FillRamp(other, 2, 300);
    ASSERT_TRUE(other.GetData().DeleteRange(Scope(50, 100), 2));
    EXPECT_EQ(other.FrameCount(), 300u);
    s = Samples(other);
    EXPECT_EQ(s[2 * 50 + 1], -1150);
    EXPECT_EQ(s[2 * 199 + 1], -1299);
    EXPECT_EQ(s[2 * 200 + 1], 0);
    EXPECT_EQ(s[2 * 299 + 1], 0);
    EXPECT_EQ(s[2 * 50], 1050);  // left untouched
}

TEST(WaveEditableObject, RangesAreClampedOrRefused) {
    Wave wave;
    FillRamp(wave, 1, 100);
    EXPECT_TRUE(wave.GetData().DeleteRange(Scope(10, 0), 0));
    EXPECT_FALSE(wave.GetData().DeleteRange(Scope(100, 5), 0));
    ASSERT_TRUE(wave.GetData().DeleteRange(Scope(90, 50), 0));  // cut to the end
    EXPECT_EQ(wave.FrameCount(), 90u);
    ASSERT_TRUE(wave.GetData().InsertSilence(1000, 0, 10));  // moved to the end
    EXPECT_EQ(wave.FrameCount(), 100u);
    EXPECT_EQ(Samples(wave)[89], 1089);
    EXPECT_FALSE(wave.GetData().InsertSilence(0, 0, 0xFFFFFFFFu));  // would pass 2^32 - 1
    EXPECT_EQ(wave.FrameCount(), 100u);
}

TEST(WaveReadStream, PicksTheChosenChannel) {
    Wave wave;
    FillRamp(wave, 2, 50);
    const auto right = Samples(wave, 2);
    ASSERT_EQ(right.size(), 50u);
    EXPECT_EQ(right[7], -1007);
    auto stream = wave.GetData().OpenReadStream(Scope(10, 5), 1);
    int16_t out[8];
    int32_t got = 0;
    ASSERT_TRUE(stream->Read(out, 8, &got));
    EXPECT_EQ(got, 5);
    EXPECT_EQ(out[0], 1010);
    ASSERT_TRUE(stream->Read(out, 8, &got));
    EXPECT_EQ(got, 0);
    EXPECT_TRUE(stream->Seek(0, 2));  // the end itself
    EXPECT_FALSE(stream->Seek(1, 2));
}

TEST(TWaveEditor, ResizeSelectionCases) {
    struct Case {
        const char* name;
        uint32_t start, length, frames;
        uint32_t expectedCount;
    };
    const Case cases[] = {
        {"empty selection to 0 changes nothing", 100, 0, 0, 1000},
        {"500 frames removed", 100, 500, 0, 500},
        {"cursor grows by 800", 100, 0, 800, 1800},
        {"trimmed to 200", 100, 500, 200, 700},
    };
    for (const Case& c : cases) {
        Wave wave;
        FillRamp(wave, 1, 1000);
        TWaveEditor editor(wave);
        wave.SelectionScope().SetStart(c.start);
        wave.SelectionScope().SetLength(c.length);
        ASSERT_TRUE(editor.ResizeSelection(c.frames)) << c.name;
        EXPECT_EQ(wave.FrameCount(), c.expectedCount) << c.name;
        EXPECT_EQ(wave.SelectionScope().GetLength(), c.frames) << c.name;
        const auto s = Samples(wave);
        EXPECT_EQ(s[99], 1099) << c.name;
        if (c.frames > c.length) {
            EXPECT_EQ(s[100 + c.length], 0) << c.name;  // the silence follows the kept part
        }
        EXPECT_EQ(s.back(), 1999) << c.name;
    }
}

TEST(TWaveEditor, UndoRestoresExactlyOnce) {
    Wave wave;
    FillRamp(wave, 2, 5000);
    const auto before = Samples(wave);
    TWaveEditor editor(wave);
    EXPECT_FALSE(editor.CanUndo());
    wave.SelectionScope().SetStart(100);
    wave.SelectionScope().SetLength(1000);
    ASSERT_TRUE(editor.Delete());
    EXPECT_EQ(wave.FrameCount(), 4000u);
    ASSERT_TRUE(editor.CanUndo());
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(Samples(wave), before);
    EXPECT_TRUE(wave.IsModified());
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_FALSE(editor.Undo());
    // A second edit after the undo reuses the spare snapshot and undoes too.
    ASSERT_TRUE(editor.ResizeSelection(3000));
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(Samples(wave), before);

    editor.SetUndoEnabled(false);
    ASSERT_TRUE(editor.Delete());
    EXPECT_FALSE(editor.CanUndo());
}

TEST(TWaveEditor, UndoSuspensionDiscardsTheSnapshotAndRestoresTheSetting) {
    Wave wave;
    FillRamp(wave, 1, 100);
    TWaveEditor editor(wave);
    wave.SelectionScope().SetLength(10);
    ASSERT_TRUE(editor.Delete());
    ASSERT_TRUE(editor.CanUndo());
    {
        auto guard = editor.SuspendUndo();
        EXPECT_FALSE(editor.IsUndoEnabled());
        EXPECT_FALSE(editor.CanUndo());
        wave.SelectionScope().SetLength(10);
        ASSERT_TRUE(editor.Delete());
        EXPECT_FALSE(editor.CanUndo());
    }
    EXPECT_TRUE(editor.IsUndoEnabled());
}

namespace {

std::string MakeWithSox(const ts::TempDir& dir, const std::string& name,
                        const std::string& options) {
    const std::string path = dir.File(name);
    ts::Run("sox -n -r 8000 -c 2 " + options + " " + Quote(path) +
            " synth 0.25 sine 300 sine 500 2>/dev/null");
    return path;
}

}  // namespace

// Every type loads and saves as every other type; the samples agree with
// sox's reading of the source (within one step where the working format
// requantises).
TEST(Wave, LoadsAndSavesEveryTypeAsEveryOther) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    struct Source {
        const char* name;
        std::string path;
        int type;
        int tolerance;
    };
    const Source sources[] = {
        {"wav 16", MakeWithSox(dir, "a.wav", "-b 16"), kFileTypeWave, 0},
        {"wav mu-law", MakeWithSox(dir, "u.wav", "-e u-law"), kFileTypeWave, 0},
        {"wav 24", MakeWithSox(dir, "b.wav", "-b 24"), kFileTypeWave, 1},
        {"wav float", MakeWithSox(dir, "f.wav", "-e floating-point -b 32"), kFileTypeWave, 1},
        {"aiff", MakeWithSox(dir, "c.aiff", "-b 16"), kFileTypeAiff, 0},
        {"au", MakeWithSox(dir, "d.au", "-b 16"), kFileTypeAU, 0},
    };
    const int targets[] = {kFileTypeWave, kFileTypeAiff, kFileTypeAU, kFileTypeNsp, kFileTypeRaw};
    for (const Source& s : sources) {
        const auto expected = ts::SoxSamples16(s.path);
        Wave wave;
        ASSERT_TRUE(wave.OpenFile(s.path, s.type, SoundFormat(), false))
            << s.name << ": " << wave.GetErrorText();
        const auto loaded = Samples(wave);
        ASSERT_EQ(loaded.size(), expected.size()) << s.name;
        for (size_t i = 0; i < loaded.size(); ++i) {
            ASSERT_NEAR(loaded[i], expected[i], s.tolerance) << s.name << " sample " << i;
        }
        for (int target : targets) {
            const std::string out = dir.File(std::string("out.") + FileTypeKey(target));
            const SoundFormat format = SaveFormatFor(target, 0, wave.GetWorkingFormat());
            ASSERT_TRUE(wave.SaveFile(out, target, format))
                << s.name << " as " << FileTypeKey(target) << ": " << wave.GetErrorText();
            EXPECT_FALSE(wave.IsModified());
            EXPECT_EQ(wave.GetFileType(), target);
            EXPECT_EQ(Samples(wave), loaded) << s.name << " as " << FileTypeKey(target);
            if (target != kFileTypeNsp && target != kFileTypeRaw) {
                EXPECT_EQ(ts::SoxSamples16(out), loaded) << s.name << " as " << FileTypeKey(target);
            }
        }
    }
}

TEST(Wave, SavingAsMuLawContinuesWithTheSamplesAsSaved) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    Wave wave;
    FillRamp(wave, 1, 2000);
    const std::string out = dir.File("u.wav");
    const SoundFormat mulaw(SoundEncoding::MuLaw, ByteOrder::LittleEndian, 1, 8000, 8);
    ASSERT_TRUE(wave.SaveFile(out, kFileTypeWave, mulaw)) << wave.GetErrorText();
    EXPECT_EQ(wave.GetFileFormat().GetEncoding(), SoundEncoding::MuLaw);
    EXPECT_EQ(Samples(wave), ts::SoxSamples16(out));
    EXPECT_NE(Samples(wave)[1999], 2999);  // requantised
}

TEST(Wave, RefusesMoreThanTwoChannels) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    const std::string path = dir.File("quad.wav");
    ts::Run("sox -n -r 8000 -c 4 " + Quote(path) + " synth 0.1 sine 300");
    Wave wave;
    EXPECT_FALSE(wave.OpenFile(path, kFileTypeWave, SoundFormat(), false));
    EXPECT_NE(wave.GetErrorText().find("4 channels"), std::string::npos) << wave.GetErrorText();
}

TEST(Wave, AFullDiskSaveKeepsTheOldFileAndTheDocument) {
    ts::TempDir dir;
    const std::string path = dir.File("keep.wav");
    Wave wave;
    FillRamp(wave, 2, 100000);
    ASSERT_TRUE(wave.SaveFile(path, kFileTypeWave, wave.GetWorkingFormat()));
    const auto oldBytes = ts::ReadFileBytes(path);
    wave.SelectionScope().SetStart(0);
    wave.SelectionScope().SetLength(10);
    TWaveEditor editor(wave);
    ASSERT_TRUE(editor.ResizeSelection(100000));  // now twice as long
    const auto edited = Samples(wave);

    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved_ok = wave.SaveFile(path, kFileTypeWave, wave.GetWorkingFormat());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(wave.GetErrorCode(), EFBIG) << wave.GetErrorText();
    EXPECT_EQ(ts::ReadFileBytes(path), oldBytes);
    EXPECT_EQ(Samples(wave), edited);
    EXPECT_TRUE(wave.IsModified());
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1u);  // no temporary file left behind
}

TEST(Wave, ReadOnlyDocumentsStreamFromTheFileAndRefuseEdits) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    const std::string path = MakeWithSox(dir, "ro.wav", "-e u-law");
    Wave wave;
    ASSERT_TRUE(wave.OpenFile(path, kFileTypeWave, SoundFormat(), true)) << wave.GetErrorText();
    EXPECT_TRUE(wave.IsReadOnly());
    EXPECT_EQ(Samples(wave), ts::SoxSamples16(path));
    EXPECT_EQ(Samples(wave, 2).size(), wave.FrameCount());
    TWaveEditor editor(wave);
    wave.SelectionScope().SetLength(10);
    EXPECT_FALSE(editor.Delete());
    EXPECT_FALSE(wave.GetData().InsertSilence(0, 0, 5));
    // Saving over the very file it streams from is safe.
    ASSERT_TRUE(wave.SaveFile(path, kFileTypeWave, WorkingFormat(2, 8000))) << wave.GetErrorText();
    EXPECT_EQ(Samples(wave), ts::SoxSamples16(path));
}

TEST(Wave, RevisionGrowsWithEveryFinishedChangeAndChannelSwitchOnly) {
    Wave wave;
    FillRamp(wave, 2, 100);
    EventLog log;
    wave.AddObserver(CallbackMethod<EventLog, WaveEventType>(&log, &EventLog::On));
    const uint64_t first = wave.GetRevision();

    // Nested brackets finish one change.
    wave.BeginUpdate();
    wave.BeginUpdate();
    wave.GetData().InsertSilence(2, 0, 3);
    wave.EndUpdate();
    EXPECT_EQ(wave.GetRevision(), first) << "inner bracket closed";
    wave.EndUpdate();
    EXPECT_EQ(wave.GetRevision(), first + 1);

    // Scopes are views on the sound, not changes of it.
    wave.SelectionScope().SetStart(3);
    wave.DisplayScope().SetLength(5);
    EXPECT_EQ(wave.GetRevision(), first + 1);

    log.events.clear();
    wave.SetActiveChannel(wave.GetActiveChannel());
    EXPECT_EQ(wave.GetRevision(), first + 1) << "same channel again";
    EXPECT_TRUE(log.events.empty());
    wave.SetActiveChannel(1);
    EXPECT_EQ(wave.GetRevision(), first + 2);
    EXPECT_EQ(log.events, std::vector<WaveEventType>{WaveEventType::ChannelChanged});
    wave.RemoveObserver(CallbackMethod<EventLog, WaveEventType>(&log, &EventLog::On));
}

namespace {

// A source that notes the document's length each time a block is read from
// it, so a test sees whether the insert had made room before the sound was
// read to its end.
class ProbedSource : public SoundMemoryStream {
public:
    ProbedSource(const SoundFormat& f, Wave& wave_) : SoundMemoryStream(f), wave(wave_) {}
    bool Read(void* buffer, uint32_t frames, int32_t* framesRead) override {
        lengthsSeen.push_back(wave.FrameCount());
        return SoundMemoryStream::Read(buffer, frames, framesRead);
    }
    Wave& wave;
    std::vector<uint32_t> lengthsSeen;
};

}  // namespace

// A long insert is converted block by block straight into the gap it makes,
// never into a second copy first; unsigned 8-bit input reaches the working
// format exactly, whole or into one channel, and a cancel leaves the sound
// as it was.
TEST(WaveEditableObject, InsertFromConvertsBlockByBlockIntoTheGap) {
    struct Case {
        const char* name;
        uint16_t documentChannels;
        int channel;
        bool cancel;
    };
    const Case cases[] = {
        {"mono", 1, 0, false},
        {"right channel of stereo", 2, 2, false},
        {"cancelled, mono", 1, 0, true},
        {"cancelled, left channel of stereo", 2, 1, true},
    };
    // More than two blocks of 4 MiB of working data, even in stereo.
    const uint32_t count = 2500000;
    for (const Case& c : cases) {
        Wave wave;
        FillRamp(wave, c.documentChannels, 100);
        const auto before = Samples(wave);
        const SoundFormat u8(SoundEncoding::UnsignedPCM, ByteOrder::LittleEndian, 1, 8000, 8);
        ProbedSource source(u8, wave);
        source.SetLength(count);
        auto* bytes = static_cast<uint8_t*>(source.GetBuffer());
        for (uint32_t i = 0; i < count; ++i)
            bytes[i] = static_cast<uint8_t>(i * 7);
        const auto stop = [&](const ProgressCallbackParams& p) {
            if (c.cancel && p.done > 0)
                wave.Cancel();
        };
        struct Relay {
            std::function<void(const ProgressCallbackParams&)> f;
            void On(ProgressCallbackParams& p) { f(p); }
        } relay{stop};
        const auto observer = CallbackMethod<Relay, ProgressCallbackParams>(&relay, &Relay::On);
        wave.AddProgressObserver(observer);
        const bool ok = wave.GetData().InsertFrom(source, 40, c.channel);
        wave.RemoveProgressObserver(observer);
        wave.ClearCancel();
        ASSERT_GE(source.lengthsSeen.size(), c.cancel ? 1u : 3u) << c.name;
        EXPECT_EQ(source.lengthsSeen.front(), 100u + count) << c.name << ": room made first";
        if (c.cancel) {
            EXPECT_FALSE(ok) << c.name;
            EXPECT_EQ(wave.FrameCount(), 100u) << c.name;
            EXPECT_EQ(Samples(wave), before) << c.name;
            continue;
        }
        ASSERT_TRUE(ok) << c.name << ": " << wave.GetErrorText();
        ASSERT_EQ(wave.FrameCount(), 100u + count) << c.name;
        const auto inserted = Samples(wave, c.channel);
        const uint16_t step = c.channel == 0 ? c.documentChannels : 1;
        EXPECT_EQ(inserted[39 * step], 1039 * (c.channel == 2 ? -1 : 1)) << c.name;
        for (uint32_t i = 0; i < count; i += 997) {
            ASSERT_EQ(inserted[(40 + i) * step], (static_cast<uint8_t>(i * 7) - 128) * 256)
                << c.name << " frame " << i;
        }
        EXPECT_EQ(inserted[(40 + count) * step], 1040 * (c.channel == 2 ? -1 : 1)) << c.name;
    }
}
