#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Audio/AudioTestSupport.h"
#include "Engine/Audio/HDRecorder.h"
#include "Platform/Audio/TestAudio.h"
#include "Support/TestSupport.h"

using audiotest::Bytes;
using audiotest::EventRecorder;
using audiotest::Ramp;

namespace {

const SoundFormat kMono16k = WorkingFormat(1, 16000);
constexpr uint32_t kBufferFrames = 2000;  // 1/8 s at 16 kHz

std::vector<int16_t> Sine(size_t frames, uint16_t channels, double amplitude, double hz,
                          uint32_t rate) {
    std::vector<int16_t> v(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        const double x = amplitude * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate);
        for (uint16_t c = 0; c < channels; ++c) {
            v[i * channels + c] = static_cast<int16_t>(std::lround(x));
        }
    }
    return v;
}

// An HDRecorder on the test system's default input, recording into a
// fresh folder. The observer and the system come first so that they
// outlive the recording thread.
struct Rig {
    explicit Rig(std::vector<int16_t> input_, const SoundFormat& format_ = kMono16k)
        : format(format_),
          input(std::move(input_)),
          recorder(format, AudioInDevice(system, -1, kDefaultAudioDevice)),
          line(system.Line(AudioDirection::Capture, kDefaultAudioDevice)) {
        line->SetInput(Bytes(input));
        recorder.AddCallback(events.Binding());
    }
    uint32_t BufferFrames() const { return format.GetSamplingRate() / 8; }
    // Records `frames` in steps of at most one buffer, each step once the
    // thread has caught up.
    void Record(uint64_t frames, const std::string& name) {
        while (frames > 0) {
            ASSERT_TRUE(line->WaitUntilWaiting()) << name;
            const uint64_t step = std::min<uint64_t>(frames, BufferFrames());
            line->Advance(step);
            frames -= step;
        }
        ASSERT_TRUE(line->WaitUntilWaiting()) << name;
    }
    std::vector<uint8_t> File() const { return testsupport::ReadFileBytes(recorder.GetFileName()); }
    std::vector<uint8_t> InputPrefix(uint64_t bytes) const {
        auto b = Bytes(input);
        b.resize(bytes);
        return b;
    }

    EventRecorder events;
    TestAudioSystem system;
    testsupport::TempDir dir;
    SoundFormat format;
    std::vector<int16_t> input;
    HDRecorder recorder;
    std::shared_ptr<TestAudioLine> line;
};

// Holds the writer inside its data callback until opened.
class Gate {
public:
    void Close() {
        std::lock_guard l(m);
        closed = true;
    }
    void Open() {
        {
            std::lock_guard l(m);
            closed = false;
        }
        cv.notify_all();
    }
    void Pass() {
        std::unique_lock l(m);
        waiting = closed;
        cv.notify_all();
        cv.wait(l, [this] { return !closed; });
        waiting = false;
    }
    bool WriterWaiting() {
        std::unique_lock l(m);
        return cv.wait_for(l, std::chrono::seconds(30), [this] { return waiting; });
    }

private:
    std::mutex m;
    std::condition_variable cv;
    bool closed = false;
    bool waiting = false;
};

}  // namespace

TEST(HDRecorder, LimitsAreWholeFramesBelowFourGiB) {
    struct Case {
        const char* name;
        SoundFormat format;
        RecordingLimit limit;
        uint64_t bytes;
    };
    const Case cases[] = {
        {"64000 bytes mono", kMono16k, RecordingLimit::Bytes(64000), 64000},
        {"a part frame is dropped", WorkingFormat(2, 48000), RecordingLimit::Bytes(64001), 64000},
        {"no limit, mono", kMono16k, RecordingLimit::None(), 0xFFFFFFFEull},
        {"no limit, stereo", WorkingFormat(2, 48000), RecordingLimit::None(), 0xFFFFFFFCull},
        {"no limit is not the value 0xFFFFFFFF", WorkingFormat(2, 8000),
         RecordingLimit::Bytes(0xFFFFFFFFull), 0xFFFFFFFCull},
        {"7 hours at 48 kHz stereo is capped", WorkingFormat(2, 48000),
         RecordingLimit::Bytes(7ull * 3600 * 192000), 0xFFFFFFFCull},
        {"a limit of 0 records nothing", kMono16k, RecordingLimit::Bytes(0), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LimitBytes(c.limit, c.format), c.bytes) << c.name;
    }
}

