#include <gtest/gtest.h>

#include <filesystem>

#include "Engine/Mark/MarkFiles.h"
#include "Engine/Mark/MarkObject.h"
#include "Engine/Mark/MarkTestSupport.h"
#include "Engine/Mark/XMKImporter.h"
#include "Support/TestSupport.h"

namespace ts = testsupport;
using marktest::Format;
using marktest::Places;
using marktest::ReadText;
using marktest::WriteText;
using Place = std::pair<uint32_t, int32_t>;

namespace {

// The .xk3 layout, field by field as the file tables give it, so the
// expected bytes are built independently of the writer.
struct Header {
    uint32_t version = 0x00010000;
    uint32_t headerSize = 16;
    uint32_t colorCount = 7;
    uint32_t markCount = 0;
    uint16_t channels = 1;
    uint32_t rate = 16000;
    uint16_t bits = 16;
    std::string excess;  // the bytes after bits that a header size above 16 covers
    std::string comment;
};
struct ColorRecord {
    int32_t index = 0;
    uint8_t visible = 1;
    std::string name;
    uint32_t size = 5;
    std::string excess;
};
struct MarkRecord {
    uint32_t position = 0;
    uint32_t length = 0;
    uint16_t channel = 0;
    uint16_t lock = 0;
    int32_t color = 0;
    std::string label;
    uint32_t size = 16;
    std::string excess;
};

void Put(std::string& out, uint64_t value, int width) {
    for (int i = 0; i < width; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

std::vector<ColorRecord> DefaultColorRecords() {
    std::vector<ColorRecord> records;
    for (int32_t i = 0; i < 7; ++i) {
        records.push_back({i, 1, "Color" + std::to_string(i + 1)});
    }
    return records;
}

std::string Xk3Bytes(const Header& h, const std::vector<ColorRecord>& colors,
                     const std::vector<MarkRecord>& marks) {
    std::string out = "XMRK";
    Put(out, h.version, 4);
    Put(out, h.headerSize, 4);
    Put(out, h.colorCount, 4);
    Put(out, h.markCount, 4);
    Put(out, h.channels, 2);
    Put(out, h.rate, 4);
    Put(out, h.bits, 2);
    out += h.excess;
    Put(out, h.comment.size(), 2);
    out += h.comment;
    for (const ColorRecord& c : colors) {
        Put(out, c.size, 4);
        Put(out, static_cast<uint32_t>(c.index), 4);
        Put(out, c.visible, 1);
        out += c.excess;
        Put(out, c.name.size(), 2);
        out += c.name;
    }
    for (const MarkRecord& m : marks) {
        Put(out, m.size, 4);
        Put(out, m.position, 4);
        Put(out, m.length, 4);
        Put(out, m.channel, 2);
        Put(out, m.lock, 2);
        Put(out, static_cast<uint32_t>(m.color), 4);
        out += m.excess;
        Put(out, m.label.size(), 2);
        out += m.label;
    }
    return out;
}

// A set with every field the .xk3 stores: comment, a hidden and renamed
// colour group, a period mark, both channels, a lock, a colour, and labels
// that only CP932 (not SHIFT_JIS) holds as typed.
void FillEveryField(MarkObject& marks) {
    marks.SetComment("take 3\nquiet room");
    ColorItem* vowels = marks.GetColorTable().FindColor(3);
    vowels->SetVisible(false);
    vowels->SetName("\xE6\xAF\x8D\xE9\x9F\xB3");                      // 母音
    marks.AddMark(0, 100, "\xE2\x91\xA0", 0, false)->SetLength(400);  // ①
    marks.AddMark(2, 100, "a\\b", 5, true);                           // backslash
    marks.AddMark(1, 70000, "\xEF\xBD\x9E", 3, false)->SetLength(1);  // U+FF5E
}

std::string EveryFieldBytes() {
    Header h;
    h.channels = 2;
    h.rate = 22050;
    h.markCount = 3;
    h.comment = "take 3\nquiet room";
    std::vector<ColorRecord> colors = DefaultColorRecords();
    colors[3].visible = 0;
    colors[3].name = "\x95\xEA\x89\xB9";  // 母音 in CP932
    return Xk3Bytes(h, colors,
                    {{100, 400, 0, 0, 0, "\x87\x40"},
                     {100, 0, 2, 1, 5, "a\\b"},
                     {70000, 1, 1, 0, 3, "\x81\x60"}});
}

}  // namespace

TEST(MarkFileXK3, EmptyDefaultSetIsTheTablesBytes) {
    ts::TempDir dir;
    MarkObject marks(Format(1));
    marks.SetFileName(dir.File("empty.xk3"));
    ASSERT_TRUE(marks.SaveXK3()) << marks.GetErrorText();
    const std::string bytes = ReadText(dir.File("empty.xk3"));
    EXPECT_EQ(bytes.size(), 30u + 7 * 17);
    EXPECT_EQ(bytes, Xk3Bytes(Header(), DefaultColorRecords(), {}));
}

TEST(MarkFileXK3, EveryFieldIsWrittenAsTheTablesSayAndReadBack) {
    ts::TempDir dir;
    const std::string path = dir.File("every.xk3");
    MarkObject marks(Format(2, 22050));
    FillEveryField(marks);
    marks.SetFileName(path);
    ASSERT_TRUE(marks.SaveXK3()) << marks.GetErrorText();
    EXPECT_FALSE(marks.IsModified());
    EXPECT_EQ(ReadText(path), EveryFieldBytes());

    MarkObject back(Format(1, 8000));
    back.SetFileName(path);
    ASSERT_TRUE(back.LoadXK3()) << back.GetErrorText();
    EXPECT_FALSE(back.IsModified());
    EXPECT_EQ(back.GetFileName(), path);
    EXPECT_EQ(back.GetFormat().GetSamplingRate(), 22050u);
    EXPECT_EQ(back.GetFormat().GetChannels(), 2);
    EXPECT_EQ(back.GetComment(), marks.GetComment());
    EXPECT_FALSE(back.GetColorTable().FindColor(3)->IsVisible());
    EXPECT_EQ(back.GetColorTable().FindColor(3)->GetName(), "\xE6\xAF\x8D\xE9\x9F\xB3");
    ASSERT_EQ(back.Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        const MarkItem& a = *marks.Item(i);
        const MarkItem& b = *back.Item(i);
        EXPECT_EQ(b.GetPosition(), a.GetPosition()) << i;
        EXPECT_EQ(b.GetLength(), a.GetLength()) << i;
        EXPECT_EQ(b.GetChannel(), a.GetChannel()) << i;
        EXPECT_EQ(b.GetColorIndex(), a.GetColorIndex()) << i;
        EXPECT_EQ(b.IsLocked(), a.IsLocked()) << i;
        EXPECT_EQ(b.GetLabel(), a.GetLabel()) << i;
    }
    // Saved again, the file is the same to the byte.
    const std::string again = dir.File("again.xk3");
    back.SetFileName(again);
    ASSERT_TRUE(back.SaveXK3());
    EXPECT_EQ(ReadText(again), ReadText(path));
}

// iconv, not our codec, reads the labels of the file as CP932.
TEST(MarkFileXK3, IconvReadsTheLabelsAsCp932) {
    REQUIRE_TOOL("iconv");
    ts::TempDir dir;
    MarkObject marks(Format(2, 22050));
    FillEveryField(marks);
    marks.SetFileName(dir.File("every.xk3"));
    ASSERT_TRUE(marks.SaveXK3());
    const std::string bytes = ReadText(dir.File("every.xk3"));
    std::string labels;
    // Walk the records by their length fields.
    size_t at = 28;
    const auto u16 = [&](size_t o) {
        return static_cast<size_t>(static_cast<uint8_t>(bytes[o]) |
                                   (static_cast<uint8_t>(bytes[o + 1]) << 8));
    };
    at += 2 + u16(at);
    for (int i = 0; i < 7; ++i) {
        at += 4 + 5;
        at += 2 + u16(at);
    }
    for (int i = 0; i < 3; ++i) {
        at += 4 + 16;
        labels += bytes.substr(at + 2, u16(at)) + "\n";
        at += 2 + u16(at);
    }
    ASSERT_EQ(at, bytes.size());
    ASSERT_TRUE(WriteText(dir.File("labels.txt"), labels));
    const auto r = ts::Run("iconv -f CP932 -t UTF-8 " + ts::Quote(dir.File("labels.txt")));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "\xE2\x91\xA0\na\\b\n\xEF\xBD\x9E\n");
}

// A label CP932 cannot hold (IPA; or U+301C, which CP932 would turn into
// U+FF5E) makes the file UTF-8, tagged in a 20-byte header.
TEST(MarkFileXK3, LabelsCp932LacksAreWrittenInTheTaggedUtf8Form) {
    ts::TempDir dir;
    for (const std::string& label : {std::string("\xC9\x99"), std::string("\xE3\x80\x9C")}) {
        const std::string path = dir.File("ipa.xk3");
        MarkObject marks(Format(1));
        marks.AddMark(0, 5, label, 0, false);
        marks.AddMark(0, 9, "\xE3\x81\x82", 0, false);  // あ stays exact too
        marks.SetFileName(path);
        ASSERT_TRUE(marks.SaveXK3()) << marks.GetErrorText();
        Header h;
        h.headerSize = 20;
        h.excess = "UTF8";
        h.markCount = 2;
        EXPECT_EQ(ReadText(path),
                  Xk3Bytes(h, DefaultColorRecords(),
                           {{5, 0, 0, 0, 0, label}, {9, 0, 0, 0, 0, "\xE3\x81\x82"}}));
        MarkObject back(Format(1));
        back.SetFileName(path);
        ASSERT_TRUE(back.LoadXK3()) << back.GetErrorText();
        EXPECT_EQ(back.Item(0)->GetLabel(), label);
        EXPECT_EQ(back.Item(1)->GetLabel(), "\xE3\x81\x82");
    }
}

// Texts longer than the 16-bit length fields are cut on a character
// boundary with a warning, and the file stays readable.
TEST(MarkFileXK3, OverlongTextsAreCutOnACharacterBoundary) {
    struct Case {
        const char* name;
        std::string label;
        std::string expected;
    };
    const std::string hiragana = "\xE3\x81\x82";  // 2 bytes in CP932
    const std::string schwa = "\xC9\x99";         // not in CP932: the file is UTF-8
    std::string schwas;
    for (int i = 0; i < 35000; ++i) {
        schwas += schwa;
    }
    const Case cases[] = {
        {"cp932, cut inside a double-byte character",
         std::string(65534, 'a') + hiragana + std::string(4000, 'b'), std::string(65534, 'a')},
        {"utf8 form, cut inside a two-byte character", schwas, schwas.substr(0, 65534)},
        {"exactly 65535 bytes stays whole", std::string(65535, 'c'), std::string(65535, 'c')},
    };
    ts::TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.File("long.xk3");
        MarkObject marks(Format(1));
        marks.AddMark(0, 1, c.label, 0, false);
        marks.AddMark(0, 2, "after", 0, false);
        marks.SetFileName(path);
        ASSERT_TRUE(marks.SaveXK3()) << c.name;
        EXPECT_EQ(marks.GetWarnings().size(), c.label == c.expected ? 0u : 1u) << c.name;
        MarkObject back(Format(1));
        back.SetFileName(path);
        ASSERT_TRUE(back.LoadXK3()) << c.name << ": " << back.GetErrorText();
        ASSERT_EQ(back.Count(), 2) << c.name;
        EXPECT_EQ(back.Item(0)->GetLabel(), c.expected) << c.name;
        EXPECT_EQ(back.Item(1)->GetLabel(), "after") << c.name;
    }
    MarkObject marks(Format(1));
    marks.SetComment(std::string(70000, 'x'));
    marks.SetFileName(dir.File("comment.xk3"));
    ASSERT_TRUE(marks.SaveXK3());
    ASSERT_EQ(marks.GetWarnings().size(), 1u);
    EXPECT_NE(marks.GetWarnings()[0].find("comment"), std::string::npos);
    MarkObject back(Format(1));
    back.SetFileName(dir.File("comment.xk3"));
    ASSERT_TRUE(back.LoadXK3());
    EXPECT_EQ(back.GetComment().size(), 65535u);
}

