#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Audio/AudioPlayer.h"
#include "Engine/Audio/AudioTestSupport.h"
#include "Engine/Stream/SoundMemoryStream.h"
#include "Platform/Audio/TestAudio.h"

using audiotest::EventRecorder;
using audiotest::Ramp;

namespace {

const SoundFormat kMono16k = WorkingFormat(1, 16000);

// Plays on the driven clock, one buffer per step, until the player ends.
void PlayToTheEnd(TestAudioLine& line, EventRecorder& events, size_t endsBefore,
                  const std::string& name) {
    // Each step plays what the thread has queued; once nothing is left
    // outstanding after a step, the silent end frame has been played.
    for (int step = 0; step < 1000; ++step) {
        ASSERT_TRUE(line.WaitUntilWaiting()) << name;
        line.Advance(3200);
        if (line.FramesDone() >= line.FramesQueued() &&
            events.WaitFor(AudioCallbackParams::Ended, endsBefore + 1)) {
            return;
        }
    }
    ADD_FAILURE() << name << ": playback did not end";
}

struct Rig {
    EventRecorder events;
    TestAudioSystem system;
    SoundMemoryStream sound{kMono16k};
    std::unique_ptr<AudioPlayer> player;
    std::shared_ptr<TestAudioLine> line;

    explicit Rig(uint32_t frames) {
        const auto samples = Ramp(frames);
        if (frames > 0) {
            sound.Write(samples.data(), frames, nullptr);
            sound.Seek(0, 0);
        }
        player = std::make_unique<AudioPlayer>(AudioOutDevice(system, -1, kDefaultAudioDevice));
        player->AddCallback(events.Binding());
    }
    // The device exists once the player has a sound.
    bool SetSound() {
        const bool ok = player->SetSound(sound);
        line = system.Line(AudioDirection::Playback, kDefaultAudioDevice);
        return ok;
    }
    ~Rig() { player.reset(); }
};

}  // namespace

TEST(AudioPlayer, PlaysEmptyAndShortSoundsAndPlaysAgain) {
    for (uint32_t frames : {0u, 1000u, 10000u}) {
        const std::string name = std::to_string(frames) + " frames";
        Rig rig(frames);
        ASSERT_TRUE(rig.SetSound()) << name << ": " << rig.player->LastError();
        for (int round = 0; round < 2; ++round) {
            rig.player->SetPosition(0);
            ASSERT_TRUE(rig.player->Play()) << name << ": " << rig.player->LastError();
            PlayToTheEnd(*rig.line, rig.events, round, name);
            EXPECT_FALSE(rig.player->IsPlaying()) << name;
            EXPECT_EQ(rig.player->GetPosition(), frames) << name << " round " << round;
        }
    }
}

TEST(AudioPlayer, SlowPlaybackMapsTheEndBackToTheSoundsEnd) {
    Rig rig(32000);
    ASSERT_TRUE(rig.SetSound());
    ASSERT_TRUE(rig.player->SetRate(2.0));
    ASSERT_TRUE(rig.player->Play());
    PlayToTheEnd(*rig.line, rig.events, 0, "rate 2");
    EXPECT_NEAR(static_cast<double>(rig.player->GetPosition()), 32000.0, 640.0);
    // About twice as many frames were heard as the sound has.
    EXPECT_NEAR(static_cast<double>(rig.line->Heard().size() / 2), 64000.0, 1300.0);
}
