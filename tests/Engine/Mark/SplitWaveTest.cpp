#include "Engine/Mark/SplitWave.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>

#include "Engine/File/SndFileType.h"
#include "Engine/Mark/MarkObject.h"
#include "Engine/Mark/MarkTestSupport.h"
#include "Engine/Wave/Wave.h"
#include "Support/TestSupport.h"

namespace ts = testsupport;
using marktest::Format;

namespace {

// sox runs through bash for its process substitutions.
ts::CommandResult Bash(const std::string& command) {
    return ts::Run("bash -c " + ts::Quote(command));
}

struct Cut {
    uint32_t from;
    uint32_t to;
};

// A sound made by sox, opened as the editor opens it, with marks
// (position, length, channel).
struct SplitFixture {
    SplitFixture(uint16_t channels, uint32_t frames, const std::string& type = "wav") {
        source = dir.File("in." + type);
        const std::string length = std::to_string(frames) + "s";
        const std::string synth = channels == 2 ? "synth " + length + " sine 300 sine 700"
                                                : "synth " + length + " sine 300";
        EXPECT_EQ(ts::Run("sox -r 16000 -n -b 16 -c " + std::to_string(channels) + " " +
                          ts::Quote(source) + " " + synth + " vol 0.5 2>/dev/null")
                      .status,
                  0);
        EXPECT_TRUE(wave.OpenFile(source, FileTypeIdFromPath(source), SoundFormat(), true))
            << wave.GetErrorText();
        marks = std::make_unique<MarkObject>(wave.GetWorkingFormat());
        out = dir.File("out");
        std::filesystem::create_directory(out);
        split.SetFolder(out);
        split.SetBaseName("cut");
        split.SetExtension("wav");
        split.SetFileType(SplitFileType::Wave);
    }
    void Mark(uint32_t position, uint32_t length = 0, int32_t channel = 0) {
        ASSERT_NE(marks->AddMark(channel, position, "", 0, false), nullptr);
        marks->Item(marks->FindExact(position))->SetLength(length);
    }
    // Every file of the run holds exactly what sox trims from the source
    // (remixed to the one channel cut).
    void ExpectFiles(const std::vector<Cut>& cuts, const std::string& name, int channel = 0) {
        size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(out)) {
            (void)entry;
            ++count;
        }
        EXPECT_EQ(count, cuts.size()) << name;
        for (size_t k = 0; k < cuts.size(); ++k) {
            const std::string file = split.FileName(static_cast<int32_t>(k + 1));
            const auto frames = ts::Run("soxi -s " + ts::Quote(file));
            EXPECT_EQ(frames.out, std::to_string(cuts[k].to - cuts[k].from) + "\n")
                << name << " " << file;
            const std::string remix = channel == 0 ? "" : " remix " + std::to_string(channel);
            const auto same =
                Bash("cmp <(sox " + ts::Quote(source) + " -t s16 - trim " +
                     std::to_string(cuts[k].from) + "s =" + std::to_string(cuts[k].to) + "s" +
                     remix + ") <(sox " + ts::Quote(file) + " -t s16 -) && echo same");
            EXPECT_EQ(same.out, "same\n") << name << " " << file;
        }
    }
    ts::TempDir dir;
    std::string source;
    std::string out;
    Wave wave;
    std::unique_ptr<MarkObject> marks;
    CSplitWave split;
};

}  // namespace

