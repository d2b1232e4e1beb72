#include "Engine/File/AUFileStream.h"

#include <gtest/gtest.h>

#include "Engine/File/SoundFileTestSupport.h"
#include "Support/TestSupport.h"

using testsupport::PutBE;
using testsupport::PutText;
using testsupport::Quote;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

struct ReadCase {
    const char* name;
    const char* soxOptions;  // output options of sox making the file
    SoundEncoding encoding;
    uint16_t bits;
    uint16_t channels;
    uint32_t dataOffset;
};

const ReadCase kReadCases[] = {
    {"16-bit mono", "", SoundEncoding::LinearPCM, 16, 1, 0},
    {"16-bit stereo", "-c 2", SoundEncoding::LinearPCM, 16, 2, 0},
    {"8-bit signed", "-b 8 -e signed", SoundEncoding::LinearPCM, 8, 1, 0},
    {"24-bit", "-b 24", SoundEncoding::LinearPCM, 24, 1, 0},
    {"32-bit stereo", "-b 32 -c 2", SoundEncoding::LinearPCM, 32, 2, 0},
    {"u-law", "-e u-law", SoundEncoding::MuLaw, 8, 1, 0},
    {"A-law with a longer annotation", "-e a-law --comment \"a longer annotation\"",
     SoundEncoding::ALaw, 8, 1, 44},
};

TEST(AUFileStream, ReadsWhatSoxWritesAsSoxDecodesIt) {
    REQUIRE_TOOL("sox");
    TempDir dir;
    const std::string source = dir.File("s16.wav");
    ASSERT_EQ(0, testsupport::Run("sox -n -r 8000 -b 16 " + Quote(source) +
                                  " synth 0.3 sine 440 gain -3 2>/dev/null")
                     .status);
    for (const auto& c : kReadCases) {
        const std::string path = dir.File("case.au");
        ASSERT_EQ(0, testsupport::Run("sox " + Quote(source) + " " + c.soxOptions + " " +
                                      Quote(path) + " 2>/dev/null")
                         .status)
            << c.name;
        AUFileStream stream(path, SoundFileStream::kRead);
        ASSERT_TRUE(stream.IsOpen()) << c.name << ": " << stream.GetErrorText();
        const SoundFormat& f = stream.GetFormat();
        EXPECT_EQ(c.encoding, f.GetEncoding()) << c.name;
        EXPECT_EQ(c.bits, f.GetBitsPerSample()) << c.name;
        EXPECT_EQ(c.channels, f.GetChannels()) << c.name;
        EXPECT_EQ(8000u, f.GetSamplingRate()) << c.name;
        EXPECT_EQ(ByteOrder::BigEndian, f.GetByteOrder()) << c.name;
        if (c.dataOffset != 0) {
            EXPECT_EQ(c.dataOffset, filetest::GetBE(ReadFileBytes(path), 4, 4)) << c.name;
        }
        const auto sox = filetest::SoxSamples32("sox -D " + Quote(path));
        const auto ours = filetest::Decode32(filetest::ReadAll(stream), f);
        EXPECT_EQ(2400u * c.channels, sox.size()) << c.name;
        EXPECT_TRUE(sox == ours) << c.name;
    }
}

struct WriteCase {
    const char* name;
    SoundEncoding encoding;
    uint16_t bits;
    uint16_t channels;
    uint32_t code;
};

const WriteCase kWriteCases[] = {
    {"8-bit signed", SoundEncoding::LinearPCM, 8, 1, 2},
    {"16-bit stereo", SoundEncoding::LinearPCM, 16, 2, 3},
    {"24-bit", SoundEncoding::LinearPCM, 24, 1, 4},
    {"32-bit", SoundEncoding::LinearPCM, 32, 2, 5},
    {"u-law", SoundEncoding::MuLaw, 8, 1, 1},
    {"A-law", SoundEncoding::ALaw, 8, 2, 27},
};

