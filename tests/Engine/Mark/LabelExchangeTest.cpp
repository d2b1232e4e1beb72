#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>

#include "Engine/Mark/CSJTranscriptFile.h"
#include "Engine/Mark/HTKLabelFile.h"
#include "Engine/Mark/MarkObject.h"
#include "Engine/Mark/MarkTestSupport.h"
#include "Engine/Mark/TextMarkFile.h"
#include "Support/TestSupport.h"

namespace ts = testsupport;
using marktest::Format;
using marktest::Places;
using marktest::ReadText;
using marktest::WriteText;
using Place = std::pair<uint32_t, int32_t>;

namespace {

// (position, length, label) of every mark.
struct Row {
    uint32_t position;
    uint32_t length;
    std::string label;
    bool operator==(const Row&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << "{" << r.position << ", " << r.length << ", \"" << r.label << "\"}";
}
std::vector<Row> Rows(const MarkObject& marks) {
    std::vector<Row> rows;
    for (int32_t i = 0; i < marks.Count(); ++i) {
        const MarkItem& m = *marks.Item(i);
        rows.push_back({m.GetPosition(), m.GetLength(), m.GetLabel()});
    }
    return rows;
}

}  // namespace

TEST(TextMarks, ExportWritesTimePositionLabelAndGroup) {
    ts::TempDir dir;
    MarkObject marks(Format(1, 16000));
    marks.AddMark(0, 24000, "a", 0, false);
    marks.AddMark(0, 3000000000u, "tab\there\nand a line", 12, false);  // no group 12
    TextMarkExporter exporter(dir.File("m.mrk"));
    ASSERT_TRUE(exporter.Export(marks)) << exporter.GetErrorText();
    EXPECT_EQ(ReadText(dir.File("m.mrk")),
              "1.500\t24000\ta\tColor1\n187500.000\t3000000000\ttab here and a line\n");
    MarkObject back(Format(1, 16000));
    TextMarkImporter importer(dir.File("m.mrk"));
    ASSERT_TRUE(importer.Import(back));
    EXPECT_EQ(Rows(back),
              (std::vector<Row>{{24000, 0, "a"}, {3000000000u, 0, "tab here and a line"}}));
}

TEST(TextMarks, ReaderTakesWholeLinesAndRefusesBadPositions) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        std::vector<Row> rows;
        int32_t errorLine;
    };
    const std::string longLabel(300, 'x');
    const Case cases[] = {
        {"crlf and a last line without a line break",
         "0.1\t100\tab\r\n0.2\t200\tcd",
         true,
         {{100, 0, "ab"}, {200, 0, "cd"}},
         -1},
        {"a label longer than 255 bytes stays whole",
         "0\t5\t" + longLabel + "\tColor1\n",
         true,
         {{5, 0, longLabel}},
         -1},
        {"lines without a position are skipped",
         "\n# note\n0\t\tx\n0\t7\n",
         true,
         {{7, 0, ""}},
         -1},
        {"a repeated position is left out", "0\t7\ta\n0\t7\tb\n", true, {{7, 0, "a"}}, -1},
        {"a position that is not a number", "0\t7\ta\n0\tx7\tb\n", false, {{7, 0, "a"}}, 2},
        {"a negative position", "0\t-7\ta\n", false, {}, 1},
        {"a position past 32 bits", "0\t4294967296\ta\n", false, {}, 1},
    };
    ts::TempDir dir;
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteText(dir.File("t.lbl"), c.text));
        MarkObject marks(Format(1));
        marks.AddMark(0, 1, "old", 0, false);
        TextMarkImporter importer(dir.File("t.lbl"));
        EXPECT_EQ(importer.Import(marks), c.ok) << c.name;
        EXPECT_EQ(Rows(marks), c.rows) << c.name;
        EXPECT_EQ(importer.GetErrorLine(), c.errorLine) << c.name;
    }
}

