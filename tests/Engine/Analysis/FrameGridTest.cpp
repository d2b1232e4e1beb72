#include <gtest/gtest.h>

#include "Engine/Analysis/FrameGrid.h"

TEST(FrameGrid, FrameCountsFollowTheDoubleCeiling) {
    struct Case {
        const char* name;
        uint32_t rate;
        double shiftMs;
        uint32_t samples;
        uint32_t frames;
    };
    const Case cases[] = {
        {"1 s at 10 ms", 11025, 10, 11025, 100},
        {"1.005 s at 10 ms", 11025, 10, 11080, 101},
        {"one sample", 11025, 10, 1, 1},
        {"empty", 11025, 10, 0, 0},
        // The rounding of 9880 / 8000 / 0.005 lands just above 247; the
        // count is kept as computed because stored files were made so.
        {"8000 Hz, 5 ms, 9880 samples", 8000, 5, 9880, 248},
        {"44100 Hz, 1 s at 10 ms", 44100, 10, 44100, 100},
        {"no shift", 11025, 0, 11025, 0},
        {"no rate", 0, 10, 11025, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FrameGrid(c.rate, c.shiftMs).FrameCount(c.samples), c.frames) << c.name;
    }
}

TEST(FrameGrid, CentresKeepTheFractionOfTheShift) {
    const FrameGrid grid(11025, 10);
    EXPECT_DOUBLE_EQ(grid.SamplesPerFrame(), 110.25);
    struct Case {
        uint32_t frame;
        uint32_t centre;
    };
    // 110.25 samples per frame: a truncated shift of 110 would be a whole
    // frame late after 441 frames.
    const Case cases[] = {{0, 0}, {1, 110}, {2, 221}, {3, 331}, {4, 441}, {441, 48620}};
    for (const Case& c : cases) {
        EXPECT_EQ(grid.FrameCentre(c.frame), c.centre) << "frame " << c.frame;
    }
    EXPECT_EQ(grid.FirstFrameAtOrAfter(0), 0u);
    EXPECT_EQ(grid.FirstFrameAtOrAfter(110), 1u);
    EXPECT_EQ(grid.FirstFrameAtOrAfter(111), 2u);
    EXPECT_EQ(grid.FirstFrameAtOrAfter(221), 2u);
    EXPECT_EQ(grid.FirstFrameAtOrAfter(222), 3u);
    EXPECT_EQ(grid.FrameOfSample(220), 1u);
    EXPECT_EQ(grid.FrameOfSample(221), 2u);
}

TEST(FrameGrid, WholeSamplesAbsorbsRoundingNoise) {
    struct Case {
        uint32_t rate;
        double seconds;
        uint32_t samples;
    };
    const Case cases[] = {
        {11025, 10 * 0.001, 110},
        {44100, 10 * 0.001, 441},
        {44100, 23 * 0.001, 1014},
        {11025, 0.025, 275},
        {48000, 0.001 * 15, 720},
        {44100, 0.1 * 3, 13230},
        {8000, 0.0, 0},
        {11025, 0.00001, 0},
        // Samples turned into seconds and back.
        {11025, 15.0 / 11025, 15},
        {44100, 15.0 / 44100, 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WholeSamples(c.rate, c.seconds), c.samples) << c.rate << " Hz, " << c.seconds;
    }
}
