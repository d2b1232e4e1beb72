#include "Engine/File/RawFileStream.h"

#include <gtest/gtest.h>

#include "Engine/File/SoundFileTestSupport.h"
#include "Support/TestSupport.h"

using testsupport::Quote;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

struct FormatCase {
    const char* name;
    int index;
    const char* soxType;  // how sox writes and reads the same data
    SoundEncoding encoding;
    ByteOrder byteOrder;
    uint16_t bits;
};

const FormatCase kFormatCases[] = {
    {"0 little-endian 16-bit", 0, "-e signed -b 16 -L", SoundEncoding::LinearPCM,
     ByteOrder::LittleEndian, 16},
    {"1 big-endian 16-bit", 1, "-e signed -b 16 -B", SoundEncoding::LinearPCM, ByteOrder::BigEndian,
     16},
    {"2 unsigned 8-bit", 2, "-e unsigned -b 8", SoundEncoding::UnsignedPCM, ByteOrder::LittleEndian,
     8},
    {"3 u-law", 3, "-e u-law -b 8", SoundEncoding::MuLaw, ByteOrder::LittleEndian, 8},
    {"4 A-law", 4, "-e a-law -b 8", SoundEncoding::ALaw, ByteOrder::LittleEndian, 8},
};

TEST(RawFileStream, DataFormatTableDescribesWhatSoxWrites) {
    REQUIRE_TOOL("sox");
    TempDir dir;
    const std::string source = dir.File("st.wav");
    ASSERT_EQ(0, testsupport::Run("sox -n -r 16000 -b 16 -c 2 " + Quote(source) +
                                  " synth 0.2 sine 440 sine 550 gain -3 2>/dev/null")
                     .status);
    for (const auto& c : kFormatCases) {
        const SoundFormat f = RawDataFormat(c.index, 2, 16000);
        EXPECT_EQ(c.encoding, f.GetEncoding()) << c.name;
        EXPECT_EQ(c.byteOrder, f.GetByteOrder()) << c.name;
        EXPECT_EQ(c.bits, f.GetBitsPerSample()) << c.name;
        EXPECT_EQ(2, f.GetChannels()) << c.name;
        EXPECT_EQ(16000u, f.GetSamplingRate()) << c.name;

        const std::string path = dir.File("case.pcm");
        ASSERT_EQ(0, testsupport::Run("sox " + Quote(source) + " -t raw " + c.soxType + " " +
                                      Quote(path) + " 2>/dev/null")
                         .status)
            << c.name;
        RawFileStream stream(path, f, SoundFileStream::kRead);
        ASSERT_TRUE(stream.IsOpen()) << c.name << ": " << stream.GetErrorText();
        EXPECT_EQ(3200u, stream.GetLength()) << c.name;
        const auto sox = filetest::SoxSamples32("sox -D -t raw -r 16000 -c 2 " +
                                                std::string(c.soxType) + " " + Quote(path));
        EXPECT_TRUE(sox == filetest::Decode32(filetest::ReadAll(stream), f)) << c.name;
    }
}

TEST(RawFileStream, OutOfRangeIndexMeansLittleEndian16Bit) {
    for (int index : {-1, 5, 1000}) {
        EXPECT_EQ(RawDataFormat(0, 1, 8000), RawDataFormat(index, 1, 8000)) << index;
    }
}

TEST(RawFileStream, IndexOfAFormatPresetsTheChoice) {
    const struct {
        SoundFormat format;
        int index;
    } cases[] = {
        {{SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, 8000, 16}, 0},
        {{SoundEncoding::LinearPCM, ByteOrder::BigEndian, 1, 8000, 16}, 1},
        {{SoundEncoding::UnsignedPCM, ByteOrder::LittleEndian, 1, 8000, 8}, 2},
        {{SoundEncoding::MuLaw, ByteOrder::BigEndian, 1, 8000, 8}, 3},
        {{SoundEncoding::ALaw, ByteOrder::LittleEndian, 1, 8000, 8}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.index, RawDataFormatIndexOf(c.format)) << EncodingName(c.format.GetEncoding());
    }
}

