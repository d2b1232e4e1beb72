#include "Platform/System/LockedFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "Support/TestSupport.h"

namespace ts = testsupport;

namespace {

const char* Name(FileAccess access) {
    switch (access) {
        case FileAccess::Read:
            return "Read";
        case FileAccess::ReadWrite:
            return "ReadWrite";
        case FileAccess::CreateWrite:
            return "CreateWrite";
    }
    return "?";
}

const std::vector<uint8_t> kOldBytes = {'o', 'l', 'd', ' ', 'd', 'a', 't', 'a'};

TEST(LockedFileTest, ReadersShareTheFileAndAWriterHoldsItAlone) {
    struct Case {
        FileAccess holder;
        FileAccess second;
        bool secondOpens;
    };
    const Case kCases[] = {
        {FileAccess::Read, FileAccess::Read, true},
        {FileAccess::Read, FileAccess::ReadWrite, false},
        {FileAccess::Read, FileAccess::CreateWrite, false},
        {FileAccess::ReadWrite, FileAccess::Read, false},
        {FileAccess::ReadWrite, FileAccess::ReadWrite, false},
        {FileAccess::CreateWrite, FileAccess::Read, false},
        {FileAccess::CreateWrite, FileAccess::CreateWrite, false},
    };
    for (const Case& c : kCases) {
        const std::string name = std::string(Name(c.holder)) + " then " + Name(c.second);
        ts::TempDir dir;
        const std::string path = dir.File("sound.wav");
        ASSERT_TRUE(ts::WriteFileBytes(path, kOldBytes));
        std::FILE* holder = OpenLockedFile(path, c.holder);
        ASSERT_NE(holder, nullptr) << name;
        if (c.holder == FileAccess::CreateWrite) {
            ASSERT_EQ(std::fwrite("new", 1, 3, holder), 3u) << name;
            ASSERT_EQ(std::fflush(holder), 0) << name;
        }
        const std::vector<uint8_t> before = ts::ReadFileBytes(path);

        errno = 0;
        std::FILE* second = OpenLockedFile(path, c.second);
        EXPECT_EQ(second != nullptr, c.secondOpens) << name;
        if (second == nullptr) {
            EXPECT_EQ(errno, EWOULDBLOCK) << name;
            // A refused writer truncated nothing.
            EXPECT_EQ(ts::ReadFileBytes(path), before) << name;
        }
        EXPECT_TRUE(CloseLockedFile(second)) << name;
        EXPECT_TRUE(CloseLockedFile(holder)) << name;

        // Closing released the lock.
        std::FILE* after = OpenLockedFile(path, FileAccess::ReadWrite);
        EXPECT_NE(after, nullptr) << name;
        EXPECT_TRUE(CloseLockedFile(after)) << name;
    }
}

TEST(LockedFileTest, TheLockKeepsOutOtherProcesses) {
    ts::TempDir dir;
    const std::string path = dir.File("shared.wav");
    ASSERT_TRUE(ts::WriteFileBytes(path, kOldBytes));
    std::FILE* writer = OpenLockedFile(path, FileAccess::ReadWrite);
    ASSERT_NE(writer, nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exit status: 0 refused as expected, 1 opened, 2 another failure.
        std::FILE* reader = OpenLockedFile(path, FileAccess::Read);
        ::_exit(reader != nullptr ? 1 : errno == EWOULDBLOCK ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(CloseLockedFile(writer));
}

TEST(LockedFileTest, ModesOpenCreateAndTruncateAsNamed) {
    ts::TempDir dir;
    const std::string path = dir.File("a.raw");

    errno = 0;
    EXPECT_EQ(OpenLockedFile(path, FileAccess::Read), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(OpenLockedFile(path, FileAccess::ReadWrite), nullptr);
    EXPECT_EQ(errno, ENOENT);

    const mode_t previousMask = ::umask(027);
    std::FILE* created = OpenLockedFile(path, FileAccess::CreateWrite);
    ::umask(previousMask);
    ASSERT_NE(created, nullptr);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    ASSERT_EQ(std::fwrite(kOldBytes.data(), 1, kOldBytes.size(), created), kOldBytes.size());
    EXPECT_TRUE(CloseLockedFile(created));
    EXPECT_EQ(ts::ReadFileBytes(path), kOldBytes);

    // Read and ReadWrite keep the contents; ReadWrite writes in place.
    std::FILE* reader = OpenLockedFile(path, FileAccess::Read);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(FileSize(reader), static_cast<long long>(kOldBytes.size()));
    EXPECT_EQ(std::fputc('x', reader), EOF);  // read only
    EXPECT_TRUE(CloseLockedFile(reader));
    std::FILE* editor = OpenLockedFile(path, FileAccess::ReadWrite);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(std::fwrite("NEW", 1, 3, editor), 3u);
    EXPECT_TRUE(CloseLockedFile(editor));
    EXPECT_EQ(ts::ReadFileBytes(path),
              (std::vector<uint8_t>{'N', 'E', 'W', ' ', 'd', 'a', 't', 'a'}));

    // CreateWrite on an existing file starts it empty.
    std::FILE* rewritten = OpenLockedFile(path, FileAccess::CreateWrite);
    ASSERT_NE(rewritten, nullptr);
    EXPECT_EQ(FileSize(rewritten), 0);
    EXPECT_TRUE(CloseLockedFile(rewritten));
    EXPECT_TRUE(ts::ReadFileBytes(path).empty());

    EXPECT_EQ(FileSize(nullptr), -1);
    EXPECT_TRUE(CloseLockedFile(nullptr));
}

TEST(LockedFileTest, AWriteThatFailsShowsAtTheClose) {
    // Writes are buffered, so a full device shows when the file is closed.
    std::FILE* full = OpenLockedFile("/dev/full", FileAccess::ReadWrite);
    if (full == nullptr) {
        GTEST_SKIP() << "/dev/full is not available";
    }
    ASSERT_EQ(std::fwrite("data", 1, 4, full), 4u);
    errno = 0;
    EXPECT_FALSE(CloseLockedFile(full));
    EXPECT_EQ(errno, ENOSPC);
}

}  // namespace
