#include "Engine/File/AiffFileStream.h"

#include <gtest/gtest.h>

#include <functional>

#include "Engine/File/ConvertBytes.h"
#include "Engine/File/SoundFileTestSupport.h"
#include "Support/TestSupport.h"

using testsupport::PutBE;
using testsupport::PutText;
using testsupport::Quote;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

// Source sounds the peers convert; made once per test in its own folder.
void MakeSources(const TempDir& dir) {
    testsupport::Run("sox -n -r 16000 -b 16 -c 1 " + Quote(dir.File("s16.wav")) +
                     " synth 0.3 sine 440 gain -3 2>/dev/null");
    testsupport::Run("sox -n -r 22050 -b 16 -c 2 " + Quote(dir.File("st.wav")) +
                     " synth 0.3 sine 440 sine 660 gain -2 2>/dev/null");
}

struct ReadCase {
    const char* name;
    const char* command;  // %s in and out are the source and the file made
    const char* source;
    SoundEncoding encoding;
    uint16_t bits;
    uint16_t channels;
    uint32_t rate;
    bool aifc;
    bool soxCannotRead = false;
};

const ReadCase kReadCases[] = {
    {"sox 16-bit mono", "sox IN OUT", "s16.wav", SoundEncoding::LinearPCM, 16, 1, 16000, false},
    {"sox 16-bit stereo", "sox IN OUT", "st.wav", SoundEncoding::LinearPCM, 16, 2, 22050, false},
    {"sox 8-bit", "sox IN -b 8 OUT", "s16.wav", SoundEncoding::LinearPCM, 8, 1, 16000, false},
    {"sox 24-bit stereo", "sox IN -b 24 OUT", "st.wav", SoundEncoding::LinearPCM, 24, 2, 22050,
     false},
    {"sox 32-bit", "sox IN -b 32 OUT", "s16.wav", SoundEncoding::LinearPCM, 32, 1, 16000, false},
    {"sox AIFC NONE with a compression name", "sox IN -t aifc OUT", "st.wav",
     SoundEncoding::LinearPCM, 16, 2, 22050, true},
    {"libsndfile AIFC u-law, sample size 8", "sndfile-convert -ulaw IN OUT", "s16.wav",
     SoundEncoding::MuLaw, 8, 1, 16000, true, true},
    {"libsndfile AIFC A-law", "sndfile-convert -alaw IN OUT", "st.wav", SoundEncoding::ALaw, 8, 2,
     22050, true, true},
    {"sox rate 22254.545454", "sox -r 22254.545454 -t raw -e signed -b 16 -c 1 IN OUT", "s16.wav",
     SoundEncoding::LinearPCM, 16, 1, 22254, false},
};

std::string Expand(std::string command, const std::string& in, const std::string& out) {
    command.replace(command.find("IN"), 2, Quote(in));
    command.replace(command.find("OUT"), 3, Quote(out));
    return command + " 2>/dev/null";
}

TEST(AiffFileStream, ReadsWhatPeersWriteAsTheyDecodeIt) {
    REQUIRE_TOOL("sox");
    REQUIRE_TOOL("sndfile-convert");
    TempDir dir;
    MakeSources(dir);
    for (const auto& c : kReadCases) {
        const std::string out = dir.File(std::string("case.aif"));
        const std::string in = dir.File(c.source);
        ASSERT_EQ(0, testsupport::Run(Expand(c.command, in, out)).status) << c.name;
        AiffFileStream stream(out, SoundFileStream::kRead);
        ASSERT_TRUE(stream.IsOpen()) << c.name << ": " << stream.GetErrorText();
        const SoundFormat& f = stream.GetFormat();
        EXPECT_EQ(c.encoding, f.GetEncoding()) << c.name;
        EXPECT_EQ(c.bits, f.GetBitsPerSample()) << c.name;
        EXPECT_EQ(c.channels, f.GetChannels()) << c.name;
        EXPECT_EQ(c.rate, f.GetSamplingRate()) << c.name;
        EXPECT_EQ(ByteOrder::BigEndian, f.GetByteOrder()) << c.name;
        EXPECT_EQ(c.aifc, stream.IsAifc()) << c.name;
        const auto ours = filetest::Decode32(filetest::ReadAll(stream), f);
        const auto sox = filetest::PeerSamples32(out, c.soxCannotRead);
        EXPECT_FALSE(sox.empty()) << c.name;
        EXPECT_EQ(sox.size(), ours.size()) << c.name;
        EXPECT_TRUE(sox == ours) << c.name;
        EXPECT_EQ(sox.size() / c.channels, stream.GetLength()) << c.name;
    }
}

