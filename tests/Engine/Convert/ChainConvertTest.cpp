#include "Engine/Convert/ChainConvert.h"

#include <gtest/gtest.h>

#include <numeric>

#include "ConvertTestUtil.h"
#include "Engine/Convert/ChannelConvert.h"
#include "Engine/Convert/MultiChannelConvert.h"
#include "Engine/Convert/PCMConvert.h"
#include "FakeComponents.h"

using namespace converttest;

namespace {

std::vector<int16_t> Ramp(size_t n, int16_t start = 1) {
    std::vector<int16_t> v(n);
    std::iota(v.begin(), v.end(), start);
    return v;
}

// Runs the component over `input` in calls of `chunk` frames and collects
// everything including what Finish delivers; every output buffer is
// exactly the prepared maximum followed by a guard, which must stay intact.
std::vector<uint8_t> RunWhole(SoundConvertComponent& c, const SoundFormat& in,
                              const SoundFormat& out, const std::vector<uint8_t>& input,
                              uint32_t chunk, bool& ok, int* finishCalls = nullptr) {
    uint32_t outMax = 0;
    ok = c.Prepare(in, out, chunk, outMax);
    if (!ok) {
        return {};
    }
    const size_t maxBytes = out.FramesToBytes(outMax);
    std::vector<uint8_t> buffer(maxBytes + 64, 0xAB);
    std::vector<uint8_t> result;
    const uint64_t frames = in.BytesToFrames(input.size());
    auto collect = [&](uint32_t produced) {
        ok = ok && produced <= outMax;
        for (size_t i = maxBytes; i < buffer.size(); ++i) {
            ok = ok && buffer[i] == 0xAB;
        }
        result.insert(result.end(), buffer.begin(), buffer.begin() + out.FramesToBytes(produced));
    };
    for (uint64_t done = 0; ok && done < frames;) {
        const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(chunk, frames - done));
        uint32_t produced = 0;
        ok = c.Convert(input.data() + in.FramesToBytes(done), n, buffer.data(), produced);
        collect(produced);
        done += n;
    }
    int calls = 0;
    for (uint32_t produced = 1; ok && produced > 0;) {
        ok = c.Finish(buffer.data(), produced);
        ++calls;
        collect(produced);
    }
    if (finishCalls) {
        *finishCalls = calls;
    }
    return result;
}

}  // namespace

TEST(ChainConvert, EncodingThenChannels) {
    ChainConvert chain;
    const SoundFormat mu = Fmt(kMuLaw, 8, kLE, 1);
    const SoundFormat s16m = Fmt(kLinear, 16, kLE, 1);
    const SoundFormat s16s = Fmt(kLinear, 16, kLE, 2);
    ASSERT_TRUE(chain.Add(PCMConvert(), mu, s16m));
    EXPECT_FALSE(chain.Add(ChannelConvert(), mu, s16s)) << "a step must start where the last ended";
    EXPECT_FALSE(chain.Add(ChannelConvert(), s16m, Fmt(kLinear, 16, kLE, 3))) << "refused pair";
    ASSERT_TRUE(chain.Add(ChannelConvert(), s16m, s16s));
    EXPECT_TRUE(chain.CanConvert(mu, s16s));
    EXPECT_FALSE(chain.CanConvert(mu, s16m));

    bool ok = false;
    const auto got = Values<int16_t>(RunWhole(chain, mu, s16s, {0xFF, 0x00, 0x80}, 2, ok));
    ASSERT_TRUE(ok);
    EXPECT_EQ(got, (std::vector<int16_t>{0, 0, -32124, -32124, 32124, 32124}));

    auto clone = chain.Clone();
    ASSERT_TRUE(clone);
    const auto again = Values<int16_t>(RunWhole(*clone, mu, s16s, {0x80}, 2, ok));
    ASSERT_TRUE(ok);
    EXPECT_EQ(again, (std::vector<int16_t>{32124, 32124}));
}

TEST(ChainConvert, EmptyChainAcceptsNothing) {
    ChainConvert chain;
    const SoundFormat f = Fmt(kLinear, 16);
    EXPECT_FALSE(chain.CanConvert(f, f));
    uint32_t outMax = 0;
    EXPECT_FALSE(chain.Prepare(f, f, 10, outMax));
    uint8_t b[4];
    uint32_t produced = 0;
    EXPECT_FALSE(chain.Convert(b, 1, b, produced));
    EXPECT_FALSE(chain.Finish(b, produced));
}

