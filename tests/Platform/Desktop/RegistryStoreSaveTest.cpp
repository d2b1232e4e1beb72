#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Platform/Desktop/RegistryStore.h"
#include "Support/SaveKillSupport.h"
#include "Support/TestSupport.h"

namespace ts = testsupport;

namespace {

constexpr char kKey[] = "Software\\Norvale\\Tessivox 8\\Preference\\WaveView";

bool WriteValues(const std::string& path, int first, int count) {
    RegistryStore store(path);
    auto key = store.OpenKey(kKey, true);
    if (key == nullptr) {
        return false;
    }
    for (int i = first; i < first + count; ++i) {
        key->WriteString("Value" + std::to_string(i),
                         std::string(40, static_cast<char>('a' + i % 26)));
    }
    return store.Flush();
}

// The settings file written by a process killed mid-flush: the old file or
// the new one, and nothing beside it.
TEST(RegistryStoreSaveTest, AKilledFlushLeavesTheOldFileOrTheNewOne) {
    for (const bool named : {false, true}) {
        ts::TempDir dir;
        const std::string path = dir.File("Tessivox 8.conf");
        ASSERT_TRUE(WriteValues(path, 0, 20));
        const std::vector<uint8_t> oldBytes = ts::ReadFileBytes(path);
        const auto save = [&] { return WriteValues(path, 20, 400); };
        ASSERT_EQ(ts::RunSaveInChild(save, {}, named), ts::ChildEnd::Finished);
        const std::vector<uint8_t> newBytes = ts::ReadFileBytes(path);
        ASSERT_GT(newBytes.size(), oldBytes.size());
        ts::KillSaveEverywhere("settings", path, oldBytes, newBytes, save, named);
    }
}

// Two stores open on one file, as two of our processes: each flush keeps
// what the other wrote, and a deletion stays deleted.
TEST(RegistryStoreSaveTest, FlushesOfTwoStoresKeepEachOthersValues) {
    ts::TempDir dir;
    const std::string path = dir.File("Tessivox 8.conf");
    {
        RegistryStore store(path);
        store.OpenKey("Software\\Old", true)->WriteInteger("Gone", 1);
        store.OpenKey("Software\\Kept", true)->WriteInteger("Stays", 2);
        ASSERT_TRUE(store.Flush()) << store.GetErrorText();
    }
    RegistryStore first(path);
    RegistryStore second(path);
    first.OpenKey("Software\\First", true)->WriteInteger("A", 10);
    ASSERT_TRUE(second.DeleteKey("Software\\Old"));
    second.OpenKey("Software\\Second", true)->WriteInteger("B", 20);
    ASSERT_TRUE(first.Flush()) << first.GetErrorText();
    ASSERT_TRUE(second.Flush()) << second.GetErrorText();
    // A flush from a forked process, as another instance would.
    const pid_t child = ::fork();
    if (child == 0) {
        RegistryStore other(path);
        other.OpenKey("Software\\Third", true)->WriteInteger("C", 30);
        ::_exit(other.Flush() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    first.OpenKey("Software\\First", true)->WriteInteger("A2", 11);
    ASSERT_TRUE(first.Flush()) << first.GetErrorText();

    RegistryStore reread(path);
    struct Case {
        const char* key;
        const char* name;
        int32_t value;  // 0: must be missing
    };
    const Case kCases[] = {
        {"Software\\Kept", "Stays", 2}, {"Software\\First", "A", 10}, {"Software\\First", "A2", 11},
        {"Software\\Second", "B", 20},  {"Software\\Third", "C", 30}, {"Software\\Old", "Gone", 0},
    };
    for (const Case& c : kCases) {
        auto key = reread.OpenKey(c.key, true);
        int32_t value = 0;
        EXPECT_EQ(key->ReadInteger(c.name, value), c.value != 0) << c.key << "\\" << c.name;
        EXPECT_EQ(value, c.value) << c.key << "\\" << c.name;
    }
    EXPECT_EQ(ts::FolderNames(dir.Path()), std::vector<std::string>{"Tessivox 8.conf"});
}

TEST(RegistryStoreSaveTest, DeletingAValueLeavesASubkeyOfTheSameName) {
    ts::TempDir dir;
    const std::string path = dir.File("Tessivox 8.conf");
    RegistryStore store(path);
    store.OpenKey("Software\\Audio", true)->WriteInteger("Device", 1);
    store.OpenKey("Software\\Audio\\Device", true)->WriteInteger("Rate", 16000);
    ASSERT_TRUE(store.OpenKey("Software\\Audio", false)->DeleteValue("Device"));
    ASSERT_TRUE(store.Flush()) << store.GetErrorText();
    RegistryStore reread(path);
    int32_t rate = 0;
    EXPECT_TRUE(reread.OpenKey("Software\\Audio\\Device", false)->ReadInteger("Rate", rate));
    EXPECT_EQ(rate, 16000);
    EXPECT_FALSE(reread.OpenKey("Software\\Audio", true)->ValueExists("Device"));
}

}  // namespace
