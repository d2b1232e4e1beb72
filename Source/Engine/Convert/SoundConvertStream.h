#pragma once

#include <cstdint>
#include <memory>

#include "Engine/Convert/SoundConvertComponent.h"
#include "Engine/Stream/BufferedMemory.h"
#include "Engine/Stream/SoundStream.h"

// A stream in a target format over a source in another: reading delivers the
// source converted by the given component; writing converts the frames back
// with a component of its own, chosen for target → source, and writes them
// to the source. Frames are converted in chunks of about 2048 source frames
// (whole coded blocks); converted frames not yet asked for wait in a FIFO.
class SoundConvertStream : public SoundStream {
public:
    // The stream is inert, and every operation fails, when the source is
    // null, a rate or block size is 0, the target has frames of less than a
    // byte, or a converter cannot be prepared. An owned source is destroyed
    // in that case too.
    SoundConvertStream(SoundStream* source, bool ownsSource, const SoundConvertComponent& component,
                       const SoundFormat& targetFormat);
    ~SoundConvertStream() override;

    bool IsValid() const { return source != nullptr; }

    bool Read(void* buffer, uint32_t frames, int32_t* framesRead) override;
    bool Write(const void* buffer, uint32_t frames, int32_t* framesWritten) override;
    // Seeks the source to the matching frame; frames converted ahead are
    // discarded and the read converter starts a new run. From the current
    // position, the offset counts from the position reported; a step forward
    // within the frames converted ahead only skips them.
    bool Seek(int32_t offset, int origin) override;
    uint32_t GetPosition() override { return position; }

private:
    void Release();
    // A source frame count in target frames.
    uint32_t Map(uint64_t sourceFrames) const;
    void UpdatePosition();
    // Moves whole frames from the FIFO to `out`; returns how many.
    uint32_t TakeFromFifo(uint8_t* out, uint32_t wanted);
    bool RestartRead();
    // Seeks the source, the offset given in target frames.
    bool SeekSource(int32_t offset, int origin);
    bool AppendConverted(uint32_t frames);

    SoundStream* source = nullptr;
    bool ownsSource = false;
    std::unique_ptr<SoundConvertComponent> writeConverter;
    std::unique_ptr<SoundConvertComponent> readConverter;
    uint32_t chunkFrames = 0;
    std::unique_ptr<uint8_t[]> scratch;       // chunkFrames source frames, read side
    std::unique_ptr<uint8_t[]> readOut;       // readOutMax target frames
    std::unique_ptr<uint8_t[]> writeScratch;  // writeOutMax source frames
    uint32_t readOutMax = 0;
    uint32_t writeOutMax = 0;
    BufferedMemory fifo;
    uint32_t position = 0;
    bool wroteAnything = false;
};