struct WriteCase {
    const char* name;
    SoundEncoding encoding;
    uint16_t bits;
    uint16_t channels;
    uint32_t frames;
};

const WriteCase kWriteCases[] = {
    {"16-bit mono", SoundEncoding::LinearPCM, 16, 1, 3001},
    {"16-bit stereo", SoundEncoding::LinearPCM, 16, 2, 2000},
    {"8-bit mono, odd data gets a pad byte", SoundEncoding::LinearPCM, 8, 1, 1001},
    {"24-bit stereo", SoundEncoding::LinearPCM, 24, 2, 777},
    {"32-bit mono", SoundEncoding::LinearPCM, 32, 1, 500},
    {"u-law mono, odd", SoundEncoding::MuLaw, 8, 1, 999},
    {"u-law stereo", SoundEncoding::MuLaw, 8, 2, 1000},
};

// Sample bytes of any width: every byte pattern is a valid sample.
std::vector<uint8_t> PatternBytes(size_t n) {
    std::vector<uint8_t> bytes(n);
    uint32_t x = 12345;
    for (auto& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    return bytes;
}

TEST(AiffFileStream, WritesFilesPeersReadBackWithTheSamplesWritten) {
    REQUIRE_TOOL("sox");
    REQUIRE_TOOL("sndfile-info");
    TempDir dir;
    for (const auto& c : kWriteCases) {
        const std::string path = dir.File("out.aiff");
        const SoundFormat format(c.encoding, ByteOrder::BigEndian, c.channels, 16000, c.bits);
        const auto bytes = PatternBytes(format.FramesToBytes(c.frames));
        {
            AiffFileStream stream(path, format, SoundFileStream::kWrite);
            ASSERT_TRUE(stream.IsOpen()) << c.name << ": " << stream.GetErrorText();
            // Written in two calls so the second continues the first.
            const uint32_t first = c.frames / 3;
            int32_t put = 0;
            ASSERT_TRUE(stream.Write(bytes.data(), first, &put)) << c.name;
            ASSERT_TRUE(
                stream.Write(bytes.data() + format.FramesToBytes(first), c.frames - first, &put))
                << c.name;
            EXPECT_EQ(static_cast<int32_t>(c.frames - first), put) << c.name;
            EXPECT_TRUE(stream.Close()) << c.name;
        }
        const auto info = testsupport::Run("sndfile-info " + Quote(path) + " 2>&1");
        EXPECT_EQ(std::string::npos, info.out.find("arning")) << c.name << "\n" << info.out;
        EXPECT_EQ(std::string::npos, info.out.find("rror")) << c.name << "\n" << info.out;
        EXPECT_NE(std::string::npos, info.out.find("Frames      : " + std::to_string(c.frames)))
            << c.name << "\n"
            << info.out;
        const auto peer = filetest::PeerSamples32(path, c.encoding == SoundEncoding::MuLaw);
        EXPECT_TRUE(peer == filetest::Decode32(bytes, format)) << c.name;

        AiffFileStream back(path, SoundFileStream::kRead);
        ASSERT_TRUE(back.IsOpen()) << c.name << ": " << back.GetErrorText();
        EXPECT_EQ(c.frames, back.GetLength()) << c.name;
        EXPECT_TRUE(filetest::ReadAll(back) == bytes) << c.name;
    }
}

TEST(AiffFileStream, HeaderSizesFollowTheLayout) {
    TempDir dir;
    const std::string path = dir.File("golden.aiff");
    const SoundFormat format(SoundEncoding::LinearPCM, ByteOrder::BigEndian, 2, 44100, 16);
    {
        AiffFileStream stream(path, format, SoundFileStream::kWrite);
        ASSERT_TRUE(stream.IsOpen()) << stream.GetErrorText();
        // A freshly created file is already complete.
        const auto empty = ReadFileBytes(path);
        ASSERT_EQ(54u, empty.size());
        EXPECT_EQ(46u, filetest::GetBE(empty, 4, 4));
        EXPECT_EQ(8u, filetest::GetBE(empty, 42, 4));
        const std::vector<uint8_t> samples(4000, 0x11);
        ASSERT_TRUE(stream.Write(samples.data(), 1000, nullptr));
    }
    const auto b = ReadFileBytes(path);
    ASSERT_EQ(54u + 4000u, b.size());
    EXPECT_EQ(std::string("FORM"), std::string(b.begin(), b.begin() + 4));
    EXPECT_EQ(4046u, filetest::GetBE(b, 4, 4));
    EXPECT_EQ(std::string("AIFFCOMM"), std::string(b.begin() + 8, b.begin() + 16));
    EXPECT_EQ(18u, filetest::GetBE(b, 16, 4));
    EXPECT_EQ(2u, filetest::GetBE(b, 20, 2));
    EXPECT_EQ(1000u, filetest::GetBE(b, 22, 4));
    EXPECT_EQ(16u, filetest::GetBE(b, 26, 2));
    const uint8_t rate44100[10] = {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(rate44100, rate44100 + 10, b.begin() + 28));
    EXPECT_EQ(std::string("SSND"), std::string(b.begin() + 38, b.begin() + 42));
    EXPECT_EQ(4008u, filetest::GetBE(b, 42, 4));
    EXPECT_EQ(0u, filetest::GetBE(b, 46, 8));
}

TEST(AiffFileStream, MuLawIsWrittenAsAifcWithSampleSize16) {
    TempDir dir;
    const std::string path = dir.File("ulaw.aifc");
    {
        AiffFileStream stream(
            path, SoundFormat(SoundEncoding::MuLaw, ByteOrder::LittleEndian, 1, 8000, 8),
            SoundFileStream::kWrite);
        ASSERT_TRUE(stream.IsOpen()) << stream.GetErrorText();
        EXPECT_EQ(ByteOrder::BigEndian, stream.GetFormat().GetByteOrder());
    }
    const auto b = ReadFileBytes(path);
    ASSERT_EQ(70u, b.size());
    EXPECT_EQ(std::string("AIFCFVER"), std::string(b.begin() + 8, b.begin() + 16));
    EXPECT_EQ(0xA2805140u, filetest::GetBE(b, 20, 4));
    EXPECT_EQ(22u, filetest::GetBE(b, 28, 4));
    EXPECT_EQ(16u, filetest::GetBE(b, 38, 2));
    EXPECT_EQ(std::string("ulaw"), std::string(b.begin() + 50, b.begin() + 54));
    AiffFileStream back(path, SoundFileStream::kRead);
    ASSERT_TRUE(back.IsOpen()) << back.GetErrorText();
    EXPECT_EQ(SoundEncoding::MuLaw, back.GetFormat().GetEncoding());
    EXPECT_EQ(8, back.GetFormat().GetBitsPerSample());
}

TEST(AiffFileStream, RefusesToCreateFormatsItCannotHold) {
    const SoundFormat refused[] = {
        {SoundEncoding::UnsignedPCM, ByteOrder::BigEndian, 1, 8000, 8},
        {SoundEncoding::ALaw, ByteOrder::BigEndian, 1, 8000, 8},
        {SoundEncoding::Float, ByteOrder::BigEndian, 1, 8000, 32},
        {SoundEncoding::LinearPCM, ByteOrder::BigEndian, 1, 8000, 12},
        {SoundEncoding::LinearPCM, ByteOrder::BigEndian, 0, 8000, 16},
        {SoundEncoding::LinearPCM, ByteOrder::BigEndian, 1, 0, 16},
    };
    TempDir dir;
    for (const auto& f : refused) {
        AiffFileStream stream(dir.File("x.aiff"), f, SoundFileStream::kWrite);
        EXPECT_FALSE(stream.IsOpen()) << EncodingName(f.GetEncoding()) << f.GetBitsPerSample();
        EXPECT_FALSE(stream.GetErrorText().empty());
    }
}

TEST(AiffFileStream, OverwritesAfterASeekAndKeepsTheHeaderRight) {
    TempDir dir;
    const std::string path = dir.File("seek.aiff");
    const SoundFormat format(SoundEncoding::LinearPCM, ByteOrder::BigEndian, 1, 8000, 16);
    const auto first = PatternBytes(200);
    const std::vector<uint8_t> patch(20, 0x7F);
    {
        AiffFileStream stream(path, format, SoundFileStream::kWrite);
        ASSERT_TRUE(stream.Write(first.data(), 100, nullptr));
        ASSERT_TRUE(stream.Seek(10, SoundStream::FromStart));
        ASSERT_TRUE(stream.Write(patch.data(), 10, nullptr));
        EXPECT_EQ(100u, stream.GetLength());
    }
    AiffFileStream back(path, SoundFileStream::kRead);
    ASSERT_TRUE(back.IsOpen()) << back.GetErrorText();
    ASSERT_EQ(100u, back.GetLength());
    auto expected = first;
    std::copy(patch.begin(), patch.end(), expected.begin() + 20);
    EXPECT_TRUE(filetest::ReadAll(back) == expected);
}

// --- Malformed headers ------------------------------------------------

struct AiffParts {
    std::string formType = "AIFF";
    bool fver = false;
    uint32_t fverValue = 0xA2805140;
    uint32_t commSize = 18;  // stated; the bytes written follow commBytes
    uint32_t commBytes = 18;
    uint16_t channels = 1;
    uint32_t frames = 100;
    uint16_t sampleSize = 16;
    uint8_t rate[10] = {0x40, 0x0B, 0xFA, 0x00, 0, 0, 0, 0, 0, 0};
    std::string compression = "NONE";
    bool ssnd = true;
    uint32_t ssndOffset = 0;
    uint32_t dataBytes = 200;
    int64_t ssndSizeOverride = -1;
    bool ssndFirst = false;
};

std::vector<uint8_t> BuildAiff(const AiffParts& p) {
    std::vector<uint8_t> comm;
    PutBE(comm, p.channels, 2);
    PutBE(comm, p.frames, 4);
    PutBE(comm, p.sampleSize, 2);
    comm.insert(comm.end(), p.rate, p.rate + 10);
    PutText(comm, p.compression.c_str());
    comm.resize(p.commBytes, 0);
    std::vector<uint8_t> chunks;
    auto addComm = [&] {
        PutText(chunks, "COMM");
        PutBE(chunks, p.commSize, 4);
        chunks.insert(chunks.end(), comm.begin(), comm.end());
        if (comm.size() & 1) {
            chunks.push_back(0);
        }
    };
    auto addSsnd = [&] {
        if (!p.ssnd) {
            return;
        }
        PutText(chunks, "SSND");
        const uint32_t size = p.ssndSizeOverride >= 0 ? static_cast<uint32_t>(p.ssndSizeOverride)
                                                      : 8 + p.ssndOffset + p.dataBytes;
        PutBE(chunks, size, 4);
        PutBE(chunks, p.ssndOffset, 4);
        PutBE(chunks, 0, 4);
        chunks.resize(chunks.size() + p.ssndOffset + p.dataBytes, 0x22);
    };
    if (p.fver) {
        PutText(chunks, "FVER");
        PutBE(chunks, 4, 4);
        PutBE(chunks, p.fverValue, 4);
    }
    if (p.ssndFirst) {
        addSsnd();
        addComm();
    } else {
        addComm();
        addSsnd();
    }
    std::vector<uint8_t> file;
    PutText(file, "FORM");
    PutBE(file, chunks.size() + 4, 4);
    PutText(file, p.formType.c_str());
    file.insert(file.end(), chunks.begin(), chunks.end());
    return file;
}

AiffParts Aifc() {
    AiffParts p;
    p.formType = "AIFC";
    p.fver = true;
    p.commSize = p.commBytes = 22;
    return p;
}

struct MalformedCase {
    const char* name;
    std::function<std::vector<uint8_t>()> make;
    bool opens;
    uint32_t length;        // when it opens
    const char* errorPart;  // when it does not
};

void SetRate(AiffParts& p, std::initializer_list<uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), p.rate);
}

