#include "Platform/System/SafeSave.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Support/SaveKillSupport.h"
#include "Support/TestSupport.h"

namespace ts = testsupport;
namespace fs = std::filesystem;
using ts::FolderNames;

namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Writes the contents through the temporary path the way the file writers
// do: a stdio stream opened by name.
bool WriteThroughTemporaryPath(const SafeSave& save, const std::string& text) {
    std::FILE* file = std::fopen(save.TemporaryPath().c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return (std::fclose(file) == 0) && written;
}

bool SaveText(const std::string& target, const std::string& text, std::string* error = nullptr) {
    SafeSave save(target);
    const bool saved = save.Begin() && WriteThroughTemporaryPath(save, text) && save.Commit();
    if (error != nullptr) {
        *error = save.GetErrorText();
    }
    return saved;
}

mode_t PermissionsOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Sets the process's umask for the lifetime of the object.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : previous(::umask(mask)) {}
    ~UmaskScope() { ::umask(previous); }

private:
    mode_t previous;
};

// Files of this process may grow no larger than the limit while the object
// lives; a write past it fails with EFBIG as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : previousHandler(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &previous);
        struct rlimit small = previous;
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    struct rlimit previous {};
    void (*previousHandler)(int);
};

TEST(SafeSaveTest, NewFilesGetTheUsualPermissionsAndExistingOnesKeepTheirs) {
    struct Case {
        const char* name;
        mode_t umask;
        int existing;  // permissions of the file being replaced, or -1 for a new file
        mode_t expected;
    };
    const Case kCases[] = {
        {"new file, umask 022", 022, -1, 0644}, {"new file, umask 077", 077, -1, 0600},
        {"new file, umask 002", 002, -1, 0664}, {"replacing 0600", 022, 0600, 0600},
        {"replacing 0755", 077, 0755, 0755},    {"replacing 0444", 022, 0444, 0444},
        {"replacing 2750", 022, 02750, 02750},
    };
    for (const Case& c : kCases) {
        ts::TempDir dir;
        const std::string target = dir.File("take.wav");
        if (c.existing >= 0) {
            ASSERT_TRUE(ts::WriteFileBytes(target, Bytes("old")));
            ASSERT_EQ(::chmod(target.c_str(), static_cast<mode_t>(c.existing)), 0);
        }
        const UmaskScope mask(c.umask);
        std::string error;
        ASSERT_TRUE(SaveText(target, "new contents", &error)) << c.name << ": " << error;
        EXPECT_EQ(ts::ReadFileBytes(target), Bytes("new contents")) << c.name;
        EXPECT_EQ(PermissionsOf(target), c.expected) << c.name;
        EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"take.wav"}) << c.name;
    }
}

TEST(SafeSaveTest, ASymlinkedTargetReplacesTheFileItPointsTo) {
    struct Case {
        const char* name;
        bool relativeLink;
        bool targetExists;
    };
    const Case kCases[] = {
        {"absolute link to an existing file", false, true},
        {"relative link to an existing file", true, true},
        {"dangling link", false, false},
    };
    for (const Case& c : kCases) {
        ts::TempDir links;
        ts::TempDir real;
        const std::string file = real.File("data.txt");
        if (c.targetExists) {
            ASSERT_TRUE(ts::WriteFileBytes(file, Bytes("old")));
            ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
        }
        const std::string link = links.File("link.txt");
        const std::string pointsTo =
            c.relativeLink ? fs::relative(file, links.Path()).string() : file;
        ASSERT_EQ(::symlink(pointsTo.c_str(), link.c_str()), 0);

        std::string error;
        ASSERT_TRUE(SaveText(link, "saved", &error)) << c.name << ": " << error;
        EXPECT_TRUE(fs::is_symlink(link)) << c.name;
        EXPECT_EQ(ts::ReadFileBytes(file), Bytes("saved")) << c.name;
        if (c.targetExists) {
            EXPECT_EQ(PermissionsOf(file), 0640u) << c.name;
        }
        // The temporary file lay beside the real file, not beside the link.
        EXPECT_EQ(FolderNames(links.Path()), std::vector<std::string>{"link.txt"}) << c.name;
        EXPECT_EQ(FolderNames(real.Path()), std::vector<std::string>{"data.txt"}) << c.name;
    }
}