// Files as other writers (or damage) may leave them, built from the tables.
TEST(MarkFileXK3, ReaderChecksEveryFieldItUses) {
    const MarkRecord a{100, 0, 1, 0, 2, "a"};
    const MarkRecord b{200, 50, 0, 1, 0, "b"};
    const auto file = [](Header h, std::vector<MarkRecord> m) {
        h.markCount = static_cast<uint32_t>(m.size());
        std::vector<ColorRecord> colors = DefaultColorRecords();
        colors.resize(std::min<size_t>(colors.size(), h.colorCount));
        return Xk3Bytes(h, colors, m);
    };
    Header bigHeader;
    bigHeader.headerSize = 20;
    bigHeader.excess = "abcd";
    bigHeader.comment = "c";
    MarkRecord bigRecord = b;
    bigRecord.size = 20;
    bigRecord.excess = "wxyz";
    Header v2;
    v2.version = 0x00020000;
    Header v101;
    v101.version = 0x00010001;
    Header v0001;
    v0001.version = 0x00000001;
    Header rate0;
    rate0.rate = 0;
    Header channels0;
    channels0.channels = 0;
    Header smallHeader;
    smallHeader.headerSize = 12;
    Header threeColors;
    threeColors.colorCount = 3;
    MarkRecord smallRecord = a;
    smallRecord.size = 8;
    MarkRecord color9 = a;
    color9.color = 9;
    MarkRecord colorNegative = a;
    colorNegative.color = -2;
    MarkRecord color5 = a;
    color5.color = 5;
    MarkRecord channel7 = b;
    channel7.channel = 7;

    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        std::vector<Place> places;
        std::string errorPart;
        int32_t firstColor = -1;
        size_t warnings = 0;
    };
    const Case cases[] = {
        {"header and record excess skipped",
         file(bigHeader, {a, bigRecord}),
         true,
         {{100, 1}, {200, 0}},
         ""},
        {"version 2.0 refused", file(v2, {a}), false, {}, "newer"},
        {"version 1.1 refused", file(v101, {a}), false, {}, "newer"},
        {"version 0.1 accepted", file(v0001, {a}), true, {{100, 1}}, ""},
        {"rate 0 is corrupt", file(rate0, {a}), false, {}, "sampling rate of 0"},
        {"channels 0 is corrupt", file(channels0, {a}), false, {}, "0 channels"},
        {"header size below 16", file(smallHeader, {a}), false, {}, "header size"},
        {"mark record size below 16", file(Header(), {smallRecord}), false, {}, "record gives"},
        {"a duplicate stops the load", file(Header(), {a, a, b}), false, {{100, 1}}, "repeats"},
        {"colour 9 becomes 0", file(Header(), {color9}), true, {{100, 1}}, "", 0, 1},
        {"negative colour becomes 0", file(Header(), {colorNegative}), true, {{100, 1}}, "", 0, 1},
        {"colour beyond the stored groups becomes 0",
         file(threeColors, {color5}),
         true,
         {{100, 1}},
         "",
         0,
         1},
        {"channel 7 becomes 0", file(Header(), {channel7}), true, {{200, 0}}, "", -1, 1},
        {"not a mark file", "RIFF" + std::string(40, '\0'), false, {}, "XMRK"},
    };
    ts::TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.File("case.xk3");
        ASSERT_TRUE(WriteText(path, c.bytes));
        MarkObject marks(Format(1));
        marks.AddMark(0, 7, "old", 0, false);
        marks.SetFileName(path);
        EXPECT_EQ(marks.LoadXK3(), c.ok) << c.name;
        EXPECT_EQ(Places(marks), c.places) << c.name;
        EXPECT_NE(marks.GetErrorText().find(c.errorPart), std::string::npos)
            << c.name << ": " << marks.GetErrorText();
        // A failed load leaves the set untitled, so closing it can never
        // write the partial set over the file.
        EXPECT_EQ(marks.GetFileName(), c.ok ? path : "") << c.name;
        if (c.firstColor >= 0) {
            EXPECT_EQ(marks.Item(0)->GetColorIndex(), c.firstColor) << c.name;
        }
        EXPECT_EQ(marks.GetWarnings().size(), c.warnings) << c.name;
    }
    // The excess of the 20-byte header is not the tag: the comment is read
    // after it, as CP932. A colour record of 7 bytes skips 2 after the flag.
    std::vector<ColorRecord> colors = DefaultColorRecords();
    colors[2] = {2, 0, "\x95\xEA", 7, "zz"};  // 母 in CP932, hidden
    bigHeader.markCount = 2;
    ASSERT_TRUE(WriteText(dir.File("big.xk3"), Xk3Bytes(bigHeader, colors, {a, bigRecord})));
    MarkObject marks(Format(1));
    marks.SetFileName(dir.File("big.xk3"));
    ASSERT_TRUE(marks.LoadXK3()) << marks.GetErrorText();
    EXPECT_EQ(marks.GetComment(), "c");
    EXPECT_FALSE(marks.GetColorTable().FindColor(2)->IsVisible());
    EXPECT_EQ(marks.GetColorTable().FindColor(2)->GetName(), "\xE6\xAF\x8D");
    EXPECT_EQ(marks.Item(1)->GetLength(), 50u);
    EXPECT_TRUE(marks.Item(1)->IsLocked());
}

