#pragma once

#include <memory>
#include <string>

#include "Engine/Audio/AudioOut.h"
#include "Engine/Stream/SoundStream.h"
#include "Form/AudioSeams.h"
#include "Platform/Audio/AudioDevice.h"

// The audio services of the windows over the audio layer's devices. The
// sound system is injected, so tests run them on the test backend.

// The 16-bit formats every device is asked for at start-up: mono and stereo
// at the common rates.
constexpr uint32_t kCommonRates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000, 96000};

class SystemDeviceCheck : public StartupDeviceCheck {
public:
    explicit SystemDeviceCheck(AudioSystem& system_ = SystemAudio()) : system(system_) {}
    // Shows message 1009 when the configured output device is missing or
    // refuses one of the common formats, 1010 likewise for the input.
    void Run(const TAppDefault& settings, MessageService& messages) override;

private:
    AudioSystem& system;
};

class SystemDeviceNames : public AudioDeviceNames {
public:
    explicit SystemDeviceNames(AudioSystem& system_ = SystemAudio()) : system(system_) {}
    std::string DefaultOutputName() override;
    std::string DefaultInputName() override;
    std::vector<std::string> OutputDevices() override;
    std::vector<std::string> InputDevices() override;

private:
    AudioSystem& system;
};

// Plays the file the open dialog has selected on the default output device,
// converted to 16-bit linear PCM whatever its encoding.
class FilePreview : public SoundPreview {
public:
    explicit FilePreview(AudioSystem& system_ = SystemAudio()) : system(system_) {}
    ~FilePreview() override;
    bool IsAvailable() override { return true; }
    bool Play(const std::string& path, int fileType, const SoundFormat& headerless) override;
    void Stop() override;
    bool IsPlaying() const { return out && out->IsPlaying(); }

private:
    AudioSystem& system;
    std::unique_ptr<SoundStream> stream;
    std::unique_ptr<AudioOut> out;  // last, so its thread stops before the stream goes
};
