#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/Analysis/FZeroFile.h"
#include "Support/TestSupport.h"

namespace ts = testsupport;

namespace {

FZeroRecordType Record(float f0, int flag, int timeMs) {
    FZeroRecordType r;
    r.f0 = f0;
    r.flag = static_cast<int8_t>(flag);
    r.timeMs = timeMs;
    return r;
}

// A header as the file layout gives it.
std::vector<uint8_t> Header(uint32_t version, uint32_t headerSize, uint32_t channels,
                            uint32_t shift, uint32_t count) {
    std::vector<uint8_t> bytes;
    ts::PutText(bytes, "F0DT");
    ts::PutLE(bytes, version, 2);
    ts::PutLE(bytes, headerSize, 2);
    ts::PutLE(bytes, channels, 2);
    ts::PutLE(bytes, shift, 2);
    ts::PutLE(bytes, count, 4);
    return bytes;
}

void PutRecord(std::vector<uint8_t>& bytes, float f0, int flag16) {
    uint32_t bits;
    std::memcpy(&bits, &f0, 4);
    ts::PutLE(bytes, bits, 4);
    ts::PutLE(bytes, 0, 4);
    ts::PutLE(bytes, static_cast<uint16_t>(flag16), 2);
    ts::PutLE(bytes, 0, 2);
}

}  // namespace

// The bytes of a stereo file of two frames, field by field, and the same
// track read back.
TEST(FZeroFile, BinaryLayoutAndRoundTrip) {
    ts::TempDir dir;
    FZeroFileContents contents;
    contents.channelCount = 2;
    contents.frameShiftMs = 10;
    contents.records[0] = {Record(120.5f, 1, 0), Record(-1.0f, -1, 10)};
    contents.records[1] = {Record(98.25f, 3, 0), Record(0.0f, 0, 10)};
    std::string error;
    const std::string path = dir.File("t.xf0");
    ASSERT_TRUE(WriteFZeroBinary(path, contents, error)) << error;
    std::vector<uint8_t> expected = Header(0x0100, 8, 2, 10, 4);
    PutRecord(expected, 120.5f, 1);
    PutRecord(expected, 98.25f, 3);
    PutRecord(expected, -1.0f, 0xFFFF);
    PutRecord(expected, 0.0f, 0);
    EXPECT_EQ(ts::ReadFileBytes(path), expected);

    FZeroFileContents read;
    ASSERT_TRUE(ReadFZeroBinary(path, read, error)) << error;
    EXPECT_EQ(read.channelCount, 2);
    EXPECT_EQ(read.frameShiftMs, 10);
    for (int c = 0; c < 2; ++c) {
        ASSERT_EQ(read.records[c].size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(read.records[c][i].f0, contents.records[c][i].f0);
            EXPECT_EQ(read.records[c][i].flag, contents.records[c][i].flag);
            EXPECT_EQ(read.records[c][i].timeMs, contents.records[c][i].timeMs);
        }
    }
}

TEST(FZeroFile, BinaryHeadersAcceptedAndRefused) {
    ts::TempDir dir;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool accepted;
        const char* message;  // part of the reason when refused
        size_t channel0, channel1;
    };
    auto withRecords = [](std::vector<uint8_t> bytes, int records) {
        for (int k = 0; k < records; ++k) {
            PutRecord(bytes, 100.0f + k, 1);
        }
        return bytes;
    };
    std::vector<uint8_t> extraHeader = Header(0x0100, 12, 1, 10, 2);
    ts::PutLE(extraHeader, 0xDEADBEEF, 4);
    std::vector<uint8_t> partial = withRecords(Header(0x0100, 8, 1, 10, 3), 2);
    partial.resize(partial.size() + 7, 0);
    std::vector<uint8_t> wrongMagic = withRecords(Header(0x0100, 8, 1, 10, 1), 1);
    wrongMagic[0] = 'X';
    const Case cases[] = {
        {"version 0x0105", withRecords(Header(0x0105, 8, 1, 10, 2), 2), true, "", 2, 0},
        {"version 0x0200", withRecords(Header(0x0200, 8, 1, 10, 2), 2), false, "version", 0, 0},
        {"no channels", withRecords(Header(0x0100, 8, 0, 10, 2), 2), false, "1 or 2", 0, 0},
        {"three channels", withRecords(Header(0x0100, 8, 3, 10, 3), 3), false, "1 or 2", 0, 0},
        {"header of 4 bytes", withRecords(Header(0x0100, 4, 1, 10, 2), 2), false, "header", 0, 0},
        {"header of 12 bytes", withRecords(extraHeader, 2), true, "", 2, 0},
        {"frame shift 0", withRecords(Header(0x0100, 8, 1, 0, 2), 2), false, "shift", 0, 0},
        {"wrong magic", wrongMagic, false, "F0DT", 0, 0},
        {"shorter than a header", {'F', '0', 'D', 'T', 0, 1}, false, "F0DT", 0, 0},
        {"a partial last record", partial, true, "", 2, 0},
        // The stored count says 4, the file holds 3: channel 1 is short.
        {"truncated stereo", withRecords(Header(0x0100, 8, 2, 10, 4), 3), true, "", 2, 1},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File("case.xf0");
        ASSERT_TRUE(ts::WriteFileBytes(path, c.bytes));
        FZeroFileContents read;
        std::string error;
        EXPECT_EQ(ReadFZeroBinary(path, read, error), c.accepted) << c.name << ": " << error;
        if (c.accepted) {
            EXPECT_EQ(read.records[0].size(), c.channel0) << c.name;
            EXPECT_EQ(read.records[1].size(), c.channel1) << c.name;
        } else {
            EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        }
    }
}