TEST(LabelText, EncodingIsDetectedOrGiven) {
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<TextEncoding> override;
        std::string label;
        std::string encoding;
    };
    const Case cases[] = {
        {"cp932", "0\t5\t\x82\xA0\x87\x40\n", {}, "\xE3\x81\x82\xE2\x91\xA0", "CP932"},
        {"utf-8", "0\t5\t\xE3\x81\x82\n", {}, "\xE3\x81\x82", "UTF-8"},
        {"utf-8 with a BOM",
         "\xEF\xBB\xBF"
         "0\t5\tx\n",
         {},
         "x",
         "UTF-8"},
        {"utf-16 little-endian",
         std::string("\xFF\xFE"
                     "0\0\t\0"
                     "5\0\t\0\x42\x30\n\0",
                     14),
         {},
         "\xE3\x81\x82",
         "UTF-16"},
        // C3 A9 is valid UTF-8 (e acute), and two half-width kana in CP932.
        {"utf-8 guessed", "0\t5\t\xC3\xA9\n", {}, "\xC3\xA9", "UTF-8"},
        {"cp932 forced", "0\t5\t\xC3\xA9\n", TextEncoding::Cp932, "\xEF\xBE\x83\xEF\xBD\xA9",
         "CP932"},
    };
    ts::TempDir dir;
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteText(dir.File("e.mrk"), c.bytes));
        MarkObject marks(Format(1));
        TextMarkImporter importer(dir.File("e.mrk"), LabelTextEncoding{c.override});
        ASSERT_TRUE(importer.Import(marks)) << c.name << ": " << importer.GetErrorText();
        ASSERT_EQ(marks.Count(), 1) << c.name;
        EXPECT_EQ(marks.Item(0)->GetLabel(), c.label) << c.name;
        EXPECT_EQ(importer.GetEncodingName(), c.encoding) << c.name;
    }
    // Invalid bytes in a forced encoding are refused, naming it.
    ASSERT_TRUE(WriteText(dir.File("bad.mrk"), "0\t5\t\x82\xA0\n"));
    MarkObject marks(Format(1));
    TextMarkImporter importer(dir.File("bad.mrk"), LabelTextEncoding{TextEncoding::Utf8});
    EXPECT_FALSE(importer.Import(marks));
    EXPECT_NE(importer.GetErrorText().find("UTF-8"), std::string::npos);
}

TEST(LabelText, ExportRefusesWhatTheEncodingLacks) {
    ts::TempDir dir;
    MarkObject marks(Format(1));
    marks.AddMark(0, 5, "\xC9\x99", 0, false);
    TextMarkExporter cp932(dir.File("ipa.mrk"));
    EXPECT_FALSE(cp932.Export(marks));
    EXPECT_NE(cp932.GetErrorText().find("\xC9\x99"), std::string::npos);
    EXPECT_NE(cp932.GetErrorText().find("UTF-8"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.File("ipa.mrk")));
    TextMarkExporter utf8(dir.File("ipa.mrk"), TextEncoding::Utf8);
    ASSERT_TRUE(utf8.Export(marks));
    MarkObject back(Format(1));
    TextMarkImporter importer(dir.File("ipa.mrk"));
    ASSERT_TRUE(importer.Import(back));
    EXPECT_EQ(back.Item(0)->GetLabel(), "\xC9\x99");
}

TEST(HTKLabels, TimesInHundredNanosecondsBothWays) {
    ts::TempDir dir;
    ASSERT_TRUE(WriteText(dir.File("a.lab"), "5000000 10000000 a\n10000000 12000000 two words\n"));
    MarkObject marks(Format(1, 16000));
    HTKLabelImporter importer(dir.File("a.lab"));
    ASSERT_TRUE(importer.Import(marks)) << importer.GetErrorText();
    EXPECT_EQ(Rows(marks), (std::vector<Row>{{8000, 8000, "a"}, {16000, 3200, "two words"}}));
    marks.Item(0)->SetLabel("line\nbreak");
    HTKLabelExporter exporter(dir.File("b.lab"));
    ASSERT_TRUE(exporter.Export(marks));
    EXPECT_EQ(ReadText(dir.File("b.lab")),
              "5000000 10000000 line break\n10000000 12000000 two words\n");
}

TEST(HTKLabels, BadLinesAreRefusedWithTheirNumber) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        size_t marks;
        int32_t errorLine;
    };
    const Case cases[] = {
        {"leading spaces and blank lines, as other tools write",
         "        0      5000000 sil\n\n  5000000 7000000 a\n", true, 2, -1},
        {"a single field", "0 5000000 a\n5000000\n", false, 1, 2},
        {"end before start", "5000000 1000 a\n", false, 0, 1},
        {"not a number", "0 5e6x a\n", false, 0, 1},
        {"negative", "-5 100 a\n", false, 0, 1},
        {"past 32 bits of frames", "0 9e15 a\n", false, 0, 1},
        {"a repeated start", "0 100 a\n0 200 b\n", false, 1, 2},
    };
    ts::TempDir dir;
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteText(dir.File("c.lab"), c.text));
        MarkObject marks(Format(1, 16000));
        HTKLabelImporter importer(dir.File("c.lab"));
        EXPECT_EQ(importer.Import(marks), c.ok) << c.name;
        EXPECT_EQ(static_cast<size_t>(marks.Count()), c.marks) << c.name;
        EXPECT_EQ(importer.GetErrorLine(), c.errorLine)
            << c.name << ": " << importer.GetErrorText();
    }
}

