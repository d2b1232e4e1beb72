#include "Platform/System/LockedFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr size_t kStdioBufferBytes = 256 * 1024;

}  // namespace

std::FILE* OpenLockedFile(const std::string& path, FileAccess access) {
    int flags = O_CLOEXEC;
    const char* mode = "rb";
    int lock = LOCK_EX;
    switch (access) {
        case FileAccess::Read:
            flags |= O_RDONLY;
            lock = LOCK_SH;
            break;
        case FileAccess::ReadWrite:
            flags |= O_RDWR;
            mode = "r+b";
            break;
        case FileAccess::CreateWrite:
            flags |= O_RDWR | O_CREAT;
            mode = "w+b";
            break;
    }
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        return nullptr;
    }
    if (::flock(fd, lock | LOCK_NB) != 0 ||
        (access == FileAccess::CreateWrite && ::ftruncate(fd, 0) != 0)) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, mode);
    if (file == nullptr) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    std::setvbuf(file, nullptr, _IOFBF, kStdioBufferBytes);
    return file;
}

bool CloseLockedFile(std::FILE* file) {
    if (file == nullptr) {
        return true;
    }
    const bool flushed = std::fflush(file) == 0;
    const int error = errno;
    const bool closed = std::fclose(file) == 0;  // releases the lock with the descriptor
    if (!flushed) {
        errno = error;
    }
    return flushed && closed;
}

long long FileSize(std::FILE* file) {
    struct stat info;
    if (file == nullptr || ::fstat(::fileno(file), &info) != 0) {
        return -1;
    }
    return static_cast<long long>(info.st_size);
}