TEST(SafeSaveTest, ATargetInASymlinkedFolderIsSavedInTheRealFolder) {
    ts::TempDir links;
    ts::TempDir real;
    const std::string folderLink = links.File("folder");
    ASSERT_EQ(::symlink(real.Path().c_str(), folderLink.c_str()), 0);
    ASSERT_TRUE(ts::WriteFileBytes(real.File("a.txt"), Bytes("old")));
    std::string error;
    ASSERT_TRUE(SaveText(folderLink + "/a.txt", "new", &error)) << error;
    EXPECT_EQ(ts::ReadFileBytes(real.File("a.txt")), Bytes("new"));
    EXPECT_EQ(FolderNames(real.Path()), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(FolderNames(links.Path()), std::vector<std::string>{"folder"});
}

TEST(SafeSaveTest, ASaveThatIsNotCommittedLeavesTheOldFileAndNothingElse) {
    ts::TempDir dir;
    const std::string target = dir.File("marks.txt");
    ASSERT_TRUE(ts::WriteFileBytes(target, Bytes("old marks")));
    {
        SafeSave save(target);
        ASSERT_TRUE(save.Begin()) << save.GetErrorText();
        ASSERT_TRUE(WriteThroughTemporaryPath(save, "half of the new"));
        // The writer failed here; the save goes without Commit.
    }
    EXPECT_EQ(ts::ReadFileBytes(target), Bytes("old marks"));
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"marks.txt"});
}

TEST(SafeSaveTest, AFullDiskFailsTheWriteAndLeavesTheOldFile) {
    ts::TempDir dir;
    const std::string target = dir.File("big.raw");
    ASSERT_TRUE(ts::WriteFileBytes(target, Bytes("old")));
    const std::string contents(256 * 1024, 'x');

    bool written = false;
    int error = 0;
    {
        const FileSizeLimit limit(16 * 1024);
        SafeSave save(target);
        ASSERT_TRUE(save.Begin()) << save.GetErrorText();
        written = WriteThroughTemporaryPath(save, contents);
        error = errno;
    }
    EXPECT_EQ(error, EFBIG);
    EXPECT_FALSE(written);
    EXPECT_EQ(ts::ReadFileBytes(target), Bytes("old"));
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"big.raw"});
}

TEST(SafeSaveTest, SavesThatCannotStartOrFinishSayWhy) {
    ts::TempDir dir;
    ASSERT_TRUE(ts::WriteFileBytes(dir.File("plain"), Bytes("x")));
    struct Case {
        const char* name;
        std::string target;
        int error;
    };
    const Case kCases[] = {
        {"missing folder", dir.File("missing/out.wav"), ENOENT},
        {"a file as the folder", dir.File("plain/out.wav"), ENOTDIR},
    };
    for (const Case& c : kCases) {
        SafeSave save(c.target);
        EXPECT_FALSE(save.Begin()) << c.name;
        EXPECT_EQ(errno, c.error) << c.name;
        EXPECT_NE(save.GetErrorText().find("out.wav"), std::string::npos)
            << c.name << ": " << save.GetErrorText();
        EXPECT_FALSE(save.Commit()) << c.name;
        EXPECT_FALSE(save.GetErrorText().empty()) << c.name;
    }
    SafeSave neverBegun(dir.File("new.wav"));
    EXPECT_FALSE(neverBegun.Commit());
    EXPECT_FALSE(neverBegun.GetErrorText().empty());

    // A folder in the way of the target: the contents are complete, but the
    // name cannot be given; nothing is left behind.
    ASSERT_TRUE(fs::create_directory(dir.File("taken")));
    ASSERT_TRUE(ts::WriteFileBytes(dir.File("taken/inside"), Bytes("keep")));
    std::string error;
    EXPECT_FALSE(SaveText(dir.File("taken"), "new", &error));
    EXPECT_NE(error.find("taken"), std::string::npos) << error;
    EXPECT_EQ(ts::ReadFileBytes(dir.File("taken/inside")), Bytes("keep"));
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"plain", "taken"}));
}

TEST(SafeSaveTest, ASaveOverTheFileBeingReadLeavesTheReaderItsOldContents) {
    ts::TempDir dir;
    const std::string target = dir.File("sound.raw");
    ASSERT_TRUE(ts::WriteFileBytes(target, Bytes("old contents")));
    std::FILE* reader = std::fopen(target.c_str(), "rb");
    ASSERT_NE(reader, nullptr);
    ASSERT_TRUE(SaveText(target, "new"));
    char buffer[32] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer, reader);
    std::fclose(reader);
    EXPECT_EQ(std::string(buffer, n), "old contents");
    EXPECT_EQ(ts::ReadFileBytes(target), Bytes("new"));
}

}  // namespace
