#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Engine/Audio/PlayStream.h"
#include "Engine/Stream/SoundMemoryStream.h"

namespace {

std::unique_ptr<SoundMemoryStream> Voice(uint16_t channels, uint32_t frames,
                                         uint32_t period = 160) {
    auto s = std::make_unique<SoundMemoryStream>(WorkingFormat(channels, 16000));
    s->SetLength(frames);
    auto* x = reinterpret_cast<int16_t*>(s->GetBuffer());
    for (uint32_t i = 0; i < frames; ++i) {
        const double phase = static_cast<double>(i % period) / period;
        for (uint16_t c = 0; c < channels; ++c) {
            x[i * channels + c] =
                static_cast<int16_t>(6000 * std::exp(-phase * 6) * std::cos(phase * 40));
        }
    }
    return s;
}

uint64_t ReadAll(PlayStream& play, std::vector<int16_t>* out = nullptr, uint32_t block = 3200) {
    std::vector<int16_t> buffer(size_t{block} * play.GetFormat().GetChannels());
    uint64_t total = 0;
    for (;;) {
        int32_t got = 0;
        EXPECT_TRUE(play.Read(buffer.data(), block, &got));
        if (got <= 0)
            return total;
        total += static_cast<uint32_t>(got);
        if (out)
            out->insert(out->end(), buffer.begin(),
                        buffer.begin() +
                            size_t{static_cast<uint32_t>(got)} * play.GetFormat().GetChannels());
    }
}

}  // namespace

TEST(PlayStream, PlainRatePassesTheSoundThrough) {
    auto voice = Voice(2, 10000);
    PlayStream play(voice.get());
    std::vector<int16_t> out;
    EXPECT_EQ(ReadAll(play, &out), 10000u);
    EXPECT_EQ(0, std::memcmp(out.data(), voice->GetBuffer(), out.size() * 2));
    EXPECT_EQ(play.MapPosition(5000), 5000u);
}

TEST(PlayStream, SlowStereoPlaysTwiceAsLongOnBothChannels) {
    auto voice = Voice(2, 32000);
    PlayStream play(voice.get());
    ASSERT_TRUE(play.SetRate(2.0));
    std::vector<int16_t> out;
    const uint64_t total = ReadAll(play, &out);
    EXPECT_NEAR(static_cast<double>(total), 64000.0, 64000 * 0.02);
    for (size_t i = 0; i < out.size(); i += 2) {
        ASSERT_EQ(out[i], out[i + 1]) << "frame " << i / 2;
    }
    EXPECT_NEAR(static_cast<double>(play.MapPosition(static_cast<uint32_t>(total))), 32000.0,
                640.0);
}

TEST(PlayStream, RateHistoryMapsPlayedFramesBack) {
    auto voice = Voice(1, 64000);
    PlayStream play(voice.get());
    std::vector<int16_t> buffer(16000);
    int32_t got = 0;
    ASSERT_TRUE(play.Read(buffer.data(), 16000, &got));
    ASSERT_EQ(got, 16000);
    ASSERT_TRUE(play.SetRate(2.0));
    // After 16000 frames at rate 1, every later output frame stands for
    // half a source frame. The ratio is measured from the frames in and out,
    // and the conversion holds some input back, so it reads a little low
    // this early.
    ASSERT_TRUE(play.Read(buffer.data(), 8000, &got));
    EXPECT_NEAR(static_cast<double>(play.MapPosition(24000)), 20000.0, 400.0);
    EXPECT_EQ(play.MapPosition(16000), 16000u);
}

TEST(PlayStream, ReturningToPlainRateKeepsWhatWasQueued) {
    auto voice = Voice(1, 48000);
    PlayStream play(voice.get());
    ASSERT_TRUE(play.SetRate(0.5));
    std::vector<int16_t> buffer(3200);
    int32_t got = 0;
    uint64_t total = 0;
    uint64_t consumedAtChange = 0;
    while (total < 8000) {
        ASSERT_TRUE(play.Read(buffer.data(), 3200, &got));
        total += static_cast<uint32_t>(got);
    }
    consumedAtChange = voice->GetPosition();
    ASSERT_TRUE(play.SetRate(1.0));
    total += ReadAll(play);
    // Everything read from the source before the change is played at double
    // speed (about half of it), the rest as it is; nothing is dropped.
    const double expected = 48000.0 - consumedAtChange / 2.0;
    EXPECT_NEAR(static_cast<double>(total), expected, 1000.0);
}

// Every frame played maps back to the source: after changes of rate and a
// return to the plain rate, the end of the output maps to the end of the
// sound, and so does the position at the moment the plain sound resumes.
TEST(PlayStream, PositionsStayOnTheSourceAcrossRateChanges) {
    struct Case {
        const char* name;
        std::vector<double> rates;  // each set after 8000 more frames are played
    };
    const Case cases[] = {
        {"slow, then plain", {2.0, 1.0}},
        {"fast, then plain", {0.5, 1.0}},
        {"slow, plain, fast, plain", {2.0, 1.0, 0.5, 1.0}},
        {"slow, faster, plain", {2.0, 0.7, 1.0}},
    };
    for (const Case& c : cases) {
        auto voice = Voice(2, 64000);
        PlayStream play(voice.get());
        std::vector<int16_t> buffer(size_t{8000} * 2);
        uint64_t played = 0;
        for (double rate : c.rates) {
            int32_t got = 0;
            ASSERT_TRUE(play.Read(buffer.data(), 8000, &got)) << c.name;
            played += static_cast<uint32_t>(got);
            ASSERT_TRUE(play.SetRate(rate)) << c.name;
        }
        // The plain sound resumes where the source stands once the
        // conversion's queue has been played out.
        const uint32_t resumeAt = voice->GetPosition();
        std::vector<int16_t> rest;
        const uint64_t more = ReadAll(play, &rest, 1600);
        const uint64_t total = played + more;
        EXPECT_NEAR(static_cast<double>(play.MapPosition(static_cast<uint32_t>(total))), 64000.0,
                    2.0)
            << c.name;
        const uint64_t plainFrames = 64000 - resumeAt;
        EXPECT_NEAR(
            static_cast<double>(play.MapPosition(static_cast<uint32_t>(total - plainFrames))),
            static_cast<double>(resumeAt), 2.0)
            << c.name;
    }
}
