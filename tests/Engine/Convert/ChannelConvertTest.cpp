#include "Engine/Convert/ChannelConvert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ConvertTestUtil.h"

using namespace converttest;

namespace {

std::vector<uint8_t> S16(std::vector<int16_t> v) {
    return Bytes(v);
}

}  // namespace

TEST(ChannelConvert, Samples) {
    struct Case {
        const char* name;
        SoundFormat in;
        SoundFormat out;
        double left;
        double right;
        std::vector<uint8_t> input;
        std::vector<uint8_t> expected;
    };
    const SoundFormat s16m = Fmt(kLinear, 16, kLE, 1);
    const SoundFormat s16s = Fmt(kLinear, 16, kLE, 2);
    const SoundFormat u8m = Fmt(kUnsigned, 8, kLE, 1);
    const SoundFormat u8s = Fmt(kUnsigned, 8, kLE, 2);
    const SoundFormat f32m = Fmt(kFloat, 32, kLE, 1);
    const SoundFormat f32s = Fmt(kFloat, 32, kLE, 2);
    const Case cases[] = {
        {"16-bit sum", s16s, s16m, 1, 1, S16({1000, 2000, -5, 3}), S16({3000, -2})},
        {"16-bit sum saturates up", s16s, s16m, 1, 1, S16({20000, 20000, 32767, 1}),
         S16({32767, 32767})},
        {"16-bit sum saturates down", s16s, s16m, 1, 1, S16({-20000, -20000, -32768, -32768}),
         S16({-32768, -32768})},
        {"16-bit weighted sum truncates", s16s, s16m, 0.5, 0.25, S16({1001, 1001, -1001, -1001}),
         S16({750, -750})},
        {"16-bit big-endian sum",
         Fmt(kLinear, 16, kBE, 2),
         Fmt(kLinear, 16, kBE, 1),
         1,
         1,
         {0x03, 0xE8, 0x07, 0xD0},
         {0x0B, 0xB8}},
        {"unsigned 8 silence stays silence", u8s, u8m, 1, 1, {128, 128}, {128}},
        {"unsigned 8 sum around 128",
         u8s,
         u8m,
         1,
         1,
         {200, 100, 255, 255, 0, 0, 0, 255},
         {172, 255, 0, 127}},
        {"unsigned 8 gains around 128",
         u8m,
         u8s,
         0.5,
         1,
         {0, 255, 128},
         {64, 0, 191, 255, 128, 128}},
        {"16-bit mono to stereo with gains", s16m, s16s, 0.5, 0.25, S16({1001, -1001}),
         S16({500, 250, -500, -250})},
        {"float sum is not clipped", f32s, f32m, 1, 1, Bytes(std::vector<float>{0.75f, 0.75f}),
         Bytes(std::vector<float>{1.5f})},
        {"float mono to stereo", f32m, f32s, 0.5, 1, Bytes(std::vector<float>{-1.0f}),
         Bytes(std::vector<float>{-0.5f, -1.0f})},
        {"32-bit mono to stereo", Fmt(kLinear, 32, kLE, 1), Fmt(kLinear, 32, kLE, 2), 1, 0.5,
         Bytes(std::vector<int32_t>{std::numeric_limits<int32_t>::min()}),
         Bytes(std::vector<int32_t>{std::numeric_limits<int32_t>::min(), -1073741824})},
        {"signed 8 mono to stereo",
         Fmt(kLinear, 8, kLE, 1),
         Fmt(kLinear, 8, kLE, 2),
         0.5,
         1,
         {0xFF, 0x80},
         {0x00, 0xFF, 0xC0, 0x80}},
        {"mu-law codes copied at full gain",
         Fmt(kMuLaw, 8, kLE, 1),
         Fmt(kMuLaw, 8, kLE, 2),
         1,
         0,
         {0x7F, 0x00},
         {0x7F, 0xFF, 0x00, 0xFF}},
    };
    for (const Case& c : cases) {
        ChannelConvert channel;
        channel.SetLeftGain(c.left);
        channel.SetRightGain(c.right);
        ASSERT_TRUE(channel.CanConvert(c.in, c.out)) << c.name;
        bool ok = false;
        const std::vector<uint8_t> got = ConvertAll(channel, c.in, c.out, c.input, ok);
        ASSERT_TRUE(ok) << c.name;
        EXPECT_EQ(got, c.expected)
            << c.name << ": got " << Hex(got) << ", wanted " << Hex(c.expected);
    }
}

TEST(ChannelConvert, AcceptedPairs) {
    struct Case {
        const char* name;
        SoundFormat in;
        SoundFormat out;
        bool accepted;
    };
    const Case cases[] = {
        {"mono to stereo 16-bit", Fmt(kLinear, 16, kLE, 1), Fmt(kLinear, 16, kLE, 2), true},
        {"mono to stereo mu-law", Fmt(kMuLaw, 8, kLE, 1), Fmt(kMuLaw, 8, kLE, 2), true},
        {"mono to stereo 32-bit", Fmt(kLinear, 32, kLE, 1), Fmt(kLinear, 32, kLE, 2), true},
        {"mono to stereo 24-bit", Fmt(kLinear, 24, kLE, 1), Fmt(kLinear, 24, kLE, 2), false},
        {"stereo to mono unsigned 8", Fmt(kUnsigned, 8, kLE, 2), Fmt(kUnsigned, 8, kLE, 1), true},
        {"stereo to mono float", Fmt(kFloat, 32, kLE, 2), Fmt(kFloat, 32, kLE, 1), true},
        {"stereo to mono 32-bit", Fmt(kLinear, 32, kLE, 2), Fmt(kLinear, 32, kLE, 1), false},
        {"stereo to mono mu-law", Fmt(kMuLaw, 8, kLE, 2), Fmt(kMuLaw, 8, kLE, 1), false},
        {"encodings differ", Fmt(kLinear, 16, kLE, 1), Fmt(kFloat, 32, kLE, 2), false},
        {"byte orders differ", Fmt(kLinear, 16, kBE, 1), Fmt(kLinear, 16, kLE, 2), false},
        {"rates differ", Fmt(kLinear, 16, kLE, 1, 8000), Fmt(kLinear, 16, kLE, 2, 16000), false},
        {"three channels", Fmt(kLinear, 16, kLE, 3), Fmt(kLinear, 16, kLE, 1), false},
        {"mono to mono", Fmt(kLinear, 16, kLE, 1), Fmt(kLinear, 16, kLE, 1), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChannelConvert().CanConvert(c.in, c.out), c.accepted) << c.name;
    }
}

TEST(ChannelConvert, GainsAreClampedToUnitRange) {
    struct Case {
        double given;
        double kept;
    };
    const Case cases[] = {{0.5, 0.5}, {-1, 0}, {2, 1}, {std::nan(""), 0}, {1, 1}, {0, 0}};
    for (const Case& c : cases) {
        ChannelConvert channel;
        channel.SetLeftGain(c.given);
        channel.SetRightGain(c.given);
        EXPECT_EQ(channel.GetLeftGain(), c.kept) << c.given;
        EXPECT_EQ(channel.GetRightGain(), c.kept) << c.given;
        auto clone = channel.Clone();
        EXPECT_EQ(static_cast<ChannelConvert&>(*clone).GetLeftGain(), c.kept) << c.given;
    }
}
