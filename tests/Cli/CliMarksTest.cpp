#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Engine/Mark/MarkObject.h"
#include "Support/TestSupport.h"

namespace ts = testsupport;
using ts::Quote;

namespace {

const std::string kCli = Quote(TESSIVOX_CLI_PATH);

// A stereo set at 22.05 kHz with a period mark, a lock, a colour, texts with
// a tab, a line break, a backslash and Japanese.
std::string MakeSet(const ts::TempDir& dir) {
    MarkObject marks(SoundFormat(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 2, 22050, 16));
    marks.SetComment("room 2\n\xE9\x9D\x99\xE3\x81\x8B");  // 静か
    marks.AddMark(0, 100, "a\tb\\c", 0, false)->SetLength(400);
    marks.AddMark(2, 100, "\xE3\x81\x82\n\xE3\x81\x84", 5, true);
    marks.AddMark(1, 9000, "", 3, false);
    const std::string path = dir.File("take.xk3");
    marks.SetFileName(path);
    EXPECT_TRUE(marks.SaveXK3()) << marks.GetErrorText();
    return path;
}

}  // namespace

TEST(CliMarks, ListsTheSetLineByLine) {
    ts::TempDir dir;
    const std::string path = MakeSet(dir);
    const auto r = ts::Run(kCli + " marks " + Quote(path));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "rate 22050 channels 2 bits 16 marks 3\n"
              "comment room 2\\n\xE9\x9D\x99\xE3\x81\x8B\n"
              "100\t400\t0\ta\\tb\\\\c\t0\t0\n"
              "100\t0\t2\t\xE3\x81\x82\\n\xE3\x81\x84\t5\t1\n"
              "9000\t0\t1\t\t3\t0\n");
}

// Python's json module, not ours, reads the --json listing.
TEST(CliMarks, JsonListingIsReadByPython) {
    REQUIRE_TOOL("python3");
    ts::TempDir dir;
    const std::string path = MakeSet(dir);
    const std::string script =
        "import json,sys; d=json.load(sys.stdin); m=d['marks']; "
        "print(d['sampling_rate'], d['channels'], len(d['colors']), repr(d['comment'])); "
        "[print(x['position'], x['length'], x['channel'], repr(x['label']), x['color'], "
        "x['locked']) for x in m]";
    const auto r =
        ts::Run(kCli + " marks --json " + Quote(path) + " | /usr/bin/python3 -c " + Quote(script));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "22050 2 7 'room 2\\n\xE9\x9D\x99\xE3\x81\x8B'\n"
              "100 400 0 'a\\tb\\\\c' 0 False\n"
              "100 0 2 '\xE3\x81\x82\\n\xE3\x81\x84' 5 True\n"
              "9000 0 1 '' 3 False\n");
}

TEST(CliMarks, ConvertsBetweenTheThreeTypes) {
    ts::TempDir dir;
    const std::string path = MakeSet(dir);
    struct Case {
        const char* name;
        std::string out;
        std::string listing;
        std::string warning;
    };
    const Case cases[] = {
        {"to xk2: no length, no comment", dir.File("old.xk2"),
         "rate 22050 channels 2 bits 16 marks 3\ncomment \n"
         "100\t0\t0\ta\\tb\\\\c\t0\t0\n"
         "100\t0\t2\t\xE3\x81\x82\\n\xE3\x81\x84\t5\t1\n"
         "9000\t0\t1\t\t3\t0\n",
         "keeps no lengths of 1 mark(s)"},
        {"to xmk: one mark per position, all channels, no locks", dir.File("older.XMK"),
         "rate 22050 channels 2 bits 16 marks 2\ncomment \n"
         "100\t0\t0\ta\\tb\\\\c\t0\t0\n"
         "9000\t0\t0\t\t3\t0\n",
         "is left out"},
        {"to xk3 again: everything", dir.File("copy.xk3"), "", ""},
    };
    for (const Case& c : cases) {
        const auto converted =
            ts::Run(kCli + " marks convert " + Quote(path) + " " + Quote(c.out) + " 2>&1");
        EXPECT_EQ(converted.status, 0) << c.name << ": " << converted.out;
        EXPECT_NE(converted.out.find(c.warning), std::string::npos) << c.name << converted.out;
        const auto listed = ts::Run(kCli + " marks " + Quote(c.out));
        EXPECT_EQ(listed.status, 0) << c.name;
        const std::string expected =
            c.listing.empty() ? ts::Run(kCli + " marks " + Quote(path)).out : c.listing;
        EXPECT_EQ(listed.out, expected) << c.name;
    }
    EXPECT_EQ(ts::ReadFileBytes(dir.File("copy.xk3")), ts::ReadFileBytes(path));
}

