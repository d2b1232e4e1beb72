#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "Engine/Convert/ConvertSound.h"
#include "Engine/File/WaveFileStream.h"
#include "Engine/File/WaveTestFiles.h"
#include "Support/TestSupport.h"

using testsupport::GetLE;
using testsupport::Quote;
namespace ts = testsupport;
using testsupport::TempDir;

namespace {

std::vector<int16_t> ReadAll16(SoundStream& s) {
    std::vector<int16_t> out(size_t{s.GetLength()} * s.GetFormat().GetChannels());
    int32_t got = 0;
    EXPECT_TRUE(s.Read(out.data(), s.GetLength(), &got));
    EXPECT_EQ(static_cast<uint32_t>(got), s.GetLength());
    return out;
}

std::vector<uint8_t> Samples16(int frames) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < frames; ++i)
        testsupport::PutLE(bytes, static_cast<uint16_t>(i * 37 - 500), 2);
    return bytes;
}

}  // namespace

// Files written by three independent tools read back as sox decodes them.
TEST(WaveFileStream, ReadsWhatOtherToolsWrite) {
    REQUIRE_TOOL("sox");
    TempDir dir;
    const std::string tone = dir.File("tone.wav");
    ASSERT_EQ(ts::Run("sox -n -r 16000 -b 16 -c 2 " + Quote(tone) + " synth 0.3 sine 440 sine 660")
                  .status,
              0);
    struct Case {
        const char* name;
        std::string command;  // makes the file named "x" from tone.wav
    };
    const std::string in = Quote(tone);
    const Case cases[] = {
        {"sox mono", "sox " + in + " -c 1 x"},
        {"sox stereo with comment", "sox " + in + " --comment 'a LIST chunk' x"},
        {"sndfile-convert", "sndfile-convert -pcm16 " + in + " x"},
        {"ffmpeg with LIST", "ffmpeg -v quiet -y -i " + in + " -c:a pcm_s16le -metadata title=t x"},
        {"espeak-ng speech", "cp " + Quote(TESSIVOX_EXAMPLES_DIR "/speech.wav") + " x"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File(std::string(c.name).substr(0, 4) + ".wav");
        std::string command = c.command;
        command.replace(command.rfind(" x"), 2, " " + Quote(path));
        if (ts::Run(command + " 2>/dev/null").status != 0) {
            ADD_FAILURE() << c.name << ": could not make the file";
            continue;
        }
        WaveFileStream s(path, SoundFileStream::kRead);
        ASSERT_TRUE(s.IsOpen()) << c.name << ": " << s.GetErrorText();
        EXPECT_EQ(s.GetFormat(),
                  WorkingFormat(s.GetFormat().GetChannels(), s.GetFormat().GetSamplingRate()))
            << c.name;
        EXPECT_EQ(ReadAll16(s), testsupport::SoxSamples16(path)) << c.name;
    }
}

TEST(WaveFileStream, ReportsEveryEncodingOtherToolsWrite) {
    REQUIRE_TOOL("sox");
    TempDir dir;
    const std::string tone = dir.File("tone.wav");
    ASSERT_EQ(ts::Run("sox -n -r 8000 -b 16 " + Quote(tone) + " synth 0.1 sine 440").status, 0);
    struct Case {
        const char* options;
        SoundEncoding encoding;
        uint16_t bits;
        uint16_t channels;
    };
    const Case cases[] = {
        {"-e unsigned -b 8", SoundEncoding::UnsignedPCM, 8, 1},
        {"-b 24", SoundEncoding::LinearPCM, 24, 1},  // extensible
        {"-e signed -b 32", SoundEncoding::LinearPCM, 32, 1},
        {"-e floating-point -b 32", SoundEncoding::Float, 32, 1},
        {"-e u-law", SoundEncoding::MuLaw, 8, 1},
        {"-e a-law", SoundEncoding::ALaw, 8, 1},
        {"-c 4", SoundEncoding::LinearPCM, 16, 4},  // extensible, more than two channels
        {"-e ms-adpcm", SoundEncoding::Unknown, 4, 1},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File("x.wav");
        ASSERT_EQ(ts::Run("sox " + Quote(tone) + " " + c.options + " " + Quote(path)).status, 0)
            << c.options;
        WaveFileStream s(path, SoundFileStream::kRead);
        ASSERT_TRUE(s.IsOpen()) << c.options << ": " << s.GetErrorText();
        EXPECT_EQ(s.GetFormat().GetEncoding(), c.encoding) << c.options;
        EXPECT_EQ(s.GetFormat().GetBitsPerSample(), c.bits) << c.options;
        EXPECT_EQ(s.GetFormat().GetChannels(), c.channels) << c.options;
        EXPECT_EQ(s.GetFormat().GetSamplingRate(), 8000u) << c.options;
        if (c.encoding != SoundEncoding::Unknown) {
            EXPECT_EQ(s.GetLength(), 800u) << c.options;
        }
    }
}

TEST(WaveFileStream, CreatedEmptyFileIsAValid46ByteHeader) {
    TempDir dir;
    const std::string path = dir.File("empty.wav");
    {
        WaveFileStream s(path, WorkingFormat(2, 44100), SoundFileStream::kWrite);
        ASSERT_TRUE(s.IsOpen()) << s.GetErrorText();
        // Valid on disk before any sample is written.
        EXPECT_EQ(testsupport::ReadFileBytes(path).size(), 46u);
    }
    const auto b = testsupport::ReadFileBytes(path);
    const uint8_t expected[46] = {'R',  'I',  'F', 'F', 38,   0,    0, 0, 'W', 'A', 'V', 'E',
                                  'f',  'm',  't', ' ', 18,   0,    0, 0, 1,   0,   2,   0,
                                  0x44, 0xAC, 0,   0,   0x10, 0xB1, 2, 0, 4,   0,   16,  0,
                                  0,    0,    'd', 'a', 't',  'a',  0, 0, 0,   0};
    ASSERT_EQ(b.size(), 46u);
    EXPECT_EQ(std::memcmp(b.data(), expected, 46), 0);
}

TEST(WaveFileStream, OddDataIsPaddedAndTheRiffSizeCountsThePad) {
    TempDir dir;
    const std::string path = dir.File("odd.wav");
    {
        SoundFormat u8(SoundEncoding::UnsignedPCM, ByteOrder::LittleEndian, 1, 8000, 8);
        WaveFileStream s(path, u8, SoundFileStream::kWrite);
        const uint8_t three[3] = {1, 2, 3};
        int32_t put = 0;
        ASSERT_TRUE(s.Write(three, 3, &put));
        EXPECT_EQ(put, 3);
        ASSERT_TRUE(s.Close());
    }
    const auto b = testsupport::ReadFileBytes(path);
    ASSERT_EQ(b.size(), 50u);
    EXPECT_EQ(GetLE(b, 42, 4), 3u);
    EXPECT_EQ(GetLE(b, 4, 4), 42u);
    EXPECT_EQ(b[49], 0);
    if (testsupport::HaveTool("sndfile-info")) {
        const auto info = ts::Run("sndfile-info " + Quote(path) + " 2>&1");
        EXPECT_EQ(info.out.find("arning"), std::string::npos) << info.out;
    }
}

TEST(WaveFileStream, WrittenFilesReadBackIdenticallyInSox) {
    REQUIRE_TOOL("sox");
    TempDir dir;
    struct Case {
        const char* name;
        SoundFormat format;
    };
    const Case cases[] = {
        {"stereo 16", WorkingFormat(2, 22050)},
        {"mono 24", SoundFormat(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, 8000, 24)},
        {"float", SoundFormat(SoundEncoding::Float, ByteOrder::LittleEndian, 1, 8000, 32)},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File("w.wav");
        const uint32_t frames = 1001;
        std::vector<uint8_t> data(c.format.FramesToBytes(frames));
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<uint8_t>(i * 7 + 3);
        if (c.format.GetEncoding() == SoundEncoding::Float) {
            for (uint32_t i = 0; i < frames; ++i) {
                const float v = static_cast<float>(i % 200) / 200.0f - 0.5f;
                std::memcpy(&data[i * 4], &v, 4);
            }
        }
        {
            WaveFileStream s(path, c.format, SoundFileStream::kWrite);
            int32_t put = 0;
            ASSERT_TRUE(s.Write(data.data(), 500, &put)) << c.name;
            ASSERT_TRUE(s.Write(data.data() + c.format.FramesToBytes(500), frames - 500, &put))
                << c.name;
            ASSERT_TRUE(s.Close()) << c.name;
        }
        const std::string bits = std::to_string(c.format.GetBitsPerSample());
        const std::string enc =
            c.format.GetEncoding() == SoundEncoding::Float ? "floating-point" : "signed";
        const auto raw =
            ts::Run("sox -D " + Quote(path) + " -t raw -e " + enc + " -b " + bits + " -L -");
        ASSERT_EQ(raw.out.size(), data.size()) << c.name;
        if (c.format.GetEncoding() == SoundEncoding::Float) {
            // sox carries samples as 32-bit integers, so floats come back
            // within one step of that scale.
            for (uint32_t i = 0; i < frames; ++i) {
                float ours, theirs;
                std::memcpy(&ours, &data[i * 4], 4);
                std::memcpy(&theirs, &raw.out[i * 4], 4);
                EXPECT_NEAR(ours, theirs, 1e-6) << c.name << " frame " << i;
            }
        } else {
            EXPECT_TRUE(std::memcmp(raw.out.data(), data.data(), data.size()) == 0) << c.name;
        }
        if (testsupport::HaveTool("sndfile-info")) {
            const auto info = ts::Run("sndfile-info " + Quote(path) + " 2>&1");
            EXPECT_EQ(info.out.find("arning"), std::string::npos) << c.name << "\n" << info.out;
        }
    }
}

TEST(WaveFileStream, SeekBackOverwritesAndSizesStayRight) {
    TempDir dir;
    const std::string path = dir.File("seek.wav");
    const auto first = Samples16(10);
    {
        WaveFileStream s(path, WorkingFormat(1, 8000), SoundFileStream::kReadWrite);
        ASSERT_TRUE(s.Write(first.data(), 10, nullptr));
        ASSERT_TRUE(s.Seek(0, 0));
        const int16_t over[2] = {1111, 2222};
        ASSERT_TRUE(s.Write(over, 2, nullptr));
        EXPECT_EQ(s.GetLength(), 10u);
        EXPECT_EQ(s.GetPosition(), 2u);
        ASSERT_TRUE(s.Seek(3, 0));
        int16_t back = 0;
        ASSERT_TRUE(s.Read(&back, 1, nullptr));  // reading after writing positions the file
        EXPECT_EQ(back, static_cast<int16_t>(3 * 37 - 500));
    }
    WaveFileStream s(path, SoundFileStream::kRead);
    ASSERT_TRUE(s.IsOpen()) << s.GetErrorText();
    EXPECT_EQ(s.GetLength(), 10u);
    const auto samples = ReadAll16(s);
    EXPECT_EQ(samples[0], 1111);
    EXPECT_EQ(samples[1], 2222);
    EXPECT_EQ(samples[2], static_cast<int16_t>(2 * 37 - 500));
    const auto b = testsupport::ReadFileBytes(path);
    EXPECT_EQ(GetLE(b, 42, 4), 20u);
    EXPECT_EQ(GetLE(b, 4, 4), 58u);
}

TEST(WaveFileStream, HeadersAreCheckedAgainstTheFile) {
    struct Case {
        const char* name;
        WaveImage image;
        bool opens;
        uint32_t length;  // when it opens
        SoundEncoding encoding = SoundEncoding::LinearPCM;
    };
    const auto withSamples = [](WaveImage w, int frames) {
        w.samples = Samples16(frames);
        return w;
    };
    WaveImage base = withSamples(WaveImage{}, 100);
    std::vector<Case> cases = {
        {"plain 16-byte fmt", base, true, 100},
        {"data size of 1001 bytes",
         [&] {
             auto w = withSamples(base, 501);
             w.samples.pop_back();
             return w;
         }(),
         true, 500},
        {"data size beyond the file",
         [&] {
             auto w = base;
             w.dataSize = 0xFFFFFFF0;
             return w;
         }(),
         true, 100},
        {"RIFF size beyond the file",
         [&] {
             auto w = base;
             w.riffSize = 0xFFFFFFFF;
             return w;
         }(),
         true, 100},
        {"RIFF size of 0",
         [&] {
             auto w = base;
             w.riffSize = 0;
             return w;
         }(),
         true, 100},
        {"truncated inside the samples",
         [&] {
             auto w = base;
             w.dataSize = 200;
             w.samples.resize(51);
             return w;
         }(),
         true, 25},
        {"LIST chunk before data",
         [&] {
             auto w = base;
             w.listChunk = true;
             return w;
         }(),
         true, 100},
        {"rate 0",
         [&] {
             auto w = base;
             w.rate = 0;
             return w;
         }(),
         false, 0},
        {"channels 0",
         [&] {
             auto w = base;
             w.channels = 0;
             w.blockAlign = 2;
             return w;
         }(),
         false, 0},
        {"bits 0",
         [&] {
             auto w = base;
             w.bits = 0;
             w.blockAlign = 2;
             return w;
         }(),
         false, 0},
        {"block alignment 0",
         [&] {
             auto w = base;
             w.blockAlign = 0;
             return w;
         }(),
         false, 0},
        {"block alignment disagrees",
         [&] {
             auto w = base;
             w.blockAlign = 4;
             return w;
         }(),
         false, 0},
        {"frames too wide for 16 bits",
         [&] {
             auto w = base;
             w.channels = 65535;
             w.bits = 32;
             w.blockAlign = 1;
             return w;
         }(),
         false, 0},
        {"fmt of 14 bytes",
         [&] {
             auto w = base;
             w.fmtSize = 14;
             return w;
         }(),
         false, 0},
        {"fmt stating 4 GiB",
         [&] {
             auto w = base;
             w.fmtSize = 0xFFFFFFF0;
             return w;
         }(),
         false, 0},
        {"data before fmt",
         [&] {
             auto w = base;
             w.dataFirst = true;
             return w;
         }(),
         false, 0},
        {"unknown tag opens as unknown",
         [&] {
             auto w = base;
             w.tag = 0x55;
             w.blockAlign = 1;
             return w;
         }(),
         true, 200, SoundEncoding::Unknown},
    };
    // Extensible formats: PCM and float sub-formats open as the plain format.
    const auto extensible = [&](uint16_t subFormat, uint16_t bits, uint16_t validBits) {
        WaveImage w = base;
        w.tag = 0xFFFE;
        w.bits = bits;
        w.fmtSize = 40;
        w.samples = Samples16(100 * bits / 16);
        using testsupport::PutLE;
        PutLE(w.extraFmt, 22, 2);
        PutLE(w.extraFmt, validBits, 2);
        PutLE(w.extraFmt, 4, 4);  // channel mask
        PutLE(w.extraFmt, subFormat, 4);
        const uint8_t tail[12] = {0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        w.extraFmt.insert(w.extraFmt.end(), tail, tail + 12);
        return w;
    };
    cases.push_back({"extensible PCM 24 of 20 valid bits", extensible(1, 24, 20), true, 100});
    cases.push_back({"extensible float", extensible(3, 32, 32), true, 100, SoundEncoding::Float});
    cases.push_back(
        {"extensible other sub-format", extensible(2, 16, 16), true, 100, SoundEncoding::Unknown});

    TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.File("h.wav");
        ASSERT_TRUE(testsupport::WriteFileBytes(path, c.image.Bytes()));
        WaveFileStream s(path, SoundFileStream::kRead);
        EXPECT_EQ(s.IsOpen(), c.opens) << c.name << ": " << s.GetErrorText();
        if (!c.opens) {
            EXPECT_FALSE(s.GetErrorText().empty()) << c.name;
            continue;
        }
        if (!s.IsOpen())
            continue;
        EXPECT_EQ(s.GetLength(), c.length) << c.name;
        EXPECT_EQ(s.GetFormat().GetEncoding(), c.encoding) << c.name;
        EXPECT_EQ(s.GetFormat().GetByteOrder(), ByteOrder::LittleEndian) << c.name;
        if (c.encoding == SoundEncoding::LinearPCM && c.image.bits == 16) {
            const auto samples = ReadAll16(s);
            EXPECT_EQ(samples.back(), static_cast<int16_t>((c.length - 1) * 37 - 500)) << c.name;
        }
    }
}

TEST(WaveFileStream, RefusesFormatsAWaveFileCannotHold) {
    TempDir dir;
    const SoundFormat refused[] = {
        SoundFormat(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, 8000, 8),  // signed 8-bit
        SoundFormat(SoundEncoding::G721ADPCM, ByteOrder::LittleEndian, 1, 8000, 4),
        SoundFormat(SoundEncoding::Unknown, ByteOrder::LittleEndian, 1, 8000, 16),
        SoundFormat(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, 0, 16),
    };
    for (const SoundFormat& f : refused) {
        const std::string path = dir.File("r.wav");
        WaveFileStream s(path, f, SoundFileStream::kWrite);
        EXPECT_FALSE(s.IsOpen()) << EncodingName(f.GetEncoding()) << " " << f.GetBitsPerSample();
    }
    // A big-endian request still writes the little-endian samples WAVE holds.
    SoundFormat big = WorkingFormat(1, 8000);
    big.SetByteOrder(ByteOrder::BigEndian);
    WaveFileStream s(dir.File("b.wav"), big, SoundFileStream::kWrite);
    ASSERT_TRUE(s.IsOpen());
    EXPECT_EQ(s.GetFormat().GetByteOrder(), ByteOrder::LittleEndian);
}

TEST(WaveFileStream, AWriterCannotOpenAFileBeingReadAndKeepsItWhole) {
    TempDir dir;
    const std::string path = dir.File("shared.wav");
    WaveImage w;
    w.samples = Samples16(100);
    ASSERT_TRUE(testsupport::WriteFileBytes(path, w.Bytes()));
    WaveFileStream reader(path, SoundFileStream::kRead);
    ASSERT_TRUE(reader.IsOpen());
    WaveFileStream secondReader(path, SoundFileStream::kRead);
    EXPECT_TRUE(secondReader.IsOpen());
    WaveFileStream writer(path, WorkingFormat(1, 8000), SoundFileStream::kWrite);
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_EQ(testsupport::ReadFileBytes(path).size(), w.Bytes().size());
    EXPECT_EQ(ReadAll16(reader).size(), 100u);
}

TEST(WaveFileStream, ReadWriteModeExtendsAnExistingFile) {
    TempDir dir;
    const std::string path = dir.File("rw.wav");
    WaveImage w;
    w.samples = Samples16(10);
    ASSERT_TRUE(testsupport::WriteFileBytes(path, w.Bytes()));
    {
        WaveFileStream s(path, SoundFileStream::kReadWrite);
        ASSERT_TRUE(s.IsOpen()) << s.GetErrorText();
        ASSERT_TRUE(s.Seek(9, 0));
        const int16_t more[3] = {7, 8, 9};
        ASSERT_TRUE(s.Write(more, 3, nullptr));
        EXPECT_EQ(s.GetLength(), 12u);
    }
    WaveFileStream s(path, SoundFileStream::kRead);
    ASSERT_TRUE(s.IsOpen()) << s.GetErrorText();
    const auto samples = ReadAll16(s);
    ASSERT_EQ(samples.size(), 12u);
    EXPECT_EQ(samples[8], static_cast<int16_t>(8 * 37 - 500));
    EXPECT_EQ(samples[9], 7);
    EXPECT_EQ(samples[11], 9);
}

namespace {

// Samples of a sine-like ramp that reach both ends of the 16-bit range.
std::vector<int16_t> Ramp(size_t n) {
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<int16_t>(static_cast<int32_t>(i * 4099 % 65536) - 32768);
    return s;
}

enum class Container { Int16, Int24, Int32, Float32, Float64, Unsigned5In8 };

// The samples as a file of this container holds them, each exactly the
// 16-bit value once read.
std::vector<uint8_t> Encode(const std::vector<int16_t>& s, Container c, bool big) {
    std::vector<uint8_t> bytes;
    const auto put = [&](uint64_t v, int width) {
        big ? testsupport::PutBE(bytes, v, width) : testsupport::PutLE(bytes, v, width);
    };
    for (int16_t v : s) {
        switch (c) {
            case Container::Int16:  // also 12 bits: the low 4 bits are zero
                put(static_cast<uint16_t>(v & ~0xF), 2);
                break;
            case Container::Int24:  // also 20 bits
                put(static_cast<uint32_t>(int32_t{v} * 256) & 0xFFFFFF, 3);
                break;
            case Container::Int32:
                put(static_cast<uint32_t>(int32_t{v} * 65536), 4);
                break;
            case Container::Float32:
                put(std::bit_cast<uint32_t>(static_cast<float>(v) / 32768.0f), 4);
                break;
            case Container::Float64:
                put(std::bit_cast<uint64_t>(v / 32768.0), 8);
                break;
            case Container::Unsigned5In8:
                bytes.push_back(static_cast<uint8_t>(128 + (v >> 8 & ~7)));
                break;
        }
    }
    return bytes;
}

// What the 16-bit working format holds for each container's samples.
int16_t Expected(int16_t v, Container c) {
    switch (c) {
        case Container::Int16:
            return static_cast<int16_t>(v & ~0xF);
        case Container::Unsigned5In8:
            return static_cast<int16_t>((v >> 8 & ~7) * 256);
        default:
            return v;
    }
}

std::vector<uint8_t> FloatExtensible(uint16_t bits, bool big) {
    std::vector<uint8_t> extra;
    const auto put = [&](uint64_t v, int width) {
        big ? testsupport::PutBE(extra, v, width) : testsupport::PutLE(extra, v, width);
    };
    put(22, 2);
    put(bits, 2);
    put(4, 4);  // channel mask
    put(3, 4);  // IEEE float
    put(0x0000, 2);
    put(0x0010, 2);
    const uint8_t data4[8] = {0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    extra.insert(extra.end(), data4, data4 + 8);
    return extra;
}

}  // namespace

// Variants other readers accept: widths that are not whole bytes, 64-bit
// float, RIFF sizes left unfinished by streaming writers and big-endian
// RIFX files. Each opens, and reaches the working format sample for sample.
TEST(WaveFileStream, ReadsTheVariantsOtherToolsRead) {
    struct Case {
        const char* name;
        Container container;
        uint16_t tag;
        uint16_t channels;
        uint16_t statedBits;
        bool rifx = false;
        int64_t riffSize = -1;
        int64_t dataSize = -1;
        SoundEncoding encoding = SoundEncoding::LinearPCM;
        uint16_t bits = 16;  // as opened
        bool extensible = false;
    };
    const Case cases[] = {
        {"12 bits in 2-byte containers", Container::Int16, 1, 4, 12},
        {"20 bits in 3-byte containers", Container::Int24, 1, 1, 20, false, -1, -1,
         SoundEncoding::LinearPCM, 24},
        {"5 bits in 1-byte containers", Container::Unsigned5In8, 1, 5, 5, false, -1, -1,
         SoundEncoding::UnsignedPCM, 8},
        {"64-bit float", Container::Float64, 3, 2, 64, false, -1, -1, SoundEncoding::Float, 64},
        {"64-bit float extensible", Container::Float64, 0xFFFE, 2, 64, false, -1, -1,
         SoundEncoding::Float, 64, true},
        {"RIFF size 0", Container::Int16, 1, 1, 16, false, 0},
        {"RIFF size short of its chunks", Container::Int16, 1, 1, 16, false, 4},
        {"RIFF and data sizes 0", Container::Int16, 1, 2, 16, false, 0, 0},
        {"RIFX 16-bit", Container::Int16, 1, 2, 16, true},
        {"RIFX 24-bit", Container::Int24, 1, 1, 24, true, -1, -1, SoundEncoding::LinearPCM, 24},
        {"RIFX 32-bit", Container::Int32, 1, 1, 32, true, -1, -1, SoundEncoding::LinearPCM, 32},
        {"RIFX float", Container::Float32, 3, 2, 32, true, -1, -1, SoundEncoding::Float, 32},
        {"RIFX 64-bit float extensible", Container::Float64, 0xFFFE, 1, 64, true, -1, -1,
         SoundEncoding::Float, 64, true},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::vector<int16_t> ramp = Ramp(size_t{60} * c.channels);
        WaveImage w;
        w.rifx = c.rifx;
        w.tag = c.tag;
        w.channels = c.channels;
        w.bits = c.statedBits;
        w.samples = Encode(ramp, c.container, c.rifx);
        w.blockAlign = static_cast<int32_t>(w.samples.size() / 60);
        w.riffSize = c.riffSize;
        w.dataSize = c.dataSize;
        if (c.extensible) {
            w.fmtSize = 40;
            w.extraFmt = FloatExtensible(c.statedBits, c.rifx);
        }
        const std::string path = dir.File("v.wav");
        ASSERT_TRUE(testsupport::WriteFileBytes(path, w.Bytes()));
        WaveFileStream s(path, SoundFileStream::kRead);
        ASSERT_TRUE(s.IsOpen()) << c.name << ": " << s.GetErrorText();
        EXPECT_EQ(s.GetLength(), 60u) << c.name;
        EXPECT_EQ(s.GetFormat().GetEncoding(), c.encoding) << c.name;
        EXPECT_EQ(s.GetFormat().GetBitsPerSample(), c.bits) << c.name;
        if (c.bits > 8) {
            EXPECT_EQ(s.GetFormat().GetByteOrder(),
                      c.rifx ? ByteOrder::BigEndian : ByteOrder::LittleEndian)
                << c.name;
        }
        std::string error;
        const auto working = ConvertToMemory(s, WorkingFormat(c.channels, 8000), {}, error);
        ASSERT_TRUE(working) << c.name << ": " << error;
        const auto samples = ReadAll16(*working);
        ASSERT_EQ(samples.size(), ramp.size()) << c.name;
        for (size_t i = 0; i < ramp.size(); ++i) {
            ASSERT_EQ(samples[i], Expected(ramp[i], c.container)) << c.name << " sample " << i;
        }
    }
}

// A block alignment that fits neither the stated width nor its container
// is still refused.
TEST(WaveFileStream, RefusesAWidthWhoseContainersDisagree) {
    WaveImage w;
    w.bits = 12;
    w.blockAlign = 3;
    w.samples = std::vector<uint8_t>(30, 0);
    TempDir dir;
    const std::string path = dir.File("bad.wav");
    ASSERT_TRUE(testsupport::WriteFileBytes(path, w.Bytes()));
    WaveFileStream s(path, SoundFileStream::kRead);
    EXPECT_FALSE(s.IsOpen());
    EXPECT_NE(s.GetErrorText().find("block alignment"), std::string::npos) << s.GetErrorText();
}

// scipy's own WAV test files, as Debian's python3-scipy ships them: each one
// scipy reads opens here with the samples scipy gives, taken to 16 bits as
// the working format does (the top 32 bits, then truncation toward zero).
TEST(WaveFileStream, ReadsScipysTestFilesAsScipyDoes) {
    const std::string python = "/usr/bin/python3";
    const std::string listing =
        testsupport::Run(python +
                         " -c 'import scipy.io, os, glob; d = os.path.join("
                         "os.path.dirname(scipy.io.__file__), \"tests\", \"data\"); "
                         "print(\"\\n\".join(sorted(glob.glob(d + \"/test-*.wav\"))))' 2>/dev/null")
            .out;
    if (listing.empty())
        GTEST_SKIP() << "python3-scipy is not installed";
    const std::string script =
        "import sys, warnings, numpy as np, scipy.io.wavfile as w\n"
        "warnings.simplefilter('ignore')\n"
        "try:\n"
        "    rate, d = w.read(sys.argv[1])\n"
        "except Exception:\n"
        "    print('refused'); sys.exit(0)\n"
        "if d.dtype.kind == 'f':\n"
        "    top = np.clip(np.trunc(d.astype(np.float64) * 2.0**31), -2**31, 2**31 - 1)"
        ".astype(np.int64)\n"
        "elif d.dtype.kind == 'u':\n"
        "    top = (d.astype(np.int64) - 128) << 24\n"
        "else:\n"
        "    bits = d.dtype.itemsize * 8\n"
        "    x = d.astype(np.int64)\n"
        "    top = x >> (bits - 32) if bits > 32 else x << (32 - bits)\n"
        "v = np.fix(top / 65536.0).astype(np.int64)\n"
        "print(rate, ' '.join(map(str, v.ravel())))\n";
    TempDir dir;
    const std::string scriptPath = dir.File("oracle.py");
    ASSERT_TRUE(testsupport::WriteFileBytes(scriptPath,
                                            std::vector<uint8_t>(script.begin(), script.end())));
    int compared = 0;
    size_t start = 0;
    while (start < listing.size()) {
        const size_t end = listing.find('\n', start);
        const std::string file = listing.substr(start, end - start);
        start = end == std::string::npos ? listing.size() : end + 1;
        if (file.empty())
            continue;
        const std::string expected =
            testsupport::Run(python + " " + Quote(scriptPath) + " " + Quote(file)).out;
        WaveFileStream s(file, SoundFileStream::kRead);
        if (expected.rfind("refused", 0) == 0)
            continue;  // what scipy refuses we may refuse too
        ASSERT_TRUE(s.IsOpen()) << file << ": " << s.GetErrorText();
        if (s.GetFormat().GetEncoding() == SoundEncoding::MuLaw)
            continue;
        std::string error;
        const auto working = ConvertToMemory(
            s, WorkingFormat(s.GetFormat().GetChannels(), s.GetFormat().GetSamplingRate()), {},
            error);
        ASSERT_TRUE(working) << file << ": " << error;
        std::string ours = std::to_string(s.GetFormat().GetSamplingRate());
        for (int16_t v : ReadAll16(*working))
            ours += " " + std::to_string(v);
        EXPECT_EQ(ours + "\n", expected) << file;
        ++compared;
    }
    EXPECT_GE(compared, 10);
}