TEST(HDRecorder, StopsByItselfAtItsLimitWithExactlyThoseBytesOfTheInput) {
    struct Case {
        const char* name;
        SoundFormat format;
        uint64_t limitBytes;
        uint64_t fileBytes;
    };
    const Case cases[] = {
        {"64000 bytes at 32000 bytes per second", kMono16k, 64000, 64000},
        {"inside a buffer", kMono16k, 10001 * 2, 10001 * 2},
        {"stereo, a part frame asked for", WorkingFormat(2, 8000), 9999, 9996},
    };
    for (const Case& c : cases) {
        Rig rig(Ramp(100000), c.format);
        ASSERT_TRUE(rig.recorder.Start(rig.dir.Path(), RecordingLimit::Bytes(c.limitBytes)))
            << c.name << ": " << rig.recorder.GetErrorText();
        const std::string file = rig.recorder.GetFileName();
        EXPECT_EQ(std::filesystem::path(file).parent_path(), rig.dir.Path()) << c.name;
        EXPECT_EQ(std::filesystem::path(file).filename().string().substr(0, 3), "TXO") << c.name;
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0) << c.name;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << c.name;
        const uint64_t frameBytes = c.format.GetBlockAlign();
        // The buffer after the one that fills the limit ends the recording.
        const uint64_t buffers = c.limitBytes / (rig.BufferFrames() * frameBytes) + 1;
        for (uint64_t k = 0; k < buffers; ++k) {
            ASSERT_TRUE(rig.line->WaitUntilWaiting()) << c.name << ": buffer " << k;
            rig.line->Advance(rig.BufferFrames());
        }
        ASSERT_TRUE(rig.events.WaitFor(AudioCallbackParams::Ended)) << c.name;
        EXPECT_EQ(rig.events.Values(AudioCallbackParams::Ended),
                  std::vector<uint32_t>{static_cast<uint32_t>(c.fileBytes / frameBytes)})
            << c.name;
        EXPECT_TRUE(rig.recorder.Stop()) << c.name;
        EXPECT_FALSE(rig.recorder.Failed()) << c.name;
        EXPECT_EQ(rig.recorder.GetBytesWritten(), c.fileBytes) << c.name;
        EXPECT_EQ(rig.File(), rig.InputPrefix(c.fileBytes)) << c.name;
    }
}

TEST(HDRecorder, StopWithAStalledWriterLosesNothing) {
    struct Case {
        const char* name;
        uint32_t frames;  // recorded before Stop, while the writer is held
    };
    const Case cases[] = {
        {"four and a half buffers", 4 * kBufferFrames + kBufferFrames / 2},
        {"on a buffer boundary", 6 * kBufferFrames},
        {"nearly the whole ring", 31 * kBufferFrames + 7},
    };
    for (const Case& c : cases) {
        Rig rig(Ramp(40 * kBufferFrames));
        Gate gate;
        rig.recorder.SetDataCallback([&](const void*, uint32_t) { gate.Pass(); });
        ASSERT_TRUE(rig.recorder.Start(rig.dir.Path(), RecordingLimit::None())) << c.name;
        ASSERT_TRUE(rig.line->WaitUntilWaiting()) << c.name;
        gate.Close();
        rig.line->Advance(kBufferFrames);
        ASSERT_TRUE(gate.WriterWaiting()) << c.name;
        rig.line->Advance(c.frames - kBufferFrames);
        std::thread stopper([&] { EXPECT_TRUE(rig.recorder.Stop()) << c.name; });
        ASSERT_TRUE(rig.line->WaitUntilCaptureStopped()) << c.name;
        gate.Open();
        stopper.join();
        EXPECT_EQ(rig.File(), rig.InputPrefix(uint64_t{c.frames} * 2)) << c.name;
        EXPECT_EQ(rig.events.Values(AudioCallbackParams::Ended), std::vector<uint32_t>{c.frames})
            << c.name;
    }
}

