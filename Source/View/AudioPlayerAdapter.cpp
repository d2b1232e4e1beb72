#include "View/AudioPlayerAdapter.h"

#include "Engine/Audio/AudioDeviceList.h"

bool AudioPlayerAdapter::Start(std::unique_ptr<SoundStream> stream, const std::string& deviceName,
                               double speedRatio) {
    Stop();
    lastError.clear();
    stoppedAt = 0;
    const std::string name = deviceName.empty() ? std::string(kDefaultAudioDevice) : deviceName;
    AudioOutDeviceList devices(*system);
    const AudioOutDevice* listed = devices.FindByName(name);
    // A device no longer listed gives way to the system's default one.
    const AudioOutDevice device =
        listed ? *listed : AudioOutDevice(*system, -1, kDefaultAudioDevice);
    player = std::make_unique<AudioPlayer>(device);
    // The player copies the stream, so the caller's stream may go at once.
    if (!stream || !player->SetSound(*stream) || !player->SetRate(speedRatio) || !player->Play()) {
        lastError = player->LastError();
        if (lastError.empty()) {
            lastError = "the device " + name + " did not start";
        }
        player.reset();
        return false;
    }
    return true;
}

void AudioPlayerAdapter::Stop() {
    if (player) {
        player->Stop();
        // The device goes with the playback, so that other programs can use
        // it until the next one (a plain hardware device takes one at a time).
        stoppedAt = player->GetPosition();
        player.reset();
    }
}

bool AudioPlayerAdapter::IsPlaying() const {
    return player && player->IsPlaying();
}

uint32_t AudioPlayerAdapter::PlayedFrames() const {
    return player ? player->GetPosition() : stoppedAt;
}

bool AudioPlayerAdapter::ChangeSpeedRatio(double speedRatio) {
    return player && player->SetRate(speedRatio);
}
