#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Platform/System/SafeSave.h"
#include "Support/SaveKillSupport.h"
#include "Support/TestSupport.h"

namespace ts = testsupport;

namespace {

std::vector<uint8_t> Pattern(size_t bytes, uint8_t seed) {
    std::vector<uint8_t> data(bytes);
    for (size_t i = 0; i < bytes; ++i) {
        data[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
    }
    return data;
}

// The two ways contents reach a save: its own checked writes, and a
// writer that opens the temporary path by name.
bool SaveByWrites(const std::string& target, const std::vector<uint8_t>& data) {
    SafeSave save(target);
    if (!save.Begin()) {
        return false;
    }
    constexpr size_t kChunk = 4096;
    for (size_t at = 0; at < data.size(); at += kChunk) {
        if (!save.Write(data.data() + at, std::min(kChunk, data.size() - at))) {
            return false;
        }
    }
    return save.Commit();
}

bool SaveByPath(const std::string& target, const std::vector<uint8_t>& data) {
    SafeSave save(target);
    if (!save.Begin()) {
        return false;
    }
    std::FILE* file = std::fopen(save.TemporaryPath().c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    std::setvbuf(file, nullptr, _IOFBF, 8192);
    const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    return std::fclose(file) == 0 && written && save.Commit();
}

TEST(SafeSaveKillTest, AKilledSaveLeavesTheOldFileOrTheNewOne) {
    const std::vector<uint8_t> oldBytes = Pattern(100000, 1);
    const std::vector<uint8_t> newBytes = Pattern(300000, 2);
    for (const bool named : {false, true}) {
        ts::TempDir dir;
        const std::string target = dir.File("data.bin");
        ts::KillSaveEverywhere(
            "own writes", target, oldBytes, newBytes,
            [&] { return SaveByWrites(target, newBytes); }, named);
        ts::KillSaveEverywhere(
            "writer by path", target, oldBytes, newBytes,
            [&] { return SaveByPath(target, newBytes); }, named);
    }
}

TEST(SafeSaveKillTest, OnlyOurOwnDayOldTemporaryFilesAreRemoved) {
    ts::TempDir dir;
    struct Case {
        const char* name;
        bool aged;
        bool removed;
    };
    const Case kCases[] = {
        {".take.wav.tessivox-Ab12Cd", true, true},    // a killed save's, a day old
        {".other.txt.tessivox-zzzzzz", true, true},   // of another target in the folder
        {".take.wav.tessivox-Xy34Zw", false, false},  // may belong to a save running now
        {".take.wav.backup", true, false},            // the user's own
        {".take.wav.tessivox-short", true, false},    // not our pattern
        {"take.wav.tessivox-Ab12Cd", true, false},    // not hidden: not ours
    };
    for (const Case& c : kCases) {
        ASSERT_TRUE(ts::WriteFileBytes(dir.File(c.name), {'x'})) << c.name;
        if (c.aged) {
            ASSERT_TRUE(ts::Age(dir.File(c.name), 25 * 60 * 60)) << c.name;
        }
    }
    // An aged folder of our pattern is left alone too.
    ASSERT_EQ(::mkdir(dir.File(".dir.tessivox-AAAAAA").c_str(), 0700), 0);
    ASSERT_TRUE(ts::Age(dir.File(".dir.tessivox-AAAAAA"), 25 * 60 * 60));

    for (const bool named : {false, true}) {
        SafeSave::ForceNamedTemporaryFiles(named);
        const bool saved = SaveByWrites(dir.File("take.wav"), {'n', 'e', 'w'});
        SafeSave::ForceNamedTemporaryFiles(false);
        ASSERT_TRUE(saved);
    }
    for (const Case& c : kCases) {
        EXPECT_EQ(access(dir.File(c.name).c_str(), F_OK) != 0, c.removed) << c.name;
    }
    EXPECT_EQ(access(dir.File(".dir.tessivox-AAAAAA").c_str(), F_OK), 0);
    EXPECT_EQ(ts::ReadFileBytes(dir.File("take.wav")), (std::vector<uint8_t>{'n', 'e', 'w'}));
}

TEST(SafeSaveKillTest, TheUnnamedFileIsUsedWhereTheFilesystemHasIt) {
    ts::TempDir dir;
    SafeSave save(dir.File("out.wav"));
    ASSERT_TRUE(save.Begin()) << save.GetErrorText();
    // While the contents are written, the folder holds no new name.
    EXPECT_EQ(save.TemporaryPath().rfind("/proc/", 0), 0u) << save.TemporaryPath();
    EXPECT_EQ(ts::FolderNames(dir.Path()), std::vector<std::string>{});
    EXPECT_EQ(save.ForMessage("cannot write " + save.TemporaryPath() + ": full"),
              "cannot write " + dir.File("out.wav") + ": full");
    // A program of ours writes it by that path too.
    ASSERT_EQ(ts::Run("printf abc > " + ts::Quote(save.TemporaryPath())).status, 0);
    ASSERT_TRUE(save.Commit()) << save.GetErrorText();
    EXPECT_EQ(ts::FolderNames(dir.Path()), std::vector<std::string>{"out.wav"});
    EXPECT_EQ(ts::ReadFileBytes(dir.File("out.wav")), (std::vector<uint8_t>{'a', 'b', 'c'}));
    EXPECT_FALSE(save.Commit());  // once only

    SafeSave::ForceNamedTemporaryFiles(true);
    SafeSave named(dir.File("out.wav"));
    const bool begun = named.Begin();
    SafeSave::ForceNamedTemporaryFiles(false);
    ASSERT_TRUE(begun) << named.GetErrorText();
    const std::string shown = std::filesystem::path(named.TemporaryPath()).filename().string();
    EXPECT_TRUE(ts::IsOurTemporaryName(shown, "out.wav")) << shown;
    EXPECT_EQ(ts::OtherNames(dir.Path(), "out.wav"), std::vector<std::string>{shown});
}

}  // namespace