// Cut anywhere, a file fails to load cleanly and keeps the marks before the
// cut; it never reads past the bytes present.
TEST(MarkFileXK3, EveryTruncationFailsCleanly) {
    ts::TempDir dir;
    const std::string whole = EveryFieldBytes();
    const std::string path = dir.File("cut.xk3");
    for (size_t size = 0; size < whole.size(); ++size) {
        ASSERT_TRUE(WriteText(path, whole.substr(0, size)));
        MarkObject marks(Format(1));
        marks.SetFileName(path);
        EXPECT_FALSE(marks.LoadXK3()) << size;
        EXPECT_FALSE(marks.GetErrorText().empty()) << size;
        EXPECT_EQ(marks.GetFileName(), "") << size;
        EXPECT_LE(marks.Count(), 3) << size;
    }
    MarkObject missing(Format(1));
    missing.SetFileName(dir.File("none.xk3"));
    EXPECT_FALSE(missing.LoadXK3());
    EXPECT_NE(missing.GetErrorText().find("none.xk3"), std::string::npos);
    EXPECT_EQ(missing.GetFileName(), "");
}

// A write that fails (here: the file size limit) is reported, and the file
// that was there is kept as it was, with no temporary file left.
TEST(MarkFileXK3, FailedSaveKeepsThePreviousFile) {
    ts::TempDir dir;
    const std::string path = dir.File("kept.xk3");
    ASSERT_TRUE(WriteText(path, EveryFieldBytes()));
    EXPECT_TRUE(marktest::RunWithSmallFileLimit([&] {
        MarkObject marks(Format(1));
        for (uint32_t i = 0; i < 2000; ++i) {
            marks.AddMark(0, i, "label", 0, false);
        }
        marks.SetFileName(path);
        return !marks.SaveXK3() && marks.IsModified() && !marks.GetErrorText().empty();
    }));
    EXPECT_EQ(ReadText(path), EveryFieldBytes());
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1u);

    MarkObject marks(Format(1));
    marks.SetFileName(dir.File("no/such/folder.xk3"));
    EXPECT_FALSE(marks.SaveXK3());
    EXPECT_FALSE(marks.GetErrorText().empty());
}

