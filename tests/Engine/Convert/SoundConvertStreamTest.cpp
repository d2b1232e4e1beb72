#include "Engine/Convert/SoundConvertStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ConvertTestUtil.h"
#include "Engine/Convert/G711.h"
#include "Engine/Convert/PCMConvert.h"
#include "Engine/Convert/SoundConvertSelector.h"
#include "Engine/Stream/SoundMemoryStream.h"
#include "FakeComponents.h"

using namespace converttest;

namespace {

SoundMemoryStream* Filled(const SoundFormat& f, const std::vector<uint8_t>& bytes) {
    auto* s = new SoundMemoryStream(f);
    s->Write(bytes.data(), static_cast<uint32_t>(f.BytesToFrames(bytes.size())), nullptr);
    s->Seek(0, SoundStream::FromStart);
    return s;
}

std::vector<uint8_t> Codes(size_t n) {
    std::vector<uint8_t> codes(n);
    for (size_t i = 0; i < n; ++i) {
        codes[i] = static_cast<uint8_t>(i * 31 + i / 256);
    }
    return codes;
}

std::vector<int16_t> Decoded(const std::vector<uint8_t>& codes) {
    std::vector<int16_t> out;
    for (uint8_t c : codes) {
        out.push_back(g711::MuLawDecode(c));
    }
    return out;
}

}  // namespace

TEST(SoundConvertStream, ReadsTheSourceInTheTargetFormat) {
    const std::vector<uint8_t> codes = Codes(2 * 5000);
    const SoundFormat target = Fmt(kLinear, 16, kLE, 2);
    // Reads of different sizes must all see the same sound.
    for (uint32_t piece : {1u, 7u, 2048u, 3000u, 10000u}) {
        SoundConvertStream stream(Filled(Fmt(kMuLaw, 8, kLE, 2), codes), true, PCMConvert(),
                                  target);
        ASSERT_TRUE(stream.IsValid());
        EXPECT_EQ(stream.GetFormat().GetBlockAlign(), 4);
        EXPECT_EQ(stream.GetLength(), 5000u);
        std::vector<int16_t> got;
        std::vector<int16_t> buffer(size_t{piece} * 2);
        for (;;) {
            int32_t n = -1;
            ASSERT_TRUE(stream.Read(buffer.data(), piece, &n)) << piece;
            if (n == 0) {
                break;
            }
            got.insert(got.end(), buffer.begin(), buffer.begin() + n * 2);
            EXPECT_EQ(stream.GetPosition(), got.size() / 2) << piece;
        }
        EXPECT_EQ(got, Decoded(codes)) << "pieces of " << piece;
        int32_t n = -1;
        EXPECT_TRUE(stream.Read(buffer.data(), piece, &n));
        EXPECT_EQ(n, 0);
    }
}

TEST(SoundConvertStream, SeekThenRead) {
    const std::vector<uint8_t> codes = Codes(4000);
    SoundConvertStream stream(Filled(Fmt(kMuLaw, 8), codes), true, PCMConvert(), Fmt(kLinear, 16));
    std::vector<int16_t> buffer(10);
    int32_t n = 0;
    ASSERT_TRUE(stream.Read(buffer.data(), 10, &n));
    ASSERT_TRUE(stream.Seek(3000, SoundStream::FromStart));
    EXPECT_EQ(stream.GetPosition(), 3000u);
    ASSERT_TRUE(stream.Read(buffer.data(), 10, &n));
    ASSERT_EQ(n, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(buffer[i], g711::MuLawDecode(codes[3000 + i])) << i;
    }
    EXPECT_FALSE(stream.Seek(4000, SoundStream::FromStart));
    EXPECT_FALSE(stream.Seek(-1, SoundStream::FromStart));
}

// Writing goes back through a converter chosen for target to source, also
// when the reading one is a chain that could not run backwards.
TEST(SoundConvertStream, WritesThroughItsOwnConverter) {
    const SoundFormat source = Fmt(kMuLaw, 8, kLE, 1);
    const SoundFormat target = Fmt(kLinear, 16, kLE, 2);
    auto reader = SoundConvertSelector().Select(source, target);
    ASSERT_TRUE(reader);
    auto* memory = new SoundMemoryStream(source);
    {
        SoundConvertStream stream(memory, true, *reader, target);
        ASSERT_TRUE(stream.IsValid());
        std::vector<int16_t> frames;
        for (int i = 0; i < 3000; ++i) {
            frames.push_back(static_cast<int16_t>(i * 10));
            frames.push_back(static_cast<int16_t>(-i * 10));
        }
        int32_t put = 0;
        ASSERT_TRUE(stream.Write(frames.data(), 3000, &put));
        EXPECT_EQ(put, 3000);
        EXPECT_EQ(stream.GetLength(), 3000u);
        EXPECT_EQ(stream.GetPosition(), 3000u);
        // Each mono sample is the saturated sum of the two sides: here 0.
        ASSERT_EQ(memory->GetLength(), 3000u);
        for (int i = 0; i < 3000; ++i) {
            ASSERT_EQ(memory->GetBuffer()[i], g711::MuLawEncode(0)) << i;
        }
    }
}

