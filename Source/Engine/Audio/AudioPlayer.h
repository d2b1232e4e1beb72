#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "Engine/Audio/AudioCallbackParams.h"
#include "Engine/Audio/AudioDeviceList.h"
#include "Engine/Audio/AudioOut.h"
#include "Engine/Audio/PlayStream.h"
#include "Engine/Stream/Callback.h"
#include "Engine/Stream/SoundMemoryStream.h"

// Plays a sound for the editor: the sound is copied to memory first, so the
// playback thread never touches files or the document; the device's
// position is mapped back, through the speech rate, to a frame of the sound.
class AudioPlayer {
public:
    explicit AudioPlayer(const AudioOutDevice& device);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Copies the stream (from its position to its end) and opens the device
    // for it with three buffers of 0.2 s. False when the copy or the device
    // fails (the reason is in LastError).
    bool SetSound(SoundStream& stream);
    // Plays from where the last playback ended (the start at first).
    bool Play();
    void Stop();
    // Durations are multiplied by `rate`; applies at once while playing.
    bool SetRate(double rate);
    double GetRate() const { return rate; }
    bool IsPlaying() const { return out && out->IsPlaying(); }
    // The frame of the sound being heard.
    uint32_t GetPosition();
    // Where the next Play starts.
    void SetPosition(uint32_t frame) { lastPosition = frame; }
    uint32_t GetLength() const { return sound ? sound->GetLength() : 0; }
    const std::string& LastError() const { return lastError; }

    // Observers run on the playback thread.
    void AddCallback(const Callback<AudioCallbackParams>& callback) { callbacks.Add(callback); }
    void RemoveCallback(const Callback<AudioCallbackParams>& callback) {
        callbacks.Remove(callback);
    }

private:
    void OnAudio(AudioCallbackParams& params);

    AudioOutDevice device;
    double rate = 1.0;
    uint32_t startFrame = 0;
    std::atomic<uint32_t> lastPosition{0};
    std::string lastError;
    CallbackContainer<AudioCallbackParams> callbacks;
    std::unique_ptr<SoundMemoryStream> sound;
    std::unique_ptr<PlayStream> play;
    // Last, so that it goes first: its thread reads the stream above.
    std::unique_ptr<AudioOut> out;
};
