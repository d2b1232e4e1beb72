#include "Engine/Audio/HDRecorder.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kBufferCount = 32;
constexpr uint64_t kBelowFourGiB = 0xFFFFFFFFull;

}  // namespace

uint64_t MaxRecordingBytes(const SoundFormat& format) {
    const uint64_t frameBytes = format.GetBlockAlign();
    return frameBytes == 0 ? 0 : kBelowFourGiB - kBelowFourGiB % frameBytes;
}

uint64_t LimitBytes(const RecordingLimit& limit, const SoundFormat& format) {
    const uint64_t most = MaxRecordingBytes(format);
    if (limit.unlimited || most == 0) {
        return most;
    }
    const uint64_t whole = limit.bytes - limit.bytes % format.GetBlockAlign();
    return std::min(whole, most);
}

BlockLevel MeasureBlock(const int16_t* samples, uint32_t frames, uint16_t channels) {
    BlockLevel result;
    if (samples == nullptr || frames == 0 || channels == 0) {
        return result;
    }
    constexpr double kScale = 1.0 / 32767.0;
    const uint16_t shown = std::min<uint16_t>(channels, 2);
    for (uint16_t c = 0; c < shown; ++c) {
        double energy = 0.0;
        for (uint32_t i = 0; i < frames; ++i) {
            const double x = samples[static_cast<size_t>(i) * channels + c] * kScale;
            energy += x * x;
        }
        energy /= frames;
        result.level[c] = energy > 0.0 ? 10.0 * std::log10(energy) + 45.0 : 0.0;
    }
    const size_t count = static_cast<size_t>(frames) * channels;
    for (size_t i = 0; i < count && !result.clipped; ++i) {
        result.clipped = samples[i] == 32767 || samples[i] == -32768;
    }
    return result;
}

HDRecorderInStream::HDRecorderInStream(const SoundFormat& format_, int fd_,
                                       const RecordingLimit& limit, DataCallback callback)
    : fd(fd_), maxBytes(LimitBytes(limit, format_)), dataCallback(std::move(callback)) {
    format = format_;
    writable = fd >= 0;
}

HDRecorderInStream::~HDRecorderInStream() {
    Close();
}

bool HDRecorderInStream::Fail(const char* what) {
    errorCode = errno;
    errorText = std::string(what) + ": " + std::strerror(errorCode);
    return false;
}

bool HDRecorderInStream::Read(void*, uint32_t, int32_t* framesRead) {
    Report(framesRead, 0);
    return false;
}

bool HDRecorderInStream::Seek(int32_t, int) {
    return false;
}

bool HDRecorderInStream::Write(const void* buffer, uint32_t frames, int32_t* framesWritten) {
    Report(framesWritten, 0);
    const uint32_t frameBytes = format.GetBlockAlign();
    if (fd < 0 || buffer == nullptr || frames == 0 || frameBytes == 0) {
        return false;
    }
    if (dataCallback) {
        dataCallback(buffer, frames);
    }
    const uint64_t written = bytesWritten;
    uint64_t bytes = static_cast<uint64_t>(frames) * frameBytes;
    bytes = std::min(bytes, maxBytes > written ? maxBytes - written : 0);
    const auto* p = static_cast<const uint8_t*>(buffer);
    uint64_t done = 0;
    while (done < bytes) {
        const ssize_t n = ::write(fd, p + done, bytes - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = ENOSPC;
            }
            Fail("the recording could not be written");
            // Keep the file at whole frames; what it holds is the recording.
            const uint64_t whole = (written + done) - (written + done) % frameBytes;
            if (whole != written + done && ::ftruncate(fd, static_cast<off_t>(whole)) == 0) {
                done = whole - written;
            }
            bytesWritten = written + done - (written + done) % frameBytes;
            length = static_cast<uint32_t>(bytesWritten / frameBytes);
            return false;
        }
        done += static_cast<uint64_t>(n);
    }
    bytesWritten = written + done;
    length = static_cast<uint32_t>(bytesWritten / frameBytes);
    Report(framesWritten, done / frameBytes);
    return true;
}

