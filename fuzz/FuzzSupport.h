#pragma once

// What the fuzz targets share: the input as a file that the readers open by
// name, and a stream read the way the program reads one.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Stream/SoundStream.h"

namespace fuzz {

// The input as a file in memory, open while the object lives, with a path
// that opens it.
class MemoryFile {
public:
    MemoryFile(const uint8_t* data, size_t size) : fd(::memfd_create("fuzz-input", MFD_CLOEXEC)) {
        size_t done = 0;
        while (fd >= 0 && done < size) {
            const ssize_t n = ::write(fd, data + done, size - done);
            if (n <= 0) {
                break;
            }
            done += static_cast<size_t>(n);
        }
        if (fd >= 0) {
            ::lseek(fd, 0, SEEK_SET);
        }
    }
    ~MemoryFile() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    bool IsOpen() const { return fd >= 0; }
    std::string Path() const { return "/proc/self/fd/" + std::to_string(fd); }

private:
    int fd;
};

// Reads every frame in blocks, then seeks from each origin to places taken
// from the input and reads a block there. A lying header must not make any
// of this read outside the data present.
inline void ReadEveryFrameAndSeek(SoundStream& stream, const uint8_t* data, size_t size) {
    constexpr uint32_t kBlockFrames = 1024;
    constexpr uint64_t kMostFrames = uint64_t{1} << 22;  // keeps each run short
    const uint64_t bufferBytes = stream.GetFormat().FramesToBytes(kBlockFrames);
    if (bufferBytes == 0 || bufferBytes > (uint64_t{64} << 20)) {
        return;
    }
    std::vector<uint8_t> buffer(bufferBytes);
    uint64_t total = 0;
    int32_t got = 0;
    while (total < kMostFrames && stream.Read(buffer.data(), kBlockFrames, &got) && got > 0) {
        total += static_cast<uint64_t>(got);
    }
    if (!stream.IsSeekable()) {
        return;
    }
    const uint32_t length = stream.GetLength();
    int32_t offsets[3] = {0, static_cast<int32_t>(length / 2), -1};
    for (size_t i = 0; i < 3 && i * 4 + 4 <= size; ++i) {
        offsets[i] =
            static_cast<int32_t>(uint32_t{data[i * 4]} | uint32_t{data[i * 4 + 1]} << 8 |
                                 uint32_t{data[i * 4 + 2]} << 16 | uint32_t{data[i * 4 + 3]} << 24);
    }
    const int origins[3] = {SoundStream::FromStart, SoundStream::FromCurrent, SoundStream::FromEnd};
    for (size_t i = 0; i < 3; ++i) {
        if (stream.Seek(offsets[i], origins[i])) {
            stream.Read(buffer.data(), kBlockFrames, &got);
        }
        stream.Seek(0, origins[i]);
        stream.Read(buffer.data(), kBlockFrames, &got);
    }
}

}  // namespace fuzz
