#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Stream/SoundFormat.h"
#include "Engine/Stream/SoundStream.h"

// Finds stretches of a sound whose short-time power lies above a level. The
// sound is cut into blocks of 25 ms; each block gets its mean power in dB
// relative to full scale, and a walk over the blocks, forwards or backwards,
// opens a stretch at the first block at or above the data level, bridges
// gaps below the skip level that are no longer than the maximum skip, drops
// runs shorter than the minimum data, and pads the stretch with a margin.
// Searches 16-bit signed samples, of one channel or more (all channels count
// towards a block's power). The stream is borrowed.
class AutoSegment {
public:
    static constexpr double kBlockSeconds = 0.025;
    static constexpr double kDefaultDataLevelDb = -30.0;
    static constexpr double kDefaultSkipLevelDb = -35.0;
    static constexpr double kDefaultMarginSeconds = 0.2;
    static constexpr double kDefaultMinDataSeconds = 0.1;
    static constexpr double kDefaultMaxSkipSeconds = 0.125;

    AutoSegment() = default;
    ~AutoSegment() { Stop(); }
    AutoSegment(const AutoSegment&) = delete;
    AutoSegment& operator=(const AutoSegment&) = delete;

    // Takes the stream for the searches; with `precompute`, measures every
    // block now so the searches only scan the powers. False for a format that
    // cannot be searched, a rate whose block is shorter than one sample, or a
    // failed measurement.
    bool Prepare(SoundStream* stream, bool precompute);
    void Stop();

    // Levels in dB relative to full scale, durations in seconds.
    void SetDataLevel(double db) { dataLevel = db; }
    void SetSkipLevel(double db) { skipLevel = db; }
    void SetMarginDuration(double seconds) { marginSeconds = seconds; }
    void SetMinDataDuration(double seconds) { minDataSeconds = seconds; }
    void SetMaxSkipDuration(double seconds) { maxSkipSeconds = seconds; }

    // The first stretch from the block boundary at or after `from`.
    bool FindForward(uint32_t from, uint32_t& start, uint32_t& length);
    // The last stretch through the block holding `from`, or before it.
    bool FindBackward(uint32_t from, uint32_t& start, uint32_t& length);

    uint32_t GetBlockCount() const { return blockCount; }
    uint32_t GetBlockSamples() const { return blockSamples; }
    const std::vector<float>& GetBlockPowers() const { return blockPowers; }
    float GetMaxPower() const { return maxPower; }
    double GetFullScaleDb() const { return fullScaleDb; }

private:
    struct Durations {
        uint64_t margin;
        uint64_t minData;
        uint64_t maxSkip;
    };

    Durations DurationsInSamples() const;
    // The power of the block at the stream's position.
    double ReadBlockPower();
    // The power of block k, from the table or read after seeking when
    // `seek` (else from the current position).
    bool BlockPower(uint32_t k, bool seek, double& power);
    void ApplyMargins(uint64_t margin, uint64_t& start, uint64_t& length) const;

    SoundFormat format;
    uint32_t totalSamples = 0;
    SoundStream* stream = nullptr;
    uint32_t blockCount = 0;
    std::vector<float> blockPowers;
    float maxPower = 0.0f;
    uint32_t formatKey = 0;
    uint32_t blockSamples = 0;
    std::vector<int16_t> readBuffer;
    double fullScaleDb = 0.0;
    double dataLevel = kDefaultDataLevelDb;
    double skipLevel = kDefaultSkipLevelDb;
    double marginSeconds = kDefaultMarginSeconds;
    double minDataSeconds = kDefaultMinDataSeconds;
    double maxSkipSeconds = kDefaultMaxSkipSeconds;
};

// The block-search preference group, in its own units: levels in dB of 16-bit
// sample values (full scale 90.309 dB), durations in ms, and the minimum data
// and maximum skip as counts of BlockLength.
struct BlockSearchOptions {
    static constexpr double kDefaultBlockLengthMs = 25.0;
    static constexpr double kDefaultDataLevelDb = 55.0;
    static constexpr double kDefaultSkipLevelDb = 45.0;
    static constexpr double kDefaultMarginDurationMs = 250.0;
    static constexpr int32_t kDefaultMinDataBlock = 4;
    static constexpr int32_t kDefaultMaxSkipBlock = 5;

    double blockLengthMs = kDefaultBlockLengthMs;
    double dataLevelDb = kDefaultDataLevelDb;
    double skipLevelDb = kDefaultSkipLevelDb;
    double marginDurationMs = kDefaultMarginDurationMs;
    int32_t minDataBlock = kDefaultMinDataBlock;
    int32_t maxSkipBlock = kDefaultMaxSkipBlock;
};

// 20*log10(32768): user levels refer to 16-bit sample values.
inline constexpr double kSixteenBitFullScaleDb = 90.30899869919435;

// Sets the levels and durations of the editor's block search from the group.
void ApplyBlockSearchOptions(const BlockSearchOptions& options, AutoSegment& search);

struct BlockSearchStretch {
    uint32_t start;  // first frame
    uint32_t end;    // one past the last frame
};

// Every stretch the editor's block search visits from frame `from` on, in
// the order found: after each stretch a forward search resumes at its end, a
// backward one at its start, until a search finds nothing or stops moving.
// The stream holds the one channel searched, 16-bit samples (pass a
// SoundPartStream of one channel for a stereo sound). False when the stream
// cannot be searched; an empty list when nothing is found.
bool ListBlockSearchStretches(SoundStream& stream, const BlockSearchOptions& options, uint32_t from,
                              bool backward, std::vector<BlockSearchStretch>& stretches);