TEST(RawFileStream, SamplingRateText) {
    const struct {
        const char* text;
        bool ok;
        uint32_t rate;
    } cases[] = {
        {"", true, 16000},
        {"  ", true, 16000},
        {"44100", true, 44100},
        {" 8000 ", true, 8000},
        {"22050.9", true, 22050},
        {"1", true, 1},
        {"99999999", true, 99999999},
        {"0", false, 0},
        {"0.5", false, 0},
        {"100000000", false, 0},
        {"-8000", false, 0},
        {"abc", false, 0},
        {"8000Hz", false, 0},
        {"1e5", false, 0},
        {"1.2.3", false, 0},
    };
    for (const auto& c : cases) {
        uint32_t rate = 0;
        EXPECT_EQ(c.ok, RawSamplingRateFromText(c.text, rate)) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(c.rate, rate) << '"' << c.text << '"';
        }
    }
}

TEST(RawFileStream, LengthCountsWholeFramesOfTheFile) {
    TempDir dir;
    const std::string path = dir.File("odd.pcm");
    ASSERT_TRUE(WriteFileBytes(path, std::vector<uint8_t>(1001, 1)));
    const struct {
        SoundFormat format;
        uint32_t length;
    } cases[] = {
        {RawDataFormat(0, 1, 8000), 500},
        {RawDataFormat(1, 2, 8000), 250},
        {RawDataFormat(3, 1, 8000), 1001},
        {SoundFormat(SoundEncoding::G721ADPCM, ByteOrder::LittleEndian, 1, 8000, 4), 2002},
    };
    for (const auto& c : cases) {
        RawFileStream stream(path, c.format, SoundFileStream::kRead);
        ASSERT_TRUE(stream.IsOpen()) << stream.GetErrorText();
        EXPECT_EQ(c.length, stream.GetLength()) << EncodingName(c.format.GetEncoding());
    }
}

TEST(RawFileStream, WritesSamplesAsTheyAreAndSeeksBeforeEachTransfer) {
    TempDir dir;
    const std::string path = dir.File("out.pcm");
    const SoundFormat f = RawDataFormat(1, 2, 16000);
    const auto samples = filetest::Samples16(filetest::TestSignal(300, 2), true);
    {
        RawFileStream stream(path, f, SoundFileStream::kWrite);
        ASSERT_TRUE(stream.IsOpen()) << stream.GetErrorText();
        EXPECT_FALSE(stream.IsReadable());
        int32_t put = 0;
        ASSERT_TRUE(stream.Write(samples.data(), 300, &put));
        EXPECT_EQ(300, put);
        EXPECT_EQ(300u, stream.GetLength());
        // Rewriting frames 10 to 19 leaves the rest.
        ASSERT_TRUE(stream.Seek(10, SoundStream::FromStart));
        ASSERT_TRUE(stream.Write(samples.data() + 40, 10, nullptr));
        EXPECT_TRUE(stream.Close());
    }
    auto expected = samples;
    std::copy(samples.begin() + 40, samples.begin() + 80, expected.begin() + 40);
    EXPECT_TRUE(ReadFileBytes(path) == expected);

    RawFileStream back(path, f, SoundFileStream::kReadWrite);
    ASSERT_TRUE(back.IsOpen());
    EXPECT_EQ(300u, back.GetLength());
    ASSERT_TRUE(back.Seek(299, SoundStream::FromStart));
    uint8_t frame[4];
    int32_t got = 0;
    ASSERT_TRUE(back.Read(frame, 5, &got));
    EXPECT_EQ(1, got);
    EXPECT_TRUE(std::equal(frame, frame + 4, expected.end() - 4));
}

TEST(RawFileStream, RefusesAMissingFormat) {
    TempDir dir;
    const std::string path = dir.File("x.pcm");
    ASSERT_TRUE(WriteFileBytes(path, std::vector<uint8_t>(100, 0)));
    const SoundFormat refused[] = {
        SoundFormat(),
        {SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 0, 8000, 16},
        {SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, 0, 16},
        {SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, 8000, 0},
    };
    for (const auto& f : refused) {
        RawFileStream stream(path, f, SoundFileStream::kRead);
        EXPECT_FALSE(stream.IsOpen());
        EXPECT_FALSE(stream.GetErrorText().empty());
    }
}

}  // namespace
