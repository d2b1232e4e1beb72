#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Platform/Desktop/PluginHost.h"
#include "Support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

std::string Built(const std::string& name) {
    return std::string(TESSIVOX_TEST_PLUGIN_DIR) + "/test_" + name + ".so";
}

class PluginHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = dir.File("plugin");
        fs::create_directory(folder);
        ::chmod(folder.c_str(), 0755);
        log = dir.File("calls.log");
        ::setenv("TXP_TEST_LOG", log.c_str(), 1);
    }
    void TearDown() override { ::unsetenv("TXP_TEST_LOG"); }

    // Copies a built test plugin into the plugin folder under a name that
    // fixes the load order.
    std::string Install(const std::string& plugin, const std::string& as) {
        const std::string target = folder + "/" + as;
        fs::copy_file(Built(plugin), target, fs::copy_options::overwrite_existing);
        ::chmod(target.c_str(), 0755);
        return target;
    }
    std::string Calls() const {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testsupport::TempDir dir;
    std::string folder;
    std::string log;
};

}  // namespace

TEST_F(PluginHostTest, OpenFilePluginsSeeTheRequestInNameOrderAndChainTheirOutput) {
    Install("mark_reader", "20_reader.so");
    Install("mark_writer", "10_writer.so");
    Install("kind_two", "30_kind_two.so");
    std::ofstream(dir.File("voice.wav")) << "x";
    std::ofstream(dir.File("voice.wav.lbl")) << "x";
    {
        Plugin plugins;
        ASSERT_TRUE(plugins.LoadFolder(folder));
        ASSERT_EQ(plugins.Items().size(), 3u);
        EXPECT_EQ(plugins.Items()[0].fileName, "10_writer.so");
        EXPECT_EQ(plugins.Items()[1].fileName, "20_reader.so");
        EXPECT_EQ(plugins.Items()[2].kind, 2);
        EXPECT_EQ(plugins.Items()[2].reserved, 7);

        TXP_OpenRequest request;
        ASSERT_TRUE(BuildOpenRequest(dir.File("voice.wav"), true, request));
        EXPECT_EQ(request.version, 0x00010000u);
        EXPECT_EQ(request.requestKind, 1u);
        EXPECT_EQ(request.readOnly, 1u);
        plugins.OpenFile(request, 0);
        const PluginCompanions companions = CompanionsOf(request);
        EXPECT_EQ(companions.markFile, dir.File("voice.wav.lbl"));
        EXPECT_EQ(companions.f0File, "");
    }
    const std::string wave = dir.File("voice.wav");
    EXPECT_EQ(Calls(),
              "mark_writer info\nmark_writer initialize\n"
              "mark_reader info\nmark_reader initialize\n"
              "kind_two info\nkind_two initialize\n"
              "mark_writer open " +
                  wave +
                  "\n"
                  "mark_reader open " +
                  wave +
                  "\n"
                  "mark_reader saw-mark " +
                  wave +
                  ".lbl\n"
                  "mark_writer uninitialize\nmark_reader uninitialize\nkind_two uninitialize\n");
}

TEST_F(PluginHostTest, RefusesLibrariesThatAreNoPluginsOrCannotLoad) {
    struct Case {
        const char* plugin;
        const char* why;
    };
    const Case cases[] = {
        {"no_info", "TXP_GetPluginInfo"},
        {"unresolved", "undefined symbol"},
    };
    for (const Case& c : cases) {
        const std::string path = Install(c.plugin, std::string(c.plugin) + ".so");
        Plugin plugins;
        EXPECT_FALSE(plugins.LoadPlugin(path)) << c.plugin;
        EXPECT_TRUE(plugins.Items().empty()) << c.plugin;
        ASSERT_EQ(plugins.GetRejections().size(), 1u) << c.plugin;
        EXPECT_NE(plugins.GetRejections()[0].find(c.why), std::string::npos)
            << c.plugin << ": " << plugins.GetRejections()[0];
        fs::remove(path);
    }
    // Neither ran any code that noted a call, apart from the library
    // without the information entry, which is never called at all.
    EXPECT_EQ(Calls().find("initialize"), std::string::npos);
}

TEST_F(PluginHostTest, LoadsNothingOthersCouldHaveWritten) {
    struct Case {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;
    };
    const Case cases[] = {
        {"file writable by the group", 0755, 0775},
        {"file writable by anyone", 0755, 0757},
        {"folder writable by the group", 0775, 0755},
        {"folder writable by anyone", 0757, 0755},
    };
    for (const Case& c : cases) {
        const std::string path = Install("mark_writer", "plugin.so");
        ::chmod(path.c_str(), c.fileMode);
        ::chmod(folder.c_str(), c.folderMode);
        Plugin plugins;
        plugins.LoadFolder(folder);
        EXPECT_TRUE(plugins.Items().empty()) << c.name;
        EXPECT_FALSE(plugins.GetRejections().empty()) << c.name;
        ::chmod(folder.c_str(), 0755);
        fs::remove(path);
    }
    EXPECT_EQ(Calls(), "");
}

TEST_F(PluginHostTest, FollowsLinksOnlyWithinTheFolder) {
    const std::string outside = dir.File("elsewhere.so");
    fs::copy_file(Built("mark_writer"), outside);
    ::chmod(outside.c_str(), 0755);
    fs::create_symlink(outside, folder + "/outside.so");
    Install("kind_two", "real.so.1");
    fs::create_symlink("real.so.1", folder + "/inside.so");
    Plugin plugins;
    plugins.LoadFolder(folder);
    ASSERT_EQ(plugins.Items().size(), 1u);
    EXPECT_EQ(plugins.Items()[0].fileName, "inside.so");
    ASSERT_EQ(plugins.GetRejections().size(), 1u);
    EXPECT_NE(plugins.GetRejections()[0].find("outside.so"), std::string::npos);
}

