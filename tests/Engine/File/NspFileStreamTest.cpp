#include "Engine/File/NspFileStream.h"

#include <gtest/gtest.h>

#include <clocale>
#include <regex>

#include "Engine/File/SoundFileTestSupport.h"
#include "Support/TestSupport.h"

using testsupport::GetLE;
using testsupport::PutLE;
using testsupport::PutText;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

std::string Text(const std::vector<uint8_t>& b, size_t at, size_t n) {
    return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
}

struct WriteCase {
    const char* name;
    uint16_t channels;
    uint32_t frames;
    const char* dataId;
    int16_t markerB;
};

TEST(NspFileStream, WritesTheHeaderLayoutAndReadsItBack) {
    const WriteCase cases[] = {
        {"mono", 1, 16000, "SDA_", -1},
        {"stereo", 2, 777, "SDAB", 1},
        {"empty mono", 1, 0, "SDA_", -1},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.File("out.nsp");
        const auto signal = filetest::TestSignal(c.frames, c.channels);
        const auto samples = filetest::Samples16(signal, false);
        {
            NspFileStream stream(path,
                                 SoundFormat(SoundEncoding::LinearPCM, ByteOrder::LittleEndian,
                                             c.channels, 12000, 16),
                                 SoundFileStream::kWrite);
            ASSERT_TRUE(stream.IsOpen()) << c.name << ": " << stream.GetErrorText();
            const uint32_t half = c.frames / 2;
            ASSERT_TRUE(stream.Write(samples.data(), half, nullptr)) << c.name;
            // Each write leaves a complete file.
            EXPECT_EQ(uint64_t{half}, GetLE(ReadFileBytes(path), 44, 4)) << c.name;
            ASSERT_TRUE(
                stream.Write(samples.data() + half * 2u * c.channels, c.frames - half, nullptr))
                << c.name;
            EXPECT_TRUE(stream.Close()) << c.name;
        }
        const auto b = ReadFileBytes(path);
        const uint64_t dataBytes = uint64_t{c.frames} * 2 * c.channels;
        ASSERT_EQ(60 + dataBytes, b.size()) << c.name;
        EXPECT_EQ("FORMDS16", Text(b, 0, 8)) << c.name;
        EXPECT_EQ(48 + dataBytes, GetLE(b, 8, 4)) << c.name;
        EXPECT_EQ("HEDR", Text(b, 12, 4)) << c.name;
        EXPECT_EQ(32u, GetLE(b, 16, 4)) << c.name;
        EXPECT_TRUE(std::regex_match(Text(b, 20, 20),
                                     std::regex("[A-Z][a-z][a-z] [0-3][0-9] [0-2][0-9]:[0-5][0-9]:"
                                                "[0-6][0-9] [0-9]{4}")))
            << c.name << ": " << Text(b, 20, 20);
        EXPECT_EQ(12000u, GetLE(b, 40, 4)) << c.name;
        EXPECT_EQ(c.frames, GetLE(b, 44, 4)) << c.name;
        EXPECT_EQ(1, static_cast<int16_t>(GetLE(b, 48, 2))) << c.name;
        EXPECT_EQ(c.markerB, static_cast<int16_t>(GetLE(b, 50, 2))) << c.name;
        EXPECT_EQ(c.dataId, Text(b, 52, 4)) << c.name;
        EXPECT_EQ(dataBytes, GetLE(b, 56, 4)) << c.name;
        EXPECT_TRUE(std::equal(samples.begin(), samples.end(), b.begin() + 60)) << c.name;

        NspFileStream back(path, SoundFileStream::kRead);
        ASSERT_TRUE(back.IsOpen()) << c.name << ": " << back.GetErrorText();
        EXPECT_EQ(c.channels, back.GetFormat().GetChannels()) << c.name;
        EXPECT_EQ(12000u, back.GetFormat().GetSamplingRate()) << c.name;
        EXPECT_EQ(c.frames, back.GetLength()) << c.name;
        EXPECT_TRUE(filetest::ReadAll(back) == samples) << c.name;
    }
}

