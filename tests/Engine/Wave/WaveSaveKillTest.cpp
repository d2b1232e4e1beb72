#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/File/SndFileType.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveTestDoubles.h"
#include "Support/SaveKillSupport.h"
#include "Support/TestSupport.h"

namespace ts = testsupport;

namespace {

// A save of a sound and an export of a selection, each in every file type
// that writes a header after the samples, killed at many points: the
// target is the old file or the complete new one, and nothing else stays.
TEST(WaveSaveKillTest, AKilledSaveOrExportLeavesTheOldFileOrTheNewOne) {
    struct Case {
        const char* name;
        int type;
        const char* file;
        bool selection;
    };
    const Case kCases[] = {
        {"WAV save", kFileTypeWave, "take.wav", false},
        {"AIFF save", kFileTypeAiff, "take.aiff", false},
        {"AU export of a selection", kFileTypeAU, "part.au", true},
        {"WAV export of a selection", kFileTypeWave, "part.wav", true},
    };
    for (const Case& c : kCases) {
        for (const bool named : {false, true}) {
            ts::TempDir dir;
            const std::string target = dir.File(c.file);
            Wave old;
            FillRamp(old, 1, 3000);
            ASSERT_TRUE(old.SaveFile(target, c.type, old.GetWorkingFormat())) << c.name;
            const std::vector<uint8_t> oldBytes = ts::ReadFileBytes(target);

            Wave wave;
            FillRamp(wave, 2, 40000);
            const Scope scope = c.selection ? Scope(1000, 30000) : Scope(0, wave.FrameCount());
            const auto save = [&] {
                return c.selection
                           ? wave.WriteFile(target, c.type, wave.GetWorkingFormat(), scope, 0)
                           : wave.SaveFile(target, c.type, wave.GetWorkingFormat());
            };
            ASSERT_EQ(ts::RunSaveInChild(save, {}, named), ts::ChildEnd::Finished) << c.name;
            const std::vector<uint8_t> newBytes = ts::ReadFileBytes(target);
            ASSERT_NE(newBytes, oldBytes) << c.name;
            ts::KillSaveEverywhere(c.name, target, oldBytes, newBytes, save, named, 12);
        }
    }
}

}  // namespace
