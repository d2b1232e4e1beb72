// F0 and formant files saved by a process that is killed, or on a disk
// that fills: the old file stays whole (or the new one is complete) and
// nothing half-written is left beside it. And files whose headers claim
// more frames than they hold, read under a memory limit.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/Analysis/FZeroFile.h"
#include "Engine/Analysis/FormantAnalyze.h"
#include "Support/MemoryLimitSupport.h"
#include "Support/SaveKillSupport.h"
#include "Support/TestSupport.h"

namespace {

namespace ts = testsupport;

FZeroFileContents FZeroTrack(uint32_t frames) {
    FZeroFileContents contents;
    contents.frameShiftMs = 10;
    for (uint32_t i = 0; i < frames; ++i) {
        FZeroRecordType r;
        r.f0 = i % 3 == 0 ? FZeroRecordType::kNoF0 : 100.0f + static_cast<float>(i % 50);
        r.flag = static_cast<int8_t>(i % 3 == 0 ? 0 : 1);
        r.timeMs = static_cast<int32_t>(i * 10);
        contents.records[0].push_back(r);
    }
    return contents;
}

void FillFormants(TFormantAnalyze& formants, uint32_t frames) {
    formants.SetFrameShiftMs(5);
    formants.Resize(frames);
    for (uint32_t i = 0; i < frames; ++i) {
        for (uint32_t j = 0; j < 4; ++j) {
            formants.SetFormant(i, j, {500.0f * (j + 1) + static_cast<float>(i % 7), 60.0f});
        }
        formants.SetError(i, 0.5f);
    }
}

// Each kind of file: a save of a small track (the old file) and of a
// larger one, true for a save that succeeded with no message.
struct Kind {
    const char* name;
    const char* file;
    std::function<bool(const std::string& path, uint32_t frames, std::string& error)> save;
};

const Kind kKinds[] = {
    {"F0 binary", "take.xf0",
     [](const std::string& path, uint32_t frames, std::string& error) {
         return WriteFZeroBinary(path, FZeroTrack(frames), error);
     }},
    {"F0 text", "take.txt",
     [](const std::string& path, uint32_t frames, std::string& error) {
         return WriteFZeroText(path, FZeroTrack(frames), error);
     }},
    {"formant binary", "take.xfn",
     [](const std::string& path, uint32_t frames, std::string& error) {
         TFormantAnalyze formants(nullptr);
         FillFormants(formants, frames);
         const bool ok = formants.SaveBinary(path);
         error = formants.GetErrorText();
         return ok;
     }},
    {"formant text", "take.txt",
     [](const std::string& path, uint32_t frames, std::string& error) {
         TFormantAnalyze formants(nullptr);
         FillFormants(formants, frames);
         const bool ok = formants.SaveText(path, true);
         error = formants.GetErrorText();
         return ok;
     }},
};

TEST(AnalysisFileFailure, AKilledSaveLeavesTheOldFileOrTheNewOne) {
    for (const Kind& k : kKinds) {
        for (const bool named : {false, true}) {
            ts::TempDir dir;
            const std::string target = dir.File(k.file);
            std::string error;
            ASSERT_TRUE(k.save(target, 5, error)) << k.name << ": " << error;
            const std::vector<uint8_t> oldBytes = ts::ReadFileBytes(target);
            const auto save = [&] {
                std::string why;
                return k.save(target, 2000, why);
            };
            ASSERT_EQ(ts::RunSaveInChild(save, {}, named), ts::ChildEnd::Finished) << k.name;
            const std::vector<uint8_t> newBytes = ts::ReadFileBytes(target);
            ASSERT_NE(newBytes, oldBytes) << k.name;
            ts::KillSaveEverywhere(k.name, target, oldBytes, newBytes, save, named, 10);
        }
    }
}

TEST(AnalysisFileFailure, AFullDiskFailsTheSaveWithAMessageAndKeepsTheOldFile) {
    for (const Kind& k : kKinds) {
        for (const bool named : {false, true}) {
            ts::TempDir dir;
            const std::string target = dir.File(k.file);
            std::string error;
            ASSERT_TRUE(k.save(target, 5, error)) << k.name << ": " << error;
            const std::vector<uint8_t> oldBytes = ts::ReadFileBytes(target);
            ts::TempDir sizing;
            ASSERT_TRUE(k.save(sizing.File(k.file), 2000, error)) << k.name;
            const uint64_t newBytes = ts::ReadFileBytes(sizing.File(k.file)).size();
            const auto failsWithMessage = [&] {
                std::string why;
                return !k.save(target, 2000, why) && !why.empty();
            };
            ts::FillDiskEverywhere(k.name, target, oldBytes, newBytes, failsWithMessage, named);
        }
    }
}

// Headers and count lines that claim up to billions of frames over a few
// bytes, read in a child limited to 256 MiB: each file is refused or read
// for what it holds.
TEST(AnalysisFileFailure, LyingCountsAreReadWithinMemoryBoundedByTheFile) {
    if (!ts::kCanLimitAddressSpace) {
        GTEST_SKIP() << "the sanitizers' shadow memory rules out an address space limit";
    }
    std::vector<uint8_t> f0;
    ts::PutText(f0, "F0DT");
    ts::PutLE(f0, 0x0100, 2);
    ts::PutLE(f0, 0xFFFF, 2);  // a header size past the end
    ts::PutLE(f0, 1, 2);
    ts::PutLE(f0, 10, 2);
    ts::PutLE(f0, 0xFFFFFFFFu, 4);
    std::vector<uint8_t> f0Records(f0.begin(), f0.end());
    f0Records[6] = 8;
    f0Records[7] = 0;
    std::vector<uint8_t> xfn;
    ts::PutText(xfn, "FNDT");
    ts::PutLE(xfn, 0x0100, 4);
    ts::PutLE(xfn, 5, 4);
    ts::PutLE(xfn, 0xFFFFFFFFu, 4);
    ts::PutLE(xfn, 0, 4);
    const auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::function<bool(const std::string&)> read;  // true when nothing beyond the file
    };
    const auto readF0 = [](const std::string& path) {
        FZeroFileContents contents;
        std::string error;
        return !ReadFZeroBinary(path, contents, error) || contents.records[0].size() <= 1;
    };
    const auto readFormantBinary = [](const std::string& path) {
        TFormantAnalyze formants(nullptr);
        return !formants.LoadBinary(path) || formants.GetCount() <= 1;
    };
    const auto readFormantText = [](const std::string& path) {
        TFormantAnalyze formants(nullptr);
        return !formants.LoadText(path) || formants.GetCount() <= 1;
    };
    const Case cases[] = {
        {"F0 binary, header size past the end", f0, readF0},
        {"F0 binary, record count", f0Records, readF0},
        {"formant binary, frame count", xfn, readFormantBinary},
        {"formant text, the largest count",
         text("FrameShift = 1\nCount = 86400000\n----\nmsec\tF1\tF2\tF3\tF4\n0\t1\t2\t3\t4\n"),
         readFormantText},
    };
    ts::TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.File("lying");
        ASSERT_TRUE(ts::WriteFileBytes(path, c.bytes)) << c.name;
        EXPECT_EQ(ts::RunWithMemoryLimit([&] { return c.read(path); }), "ok") << c.name;
    }
}

}  // namespace