namespace {

std::string LegacyBytes(uint32_t version, const std::vector<std::string>& marks,
                        uint16_t channels = 2, uint32_t rate = 22050) {
    std::string out = "XMRK";
    Put(out, version, 4);
    Put(out, 7, 4);
    Put(out, marks.size(), 4);
    Put(out, channels, 2);
    Put(out, rate, 4);
    Put(out, 16, 2);
    for (int32_t i = 0; i < 7; ++i) {
        const std::string name = i == 3 ? "\x95\xEA\x89\xB9" : "Color" + std::to_string(i + 1);
        Put(out, static_cast<uint32_t>(i), 4);
        Put(out, i == 3 ? 0 : 1, 1);
        Put(out, name.size(), 1);
        out += name;
    }
    for (const std::string& m : marks) {
        out += m;
    }
    return out;
}

std::string LegacyMark(bool extended, uint16_t channel, uint16_t lock, uint32_t position,
                       int32_t color, const std::string& label) {
    std::string out;
    if (extended) {
        Put(out, channel, 2);
        Put(out, lock, 2);
    }
    Put(out, position, 4);
    Put(out, static_cast<uint32_t>(color), 4);
    Put(out, label.size(), 1);
    return out + label;
}

}  // namespace

TEST(MarkFileLegacy, ExportersWriteTheTablesBytes) {
    ts::TempDir dir;
    MarkObject marks(Format(2, 22050));
    FillEveryField(marks);
    for (const bool extended : {true, false}) {
        const std::string path = dir.File(extended ? "m.xk2" : "m.xmk");
        XMKExporter exporter(path, extended);
        ASSERT_TRUE(exporter.Export(marks)) << exporter.GetErrorText();
        EXPECT_EQ(exporter.GetErrorLine(), -1);
        std::vector<std::string> records = {LegacyMark(extended, 0, 0, 100, 0, "\x87\x40"),
                                            LegacyMark(extended, 2, 1, 100, 5, "a\\b"),
                                            LegacyMark(extended, 1, 0, 70000, 3, "\x81\x60")};
        if (!extended) {
            // The second mark shares the first one's position.
            records.erase(records.begin() + 1);
        }
        EXPECT_EQ(ReadText(path), LegacyBytes(extended ? 2 : 1, records)) << extended;
    }
}

