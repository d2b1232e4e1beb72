#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "Engine/Convert/ChannelConvert.h"
#include "Engine/Convert/PicolaConvert.h"
#include "Engine/Stream/BufferedMemory.h"
#include "Engine/Stream/SoundStream.h"

// The sound as the player hears it: read from the source and, at a speech
// rate other than 1, mixed to one channel, stretched by speech-rate
// conversion in 0.05 s chunks and spread to the channels again. The rate can
// change while the playback thread reads; a rate history maps frames played
// back to frames of the source.
class PlayStream : public SoundStream {
public:
    explicit PlayStream(SoundStream* source);

    bool Read(void* buffer, uint32_t frames, int32_t* framesRead) override;
    bool Write(const void*, uint32_t, int32_t*) override { return false; }
    bool Seek(int32_t, int) override { return false; }
    uint32_t GetPosition() override { return position; }

    // Durations are multiplied by `rate` (2 plays at half speed). A change
    // applies to the running conversion at its next cycle, so nothing
    // queued is lost; back to 1, what the conversion still holds is played
    // first. False when the conversion cannot be set up.
    bool SetRate(double rate);
    double GetRate() const { return rate; }
    // The source frame reached after `outputFrames` frames were played.
    uint32_t MapPosition(uint32_t outputFrames);

private:
    bool BuildConverter();
    // Converts one chunk (or, with frames 0, the tail) into `converted`.
    bool ConvertChunk(const uint8_t* in, uint32_t frames, bool finish, uint32_t& produced);
    void FinishIntoOverflow();
    // Ends the stretch played at the present rate: its output frames and
    // their ratio go to the history. Frames still queued in the overflow
    // were counted in the stretch that made them, so the frames a later
    // plain stretch counts are its source frames alone.
    void RecordStretch();
    double CurrentRatio() const;

    SoundStream* source;
    SoundFormat monoFormat;
    uint32_t chunkFrames;
    uint32_t frameBytes;
    bool converting = false;
    ChannelConvert downMix;
    PicolaConvert picola;
    ChannelConvert upMix;
    std::vector<uint8_t> input;
    std::vector<uint8_t> mono;
    std::vector<uint8_t> stretched;
    std::vector<uint8_t> converted;
    uint32_t position;
    BufferedMemory overflow;
    std::vector<std::pair<uint64_t, double>> history;  // output frames, ratio
    double rate = 1.0;
    uint64_t framesIn = 0;
    uint64_t framesOut = 0;
    std::mutex lock;
};