TEST_F(PluginHostTest, MissingFolderGivesAnEmptyList) {
    Plugin plugins;
    EXPECT_TRUE(plugins.LoadFolder(dir.File("no-such-folder")));
    EXPECT_TRUE(plugins.Items().empty());
    EXPECT_TRUE(plugins.GetRejections().empty());
}

TEST_F(PluginHostTest, FieldsFilledToTheLastByteAreCutAndNotTakenForFiles) {
    Install("fills_fields", "fills.so");
    Plugin plugins;
    plugins.LoadFolder(folder);
    ASSERT_EQ(plugins.Items().size(), 1u);
    TXP_OpenRequest request;
    ASSERT_TRUE(BuildOpenRequest("/tmp/a.wav", false, request));
    plugins.OpenFile(request, 0);
    EXPECT_EQ(std::strlen(request.markFile), size_t(TXP_OUT_FILE_BYTES - 1));
    EXPECT_EQ(std::strlen(request.f0File), size_t(TXP_OUT_FILE_BYTES - 1));
    const PluginCompanions companions = CompanionsOf(request);
    EXPECT_EQ(companions.markFile, "");
    EXPECT_EQ(companions.f0File, "");
}

TEST(PluginRequestTest, APathThatDoesNotFitIsNotOffered) {
    TXP_OpenRequest request;
    EXPECT_TRUE(BuildOpenRequest("/" + std::string(258, 'a'), false, request));  // 259 + NUL
    EXPECT_FALSE(BuildOpenRequest("/" + std::string(259, 'a'), false, request));
}

TEST(PluginRequestTest, SamplePluginNamesTheLabelFileOfASoundWithoutMarks) {
    testsupport::TempDir dir;
    const std::string folder = dir.File("plugin");
    fs::create_directory(folder);
    ::chmod(folder.c_str(), 0755);
    fs::copy_file(
        std::string(TESSIVOX_TEST_PLUGIN_DIR) + "/../Source/App/plugin/companion_labels.so",
        folder + "/companion_labels.so");
    std::ofstream(dir.File("voice.wav")) << "x";
    Plugin plugins;
    plugins.LoadFolder(folder);
    ASSERT_EQ(plugins.Items().size(), 1u);

    TXP_OpenRequest request;
    ASSERT_TRUE(BuildOpenRequest(dir.File("voice.wav"), false, request));
    plugins.OpenFile(request, 0);
    EXPECT_EQ(CompanionsOf(request).markFile, "");

    std::ofstream(dir.File("voice.lbl")) << "0\t1\ta\n";
    ASSERT_TRUE(BuildOpenRequest(dir.File("voice.wav"), false, request));
    plugins.OpenFile(request, 0);
    EXPECT_EQ(CompanionsOf(request).markFile, dir.File("voice.lbl"));

    // A mark file of the sound's own comes first.
    std::ofstream(dir.File("voice.xk3")) << "x";
    ASSERT_TRUE(BuildOpenRequest(dir.File("voice.wav"), false, request));
    plugins.OpenFile(request, 0);
    EXPECT_EQ(CompanionsOf(request).markFile, "");
}

namespace {

// What the load hook swaps in between a library's checks and its load.
struct Swap {
    std::string folder;   // moved away, and a new folder put in its place
    std::string library;  // the library the new folder's file is a copy of
    std::string file;     // or: this file replaced by a copy of `library`
};
Swap* currentSwap = nullptr;

void SwapBeforeLoad() {
    const Swap& swap = *currentSwap;
    if (!swap.folder.empty()) {
        fs::rename(swap.folder, swap.folder + ".checked");
        fs::create_directory(swap.folder);
        fs::copy_file(swap.library, swap.folder + "/plugin.so");
    } else {
        fs::remove(swap.file);
        fs::copy_file(swap.library, swap.file);
        ::chmod(swap.file.c_str(), 0777);
    }
}

}  // namespace

// A folder or a file swapped between the checks and the load, by a folder
// the checks would also pass or by a file anyone may write, does not get
// its library loaded: what is loaded is what was checked.
TEST_F(PluginHostTest, AFolderOrFileSwappedAfterTheCheckCannotInjectALibrary) {
    struct Case {
        const char* name;
        bool swapFolder;
        bool wholeFolder;  // LoadFolder, else LoadPlugin of the file
    };
    const Case cases[] = {
        {"folder swapped while the folder loads", true, true},
        {"folder swapped while one plugin loads", true, false},
        {"file replaced while the folder loads", false, true},
        {"file replaced while one plugin loads", false, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(folder + ".checked");
        fs::create_directory(folder);
        ::chmod(folder.c_str(), 0755);
        fs::remove(log);
        const std::string path = Install("mark_writer", "plugin.so");
        Swap swap;
        swap.library = Built("kind_two");
        (c.swapFolder ? swap.folder : swap.file) = c.swapFolder ? folder : path;
        currentSwap = &swap;
        SetPluginLoadHookForTests(&SwapBeforeLoad);
        {
            Plugin plugins;
            if (c.wholeFolder) {
                plugins.LoadFolder(folder);
            } else {
                plugins.LoadPlugin(path);
            }
            SetPluginLoadHookForTests(nullptr);
            ASSERT_EQ(plugins.Items().size(), 1u) << c.name;
            EXPECT_EQ(plugins.Items()[0].kind, 1) << c.name << ": the swapped-in library loaded";
        }
        EXPECT_EQ(Calls().find("kind_two"), std::string::npos) << c.name << ": " << Calls();
        EXPECT_NE(Calls().find("mark_writer info"), std::string::npos) << c.name;
    }
}
