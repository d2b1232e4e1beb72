#pragma once

#include <cstddef>
#include <cstdint>

#include "Engine/Stream/SoundStream.h"

// Samples held in memory, either owned (growable) or borrowed from the
// caller (fixed capacity).
class SoundMemoryStream : public SoundStream {
public:
    explicit SoundMemoryStream(const SoundFormat& format);
    SoundMemoryStream(void* buffer, uint32_t frames, const SoundFormat& format);
    ~SoundMemoryStream() override;

    bool Read(void* buffer, uint32_t frames, int32_t* framesRead) override;
    bool Write(const void* buffer, uint32_t frames, int32_t* framesWritten) override;
    bool Seek(int32_t offset, int origin) override;
    uint32_t GetPosition() override { return position; }

    // Makes room for n frames; false, with everything unchanged, when the
    // memory cannot be had or its size does not fit.
    bool Reserve(uint32_t frames);
    // Sets the length to n frames, zero-filling new frames.
    bool SetLength(uint32_t frames);
    uint8_t* GetBuffer() { return buffer; }
    const uint8_t* GetBuffer() const { return buffer; }
    uint32_t GetCapacity() const { return capacity; }
    bool OwnsBuffer() const { return ownsBuffer; }

private:
    bool Reallocate(uint64_t bytes, bool exact);

    bool ownsBuffer;
    uint8_t* buffer = nullptr;
    uint32_t position = 0;
    uint32_t capacity = 0;
    // Bytes actually allocated. Growth by successive writes allocates
    // geometrically so that appending stays linear; `capacity` is the
    // logical value callers see.
    size_t storageBytes = 0;
};
