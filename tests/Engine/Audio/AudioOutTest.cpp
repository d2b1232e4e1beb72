#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Audio/AudioOut.h"
#include "Engine/Audio/AudioTestSupport.h"
#include "Engine/Stream/SoundMemoryStream.h"
#include "Platform/Audio/TestAudio.h"

using audiotest::Bytes;
using audiotest::EventRecorder;
using audiotest::Ramp;

namespace {

const SoundFormat kMono16k = WorkingFormat(1, 16000);
constexpr uint32_t kBufferFrames = 3200;  // 0.2 s at 16 kHz
constexpr uint32_t kBufferBytes = kBufferFrames * 2;

// An AudioOut on the test system's default device, its line, and a sound.
// The observer, the system and the sound come first so that they outlive
// the playback thread, which the AudioOut joins when it goes.
struct Rig {
    explicit Rig(size_t frames, const SoundFormat& f = kMono16k)
        : format(f),
          sound(f),
          samples(Ramp(frames * f.GetChannels())),
          out(f, AudioOutDevice(system, -1, kDefaultAudioDevice)),
          line(system.Line(AudioDirection::Playback, kDefaultAudioDevice)) {
        if (!samples.empty()) {
            sound.Write(samples.data(), static_cast<uint32_t>(frames), nullptr);
            sound.Seek(0, 0);
        }
        out.AddCallback(events.Binding());
    }
    // The bytes a device hears for the whole sound: the sound, then one
    // silent frame.
    std::vector<uint8_t> Expected() const {
        auto b = Bytes(samples);
        b.insert(b.end(), format.GetBlockAlign(), 0);
        return b;
    }

    EventRecorder events;
    TestAudioSystem system;
    SoundFormat format;
    SoundMemoryStream sound;
    std::vector<int16_t> samples;
    AudioOut out;
    std::shared_ptr<TestAudioLine> line;
};

// Plays the buffers one by one (each Advance completes exactly one: a
// full buffer, the partial last one, then the silent frame) until the
// final buffer has been played, checking at every step that the position
// never runs ahead of the frames handed to the device nor of its clock.
void PlayThrough(AudioOut& out, TestAudioLine& line, EventRecorder& events, uint32_t soundFrames,
                 const std::string& name) {
    const size_t endsBefore = events.Values(AudioCallbackParams::Ended).size();
    uint32_t left = soundFrames;
    for (uint32_t k = 0;; ++k) {
        ASSERT_TRUE(line.WaitUntilWaiting()) << name << ": buffer " << k;
        const uint64_t queued = std::min<uint64_t>(line.FramesQueued(), soundFrames);
        const uint32_t position = out.GetPosition();
        EXPECT_LE(position, queued) << name << ": buffer " << k;
        EXPECT_EQ(position, std::min<uint64_t>(line.FramesDone(), queued))
            << name << ": buffer " << k;
        const uint32_t step = left > 0 ? std::min(left, kBufferFrames) : 1;
        line.Advance(step);
        if (left == 0) {
            break;
        }
        left -= step;
    }
    ASSERT_TRUE(events.WaitFor(AudioCallbackParams::Ended, endsBefore + 1)) << name;
}

void PlayThrough(Rig& rig, uint32_t soundFrames, const std::string& name) {
    PlayThrough(rig.out, *rig.line, rig.events, soundFrames, name);
}

}  // namespace

TEST(AudioOut, PlaysEverySoundToItsEndAndMarksTheEndWithOneSilentFrame) {
    struct Case {
        const char* name;
        uint32_t frames;
        std::vector<uint32_t> bufferDone;  // values of the BufferDone events
    };
    const Case cases[] = {
        {"empty sound", 0, {0}},
        {"part of one buffer", 1000, {1000, 1000}},
        {"exactly two buffers", 6400, {3200, 6400, 6400}},
        {"more than the ring", 16001, {3200, 6400, 9600, 12800, 16000, 16001, 16001}},
    };
    for (const Case& c : cases) {
        Rig rig(c.frames);
        ASSERT_TRUE(rig.out.Open(kBufferBytes, 3)) << c.name;
        ASSERT_TRUE(rig.out.Start(&rig.sound)) << c.name;
        PlayThrough(rig, c.frames, c.name);
        EXPECT_EQ(rig.line->Heard(), rig.Expected()) << c.name;
        const std::vector<int32_t> kinds = rig.events.Kinds();
        ASSERT_FALSE(kinds.empty()) << c.name;
        EXPECT_EQ(kinds.front(), AudioCallbackParams::Started) << c.name;
        EXPECT_EQ(kinds.back(), AudioCallbackParams::Ended) << c.name;
        EXPECT_EQ(rig.events.Values(AudioCallbackParams::BufferDone), c.bufferDone) << c.name;
        // The end position is the sound's end, not the silent frame after it.
        EXPECT_EQ(rig.events.Values(AudioCallbackParams::Ended), std::vector<uint32_t>{c.frames})
            << c.name;
        EXPECT_FALSE(rig.out.IsPlaying()) << c.name;
        EXPECT_EQ(rig.out.GetPosition(), 0u) << c.name;
        EXPECT_EQ(rig.line->Outstanding(), 0u) << c.name;
    }
}

