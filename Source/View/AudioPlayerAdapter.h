#pragma once

#include <memory>
#include <string>

#include "Engine/Audio/AudioPlayer.h"
#include "Platform/Audio/AudioDevice.h"
#include "View/WavePlayer.h"

// Plays the wave view's streams through the audio layer's player, on the
// output device named in the settings when the system lists it, else on
// the default device.
class AudioPlayerAdapter : public WavePlayer {
public:
    // Devices come from this sound system (tests pass their own).
    explicit AudioPlayerAdapter(AudioSystem& system = SystemAudio()) : system(&system) {}

    bool Start(std::unique_ptr<SoundStream> stream, const std::string& deviceName,
               double speedRatio) override;
    void Stop() override;
    bool IsPlaying() const override;
    bool ChangeSpeedRatio(double speedRatio) override;
    uint32_t PlayedFrames() const override;
    std::string LastError() const override { return lastError; }

private:
    AudioSystem* system;
    std::unique_ptr<AudioPlayer> player;
    std::string lastError;
    // Where the last playback stopped, once its player is gone.
    uint32_t stoppedAt = 0;
};