TEST(SplitWave, EachWayCutsWhatSoxTrims) {
    REQUIRE_TOOL("sox");
    struct Case {
        const char* name;
        SplitMode mode;
        double marginMs;
        std::vector<Cut> cuts;
    };
    // Marks at 100, 400 (length 500) and 700 of 1000 frames at 16 kHz.
    const Case cases[] = {
        {"at every mark", SplitMode::AtEveryMark, 0, {{100, 400}, {400, 700}, {700, 1000}}},
        {"between pairs: 700 is left alone", SplitMode::BetweenPairs, 0, {{100, 400}}},
        {"margins stop at both ends",
         SplitMode::AtEveryMark,
         10,
         {{0, 560}, {240, 860}, {540, 1000}}},
        // 400 + 500 runs to 900; the margin of 160 frames is clipped at 1000.
        {"period marks", SplitMode::PeriodMarks, 10, {{240, 1000}}},
    };
    for (const Case& c : cases) {
        SplitFixture f(1, 1000);
        f.Mark(100);
        f.Mark(400, 500);
        f.Mark(700);
        f.split.SetMode(c.mode);
        f.split.SetMargin(c.marginMs);
        int32_t files = 0;
        uint64_t bytes = 0;
        ASSERT_TRUE(f.split.Run(f.wave, *f.marks, false, files, bytes)) << f.split.GetErrorText();
        EXPECT_EQ(files, static_cast<int32_t>(c.cuts.size())) << c.name;
        f.ExpectFiles(c.cuts, c.name);
    }
}

TEST(SplitWave, StereoCutsOnlyTheActiveChannelsMarks) {
    REQUIRE_TOOL("sox");
    struct Case {
        const char* name;
        int activeChannel;
        std::vector<Cut> cuts;
    };
    const Case cases[] = {
        {"right channel: one-channel files", 2, {{200, 600}, {600, 1000}}},
        {"all channels: only channel-0 marks, stereo files", 0, {{100, 1000}}},
    };
    for (const Case& c : cases) {
        SplitFixture f(2, 1000);
        f.Mark(100, 0, 0);
        f.Mark(200, 0, 2);
        f.Mark(300, 0, 1);
        f.Mark(600, 0, 2);
        f.wave.SetActiveChannel(c.activeChannel);
        int32_t files = 0;
        uint64_t bytes = 0;
        ASSERT_TRUE(f.split.Run(f.wave, *f.marks, false, files, bytes)) << c.name;
        f.ExpectFiles(c.cuts, c.name, c.activeChannel);
    }
    SplitFixture f(2, 1000);
    f.Mark(100, 0, 1);
    f.wave.SetActiveChannel(2);
    int32_t files = 0;
    uint64_t bytes = 0;
    EXPECT_FALSE(f.split.Run(f.wave, *f.marks, true, files, bytes));
    EXPECT_NE(f.split.GetErrorText().find("channel 2"), std::string::npos);
}

// Marks past the end (edits do not move marks) are clipped, and what is
// left empty takes no file and no number.
TEST(SplitWave, EndsAreClippedAndEmptyStretchesSkipped) {
    REQUIRE_TOOL("sox");
    SplitFixture f(1, 1000);
    f.Mark(100, 0);
    f.Mark(300, 500);
    f.Mark(900, 4000000000u);  // its end passes 32 bits
    f.Mark(1500, 200);
    f.split.SetMode(SplitMode::PeriodMarks);
    int32_t files = 0;
    uint64_t bytes = 0;
    ASSERT_TRUE(f.split.Run(f.wave, *f.marks, false, files, bytes)) << f.split.GetErrorText();
    EXPECT_EQ(files, 2);
    f.ExpectFiles({{300, 800}, {900, 1000}}, "clipped");
    EXPECT_EQ(bytes, (500u + 100u) * 2 + 2 * 48u);
}

TEST(SplitWave, RawFilesTakeTheChosenByteOrder) {
    REQUIRE_TOOL("sox");
    for (const bool big : {false, true}) {
        SplitFixture f(1, 1000, "aif");
        f.Mark(100);
        f.Mark(400);
        f.split.SetMode(SplitMode::BetweenPairs);
        f.split.SetFileType(big ? SplitFileType::RawBigEndian : SplitFileType::RawLittleEndian);
        f.split.SetExtension("pcm");
        int32_t files = 0;
        uint64_t bytes = 0;
        ASSERT_TRUE(f.split.Run(f.wave, *f.marks, false, files, bytes));
        const auto same = Bash("cmp <(sox " + ts::Quote(f.source) +
                               " -t s16 - trim 100s =400s) <(sox -t raw -e signed -b 16 -c 1 -r "
                               "16000 " +
                               std::string(big ? "-B " : "-L ") + ts::Quote(f.split.FileName(1)) +
                               " -t s16 -) && echo same");
        EXPECT_EQ(same.out, "same\n") << big;
    }
}