TEST(MarkFileLegacy, RoundTripsKeepWhatEachVersionHolds) {
    ts::TempDir dir;
    MarkObject marks(Format(2, 22050));
    marks.AddMark(2, 1000, std::string(300, 'x'), 4, true)->SetLength(500);
    // 254 ASCII bytes, then a double-byte character across the 255 limit.
    marks.AddMark(1, 2000, std::string(254, 'y') + "\xE3\x81\x82", 1, false);
    struct Case {
        const char* name;
        bool extended;
        std::vector<Place> places;
        bool firstLocked;
    };
    const Case cases[] = {
        {"xk2 keeps channels and locks", true, {{1000, 2}, {2000, 1}}, true},
        {"xmk puts every mark on channel 0, unlocked", false, {{1000, 0}, {2000, 0}}, false},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File(c.extended ? "r.xk2" : "r.xmk");
        XMKExporter exporter(path, c.extended);
        ASSERT_TRUE(exporter.Export(marks)) << c.name;
        EXPECT_EQ(exporter.GetWarnings().size(), 2u) << c.name;
        MarkObject back(Format(1));
        XMKImporter importer(path, c.extended);
        ASSERT_TRUE(importer.Import(back)) << c.name << ": " << importer.GetErrorText();
        EXPECT_EQ(Places(back), c.places) << c.name;
        EXPECT_EQ(back.Item(0)->GetLength(), 0u) << c.name;
        EXPECT_EQ(back.Item(0)->IsLocked(), c.firstLocked) << c.name;
        EXPECT_EQ(back.Item(0)->GetLabel(), std::string(255, 'x')) << c.name;
        EXPECT_EQ(back.Item(1)->GetLabel(), std::string(254, 'y')) << c.name;
        EXPECT_EQ(back.Item(0)->GetColorIndex(), 4) << c.name;
        EXPECT_EQ(back.GetFormat().GetSamplingRate(), 22050u) << c.name;
        // The other version's reader refuses the file.
        MarkObject other(Format(1));
        XMKImporter wrong(path, !c.extended);
        EXPECT_FALSE(wrong.Import(other)) << c.name;
        EXPECT_NE(wrong.GetErrorText().find("version"), std::string::npos) << c.name;
    }
}

