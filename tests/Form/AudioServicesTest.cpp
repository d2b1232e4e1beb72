#include <gtest/gtest.h>

#include <cstring>

#include "Engine/File/SndFileType.h"
#include "Form/AudioServices.h"
#include "Form/Messages.h"
#include "Platform/Audio/TestAudio.h"
#include "Platform/Desktop/ScriptedMessageService.h"
#include "Settings/AppDefault.h"
#include "Support/TestSupport.h"

namespace ts = testsupport;

TEST(SystemDeviceCheck, TellsWhenADeviceIsMissingOrRefusesACommonFormat) {
    struct Case {
        const char* name;
        std::string outDevice, inDevice;
        bool refuseOutput48k, refuseInput8kStereo;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"both take every format", "default", "default", false, false, {}},
        {"output refuses 48 kHz", "default", "default", true, false, {Msg::k1009}},
        {"input refuses 8 kHz stereo", "default", "default", false, true, {Msg::k1010}},
        {"configured devices missing", "gone", "gone too", false, false, {Msg::k1009, Msg::k1010}},
    };
    for (const Case& c : cases) {
        TestAudioSystem system;
        if (c.refuseOutput48k) {
            system.RefuseFormat(AudioDirection::Playback, "default",
                                ToDeviceFormat(WorkingFormat(1, 48000)));
        }
        if (c.refuseInput8kStereo) {
            system.RefuseFormat(AudioDirection::Capture, "default",
                                ToDeviceFormat(WorkingFormat(2, 8000)));
        }
        TAppDefault settings(TAppDefault::kDefaultsOnly);
        settings.Audio.WaveOutDevice = c.outDevice;
        settings.Audio.WaveInDevice = c.inDevice;
        ScriptedMessageService messages;
        SystemDeviceCheck(system).Run(settings, messages);
        std::vector<std::string> shown;
        for (const auto& m : messages.shown) {
            EXPECT_EQ(m.kind, "information") << c.name;
            shown.push_back(m.text);
        }
        EXPECT_EQ(shown, c.expected) << c.name;
    }
}

// The open dialog's preview decodes any encoding to 16-bit samples: a µ-law
// file is heard as sox decodes it.
TEST(FilePreview, PlaysAnyEncodingAsLinearSamples) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    const std::string path = dir.File("u.wav");
    ASSERT_EQ(
        ts::Run("sox -n -r 8000 -c 1 -e u-law " + ts::Quote(path) + " synth 0.5 sine 300").status,
        0);
    TestAudioSystem system;
    FilePreview preview(system);
    ASSERT_TRUE(preview.IsAvailable());
    ASSERT_TRUE(preview.Play(path, kFileTypeWave, SoundFormat()));
    auto line = system.Line(AudioDirection::Playback, "default");
    ASSERT_TRUE(line->WaitUntilWaiting());
    line->Advance(4000);
    ASSERT_TRUE(line->WaitUntilWaiting());
    line->Advance(1);  // the silent end frame
    for (int i = 0; i < 200 && preview.IsPlaying(); ++i)
        ts::Run("sleep 0.01");
    preview.Stop();
    const auto heard = line->Heard();
    const auto expected = ts::SoxSamples16(path);
    ASSERT_EQ(heard.size(), expected.size() * 2 + 2);
    EXPECT_EQ(0, std::memcmp(heard.data(), expected.data(), expected.size() * 2));
    EXPECT_FALSE(preview.Play(dir.File("missing.wav"), kFileTypeWave, SoundFormat()));
}