// Every step's tail runs through the steps after it, and the whole tail is
// delivered over as many Finish calls as it needs, never more than the
// output maximum at a time.
TEST(ChainConvert, FinishDeliversEveryTailWithinTheMaximum) {
    struct Case {
        const char* name;
        std::vector<uint32_t> delays;
        uint32_t chunk;
        size_t frames;
    };
    const Case cases[] = {
        {"one step", {3}, 4, 10},
        {"two steps, tails fill two maxima", {4, 4}, 4, 9},
        {"three steps", {2, 4, 1}, 5, 23},
        {"no input", {4, 4}, 4, 0},
    };
    const SoundFormat f = Fmt(kLinear, 16);
    for (const Case& c : cases) {
        ChainConvert chain;
        uint32_t total = 0;
        for (uint32_t d : c.delays) {
            ASSERT_TRUE(chain.Add(DelayConvert(d), f, f)) << c.name;
            total += d;
        }
        const std::vector<int16_t> input = Ramp(c.frames);
        bool ok = false;
        int finishCalls = 0;
        const auto got =
            Values<int16_t>(RunWhole(chain, f, f, Bytes(input), c.chunk, ok, &finishCalls));
        ASSERT_TRUE(ok) << c.name << ": failed or wrote past the output maximum";
        std::vector<int16_t> expected(total, 0);
        expected.insert(expected.end(), input.begin(), input.end());
        EXPECT_EQ(got, expected) << c.name;
        EXPECT_GE(finishCalls, 2) << c.name;
    }
}

TEST(ChainConvert, RatioIsTheProduct) {
    ChainConvert chain;
    const SoundFormat f = Fmt(kLinear, 16);
    ASSERT_TRUE(chain.Add(DelayConvert(1, 2.0L), f, f));
    ASSERT_TRUE(chain.Add(DelayConvert(1, 0.25L), f, f));
    EXPECT_EQ(chain.Ratio(), 0.5L);
}

TEST(ChainConvert, SharedItemsAreNotOwned) {
    DelayConvert shared(2);
    const SoundFormat f = Fmt(kLinear, 16);
    {
        ChainConvert chain;
        ASSERT_TRUE(chain.AddShared(shared, f, f));
        auto clone = chain.Clone();
        ASSERT_TRUE(clone);
        EXPECT_EQ(static_cast<ChainConvert&>(*clone).Item(0).component, &shared);
        EXPECT_FALSE(static_cast<ChainConvert&>(*clone).Item(0).owned);
    }
    // Still alive after both chains are gone.
    uint32_t outMax = 0;
    EXPECT_TRUE(shared.Prepare(f, f, 4, outMax));
}

TEST(MultiChannelConvert, EachChannelHasItsOwnComponent) {
    const SoundFormat st = Fmt(kLinear, 16, kLE, 2);
    MultiChannelConvert multi(DelayConvert(2));
    ASSERT_TRUE(multi.CanConvert(st, st));
    EXPECT_FALSE(multi.CanConvert(st, Fmt(kLinear, 16, kLE, 1)));
    EXPECT_FALSE(MultiChannelConvert().CanConvert(st, st)) << "no prototype";
    const std::vector<int16_t> input = {1, -1, 2, -2, 3, -3, 4, -4, 5, -5};
    bool ok = false;
    const auto got = Values<int16_t>(RunWhole(multi, st, st, Bytes(input), 3, ok));
    ASSERT_TRUE(ok);
    EXPECT_EQ(got, (std::vector<int16_t>{0, 0, 0, 0, 1, -1, 2, -2, 3, -3, 4, -4, 5, -5}));
}

TEST(MultiChannelConvert, EncodingPerChannel) {
    MultiChannelConvert multi(PCMConvert{});
    const SoundFormat in = Fmt(kMuLaw, 8, kLE, 3);
    const SoundFormat out = Fmt(kLinear, 24, kBE, 3);
    bool ok = false;
    const auto got = ConvertAll(multi, in, out, {0xFF, 0x80, 0x00}, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(got, (std::vector<uint8_t>{0, 0, 0, 0x7D, 0x7C, 0x00, 0x82, 0x84, 0x00}));
}