TEST(AudioOut, BufferSizesFollowTheFormat) {
    struct Case {
        const char* name;
        SoundFormat format;
        uint32_t requested;
        uint32_t expectedBytes;
    };
    const Case cases[] = {
        {"16 kHz mono, 0.2 s", kMono16k, 6400, 6400},
        {"one second when 0", kMono16k, 0, 32000},
        {"rounded down to whole frames", kMono16k, 6401, 6400},
        {"stereo frames", WorkingFormat(2, 44100), 17643, 17640},
    };
    for (const Case& c : cases) {
        TestAudioSystem system;
        AudioOut out(c.format, AudioOutDevice(system, -1, kDefaultAudioDevice));
        ASSERT_TRUE(out.Open(c.requested, 3)) << c.name;
        EXPECT_EQ(out.GetBufferBytes(), c.expectedBytes) << c.name;
        auto line = system.Line(AudioDirection::Playback, kDefaultAudioDevice);
        EXPECT_EQ(line->BufferFrames(), c.expectedBytes / c.format.GetBlockAlign()) << c.name;
        EXPECT_EQ(line->BufferCount(), 3u) << c.name;
    }
}

TEST(AudioOut, OpenRefusesWhatNoDeviceCanPlay) {
    SoundFormat bigEndian = kMono16k;
    bigEndian.SetByteOrder(ByteOrder::BigEndian);
    const SoundFormat adpcm(SoundEncoding::IMAADPCM, ByteOrder::LittleEndian, 1, 16000, 4);
    struct Case {
        const char* name;
        SoundFormat format;
        std::string device;
        uint32_t bytes;
        uint32_t count;
        bool refuse;  // the device refuses the format
    };
    const Case cases[] = {
        {"big-endian", bigEndian, kDefaultAudioDevice, 6400, 3, false},
        {"ADPCM", adpcm, kDefaultAudioDevice, 6400, 3, false},
        {"no buffers", kMono16k, kDefaultAudioDevice, 6400, 0, false},
        {"less than a frame", kMono16k, kDefaultAudioDevice, 1, 3, false},
        {"no such device", kMono16k, "nowhere", 6400, 3, false},
        {"device refuses the format", kMono16k, kDefaultAudioDevice, 6400, 3, true},
    };
    for (const Case& c : cases) {
        TestAudioSystem system;
        if (c.refuse) {
            system.RefuseFormat(AudioDirection::Playback, kDefaultAudioDevice,
                                ToDeviceFormat(c.format));
        }
        AudioOut out(c.format, AudioOutDevice(system, 0, c.device));
        EXPECT_FALSE(out.Open(c.bytes, c.count)) << c.name;
        EXPECT_FALSE(out.IsOpen()) << c.name;
    }
}

TEST(AudioOut, StartRefusesStreamsItCannotPlay) {
    Rig rig(100);
    SoundMemoryStream stereo(WorkingFormat(2, 16000));
    SoundFormat bigEndian = kMono16k;
    bigEndian.SetByteOrder(ByteOrder::BigEndian);
    SoundMemoryStream swapped(bigEndian);
    EXPECT_FALSE(rig.out.Start(&rig.sound)) << "not open";
    ASSERT_TRUE(rig.out.Open(kBufferBytes, 3));
    EXPECT_FALSE(rig.out.Start(nullptr)) << "no stream";
    EXPECT_FALSE(rig.out.Start(&stereo)) << "other channels";
    EXPECT_FALSE(rig.out.Start(&swapped)) << "other byte order";
    EXPECT_FALSE(rig.out.IsPlaying());
    EXPECT_TRUE(rig.events.Events().empty());
}

TEST(AudioOut, StopInMidBufferEndsAtThePositionPlayed) {
    Rig rig(16000);
    ASSERT_TRUE(rig.out.Open(kBufferBytes, 3));
    ASSERT_TRUE(rig.out.Start(&rig.sound));
    ASSERT_TRUE(rig.line->WaitUntilWaiting());
    rig.line->Advance(kBufferFrames + 1600);  // one buffer and a half
    ASSERT_TRUE(rig.line->WaitUntilWaiting());
    EXPECT_EQ(rig.out.GetPosition(), 4800u);
    rig.out.Stop();
    EXPECT_FALSE(rig.out.IsPlaying());
    EXPECT_EQ(rig.events.Values(AudioCallbackParams::Ended), std::vector<uint32_t>{4800});
    EXPECT_EQ(rig.events.Values(AudioCallbackParams::BufferDone), std::vector<uint32_t>{3200});
    auto heard = rig.line->Heard();
    auto expected = Bytes(rig.samples);
    expected.resize(4800 * 2);
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(rig.line->Outstanding(), 0u);  // the rest was dropped
    EXPECT_EQ(rig.out.GetPosition(), 0u);
}