// Written and read back, no position or length moves at any common rate
// (truncating the times would give p - 1 for a large share of them).
TEST(HTKLabels, RoundTripsKeepEveryPosition) {
    ts::TempDir dir;
    std::mt19937 random(3);
    for (const uint32_t rate : {8000u, 11025u, 16000u, 22050u, 32000u, 44100u, 48000u, 96000u}) {
        MarkObject marks(Format(1, rate));
        marks.BeginUpdate();
        for (uint32_t p = 0; p < 3000; ++p) {
            marks.AddMark(0, p * 7 + static_cast<uint32_t>(random() % 7), "x", 0, false)
                ->SetLength(static_cast<uint32_t>(random() % 5000));
        }
        marks.AddMark(0, 4000000000u, "far", 0, false)->SetLength(123456);
        marks.EndUpdate();
        HTKLabelExporter exporter(dir.File("r.lab"));
        ASSERT_TRUE(exporter.Export(marks));
        MarkObject back(Format(1, rate));
        HTKLabelImporter importer(dir.File("r.lab"));
        ASSERT_TRUE(importer.Import(back)) << rate << ": " << importer.GetErrorText();
        EXPECT_EQ(Rows(back), Rows(marks)) << rate;
    }
}

// ch_lab (speech tools) reads our HTK labels and writes its own, which we
// read: the times come through both ways.
TEST(HTKLabels, SpeechToolsReadWhatWeWriteAndWeReadWhatTheyWrite) {
    REQUIRE_TOOL("ch_lab");
    ts::TempDir dir;
    MarkObject marks(Format(1, 16000));
    marks.AddMark(0, 0, "sil", 0, false)->SetLength(4000);
    marks.AddMark(0, 4000, "a", 0, false)->SetLength(12345);
    marks.AddMark(0, 16345, "\xE3\x81\x82", 0, false)->SetLength(655);
    HTKLabelExporter exporter(dir.File("ours.lab"));
    ASSERT_TRUE(exporter.Export(marks));
    const auto esps =
        ts::Run("ch_lab -itype htk -otype esps " + ts::Quote(dir.File("ours.lab")) + " -o " +
                ts::Quote(dir.File("x.esps")) + " && ch_lab -itype esps " + "-otype htk " +
                ts::Quote(dir.File("x.esps")) + " -o " + ts::Quote(dir.File("theirs.lab")) +
                " && cat " + ts::Quote(dir.File("x.esps")));
    ASSERT_EQ(esps.status, 0);
    // ESPS gives each label's end in seconds.
    EXPECT_NE(esps.out.find("2.50000e-01 26 \tsil"), std::string::npos) << esps.out;
    EXPECT_NE(esps.out.find("1.02156e+00 26 \ta"), std::string::npos) << esps.out;
    MarkObject back(Format(1, 16000));
    HTKLabelImporter importer(dir.File("theirs.lab"));
    ASSERT_TRUE(importer.Import(back)) << importer.GetErrorText();
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back.Item(0)->GetLength(), 4000u);
    EXPECT_EQ(back.Item(1)->GetPosition(), 4000u);
    // ESPS keeps 6 significant digits: 1.02156 s is frame 16345 (16344.96).
    EXPECT_EQ(back.Item(2)->GetPosition(), 16345u);
    EXPECT_EQ(back.Item(2)->GetLabel(), "\xE3\x81\x82");
}

TEST(CSJTranscript, TimecodeLinesAreParsedPieceByPiece) {
    struct Case {
        const char* name;
        std::string line;
        bool ok;
        int32_t entry;
        double start;
        double end;
        int32_t channel;
        std::string text;
    };
    const Case cases[] = {
        {"plain", "0001 00001.500-00002.250 L:", true, 1, 1.5, 2.25, 1, ""},
        {"inline tag, right channel", "0012 00000.000-00000.100 R:<sp>", true, 12, 0, 0.1, 2,
         "<sp>"},
        {"spaces between pieces", "0002  1.0-2.0   L:x", true, 2, 1, 2, 1, "x"},
        {"inline text with a space is text", "0003 1.0-2.0 L:a b", false},
        {"trailing space is text", "0003 1.0-2.0 L: ", false},
        {"channel other than L or R", "0003 1.0-2.0 C:", false},
        {"two colons", "0003 1.0-2.0 L:a:b", false},
        {"time not numeric", "0003 1.0-2x0 L:", false},
        {"entry not numeric", "x003 1.0-2.0 L:", false},
        {"two points", "0003 1.0.0-2.0 L:", false},
        {"japanese text line", "\xE3\x81\x82\xE3\x81\x84", false},
    };
    for (const Case& c : cases) {
        CSJTimecodeInfo info;
        EXPECT_EQ(info.Parse(c.line), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(info.entry, c.entry) << c.name;
            EXPECT_DOUBLE_EQ(info.startSeconds, c.start) << c.name;
            EXPECT_DOUBLE_EQ(info.endSeconds, c.end) << c.name;
            EXPECT_EQ(info.channel, c.channel) << c.name;
            EXPECT_EQ(info.text, c.text) << c.name;
        }
    }
}

