#include "Engine/File/SoundFileStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#include "Platform/System/LockedFile.h"

SoundFileStream::SoundFileStream(const std::string& path, int mode)
    : fileName(path), openMode(mode) {
    readable = (mode & 1) != 0;
    writable = (mode & 2) != 0;
}

SoundFileStream::SoundFileStream(const std::string& path, const SoundFormat& format_, int mode)
    : SoundFileStream(path, mode) {
    format = format_;
    seekable = true;
}

bool SoundFileStream::Seek(int32_t offset, int origin) {
    if (!IsOpen()) {
        return false;
    }
    const int64_t target = SeekTarget(offset, origin, position, length);
    if (target < 0 || target >= length) {
        return false;
    }
    position = static_cast<uint32_t>(target);
    seekPending = true;
    return true;
}

bool SoundFileStream::Read(void* buffer, uint32_t frames, int32_t* framesRead) {
    if (file == nullptr || !readable || position > length) {
        return false;
    }
    if (!EnterData(false)) {
        return false;
    }
    return ReadFrames(file, buffer, frames, framesRead);
}

bool SoundFileStream::EnterData(bool forWriting) {
    if (!seekPending && inData && forWriting == lastWasWrite) {
        return true;
    }
    if (seekPending && !UpdateHeaderBeforeReentry()) {
        return false;
    }
    const uint64_t offset = SampleDataOffset() + format.FramesToBytes(position);
    if (::fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) {
        return Fail("cannot position " + fileName);
    }
    seekPending = false;
    inData = true;
    lastWasWrite = forWriting;
    return true;
}

bool SoundFileStream::Fail(const std::string& reason) {
    errorCode = errno;
    errorText = errorCode != 0 ? reason + ": " + std::strerror(errorCode) : reason;
    return false;
}

bool SoundFileStream::FailFormat(const std::string& reason) {
    errorCode = 0;
    errorText = reason;
    return false;
}

bool SoundFileStream::CheckHeaderFormat(const SoundFormat& header) {
    if (header.GetSamplingRate() == 0) {
        return FailFormat("the header gives a sampling rate of 0");
    }
    if (header.GetChannels() == 0) {
        return FailFormat("the header gives 0 channels");
    }
    if (header.GetBitsPerSample() == 0) {
        return FailFormat("the header gives 0 bits per sample");
    }
    if (uint64_t{header.GetChannels()} * header.GetBitsPerSample() / 8 >
        std::numeric_limits<uint16_t>::max()) {
        return FailFormat("the header gives more bytes per frame than a sound can have");
    }
    return true;
}

uint32_t SoundFileStream::FramesPresent(uint64_t statedBytes, uint64_t dataOffset,
                                        long long fileSize, uint32_t frameBytes) {
    if (frameBytes == 0 || fileSize < 0) {
        return 0;
    }
    const uint64_t present = static_cast<uint64_t>(fileSize) > dataOffset
                                 ? static_cast<uint64_t>(fileSize) - dataOffset
                                 : 0;
    const uint64_t frames = std::min(statedBytes, present) / frameBytes;
    return static_cast<uint32_t>(std::min<uint64_t>(frames, std::numeric_limits<uint32_t>::max()));
}

bool SoundFileStream::ReadFrames(std::FILE* file, void* buffer, uint32_t frames,
                                 int32_t* framesRead) {
    const uint32_t n = std::min(frames, length - position);
    const uint64_t bytes = format.FramesToBytes(n);
    const size_t got = bytes > 0 ? std::fread(buffer, 1, bytes, file) : 0;
    if (std::ferror(file)) {
        std::clearerr(file);
        return Fail("cannot read " + fileName);
    }
    const uint64_t done = std::min<uint64_t>(format.BytesToFrames(got), n);
    position += static_cast<uint32_t>(done);
    Report(framesRead, done);
    return true;
}

bool SoundFileStream::WriteFrames(std::FILE* file, const void* buffer, uint32_t frames,
                                  uint32_t& done) {
    done = 0;
    if (uint64_t{position} + frames > std::numeric_limits<uint32_t>::max()) {
        errno = EFBIG;
        return Fail("the sound is too long for " + fileName);
    }
    const uint64_t bytes = format.FramesToBytes(frames);
    const size_t put = bytes > 0 ? std::fwrite(buffer, 1, bytes, file) : 0;
    done = static_cast<uint32_t>(std::min<uint64_t>(format.BytesToFrames(put), frames));
    position += done;
    if (position > length) {
        length = position;
        dirty = true;
    }
    if (put != bytes || std::ferror(file)) {
        std::clearerr(file);
        return Fail("cannot write " + fileName);
    }
    return true;
}

bool SoundFileStream::FileExists(const std::string& path) {
    // Existing but unreadable files count as existing, so that they are never
    // truncated as if new.
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

void SoundFileStream::OpenWithHeader() {
    if (openMode != kRead && openMode != kWrite && openMode != kReadWrite) {
        FailFormat("unknown open mode");
        return;
    }
    const bool create = openMode == kWrite || (openMode == kReadWrite && !FileExists(fileName));
    if (create) {
        if (!CheckCreatable()) {
            return;
        }
        file = OpenLockedFile(fileName, FileAccess::CreateWrite);
        if (file == nullptr) {
            Fail("cannot create " + fileName);
        } else if (!CreateHeader()) {
            CloseFile();
        }
        return;
    }
    file = OpenLockedFile(fileName, openMode == kRead ? FileAccess::Read : FileAccess::ReadWrite);
    if (file == nullptr) {
        Fail("cannot open " + fileName);
    } else if (!ReadHeader()) {
        CloseFile();
    }
}

void SoundFileStream::CloseFile() {
    if (file != nullptr) {
        CloseLockedFile(file);
        file = nullptr;
    }
}

bool SoundFileStream::Close() {
    if (file == nullptr) {
        return true;
    }
    bool ok = !dirty || UpdateHeaderSizes();
    if (!CloseLockedFile(file)) {
        ok = ok ? Fail("cannot write " + fileName) : false;
    }
    file = nullptr;
    inData = false;
    return ok;
}
