#pragma once

// Kills a save in a child process at chosen points and checks what the
// folder holds afterwards: the old file or the complete new one, and no
// other name.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Platform/System/SafeSave.h"
#include "Support/TestSupport.h"

namespace testsupport {

// Where the child dies: when it is about to make a file larger than
// `afterBytes` (a byte count of the contents written), or just before the
// named step of SafeSave::Commit.
struct KillPoint {
    uint64_t afterBytes = UINT64_MAX;
    const char* atStep = nullptr;
    std::string Describe() const {
        return atStep != nullptr ? std::string("before ") + atStep
                                 : "after " + std::to_string(afterBytes) + " bytes";
    }
};

enum class ChildEnd { Killed, Finished, Failed };

inline const char*& KillStep() {
    static const char* step = nullptr;
    return step;
}

inline void KillSelf(int) {
    ::kill(::getpid(), SIGKILL);
}

inline void KillAtStep(const char* step) {
    if (KillStep() != nullptr && std::strcmp(step, KillStep()) == 0) {
        KillSelf(0);
    }
}

// Runs `save` in a forked child (true for a save that succeeded), with
// named temporary files forced when `named`.
inline ChildEnd RunSaveInChild(const std::function<bool()>& save, const KillPoint& point,
                               bool named) {
    const pid_t child = ::fork();
    if (child < 0) {
        return ChildEnd::Failed;
    }
    if (child == 0) {
        SafeSave::ForceNamedTemporaryFiles(named);
        KillStep() = point.atStep;
        SafeSave::SetStepHookForTests(&KillAtStep);
        if (point.afterBytes != UINT64_MAX) {
            // A write past the limit raises SIGXFSZ, which becomes SIGKILL.
            std::signal(SIGXFSZ, &KillSelf);
            struct rlimit limit {};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = point.afterBytes;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::_exit(save() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        return ChildEnd::Failed;
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
        return ChildEnd::Killed;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEnd::Finished : ChildEnd::Failed;
}

inline std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The names in the folder other than `keep`.
inline std::vector<std::string> OtherNames(const std::string& folder, const std::string& keep) {
    std::vector<std::string> names = FolderNames(folder);
    names.erase(std::remove(names.begin(), names.end(), keep), names.end());
    return names;
}

inline bool IsOurTemporaryName(const std::string& name, const std::string& target) {
    const std::string prefix = "." + target + ".tessivox-";
    return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0;
}

// Sets a file's times back by that many seconds.
inline bool Age(const std::string& path, time_t seconds) {
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - seconds;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

// The kill points for a save of about `bytes` bytes: `count` byte counts
// spread over the contents, and every step of the commit.
inline std::vector<KillPoint> KillPoints(uint64_t bytes, int count) {
    std::vector<KillPoint> points;
    for (int i = 0; i < count; ++i) {
        points.push_back(
            {bytes * static_cast<uint64_t>(i) / static_cast<uint64_t>(count), nullptr});
    }
    points.push_back({bytes - 1, nullptr});
    for (const char* step : {"sync", "link", "rename", "sync folder"}) {
        points.push_back({UINT64_MAX, step});
    }
    return points;
}

// Kills `save` of `target` (whose old contents are `oldBytes`; a complete
// save writes `newBytes`) at every point, and checks after each that the
// target is one or the other and that nothing else is left, except where
// the process can die with a second name on the file: between linking the
// new file and the rename over the target, and, on a filesystem without
// unnamed files, while the named temporary file is written. Those
// leftovers are shown to go with the next save once a day old. `reset`
// puts the old file back.
inline void KillSaveEverywhere(const std::string& name, const std::string& target,
                               const std::vector<uint8_t>& oldBytes,
                               const std::vector<uint8_t>& newBytes,
                               const std::function<bool()>& save, bool named, int byteCounts = 16) {
    const std::string folder = std::filesystem::path(target).parent_path().string();
    const std::string targetName = std::filesystem::path(target).filename().string();
    int killed = 0;
    for (const KillPoint& point : KillPoints(newBytes.size(), byteCounts)) {
        const std::string what = name + (named ? " (named files), " : ", ") + point.Describe();
        ASSERT_TRUE(WriteFileBytes(target, oldBytes)) << what;
        const ChildEnd end = RunSaveInChild(save, point, named);
        ASSERT_NE(end, ChildEnd::Failed) << what;
        killed += end == ChildEnd::Killed;
        const std::vector<uint8_t> now = ReadFileBytes(target);
        EXPECT_TRUE(now == oldBytes || now == newBytes)
            << what << ": the target holds " << now.size() << " bytes, neither the "
            << oldBytes.size() << " old ones nor the " << newBytes.size() << " new ones";
        if (end == ChildEnd::Finished) {
            EXPECT_EQ(now, newBytes) << what;
        }
        const bool mayLeaveName =
            end == ChildEnd::Killed &&
            (named || (point.atStep != nullptr && std::strcmp(point.atStep, "rename") == 0));
        const std::vector<std::string> others = OtherNames(folder, targetName);
        if (!mayLeaveName) {
            EXPECT_TRUE(others.empty()) << what << ": " << (others.empty() ? "" : others.front());
            continue;
        }
        ASSERT_LE(others.size(), 1u) << what;
        for (const std::string& other : others) {
            EXPECT_TRUE(IsOurTemporaryName(other, targetName)) << what << ": " << other;
            // A day-old leftover goes with the next save into the folder.
            ASSERT_TRUE(Age(folder + "/" + other, 25 * 60 * 60)) << what;
            ASSERT_EQ(RunSaveInChild(save, KillPoint{}, named), ChildEnd::Finished) << what;
            EXPECT_EQ(OtherNames(folder, targetName), std::vector<std::string>{}) << what;
            EXPECT_EQ(ReadFileBytes(target), newBytes) << what;
        }
    }
    EXPECT_GT(killed, byteCounts / 2) << name << ": too few kills landed";
}

}  // namespace testsupport
