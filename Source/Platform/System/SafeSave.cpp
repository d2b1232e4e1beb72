#include "Platform/System/SafeSave.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace {

// Named temporary files end in this and six random characters, so that
// the clean-up can tell them from every file a user may keep.
constexpr char kTemporaryMark[] = ".tessivox-";
constexpr size_t kRandomChars = 6;
constexpr char kRandomAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// A named temporary file older than this belongs to no running save.
constexpr time_t kStaleSeconds = 24 * 60 * 60;
// A folder unchanged since it was last searched for stale temporaries is
// searched again only after this long: a series of saves into one folder
// (a cut into thousands of files) would otherwise read the growing folder
// once per file.
constexpr time_t kCleanUpIntervalSeconds = 60 * 60;

// True when the folder open as folderFd needs searching: it changed since
// this process last searched it (a killed save's leftover changes it), or
// the search is older than the interval. A folder is known by its device,
// inode and birth time, so a new folder reusing a removed one's inode is a
// new folder; where the birth time is unknown, every save searches.
bool FolderIsDueForCleanUp(int folderFd) {
    struct statx folder {};
    if (::statx(folderFd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME | STATX_MTIME, &folder) != 0 ||
        (folder.stx_mask & STATX_BTIME) == 0 || (folder.stx_mask & STATX_MTIME) == 0) {
        return true;
    }
    using FolderKey = std::tuple<uint32_t, uint32_t, uint64_t, int64_t, uint32_t>;
    struct Search {
        time_t when = 0;
        int64_t modifiedSeconds = 0;
        uint32_t modifiedNanoseconds = 0;
    };
    const FolderKey key{folder.stx_dev_major, folder.stx_dev_minor, folder.stx_ino,
                        folder.stx_btime.tv_sec, folder.stx_btime.tv_nsec};
    static std::mutex lock;
    static std::map<FolderKey, Search> lastSearch;
    const time_t now = std::time(nullptr);
    const std::lock_guard<std::mutex> guard(lock);
    Search& last = lastSearch[key];
    if (last.when != 0 && now >= last.when && now - last.when < kCleanUpIntervalSeconds &&
        last.modifiedSeconds == folder.stx_mtime.tv_sec &&
        last.modifiedNanoseconds == folder.stx_mtime.tv_nsec) {
        return false;
    }
    last = {now, folder.stx_mtime.tv_sec, folder.stx_mtime.tv_nsec};
    return true;
}

std::atomic<bool> forceNamedFiles{false};
std::atomic<SafeSave::StepHook> stepHook{nullptr};

void Step(const char* name) {
    if (const SafeSave::StepHook hook = stepHook.load()) {
        hook(name);
    }
}

std::string FolderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// The umask without changing it (reading it through umask() would change
// it for a moment under every other thread).
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
        }
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The file a save of `path` replaces: a symbolic link, also a dangling one
// or a chain of them, is followed to the file it names, in its real folder.
std::string ResolveTarget(const std::string& path) {
    constexpr int kMostLinks = 40;  // as the kernel allows in one lookup
    std::filesystem::path file = path;
    std::error_code ec;
    for (int i = 0; i < kMostLinks && std::filesystem::is_symlink(file, ec); ++i) {
        const std::filesystem::path target = std::filesystem::read_symlink(file, ec);
        if (ec) {
            break;
        }
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    const std::filesystem::path real = std::filesystem::weakly_canonical(file, ec);
    return ec ? file.string() : real.string();
}

std::string RandomChars() {
    unsigned char random[kRandomChars];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        // Uniqueness is checked by the exclusive create anyway.
        const unsigned long seed = static_cast<unsigned long>(std::time(nullptr)) ^ ::getpid();
        for (size_t i = 0; i < kRandomChars; ++i) {
            random[i] = static_cast<unsigned char>(seed >> (i * 5));
        }
    }
    std::string chars;
    for (const unsigned char byte : random) {
        chars += kRandomAlphabet[byte % (sizeof kRandomAlphabet - 1)];
    }
    return chars;
}

std::string TemporaryNameFor(const std::string& targetName) {
    return "." + targetName + kTemporaryMark + RandomChars();
}

