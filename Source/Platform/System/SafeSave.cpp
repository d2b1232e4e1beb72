#include "Platform/System/SafeSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

std::string FolderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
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

mode_t NewFilePermissions() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

SafeSave::SafeSave(std::string targetPath_) : targetPath(std::move(targetPath_)) {}

SafeSave::~SafeSave() {
    if (!committed && !temporaryPath.empty()) {
        ::unlink(temporaryPath.c_str());
    }
}

bool SafeSave::Fail(const std::string& what) {
    const int error = errno;
    errorText = what + ": " + std::strerror(error);
    errno = error;
    return false;
}

bool SafeSave::Begin() {
    // Saving through a symbolic link replaces the file it points to.
    targetPath = ResolveTarget(targetPath);
    const std::string name = std::filesystem::path(targetPath).filename().string();
    std::string pattern = FolderOf(targetPath) + "/." + name + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0) {
        return Fail("cannot create a temporary file beside " + targetPath);
    }
    ::close(fd);
    temporaryPath = buffer.data();
    return true;
}

bool SafeSave::Commit() {
    if (temporaryPath.empty()) {
        errno = EINVAL;
        return Fail("nothing to save");
    }
    const int fd = ::open(temporaryPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return Fail("cannot reopen " + temporaryPath);
    }
    struct stat existing;
    const mode_t permissions = ::stat(targetPath.c_str(), &existing) == 0 ? existing.st_mode & 07777
                                                                          : NewFilePermissions();
    const bool synced = ::fsync(fd) == 0 && ::fchmod(fd, permissions) == 0;
    const int error = errno;
    ::close(fd);
    if (!synced) {
        errno = error;
        return Fail("cannot write " + temporaryPath);
    }
    if (::rename(temporaryPath.c_str(), targetPath.c_str()) != 0) {
        return Fail("cannot replace " + targetPath);
    }
    committed = true;
    return true;
}
