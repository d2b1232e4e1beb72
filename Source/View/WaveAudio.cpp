#include "View/WaveAudio.h"

#include "View/AudioPlayerAdapter.h"

#include <algorithm>

#include "Engine/Stream/SoundStream.h"
#include "Engine/Wave/WaveObject.h"

TWaveAudio::TWaveAudio(Wave& wave_) : wave(&wave_), player(std::make_unique<AudioPlayerAdapter>()) {
    wave->AddObserver(CallbackMethod<TWaveAudio, WaveEventType>(this, &TWaveAudio::OnWaveEvent));
}

TWaveAudio::~TWaveAudio() {
    Stop();
    if (wave != nullptr) {
        wave->RemoveObserver(
            CallbackMethod<TWaveAudio, WaveEventType>(this, &TWaveAudio::OnWaveEvent));
    }
}

void TWaveAudio::OnWaveEvent(WaveEventType& type) {
    if (type == WaveEventType::UpdateBegin) {
        Stop();
    } else if (type == WaveEventType::Destroyed) {
        Stop();
        wave = nullptr;
    }
}

void TWaveAudio::SetPlayer(std::unique_ptr<WavePlayer> replacement) {
    Stop();
    player = std::move(replacement);
}

bool TWaveAudio::PlayAll() {
    if (wave == nullptr) {
        return false;
    }
    // The selection is saved (to be put back at the end) before it is
    // cleared.
    if (!Play(Scope(0, wave->FrameCount()))) {
        return false;
    }
    wave->SelectionScope().Assign(Scope(0, 0));
    return true;
}

bool TWaveAudio::PlaySelection() {
    if (wave == nullptr) {
        return false;
    }
    const Scope& selection = wave->SelectionScope();
    if (selection.GetLength() > 0) {
        return Play(Scope(selection.GetStart(), selection.GetLength()));
    }
    const uint32_t cursor = std::min(selection.GetStart(), wave->FrameCount());
    return Play(Scope(cursor, wave->FrameCount() - cursor));
}

bool TWaveAudio::PlayDisplay() {
    if (wave == nullptr) {
        return false;
    }
    const Scope& display = wave->DisplayScope();
    return Play(Scope(display.GetStart(), display.GetLength()));
}

bool TWaveAudio::Play(const Scope& range) {
    Stop();
    failed = false;
    if (wave == nullptr || player == nullptr) {
        return false;
    }
    const uint32_t frames = wave->FrameCount();
    const uint32_t start = std::min(range.GetStart(), frames);
    const auto length =
        static_cast<uint32_t>(std::min<uint64_t>(range.GetLength(), frames - start));
    if (length == 0) {
        return false;
    }
    savedDisplay.Assign(wave->DisplayScope());
    savedSelection.Assign(wave->SelectionScope());
    std::unique_ptr<SoundStream> stream =
        wave->GetData().OpenReadStream(Scope(start, length), wave->GetActiveChannel());
    if (!stream) {
        return false;
    }
    startFrame = start;
    rangeLength = length;
    lastPosition = start;
    failed = !player->Start(std::move(stream), deviceName, speedRatio);
    return !failed;
}

void TWaveAudio::Stop() {
    if (player != nullptr) {
        player->Stop();
    }
}

std::string TWaveAudio::LastError() const {
    return failed && player != nullptr ? player->LastError() : std::string();
}

bool TWaveAudio::IsPlaying() const {
    return player != nullptr && player->IsPlaying();
}

uint32_t TWaveAudio::CurrentPosition() const {
    if (player != nullptr) {
        const uint32_t played = std::min(player->PlayedFrames(), rangeLength);
        lastPosition = startFrame + played;
    }
    return lastPosition;
}

void TWaveAudio::SetSpeedRatio(double ratio) {
    speedRatio = ratio > 0.0 ? ratio : 1.0;
    if (player != nullptr && player->IsPlaying()) {
        player->ChangeSpeedRatio(speedRatio);
    }
}
