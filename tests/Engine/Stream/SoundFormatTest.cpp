#include <gtest/gtest.h>

#include "Engine/Stream/SoundFormat.h"

TEST(SoundFormat, DerivedFieldsFollowChannelsRateAndWidth) {
    SoundFormat f(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 2, 44100, 16);
    EXPECT_EQ(f.GetBlockAlign(), 4);
    EXPECT_EQ(f.GetBytesPerSecond(), 176400u);
    f.SetChannels(1);
    EXPECT_EQ(f.GetBlockAlign(), 2);
    f.SetBitsPerSample(24);
    EXPECT_EQ(f.GetBlockAlign(), 3);
    EXPECT_EQ(f.GetBytesPerSecond(), 132300u);
    f.SetEncoding(SoundEncoding::Float);  // does not touch the derived fields
    EXPECT_EQ(f.GetBlockAlign(), 3);
    EXPECT_EQ(SoundFormat().GetFramesPerBlock(), 1u);
    EXPECT_EQ(SoundFormat().GetChannels(), 0);
}

TEST(SoundFormat, FourBitMonoHasNoWholeByteFrames) {
    const SoundFormat f(SoundEncoding::G721ADPCM, ByteOrder::LittleEndian, 1, 8000, 4);
    EXPECT_EQ(f.GetBlockAlign(), 0);
    EXPECT_EQ(f.BytesToFrames(1), 2u);
    EXPECT_EQ(f.FramesToBytes(3), 1u);
    EXPECT_EQ(f.GetBytesPerSecond(), 4000u);
}

TEST(SoundFormat, ConversionsBetweenFramesBytesAndSeconds) {
    const SoundFormat stereo16(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 2, 8000, 16);
    EXPECT_EQ(stereo16.SecondsToFrames(0.99999), 7999u);  // truncation, not rounding
    EXPECT_EQ(stereo16.SecondsToBytes(0.5), 16000u);
    EXPECT_DOUBLE_EQ(static_cast<double>(stereo16.FramesToSeconds(4000)), 0.5);
    EXPECT_EQ(stereo16.BytesToFrames(7), 1u);
    // Byte counts of long sounds are not cut to 32 bits.
    EXPECT_EQ(stereo16.FramesToBytes(0xFFFFFFFFull), 0xFFFFFFFFull * 4);
    EXPECT_EQ(stereo16.SecondsToFrames(-1.0), 0u);
    EXPECT_EQ(stereo16.SecondsToFrames(std::numeric_limits<double>::quiet_NaN()), 0u);
    EXPECT_EQ(stereo16.SecondsToFrames(1e12), 0xFFFFFFFFu);

    const SoundFormat empty;
    EXPECT_EQ(empty.BytesToFrames(100), 0u);
    EXPECT_EQ(empty.FramesToSeconds(100), 0);
    SoundFormat noBits(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 2, 8000, 0);
    EXPECT_EQ(noBits.BytesToFrames(100), 0u);

    // Frames wider than 65535 bits (an AU file may have 8192 channels of
    // 8 bits or more) are counted whole.
    struct Case {
        uint16_t channels;
        uint16_t bits;
        uint64_t bytes;
        uint64_t frames;
    };
    const Case wide[] = {
        {8192, 8, 8192 * 10, 10},
        {8193, 8, 8193 * 3 + 5, 3},
        {65535, 32, uint64_t{65535} * 4 * 7, 7},
        {4096, 16, 8192 * 2, 2},
    };
    for (const Case& c : wide) {
        const SoundFormat f(SoundEncoding::LinearPCM, ByteOrder::BigEndian, c.channels, 8000,
                            c.bits);
        EXPECT_EQ(f.BytesToFrames(c.bytes), c.frames) << c.channels << " x " << c.bits;
        EXPECT_EQ(f.FramesToBytes(c.frames), c.frames * c.channels * c.bits / 8);
    }
}

