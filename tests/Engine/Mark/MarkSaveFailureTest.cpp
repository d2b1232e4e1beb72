// Mark files saved by a process that is killed, or on a disk that fills,
// in every type: the old file stays whole (or the new one is complete) and
// nothing half-written is left beside it. And mark files whose headers
// claim more than they hold, read under a memory limit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Mark/MarkFiles.h"
#include "Engine/Mark/MarkObject.h"
#include "Engine/Mark/MarkTestSupport.h"
#include "Support/MemoryLimitSupport.h"
#include "Support/SaveKillSupport.h"
#include "Support/TestSupport.h"

namespace {

namespace ts = testsupport;

struct Kind {
    const char* name;
    MarkFileKind kind;
    const char* file;
};

const Kind kKinds[] = {
    {".xk3", MarkFileKind::XK3, "take.xk3"},
    {".xk2", MarkFileKind::XK2, "take.xk2"},
    {"text marks", MarkFileKind::TextMarks, "take.mrk"},
    {"HTK", MarkFileKind::HTKLabels, "take.lab"},
    {"CSJ", MarkFileKind::CSJTranscript, "take.trn"},
    {"TextGrid", MarkFileKind::TextGrid, "take.TextGrid"},
};

void FillMarks(MarkObject& marks, uint32_t count, const std::string& label) {
    for (uint32_t i = 0; i < count; ++i) {
        marks.AddMark(static_cast<int32_t>(1 + i % 2), i * 160, label + std::to_string(i), 0,
                      false);
    }
}

bool Save(const std::string& path, MarkFileKind kind, MarkObject& marks, std::string& error) {
    std::vector<std::string> warnings;
    return SaveMarkFile(path, kind, marks, MarkFileOptions{}, error, warnings);
}

TEST(MarkSaveFailure, AKilledSaveLeavesTheOldFileOrTheNewOne) {
    for (const Kind& k : kKinds) {
        for (const bool named : {false, true}) {
            ts::TempDir dir;
            const std::string target = dir.File(k.file);
            std::string error;
            MarkObject old(marktest::Format(2));
            FillMarks(old, 3, "old");
            ASSERT_TRUE(Save(target, k.kind, old, error)) << k.name << ": " << error;
            const std::vector<uint8_t> oldBytes = ts::ReadFileBytes(target);

            MarkObject marks(marktest::Format(2));
            FillMarks(marks, 400, "new label ");
            const auto save = [&] {
                std::string why;
                return Save(target, k.kind, marks, why);
            };
            ASSERT_EQ(ts::RunSaveInChild(save, {}, named), ts::ChildEnd::Finished) << k.name;
            const std::vector<uint8_t> newBytes = ts::ReadFileBytes(target);
            ASSERT_NE(newBytes, oldBytes) << k.name;
            ts::KillSaveEverywhere(k.name, target, oldBytes, newBytes, save, named, 10);
        }
    }
}

TEST(MarkSaveFailure, AFullDiskFailsTheSaveWithAMessageAndKeepsTheOldFile) {
    for (const Kind& k : kKinds) {
        for (const bool named : {false, true}) {
            ts::TempDir dir;
            const std::string target = dir.File(k.file);
            std::string error;
            MarkObject old(marktest::Format(2));
            FillMarks(old, 3, "old");
            ASSERT_TRUE(Save(target, k.kind, old, error)) << k.name << ": " << error;
            const std::vector<uint8_t> oldBytes = ts::ReadFileBytes(target);

            MarkObject marks(marktest::Format(2));
            FillMarks(marks, 400, "new label ");
            ts::TempDir sizing;
            ASSERT_TRUE(Save(sizing.File(k.file), k.kind, marks, error)) << k.name;
            const uint64_t newBytes = ts::ReadFileBytes(sizing.File(k.file)).size();
            const auto failsWithMessage = [&] {
                std::string why;
                return !Save(target, k.kind, marks, why) && !why.empty();
            };
            ts::FillDiskEverywhere(k.name, target, oldBytes, newBytes, failsWithMessage, named);
        }
    }
}

// Binary mark files whose counts claim billions of records, and text files
// with lines that claim as much, read in a child limited to 256 MiB: each
// is refused or read for what it holds.
TEST(MarkSaveFailure, LyingCountsAreReadWithinMemoryBoundedByTheFile) {
    if (!ts::kCanLimitAddressSpace) {
        GTEST_SKIP() << "the sanitizers' shadow memory rules out an address space limit";
    }
    struct Case {
        const char* name;
        MarkFileKind kind;
        std::vector<uint8_t> bytes;
    };
    const auto binary = [](uint32_t version, bool withHeaderSize) {
        std::vector<uint8_t> b;
        ts::PutText(b, "XMRK");
        ts::PutLE(b, version, 4);
        if (withHeaderSize) {
            ts::PutLE(b, 16, 4);
        }
        ts::PutLE(b, 0xFFFFFFFFu, 4);  // colour records
        ts::PutLE(b, 0xFFFFFFFFu, 4);  // mark records
        ts::PutLE(b, 1, 2);
        ts::PutLE(b, 16000, 4);
        ts::PutLE(b, 16, 2);
        ts::PutLE(b, 0, 4);  // the start of one colour record, cut short
        return b;
    };
    const std::string grid =
        "File type = \"ooTextFile\"\nObject class = \"TextGrid\"\n\n0\n1\n<exists>\n"
        "2000000000\n\"IntervalTier\"\n\"w\"\n0\n1\n2000000000\n0\n1\n\"x\"\n";
    const Case cases[] = {
        {".xk3", MarkFileKind::XK3, binary(0x00010000, true)},
        {".xk2", MarkFileKind::XK2, binary(2, false)},
        {".xmk", MarkFileKind::XMK, binary(1, false)},
        {"TextGrid", MarkFileKind::TextGrid, std::vector<uint8_t>(grid.begin(), grid.end())},
    };
    ts::TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.File("lying");
        ASSERT_TRUE(ts::WriteFileBytes(path, c.bytes)) << c.name;
        const std::string end = ts::RunWithMemoryLimit([&] {
            MarkObject marks(marktest::Format(1));
            std::string error;
            std::vector<std::string> warnings;
            LoadMarkFile(path, c.kind, marks, MarkFileOptions{}, error, warnings);
            return marks.Count() <= 1;
        });
        EXPECT_EQ(end, "ok") << c.name;
    }
}

}  // namespace
