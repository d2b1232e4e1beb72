#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Analysis/AutoSegment.h"
#include "Engine/Stream/SoundMemoryStream.h"
#include "Support/TestSupport.h"

namespace {

class CountingStream : public SoundStream {
public:
    explicit CountingStream(SoundStream& inner_) : inner(inner_) {
        format = inner.GetFormat();
        length = inner.GetLength();
        readable = seekable = true;
    }
    bool Read(void* buffer, uint32_t frames, int32_t* framesRead) override {
        int32_t got = 0;
        const bool ok = inner.Read(buffer, frames, &got);
        framesReadTotal += static_cast<uint64_t>(got);
        if (framesRead != nullptr)
            *framesRead = got;
        return ok;
    }
    bool Write(const void*, uint32_t, int32_t*) override { return false; }
    bool Seek(int32_t offset, int origin) override { return inner.Seek(offset, origin); }
    uint32_t GetPosition() override { return inner.GetPosition(); }
    uint64_t framesReadTotal = 0;

private:
    SoundStream& inner;
};

// Blocks of constant amplitude, each giving the power 20*log10(A) re 32768.
std::vector<int16_t> BlocksAtLevels(const std::vector<double>& levelsDb, uint32_t blockSamples) {
    std::vector<int16_t> samples;
    for (double db : levelsDb) {
        const double amplitude = 32768.0 * std::pow(10.0, db / 20.0);
        const auto v = static_cast<int16_t>(std::lround(std::min(amplitude, 32767.0)));
        samples.insert(samples.end(), blockSamples, db <= -90 ? int16_t{0} : v);
    }
    return samples;
}

struct Found {
    bool found;
    uint32_t start;
    uint32_t length;
};

}  // namespace

TEST(AutoSegment, BlockPowersOfConstantBlocks) {
    // 8 kHz: blocks of 200 samples.
    std::vector<int16_t> samples(600, 0);
    std::fill(samples.begin(), samples.begin() + 200, int16_t{32767});
    std::fill(samples.begin() + 400, samples.end(), int16_t{-1});
    SoundMemoryStream stream(samples.data(), 600, WorkingFormat(1, 8000));
    AutoSegment search;
    ASSERT_TRUE(search.Prepare(&stream, true));
    ASSERT_EQ(search.GetBlockCount(), 3u);
    EXPECT_NEAR(search.GetBlockPowers()[0], 0.0, 0.001);
    EXPECT_NEAR(search.GetBlockPowers()[1], -90.309, 0.001);
    EXPECT_NEAR(search.GetBlockPowers()[2], -90.309, 0.001);  // a mean of 1 is the floor
    EXPECT_NEAR(search.GetMaxPower(), 0.0, 0.001);
}