bool HDRecorderInStream::Close() {
    if (fd < 0) {
        return errorText.empty();
    }
    const int closing = fd;
    fd = -1;
    writable = false;
    if (::close(closing) != 0) {
        return Fail("the recording file could not be closed");
    }
    return true;
}

HDRecorder::HDRecorder(const SoundFormat& format_, const AudioInDevice& device)
    : format(format_), in(format_, device) {
    in.AddCallback(CallbackMethod<HDRecorder, AudioCallbackParams>(this, &HDRecorder::OnAudio));
}

HDRecorder::~HDRecorder() {
    Stop();
}

void HDRecorder::SetDataCallback(HDRecorderInStream::DataCallback callback) {
    dataCallback = std::move(callback);
}

void HDRecorder::SetError(const std::string& text, int code) {
    std::lock_guard guard(lock);
    errorText = text;
    errorCode = code;
}

bool HDRecorder::Start(const std::string& folder, const RecordingLimit& limit) {
    Stop();
    {
        std::lock_guard guard(lock);
        failed = false;
        errorText.clear();
        errorCode = 0;
        bytesKept = 0;
    }
    fileName.clear();
    if (format.GetEncoding() != SoundEncoding::LinearPCM || format.GetBitsPerSample() != 16 ||
        format.GetByteOrder() != ByteOrder::LittleEndian || format.GetChannels() == 0 ||
        format.GetSamplingRate() == 0) {
        SetError("recordings are 16-bit linear PCM, little-endian", 0);
        return false;
    }
    std::string pattern = (folder.empty() ? std::string(".") : folder);
    if (pattern.back() != '/') {
        pattern += '/';
    }
    pattern += "TXOXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        const int code = errno;
        SetError("no temporary file can be made in " + folder + ": " + std::strerror(code), code);
        return false;
    }
    const std::string path(name.data());
    stream = std::make_unique<HDRecorderInStream>(format, fd, limit, dataCallback);
    if (!in.Open(format.GetBytesPerSecond() / 8, kBufferCount) || !in.Start(stream.get())) {
        SetError(in.LastError(), 0);
        in.Close();
        stream.reset();
        ::unlink(path.c_str());
        return false;
    }
    fileName = path;
    return true;
}

bool HDRecorder::Stop() {
    if (stream == nullptr) {
        return true;
    }
    in.Stop();
    in.Close();
    const bool closed = stream->Close();
    const uint64_t bytes = stream->GetBytesWritten();
    if (!closed) {
        std::lock_guard guard(lock);
        if (!failed) {
            failed = true;
            errorText = stream->GetErrorText();
            errorCode = stream->GetErrorCode();
        }
    }
    stream.reset();
    std::lock_guard guard(lock);
    bytesKept = bytes;
    return closed;
}

void HDRecorder::OnAudio(AudioCallbackParams& p) {
    if (p.event != AudioCallbackParams::Failed) {
        return;
    }
    // On the recording thread, before the caller's observers hear of it.
    std::string text;
    int code = 0;
    if (stream != nullptr && !stream->GetErrorText().empty()) {
        text = stream->GetErrorText();
        code = stream->GetErrorCode();
    } else {
        text = "the sound device failed: " + in.LastError();
    }
    std::lock_guard guard(lock);
    failed = true;
    errorText = text;
    errorCode = code;
}

uint64_t HDRecorder::GetBytesWritten() const {
    if (stream != nullptr) {
        return stream->GetBytesWritten();
    }
    std::lock_guard guard(lock);
    return bytesKept;
}

bool HDRecorder::Failed() const {
    std::lock_guard guard(lock);
    return failed;
}

std::string HDRecorder::GetErrorText() const {
    std::lock_guard guard(lock);
    return errorText;
}

int HDRecorder::GetErrorCode() const {
    std::lock_guard guard(lock);
    return errorCode;
}