TEST(NspFileStream, DateTextUsesEnglishMonthsWhateverTheLocale) {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 8;
    t.tm_sec = 9;
    const char* saved = std::setlocale(LC_ALL, nullptr);
    const std::string keep = saved != nullptr ? saved : "C";
    for (const char* locale : {"C", "ja_JP.UTF-8", "de_DE.UTF-8"}) {
        std::setlocale(LC_ALL, locale);  // a missing locale leaves the current one
        EXPECT_EQ("Jan 05 07:08:09 2024", NspFileStream::DateText(t)) << locale;
    }
    t.tm_mon = 11;
    t.tm_mday = 31;
    EXPECT_EQ("Dec 31 07:08:09 2024", NspFileStream::DateText(t));
    std::setlocale(LC_ALL, keep.c_str());
}

TEST(NspFileStream, RefusesToWriteAnythingButMonoOrStereo16BitLinear) {
    const SoundFormat refused[] = {
        {SoundEncoding::MuLaw, ByteOrder::LittleEndian, 1, 8000, 8},
        {SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, 8000, 8},
        {SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, 8000, 24},
        {SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 2, 8000, 32},
        {SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 3, 8000, 16},
        {SoundEncoding::Float, ByteOrder::LittleEndian, 1, 8000, 32},
        {SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, 0, 16},
    };
    TempDir dir;
    for (const auto& f : refused) {
        NspFileStream stream(dir.File("x.nsp"), f, SoundFileStream::kWrite);
        EXPECT_FALSE(stream.IsOpen()) << EncodingName(f.GetEncoding()) << " "
                                      << f.GetBitsPerSample() << " x" << f.GetChannels();
        EXPECT_NE(std::string::npos, stream.GetErrorText().find("NSP"));
    }
}

struct NspParts {
    const char* form = "FORM";
    const char* type = "DS16";
    uint32_t hedrSize = 32;
    uint32_t hedrBytes = 32;
    uint32_t rate = 16000;
    uint32_t frames = 50;
    int16_t markerA = 1;
    int16_t markerB = -1;
    const char* dataId = "SDA_";
    uint32_t dataSize = 100;
    uint32_t dataBytes = 100;
    bool extraChunkFirst = false;
};

std::vector<uint8_t> BuildNsp(const NspParts& p) {
    std::vector<uint8_t> b;
    PutText(b, p.form);
    PutText(b, p.type);
    PutLE(b, 0, 4);
    if (p.extraChunkFirst) {
        PutText(b, "NOTE");
        PutLE(b, 3, 4);
        b.insert(b.end(), {'a', 'b', 'c', 0});
    }
    PutText(b, "HEDR");
    PutLE(b, p.hedrSize, 4);
    std::vector<uint8_t> hedr;
    PutText(hedr, "Jan 05 07:08:09 2024");
    PutLE(hedr, p.rate, 4);
    PutLE(hedr, p.frames, 4);
    PutLE(hedr, static_cast<uint16_t>(p.markerA), 2);
    PutLE(hedr, static_cast<uint16_t>(p.markerB), 2);
    hedr.resize(p.hedrBytes, 0);
    b.insert(b.end(), hedr.begin(), hedr.end());
    PutText(b, p.dataId);
    PutLE(b, p.dataSize, 4);
    for (uint32_t i = 0; i < p.dataBytes; ++i) {
        b.push_back(static_cast<uint8_t>(i));
    }
    const uint64_t total = b.size();
    b[8] = static_cast<uint8_t>(total - 12);
    return b;
}

struct MalformedCase {
    const char* name;
    NspParts parts;
    bool opens;
    uint16_t channels;
    uint32_t length;
    const char* errorPart;
};

