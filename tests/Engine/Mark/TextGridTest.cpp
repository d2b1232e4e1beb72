#include "Engine/Mark/TextGridFile.h"

#include <gtest/gtest.h>

#include "Engine/Mark/MarkObject.h"
#include "Engine/Mark/MarkTestSupport.h"
#include "Support/TestSupport.h"

namespace ts = testsupport;
using marktest::Format;
using marktest::ReadText;
using marktest::WriteText;

namespace {

// A stereo set at 16 kHz: overlapping period marks on channel 0 (so two
// interval tiers), a point, marks on both channels, quotes, Japanese, IPA.
void FillGrid(MarkObject& marks) {
    marks.AddMark(0, 1600, "one \"q\"", 0, false)->SetLength(8000);
    marks.AddMark(0, 4800, "\xC9\x99", 0, false)->SetLength(8000);  // overlaps the first
    marks.AddMark(0, 20000, "\xE3\x81\x82", 0, false)->SetLength(4000);
    marks.AddMark(0, 30000, "tick", 0, false);
    marks.AddMark(1, 16000, "left", 0, false)->SetLength(1600);
    marks.AddMark(2, 16000, "right", 0, false);
}

// Praat reads a TextGrid and lists it: per tier its class, name and items.
const char* kListScript = R"(form Grid
    sentence Path
endform
Read from file: path$
n = Get number of tiers
writeInfoLine: n
for t to n
    name$ = Get tier name: t
    isInterval = Is interval tier: t
    if isInterval
        k = Get number of intervals: t
        appendInfoLine: "I ", name$, " ", k
        for i to k
            a = Get start time of interval: t, i
            b = Get end time of interval: t, i
            s$ = Get label of interval: t, i
            appendInfoLine: fixed$(a, 4), " ", fixed$(b, 4), " [", s$, "]"
        endfor
    else
        k = Get number of points: t
        appendInfoLine: "P ", name$, " ", k
        for i to k
            a = Get time of point: t, i
            s$ = Get label of point: t, i
            appendInfoLine: fixed$(a, 4), " [", s$, "]"
        endfor
    endif
endfor
)";

}  // namespace

TEST(TextGrid, PraatReadsTheTiersWeWrite) {
    REQUIRE_TOOL("praat");
    ts::TempDir dir;
    MarkObject marks(Format(2, 16000));
    FillGrid(marks);
    TextGridExporter exporter(dir.File("ours.TextGrid"));
    exporter.SetSoundFrames(40000);
    ASSERT_TRUE(exporter.Export(marks)) << exporter.GetErrorText();
    ASSERT_TRUE(WriteText(dir.File("list.praat"), kListScript));
    const auto r = ts::Run("praat --run " + ts::Quote(dir.File("list.praat")) + " " +
                           ts::Quote(dir.File("ours.TextGrid")) + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out,
              "5\n"
              "I periods 5\n"
              "0 0.1000 []\n0.1000 0.6000 [one \"q\"]\n0.6000 1.2500 []\n"
              "1.2500 1.5000 [\xE3\x81\x82]\n1.5000 2.5000 []\n"
              "I periods 2 3\n"
              "0 0.3000 []\n0.3000 0.8000 [\xC9\x99]\n0.8000 2.5000 []\n"
              "P points 1\n1.8750 [tick]\n"
              "I L periods 3\n0 1.0000 []\n1.0000 1.1000 [left]\n1.1000 2.5000 []\n"
              "P R points 1\n1.0000 [right]\n");
}

