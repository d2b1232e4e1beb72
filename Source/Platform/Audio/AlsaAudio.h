#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Audio/AudioDevice.h"

typedef struct _snd_pcm snd_pcm_t;

// The sound system over ALSA. Devices are PCMs named as ALSA names them
// ("default", "hw:CARD=PCH,DEV=0", a name from the user's configuration);
// any PCM name opens, listed or not.
class AlsaAudioSystem : public AudioSystem {
public:
    AlsaAudioSystem();

    // "default" first, then every PCM the hints list for that direction.
    std::vector<AudioDeviceInfo> ListDevices(AudioDirection direction) override;
    // Asks without keeping the device: a non-blocking open, then tests of
    // the hardware parameters. A device that is busy answers Unknown.
    AudioFormatSupport QueryFormat(AudioDirection direction, const std::string& name,
                                   const AudioDeviceFormat& format) override;
    std::unique_ptr<AudioDevice> CreateDevice(AudioDirection direction,
                                              const std::string& name) override;
    // The mixer of the PCM's card (the default mixer for "default" and
    // for PCMs that belong to no card) and its recording line.
    std::unique_ptr<CaptureMixer> OpenCaptureMixer(const std::string& name) override;
};

// One PCM, opened non-blocking so that every wait can be interrupted.
// Playback writes one buffer per period; a buffer is done once the
// device's hardware pointer has passed it. Capture runs a pump thread that
// reads the PCM into the queued buffers; when the caller keeps no buffer
// queued the PCM overruns, which is reported as a failure. Capture of
// 16-bit sound from a device that only offers 24 bits, 32 bits or floats
// is converted here.
class AlsaAudioDevice : public AudioDevice {
public:
    AlsaAudioDevice(AudioDirection direction, std::string name);
    ~AlsaAudioDevice() override;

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

    // The coding the PCM itself was opened with (differs from the
    // caller's only for converted capture).
    AudioSampleFormat NativeSample() const { return native; }

private:
    struct Pending {
        uint8_t* data;
        uint32_t bytes;
        uint32_t filled;
        uint64_t endFrame;
        bool done;
    };

    bool PlaybackQueue(const uint8_t* data, uint32_t frames);
    AudioWaitResult PlaybackWait(uint32_t* bytes);
    AudioWaitResult CaptureWait(uint32_t* bytes);
    uint64_t HardwareFramesLocked();
    void CapturePump();
    bool PumpOnce(bool draining);
    void StopPump();
    // Sleeps until the wake-up descriptor is signalled or the time passes.
    void Sleep(int milliseconds);
    void SetError(const char* what, int err);

    const AudioDirection direction;
    const std::string name;

    mutable std::mutex mutex;  // the PCM and the fields below
    std::condition_variable changed;
    snd_pcm_t* pcm = nullptr;
    AudioDeviceFormat format;
    AudioSampleFormat native = AudioSampleFormat::Unknown;
    uint32_t bufferFrames = 0;
    uint32_t bufferCount = 0;
    uint64_t ringFrames = 0;  // the PCM's own buffer
    std::deque<Pending> pending;
    uint64_t framesWritten = 0;  // playback: handed to the PCM
    uint64_t framesDone = 0;     // capture: recorded into buffers
    bool failed = false;
    bool capturing = false;
    std::atomic<bool> interrupted{false};
    int wakeFd = -1;
    std::string lastError;

    std::thread pump;
    std::atomic<bool> pumpStop{false};
    std::vector<uint8_t> nativeChunk;
};

// Which capture element of a mixer is the recording line: the first with a
// capture volume whose capture switch is on, else the one called
// "Capture"; -1 when there is neither.
struct CaptureElementInfo {
    std::string name;
    bool hasCaptureVolume = false;
    bool hasCaptureSwitch = false;
    bool captureSwitchOn = false;
};
int ChooseCaptureElement(const std::vector<CaptureElementInfo>& elements);

// Maps 0..65535 onto an element's volume range.
long ScaleCaptureVolume(uint16_t value, long minimum, long maximum);

// Converts captured samples to 16-bit, keeping the upper bits and
// saturating floats at full scale.
void ConvertToS16(AudioSampleFormat from, const uint8_t* in, size_t samples, int16_t* out);
