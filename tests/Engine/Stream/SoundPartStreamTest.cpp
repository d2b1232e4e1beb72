#include <gtest/gtest.h>

#include <vector>

#include "Engine/Stream/SoundMemoryStream.h"
#include "Engine/Stream/SoundPartStream.h"

namespace {

// A stereo memory sound whose left samples are i and right samples -i.
SoundMemoryStream* StereoRamp(int frames, uint16_t bits = 16) {
    SoundFormat f(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 2, 8000, bits);
    auto* s = new SoundMemoryStream(f);
    s->SetLength(frames);
    uint8_t* p = s->GetBuffer();
    const int bytes = bits / 8;
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < 2; ++c) {
            const int32_t v = c == 0 ? i : -i;
            for (int b = 0; b < bytes; ++b) {
                *p++ = static_cast<uint8_t>(v >> (8 * b));
            }
        }
    }
    return s;
}

int32_t SampleAt(const uint8_t* p, int index, int bytes) {
    int32_t v = 0;
    for (int b = 0; b < bytes; ++b) {
        v |= int32_t{p[index * bytes + b]} << (8 * b);
    }
    const int shift = 32 - 8 * bytes;
    return static_cast<int32_t>(static_cast<uint32_t>(v) << shift) >> shift;
}

}  // namespace

TEST(SoundPartStream, WindowIsClampedToTheSource) {
    SoundMemoryStream* source = StereoRamp(500);
    SoundPartStream part(source, true, 100, 1000, 0);
    ASSERT_TRUE(part.IsValid());
    EXPECT_EQ(part.GetLength(), 400u);
    // A length meant as "to the end" does not wrap when added to the start.
    SoundPartStream huge(source, false, 100, 0xFFFFFFFFu, 0);
    EXPECT_EQ(huge.GetLength(), 400u);
}

TEST(SoundPartStream, ExtractsEachChannelAtEveryWidth) {
    for (uint16_t bits : {8, 16, 24, 32}) {
        for (uint8_t select : {1, 2}) {
            SoundPartStream part(StereoRamp(5000, bits), true, 10, 4500, select);
            ASSERT_TRUE(part.IsExtracting()) << bits << " bits";
            EXPECT_EQ(part.GetFormat().GetChannels(), 1);
            std::vector<uint8_t> out(4500 * 4);
            int32_t got = 0;
            ASSERT_TRUE(part.Read(out.data(), 4500, &got));
            ASSERT_EQ(got, 4500);
            const int sign = select == 1 ? 1 : -1;
            const int bytes = bits / 8;
            const int32_t mask = bits == 8 ? 0xFF : -1;
            for (int i : {0, 2047, 2048, 4499}) {
                const int32_t want =
                    bits == 8 ? static_cast<int8_t>((sign * (10 + i)) & mask) : sign * (10 + i);
                EXPECT_EQ(SampleAt(out.data(), i, bytes), want)
                    << bits << " bits, channel " << int(select) << ", frame " << i;
            }
        }
    }
}

TEST(SoundPartStream, WritingOneChannelKeepsTheOther) {
    SoundMemoryStream* source = StereoRamp(3000);
    {
        SoundPartStream part(source, false, 500, 2500, 2);
        std::vector<int16_t> ones(2500, 7);
        int32_t put = 0;
        ASSERT_TRUE(part.Write(ones.data(), 2500, &put));
        EXPECT_EQ(put, 2500);
    }
    const auto* samples = reinterpret_cast<const int16_t*>(source->GetBuffer());
    EXPECT_EQ(samples[2 * 499 + 1], -499);
    for (int i : {500, 2547, 2999}) {
        EXPECT_EQ(samples[2 * i], i) << "left " << i;
        EXPECT_EQ(samples[2 * i + 1], 7) << "right " << i;
    }
    delete source;
}

TEST(SoundPartStream, MonoSourcePassesThrough) {
    auto* source = new SoundMemoryStream(WorkingFormat(1, 8000));
    std::vector<int16_t> data = {1, 2, 3, 4};
    source->Write(data.data(), 4, nullptr);
    SoundPartStream part(source, true, 1, 2, 1);
    EXPECT_FALSE(part.IsExtracting());
    int16_t out[4] = {};
    int32_t got = 0;
    ASSERT_TRUE(part.Read(out, 4, &got));
    EXPECT_EQ(got, 2);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 3);
}

TEST(SoundPartStream, SeekToTheEndIsAllowedAndReadsNothing) {
    SoundMemoryStream* source = StereoRamp(100);
    SoundPartStream part(source, true, 40, 60, 0);  // ends where the source ends
    EXPECT_TRUE(part.Seek(60, 0));
    int16_t out[4];
    int32_t got = -1;
    EXPECT_TRUE(part.Read(out, 2, &got));
    EXPECT_EQ(got, 0);
    EXPECT_FALSE(part.Seek(61, 0));
    EXPECT_TRUE(part.Seek(-60, 1));
    ASSERT_TRUE(part.Read(out, 1, &got));
    EXPECT_EQ(out[0], 40);
}

TEST(SoundPartStream, TwoWindowsOnOneSourceDoNotDisturbEachOther) {
    SoundMemoryStream* source = StereoRamp(100);
    SoundPartStream a(source, false, 10, 20, 1);
    SoundPartStream b(source, false, 60, 20, 1);
    int16_t x = 0, y = 0;
    ASSERT_TRUE(a.Read(&x, 1, nullptr));
    ASSERT_TRUE(b.Read(&y, 1, nullptr));
    ASSERT_TRUE(a.Read(&x, 1, nullptr));
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 60);
    delete source;
}

namespace {

// A source that claims more frames than it can deliver, as a file whose
// header overstates its data does.
class ShortSource : public SoundMemoryStream {
public:
    ShortSource()
        : SoundMemoryStream(
              SoundFormat(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 2, 8000, 16)) {
        SetLength(5000);
    }
    bool Read(void* buffer, uint32_t frames, int32_t* got) override {
        if (GetPosition() >= 1000) {
            *got = 0;
            return true;
        }
        return SoundMemoryStream::Read(buffer, std::min(frames, 1000 - GetPosition()), got);
    }
};

}  // namespace

TEST(SoundPartStream, ExtractionStopsWhenTheSourceRunsDry) {
    SoundPartStream part(new ShortSource, true, 0, 5000, 1);
    std::vector<int16_t> out(5000);
    int32_t got = 0;
    ASSERT_TRUE(part.Read(out.data(), 5000, &got));
    EXPECT_EQ(got, 1000);
    ASSERT_TRUE(part.Seek(0, 0));
    ASSERT_TRUE(part.Write(out.data(), 5000, &got));
    EXPECT_EQ(got, 1000);  // only what could be read is written back
}

TEST(SoundPartStream, NullSourceIsInert) {
    SoundPartStream part(nullptr, true, 0, 10, 0);
    int16_t out[2];
    EXPECT_FALSE(part.IsValid());
    EXPECT_FALSE(part.Read(out, 1, nullptr));
    EXPECT_FALSE(part.Write(out, 1, nullptr));
    EXPECT_FALSE(part.Seek(0, 0));
}
