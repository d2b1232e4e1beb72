#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Audio/AudioCallbackParams.h"
#include "Engine/Audio/AudioDeviceList.h"
#include "Engine/Stream/Callback.h"
#include "Engine/Stream/SoundStream.h"

// Records from an input device into a writable sound stream (the sink)
// through a ring of buffers that a thread of its own empties: every buffer
// is handed to the device in slices of at most 0.2 s, and once all of a
// buffer's slices are back full the thread writes it to the sink and hands
// it to the device again. A slow sink is absorbed by the buffers still
// queued. Observers hear Started, BufferDone after every write (frames
// written so far), and Ended (frames written in all) or Failed, on the
// recording thread.
//
// Stop keeps everything recorded up to the moment it is called: buffers
// that are full but not yet written are written, and only the buffer that
// holds the stop point is cut there. A device failure or a failed write
// ends the recording with Failed, after everything recorded before it was
// written. A sink that takes no more (its size limit) ends it with Ended.
class AudioIn {
public:
    AudioIn(const SoundFormat& format, const AudioInDevice& device);
    ~AudioIn();
    AudioIn(const AudioIn&) = delete;
    AudioIn& operator=(const AudioIn&) = delete;

    // bufferBytes 0 means one second. The slices are
    // min(0.2 s, bufferBytes) in whole frames, and a buffer is a whole
    // number of slices.
    bool Open(uint32_t bufferBytes, uint32_t bufferCount);
    void Close();
    // Starts recording into `sink` (not owned; it must outlive the
    // recording). Fails when not open, or the sink is not writable or not
    // of the device's format.
    bool Start(SoundStream* sink);
    // Ends the recording and waits for the thread to write what was
    // recorded up to now. May be called from an observer on the recording
    // thread; the thread is then joined by the next Start, Stop or Close.
    void Stop();

    bool IsOpen() const { return device != nullptr; }
    bool IsRecording() const { return recording; }

    void AddCallback(const Callback<AudioCallbackParams>& callback) { callbacks.Add(callback); }
    void RemoveCallback(const Callback<AudioCallbackParams>& callback) {
        callbacks.Remove(callback);
    }

    const SoundFormat& GetFormat() const { return format; }
    uint32_t GetBufferCount() const { return bufferCount; }
    uint32_t GetBufferBytes() const { return bufferBytes; }
    uint32_t GetHeadersPerBuffer() const { return headersPerBuffer; }
    uint32_t GetHeaderBytes() const { return headerBytes; }
    std::string LastError() const;

private:
    void RecordingThread();
    bool QueueBuffer(uint32_t index);
    void Fire(int32_t event, uint32_t value);
    void JoinThread();
    void SetError(const std::string& text);

    const SoundFormat format;
    const AudioInDevice deviceEntry;
    std::unique_ptr<AudioDevice> device;
    std::atomic<bool> recording{false};
    uint32_t bufferCount = 0;
    uint32_t bufferBytes = 0;
    uint32_t headersPerBuffer = 0;
    uint32_t headerBytes = 0;
    std::vector<std::vector<uint8_t>> buffers;
    std::thread thread;
    CallbackContainer<AudioCallbackParams> callbacks;
    SoundStream* sink = nullptr;

    mutable std::mutex lock;  // device calls from both threads and the fields below
    uint64_t stopBytes = 0;   // bytes recorded when Stop was called
    bool stopKnown = false;
    std::string lastError;
};
