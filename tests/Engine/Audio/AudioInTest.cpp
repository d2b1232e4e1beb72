#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Audio/AudioIn.h"
#include "Engine/Audio/AudioTestSupport.h"
#include "Engine/Stream/SoundMemoryStream.h"
#include "Platform/Audio/TestAudio.h"

using audiotest::Bytes;
using audiotest::EventRecorder;
using audiotest::LimitedSink;
using audiotest::Ramp;

namespace {

const SoundFormat kMono16k = WorkingFormat(1, 16000);
constexpr uint32_t kBufferBytes = 4000;  // 1/8 s at 16 kHz mono, one slice
constexpr uint32_t kBufferFrames = kBufferBytes / 2;
constexpr uint32_t kBuffers = 32;

// An AudioIn on the test system's default input, fed with a ramp.
// The observer, the system and the sink come first so that they outlive
// the recording thread, which the AudioIn joins when it goes.
struct Rig {
    explicit Rig(uint32_t limitFrames = UINT32_MAX, bool failAtLimit = false)
        : input(Ramp(40 * kBufferFrames)),
          sink(kMono16k, limitFrames, failAtLimit),
          in(kMono16k, AudioInDevice(system, -1, kDefaultAudioDevice)),
          line(system.Line(AudioDirection::Capture, kDefaultAudioDevice)) {
        line->SetInput(Bytes(input));
        in.AddCallback(events.Binding());
    }
    bool Start() { return in.Open(kBufferBytes, kBuffers) && in.Start(&sink); }
    // What the sink holds, as bytes.
    std::vector<uint8_t> Recorded() {
        const uint8_t* p = sink.GetBuffer();
        return std::vector<uint8_t>(p, p + sink.GetLength() * 2);
    }
    std::vector<uint8_t> InputPrefix(uint64_t frames) const {
        auto b = Bytes(input);
        b.resize(frames * 2);
        return b;
    }

    EventRecorder events;
    TestAudioSystem system;
    std::vector<int16_t> input;
    LimitedSink sink;
    AudioIn in;
    std::shared_ptr<TestAudioLine> line;
};

// Records `frames` in steps of at most one buffer, each step once the
// thread has caught up.
void Record(Rig& rig, uint32_t frames, const std::string& name) {
    while (frames > 0) {
        ASSERT_TRUE(rig.line->WaitUntilWaiting()) << name;
        const uint32_t step = std::min(frames, kBufferFrames);
        rig.line->Advance(step);
        frames -= step;
    }
    ASSERT_TRUE(rig.line->WaitUntilWaiting()) << name;
}

}  // namespace

TEST(AudioIn, BuffersAreSplitIntoSlicesOfAtMostAFifthOfASecond) {
    struct Case {
        const char* name;
        SoundFormat format;
        uint32_t requested;
        uint32_t headerBytes, headersPerBuffer, bufferBytes;
    };
    const Case cases[] = {
        {"16 kHz mono, 1/8 s", kMono16k, 4000, 4000, 1, 4000},
        {"48 kHz stereo, 1 s", WorkingFormat(2, 48000), 192000, 38400, 5, 192000},
        {"one second when 0", kMono16k, 0, 6400, 5, 32000},
        {"cut to whole slices", kMono16k, 20000, 6400, 3, 19200},
        {"slices of whole frames", WorkingFormat(2, 11025), 0, 8820, 5, 44100},
    };
    for (const Case& c : cases) {
        TestAudioSystem system;
        AudioIn in(c.format, AudioInDevice(system, -1, kDefaultAudioDevice));
        ASSERT_TRUE(in.Open(c.requested, kBuffers)) << c.name;
        EXPECT_EQ(in.GetHeaderBytes(), c.headerBytes) << c.name;
        EXPECT_EQ(in.GetHeadersPerBuffer(), c.headersPerBuffer) << c.name;
        EXPECT_EQ(in.GetBufferBytes(), c.bufferBytes) << c.name;
        auto line = system.Line(AudioDirection::Capture, kDefaultAudioDevice);
        EXPECT_EQ(line->BufferFrames(), c.headerBytes / c.format.GetBlockAlign()) << c.name;
        EXPECT_EQ(line->BufferCount(), kBuffers * c.headersPerBuffer) << c.name;
    }
}

TEST(AudioIn, RecordingStopsByItselfAtTheSinksLimitWithExactlyThoseFrames) {
    struct Case {
        const char* name;
        uint32_t limitFrames;
    };
    const Case cases[] = {
        {"64000 bytes, whole buffers", 32000},
        {"limit inside a buffer", 31500},
        {"limit below one buffer", 10},
    };
    for (const Case& c : cases) {
        Rig rig(c.limitFrames);
        ASSERT_TRUE(rig.Start()) << c.name;
        const uint32_t buffers = c.limitFrames / kBufferFrames + 1;
        for (uint32_t k = 0; k < buffers; ++k) {
            ASSERT_TRUE(rig.line->WaitUntilWaiting()) << c.name << ": buffer " << k;
            rig.line->Advance(kBufferFrames);
        }
        ASSERT_TRUE(rig.events.WaitFor(AudioCallbackParams::Ended)) << c.name;
        EXPECT_EQ(rig.Recorded(), rig.InputPrefix(c.limitFrames)) << c.name;
        EXPECT_EQ(rig.events.Values(AudioCallbackParams::Ended),
                  std::vector<uint32_t>{c.limitFrames})
            << c.name;
        EXPECT_FALSE(rig.in.IsRecording()) << c.name;
        rig.in.Stop();  // after the end: joins, changes nothing
        EXPECT_EQ(rig.Recorded(), rig.InputPrefix(c.limitFrames)) << c.name;
    }
}

