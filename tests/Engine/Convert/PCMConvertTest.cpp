#include "Engine/Convert/PCMConvert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ConvertTestUtil.h"
#include "Engine/Convert/G711.h"
#include "Support/TestSupport.h"

using namespace converttest;
using testsupport::Quote;

namespace {

std::vector<uint8_t> F32(std::vector<float> v) {
    return Bytes(v);
}
std::vector<uint8_t> S16(std::vector<int16_t> v) {
    return Bytes(v);
}
std::vector<uint8_t> S32(std::vector<int32_t> v) {
    return Bytes(v);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();

}  // namespace

TEST(PCMConvert, SampleRules) {
    struct Case {
        const char* name;
        SoundFormat in;
        std::vector<uint8_t> input;
        SoundFormat out;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {"16-bit minimum to int32", Fmt(kLinear, 16), S16({-32768, 32767, -1}), Fmt(kLinear, 32),
         S32({kMin32, 32767 * 65536, -65536})},
        {"int32 minimum to 16-bit", Fmt(kLinear, 32), S32({kMin32, kMax32, -1, -65537, 65535}),
         Fmt(kLinear, 16), S16({-32768, 32767, 0, -1, 0})},
        {"16-bit to float", Fmt(kLinear, 16), S16({32767, -32768, 0}), Fmt(kFloat, 32),
         F32({0.999969482421875f, -1.0f, 0.0f})},
        {"float to 16-bit clamps", Fmt(kFloat, 32),
         F32({1.0f, -1.0f, 1.5f, -2.0f, 0.49999f / 32768}), Fmt(kLinear, 16),
         S16({32767, -32768, 32767, -32768, 0})},
        {"float to 16-bit: NaN and infinities", Fmt(kFloat, 32), F32({kNaN, kInf, -kInf}),
         Fmt(kLinear, 16), S16({-32768, 32767, -32768})},
        {"float to int32 clamps", Fmt(kFloat, 32), F32({1.5f, 1.0f, -1.0f, -3.0f}),
         Fmt(kLinear, 32), S32({kMax32, kMax32, kMin32, kMin32})},
        {"float to int32: NaN goes to the minimum", Fmt(kFloat, 32), F32({kNaN, -kNaN, kInf}),
         Fmt(kLinear, 32), S32({kMin32, kMin32, kMax32})},
        {"float to int32 truncates", Fmt(kFloat, 32), F32({0.5f, -0.75f}), Fmt(kLinear, 32),
         S32({1073741824, -1610612736})},
        {"int32 to unsigned 8 truncates toward zero",
         Fmt(kLinear, 32),
         S32({-1, -16777216, kMin32, kMax32, 16777215}),
         Fmt(kUnsigned, 8),
         {128, 127, 0, 255, 128}},
        {"int32 to signed 8",
         Fmt(kLinear, 32),
         S32({-1, -16777216, kMin32, kMax32}),
         Fmt(kLinear, 8),
         {0, 0xFF, 0x80, 0x7F}},
        {"unsigned 8 to 16-bit",
         Fmt(kUnsigned, 8),
         {0, 128, 255, 127},
         Fmt(kLinear, 16),
         S16({-32768, 0, 32512, -256})},
        {"signed 8 to signed 8 passes",
         Fmt(kLinear, 8),
         {0x80, 0x00, 0x7F, 0xFF},
         Fmt(kLinear, 8),
         {0x80, 0x00, 0x7F, 0xFF}},
        {"24-bit 00 00 80 to int32",
         Fmt(kLinear, 24),
         {0x00, 0x00, 0x80, 0x56, 0x34, 0x12},
         Fmt(kLinear, 32),
         S32({kMin32, 0x12345600})},
        {"24-bit big-endian to int32",
         Fmt(kLinear, 24, kBE),
         {0x80, 0x00, 0x00, 0x12, 0x34, 0x56},
         Fmt(kLinear, 32),
         S32({kMin32, 0x12345600})},
        {"int32 to 24-bit big-endian",
         Fmt(kLinear, 32),
         S32({0x12345678, -257}),
         Fmt(kLinear, 24, kBE),
         {0x12, 0x34, 0x56, 0xFF, 0xFF, 0xFF}},
        {"int32 to 24-bit little-endian",
         Fmt(kLinear, 32),
         S32({0x12345678, -255}),
         Fmt(kLinear, 24),
         {0x56, 0x34, 0x12, 0x00, 0x00, 0x00}},
        {"24-bit swap",
         Fmt(kLinear, 24),
         {1, 2, 3, 4, 5, 6},
         Fmt(kLinear, 24, kBE),
         {3, 2, 1, 6, 5, 4}},
        {"24-bit to 16-bit through int32",
         Fmt(kLinear, 24),
         {0xFF, 0xFF, 0x7F, 0xFF, 0x00, 0x80},
         Fmt(kLinear, 16),
         S16({32767, -32767})},
        {"16-bit big-endian to little-endian swaps",
         Fmt(kLinear, 16, kBE),
         {0x12, 0x34, 0x80, 0x00},
         Fmt(kLinear, 16),
         {0x34, 0x12, 0x00, 0x80}},
        {"16-bit big-endian to big-endian copies",
         Fmt(kLinear, 16, kBE),
         {0x12, 0x34, 0x80, 0x00},
         Fmt(kLinear, 16, kBE),
         {0x12, 0x34, 0x80, 0x00}},
        {"16-bit without byte order counts as swapped",
         Fmt(kLinear, 16, ByteOrder::None),
         {0x12, 0x34},
         Fmt(kLinear, 16),
         {0x34, 0x12}},
        {"32-bit swap", Fmt(kLinear, 32), {1, 2, 3, 4}, Fmt(kLinear, 32, kBE), {4, 3, 2, 1}},
        {"float big-endian to 16-bit",
         Fmt(kFloat, 32, kBE),
         {0x3F, 0x00, 0x00, 0x00},
         Fmt(kLinear, 16),
         S16({16384})},
        {"16-bit to float big-endian",
         Fmt(kLinear, 16),
         S16({16384}),
         Fmt(kFloat, 32, kBE),
         {0x3F, 0x00, 0x00, 0x00}},
        {"16-bit big-endian to int32 big-endian",
         Fmt(kLinear, 16, kBE),
         {0x00, 0x01},
         Fmt(kLinear, 32, kBE),
         {0x00, 0x01, 0x00, 0x00}},
        {"int32 to float", Fmt(kLinear, 32), S32({kMin32, 1 << 30}), Fmt(kFloat, 32),
         F32({-1.0f, 0.5f})},
        {"float to 24-bit through int32",
         Fmt(kFloat, 32),
         F32({0.5f, -1.0f}),
         Fmt(kLinear, 24),
         {0x00, 0x00, 0x40, 0x00, 0x00, 0x80}},
        {"mu-law to 16-bit",
         Fmt(kMuLaw, 8),
         {0xFF, 0x00, 0x80, 0x7F},
         Fmt(kLinear, 16),
         S16({0, -32124, 32124, 0})},
        {"16-bit to mu-law",
         Fmt(kLinear, 16),
         S16({0, 32767, -32768}),
         Fmt(kMuLaw, 8),
         {0xFF, 0x80, 0x00}},
        {"A-law to 16-bit",
         Fmt(kALaw, 8),
         {0xD5, 0x55, 0xAA},
         Fmt(kLinear, 16),
         S16({8, -8, 32256})},
        {"16-bit to A-law",
         Fmt(kLinear, 16),
         S16({-32768, -31744, 0}),
         Fmt(kALaw, 8),
         {0x2A, 0x2A, 0xD5}},
        {"mu-law to A-law", Fmt(kMuLaw, 8), {0xFF, 0x00, 0x80}, Fmt(kALaw, 8), {0xD5, 0x2A, 0xAA}},
    };
    for (const Case& c : cases) {
        bool ok = false;
        const std::vector<uint8_t> got = ConvertAll(PCMConvert(), c.in, c.out, c.input, ok);
        ASSERT_TRUE(ok) << c.name;
        EXPECT_EQ(got, c.expected)
            << c.name << ": got " << Hex(got) << ", wanted " << Hex(c.expected);
    }
}

TEST(PCMConvert, RoutineChoice) {
    using Mode = PCMConvert::Mode;
    struct Case {
        const char* name;
        SoundFormat in;
        SoundFormat out;
        Mode mode;
    };
    const Case cases[] = {
        {"16 to 16", Fmt(kLinear, 16, kBE), Fmt(kLinear, 16), Mode::Direct},
        {"16 to float", Fmt(kLinear, 16), Fmt(kFloat, 32), Mode::Direct},
        {"float to 16", Fmt(kFloat, 32), Fmt(kLinear, 16), Mode::Direct},
        {"unsigned 8 copy", Fmt(kUnsigned, 8), Fmt(kUnsigned, 8), Mode::Direct},
        {"int32 to mu-law", Fmt(kLinear, 32), Fmt(kMuLaw, 8), Mode::Direct},
        {"A-law to int32", Fmt(kALaw, 8), Fmt(kLinear, 32), Mode::Direct},
        {"mu-law to 16", Fmt(kMuLaw, 8), Fmt(kLinear, 16), Mode::TwoStages},
        {"mu-law to A-law", Fmt(kMuLaw, 8), Fmt(kALaw, 8), Mode::TwoStages},
        {"signed 8 to signed 8", Fmt(kLinear, 8), Fmt(kLinear, 8), Mode::TwoStages},
        {"float to 24", Fmt(kFloat, 32), Fmt(kLinear, 24), Mode::TwoStages},
        {"24 to 16", Fmt(kLinear, 24), Fmt(kLinear, 16), Mode::TwoStages},
    };
    for (const Case& c : cases) {
        PCMConvert pcm;
        uint32_t outMax = 0;
        ASSERT_TRUE(pcm.Prepare(c.in, c.out, 1000, outMax)) << c.name;
        EXPECT_EQ(outMax, 1000u) << c.name;
        EXPECT_EQ(pcm.GetMode(), c.mode) << c.name;
        EXPECT_EQ(pcm.ScratchSamples() > 0, c.mode == Mode::TwoStages) << c.name;
    }
}

TEST(PCMConvert, RefusedPairs) {
    struct Case {
        const char* name;
        SoundFormat in;
        SoundFormat out;
        bool canConvert;
    };
    const Case cases[] = {
        {"12-bit linear", Fmt(kLinear, 12), Fmt(kLinear, 16), true},
        {"24-bit float", Fmt(kFloat, 24), Fmt(kLinear, 16), true},
        {"16-bit mu-law", Fmt(kMuLaw, 16), Fmt(kLinear, 16), true},
        {"unknown encoding", Fmt(SoundEncoding::Unknown, 16), Fmt(kLinear, 16), false},
        {"encoding 4", Fmt(SoundEncoding::Invalid4, 16), Fmt(kLinear, 16), false},
        {"G.721", Fmt(SoundEncoding::G721ADPCM, 4), Fmt(kLinear, 16), false},
        {"IMA", Fmt(kLinear, 16), Fmt(SoundEncoding::IMAADPCM, 4), false},
        {"rates differ", Fmt(kLinear, 16, kLE, 1, 8000), Fmt(kLinear, 16, kLE, 1, 16000), false},
        {"channels differ", Fmt(kLinear, 16, kLE, 1), Fmt(kLinear, 16, kLE, 2), false},
    };
    for (const Case& c : cases) {
        PCMConvert pcm;
        EXPECT_EQ(pcm.CanConvert(c.in, c.out), c.canConvert) << c.name;
        uint32_t outMax = 0;
        EXPECT_FALSE(pcm.Prepare(c.in, c.out, 100, outMax)) << c.name;
        EXPECT_EQ(pcm.GetMode(), PCMConvert::Mode::NotPrepared) << c.name;
        uint8_t buffer[8] = {};
        uint32_t produced = 0;
        EXPECT_FALSE(pcm.Convert(buffer, 1, buffer, produced)) << c.name;
    }
}

TEST(PCMConvert, TwoStageCloneAndFinishNeedPrepareAgain) {
    const std::vector<uint8_t> codes = {0xFF, 0x00};
    std::vector<uint8_t> out(2);
    PCMConvert pcm;
    uint32_t outMax = 0;
    uint32_t produced = 0;
    ASSERT_TRUE(pcm.Prepare(Fmt(kMuLaw, 8), Fmt(kALaw, 8), 2, outMax));

    auto clone = pcm.Clone();
    EXPECT_FALSE(clone->Convert(codes.data(), 2, out.data(), produced)) << "unprepared clone";
    ASSERT_TRUE(clone->Prepare(Fmt(kMuLaw, 8), Fmt(kALaw, 8), 2, outMax));
    EXPECT_TRUE(clone->Convert(codes.data(), 2, out.data(), produced));
    EXPECT_EQ(out, (std::vector<uint8_t>{0xD5, 0x2A}));

    ASSERT_TRUE(pcm.Convert(codes.data(), 2, out.data(), produced));
    ASSERT_TRUE(pcm.Finish(out.data(), produced));
    EXPECT_EQ(produced, 0u);
    EXPECT_FALSE(pcm.Convert(codes.data(), 2, out.data(), produced)) << "after Finish";
    ASSERT_TRUE(pcm.Prepare(Fmt(kMuLaw, 8), Fmt(kALaw, 8), 2, outMax));
    EXPECT_TRUE(pcm.Convert(codes.data(), 2, out.data(), produced)) << "prepared again";
}

TEST(PCMConvert, RefusesMoreFramesThanPrepared) {
    PCMConvert pcm;
    uint32_t outMax = 0;
    ASSERT_TRUE(pcm.Prepare(Fmt(kLinear, 16), Fmt(kLinear, 32), 4, outMax));
    std::vector<uint8_t> in(10), out(20);
    uint32_t produced = 0;
    EXPECT_FALSE(pcm.Convert(in.data(), 5, out.data(), produced));
    EXPECT_TRUE(pcm.Convert(in.data(), 4, out.data(), produced));
    EXPECT_EQ(produced, 4u);
}

// Calls longer than the intermediate's pieces convert every sample.
TEST(PCMConvert, TwoStagesOverManyPieces) {
    const size_t n = PCMConvert::kPieceSamples * 3 + 17;
    std::vector<uint8_t> codes(n * 2);
    for (size_t i = 0; i < codes.size(); ++i) {
        codes[i] = static_cast<uint8_t>(i * 7);
    }
    bool ok = false;
    const auto got = Values<int16_t>(
        ConvertAll(PCMConvert(), Fmt(kMuLaw, 8, kLE, 2), Fmt(kLinear, 16, kLE, 2), codes, ok));
    ASSERT_TRUE(ok);
    ASSERT_EQ(got.size(), codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
        ASSERT_EQ(got[i], g711::MuLawDecode(codes[i])) << "sample " << i;
    }
}

// The int32 stage of 24- and 32-bit input equals sox's own reading, for
// both byte orders.
TEST(PCMConvert, WideInputEqualsSoxInt32) {
    REQUIRE_TOOL("sox");
    testsupport::TempDir dir;
    for (int bits : {24, 32}) {
        const std::string wav = dir.File("x" + std::to_string(bits) + ".wav");
        ASSERT_EQ(
            testsupport::Run("sox -D -n -r 16000 -b " + std::to_string(bits) + " " + Quote(wav) +
                             " synth 0.2 sine 440 sine 1234 gain -0.5 2>/dev/null")
                .status,
            0);
        const std::string oracle =
            testsupport::Run("sox -D " + Quote(wav) + " -t raw -e signed -b 32 - 2>/dev/null").out;
        ASSERT_FALSE(oracle.empty());
        for (const char* order : {"-L", "-B"}) {
            const std::string raw = testsupport::Run("sox -D " + Quote(wav) + " -t raw -e signed " +
                                                     order + " - 2>/dev/null")
                                        .out;
            const SoundFormat in =
                Fmt(kLinear, static_cast<uint16_t>(bits), order[1] == 'L' ? kLE : kBE, 1, 16000);
            bool ok = false;
            const std::vector<uint8_t> got =
                ConvertAll(PCMConvert(), in, Fmt(kLinear, 32, kLE, 1, 16000),
                           std::vector<uint8_t>(raw.begin(), raw.end()), ok);
            ASSERT_TRUE(ok) << bits << order;
            EXPECT_TRUE(got == std::vector<uint8_t>(oracle.begin(), oracle.end()))
                << bits << "-bit " << order << ": differs from sox";
        }
    }
}