TEST(FZeroFile, FlagsOutsideTheCategoriesBecomeUnknown) {
    ts::TempDir dir;
    std::vector<uint8_t> bytes = Header(0x0100, 8, 1, 10, 6);
    const int flags[] = {3, 4, 0x7F, 0xFF, 0xFFFE, 0xFFFF};
    const int expected[] = {3, -1, -1, -1, -1, -1};
    for (int f : flags) {
        PutRecord(bytes, 100.0f, f);
    }
    const std::string path = dir.File("flags.xf0");
    ASSERT_TRUE(ts::WriteFileBytes(path, bytes));
    FZeroFileContents read;
    std::string error;
    ASSERT_TRUE(ReadFZeroBinary(path, read, error)) << error;
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(read.records[0][i].flag, expected[i]) << "flag " << flags[i];
    }
}

// One line per record; no F0 and unvoiced frames read 0.000; the text does
// not follow the user's locale.
TEST(FZeroFile, TextLines) {
    ts::TempDir dir;
    FZeroFileContents contents;
    contents.frameShiftMs = 10;
    contents.records[0] = {Record(123.4567f, 1, 110), Record(-1.0f, -1, 120),
                           Record(140.0f, 0, 130), Record(88.0f, 2, 140), Record(-1.0f, 3, 150)};
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    const std::string text = FormatFZeroText(contents);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(text,
              "110\t123.457\t1\n120\t0.000\t-1\n130\t0.000\t0\n140\t88.000\t2\n150\t0.000\t3\n");
    std::string error;
    const std::string path = dir.File("t.txt");
    ASSERT_TRUE(WriteFZeroText(path, contents, error)) << error;
    const auto bytes = ts::ReadFileBytes(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
}

TEST(FZeroFile, TextLoads) {
    ts::TempDir dir;
    struct Case {
        const char* name;
        std::string text;
        uint32_t soundSamples;  // at 8000 Hz
        bool accepted;
        const char* message;
        int channels, shift;
        std::vector<int> flags0;  // the flags of channel 0, then padding
    };
    const Case cases[] = {
        {"mono, padded to the sound",
         "0\t100\t1\n10\t0\t0\n20\t101.5\t1\n",
         400,
         true,
         "",
         1,
         10,
         {1, 0, 1, 0, 0}},
        {"mono, surplus lines dropped",
         "0\t100\t1\n10\t0\t0\n20\t101.5\t1\n30\t1\t1\n",
         160,
         true,
         "",
         1,
         10,
         {1, 0}},
        {"stereo", "0\t100\t1\n0\t90\t2\n5\t0\t0\n5\t0\t3\n", 80, true, "", 2, 5, {1, 0}},
        {"flags outside the categories",
         "0\t100\t9\n10\t0\t-5\n20\t0\t1.5\n",
         240,
         true,
         "",
         1,
         10,
         {-1, -1, -1}},
        {"CRLF and a blank line", "0\t100\t1\r\n\r\n10\t100\t1\r\n", 160, true, "", 1, 10, {1, 1}},
        {"a single line", "0\t100\t1\n", 160, false, "frame shift", 0, 0, {}},
        {"times that never rise",
         "10\t100\t1\n10\t100\t1\n10\t1\t1\n",
         160,
         false,
         "frame shift",
         0,
         0,
         {}},
        {"a word for the F0", "0\t100\t1\n10\tabc\t1\n", 160, false, "line 2", 0, 0, {}},
        {"a word for the time", "0\t100\t1\nten\t1\t1\n", 160, false, "line 2", 0, 0, {}},
        {"two fields", "0\t100\t1\n10\t100\n", 160, false, "line 2", 0, 0, {}},
        // Found by fuzzing: a step beyond 16 bits was cast before it was
        // checked (undefined behaviour).
        {"a frame shift beyond 16 bits",
         "40\t149.533\t1\n501420\t10\t1\n",
         160,
         false,
         "not supported",
         0,
         0,
         {}},
        {"an endless frame shift", "0\t1\t1\n1e308\t1\t1\n", 160, false, "not supported", 0, 0, {}},
        {"a fractional frame shift", "0\t1\t1\n2.5\t1\t1\n", 160, false, "not supported", 0, 0, {}},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File("case.txt");
        ASSERT_TRUE(ts::WriteFileBytes(path, std::vector<uint8_t>(c.text.begin(), c.text.end())));
        FZeroFileContents read;
        std::string error;
        EXPECT_EQ(ReadFZeroText(path, 8000, c.soundSamples, read, error), c.accepted)
            << c.name << ": " << error;
        if (!c.accepted) {
            EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
            continue;
        }
        EXPECT_EQ(read.channelCount, c.channels) << c.name;
        EXPECT_EQ(read.frameShiftMs, c.shift) << c.name;
        ASSERT_EQ(read.records[0].size(), c.flags0.size()) << c.name;
        for (size_t i = 0; i < c.flags0.size(); ++i) {
            EXPECT_EQ(read.records[0][i].flag, c.flags0[i]) << c.name << ", frame " << i;
            EXPECT_EQ(read.records[0][i].timeMs, static_cast<int>(i) * c.shift) << c.name;
        }
        if (c.channels == 2) {
            EXPECT_EQ(read.records[1].size(), c.flags0.size()) << c.name;
        }
    }
}