TEST(SoundConvertStream, WritesWiderSourceSamples) {
    const SoundFormat source = Fmt(kLinear, 32, kBE, 2);
    const SoundFormat target = Fmt(kLinear, 16, kLE, 2);
    auto* memory = new SoundMemoryStream(source);
    SoundConvertStream stream(memory, true, PCMConvert(), target);
    std::vector<int16_t> frames(2 * 5000, -2);
    ASSERT_TRUE(stream.Write(frames.data(), 5000, nullptr));
    ASSERT_EQ(memory->GetLength(), 5000u);
    const uint8_t* p = memory->GetBuffer();
    EXPECT_EQ(std::vector<uint8_t>(p, p + 4), (std::vector<uint8_t>{0xFF, 0xFE, 0x00, 0x00}));
}

TEST(SoundConvertStream, LengthAndSeekFollowTheRatio) {
    const SoundFormat f = Fmt(kLinear, 16);
    SoundConvertStream stream(Filled(f, std::vector<uint8_t>(2000)), true, DelayConvert(0, 2.0L),
                              f);
    ASSERT_TRUE(stream.IsValid());
    EXPECT_EQ(stream.GetLength(), 2000u);
    ASSERT_TRUE(stream.Seek(600, SoundStream::FromStart));
    EXPECT_EQ(stream.GetPosition(), 600u);
}

TEST(SoundConvertStream, InertStreams) {
    struct Case {
        const char* name;
        SoundFormat source;
        SoundFormat target;
        bool nullSource;
    };
    const Case cases[] = {
        {"no source", Fmt(kLinear, 16), Fmt(kLinear, 16), true},
        {"source rate 0", Fmt(kLinear, 16, kLE, 1, 0), Fmt(kLinear, 16, kLE, 1, 0), false},
        {"target of less than a byte per frame", Fmt(kLinear, 16), Fmt(SoundEncoding::G721ADPCM, 4),
         false},
        {"pair the component refuses", Fmt(kLinear, 16), Fmt(kLinear, 16, kLE, 1, 16000), false},
        {"12-bit source", Fmt(kLinear, 12), Fmt(kLinear, 16), false},
    };
    for (const Case& c : cases) {
        SoundStream* source = c.nullSource ? nullptr : Filled(c.source, std::vector<uint8_t>(64));
        SoundConvertStream stream(source, true, PCMConvert(), c.target);
        EXPECT_FALSE(stream.IsValid()) << c.name;
        uint8_t buffer[64];
        int32_t n = 0;
        EXPECT_FALSE(stream.Read(buffer, 4, &n)) << c.name;
        EXPECT_FALSE(stream.Write(buffer, 4, &n)) << c.name;
        EXPECT_FALSE(stream.Seek(0, SoundStream::FromStart)) << c.name;
        EXPECT_EQ(stream.GetLength(), 0u) << c.name;
    }
}

TEST(SoundConvertStream, ZeroRatioIsRefused) {
    const SoundFormat f = Fmt(kLinear, 16);
    SoundConvertStream stream(Filled(f, std::vector<uint8_t>(20)), true, DelayConvert(0, 0.0L), f);
    EXPECT_FALSE(stream.IsValid());
}

// A seek from the current position counts from the position reported, not
// from where the source has been read ahead to.
TEST(SoundConvertStream, SeekFromTheCurrentPosition) {
    const std::vector<uint8_t> codes = Codes(8000);
    SoundConvertStream stream(Filled(Fmt(kMuLaw, 8), codes), true, PCMConvert(), Fmt(kLinear, 16));
    std::vector<int16_t> buffer(10);
    int32_t n = 0;
    struct Step {
        int32_t offset;
        uint32_t position;  // after the seek
    };
    const Step steps[] = {
        {0, 10},       // within the frames read ahead
        {100, 120},    // forward within them
        {-50, 80},     // back
        {3000, 3090},  // past what was read ahead
        {-3090, 10},   // back to near the start
    };
    ASSERT_TRUE(stream.Read(buffer.data(), 10, &n));
    for (const Step& step : steps) {
        ASSERT_TRUE(stream.Seek(step.offset, SoundStream::FromCurrent)) << step.offset;
        EXPECT_EQ(stream.GetPosition(), step.position) << step.offset;
        ASSERT_TRUE(stream.Read(buffer.data(), 10, &n)) << step.offset;
        ASSERT_EQ(n, 10);
        for (int i = 0; i < 10; ++i) {
            ASSERT_EQ(buffer[i], g711::MuLawDecode(codes[step.position + i]))
                << "after " << step.offset << ", frame " << i;
        }
    }
    EXPECT_FALSE(stream.Seek(-100, SoundStream::FromCurrent));
}
