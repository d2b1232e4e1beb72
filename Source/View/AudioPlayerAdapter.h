#pragma once

#include <memory>
#include <string>

#include "Engine/Audio/AudioPlayer.h"
#include "View/WavePlayer.h"

// Plays the wave view's streams through the audio layer's player, on the
// output device named in the settings (any device the system lists, or any
// ALSA name).
class AudioPlayerAdapter : public WavePlayer {
public:
    bool Start(std::unique_ptr<SoundStream> stream, const std::string& deviceName,
               double speedRatio) override;
    void Stop() override;
    bool IsPlaying() const override;
    bool ChangeSpeedRatio(double speedRatio) override;
    uint32_t PlayedFrames() const override;
    const std::string& LastError() const { return lastError; }

private:
    std::unique_ptr<AudioPlayer> player;
    std::string lastError;
};
