#include <alsa/asoundlib.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "Engine/Audio/AudioIn.h"
#include "Engine/Audio/AudioOut.h"
#include "Engine/Audio/AudioTestSupport.h"
#include "Engine/Stream/SoundMemoryStream.h"
#include "Support/TestSupport.h"

// Playback and recording through the ALSA backend on the machines'
// missing sound card: a private configuration in a test HOME defines file
// devices over the null device. These devices do not keep time, so only
// the bytes are checked here; timing is tested on the driven clock.

using audiotest::Bytes;
using audiotest::EventRecorder;
using audiotest::LimitedSink;
using audiotest::Ramp;

namespace {

class AlsaFileDevices : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        home = new testsupport::TempDir();
        const std::string& dir = home->Path();
        std::ofstream rc(dir + "/.asoundrc");
        rc << "pcm.tx_play { type file slave.pcm null file \"" << dir
           << "/play.raw\" format raw }\n"
           << "pcm.tx_rec { type file slave.pcm null file \"/dev/null\" infile \"" << dir
           << "/in.raw\" format raw }\n";
        rc.close();
        oldHome = getenv("HOME") != nullptr ? getenv("HOME") : "";
        setenv("HOME", dir.c_str(), 1);
        snd_config_update_free_global();  // read the configuration anew
    }
    static void TearDownTestSuite() {
        setenv("HOME", oldHome.c_str(), 1);
        snd_config_update_free_global();
        delete home;
        home = nullptr;
    }

    static testsupport::TempDir* home;
    static std::string oldHome;
};

testsupport::TempDir* AlsaFileDevices::home = nullptr;
std::string AlsaFileDevices::oldHome;

}  // namespace

TEST_F(AlsaFileDevices, PlaysTheSoundFollowedByOneSilentFrame) {
    struct Case {
        const char* name;
        uint16_t channels;
        uint32_t rate;
        uint32_t frames;
    };
    const Case cases[] = {
        {"mono 16 kHz, several rings", 1, 16000, 16000 * 3 + 17},
        {"stereo 44.1 kHz, part of a buffer", 2, 44100, 1000},
        {"empty sound", 1, 8000, 0},
    };
    for (const Case& c : cases) {
        const SoundFormat format = WorkingFormat(c.channels, c.rate);
        const auto samples = Ramp(static_cast<size_t>(c.frames) * c.channels);
        SoundMemoryStream sound(format);
        if (c.frames > 0) {
            ASSERT_TRUE(sound.Write(samples.data(), c.frames, nullptr)) << c.name;
            ASSERT_TRUE(sound.Seek(0, 0)) << c.name;
        }
        std::remove(home->File("play.raw").c_str());
        {
            EventRecorder events;
            AudioOut out(format, AudioOutDevice(SystemAudio(), 0, "tx_play"));
            out.AddCallback(events.Binding());
            ASSERT_TRUE(out.Open(static_cast<uint32_t>(format.SecondsToBytes(0.2)), 3))
                << c.name << ": " << out.LastError();
            ASSERT_TRUE(out.Start(&sound)) << c.name;
            ASSERT_TRUE(events.WaitFor(AudioCallbackParams::Ended)) << c.name;
            EXPECT_EQ(events.Values(AudioCallbackParams::Ended), std::vector<uint32_t>{c.frames})
                << c.name;
        }
        auto expected = Bytes(samples);
        expected.insert(expected.end(), format.GetBlockAlign(), 0);
        EXPECT_EQ(testsupport::ReadFileBytes(home->File("play.raw")), expected) << c.name;
    }
}

TEST_F(AlsaFileDevices, RecordsTheDevicesSoundByteForByte) {
    REQUIRE_TOOL("sox");
    struct Case {
        const char* name;
        uint16_t channels;
        uint32_t rate;
        uint32_t frames;  // the sink's limit
    };
    const Case cases[] = {
        {"mono 16 kHz, 2 s", 1, 16000, 32000},
        {"stereo 48 kHz, a limit inside a buffer", 2, 48000, 30001},
    };
    for (const Case& c : cases) {
        const std::string in = home->File("in.raw");
        ASSERT_EQ(testsupport::Run("sox -n -r " + std::to_string(c.rate) + " -b 16 -c " +
                                   std::to_string(c.channels) + " -e signed -t raw " +
                                   testsupport::Quote(in) + " synth 3 sine 1000 sine 440 vol -20dB")
                      .status,
                  0)
            << c.name;
        const auto source = testsupport::ReadFileBytes(in);
        const SoundFormat format = WorkingFormat(c.channels, c.rate);
        EventRecorder events;
        LimitedSink sink(format, c.frames);
        AudioIn rec(format, AudioInDevice(SystemAudio(), 0, "tx_rec"));
        rec.AddCallback(events.Binding());
        ASSERT_TRUE(rec.Open(format.GetBytesPerSecond() / 8, 32)) << c.name << rec.LastError();
        ASSERT_TRUE(rec.Start(&sink)) << c.name;
        ASSERT_TRUE(events.WaitFor(AudioCallbackParams::Ended) ||
                    events.WaitFor(AudioCallbackParams::Failed))
            << c.name;
        EXPECT_EQ(events.Values(AudioCallbackParams::Ended), std::vector<uint32_t>{c.frames})
            << c.name << ": " << rec.LastError();
        rec.Close();
        const size_t bytes = static_cast<size_t>(c.frames) * format.GetBlockAlign();
        ASSERT_GE(source.size(), bytes) << c.name;
        const std::vector<uint8_t> expected(source.begin(), source.begin() + bytes);
        const uint8_t* got = sink.GetBuffer();
        EXPECT_EQ(std::vector<uint8_t>(got, got + sink.GetLength() * format.GetBlockAlign()),
                  expected)
            << c.name;
    }
}
