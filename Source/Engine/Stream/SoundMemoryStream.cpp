#include "Engine/Stream/SoundMemoryStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

SoundMemoryStream::SoundMemoryStream(const SoundFormat& format_) : ownsBuffer(true) {
    format = format_;
    readable = writable = seekable = true;
}

SoundMemoryStream::SoundMemoryStream(void* buffer_, uint32_t frames, const SoundFormat& format_)
    : ownsBuffer(false), buffer(static_cast<uint8_t*>(buffer_)), capacity(frames) {
    format = format_;
    length = frames;
    readable = writable = seekable = true;
}

SoundMemoryStream::~SoundMemoryStream() {
    if (ownsBuffer) {
        std::free(buffer);
    }
}

bool SoundMemoryStream::Read(void* out, uint32_t frames, int32_t* framesRead) {
    if (position > length) {
        return false;
    }
    const uint32_t n = std::min(frames, length - position);
    if (n > 0) {
        std::memcpy(out, buffer + format.FramesToBytes(position), format.FramesToBytes(n));
    }
    position += n;
    Report(framesRead, n);
    return true;
}

bool SoundMemoryStream::Write(const void* in, uint32_t frames, int32_t* framesWritten) {
    if (position > length) {
        return false;
    }
    uint32_t n = frames;
    if (capacity - position < n) {
        if (ownsBuffer) {
            const uint64_t wanted = uint64_t{position} + n;
            if (wanted > std::numeric_limits<uint32_t>::max() ||
                !Reserve(static_cast<uint32_t>(wanted))) {
                return false;
            }
        } else {
            n = capacity - position;
        }
    }
    if (n > 0) {
        std::memcpy(buffer + format.FramesToBytes(position), in, format.FramesToBytes(n));
    }
    position += n;
    if (position > length) {
        length = position;
    }
    Report(framesWritten, n);
    return true;
}

bool SoundMemoryStream::Seek(int32_t offset, int origin) {
    const int64_t target = SeekTarget(offset, origin, position, length);
    if (target < 0 || target >= length) {
        return false;
    }
    position = static_cast<uint32_t>(target);
    return true;
}

bool SoundMemoryStream::Reallocate(uint64_t bytes, bool exact) {
    if (bytes > std::numeric_limits<size_t>::max() / 2) {
        return false;
    }
    size_t target = static_cast<size_t>(bytes);
    if (!exact && target > storageBytes) {
        target = std::max(target, storageBytes + storageBytes / 2);
    }
    if (!exact && target <= storageBytes) {
        return true;
    }
    if (target == 0) {
        std::free(buffer);
        buffer = nullptr;
        storageBytes = 0;
        return true;
    }
    void* grown = std::realloc(buffer, target);
    if (grown == nullptr) {
        return false;
    }
    buffer = static_cast<uint8_t*>(grown);
    storageBytes = target;
    return true;
}

bool SoundMemoryStream::Reserve(uint32_t frames) {
    if (!ownsBuffer) {
        return false;
    }
    if (frames <= length) {
        return true;
    }
    if (!Reallocate(format.FramesToBytes(frames), false)) {
        return false;
    }
    capacity = frames;
    return true;
}

bool SoundMemoryStream::SetLength(uint32_t frames) {
    if (!ownsBuffer) {
        return false;
    }
    if (frames == length && frames == capacity) {
        return true;
    }
    if (!Reallocate(format.FramesToBytes(frames), true)) {
        return false;
    }
    capacity = frames;
    if (frames > length) {
        const uint64_t from = format.FramesToBytes(length);
        std::memset(buffer + from, 0, format.FramesToBytes(frames) - from);
    }
    length = frames;
    position = std::min(position, frames);
    return true;
}