TEST(AudioOut, SoundThatEndedByItselfCanBeStoppedStartedAndClosed) {
    Rig rig(1000);
    ASSERT_TRUE(rig.out.Open(kBufferBytes, 3));
    for (int round = 0; round < 3; ++round) {
        const std::string name = "round " + std::to_string(round);
        ASSERT_TRUE(rig.sound.Seek(0, 0)) << name;
        ASSERT_TRUE(rig.out.Start(&rig.sound)) << name;
        PlayThrough(rig, 1000, name);
        EXPECT_FALSE(rig.out.IsPlaying()) << name;
        if (round == 1) {
            rig.out.Stop();  // after the end: joins, changes nothing
        }
    }
    EXPECT_EQ(rig.events.Values(AudioCallbackParams::Ended),
              (std::vector<uint32_t>{1000, 1000, 1000}));
    rig.out.Close();
    EXPECT_FALSE(rig.line->IsOpen());
}

TEST(AudioOut, StartWhilePlayingStopsTheFirstSound) {
    Rig rig(16000);
    ASSERT_TRUE(rig.out.Open(kBufferBytes, 3));
    ASSERT_TRUE(rig.out.Start(&rig.sound));
    ASSERT_TRUE(rig.line->WaitUntilWaiting());
    rig.line->Advance(100);
    ASSERT_TRUE(rig.line->WaitUntilWaiting());
    ASSERT_TRUE(rig.sound.Seek(0, 0));
    ASSERT_TRUE(rig.out.Start(&rig.sound));
    EXPECT_EQ(rig.events.Values(AudioCallbackParams::Ended), std::vector<uint32_t>{100});
    ASSERT_TRUE(rig.line->WaitUntilWaiting());
    EXPECT_EQ(rig.line->FramesQueued(), 3u * kBufferFrames);  // the ring anew
    EXPECT_EQ(rig.out.GetPosition(), 0u);
    rig.out.Close();
}

TEST(AudioOut, ObserverMayStopPlaybackFromThePlaybackThread) {
    Rig rig(16000);
    ASSERT_TRUE(rig.out.Open(kBufferBytes, 3));
    rig.events.SetHook([&](AudioCallbackParams& p) {
        if (p.event == AudioCallbackParams::BufferDone) {
            rig.out.Stop();
        }
    });
    ASSERT_TRUE(rig.out.Start(&rig.sound));
    ASSERT_TRUE(rig.line->WaitUntilWaiting());
    rig.line->Advance(kBufferFrames);
    ASSERT_TRUE(rig.events.WaitFor(AudioCallbackParams::Ended));
    EXPECT_EQ(rig.events.Values(AudioCallbackParams::Ended), std::vector<uint32_t>{3200});
    rig.events.SetHook(nullptr);
    ASSERT_TRUE(rig.sound.Seek(0, 0));
    ASSERT_TRUE(rig.out.Start(&rig.sound));  // joins the stopped thread first
    ASSERT_TRUE(rig.line->WaitUntilWaiting());
    rig.out.Close();
}

TEST(AudioOut, FailuresEndPlaybackWithTheFailedEvent) {
    struct Case {
        const char* name;
        int failAtRead;        // 0: reads succeed
        uint32_t failQueueAt;  // 0: the device takes every buffer
        bool deviceFails;      // the device fails while playing
    };
    const Case cases[] = {
        {"first read fails", 1, 0, false},
        {"a refill read fails", 4, 0, false},
        {"the device refuses a buffer", 0, 4, false},
        {"the device fails while playing", 0, 0, true},
    };
    for (const Case& c : cases) {
        TestAudioSystem system;
        EventRecorder events;
        auto line = system.Line(AudioDirection::Playback, kDefaultAudioDevice);
        audiotest::FailingStream sound(kMono16k, c.failAtRead > 0 ? c.failAtRead : 1 << 30);
        SoundMemoryStream good(kMono16k);
        AudioOut out(kMono16k, AudioOutDevice(system, -1, kDefaultAudioDevice));
        out.AddCallback(events.Binding());
        const auto samples = Ramp(16000);
        sound.Write(samples.data(), 16000, nullptr);
        sound.Seek(0, 0);
        ASSERT_TRUE(out.Open(kBufferBytes, 3)) << c.name;
        if (c.failQueueAt > 0) {
            line->FailQueueAfter(c.failQueueAt);
        }
        ASSERT_TRUE(out.Start(&sound)) << c.name;
        if (c.failAtRead != 1) {
            // The fourth read is the first refill, after a buffer was played.
            ASSERT_TRUE(line->WaitUntilWaiting()) << c.name;
            if (c.deviceFails) {
                line->Fail();
            } else {
                line->Advance(kBufferFrames);
            }
        }
        ASSERT_TRUE(events.WaitFor(AudioCallbackParams::Failed)) << c.name;
        const auto kinds = events.Kinds();
        EXPECT_EQ(kinds.back(), AudioCallbackParams::Failed) << c.name;
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), AudioCallbackParams::Ended), 0) << c.name;
        EXPECT_FALSE(out.IsPlaying()) << c.name;
        // Still usable: a good stream plays after the failure.
        good.Write(samples.data(), 10, nullptr);
        good.Seek(0, 0);
        ASSERT_TRUE(out.Start(&good)) << c.name;
        PlayThrough(out, *line, events, 10, c.name);
        out.Close();
    }
}
