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
