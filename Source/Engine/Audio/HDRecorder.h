#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "Engine/Audio/AudioCallbackParams.h"
#include "Engine/Audio/AudioDeviceList.h"
#include "Engine/Audio/AudioIn.h"
#include "Engine/Stream/Callback.h"
#include "Engine/Stream/SoundStream.h"

// Recording to disk: the samples go, headerless, into a temporary file
// that the caller reads afterwards (as headerless PCM of the recording's
// format) and then deletes.

// How much a recording may hold. Byte counts of a sound pass through
// 32-bit fields (a stream's byte size, the size fields of RIFF and AU
// headers), so every recording stays below 4 GiB, whole frames; a
// recording without a limit of its own ends there too.
struct RecordingLimit {
    bool unlimited = true;
    uint64_t bytes = 0;  // when limited; cut to whole frames

    static RecordingLimit None() { return {}; }
    static RecordingLimit Bytes(uint64_t bytes) { return {false, bytes}; }
};

// The most bytes a recording of this format can hold: whole frames, below
// 4 GiB.
uint64_t MaxRecordingBytes(const SoundFormat& format);
// The byte count at which a recording with this limit ends.
uint64_t LimitBytes(const RecordingLimit& limit, const SoundFormat& format);

// What the level meter shows for one block of 16-bit samples: per channel
// (at most two), 10·log10(E) + 45 with E the mean of the squared samples
// relative to 32767, or 0 for silence; and whether any sample stands at
// full scale (32767 or -32768).
struct BlockLevel {
    double level[2] = {0.0, 0.0};
    bool clipped = false;
};
BlockLevel MeasureBlock(const int16_t* samples, uint32_t frames, uint16_t channels);

// The sink of a recording: appends the raw samples to an open file up to
// the limit. Writable only; not seekable. Once the limit is reached a
// write reports 0 frames, which ends the recording. A failed write (a full
// disk) fails and keeps the file at the last whole frame written.
class HDRecorderInStream : public SoundStream {
public:
    // Called with every block before it is written, on the writer's thread.
    using DataCallback = std::function<void(const void* data, uint32_t frames)>;

    // Takes over `fd`, a file open for writing.
    HDRecorderInStream(const SoundFormat& format, int fd, const RecordingLimit& limit,
                       DataCallback callback);
    ~HDRecorderInStream() override;

    bool Read(void* buffer, uint32_t frames, int32_t* framesRead) override;
    bool Write(const void* buffer, uint32_t frames, int32_t* framesWritten) override;
    bool Seek(int32_t offset, int origin) override;
    uint32_t GetPosition() override { return length; }

    // Closes the file; false when the close failed.
    bool Close();
    uint64_t GetBytesWritten() const { return bytesWritten; }
    uint64_t GetMaxBytes() const { return maxBytes; }
    // Why the last write or the close failed, and errno at that moment.
    const std::string& GetErrorText() const { return errorText; }
    int GetErrorCode() const { return errorCode; }

private:
    bool Fail(const char* what);

    int fd;
    std::atomic<uint64_t> bytesWritten{0};
    const uint64_t maxBytes;
    DataCallback dataCallback;
    std::string errorText;
    int errorCode = 0;
};

// Records from an input device into a new temporary file in a folder of
// the caller's choice, through an AudioIn of 32 buffers of 1/8 s each.
// Observers hear the AudioIn's events on the recording thread: Started,
// BufferDone (frames written so far), then Ended (frames written in all:
// stopped or the limit reached) or Failed (the device or a write failed;
// everything written before stays in the file).
class HDRecorder {
public:
    // Recordings are 16-bit linear PCM, little-endian.
    HDRecorder(const SoundFormat& format, const AudioInDevice& device);
    ~HDRecorder();
    HDRecorder(const HDRecorder&) = delete;
    HDRecorder& operator=(const HDRecorder&) = delete;

    void SetDataCallback(HDRecorderInStream::DataCallback callback);
    void AddCallback(const Callback<AudioCallbackParams>& callback) { in.AddCallback(callback); }
    void RemoveCallback(const Callback<AudioCallbackParams>& callback) {
        in.RemoveCallback(callback);
    }

    // Creates the temporary file (named "TXO" and six characters, readable
    // by the user only) in `folder` and starts recording into it. False
    // with the reason kept when the file cannot be made or the device
    // cannot record; no file is left behind then.
    bool Start(const std::string& folder, const RecordingLimit& limit);
    // Stops, waits until everything recorded up to now is in the file, and
    // closes it. False when the file could not be closed properly. Doing
    // it twice, or without a recording, does nothing.
    bool Stop();

    bool IsRecording() const { return in.IsRecording(); }
    const SoundFormat& GetFormat() const { return format; }
    // The temporary file of the last Start; empty before.
    const std::string& GetFileName() const { return fileName; }
    uint64_t GetBytesWritten() const;
    // True when the last recording ended by a failure.
    bool Failed() const;
    std::string GetErrorText() const;
    int GetErrorCode() const;

private:
    void OnAudio(AudioCallbackParams& p);
    void SetError(const std::string& text, int code);

    const SoundFormat format;
    AudioIn in;
    HDRecorderInStream::DataCallback dataCallback;
    std::unique_ptr<HDRecorderInStream> stream;
    std::string fileName;

    mutable std::mutex lock;  // the fields below, set on the recording thread
    bool failed = false;
    std::string errorText;
    int errorCode = 0;
    uint64_t bytesKept = 0;  // of the last recording, once its file is closed
};
