#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Stream/SoundStream.h"

// A window onto a range of another stream, optionally onto one of its
// channels. Channel extraction moves samples in chunks of kScratchFrames so
// the scratch buffer stays small.
class SoundPartStream : public SoundStream {
public:
    static constexpr uint32_t kScratchFrames = 2048;

    // channelSelect: 0 = all channels, 1 = the first, 2 = the second.
    SoundPartStream(SoundStream* source, bool ownsSource, uint32_t start, uint32_t length,
                    uint8_t channelSelect);
    ~SoundPartStream() override;

    bool Read(void* buffer, uint32_t frames, int32_t* framesRead) override;
    bool Write(const void* buffer, uint32_t frames, int32_t* framesWritten) override;
    // Unlike other streams, a target equal to the length is accepted.
    bool Seek(int32_t offset, int origin) override;
    uint32_t GetPosition() override { return position; }

    bool IsValid() const { return source != nullptr; }
    bool IsExtracting() const { return extracting; }

private:
    void Release();
    // Puts the source where this window's position is; other readers of the
    // same source may have moved it.
    bool PositionSource();
    bool ReadExtracted(uint8_t* out, uint32_t frames, uint64_t& done);
    bool WriteInserted(const uint8_t* in, uint32_t frames, uint64_t& done);

    SoundStream* source = nullptr;
    bool ownsSource = false;
    uint32_t start = 0;
    uint8_t channelSelect = 0;
    uint32_t position = 0;
    bool extracting = false;
    uint16_t sourceChannels = 0;
    uint16_t channelIndex = 0;
    uint16_t sampleBytes = 0;
    std::vector<uint8_t> scratch;
};
