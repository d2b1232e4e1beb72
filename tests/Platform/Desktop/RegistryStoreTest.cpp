#include "Platform/Desktop/RegistryStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "Support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Every test runs with its own configuration folder, so nothing reaches the
// real user's settings; the store caches files per path, so a file is
// re-read from disk only by copying it to a fresh path.
class RegistryStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    std::string FreshPath() { return dir.File("copy" + std::to_string(++copies) + ".conf"); }
    std::string CopyOf(const std::string& path) {
        const std::string copy = FreshPath();
        fs::copy_file(path, copy);
        return copy;
    }

    testsupport::TempDir dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    int copies = 0;
};

constexpr char kKey[] = "Software\\Norvale\\Tessivox 8\\Preference\\WaveView";

TEST_F(RegistryStoreTest, EveryTypeRoundTripsThroughTheFile) {
    const std::vector<int32_t> integers = {
        0, 1, -1, -32768, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    const std::vector<double> reals = {1.2,      -0.0, 1e300,
                                       4.9e-324, -2.5, std::numeric_limits<double>::infinity()};
    const std::vector<std::string> texts = {
        "",           "HAMMING",  "ピーク強調", "a\"b\\c\nd\te",
        "x=y;z, [k]", "\x01\x7f", " padded  ",  "dword:00000001"};
    const std::vector<std::vector<uint8_t>> binaries = {{}, {1, 2, 3}, {0, 255, 16, 0, 0, 0, 0, 1}};
    const std::string path = FreshPath();
    {
        RegistryStore store(path);
        auto key = store.OpenKey(kKey, true);
        ASSERT_NE(key, nullptr);
        for (size_t i = 0; i < integers.size(); ++i) {
            ASSERT_TRUE(key->WriteInteger("I" + std::to_string(i), integers[i]));
        }
        for (size_t i = 0; i < reals.size(); ++i) {
            ASSERT_TRUE(key->WriteFloat("R" + std::to_string(i), reals[i]));
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            ASSERT_TRUE(key->WriteString("S" + std::to_string(i), texts[i]));
        }
        for (size_t i = 0; i < binaries.size(); ++i) {
            ASSERT_TRUE(key->WriteBinary("B" + std::to_string(i), binaries[i]));
        }
        ASSERT_TRUE(key->WriteBool("Flag", true));
        ASSERT_TRUE(store.Flush()) << store.GetErrorText();
    }
    RegistryStore store(CopyOf(path));
    auto key = store.OpenKey(kKey, false);
    ASSERT_NE(key, nullptr);
    for (size_t i = 0; i < integers.size(); ++i) {
        int32_t value = 7;
        EXPECT_TRUE(key->ReadInteger("I" + std::to_string(i), value)) << key->GetErrorText();
        EXPECT_EQ(value, integers[i]) << "integer " << i;
    }
    for (size_t i = 0; i < reals.size(); ++i) {
        double value = 7;
        EXPECT_TRUE(key->ReadFloat("R" + std::to_string(i), value)) << key->GetErrorText();
        EXPECT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(reals[i]))
            << "real " << i;
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        std::string value = "unchanged";
        EXPECT_TRUE(key->ReadString("S" + std::to_string(i), value)) << key->GetErrorText();
        EXPECT_EQ(value, texts[i]) << "text " << i;
    }
    for (size_t i = 0; i < binaries.size(); ++i) {
        std::vector<uint8_t> value = {9};
        EXPECT_TRUE(key->ReadBinary("B" + std::to_string(i), value)) << key->GetErrorText();
        EXPECT_EQ(value, binaries[i]) << "binary " << i;
    }
    int32_t flag = 0;
    EXPECT_TRUE(key->ReadInteger("Flag", flag));
    EXPECT_EQ(flag, 1);
}