bool IsTemporaryName(const std::string& name) {
    const size_t markLength = sizeof kTemporaryMark - 1;
    if (name.size() < 1 + markLength + kRandomChars || name[0] != '.') {
        return false;
    }
    const size_t mark = name.size() - kRandomChars - markLength;
    if (name.compare(mark, markLength, kTemporaryMark) != 0) {
        return false;
    }
    for (size_t i = name.size() - kRandomChars; i < name.size(); ++i) {
        if (std::strchr(kRandomAlphabet, name[i]) == nullptr) {
            return false;
        }
    }
    return true;
}

// O_TMPFILE errors that mean the filesystem (or the kernel) has no unnamed
// files, as opposed to a folder we may not write.
bool MeansNoUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOTSUP;
}

}  // namespace

void SafeSave::ForceNamedTemporaryFiles(bool force) {
    forceNamedFiles = force;
}

void SafeSave::SetStepHookForTests(StepHook hook) {
    stepHook = hook;
}

SafeSave::SafeSave(std::string targetPath_) : targetPath(std::move(targetPath_)) {}

SafeSave::~SafeSave() {
    if (!committed && !temporaryName.empty()) {
        ::unlinkat(folderFd, temporaryName.c_str(), 0);
    }
    if (fd >= 0) {
        ::close(fd);  // an unnamed file vanishes with its last descriptor
    }
    if (folderFd >= 0) {
        ::close(folderFd);
    }
}

bool SafeSave::Fail(const std::string& what) {
    const int error = errno;
    errorText = what + ": " + std::strerror(error);
    errno = error;
    return false;
}

std::string SafeSave::ForMessage(const std::string& text) const {
    if (temporaryPath.empty()) {
        return text;
    }
    std::string message = text;
    for (size_t at = message.find(temporaryPath); at != std::string::npos;
         at = message.find(temporaryPath, at + targetPath.size())) {
        message.replace(at, temporaryPath.size(), targetPath);
    }
    return message;
}

bool SafeSave::Begin() {
    if (fd >= 0) {
        errno = EBUSY;
        return Fail("a save of " + targetPath + " has already begun");
    }
    // Saving through a symbolic link replaces the file it points to.
    targetPath = ResolveTarget(targetPath);
    targetName = std::filesystem::path(targetPath).filename().string();
    const std::string folder = FolderOf(targetPath);
    if (folderFd >= 0) {
        ::close(folderFd);  // of an earlier Begin that failed
    }
    errorText.clear();
    folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        return Fail("cannot create a temporary file beside " + targetPath);
    }
    RemoveStaleTemporaries();
    if (!forceNamedFiles && OpenUnnamedFile()) {
        return true;
    }
    return errorText.empty() && OpenNamedFile();
}

bool SafeSave::OpenUnnamedFile() {
    // Only the owner may open it until Commit gives the final permissions.
    fd = ::openat(folderFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (MeansNoUnnamedFiles(errno)) {
            return false;
        }
        return Fail("cannot create a temporary file beside " + targetPath);
    }
    // Writers open the file by name, which needs /proc. The path names
    // this process rather than "self", so a program we start to write the
    // file (sharing our user) opens the same file.
    const std::string path = "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fd);
    struct stat byDescriptor {};
    struct stat byPath {};
    if (::fstat(fd, &byDescriptor) != 0 || ::stat(path.c_str(), &byPath) != 0 ||
        byDescriptor.st_ino != byPath.st_ino || byDescriptor.st_dev != byPath.st_dev) {
        ::close(fd);
        fd = -1;
        return false;
    }
    temporaryPath = path;
    return true;
}

bool SafeSave::OpenNamedFile() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = TemporaryNameFor(targetName);
        fd = ::openat(folderFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            temporaryName = name;
            temporaryPath = FolderOf(targetPath) + "/" + name;
            return true;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return Fail("cannot create a temporary file beside " + targetPath);
}