const MalformedCase kMalformedCases[] = {
    {"well formed", [] { return BuildAiff({}); }, true, 100, ""},
    {"AIFC with COMM before FVER and SSND first",
     [] {
         AiffParts p = Aifc();
         p.ssndFirst = true;
         return BuildAiff(p);
     },
     true, 100, ""},
    {"frame count beyond the samples is clamped",
     [] {
         AiffParts p;
         p.frames = 0xFFFFFFFF;
         return BuildAiff(p);
     },
     true, 100, ""},
    {"SSND size beyond the file is clamped",
     [] {
         AiffParts p;
         p.frames = 5000;
         p.ssndSizeOverride = 0xFFFFFFF0;
         return BuildAiff(p);
     },
     true, 100, ""},
    {"sample offset inside SSND",
     [] {
         AiffParts p;
         p.ssndOffset = 10;
         return BuildAiff(p);
     },
     true, 100, ""},
    {"12-bit samples read at 16 bits",
     [] {
         AiffParts p;
         p.sampleSize = 12;
         return BuildAiff(p);
     },
     true, 100, ""},
    {"AIFC u-law with sample size 16",
     [] {
         AiffParts p = Aifc();
         p.compression = "ulaw";
         p.sampleSize = 16;
         return BuildAiff(p);
     },
     true, 100, ""},
    {"AIFC A-law with sample size 8",
     [] {
         AiffParts p = Aifc();
         p.compression = "alaw";
         p.sampleSize = 8;
         p.frames = 200;
         return BuildAiff(p);
     },
     true, 200, ""},
    {"empty file", [] { return std::vector<uint8_t>{}; }, false, 0, "not an AIFF"},
    {"truncated in COMM",
     [] {
         auto b = BuildAiff({});
         b.resize(24);
         return b;
     },
     false, 0, "COMM"},
    {"form type WAVE",
     [] {
         AiffParts p;
         p.formType = "WAVE";
         return BuildAiff(p);
     },
     false, 0, "'WAVE'"},
    {"AIFC without FVER",
     [] {
         AiffParts p = Aifc();
         p.fver = false;
         return BuildAiff(p);
     },
     false, 0, "version"},
    {"AIFC with a wrong FVER",
     [] {
         AiffParts p = Aifc();
         p.fverValue = 1;
         return BuildAiff(p);
     },
     false, 0, "version"},
    {"AIFC COMM of 18 bytes",
     [] {
         AiffParts p = Aifc();
         p.commSize = p.commBytes = 18;
         return BuildAiff(p);
     },
     false, 0, "too short"},
    {"AIFF COMM of 16 bytes",
     [] {
         AiffParts p;
         p.commSize = p.commBytes = 16;
         return BuildAiff(p);
     },
     false, 0, "too short"},
    {"AIFC sowt",
     [] {
         AiffParts p = Aifc();
         p.compression = "sowt";
         return BuildAiff(p);
     },
     false, 0, "'sowt'"},
    {"AIFC fl32",
     [] {
         AiffParts p = Aifc();
         p.compression = "fl32";
         p.sampleSize = 32;
         return BuildAiff(p);
     },
     false, 0, "'fl32'"},
    {"u-law of 12 bits",
     [] {
         AiffParts p = Aifc();
         p.compression = "ulaw";
         p.sampleSize = 12;
         return BuildAiff(p);
     },
     false, 0, "companded"},
    {"rate infinity",
     [] {
         AiffParts p;
         SetRate(p, {0x7F, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0});
         return BuildAiff(p);
     },
     false, 0, "sampling rate"},
    {"rate NaN",
     [] {
         AiffParts p;
         SetRate(p, {0xFF, 0xFF, 0xC0, 0, 0, 0, 0, 0, 0, 1});
         return BuildAiff(p);
     },
     false, 0, "sampling rate"},
    {"rate 0",
     [] {
         AiffParts p;
         SetRate(p, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
         return BuildAiff(p);
     },
     false, 0, "sampling rate"},
    {"rate 2^40",
     [] {
         AiffParts p;
         SetRate(p, {0x40, 0x27, 0x80, 0, 0, 0, 0, 0, 0, 0});
         return BuildAiff(p);
     },
     false, 0, "sampling rate"},
    {"negative rate",
     [] {
         AiffParts p;
         SetRate(p, {0xC0, 0x0B, 0xFA, 0, 0, 0, 0, 0, 0, 0});
         return BuildAiff(p);
     },
     false, 0, "sampling rate"},
    {"0 channels",
     [] {
         AiffParts p;
         p.channels = 0;
         return BuildAiff(p);
     },
     false, 0, "0 channels"},
    {"samples of 40 bits",
     [] {
         AiffParts p;
         p.sampleSize = 40;
         return BuildAiff(p);
     },
     false, 0, "40 bits"},
    {"COMM stating 4 GiB",
     [] {
         AiffParts p;
         p.commSize = 0xFFFFFFF0;
         return BuildAiff(p);
     },
     false, 0, "SSND"},
    {"no SSND",
     [] {
         AiffParts p;
         p.ssnd = false;
         return BuildAiff(p);
     },
     false, 0, "SSND"},
    {"SSND shorter than its fields",
     [] {
         AiffParts p;
         p.ssndSizeOverride = 4;
         p.dataBytes = 0;
         return BuildAiff(p);
     },
     false, 0, "SSND"},
    {"sample offset beyond SSND",
     [] {
         AiffParts p;
         p.ssndOffset = 10;
         p.ssndSizeOverride = 12;
         return BuildAiff(p);
     },
     false, 0, "offset"},
};

TEST(AiffFileStream, MalformedHeadersFailClearlyOrAreClampedToTheData) {
    TempDir dir;
    for (const auto& c : kMalformedCases) {
        const std::string path = dir.File("bad.aiff");
        ASSERT_TRUE(WriteFileBytes(path, c.make())) << c.name;
        AiffFileStream stream(path, SoundFileStream::kRead);
        EXPECT_EQ(c.opens, stream.IsOpen()) << c.name << ": " << stream.GetErrorText();
        if (c.opens) {
            EXPECT_EQ(c.length, stream.GetLength()) << c.name;
            EXPECT_EQ(stream.GetFormat().FramesToBytes(c.length), filetest::ReadAll(stream).size())
                << c.name;
        } else {
            EXPECT_NE(std::string::npos, stream.GetErrorText().find(c.errorPart))
                << c.name << ": " << stream.GetErrorText();
            int32_t got = 0;
            uint8_t buffer[16];
            EXPECT_FALSE(stream.Read(buffer, 1, &got)) << c.name;
        }
    }
}

TEST(AiffFileStream, UnknownCompressionLeavesTheEncodingUnknown) {
    TempDir dir;
    AiffParts p = Aifc();
    p.compression = "sowt";
    const std::string path = dir.File("sowt.aifc");
    ASSERT_TRUE(WriteFileBytes(path, BuildAiff(p)));
    // Even with a format given, as the factory passes one.
    AiffFileStream stream(path,
                          SoundFormat(SoundEncoding::LinearPCM, ByteOrder::BigEndian, 1, 8000, 16),
                          SoundFileStream::kRead);
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_EQ(SoundEncoding::Unknown, stream.GetFormat().GetEncoding());
}

}  // namespace