TEST_F(RegistryStoreTest, FileShowsKeyPathsAndTypedValues) {
    const std::string path = FreshPath();
    {
        RegistryStore store(path);
        auto key = store.OpenKey(kKey, true);
        ASSERT_NE(key, nullptr);
        key->WriteInteger("MinAmplitude", -32768);
        key->WriteFloat("DisplaySize", 1.2);
        key->WriteString("WindowType", "HAMMING");
        auto root = store.OpenKey("Software\\Norvale\\Tessivox 8", true);
        root->WriteBool("UndoEnabled", true);
        ASSERT_TRUE(store.Flush());
    }
    const std::string text = ReadText(path);
    for (const char* line :
         {"[Software\\Norvale\\Tessivox 8\\Preference\\WaveView]\n",
          "\n\"MinAmplitude\"=dword:ffff8000\n", "\n\"DisplaySize\"=hex:33,33,33,33,33,33,f3,3f\n",
          "\n\"WindowType\"=\"HAMMING\"\n", "[Software\\Norvale\\Tessivox 8]\n",
          "\n\"UndoEnabled\"=dword:00000001\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << "missing: " << line << "\nin:\n" << text;
    }
}

TEST_F(RegistryStoreTest, ValuesOfTheWrongTypeOrSizeAreRefused) {
    const std::string path = FreshPath();
    WriteText(path,
              "[Software\\Norvale\\Tessivox 8]\n"
              "\"Text\"=\"50\"\n"
              "\"Number\"=dword:00000032\n"
              "\"Short\"=hex:00,00,80,3f\n"
              "\"Long\"=hex:00,00,00,00,00,00,f0,3f,00\n"
              "\"Garbled\"=dword:12345678901\n"
              "\"Unquoted\"=HAMMING\n"
              "\"Open\"=\"no end\n");
    RegistryStore store(path);
    auto key = store.OpenKey("Software\\Norvale\\Tessivox 8", false);
    ASSERT_NE(key, nullptr);
    enum Kind { Integer, Bool, Real, Text };
    struct Case {
        const char* name;
        Kind kind;
    };
    const Case cases[] = {
        {"Text", Integer},    {"Text", Bool},     {"Text", Real}, {"Number", Text},
        {"Number", Real},     {"Short", Real},    {"Long", Real}, {"Short", Integer},
        {"Garbled", Integer}, {"Unquoted", Text}, {"Open", Text}, {"Missing", Integer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" as kind ") + std::to_string(c.kind));
        int32_t number = 7;
        bool flag = true;
        double real = 7.0;
        std::string text = "unchanged";
        bool ok = true;
        switch (c.kind) {
            case Integer:
                ok = key->ReadInteger(c.name, number);
                break;
            case Bool:
                ok = key->ReadBool(c.name, flag);
                break;
            case Real:
                ok = key->ReadFloat(c.name, real);
                break;
            case Text:
                ok = key->ReadString(c.name, text);
                break;
        }
        EXPECT_FALSE(ok);
        EXPECT_NE(key->GetErrorText().find(c.name), std::string::npos) << key->GetErrorText();
        EXPECT_EQ(number, 7);
        EXPECT_TRUE(flag);
        EXPECT_EQ(real, 7.0);
        EXPECT_EQ(text, "unchanged");
    }
}