// Edge cases on blocks of known levels, on precomputed powers and read on
// demand alike.
TEST(AutoSegment, EdgeCases) {
    const uint32_t fs = 8000;
    const uint32_t B = 200;
    struct Case {
        const char* name;
        std::vector<double> levels;
        double dataLevel, skipLevel, minData, maxSkip, margin;
        bool backward;
        uint32_t from;
        Found expected;
    };
    const Case cases[] = {
        {"F0 use: two loud blocks then a gap",
         {-35, -35, -50, -35},
         -40.3,
         -40.3,
         0,
         0,
         0.01,
         false,
         0,
         {true, 0, 2 * B + 80}},
        {"stretch to the end",
         {-99, -99, -20, -20, -20},
         -30,
         -35,
         0,
         0.1,
         0,
         false,
         0,
         {true, 2 * B, 3 * B}},
        {"from inside the last block",
         {-20, -20, -20},
         -30,
         -35,
         0,
         0,
         0,
         false,
         2 * B + 1,
         {false, 0, 0}},
        {"backward: only block 0 is loud",
         {-20, -99, -99, -99},
         -30,
         -35,
         0,
         0,
         0,
         true,
         3 * B,
         {true, 0, B}},
        {"short burst dropped",
         {-99, -20, -99, -99, -20, -20, -20, -99},
         -30,
         -35,
         0.05,
         0,
         0,
         false,
         0,
         {true, 4 * B, 3 * B}},
        {"gap bridged",
         {-20, -20, -99, -20, -20, -99, -99, -99},
         -30,
         -35,
         0,
         0.025,
         0,
         false,
         0,
         {true, 0, 5 * B}},
        {"gap too long",
         {-20, -20, -99, -99, -20, -99},
         -30,
         -35,
         0,
         0.025,
         0,
         false,
         0,
         {true, 0, 2 * B}},
        {"margins clamp at both ends",
         {-99, -20, -99},
         -30,
         -35,
         0,
         0,
         0.1,
         false,
         0,
         {true, 0, 3 * B}},
        {"backward gap ends the stretch",
         {-99, -20, -20, -99, -99},
         -30,
         -35,
         0,
         0,
         0,
         true,
         4 * B,
         {true, B, 2 * B}},
        {"backward past the end starts at the last block",
         {-20, -99},
         -30,
         -35,
         0,
         0,
         0,
         true,
         100000,
         {true, 0, B}},
        {"nothing loud", {-60, -60, -60}, -30, -35, 0, 0, 0, false, 0, {false, 0, 0}},
    };
    for (const auto& c : cases) {
        for (bool precompute : {true, false}) {
            const std::string name = std::string(c.name) + (precompute ? " (table)" : "");
            std::vector<int16_t> samples = BlocksAtLevels(c.levels, B);
            SoundMemoryStream stream(samples.data(), static_cast<uint32_t>(samples.size()),
                                     WorkingFormat(1, fs));
            AutoSegment search;
            search.SetDataLevel(c.dataLevel);
            search.SetSkipLevel(c.skipLevel);
            search.SetMinDataDuration(c.minData);
            search.SetMaxSkipDuration(c.maxSkip);
            search.SetMarginDuration(c.margin);
            ASSERT_TRUE(search.Prepare(&stream, precompute)) << name;
            uint32_t start = 0, length = 0;
            const bool found = c.backward ? search.FindBackward(c.from, start, length)
                                          : search.FindForward(c.from, start, length);
            ASSERT_EQ(found, c.expected.found) << name;
            if (found) {
                EXPECT_EQ(start, c.expected.start) << name;
                EXPECT_EQ(length, c.expected.length) << name;
            }
        }
    }
}

TEST(AutoSegment, RefusesWhatItCannotSearch) {
    std::vector<uint8_t> bytes(8000);
    struct Case {
        const char* name;
        SoundFormat format;
    };
    const Case cases[] = {
        {"39 Hz: a block of 0 samples", WorkingFormat(1, 39)},
        {"float", SoundFormat(SoundEncoding::Float, ByteOrder::LittleEndian, 1, 8000, 32)},
        {"8-bit", SoundFormat(SoundEncoding::UnsignedPCM, ByteOrder::None, 1, 8000, 8)},
        {"no channels", WorkingFormat(0, 8000)},
    };
    for (const auto& c : cases) {
        SoundMemoryStream stream(bytes.data(), 100, c.format);
        AutoSegment search;
        EXPECT_FALSE(search.Prepare(&stream, false)) << c.name;
        uint32_t start, length;
        EXPECT_FALSE(search.FindForward(0, start, length)) << c.name;
    }
    SoundMemoryStream slow(bytes.data(), 100, WorkingFormat(1, 40));
    AutoSegment search;
    EXPECT_TRUE(search.Prepare(&slow, false));
    EXPECT_EQ(search.GetBlockSamples(), 1u);
}