std::vector<uint8_t> PatternBytes(size_t n) {
    std::vector<uint8_t> bytes(n);
    uint32_t x = 777;
    for (auto& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    return bytes;
}

TEST(AUFileStream, WritesFilesPeersReadBackWithTheSamplesWritten) {
    REQUIRE_TOOL("sox");
    REQUIRE_TOOL("sndfile-info");
    TempDir dir;
    const uint32_t frames = 1001;
    for (const auto& c : kWriteCases) {
        const std::string path = dir.File("out.au");
        const SoundFormat format(c.encoding, ByteOrder::LittleEndian, c.channels, 11025, c.bits);
        const auto bytes = PatternBytes(format.FramesToBytes(frames));
        {
            AUFileStream stream(path, format, SoundFileStream::kWrite);
            ASSERT_TRUE(stream.IsOpen()) << c.name << ": " << stream.GetErrorText();
            EXPECT_EQ(ByteOrder::BigEndian, stream.GetFormat().GetByteOrder()) << c.name;
            ASSERT_TRUE(stream.Write(bytes.data(), 500, nullptr)) << c.name;
            ASSERT_TRUE(
                stream.Write(bytes.data() + format.FramesToBytes(500), frames - 500, nullptr))
                << c.name;
            EXPECT_TRUE(stream.Close()) << c.name;
        }
        const auto file = ReadFileBytes(path);
        ASSERT_EQ(28 + bytes.size(), file.size()) << c.name;
        EXPECT_EQ(28u, filetest::GetBE(file, 4, 4)) << c.name;
        EXPECT_EQ(bytes.size(), filetest::GetBE(file, 8, 4)) << c.name;
        EXPECT_EQ(c.code, filetest::GetBE(file, 12, 4)) << c.name;
        EXPECT_EQ(11025u, filetest::GetBE(file, 16, 4)) << c.name;
        EXPECT_EQ(c.channels, filetest::GetBE(file, 20, 4)) << c.name;
        const auto info = testsupport::Run("sndfile-info " + Quote(path) + " 2>&1");
        EXPECT_EQ(std::string::npos, info.out.find("arning")) << c.name << "\n" << info.out;
        EXPECT_NE(std::string::npos, info.out.find("Frames      : " + std::to_string(frames)))
            << c.name << "\n"
            << info.out;
        // The samples given are stored as they are, read as big-endian.
        SoundFormat stored = format;
        stored.SetByteOrder(ByteOrder::BigEndian);
        EXPECT_TRUE(filetest::SoxSamples32("sox -D " + Quote(path)) ==
                    filetest::Decode32(bytes, stored))
            << c.name;
    }
}

TEST(AUFileStream, RefusesToCreateFormatsWithoutAnEncodingCode) {
    const SoundFormat refused[] = {
        {SoundEncoding::UnsignedPCM, ByteOrder::BigEndian, 1, 8000, 8},
        {SoundEncoding::Float, ByteOrder::BigEndian, 1, 8000, 32},
        {SoundEncoding::LinearPCM, ByteOrder::BigEndian, 1, 8000, 12},
        {SoundEncoding::IMAADPCM, ByteOrder::BigEndian, 1, 8000, 4},
        {SoundEncoding::LinearPCM, ByteOrder::BigEndian, 1, 0, 16},
    };
    TempDir dir;
    for (const auto& f : refused) {
        AUFileStream stream(dir.File("x.au"), f, SoundFileStream::kWrite);
        EXPECT_FALSE(stream.IsOpen()) << EncodingName(f.GetEncoding()) << f.GetBitsPerSample();
    }
}

std::vector<uint8_t> BuildAU(uint32_t offset, uint32_t size, uint32_t code, uint32_t rate,
                             uint32_t channels, size_t dataBytes) {
    std::vector<uint8_t> b;
    PutText(b, ".snd");
    PutBE(b, offset, 4);
    PutBE(b, size, 4);
    PutBE(b, code, 4);
    PutBE(b, rate, 4);
    PutBE(b, channels, 4);
    if (offset < 0x10000) {
        b.resize(std::max<size_t>(offset, 24), 0);
    }
    b.resize(b.size() + dataBytes, 0x33);
    return b;
}

struct MalformedCase {
    const char* name;
    std::vector<uint8_t> bytes;
    bool opens;
    uint32_t length;
    const char* errorPart;
};

TEST(AUFileStream, MalformedHeadersFailClearlyOrAreClampedToTheData) {
    const MalformedCase cases[] = {
        {"well formed", BuildAU(28, 200, 3, 8000, 1, 200), true, 100, ""},
        {"data offset 40", BuildAU(40, 200, 3, 8000, 1, 200), true, 100, ""},
        {"data offset 24, no annotation", BuildAU(24, 200, 3, 8000, 1, 200), true, 100, ""},
        {"unknown size runs to the end", BuildAU(28, 0xFFFFFFFF, 3, 8000, 1, 300), true, 150, ""},
        {"size beyond the file is clamped", BuildAU(28, 0x7FFFFFF0, 3, 8000, 1, 301), true, 150,
         ""},
        {"G.721 codes, two frames a byte", BuildAU(28, 100, 23, 8000, 1, 100), true, 200, ""},
        {"empty", {}, false, 0, "not an AU"},
        {"wrong magic",
         [] {
             auto b = BuildAU(28, 200, 3, 8000, 1, 200);
             b[0] = 'x';
             return b;
         }(),
         false, 0, "not an AU"},
        {"truncated header",
         [] {
             auto b = BuildAU(28, 200, 3, 8000, 1, 0);
             b.resize(20);
             return b;
         }(),
         false, 0, "not an AU"},
        {"32-bit float", BuildAU(28, 200, 6, 8000, 1, 200), false, 0, "encoding 6"},
        {"data offset inside the header", BuildAU(16, 200, 3, 8000, 1, 200), false, 0, "offset"},
        {"data offset beyond the file", BuildAU(0x40000000, 200, 3, 8000, 1, 0), false, 0,
         "offset"},
        {"data offset negative as i32", BuildAU(0x80000010, 200, 3, 8000, 1, 0), false, 0,
         "offset"},
        {"rate 0", BuildAU(28, 200, 3, 0, 1, 200), false, 0, "sampling rate of 0"},
        {"0 channels", BuildAU(28, 200, 3, 8000, 0, 200), false, 0, "0 channels"},
        {"65536 channels", BuildAU(28, 200, 3, 8000, 65536, 200), false, 0, "channels"},
        {"frames too large for a block", BuildAU(28, 200, 5, 8000, 40000, 200), false, 0,
         "bytes per frame"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.File("bad.au");
        ASSERT_TRUE(WriteFileBytes(path, c.bytes)) << c.name;
        AUFileStream stream(path, SoundFileStream::kRead);
        EXPECT_EQ(c.opens, stream.IsOpen()) << c.name << ": " << stream.GetErrorText();
        if (c.opens) {
            EXPECT_EQ(c.length, stream.GetLength()) << c.name;
            EXPECT_EQ(stream.GetFormat().FramesToBytes(c.length), filetest::ReadAll(stream).size())
                << c.name;
        } else {
            EXPECT_NE(std::string::npos, stream.GetErrorText().find(c.errorPart))
                << c.name << ": " << stream.GetErrorText();
        }
    }
}

TEST(AUFileStream, ReadingKeepsAnUnknownSize) {
    TempDir dir;
    const std::string path = dir.File("pipe.au");
    ASSERT_TRUE(WriteFileBytes(path, BuildAU(28, 0xFFFFFFFF, 3, 8000, 1, 100)));
    for (int mode : {SoundFileStream::kRead, SoundFileStream::kReadWrite}) {
        AUFileStream stream(path, mode);
        ASSERT_TRUE(stream.IsOpen()) << stream.GetErrorText();
        EXPECT_EQ(50u, stream.GetLength());
        EXPECT_TRUE(stream.Close());
        EXPECT_EQ(0xFFFFFFFFu, filetest::GetBE(ReadFileBytes(path), 8, 4)) << mode;
    }
}

}  // namespace
