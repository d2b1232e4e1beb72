#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The sound devices as the audio engine sees them: a device plays or
// records one stream at a time through a ring of caller-owned buffers.
// The caller hands buffers over in order (Queue) and takes them back in
// the same order once the device is done with them (WaitForBuffer): a
// playback buffer is done when it has been played, a capture buffer when
// it is full, or, after StopCapture or Reset, with what it holds so far.

enum class AudioDirection { Playback, Capture };

// Sample codings a device can be opened with; multi-byte codings are
// little-endian.
enum class AudioSampleFormat {
    Unknown,
    S8,
    U8,
    S16LE,
    S24LE3,  // 24 bits packed in 3 bytes
    S32LE,
    FloatLE,
    MuLaw,
    ALaw,
};

uint32_t SampleBytes(AudioSampleFormat sample);
const char* SampleFormatName(AudioSampleFormat sample);

struct AudioDeviceFormat {
    AudioSampleFormat sample = AudioSampleFormat::Unknown;
    uint16_t channels = 0;
    uint32_t samplingRate = 0;

    uint32_t BytesPerFrame() const { return SampleBytes(sample) * channels; }
    bool IsValid() const {
        return sample != AudioSampleFormat::Unknown && channels > 0 && samplingRate > 0;
    }
    bool operator==(const AudioDeviceFormat&) const = default;
};

struct AudioDeviceInfo {
    std::string name;         // the full name the device is opened by
    std::string description;  // what the system says about it; may be empty
};

// The answer to "would this device take this format".
enum class AudioFormatSupport {
    Supported,
    Refused,
    Unknown,  // the device could not be asked (busy, for example)
};

enum class AudioWaitResult {
    Done,         // the oldest queued buffer came back
    Interrupted,  // Interrupt was called
    Idle,         // no buffer is queued
    Failed,       // the device failed (an underrun that could not be mended, an overrun)
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Opens the device for one stream of `format`, with room for
    // `bufferCount` buffers of `bufferFrames` frames in flight. Playback
    // starts once the device holds that much or once the caller first
    // waits; capture starts with StartCapture.
    virtual bool Open(const AudioDeviceFormat& format, uint32_t bufferFrames,
                      uint32_t bufferCount) = 0;
    // Drops everything and releases the device. Closing a closed device
    // does nothing.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // Hands a buffer of `bytes` (whole frames) over: playback copies it to
    // the device, capture fills it later. A playback buffer may be reused
    // once Queue returns; a capture buffer belongs to the device until it
    // comes back. At most bufferCount buffers are outstanding. False when
    // the device failed or the call was interrupted.
    virtual bool Queue(void* data, uint32_t bytes) = 0;
    // Blocks until the oldest queued buffer is done; `bytes` receives the
    // bytes it carried (a capture buffer may come back short).
    virtual AudioWaitResult WaitForBuffer(uint32_t* bytes) = 0;
    // Makes the current and every later blocking call return Interrupted
    // (or false) until Reset or Open. Safe from any thread.
    virtual void Interrupt() = 0;

    // Capture only: begins and ends recording. After StopCapture every
    // queued buffer comes back, the one being filled with what it holds.
    virtual bool StartCapture() = 0;
    virtual void StopCapture() = 0;

    // Frames played (playback: written minus those still waiting in the
    // device) or recorded into buffers (capture) since Open or Reset.
    virtual bool GetPosition(uint64_t* frames) = 0;
    // Stops at once: queued playback is dropped, queued capture buffers are
    // forgotten; the position restarts at 0, the interrupt is cleared and
    // the device stays open for the next stream.
    virtual void Reset() = 0;
    // Playback: blocks until everything queued has been played (or an
    // interrupt); false on failure or interrupt.
    virtual bool Drain() = 0;

    // The last failure, for messages.
    virtual std::string LastError() const = 0;
};

// The capture volume of an input device's recording line.
class CaptureMixer {
public:
    virtual ~CaptureMixer() = default;
    virtual std::string LineName() const = 0;
    // Sets the line's volume from 0 (lowest) to 65535 (highest).
    virtual bool SetVolume(uint16_t value) = 0;
};

// The entry point of a sound system: lists devices, answers format
// queries and opens devices and mixers. The audio engine receives it as a
// parameter, so tests and head-less runs put their own in its place.
class AudioSystem {
public:
    virtual ~AudioSystem() = default;
    // Every device of a direction; the first entry is always "default".
    virtual std::vector<AudioDeviceInfo> ListDevices(AudioDirection direction) = 0;
    virtual AudioFormatSupport QueryFormat(AudioDirection direction, const std::string& name,
                                           const AudioDeviceFormat& format) = 0;
    // A closed device object for `name`; opening it may still fail.
    virtual std::unique_ptr<AudioDevice> CreateDevice(AudioDirection direction,
                                                      const std::string& name) = 0;
    // The mixer line of an input device, or null when there is none.
    virtual std::unique_ptr<CaptureMixer> OpenCaptureMixer(const std::string& name) = 0;
};

constexpr const char* kDefaultAudioDevice = "default";

// The system the programs use: ALSA.
AudioSystem& SystemAudio();