TEST(SplitWave, NamesAreCheckedBeforeAnythingIsWritten) {
    REQUIRE_TOOL("sox");
    struct Case {
        const char* name;
        std::string base;
        std::string extension;
        bool intoSourceFolder;
        std::string errorPart;
    };
    const Case cases[] = {
        {"slash in the base name", "../escape", "wav", false, "\"/\""},
        {"slash in the extension", "cut", "x/wav", false, "\"/\""},
        {"the sound's own file", "in", "wav", true, "own file"},
        {"a % in a name is only a character", "100%d_%s", "wav", false, ""},
    };
    for (const Case& c : cases) {
        SplitFixture f(1, 1000);
        f.Mark(100);
        f.split.SetBaseName(c.base);
        f.split.SetExtension(c.extension);
        f.split.SetDigits(0);
        if (c.intoSourceFolder) {
            // in_1.wav is the sound; make the sound's name the first output.
            std::filesystem::rename(f.source, f.dir.File("in_1.wav"));
            ASSERT_TRUE(
                f.wave.OpenFile(f.dir.File("in_1.wav"), kFileTypeWave, SoundFormat(), true));
            f.split.SetFolder(f.dir.Path());
        }
        int32_t files = 0;
        uint64_t bytes = 0;
        const bool ok = f.split.Run(f.wave, *f.marks, false, files, bytes);
        EXPECT_EQ(ok, c.errorPart.empty()) << c.name;
        EXPECT_NE(f.split.GetErrorText().find(c.errorPart), std::string::npos)
            << c.name << ": " << f.split.GetErrorText();
        if (ok) {
            EXPECT_TRUE(std::filesystem::exists(f.out + "/100%d_%s_1.wav")) << c.name;
        }
    }
    SplitFixture f(1, 1000);
    f.Mark(100);
    f.split.SetFolder(f.dir.File("missing"));
    int32_t files = 0;
    uint64_t bytes = 0;
    EXPECT_TRUE(f.split.Run(f.wave, *f.marks, true, files, bytes));  // a dry run writes nothing
    EXPECT_FALSE(f.split.Run(f.wave, *f.marks, false, files, bytes));
    EXPECT_NE(f.split.GetErrorText().find("does not exist"), std::string::npos);
}

TEST(SplitWave, ExistingOutputsAndNumberWidths) {
    REQUIRE_TOOL("sox");
    SplitFixture f(1, 1000);
    f.Mark(100, 50);
    f.Mark(300, 0);
    for (const SplitMode mode :
         {SplitMode::AtEveryMark, SplitMode::BetweenPairs, SplitMode::PeriodMarks}) {
        f.split.SetMode(mode);
        EXPECT_FALSE(f.split.OutputFilesExist(f.wave, *f.marks));
        ASSERT_TRUE(marktest::WriteText(f.split.FileName(1), "x"));
        EXPECT_TRUE(f.split.OutputFilesExist(f.wave, *f.marks));
        std::filesystem::remove(f.split.FileName(1));
    }
    EXPECT_EQ(f.split.FileName(7), f.out + "/cut_007.wav");
    f.split.SetExtension("");
    f.split.SetDigits(2);
    EXPECT_EQ(f.split.FileName(1234), f.out + "/cut_1234");
    struct Width {
        SplitMode mode;
        int32_t marks;
        int32_t width;
    };
    const Width widths[] = {{SplitMode::AtEveryMark, 999, 3},   {SplitMode::AtEveryMark, 1200, 4},
                            {SplitMode::AtEveryMark, 10000, 5}, {SplitMode::BetweenPairs, 2400, 4},
                            {SplitMode::BetweenPairs, 1998, 3}, {SplitMode::PeriodMarks, 50000, 3}};
    for (const Width& w : widths) {
        EXPECT_EQ(CSplitWave::NumberWidth(w.mode, w.marks), w.width) << w.marks;
    }
    CSplitWave margin;
    margin.SetMargin(10);
    EXPECT_EQ(margin.MarginFrames(44100), 441u);
    margin.SetMargin(0.3);
    EXPECT_EQ(margin.MarginFrames(44100), 13u);
}

