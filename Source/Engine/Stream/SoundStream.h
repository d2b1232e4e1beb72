#pragma once

#include <cstdint>

#include "Engine/Stream/SoundFormat.h"

// The interface through which all sound is read and written. Counts and
// positions are in frames; buffers hold interleaved frames in the stream's
// own encoding and byte order. The end of a stream is seen as a successful
// Read that delivers 0 frames.
class SoundStream {
public:
    enum SeekOrigin : int { FromStart = 0, FromCurrent = 1, FromEnd = 2 };

    SoundStream() = default;
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;
    virtual ~SoundStream() = default;

    virtual bool Read(void* buffer, uint32_t frames, int32_t* framesRead) = 0;
    virtual bool Write(const void* buffer, uint32_t frames, int32_t* framesWritten) = 0;
    virtual bool Seek(int32_t offset, int origin) = 0;
    virtual uint32_t GetPosition() = 0;

    const SoundFormat& GetFormat() const { return format; }
    uint32_t GetLength() const { return length; }
    bool IsReadable() const { return readable; }
    bool IsWritable() const { return writable; }
    bool IsSeekable() const { return seekable; }

protected:
    // The target of a seek from the given origin, or -1 when the origin is
    // not one of the three. Computed in 64 bits so no offset wraps.
    static int64_t SeekTarget(int32_t offset, int origin, uint32_t position, uint32_t length);
    static void Report(int32_t* out, uint64_t frames);

    SoundFormat format;
    bool readable = false;
    bool writable = false;
    bool seekable = false;
    uint32_t length = 0;
};
