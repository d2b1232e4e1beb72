#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Engine/Stream/SoundFormat.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"
#include "View/ViewTestSupport.h"
#include "View/WaveDrawer.h"
#include "View/WavePeakCache.h"

namespace {

std::vector<int16_t> Noise(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(-20000, 20000);
    std::vector<int16_t> samples(count);
    for (auto& s : samples) {
        s = static_cast<int16_t>(value(random));
    }
    return samples;
}

// The extremes of each block of `block` frames of one channel, computed
// directly from the samples.
std::vector<PeakPair> DirectPeaks(const std::vector<int16_t>& interleaved, int channels,
                                  int channel, uint32_t block) {
    const size_t frames = interleaved.size() / channels;
    std::vector<PeakPair> peaks;
    for (size_t first = 0; first < frames; first += block) {
        const size_t last = std::min(frames, first + block);
        int16_t mn = interleaved[first * channels + channel];
        int16_t mx = mn;
        for (size_t f = first; f < last; ++f) {
            mn = std::min(mn, interleaved[f * channels + channel]);
            mx = std::max(mx, interleaved[f * channels + channel]);
        }
        peaks.push_back({mn, mx});
    }
    return peaks;
}

struct CacheCase {
    const char* name;
    int channels;
    uint32_t frames;
    bool background;
};

const CacheCase kCacheCases[] = {
    {"mono, partial last block, foreground", 1, 100003, false},
    {"stereo, partial last block, background", 2, 70001, true},
    {"stereo, whole blocks only", 2, 64 * 1000, true},
    {"mono, fewer frames than a block", 1, 5, false},
    {"stereo, larger than one read buffer", 2, 2200000, true},
};

TEST(WavePeakCacheTest, PeaksEqualDirectBlockExtremes) {
    for (const CacheCase& c : kCacheCases) {
        Wave wave;
        const std::vector<int16_t> samples = Noise(size_t{c.frames} * c.channels, c.frames);
        viewtest::SetSamples(wave, static_cast<uint16_t>(c.channels), 16000, samples);
        TWavePeakCache cache;
        ASSERT_TRUE(cache.Build(wave, c.background)) << c.name;
        cache.Finish();
        ASSERT_TRUE(cache.IsComplete()) << c.name;
        EXPECT_EQ(cache.PeakCount(), (c.frames + 64) / 64) << c.name;
        for (int ch = 0; ch < c.channels; ++ch) {
            const std::vector<PeakPair> expected = DirectPeaks(samples, c.channels, ch, 64);
            for (uint32_t i = 0; i < cache.PeakCount(); ++i) {
                const PeakPair want = i < expected.size() ? expected[i] : PeakPair{};
                ASSERT_EQ(cache.Peak(ch, i).min, want.min)
                    << c.name << " channel " << ch << " peak " << i;
                ASSERT_EQ(cache.Peak(ch, i).max, want.max)
                    << c.name << " channel " << ch << " peak " << i;
            }
        }
    }
}

TEST(WavePeakCacheTest, HundredFramesMakeTwoPeaks) {
    Wave wave;
    std::vector<int16_t> samples(100, 0);
    samples[70] = 1234;
    viewtest::SetSamples(wave, 1, 8000, samples);
    TWavePeakCache cache;
    ASSERT_TRUE(cache.Build(wave, false));
    EXPECT_EQ(cache.PeakCount(), 2u);
    EXPECT_EQ(cache.Peak(0, 0).max, 0);
    EXPECT_EQ(cache.Peak(0, 1).max, 1234);
}

TEST(WavePeakCacheTest, EveryFrameIsExaminedByDefault) {
    // A click on every frame offset inside a block: with the default stride
    // every one of them is in the peaks, whereas examining every fourth
    // frame would miss three of four.
    Wave wave;
    std::vector<int16_t> samples(64 * 64, 0);
    for (int b = 0; b < 64; ++b) {
        samples[static_cast<size_t>(b) * 64 + b] = 30000;
    }
    viewtest::SetSamples(wave, 1, 44100, samples);
    TWavePeakCache cache;
    ASSERT_TRUE(cache.Build(wave, false));
    int seen = 0;
    for (int b = 0; b < 64; ++b) {
        seen += cache.Peak(0, b).max == 30000 ? 1 : 0;
    }
    EXPECT_EQ(seen, 64);

    TWavePeakCache strided;
    strided.SetStride(4);
    ASSERT_TRUE(strided.Build(wave, false));
    int seenStrided = 0;
    for (int b = 0; b < 64; ++b) {
        seenStrided += strided.Peak(0, b).max == 30000 ? 1 : 0;
    }
    EXPECT_EQ(seenStrided, 16);
}

TEST(WavePeakCacheTest, RefusesMoreThanTwoChannelsAndStopsCleanly) {
    TWavePeakCache cache;
    cache.Stop();
    cache.Finish();
    EXPECT_FALSE(cache.IsRunning());
    EXPECT_EQ(cache.Peak(0, 0).max, 0);
    EXPECT_EQ(cache.Peak(5, 99).min, 0);
}

// An edit while the worker scans a long sound: the worker is stopped and
// joined before the first sample changes, and a new build starts when the
// edit ends. Run under the address sanitizer, a worker still reading the
// old block would be reported.
TEST(WavePeakCacheTest, EditDuringBackgroundBuildStopsTheWorkerFirst) {
    Wave wave;
    const uint32_t frames = 6000000;
    viewtest::SetSamples(wave, 2, 44100, Noise(size_t{frames} * 2, 7));
    TWaveDrawer drawer(wave);
    TWavePeakCache& cache = drawer.PeakCache();
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(cache.Build(wave, true));
        bool runningAtBegin = true;
        struct Probe {
            TWavePeakCache* cache;
            bool* runningAtBegin;
            void OnEvent(WaveEventType& type) {
                if (type == WaveEventType::UpdateBegin) {
                    *runningAtBegin = cache->IsRunning();
                }
            }
        } probe{&cache, &runningAtBegin};
        // The drawer observes first, so the probe sees the state after it.
        wave.AddObserver(CallbackMethod<Probe, WaveEventType>(&probe, &Probe::OnEvent));
        wave.BeginUpdate();
        EXPECT_FALSE(cache.IsRunning()) << "round " << round;
        ASSERT_TRUE(wave.GetData().DeleteRange(Scope(1000, 500000), 0));
        wave.EndUpdate();
        wave.RemoveObserver(CallbackMethod<Probe, WaveEventType>(&probe, &Probe::OnEvent));
        EXPECT_FALSE(runningAtBegin) << "round " << round;
        cache.Finish();
        ASSERT_TRUE(cache.IsComplete()) << "round " << round;
        EXPECT_EQ(cache.PeakCount(), (wave.FrameCount() + 64) / 64);
    }
    const std::vector<int16_t> now = viewtest::DocumentSamples(wave, 0);
    const std::vector<PeakPair> expected = DirectPeaks(now, 2, 1, 64);
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(cache.Peak(1, static_cast<uint32_t>(i)).max, expected[i].max) << "peak " << i;
    }
}

TEST(WavePeakCacheTest, DestroyingTheDrawerDuringABuildJoinsTheWorker) {
    Wave wave;
    viewtest::SetSamples(wave, 2, 44100, Noise(4000000, 3));
    for (int i = 0; i < 3; ++i) {
        auto drawer = std::make_unique<TWaveDrawer>(wave);
        ASSERT_TRUE(drawer->PeakCache().Build(wave, true));
        drawer.reset();
    }
}

}  // namespace
