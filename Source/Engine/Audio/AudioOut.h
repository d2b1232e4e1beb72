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

// Plays a sound stream on an output device through a ring of buffers that
// a thread of its own refills: the thread fills every buffer, hands them
// to the device, and refills each one as soon as the device has played it.
// The end of the stream is marked by one silent frame in a final buffer.
// Observers hear Started, BufferDone after every buffer, and Ended (or
// Failed) on the playback thread.
//
// closed -> open (Open) -> playing (Start) -> open (end of sound, Stop or a
// failure) -> closed (Close or destruction). Whatever way playback ended,
// Stop, Start, Close and the destructor join the thread before going on,
// so a sound that ended by itself can be started again at once.
class AudioOut {
public:
    AudioOut(const SoundFormat& format, const AudioOutDevice& device);
    ~AudioOut();
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    // Opens the device for `bufferCount` buffers of `bufferBytes` (0: one
    // second), rounded down to whole frames. Closes anything open first.
    // Fails for a byte order other than little-endian, a format the device
    // refuses, or a size below one frame.
    bool Open(uint32_t bufferBytes, uint32_t bufferCount);
    void Close();
    // Starts playing `stream` (not owned; it must outlive the playback)
    // from its current position. Fails when the device is not open, the
    // stream is not readable or its format is not the device's.
    bool Start(SoundStream* stream);
    // Stops playing, keeping the position reached for the Ended event.
    // May also be called from an observer on the playback thread; the
    // thread is then joined by the next Start, Stop or Close.
    void Stop();

    bool IsOpen() const { return device != nullptr; }
    bool IsPlaying() const { return playing; }
    // Frames played, never more than the frames handed to the device; 0
    // when not playing.
    uint32_t GetPosition();

    void AddCallback(const Callback<AudioCallbackParams>& callback) { callbacks.Add(callback); }
    void RemoveCallback(const Callback<AudioCallbackParams>& callback) {
        callbacks.Remove(callback);
    }

    const SoundFormat& GetFormat() const { return format; }
    uint32_t GetBufferBytes() const { return bufferBytes; }
    uint32_t GetBufferCount() const { return bufferCount; }
    std::string LastError() const;

private:
    struct Slot {
        uint32_t frames = 0;  // sound frames in the buffer
        uint32_t bytes = 0;   // bytes handed to the device
        bool filled = false;
        bool final = false;  // the silent frame that ends the stream
    };

    void PlaybackThread();
    bool Fill(uint32_t index);
    bool QueueSlot(uint32_t index);
    uint32_t PositionLocked();
    void Fire(int32_t event, uint32_t value);
    void JoinThread();

    const SoundFormat format;
    const AudioOutDevice deviceEntry;
    std::unique_ptr<AudioDevice> device;
    std::atomic<bool> playing{false};
    std::atomic<bool> stopRequested{false};
    uint32_t bufferCount = 0;
    uint32_t bufferBytes = 0;
    std::vector<std::vector<uint8_t>> buffers;
    std::vector<Slot> ringSlots;
    std::thread thread;
    CallbackContainer<AudioCallbackParams> callbacks;
    SoundStream* stream = nullptr;

    mutable std::mutex lock;  // device calls from both threads and the fields below
    uint32_t framesQueued = 0;
    uint32_t endPosition = 0;
    bool endPositionSet = false;
    std::string lastError;
};
