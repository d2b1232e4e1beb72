#include "Platform/Audio/AlsaAudio.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Support/TestSupport.h"

// The ALSA backend on machines without a sound card: a private
// configuration in a test HOME defines the devices.

namespace {

const char* const kLongName = "tx_a_device_whose_name_is_longer_than_thirty_two_characters";

class AlsaSystem : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        home = new testsupport::TempDir();
        std::ofstream rc(home->File(".asoundrc"));
        rc << "pcm.tx_play { type file slave.pcm null file \"/dev/null\" format raw }\n"
           << "pcm.tx_out { type file slave.pcm null file \"/dev/null\" format raw\n"
           << "  hint { show on description \"Test output\" } }\n"
           << "pcm." << kLongName << " { type null }\n";
        rc.close();
        oldHome = getenv("HOME") != nullptr ? getenv("HOME") : "";
        setenv("HOME", home->Path().c_str(), 1);
        snd_config_update_free_global();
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

testsupport::TempDir* AlsaSystem::home = nullptr;
std::string AlsaSystem::oldHome;

std::vector<std::string> Names(const std::vector<AudioDeviceInfo>& list) {
    std::vector<std::string> names;
    for (const auto& d : list) {
        names.push_back(d.name);
    }
    return names;
}

}  // namespace

TEST_F(AlsaSystem, ListsDefaultFirstThenTheSameNamesAsAplay) {
    REQUIRE_TOOL("aplay");
    AlsaAudioSystem system;
    const testsupport::CommandResult listed =
        testsupport::Run("HOME=" + testsupport::Quote(home->Path()) + " aplay -L");
    ASSERT_EQ(listed.status, 0);
    std::vector<std::string> expected{"default"};
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] != ' ' && line != "default") {
            expected.push_back(line);
        }
    }
    const auto devices = system.ListDevices(AudioDirection::Playback);
    EXPECT_EQ(Names(devices), expected);
    ASSERT_FALSE(devices.empty());
    EXPECT_EQ(devices.front().name, "default");
    for (const auto& d : devices) {
        if (d.name == "tx_out") {
            EXPECT_EQ(d.description, "Test output");
        }
    }
    // Names are kept whole, however long.
    const auto names = Names(devices);
    EXPECT_NE(std::find(names.begin(), names.end(), kLongName), names.end());
    const auto capture = system.ListDevices(AudioDirection::Capture);
    EXPECT_EQ(capture.front().name, "default");
}

TEST_F(AlsaSystem, FormatQueriesOpenWithoutKeepingTheDevice) {
    AlsaAudioSystem system;
    struct Case {
        const char* name;
        std::string device;
        AudioDeviceFormat format;
        AudioFormatSupport expected;
    };
    const Case cases[] = {
        {"16-bit mono 16 kHz",
         "tx_play",
         {AudioSampleFormat::S16LE, 1, 16000},
         AudioFormatSupport::Supported},
        {"16-bit stereo 96 kHz",
         "tx_play",
         {AudioSampleFormat::S16LE, 2, 96000},
         AudioFormatSupport::Supported},
        {"no channels",
         "tx_play",
         {AudioSampleFormat::S16LE, 0, 16000},
         AudioFormatSupport::Refused},
        {"no such device",
         "tx_nowhere",
         {AudioSampleFormat::S16LE, 1, 16000},
         AudioFormatSupport::Refused},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(system.QueryFormat(AudioDirection::Playback, c.device, c.format), c.expected)
            << c.name;
    }
    // The query kept nothing open: the device opens at once afterwards.
    AlsaAudioDevice device(AudioDirection::Playback, "tx_play");
    EXPECT_TRUE(device.Open({AudioSampleFormat::S16LE, 1, 16000}, 800, 3)) << device.LastError();
}

TEST_F(AlsaSystem, DeviceWithoutCardOffersNoMixer) {
    AlsaAudioSystem system;
    EXPECT_EQ(system.OpenCaptureMixer("tx_play"), nullptr);
}

TEST(AlsaMixer, RecordingLineIsTheSwitchedOnCaptureElementElseCapture) {
    struct Case {
        const char* name;
        std::vector<CaptureElementInfo> elements;
        int expected;
    };
    const CaptureElementInfo master{"Master", false, false, false};
    const CaptureElementInfo capture{"Capture", true, true, false};
    const CaptureElementInfo micOn{"Mic", true, true, true};
    const CaptureElementInfo lineOff{"Line", true, true, false};
    const CaptureElementInfo noVolume{"Digital", false, true, true};
    const Case cases[] = {
        {"switched-on element wins", {master, capture, lineOff, micOn}, 3},
        {"Capture when nothing is switched on", {master, lineOff, capture}, 2},
        {"a switch without volume does not count", {noVolume, capture}, 1},
        {"nothing usable", {master, lineOff}, -1},
        {"no elements", {}, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseCaptureElement(c.elements), c.expected) << c.name;
    }
}

TEST(AlsaMixer, VolumeSpansTheElementsRange) {
    struct Case {
        const char* name;
        uint16_t value;
        long minimum, maximum, expected;
    };
    const Case cases[] = {
        {"lowest", 0, 0, 63, 0},
        {"highest", 65535, 0, 63, 63},
        {"half", 32768, 0, 100, 50},
        {"negative range", 65535, -4000, 1200, 1200},
        {"negative range bottom", 0, -4000, 1200, -4000},
        {"empty range", 1234, 7, 7, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleCaptureVolume(c.value, c.minimum, c.maximum), c.expected) << c.name;
    }
}

TEST(AlsaCapture, WiderSamplesBecomeSixteenBits) {
    struct Case {
        const char* name;
        AudioSampleFormat from;
        std::vector<uint8_t> in;
        std::vector<int16_t> expected;
    };
    auto floats = [](std::vector<float> v) {
        std::vector<uint8_t> b(v.size() * 4);
        std::memcpy(b.data(), v.data(), b.size());
        return b;
    };
    const Case cases[] = {
        {"32-bit keeps the upper half",
         AudioSampleFormat::S32LE,
         {0xFF, 0xFF, 0x34, 0x12, 0x00, 0x00, 0x00, 0x80},
         {0x1234, -32768}},
        {"24-bit keeps the upper two bytes",
         AudioSampleFormat::S24LE3,
         {0x99, 0x34, 0x12, 0x00, 0xFF, 0x7F},
         {0x1234, 32767}},
        {"float full scale saturates",
         AudioSampleFormat::FloatLE,
         floats({1.0f, -1.0f, 0.5f, 2.0f, -0.25f}),
         {32767, -32768, 16384, 32767, -8192}},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> out(c.expected.size());
        ConvertToS16(c.from, c.in.data(), out.size(), out.data());
        EXPECT_EQ(out, c.expected) << c.name;
    }
}
