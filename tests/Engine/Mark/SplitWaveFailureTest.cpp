// A cut at marks killed at many points, or run into a disk that fills: the
// piece it replaces stays whole (or the new one is complete) and nothing
// half-written is left beside it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Mark/MarkObject.h"
#include "Engine/Mark/SplitWave.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveTestDoubles.h"
#include "Support/SaveKillSupport.h"
#include "Support/TestSupport.h"

namespace {

namespace ts = testsupport;

// One period mark over most of a sound of `frames`, cut into one file of
// `type` in `folder`.
struct OneCut {
    OneCut(const std::string& folder, SplitFileType type, const char* extension, uint32_t frames) {
        FillRamp(wave, 1, frames);
        marks = std::make_unique<MarkObject>(wave.GetWorkingFormat());
        marks->AddMark(0, 100, "", 0, false)->SetLength(frames - 200);
        split.SetMode(SplitMode::PeriodMarks);
        split.SetFolder(folder);
        split.SetBaseName("cut");
        split.SetExtension(extension);
        split.SetFileType(type);
    }
    bool Run() {
        int32_t files = 0;
        uint64_t bytes = 0;
        return split.Run(wave, *marks, false, files, bytes);
    }
    Wave wave;
    std::unique_ptr<MarkObject> marks;
    CSplitWave split;
};

struct Case {
    const char* name;
    SplitFileType type;
    const char* extension;
};

const Case kCases[] = {
    {"WAV cut", SplitFileType::Wave, "wav"},
    {"AIFF cut", SplitFileType::Aiff, "aiff"},
    {"AU cut", SplitFileType::AU, "au"},
};
// (NSP pieces hold the time they were written, so two writes of the same
// cut may differ; the comparison of whole files needs types that do not.)

TEST(SplitWaveFailure, AKilledCutLeavesTheOldPieceOrTheNewOne) {
    for (const Case& c : kCases) {
        for (const bool named : {false, true}) {
            ts::TempDir dir;
            OneCut old(dir.Path(), c.type, c.extension, 2000);
            ASSERT_TRUE(old.Run()) << c.name << ": " << old.split.GetErrorText();
            const std::string target = old.split.FileName(1);
            const std::vector<uint8_t> oldBytes = ts::ReadFileBytes(target);

            OneCut cut(dir.Path(), c.type, c.extension, 30000);
            const auto save = [&] { return cut.Run(); };
            ASSERT_EQ(ts::RunSaveInChild(save, {}, named), ts::ChildEnd::Finished) << c.name;
            const std::vector<uint8_t> newBytes = ts::ReadFileBytes(target);
            ASSERT_NE(newBytes, oldBytes) << c.name;
            ts::KillSaveEverywhere(c.name, target, oldBytes, newBytes, save, named, 10);
        }
    }
}

TEST(SplitWaveFailure, AFullDiskFailsTheCutWithAMessageAndKeepsTheOldPiece) {
    for (const Case& c : kCases) {
        for (const bool named : {false, true}) {
            ts::TempDir dir;
            OneCut old(dir.Path(), c.type, c.extension, 2000);
            ASSERT_TRUE(old.Run()) << c.name << ": " << old.split.GetErrorText();
            const std::string target = old.split.FileName(1);
            const std::vector<uint8_t> oldBytes = ts::ReadFileBytes(target);

            ts::TempDir sizing;
            OneCut sized(sizing.Path(), c.type, c.extension, 30000);
            ASSERT_TRUE(sized.Run()) << c.name;
            const uint64_t newBytes = ts::ReadFileBytes(sized.split.FileName(1)).size();

            OneCut cut(dir.Path(), c.type, c.extension, 30000);
            const auto failsWithMessage = [&] {
                return !cut.Run() && !cut.split.GetErrorText().empty();
            };
            ts::FillDiskEverywhere(c.name, target, oldBytes, newBytes, failsWithMessage, named);
        }
    }
}

}  // namespace
