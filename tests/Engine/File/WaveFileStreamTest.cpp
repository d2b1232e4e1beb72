#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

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
         false, 0},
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