TEST_F(RegistryStoreTest, LinesNotUnderstoodAreKeptUntilReplaced) {
    const std::string path = FreshPath();
    WriteText(path,
              "; a comment\n"
              "not a value line\n"
              "\"outside\"=dword:00000001\n"
              "[Software\\Norvale\\Tessivox 8]\r\n"
              "\"Kept\"=something odd\r\n"
              "\"Replaced\"=also odd\n"
              "\"Good\"=dword:00000005\n");
    {
        RegistryStore store(path);
        auto key = store.OpenKey("Software\\Norvale\\Tessivox 8", false);
        ASSERT_NE(key, nullptr);
        int32_t good = 0;
        EXPECT_TRUE(key->ReadInteger("Good", good));
        EXPECT_EQ(good, 5);
        EXPECT_TRUE(key->ValueExists("Kept"));
        EXPECT_TRUE(key->WriteInteger("Replaced", 3));
        EXPECT_TRUE(key->WriteInteger("Good", 6));
        ASSERT_TRUE(store.Flush());
    }
    const std::string text = ReadText(path);
    EXPECT_NE(text.find("\n\"Kept\"=something odd\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\"Replaced\"=dword:00000003\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\"Good\"=dword:00000006\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("outside"), std::string::npos) << text;
}

TEST_F(RegistryStoreTest, KeysHoldOnlyTheirOwnValuesAndDeleteWithSubkeys) {
    const std::string path = FreshPath();
    {
        RegistryStore store(path);
        // Names that sort between a key's values and its subkeys' values.
        auto root = store.OpenKey("A\\B", true);
        root->WriteInteger("Alpha", 1);
        root->WriteInteger("Zulu", 2);
        store.OpenKey("A\\B\\M", true)->WriteInteger("Inner", 3);
        store.OpenKey("A\\B C", true)->WriteInteger("Other", 4);
        ASSERT_TRUE(store.Flush());
    }
    RegistryStore store(CopyOf(path));
    auto key = store.OpenKey("A\\B", false);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->GetValueNames(), (std::vector<std::string>{"Alpha", "Zulu"}));
    EXPECT_EQ(store.OpenKey("A\\B\\M", false)->GetValueNames(), std::vector<std::string>{"Inner"});
    EXPECT_TRUE(store.DeleteKey("A\\B"));
    EXPECT_FALSE(store.KeyExists("A\\B"));
    EXPECT_FALSE(store.KeyExists("A\\B\\M"));
    EXPECT_TRUE(store.KeyExists("A\\B C"));
    EXPECT_EQ(store.OpenKey("A\\B", false), nullptr);
    EXPECT_TRUE(store.DeleteKey("No\\Such"));
}

TEST_F(RegistryStoreTest, MalformedKeyPathsAndNamesAreRefused) {
    RegistryStore store(FreshPath());
    for (const char* path : {"", "\\Software", "Software\\", "Soft\\\\ware", "Soft/ware"}) {
        EXPECT_EQ(store.OpenKey(path, true), nullptr) << '"' << path << '"';
    }
    auto key = store.OpenKey("Software", true);
    for (const char* name : {"", "a/b"}) {
        EXPECT_FALSE(key->WriteInteger(name, 1)) << '"' << name << '"';
    }
    EXPECT_FALSE(store.SetRootKey(0x80000002u));
    EXPECT_TRUE(store.SetRootKey(RegistryStore::kCurrentUser));
}

TEST_F(RegistryStoreTest, DefaultFileFollowsTheConfigurationFolder) {
    const std::string home = dir.File("home");
    setenv("HOME", home.c_str(), 1);
    struct Case {
        const char* name;
        std::optional<std::string> xdg;
        std::string expected;
    };
    const Case cases[] = {
        {"set", dir.File("cfg"), dir.File("cfg") + "/Norvale/Tessivox 8.conf"},
        {"unset", std::nullopt, home + "/.config/Norvale/Tessivox 8.conf"},
        {"empty", std::string(), home + "/.config/Norvale/Tessivox 8.conf"},
        {"relative", std::string("cfg"), home + "/.config/Norvale/Tessivox 8.conf"},
    };
    for (const Case& c : cases) {
        if (c.xdg) {
            setenv("XDG_CONFIG_HOME", c.xdg->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        EXPECT_EQ(RegistryStore::DefaultFilePath(), c.expected) << c.name;
    }
}

TEST_F(RegistryStoreTest, FlushCreatesTheFolderAndLeavesOnlyTheFile) {
    setenv("XDG_CONFIG_HOME", dir.File("fresh").c_str(), 1);
    const std::string path = RegistryStore::DefaultFilePath();
    {
        RegistryStore store(path);
        store.OpenKey("Software", true)->WriteInteger("One", 1);
        ASSERT_TRUE(store.Flush()) << store.GetErrorText();
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"Tessivox 8.conf"});
}

TEST_F(RegistryStoreTest, AFileThatCannotBeWrittenOrReadFails) {
    // A folder where the file should be cannot be read; a plain file where
    // the folder should be cannot be made into one (even for root).
    const std::string folderAsFile = dir.File("folder-as-file");
    fs::create_directories(folderAsFile);
    const std::string blocker = dir.File("blocker");
    WriteText(blocker, "x");
    {
        RegistryStore store(folderAsFile);
        EXPECT_EQ(store.OpenKey("Software", true), nullptr);
        EXPECT_FALSE(store.Flush());
    }
    {
        RegistryStore store(blocker + "/Norvale/Tessivox 8.conf");
        auto key = store.OpenKey("Software", true);
        ASSERT_NE(key, nullptr);
        key->WriteInteger("One", 1);
        EXPECT_FALSE(store.Flush());
        EXPECT_FALSE(store.GetErrorText().empty());
    }
    EXPECT_EQ(ReadText(blocker), "x");
}

}  // namespace