void SafeSave::RemoveStaleTemporaries() {
    if (!FolderIsDueForCleanUp(folderFd)) {
        return;
    }
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* folder = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (folder == nullptr) {
        if (listFd >= 0) {
            ::close(listFd);
        }
        return;  // the save itself will say what is wrong with the folder
    }
    const time_t staleBefore = std::time(nullptr) - kStaleSeconds;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        struct stat info {};
        if (IsTemporaryName(name) &&
            ::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_mtime < staleBefore) {
            stale.push_back(name);
        }
    }
    ::closedir(folder);
    for (const std::string& name : stale) {
        ::unlinkat(folderFd, name.c_str(), 0);
    }
}

bool SafeSave::WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    SafeSave save(path);
    if (!save.Begin() || !save.Write(bytes.data(), bytes.size()) || !save.Commit()) {
        error = save.GetErrorText();
        return false;
    }
    return true;
}

bool SafeSave::Write(const void* data, size_t bytes) {
    if (fd < 0) {
        errno = EBADF;
        return Fail("cannot write " + targetPath);
    }
    const char* next = static_cast<const char*>(data);
    while (bytes > 0) {
        const ssize_t written = ::write(fd, next, bytes);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                errno = EIO;
            }
            return Fail("cannot write " + targetPath);
        }
        next += written;
        bytes -= static_cast<size_t>(written);
    }
    return true;
}

bool SafeSave::Commit(FolderFlush folderFlush) {
    if (fd < 0 || committed) {
        errno = EINVAL;
        return Fail("nothing to save to " + targetPath);
    }
    struct stat existing {};
    const bool replacing = ::fstatat(folderFd, targetName.c_str(), &existing, 0) == 0;
    const mode_t permissions = replacing ? existing.st_mode & 07777 : 0666 & ~CurrentUmask();
    Step("sync");
    if (::fsync(fd) != 0) {
        return Fail("cannot write " + targetPath);
    }
    if (replacing && (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid())) {
        // Keeps the owner and group where we may (as root, or a group of
        // ours); otherwise the new file is ours, as any new file.
        (void)::fchown(fd, existing.st_uid, existing.st_gid);
    }
    if (::fchmod(fd, permissions) != 0) {
        return Fail("cannot set the permissions of " + targetPath);
    }
    if (!GiveName()) {
        return false;
    }
    committed = true;
    if (folderFlush == FolderFlush::ByCaller) {
        return true;
    }
    Step("sync folder");
    // The rename is durable only once the folder is on disk; some
    // filesystems cannot flush a folder and say so by EINVAL.
    if (::fsync(folderFd) != 0 && errno != EINVAL) {
        return Fail(targetPath + " was saved, but may not be on disk yet");
    }
    return true;
}

bool SafeSave::GiveName() {
    std::string name = temporaryName;
    if (name.empty() && !LinkUnnamedFile(name)) {
        return false;
    }
    if (name.empty()) {
        return true;  // linked as the target itself
    }
    Step("rename");
    if (::renameat(folderFd, name.c_str(), folderFd, targetName.c_str()) != 0) {
        const int error = errno;
        ::unlinkat(folderFd, name.c_str(), 0);
        temporaryName.clear();
        errno = error;
        return Fail("cannot replace " + targetPath);
    }
    temporaryName.clear();
    return true;
}

// Gives the unnamed file a name: the target's own where there is no file
// of that name (one step, nothing to clean up), else a fresh temporary
// name in `linkedName` for the rename over the target.
bool SafeSave::LinkUnnamedFile(std::string& linkedName) {
    Step("link");
    if (::linkat(AT_FDCWD, temporaryPath.c_str(), folderFd, targetName.c_str(),
                 AT_SYMLINK_FOLLOW) == 0) {
        linkedName.clear();
        return true;
    }
    if (errno != EEXIST) {
        return Fail("cannot save " + targetPath);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = TemporaryNameFor(targetName);
        if (::linkat(AT_FDCWD, temporaryPath.c_str(), folderFd, name.c_str(), AT_SYMLINK_FOLLOW) ==
            0) {
            linkedName = name;
            temporaryName = name;  // removed by the destructor should the rename fail
            return true;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return Fail("cannot save " + targetPath);
}