TEST(AudioIn, StopKeepsEveryFrameRecordedUpToTheStopPoint) {
    struct Case {
        const char* name;
        uint32_t frames;   // recorded before Stop
        bool stallWriter;  // the sink is held in its first write meanwhile
    };
    const Case cases[] = {
        {"nothing recorded", 0, false},
        {"inside the first buffer", 700, false},
        {"on a buffer boundary", 3 * kBufferFrames, false},
        {"inside a later buffer", 5 * kBufferFrames + 123, false},
        {"writer stalled, five and a half buffers", 5 * kBufferFrames + kBufferFrames / 2, true},
        {"writer stalled, almost the whole ring", 31 * kBufferFrames + 1, true},
    };
    for (const Case& c : cases) {
        Rig rig;
        ASSERT_TRUE(rig.Start()) << c.name;
        ASSERT_TRUE(rig.line->WaitUntilWaiting()) << c.name;
        if (c.stallWriter) {
            rig.sink.Close();
            rig.line->Advance(kBufferFrames);
            ASSERT_TRUE(rig.sink.WriterWaiting()) << c.name;
            rig.line->Advance(c.frames - kBufferFrames);
            std::thread stopper([&] { rig.in.Stop(); });
            ASSERT_TRUE(rig.line->WaitUntilCaptureStopped()) << c.name;
            rig.sink.Open();
            stopper.join();
        } else {
            Record(rig, c.frames, c.name);
            rig.in.Stop();
        }
        EXPECT_EQ(rig.sink.GetLength(), c.frames) << c.name;
        EXPECT_EQ(rig.Recorded(), rig.InputPrefix(c.frames)) << c.name;
        EXPECT_EQ(rig.events.Values(AudioCallbackParams::Ended), std::vector<uint32_t>{c.frames})
            << c.name;
        EXPECT_FALSE(rig.in.IsRecording()) << c.name;
    }
}

TEST(AudioIn, FailuresInMidRecordingKeepWhatWasRecordedAndReportFailed) {
    struct Case {
        const char* name;
        uint32_t frames;  // recorded before the failure
        enum { DeviceFails, Overrun, WriteFails } how;
        uint32_t kept;  // frames in the sink afterwards
    };
    const Case cases[] = {
        {"device fails inside a buffer", 2 * kBufferFrames + 300, Case::DeviceFails,
         2 * kBufferFrames + 300},
        {"device fails on a boundary", 4 * kBufferFrames, Case::DeviceFails, 4 * kBufferFrames},
        {"overrun with no buffer free", 0, Case::Overrun, kBuffers * kBufferFrames},
        {"the sink's write fails", 0, Case::WriteFails, 3 * kBufferFrames},
    };
    for (const Case& c : cases) {
        Rig rig(c.how == Case::WriteFails ? 3 * kBufferFrames : UINT32_MAX,
                c.how == Case::WriteFails);
        ASSERT_TRUE(rig.Start()) << c.name;
        switch (c.how) {
            case Case::DeviceFails:
                Record(rig, c.frames, c.name);
                rig.line->Fail();
                break;
            case Case::Overrun:
                // The writer holds the first buffer while the device fills
                // the other 31 and more arrives.
                ASSERT_TRUE(rig.line->WaitUntilWaiting()) << c.name;
                rig.sink.Close();
                rig.line->Advance(kBufferFrames);
                ASSERT_TRUE(rig.sink.WriterWaiting()) << c.name;
                rig.line->Advance(kBuffers * kBufferFrames);
                rig.sink.Open();
                break;
            case Case::WriteFails:
                Record(rig, 3 * kBufferFrames, c.name);
                rig.line->Advance(kBufferFrames);
                break;
        }
        ASSERT_TRUE(rig.events.WaitFor(AudioCallbackParams::Failed)) << c.name;
        const auto kinds = rig.events.Kinds();
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), AudioCallbackParams::Ended), 0) << c.name;
        EXPECT_EQ(rig.Recorded(), rig.InputPrefix(c.kept)) << c.name;
        EXPECT_FALSE(rig.in.IsRecording()) << c.name;
        // The recorder is usable again.
        rig.sink.SetLength(0);
        rig.sink.Seek(0, 0);
        ASSERT_TRUE(rig.in.Start(&rig.sink)) << c.name;
        ASSERT_TRUE(rig.line->WaitUntilWaiting()) << c.name;
        rig.in.Stop();
    }
}

TEST(AudioIn, StartRefusesSinksThatCannotTakeTheRecording) {
    Rig rig;
    SoundMemoryStream stereo(WorkingFormat(2, 16000));
    EXPECT_FALSE(rig.in.Start(&rig.sink)) << "not open";
    ASSERT_TRUE(rig.in.Open(kBufferBytes, kBuffers));
    EXPECT_FALSE(rig.in.Start(nullptr)) << "no sink";
    EXPECT_FALSE(rig.in.Start(&stereo)) << "other channels";
    EXPECT_FALSE(rig.in.IsRecording());
    EXPECT_TRUE(rig.events.Events().empty());
}

TEST(AudioIn, ObserverMayStopRecordingFromTheRecordingThread) {
    Rig rig;
    rig.events.SetHook([&](AudioCallbackParams& p) {
        if (p.event == AudioCallbackParams::BufferDone) {
            rig.in.Stop();
        }
    });
    ASSERT_TRUE(rig.Start());
    ASSERT_TRUE(rig.line->WaitUntilWaiting());
    rig.line->Advance(kBufferFrames + 10);
    ASSERT_TRUE(rig.events.WaitFor(AudioCallbackParams::Ended));
    // The stop point lay 10 frames into the second buffer.
    EXPECT_EQ(rig.Recorded(), rig.InputPrefix(kBufferFrames + 10));
    rig.events.SetHook(nullptr);
    rig.in.Close();
}