TEST(CSJTranscript, ImportJoinsTextLinesAndReadsTheHeader) {
    ts::TempDir dir;
    ASSERT_TRUE(WriteText(dir.File("a.trn"),
                          "%title\r\n% speaker A\r\n"
                          "0001 00002.000-00001.000 L:\r\n"
                          "first\r\n\r\n%not a comment\r\n"
                          "0002 00003.001-00003.500 R:<sp>\r\n"
                          "0003 00004.000-00005.000 L:a b\r\n"
                          "last line without a break"));
    struct Case {
        const char* name;
        uint16_t channels;
        std::vector<Place> places;
    };
    const Case cases[] = {
        {"stereo keeps L and R", 2, {{16000, 1}, {48016, 2}}},
        {"mono puts both on channel 0", 1, {{16000, 0}, {48016, 0}}},
    };
    for (const Case& c : cases) {
        MarkObject marks(Format(c.channels, 16000));
        CSJTranscriptImporter importer(dir.File("a.trn"));
        ASSERT_TRUE(importer.Import(marks)) << importer.GetErrorText();
        EXPECT_EQ(marks.GetComment(), "%title\n% speaker A") << c.name;
        EXPECT_EQ(Places(marks), c.places) << c.name;
        // End before start: the mark starts at the end with the positive length.
        EXPECT_EQ(marks.Item(0)->GetLength(), 16000u) << c.name;
        EXPECT_EQ(marks.Item(0)->GetLabel(), "first\n%not a comment") << c.name;
        EXPECT_EQ(marks.Item(1)->GetLabel(),
                  "<sp>\n0003 00004.000-00005.000 L:a b\nlast line without a break")
            << c.name;
    }
}

TEST(CSJTranscript, ExportTagsInlineAndKeepsTheCommentMarked) {
    ts::TempDir dir;
    MarkObject marks(Format(2, 16000));
    marks.SetComment("%title\nplain note");
    marks.AddMark(0, 16000, "x", 0, false)->SetLength(8000);
    marks.AddMark(2, 32000, "<sp>", 0, false);
    marks.AddMark(1, 48000, "<tag>\n%c\n", 0, false);
    marks.AddMark(1, 64000, "a\n\nb", 0, false);
    CSJTranscriptExporter exporter(dir.File("o.trn"));
    ASSERT_TRUE(exporter.Export(marks)) << exporter.GetErrorText();
    EXPECT_EQ(ReadText(dir.File("o.trn")),
              "%title\n%plain note\n"
              "0001 00001.000-00001.500 L:\nx\n\n"
              "0002 00002.000-00002.000 R:<sp>\n"
              "0003 00003.000-00003.000 L:<tag>\n%c\n\n"
              "0004 00004.000-00004.000 L:\na\nb\n");
    MarkObject back(Format(2, 16000));
    CSJTranscriptImporter importer(dir.File("o.trn"));
    ASSERT_TRUE(importer.Import(back));
    EXPECT_EQ(back.GetComment(), "%title\n%plain note");
    EXPECT_EQ(
        Rows(back),
        (std::vector<Row>{
            {16000, 8000, "x"}, {32000, 0, "<sp>"}, {48000, 0, "<tag>\n%c"}, {64000, 0, "a\nb"}}));
    EXPECT_EQ(Places(back), (std::vector<Place>{{16000, 1}, {32000, 2}, {48000, 1}, {64000, 1}}));
}

// A write that fails (here: the file size limit, as a full disk would) is
// reported, and the file that was there stays as it was.
TEST(LabelText, FailedExportKeepsThePreviousFile) {
    ts::TempDir dir;
    const std::string path = dir.File("kept.lab");
    ASSERT_TRUE(WriteText(path, "0 100 old\n"));
    EXPECT_TRUE(marktest::RunWithSmallFileLimit([&] {
        MarkObject marks(Format(1, 16000));
        for (uint32_t i = 0; i < 2000; ++i) {
            marks.AddMark(0, i * 10, "label", 0, false);
        }
        HTKLabelExporter exporter(path);
        return !exporter.Export(marks) && !exporter.GetErrorText().empty();
    }));
    EXPECT_EQ(ReadText(path), "0 100 old\n");
}