// Version 1 keeps no channels, so two marks at one position would come back
// as duplicates: the first is written, the other left out with a warning.
TEST(MarkFileLegacy, XmkKeepsOneMarkPerPosition) {
    ts::TempDir dir;
    MarkObject marks(Format(2));
    marks.AddMark(1, 100, "left", 0, false);
    marks.AddMark(2, 100, "right", 0, false);
    marks.AddMark(2, 200, "later", 0, false);
    const std::string path = dir.File("two.xmk");
    XMKExporter exporter(path, false);
    ASSERT_TRUE(exporter.Export(marks));
    ASSERT_EQ(exporter.GetWarnings().size(), 1u);
    EXPECT_NE(exporter.GetWarnings()[0].find("mark 2 (frame 100)"), std::string::npos);
    MarkObject back(Format(1));
    XMKImporter importer(path, false);
    ASSERT_TRUE(importer.Import(back)) << importer.GetErrorText();
    EXPECT_EQ(Places(back), (std::vector<Place>{{100, 0}, {200, 0}}));
    EXPECT_EQ(back.Item(0)->GetLabel(), "left");
}

TEST(MarkFileLegacy, ExporterRefusesTextsCp932LacksAndNamesThem) {
    ts::TempDir dir;
    MarkObject marks(Format(1));
    marks.AddMark(0, 10, "fine", 0, false);
    marks.AddMark(0, 20, "\xC9\x99", 0, false);
    const std::string path = dir.File("ipa.xk2");
    XMKExporter exporter(path, true);
    EXPECT_FALSE(exporter.Export(marks));
    EXPECT_NE(exporter.GetErrorText().find("\xC9\x99"), std::string::npos);
    EXPECT_NE(exporter.GetErrorText().find("mark 2 (frame 20)"), std::string::npos);
    EXPECT_NE(exporter.GetErrorText().find("CP932"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(MarkFileLegacy, ImporterChecksWhatTheOldFilesLeftUnchecked) {
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        std::vector<Place> places;
        int32_t firstColor;
        std::string errorPart;
    };
    const Case cases[] = {
        {"colour 9 becomes 0",
         LegacyBytes(2, {LegacyMark(true, 1, 0, 5, 9, "a")}),
         true,
         {{5, 1}},
         0,
         ""},
        {"channel 7 becomes 0",
         LegacyBytes(2, {LegacyMark(true, 7, 0, 5, 2, "a")}),
         true,
         {{5, 0}},
         2,
         ""},
        {"rate 0 is corrupt", LegacyBytes(2, {}, 2, 0), false, {}, -1, "sampling rate"},
        {"channels 0 is corrupt", LegacyBytes(2, {}, 0), false, {}, -1, "0 channels"},
        {"duplicate refused",
         LegacyBytes(2, {LegacyMark(true, 1, 0, 5, 0, "a"), LegacyMark(true, 1, 0, 5, 0, "b")}),
         false,
         {{5, 1}},
         0,
         "repeats"},
        {"cut short",
         LegacyBytes(2, {LegacyMark(true, 1, 0, 5, 0, "abc")}).substr(0, 120),
         false,
         {},
         -1,
         "ends inside"},
    };
    ts::TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.File("c.xk2");
        ASSERT_TRUE(WriteText(path, c.bytes));
        MarkObject marks(Format(1));
        XMKImporter importer(path, true);
        EXPECT_EQ(importer.Import(marks), c.ok) << c.name;
        EXPECT_EQ(Places(marks), c.places) << c.name;
        if (c.firstColor >= 0) {
            EXPECT_EQ(marks.Item(0)->GetColorIndex(), c.firstColor) << c.name;
        }
        EXPECT_NE(importer.GetErrorText().find(c.errorPart), std::string::npos)
            << c.name << ": " << importer.GetErrorText();
    }
}

TEST(MarkFiles, KindsFollowTheExtensionInAnyCase) {
    EXPECT_EQ(MarkFileKindOf("/a/take.XK3"), MarkFileKind::XK3);
    EXPECT_EQ(MarkFileKindOf("take.xk2"), MarkFileKind::XK2);
    EXPECT_EQ(MarkFileKindOf("take.Xmk"), MarkFileKind::XMK);
    EXPECT_EQ(MarkFileKindOf("take.wav"), MarkFileKind::Unknown);
    EXPECT_EQ(MarkFileKindOf("xk3"), MarkFileKind::Unknown);
}

TEST(MarkFiles, CompanionMarkFileIsFoundInAnyCase) {
    ts::TempDir dir;
    ASSERT_TRUE(WriteText(dir.File("take.WAV"), "x"));
    EXPECT_EQ(FindCompanionMarkFile(dir.File("take.WAV")), "");
    ASSERT_TRUE(WriteText(dir.File("take.XK3"), "x"));
    EXPECT_EQ(FindCompanionMarkFile(dir.File("take.WAV")), dir.File("take.XK3"));
    ASSERT_TRUE(WriteText(dir.File("take.xk3"), "x"));
    EXPECT_EQ(FindCompanionMarkFile(dir.File("take.WAV")), dir.File("take.xk3"));
    EXPECT_EQ(FindCompanionMarkFile(dir.File("other.wav")), "");
}
