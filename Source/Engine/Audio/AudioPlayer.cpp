#include "Engine/Audio/AudioPlayer.h"

#include "Engine/Convert/ConvertSound.h"

AudioPlayer::AudioPlayer(const AudioOutDevice& device_) : device(device_) {}

AudioPlayer::~AudioPlayer() {
    out.reset();
}

bool AudioPlayer::SetSound(SoundStream& stream) {
    out.reset();  // stops and joins any playback first
    play.reset();
    sound.reset();
    startFrame = 0;
    lastPosition = 0;
    std::string error;
    sound = ConvertToMemory(stream, stream.GetFormat(), {}, error);
    if (!sound) {
        lastError = error;
        return false;
    }
    out = std::make_unique<AudioOut>(sound->GetFormat(), device);
    if (!out->Open(static_cast<uint32_t>(sound->GetFormat().SecondsToBytes(0.2)), 3)) {
        lastError = out->LastError();
        out.reset();
        return false;
    }
    out->AddCallback(CallbackMethod<AudioPlayer, AudioCallbackParams>(this, &AudioPlayer::OnAudio));
    return true;
}

bool AudioPlayer::Play() {
    if (!out) {
        return false;
    }
    out->Stop();
    startFrame = std::min(lastPosition.load(), sound->GetLength());
    // An empty sound cannot be sought at all; it plays as one silent frame.
    if (sound->GetLength() > 0 && startFrame < sound->GetLength()) {
        sound->Seek(static_cast<int32_t>(startFrame), SoundStream::FromStart);
    } else if (sound->GetLength() > 0) {
        startFrame = 0;
        sound->Seek(0, SoundStream::FromStart);
    }
    play = std::make_unique<PlayStream>(sound.get());
    if (rate != 1.0 && !play->SetRate(rate)) {
        lastError = "the speech rate cannot be changed at this sampling rate";
        return false;
    }
    if (!out->Start(play.get())) {
        lastError = out->LastError();
        return false;
    }
    return true;
}

void AudioPlayer::Stop() {
    if (out) {
        out->Stop();
    }
}

bool AudioPlayer::SetRate(double value) {
    rate = value;
    if (play && IsPlaying()) {
        return play->SetRate(value);
    }
    return true;
}

uint32_t AudioPlayer::GetPosition() {
    if (IsPlaying() && play) {
        return play->MapPosition(out->GetPosition()) + startFrame;
    }
    return lastPosition;
}

void AudioPlayer::OnAudio(AudioCallbackParams& params) {
    if (params.event == AudioCallbackParams::Ended && play) {
        lastPosition = play->MapPosition(params.value) + startFrame;
    }
    callbacks.Fire(params);
}