TEST(SplitWave, SpaceTextsPickTheUnitTheWizardShows) {
    struct Case {
        const char* name;
        uint64_t estimate;
        bool known;
        uint64_t free;
        std::string need;
        std::string freeText;
        bool enough;
    };
    constexpr uint64_t kMiB = 1 << 20;
    constexpr uint64_t kGiB = kMiB << 10;
    const Case cases[] = {
        {"small on a small disk: kilobytes", 500000, true, 10 * kGiB, "488 キロバイト",
         "10485760 キロバイト", true},
        {"small on a disk past 2 TiB: megabytes", 500000, true, 3000 * kGiB, "0 メガバイト",
         "3072000 メガバイト", true},
        {"middle: megabytes", 300 * kMiB, true, 200 * kMiB, "300 メガバイト", "200 メガバイト",
         false},
        {"large: gigabytes", 5 * kGiB, true, 7 * kGiB, "5 ギガバイト", "7 ギガバイト", true},
        {"free space unknown", 5 * kMiB, false, 0, "5 メガバイト", "不明", true},
    };
    for (const Case& c : cases) {
        const SplitSpaceTexts t = DescribeSplitSpace(c.estimate, c.known ? &c.free : nullptr);
        EXPECT_EQ(t.need, c.need) << c.name;
        EXPECT_EQ(t.free, c.freeText) << c.name;
        EXPECT_EQ(t.enough, c.enough) << c.name;
    }
    EXPECT_TRUE(SplitNameFits("/home/u", std::string(255, 'a')));
    EXPECT_FALSE(SplitNameFits("/home/u", std::string(256, 'a')));
    EXPECT_FALSE(SplitNameFits(std::string(4000, 'd'), std::string(200, 'a')));
}

// Esc through the progress callback stops the run; the files written so far
// are in place, and nothing of the stopped one is left.
TEST(SplitWave, StoppingKeepsTheFilesWritten) {
    REQUIRE_TOOL("sox");
    SplitFixture f(1, 1000);
    f.Mark(100);
    f.Mark(400);
    f.Mark(700);
    std::vector<int32_t> asked;
    f.split.SetProgressCallback([&](int32_t number, const std::string& name) {
        asked.push_back(number);
        EXPECT_EQ(name, f.split.FileName(number));
        return number < 3;
    });
    int32_t files = 0;
    uint64_t bytes = 0;
    EXPECT_FALSE(f.split.Run(f.wave, *f.marks, false, files, bytes));
    EXPECT_NE(f.split.GetErrorText().find("stopped after 2"), std::string::npos);
    EXPECT_EQ(asked, (std::vector<int32_t>{1, 2, 3}));
    f.ExpectFiles({{100, 400}, {400, 700}}, "stopped");
}

// A cut into more files than a process may hold open at once: files wait for
// their commit in batches, so the usual limit of 1024 open files (here 400)
// never stops a long series half-way.
TEST(SplitWave, MoreFilesThanOpenDescriptorsAllowed) {
    REQUIRE_TOOL("sox");
    SplitFixture f(1, 12000);
    constexpr uint32_t kStretches = 300;
    for (uint32_t k = 0; k < kStretches; ++k) {
        f.Mark(k * 40);
    }
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    struct rlimit low = saved;
    low.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 400);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    int32_t files = 0;
    uint64_t bytes = 0;
    const bool ran = f.split.Run(f.wave, *f.marks, false, files, bytes);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    ASSERT_TRUE(ran) << f.split.GetErrorText();
    EXPECT_EQ(files, static_cast<int32_t>(kStretches));
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(f.out)) {
        (void)entry;
        ++count;
    }
    EXPECT_EQ(count, kStretches);
    // The first and last file, and the two either side of a batch's end.
    for (const int32_t number : {1, 128, 129, 300}) {
        const uint32_t frames = number < 300 ? 40 : 12000 - 299 * 40;
        EXPECT_EQ(ts::Run("soxi -s " + ts::Quote(f.split.FileName(number))).out,
                  std::to_string(frames) + "\n")
            << number;
    }
}
