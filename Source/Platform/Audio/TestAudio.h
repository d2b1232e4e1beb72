#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Audio/AudioDevice.h"

// A sound system without sound hardware, for tests and head-less runs.
// Its devices keep time by a clock the caller drives: nothing is played or
// recorded until Advance moves the clock, so timing cases are exact and
// never depend on how fast the machine is.

// The shared state of one test device: the device object works on it, the
// test watches and drives it.
class TestAudioLine {
public:
    explicit TestAudioLine(AudioDirection direction);

    AudioDirection Direction() const { return direction; }

    // Moves the clock by `frames`. Playback plays that many of the frames
    // queued (never more than were queued); capture records that many
    // frames of the input into the queued buffers, and fails with an
    // overrun when a frame arrives with no buffer queued.
    void Advance(uint64_t frames);
    // Capture input; once it is used up the device records silence.
    void SetInput(std::vector<uint8_t> bytes);
    // Makes the device fail: waits return Failed and Queue false from now;
    // capture buffers come back first with what they hold.
    void Fail();
    // Makes the n-th Queue call from now on fail (1 = the next).
    void FailQueueAfter(uint32_t calls);

    // Blocks until a thread waits on the device with nothing to collect,
    // that is, the streaming thread has caught up with the clock. False
    // (after a long guard against a hang) when that never happens.
    bool WaitUntilWaiting();
    // Blocks until StopCapture was called; false after the hang guard.
    bool WaitUntilCaptureStopped();

    // What the test observes.
    bool IsOpen() const;
    AudioDeviceFormat Format() const;
    uint32_t BufferFrames() const;
    uint32_t BufferCount() const;
    uint64_t FramesQueued() const;       // since Open or Reset
    uint64_t FramesDone() const;         // played or recorded, since Open or Reset
    size_t Outstanding() const;          // buffers queued and not yet collected
    std::vector<uint8_t> Heard() const;  // every frame played since Open
    uint32_t OpenCount() const;
    uint32_t ResetCount() const;
    uint32_t DrainCount() const;
    bool Capturing() const;

private:
    friend class TestAudioDevice;
    friend class TestAudioSystem;

    struct Pending {
        uint8_t* data;  // capture: the caller's buffer
        uint32_t bytes;
        uint32_t filled;    // capture: bytes recorded into it
        uint64_t endFrame;  // playback: clock value at which it is played
        bool done;
    };

    void FailLocked();
    bool ReadyLocked() const;
    bool DrainedLocked() const;
    void ClearLocked();
    bool AcceptsLocked(const AudioDeviceFormat& format) const;

    const AudioDirection direction;
    mutable std::mutex mutex;
    std::condition_variable changed;

    AudioDeviceFormat format;
    uint32_t bufferFrames = 0;
    uint32_t bufferCount = 0;
    bool open = false;
    bool capturing = false;
    bool captureStopped = false;
    bool failed = false;
    bool interrupted = false;
    uint32_t queueCallsUntilFailure = 0;
    // Set by the system that owns the line.
    bool absent = false;
    bool busy = false;
    std::vector<AudioDeviceFormat> refused;

    std::deque<Pending> pending;
    std::deque<uint8_t> unplayed;  // playback bytes queued, not yet played
    std::vector<uint8_t> heard;
    std::vector<uint8_t> input;
    size_t inputOffset = 0;
    uint64_t framesQueued = 0;
    uint64_t framesDone = 0;
    uint32_t waitingForBuffer = 0;
    uint32_t waitingForDrain = 0;
    uint32_t openCount = 0;
    uint32_t resetCount = 0;
    uint32_t drainCount = 0;
};

class TestAudioDevice : public AudioDevice {
public:
    explicit TestAudioDevice(std::shared_ptr<TestAudioLine> line);
    ~TestAudioDevice() override;

    bool Open(const AudioDeviceFormat& format, uint32_t bufferFrames,
              uint32_t bufferCount) override;
    void Close() override;
    bool IsOpen() const override;
    bool Queue(void* data, uint32_t bytes) override;
    AudioWaitResult WaitForBuffer(uint32_t* bytes) override;
    void Interrupt() override;
    bool StartCapture() override;
    void StopCapture() override;
    bool GetPosition(uint64_t* frames) override;
    void Reset() override;
    bool Drain() override;
    std::string LastError() const override;

private:
    std::shared_ptr<TestAudioLine> line;
    std::string lastError;
};

// The volumes set through the test mixers, in order.
struct TestMixerLog {
    std::mutex mutex;
    std::vector<uint16_t> volumes;
};

// A mixer that remembers the volumes it was given.
class TestCaptureMixer : public CaptureMixer {
public:
    explicit TestCaptureMixer(std::shared_ptr<TestMixerLog> log) : log(std::move(log)) {}
    std::string LineName() const override { return "Capture"; }
    bool SetVolume(uint16_t value) override;

private:
    std::shared_ptr<TestMixerLog> log;
};

class TestAudioSystem : public AudioSystem {
public:
    // Starts with one device per direction, "default", that takes every
    // valid format.
    TestAudioSystem();

    std::vector<AudioDeviceInfo> ListDevices(AudioDirection direction) override;
    AudioFormatSupport QueryFormat(AudioDirection direction, const std::string& name,
                                   const AudioDeviceFormat& format) override;
    std::unique_ptr<AudioDevice> CreateDevice(AudioDirection direction,
                                              const std::string& name) override;
    std::unique_ptr<CaptureMixer> OpenCaptureMixer(const std::string& name) override;

    // Set-up by the test.
    void AddDevice(AudioDirection direction, const std::string& name,
                   const std::string& description = "");
    void RefuseFormat(AudioDirection direction, const std::string& name,
                      const AudioDeviceFormat& format);
    void SetBusy(AudioDirection direction, const std::string& name, bool busy);
    void SetHasMixer(bool hasMixer);

    // The line of the device of that name, or null when there is no such
    // device; every device object made for that name shares it.
    std::shared_ptr<TestAudioLine> Line(AudioDirection direction, const std::string& name);
    // Volumes set through this system's mixers, in order.
    std::vector<uint16_t> MixerVolumes() const;

private:
    struct Entry {
        AudioDeviceInfo info;
        std::shared_ptr<TestAudioLine> line;
    };
    Entry* Find(AudioDirection direction, const std::string& name);

    mutable std::mutex mutex;
    std::map<AudioDirection, std::vector<Entry>> devices;
    bool hasMixer = true;
    std::shared_ptr<TestMixerLog> mixerLog;
};
