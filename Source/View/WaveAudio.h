#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Engine/Wave/Scope.h"
#include "Engine/Wave/Wave.h"
#include "View/WavePlayer.h"

// The playback front end of a wave document: plays the whole sound, the
// selection or the displayed range of the active channel through a player,
// and tells the play position for the cursor. Playback stops before the
// document changes, because the player's thread reads its samples.
class TWaveAudio {
public:
    explicit TWaveAudio(Wave& wave);
    ~TWaveAudio();
    TWaveAudio(const TWaveAudio&) = delete;
    TWaveAudio& operator=(const TWaveAudio&) = delete;

    void SetPlayer(std::unique_ptr<WavePlayer> player);
    WavePlayer* GetPlayer() { return player.get(); }
    void SetOutputDevice(const std::string& name) { deviceName = name; }
    const std::string& GetOutputDevice() const { return deviceName; }
    // Also changes a running playback.
    void SetSpeedRatio(double ratio);
    double GetSpeedRatio() const { return speedRatio; }

    // Each stops a running playback first and saves the display range and
    // the selection. Playing the whole sound then clears the selection; an
    // empty selection plays from the cursor to the end.
    bool PlayAll();
    bool PlaySelection();
    bool PlayDisplay();
    bool Play(const Scope& range);
    void Stop();
    bool IsPlaying() const;
    // Why the last start failed; empty when it did not or there was
    // nothing to play.
    std::string LastError() const;

    uint32_t StartFrame() const { return startFrame; }
    // The frame being heard: the start frame plus the frames played, at most
    // the end of the range.
    uint32_t CurrentPosition() const;
    const Scope& SavedDisplay() const { return savedDisplay; }
    const Scope& SavedSelection() const { return savedSelection; }

private:
    void OnWaveEvent(WaveEventType& type);

    Wave* wave;
    std::unique_ptr<WavePlayer> player;
    std::string deviceName;
    double speedRatio = 1.0;
    uint32_t startFrame = 0;
    uint32_t rangeLength = 0;
    mutable uint32_t lastPosition = 0;
    bool failed = false;
    Scope savedDisplay;
    Scope savedSelection;
};