TEST(HDRecorder, DataCallbackSeesEveryBlockForTheLevelMeter) {
    struct Case {
        const char* name;
        uint16_t channels;
        std::vector<int16_t> input;
        double level;  // per channel, for every block
        bool clipped;
    };
    // A sine at -20 dB has a mean square of 0.5 * 0.1^2 relative to full scale.
    const double minus20 = 10.0 * std::log10(0.005) + 45.0;
    std::vector<int16_t> square(4 * kBufferFrames);
    for (size_t i = 0; i < square.size(); ++i) {
        square[i] = (i / 8) % 2 ? int16_t{32767} : int16_t{-32768};
    }
    const Case cases[] = {
        {"-20 dB sine", 1, Sine(4 * kBufferFrames, 1, 3276.7, 1000, 16000), minus20, false},
        {"-20 dB sine, stereo", 2, Sine(4 * kBufferFrames, 2, 3276.7, 1000, 16000), minus20, false},
        {"full-scale square", 1, square, 10.0 * std::log10(1.0) + 45.0, true},
        {"silence", 1, std::vector<int16_t>(4 * kBufferFrames), 0.0, false},
    };
    for (const Case& c : cases) {
        const SoundFormat format = WorkingFormat(c.channels, 16000);
        Rig rig(c.input, format);
        std::mutex m;
        std::vector<BlockLevel> levels;
        rig.recorder.SetDataCallback([&](const void* data, uint32_t frames) {
            std::lock_guard l(m);
            levels.push_back(MeasureBlock(static_cast<const int16_t*>(data), frames, c.channels));
        });
        ASSERT_TRUE(rig.recorder.Start(rig.dir.Path(), RecordingLimit::None())) << c.name;
        rig.Record(4 * kBufferFrames, c.name);
        rig.recorder.Stop();
        std::lock_guard l(m);
        ASSERT_EQ(levels.size(), 4u) << c.name;
        for (const BlockLevel& b : levels) {
            for (uint16_t ch = 0; ch < c.channels; ++ch) {
                EXPECT_NEAR(b.level[ch], c.level, 0.01) << c.name << ", channel " << ch;
            }
            EXPECT_EQ(b.clipped, c.clipped) << c.name;
        }
    }
}

TEST(HDRecorder, LevelMeterOfOneBlock) {
    struct Case {
        const char* name;
        std::vector<int16_t> samples;
        uint16_t channels;
        double left, right;
        bool clipped;
    };
    std::vector<int16_t> oneLow(1000, 100);
    oneLow[500] = -32768;
    std::vector<int16_t> leftOnly(2000);
    for (size_t i = 0; i < leftOnly.size(); i += 2) {
        leftOnly[i] = 32767;
    }
    const Case cases[] = {
        {"one sample of -32768 clips", oneLow, 1,
         10.0 * std::log10((999.0 * 100 * 100 + 32768.0 * 32768) / (32767.0 * 32767) / 1000) + 45.0,
         0.0, true},
        {"a right channel of silence reads 0", leftOnly, 2, 45.0, 0.0, true},
    };
    for (const Case& c : cases) {
        const BlockLevel b = MeasureBlock(
            c.samples.data(), static_cast<uint32_t>(c.samples.size() / c.channels), c.channels);
        EXPECT_NEAR(b.level[0], c.left, 1e-9) << c.name;
        EXPECT_NEAR(b.level[1], c.right, 1e-9) << c.name;
        EXPECT_EQ(b.clipped, c.clipped) << c.name;
    }
}