TEST(AutoSegment, BackwardSearchReadsEachBlockOnce) {
    std::vector<int16_t> samples = BlocksAtLevels(std::vector<double>(50, -99), 200);
    SoundMemoryStream memory(samples.data(), static_cast<uint32_t>(samples.size()),
                             WorkingFormat(1, 8000));
    CountingStream stream(memory);
    AutoSegment search;
    ASSERT_TRUE(search.Prepare(&stream, false));
    uint32_t start, length;
    EXPECT_FALSE(search.FindBackward(49 * 200 + 5, start, length));
    EXPECT_EQ(stream.framesReadTotal, 50u * 200);
}

// Tone bursts made by sox at known places and levels, searched with the
// editor's defaults through the listing the command-line tool prints.
TEST(AutoSegment, FindsSoxToneBurstsForwardAndBackward) {
    REQUIRE_TOOL("sox");
    testsupport::TempDir dir;
    const std::string quiet = dir.File("quiet.wav");
    const std::string tone = dir.File("tone.wav");
    const std::string whole = dir.File("whole.wav");
    // 8 kHz: 0.5 s = 4000 samples = 20 blocks; the bursts are block-aligned.
    ASSERT_EQ(testsupport::Run("sox -n -r 8000 -b 16 -c 1 " + quiet + " trim 0 0.5").status, 0);
    ASSERT_EQ(testsupport::Run("sox -n -r 8000 -b 16 -c 1 " + tone + " synth 0.3 sine 440 gain -20")
                  .status,
              0);
    ASSERT_EQ(testsupport::Run("sox " + quiet + " " + tone + " " + quiet + " " + tone + " " +
                               quiet + " " + whole)
                  .status,
              0);
    std::vector<int16_t> samples = testsupport::SoxSamples16(whole);
    ASSERT_EQ(samples.size(), 16800u);
    SoundMemoryStream stream(samples.data(), 16800, WorkingFormat(1, 8000));

    // A block inside the tone measures what sox measures.
    AutoSegment table;
    ASSERT_TRUE(table.Prepare(&stream, true));
    const auto stats = testsupport::Run("sox " + whole + " -n trim 4200s 200s stats 2>&1");
    const auto at = stats.out.find("RMS lev dB");
    ASSERT_NE(at, std::string::npos);
    const double soxRms = std::stod(stats.out.substr(at + 10));
    EXPECT_NEAR(table.GetBlockPowers()[21], soxRms, 0.01);

    // Margin 250 ms = 2000 samples around [4000, 6400) and [10400, 12800).
    const BlockSearchOptions defaults;
    std::vector<BlockSearchStretch> stretches;
    ASSERT_TRUE(ListBlockSearchStretches(stream, defaults, 0, false, stretches));
    ASSERT_EQ(stretches.size(), 2u);
    EXPECT_EQ(stretches[0].start, 2000u);
    EXPECT_EQ(stretches[0].end, 8400u);
    EXPECT_EQ(stretches[1].start, 8400u);
    EXPECT_EQ(stretches[1].end, 14800u);

    ASSERT_TRUE(ListBlockSearchStretches(stream, defaults, 16800, true, stretches));
    ASSERT_EQ(stretches.size(), 2u);
    EXPECT_EQ(stretches[0].start, 8400u);
    EXPECT_EQ(stretches[0].end, 14800u);
    EXPECT_EQ(stretches[1].start, 2000u);
    EXPECT_EQ(stretches[1].end, 8400u);

    // From inside the first burst a forward search finds only the second.
    ASSERT_TRUE(ListBlockSearchStretches(stream, defaults, 4001, false, stretches));
    ASSERT_EQ(stretches.size(), 2u);  // the rest of the first burst, then the second
    EXPECT_EQ(stretches[0].start, 4200u - 2000u);

    // A data level above the tone finds nothing.
    BlockSearchOptions loud = defaults;
    loud.dataLevelDb = 80.0;
    ASSERT_TRUE(ListBlockSearchStretches(stream, loud, 0, false, stretches));
    EXPECT_TRUE(stretches.empty());
}