TEST(CliMarks, FailuresAreReportedWithTheirFile) {
    ts::TempDir dir;
    const std::string path = MakeSet(dir);
    std::vector<uint8_t> bytes = ts::ReadFileBytes(path);
    bytes.resize(bytes.size() - 3);
    ASSERT_TRUE(ts::WriteFileBytes(dir.File("cut.xk3"), bytes));
    struct Case {
        const char* name;
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"unknown output type", "marks convert " + Quote(path) + " " + Quote(dir.File("x.txt")),
         "unknown mark file type"},
        {"unknown input type", "marks " + Quote(dir.File("x.wav")), "unknown mark file type"},
        {"missing file", "marks " + Quote(dir.File("none.xk3")), "none.xk3"},
        {"truncated file", "marks " + Quote(dir.File("cut.xk3")),
         "the file ends inside a mark record"},
        {"convert without an output", "marks convert " + Quote(path), "usage"},
    };
    for (const Case& c : cases) {
        const auto r = ts::Run(kCli + " " + c.arguments + " 2>&1");
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.name << ": " << r.out;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.txt")));
}

// Label files carry times: the sound's rate turns them into frames, and
// without --rate the command says so rather than guess.
TEST(CliMarks, ConvertsLabelFilesWithTheSoundsRate) {
    ts::TempDir dir;
    const std::string lab = dir.File("a.lab");
    ASSERT_TRUE(ts::WriteFileBytes(
        lab, {'0', ' ', '5', '0', '0', '0', '0', '0', '0', ' ', 's', 'i', 'l', '\n'}));
    const auto refused =
        ts::Run(kCli + " marks convert " + Quote(lab) + " " + Quote(dir.File("a.xk3")) + " 2>&1");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("--rate"), std::string::npos) << refused.out;
    const auto steps = std::vector<std::string>{
        "marks convert --rate 44100 " + Quote(lab) + " " + Quote(dir.File("a.trn")),
        "marks convert --rate 44100 --channels 2 " + Quote(dir.File("a.trn")) + " " +
            Quote(dir.File("a.xk3")),
        "marks convert " + Quote(dir.File("a.xk3")) + " --to-format text " +
            Quote(dir.File("a.txt")),
    };
    for (const std::string& step : steps) {
        const auto r = ts::Run(kCli + " " + step + " 2>&1");
        EXPECT_EQ(r.status, 0) << step << ": " << r.out;
    }
    EXPECT_EQ(ts::Run(kCli + " marks " + Quote(dir.File("a.xk3"))).out,
              "rate 44100 channels 2 bits 16 marks 1\ncomment \n0\t22050\t1\tsil\t0\t0\n");
    const std::vector<uint8_t> text = ts::ReadFileBytes(dir.File("a.txt"));
    EXPECT_EQ(std::string(text.begin(), text.end()), "0.000\t0\tsil\tColor1\n");
}

// A TextGrid written by convert and read back by it keeps the marks.
TEST(CliMarks, ConvertsToAndFromTextGrids) {
    ts::TempDir dir;
    const std::string path = MakeSet(dir);
    const std::string grid = dir.File("take.TextGrid");
    const auto written =
        ts::Run(kCli + " marks convert " + Quote(path) + " " + Quote(grid) + " 2>&1");
    EXPECT_EQ(written.status, 0) << written.out;
    EXPECT_NE(written.out.find("keeps no locks of 1 mark(s)"), std::string::npos) << written.out;
    const auto listed = ts::Run(kCli + " marks --rate 22050 --channels 2 " + Quote(grid));
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out,
              "rate 22050 channels 2 bits 16 marks 3\ncomment \n"
              "100\t400\t0\ta\\tb\\\\c\t0\t0\n"
              "100\t0\t2\t\xE3\x81\x82\\n\xE3\x81\x84\t0\t0\n"
              "9000\t0\t1\t\t0\t0\n");
}