// Praat writes TextGrids for us to read: long and short, and UTF-16, which
// it chooses for a label outside ASCII.
TEST(TextGrid, WeReadWhatPraatWrites) {
    REQUIRE_TOOL("praat");
    ts::TempDir dir;
    const std::string script =
        "Create TextGrid: 0, 2.5, \"words bell\", \"bell\"\n"
        "Insert boundary: 1, 0.5\nInsert boundary: 1, 1.75\n"
        "Set interval text: 1, 2, \"\xC9\x99 say \"\"hi\"\"\"\n"
        "Insert point: 2, 0.25, \"ping\"\n"
        "Save as text file: \"" +
        dir.File("long.TextGrid") +
        "\"\n"
        "Save as short text file: \"" +
        dir.File("short.TextGrid") + "\"\n";
    ASSERT_TRUE(WriteText(dir.File("w.praat"), script));
    ASSERT_EQ(ts::Run("praat --run " + ts::Quote(dir.File("w.praat"))).status, 0);
    EXPECT_EQ(ReadText(dir.File("long.TextGrid")).substr(0, 2), "\xFE\xFF");  // UTF-16
    for (const char* name : {"long.TextGrid", "short.TextGrid"}) {
        MarkObject marks(Format(1, 16000));
        TextGridImporter importer(dir.File(name));
        ASSERT_TRUE(importer.Import(marks)) << name << ": " << importer.GetErrorText();
        EXPECT_EQ(importer.GetEncodingName(), "UTF-16") << name;
        ASSERT_EQ(marks.Count(), 2) << name;
        EXPECT_EQ(marks.Item(0)->GetPosition(), 4000u) << name;
        EXPECT_EQ(marks.Item(0)->GetLength(), 0u) << name;
        EXPECT_EQ(marks.Item(0)->GetLabel(), "ping") << name;
        EXPECT_EQ(marks.Item(1)->GetPosition(), 8000u) << name;
        EXPECT_EQ(marks.Item(1)->GetLength(), 20000u) << name;
        EXPECT_EQ(marks.Item(1)->GetLabel(), "\xC9\x99 say \"hi\"") << name;
    }
}

TEST(TextGrid, RoundTripsKeepEveryMarkAtEveryRate) {
    ts::TempDir dir;
    for (const uint32_t rate : {8000u, 11025u, 22050u, 44100u, 48000u, 96000u}) {
        MarkObject marks(Format(2, rate));
        marks.BeginUpdate();
        for (uint32_t i = 0; i < 500; ++i) {
            marks
                .AddMark(static_cast<int32_t>(i % 3), i * 997 + 1, "m" + std::to_string(i), 0,
                         false)
                ->SetLength(i % 2 == 0 ? 0 : 1 + i * 13);
        }
        marks.EndUpdate();
        TextGridExporter exporter(dir.File("r.TextGrid"));
        ASSERT_TRUE(exporter.Export(marks));
        MarkObject back(Format(2, rate));
        TextGridImporter importer(dir.File("r.TextGrid"));
        ASSERT_TRUE(importer.Import(back)) << rate << ": " << importer.GetErrorText();
        ASSERT_EQ(back.Count(), marks.Count()) << rate;
        for (int32_t i = 0; i < marks.Count(); ++i) {
            const MarkItem& a = *marks.Item(i);
            const MarkItem& b = *back.Item(i);
            EXPECT_EQ(b.GetPosition(), a.GetPosition()) << rate << " " << i;
            EXPECT_EQ(b.GetLength(), a.GetLength()) << rate << " " << i;
            EXPECT_EQ(b.GetChannel(), a.GetChannel()) << rate << " " << i;
            EXPECT_EQ(b.GetLabel(), a.GetLabel()) << rate << " " << i;
        }
    }
}

TEST(TextGrid, BrokenFilesAreRefusedWithALine) {
    const std::string head =
        "File type = \"ooTextFile\"\nObject class = \"TextGrid\"\n\n0\n2\n<exists>\n1\n";
    struct Case {
        const char* name;
        std::string text;
        int32_t errorLine;
    };
    const Case cases[] = {
        {"not a TextGrid", "File type = \"ooTextFile\"\nObject class = \"Pitch\"\n", 1},
        {"unknown tier class", head + "\"FooTier\"\n\"x\"\n0\n2\n0\n", 8},
        {"cut inside a text", head + "\"IntervalTier\"\n\"x\"\n0\n2\n1\n0\n2\n\"abc\n", 15},
        {"cut before the items", head + "\"IntervalTier\"\n\"x\"\n0\n2\n3\n0\n1\n\"a\"\n", 15},
        {"end before start", head + "\"IntervalTier\"\n\"x\"\n0\n2\n1\n1\n0.5\n\"a\"\n", 15},
    };
    ts::TempDir dir;
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteText(dir.File("b.TextGrid"), c.text));
        MarkObject marks(Format(1, 16000));
        TextGridImporter importer(dir.File("b.TextGrid"));
        EXPECT_FALSE(importer.Import(marks)) << c.name;
        EXPECT_EQ(importer.GetErrorLine(), c.errorLine)
            << c.name << ": " << importer.GetErrorText();
    }
}