TEST(HDRecorder, DeviceFailureKeepsWhatWasRecordedAndIsNotTheLimit) {
    Rig rig(Ramp(40 * kBufferFrames));
    ASSERT_TRUE(rig.recorder.Start(rig.dir.Path(), RecordingLimit::Bytes(64000)));
    rig.Record(3 * kBufferFrames + 250, "device failure");
    rig.line->Fail();
    ASSERT_TRUE(rig.events.WaitFor(AudioCallbackParams::Failed));
    EXPECT_TRUE(rig.events.Values(AudioCallbackParams::Ended).empty());
    EXPECT_TRUE(rig.recorder.Failed());
    EXPECT_NE(rig.recorder.GetErrorText().find("device"), std::string::npos)
        << rig.recorder.GetErrorText();
    EXPECT_TRUE(rig.recorder.Stop());
    EXPECT_EQ(rig.File(), rig.InputPrefix((3 * kBufferFrames + 250) * 2));
}

TEST(HDRecorder, FullDiskFailsAndKeepsThePartWritten) {
    struct Case {
        const char* name;
        rlim_t fileLimit;  // bytes a file may reach
        uint64_t kept;
    };
    const Case cases[] = {
        {"full after three buffers", 3 * kBufferFrames * 2, 3 * kBufferFrames * 2},
        {"full inside a frame", 2 * kBufferFrames * 2 + 1001, 2 * kBufferFrames * 2 + 1000},
    };
    for (const Case& c : cases) {
        Rig rig(Ramp(40 * kBufferFrames));
        ASSERT_TRUE(rig.recorder.Start(rig.dir.Path(), RecordingLimit::None())) << c.name;
        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = c.fileLimit;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        // The write of the buffer that passes the file limit fails.
        const uint64_t buffers = c.fileLimit / (kBufferFrames * 2) + 1;
        for (uint64_t k = 0; k < buffers; ++k) {
            ASSERT_TRUE(rig.line->WaitUntilWaiting()) << c.name << ": buffer " << k;
            rig.line->Advance(kBufferFrames);
        }
        const bool failed = rig.events.WaitFor(AudioCallbackParams::Failed);
        ::setrlimit(RLIMIT_FSIZE, &old);
        ::signal(SIGXFSZ, oldHandler);
        ASSERT_TRUE(failed) << c.name;
        EXPECT_TRUE(rig.events.Values(AudioCallbackParams::Ended).empty()) << c.name;
        EXPECT_TRUE(rig.recorder.Failed()) << c.name;
        EXPECT_EQ(rig.recorder.GetErrorCode(), EFBIG) << c.name;
        EXPECT_NE(rig.recorder.GetErrorText().find("could not be written"), std::string::npos)
            << c.name << ": " << rig.recorder.GetErrorText();
        rig.recorder.Stop();
        EXPECT_EQ(rig.recorder.GetBytesWritten(), c.kept) << c.name;
        EXPECT_EQ(rig.File(), rig.InputPrefix(c.kept)) << c.name;
    }
}

TEST(HDRecorder, StartFailuresLeaveNoFile) {
    struct Case {
        const char* name;
        SoundFormat format;
        bool missingFolder;
        bool refuseDevice;
    };
    const Case cases[] = {
        {"no such folder", kMono16k, true, false},
        {"the device refuses the format", kMono16k, false, true},
        {"8-bit recording",
         SoundFormat(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, 16000, 8), false, false},
    };
    for (const Case& c : cases) {
        TestAudioSystem system;
        testsupport::TempDir dir;
        if (c.refuseDevice) {
            system.RefuseFormat(AudioDirection::Capture, kDefaultAudioDevice,
                                ToDeviceFormat(c.format));
        }
        HDRecorder recorder(c.format, AudioInDevice(system, -1, kDefaultAudioDevice));
        const std::string folder = c.missingFolder ? dir.File("missing") : dir.Path();
        EXPECT_FALSE(recorder.Start(folder, RecordingLimit::None())) << c.name;
        EXPECT_FALSE(recorder.GetErrorText().empty()) << c.name;
        EXPECT_TRUE(recorder.GetFileName().empty()) << c.name;
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << c.name;
        EXPECT_FALSE(recorder.IsRecording()) << c.name;
    }
}