TEST(NspFileStream, MalformedHeadersFailClearlyOrAreClampedToTheData) {
    auto with = [](auto change) {
        NspParts p;
        change(p);
        return p;
    };
    const MalformedCase cases[] = {
        {"mono channel A", {}, true, 1, 50, ""},
        {"channel A absent, B = 1000, reads SDB_", with([](NspParts& p) {
             p.markerA = -1;
             p.markerB = 1000;
             p.dataId = "SDB_";
         }),
         true, 1, 50, ""},
        {"stereo", with([](NspParts& p) {
             p.markerB = 1;
             p.dataId = "SDAB";
             p.frames = 25;
         }),
         true, 2, 25, ""},
        {"a longer HEDR and a chunk before it", with([](NspParts& p) {
             p.hedrSize = p.hedrBytes = 40;
             p.extraChunkFirst = true;
         }),
         true, 1, 50, ""},
        {"frame count beyond the data is clamped", with([](NspParts& p) { p.frames = 1000000; }),
         true, 1, 50, ""},
        {"data size beyond the file is clamped", with([](NspParts& p) {
             p.frames = 1000000;
             p.dataSize = 0xFFFFFFF0;
         }),
         true, 1, 50, ""},
        {"not FORM", with([](NspParts& p) { p.form = "RIFF"; }), false, 0, 0, "not an NSP"},
        {"not DS16", with([](NspParts& p) { p.type = "DS24"; }), false, 0, 0, "not an NSP"},
        {"short HEDR", with([](NspParts& p) { p.hedrSize = p.hedrBytes = 28; }), false, 0, 0,
         "HEDR"},
        {"HEDR stating 4 GiB", with([](NspParts& p) { p.hedrSize = 0xFFFFFFF0; }), false, 0, 0,
         "SDA_"},
        {"both channels absent", with([](NspParts& p) { p.markerA = -1; }), false, 0, 0,
         "both channels"},
        {"rate 0", with([](NspParts& p) { p.rate = 0; }), false, 0, 0, "sampling rate of 0"},
        {"data chunk of the wrong kind", with([](NspParts& p) { p.dataId = "SDAB"; }), false, 0, 0,
         "SDA_"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.File("bad.nsp");
        ASSERT_TRUE(WriteFileBytes(path, BuildNsp(c.parts))) << c.name;
        NspFileStream stream(path, SoundFileStream::kRead);
        EXPECT_EQ(c.opens, stream.IsOpen()) << c.name << ": " << stream.GetErrorText();
        if (c.opens) {
            EXPECT_EQ(c.channels, stream.GetFormat().GetChannels()) << c.name;
            EXPECT_EQ(c.length, stream.GetLength()) << c.name;
            const auto bytes = filetest::ReadAll(stream);
            ASSERT_EQ(size_t{c.length} * 2 * c.channels, bytes.size()) << c.name;
            for (size_t i = 0; i < bytes.size(); ++i) {
                ASSERT_EQ(static_cast<uint8_t>(i), bytes[i]) << c.name << " byte " << i;
            }
        } else {
            EXPECT_NE(std::string::npos, stream.GetErrorText().find(c.errorPart))
                << c.name << ": " << stream.GetErrorText();
        }
    }
}

TEST(NspFileStream, AppendingInReadWriteModeUpdatesTheHeader) {
    TempDir dir;
    const std::string path = dir.File("rw.nsp");
    const auto samples = filetest::Samples16(filetest::TestSignal(200, 1), false);
    const SoundFormat mono(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, 8000, 16);
    {
        NspFileStream stream(path, mono, SoundFileStream::kReadWrite);  // creates it
        ASSERT_TRUE(stream.IsOpen()) << stream.GetErrorText();
        ASSERT_TRUE(stream.Write(samples.data(), 100, nullptr));
    }
    {
        NspFileStream stream(path, SoundFileStream::kReadWrite);
        ASSERT_TRUE(stream.IsOpen()) << stream.GetErrorText();
        ASSERT_EQ(100u, stream.GetLength());
        ASSERT_TRUE(stream.Seek(99, SoundStream::FromStart));
        ASSERT_TRUE(stream.Write(samples.data() + 198, 101, nullptr));
    }
    NspFileStream back(path, SoundFileStream::kRead);
    ASSERT_EQ(200u, back.GetLength());
    EXPECT_TRUE(filetest::ReadAll(back) == samples);
    EXPECT_EQ(60u + 400u - 12u, GetLE(ReadFileBytes(path), 8, 4));
}

}  // namespace