// A decimal time gives the frame it names: every whole millisecond from 1 ms
// to 10 s at the common rates, against exact integer arithmetic, through
// the format and the free function alike.
TEST(SoundFormat, SecondsToFramesGivesTheFrameADecimalTimeNames) {
    const uint32_t rates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000, 96000};
    for (uint32_t rate : rates) {
        const SoundFormat f = WorkingFormat(2, rate);
        int wrong = 0;
        for (uint64_t ms = 1; ms <= 10000; ++ms) {
            const double seconds = static_cast<double>(ms) / 1000.0;  // as strtod reads "0.3"
            const uint64_t exact = ms * rate / 1000;
            if (f.SecondsToFrames(seconds) != exact || SecondsToFrames(seconds, rate) != exact) {
                if (++wrong <= 3) {
                    ADD_FAILURE() << rate << " Hz, " << ms << " ms: " << f.SecondsToFrames(seconds)
                                  << " instead of " << exact;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << rate << " Hz";
    }
    struct Case {
        double seconds;
        uint32_t rate;
        uint64_t frames;
    };
    const Case cases[] = {
        {0.3, 16000, 4800},       {1.2, 22050, 26460},          {0.29999, 16000, 4799},
        {1.0 / 44100, 44100, 1},  {0.5 / 44100, 44100, 0},      {-0.001, 8000, 0},
        {1e30, 8000, UINT64_MAX}, {86400.0, 96000, 8294400000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SecondsToFrames(c.seconds, c.rate), c.frames) << c.seconds << " s at " << c.rate;
    }
    // Bytes follow the same rule.
    EXPECT_EQ(WorkingFormat(1, 16000).SecondsToBytes(0.3), 9600u);
}

TEST(SoundFormat, EqualityIgnoresDerivedFieldsOnly) {
    const SoundFormat a(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, 16000, 16);
    SoundFormat b = a;
    EXPECT_EQ(a, b);
    b.SetByteOrder(ByteOrder::BigEndian);
    EXPECT_NE(a, b);
    b = a;
    b.SetFramesPerBlock(2);
    EXPECT_NE(a, b);
}

TEST(SoundFormat, WaveFormatMapping) {
    struct Case {
        uint16_t tag;
        uint16_t bits;
        SoundEncoding expected;
        uint16_t writtenTag;
    };
    const Case cases[] = {
        {1, 8, SoundEncoding::UnsignedPCM, 1}, {1, 16, SoundEncoding::LinearPCM, 1},
        {1, 24, SoundEncoding::LinearPCM, 1},  {3, 32, SoundEncoding::Float, 3},
        {6, 8, SoundEncoding::ALaw, 6},        {7, 8, SoundEncoding::MuLaw, 7},
        {2, 4, SoundEncoding::Unknown, 1},     {0xFFFE, 16, SoundEncoding::Unknown, 1},
    };
    for (const Case& c : cases) {
        WaveFormatEx w;
        w.wFormatTag = c.tag;
        w.nChannels = 2;
        w.nSamplesPerSec = 22050;
        w.wBitsPerSample = c.bits;
        w.nBlockAlign = 99;  // stored values are ignored; the fields are derived
        SoundFormat f;
        f.FromWaveFormat(w);
        EXPECT_EQ(f.GetEncoding(), c.expected) << "tag " << c.tag;
        EXPECT_EQ(f.GetByteOrder(), ByteOrder::LittleEndian);
        EXPECT_EQ(f.GetBlockAlign(), 2 * c.bits / 8) << "tag " << c.tag;
        WaveFormatEx back;
        f.ToWaveFormat(back);
        EXPECT_EQ(back.wFormatTag, c.writtenTag) << "tag " << c.tag;
        EXPECT_EQ(back.nBlockAlign, f.GetBlockAlign());
        EXPECT_EQ(back.nAvgBytesPerSec, f.GetBytesPerSecond());
        EXPECT_EQ(back.cbSize, 0);
    }
}
