#include "Platform/System/TextCodec.h"

#include <gtest/gtest.h>

#include <string>

#include "Support/TestSupport.h"

namespace ts = testsupport;

// The characters that tell CP932 from SHIFT_JIS: files of the old releases
// hold these codes and must read back as the characters their users typed.
TEST(TextCodec, Cp932DecodesTheCodesTheOldFilesHold) {
    struct Case {
        const char* name;
        std::string cp932;
        std::string utf8;
    };
    const Case cases[] = {
        {"wave dash 0x8160 is the fullwidth tilde", "\x81\x60", "\xEF\xBD\x9E"},
        {"0x5C is a backslash", "a\\b", "a\\b"},
        {"circled one", "\x87\x40", "\xE2\x91\xA0"},
        {"hiragana a", "\x82\xA0", "\xE3\x81\x82"},
        {"half-width katakana", "\xB1", "\xEF\xBD\xB1"},
        {"kanji and ascii", "ab\x93\xFA\x96\x7B", "ab\xE6\x97\xA5\xE6\x9C\xAC"},
        {"empty", "", ""},
    };
    TextCodec codec(TextEncoding::Cp932);
    ASSERT_TRUE(codec.IsOpen());
    for (const Case& c : cases) {
        std::string decoded;
        ASSERT_TRUE(codec.Decode(c.cp932, decoded)) << c.name;
        EXPECT_EQ(decoded, c.utf8) << c.name;
        std::string encoded;
        ASSERT_TRUE(codec.Encode(c.utf8, encoded)) << c.name;
        EXPECT_EQ(encoded, c.cp932) << c.name;
    }
}

// Encoding refuses what CP932 lacks, and what it would change: U+301C goes
// to 0x8160, which reads back as U+FF5E.
TEST(TextCodec, Cp932EncodingRefusesWhatWouldNotComeBack) {
    struct Case {
        const char* name;
        std::string utf8;
    };
    const Case cases[] = {
        {"IPA schwa", "\xC9\x99"},
        {"wave dash U+301C", "\xE3\x80\x9C"},
        {"emoji", "\xF0\x9F\x98\x80"},
        {"invalid UTF-8", "\xC3"},
    };
    TextCodec codec(TextEncoding::Cp932);
    for (const Case& c : cases) {
        std::string encoded;
        EXPECT_FALSE(codec.Encode("x" + c.utf8, encoded)) << c.name;
    }
    TextCodec utf8(TextEncoding::Utf8);
    std::string same;
    EXPECT_TRUE(utf8.Encode("\xC9\x99", same));
    EXPECT_EQ(same, "\xC9\x99");
}

// iconv's own command reads what the codec writes.
TEST(TextCodec, IconvReadsTheCp932ItWrites) {
    REQUIRE_TOOL("iconv");
    ts::TempDir dir;
    const std::string text = "\xE2\x91\xA0\xEF\xBD\x9E\\\xE3\x83\x9E\xE3\x83\xBC\xE3\x82\xAF";
    TextCodec codec(TextEncoding::Cp932);
    std::string bytes;
    ASSERT_TRUE(codec.Encode(text, bytes));
    const std::string path = dir.File("t.txt");
    ASSERT_TRUE(ts::WriteFileBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end())));
    const auto r = ts::Run("iconv -f CP932 -t UTF-8 " + ts::Quote(path));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, text);
}

TEST(TextCodec, DecodeReplacingCostsOneCharacterPerBadByte) {
    TextCodec cp932(TextEncoding::Cp932);
    std::string out;
    // 0xA0 and 0xFD start no CP932 character; a lead byte at the end lacks
    // its trail byte.
    EXPECT_EQ(cp932.DecodeReplacing("a\xA0\x82\xA0\xFD\x82", out), 3u);
    EXPECT_EQ(out, "a\xEF\xBF\xBD\xE3\x81\x82\xEF\xBF\xBD\xEF\xBF\xBD");
    TextCodec utf8(TextEncoding::Utf8);
    EXPECT_EQ(utf8.DecodeReplacing("a\xC0\x80z", out), 2u);
    EXPECT_EQ(out, "a\xEF\xBF\xBD\xEF\xBF\xBDz");
}

TEST(TextCodec, Utf8ValidityFollowsTheStandard) {
    struct Case {
        const char* name;
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"ascii", "abc", true},
        {"two bytes", "\xC9\x99", true},
        {"four bytes", "\xF0\x9F\x98\x80", true},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"cut short", "\xE3\x81", false},
        {"lone continuation", "\x80", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.name;
    }
}

TEST(TextCodec, CutsFallOnCharacterBoundaries) {
    struct Case {
        const char* name;
        TextEncoding encoding;
        std::string bytes;
        size_t limit;
        size_t cut;
    };
    const Case cases[] = {
        {"utf8 inside a 3-byte character", TextEncoding::Utf8, "ab\xE3\x81\x82", 4, 2},
        {"utf8 after the character", TextEncoding::Utf8, "ab\xE3\x81\x82z", 5, 5},
        {"utf8 limit past the end", TextEncoding::Utf8, "ab", 9, 2},
        // 0x82 0x61 is one character whose trail byte is an ASCII 'a'.
        {"cp932 between lead and trail", TextEncoding::Cp932, "x\x82\x61y", 2, 1},
        {"cp932 after the pair", TextEncoding::Cp932, "x\x82\x61y", 3, 3},
        {"cp932 half-width kana is one byte", TextEncoding::Cp932, "\xB1\xB2", 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharBoundaryAtOrBefore(c.encoding, c.bytes, c.limit), c.cut) << c.name;
    }
}
