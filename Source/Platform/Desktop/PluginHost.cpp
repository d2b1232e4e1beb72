#include "Platform/Desktop/PluginHost.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool EndsWith(const std::string& text, const char* tail) {
    const size_t n = std::strlen(tail);
    return text.size() > n && text.compare(text.size() - n, n, tail) == 0;
}

template <typename F>
F Symbol(void* module, const char* name) {
    return reinterpret_cast<F>(::dlsym(module, name));
}

bool IsExistingRegularFile(const char* path) {
    struct stat info {};
    return path[0] == '/' && ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

bool InfoIsTrusted(const struct stat& info, std::string& why) {
    if (info.st_uid != ::getuid() && info.st_uid != 0) {
        why = "belongs to another user";
        return false;
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        why = "may be written by others";
        return false;
    }
    return true;
}

// A descriptor closed with its scope.
class Descriptor {
public:
    explicit Descriptor(int fd_) : fd(fd_) {}
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd; }

private:
    int fd;
};

// Opens a folder and checks it through the descriptor, so what is checked
// is what the libraries are then opened from, whatever the path names
// later. -1 with the reason.
int OpenTrustedFolder(const std::string& folder, std::string& why) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot be opened as a folder";
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        why = "cannot be examined";
    } else if (InfoIsTrusted(info, why)) {
        return fd;
    }
    ::close(fd);
    return -1;
}

// dlopen of "/proc/self/fd/N": the loader knows libraries by the name they
// were opened under, so while an earlier library still answers to that
// name (its descriptor number was freed and reused) the file is opened
// under a further duplicate of its descriptor instead.
void* OpenThroughDescriptor(int fd) {
    constexpr int kMostTries = 64;
    std::vector<int> duplicates;
    void* module = nullptr;
    for (int tries = 0; tries < kMostTries && fd >= 0; ++tries) {
        const std::string name = "/proc/self/fd/" + std::to_string(fd);
        if (void* earlier = ::dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
            ::dlclose(earlier);
            fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
            duplicates.push_back(fd);
            continue;
        }
        module = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        break;
    }
    for (const int duplicate : duplicates) {
        if (duplicate >= 0) {
            ::close(duplicate);
        }
    }
    return module;
}

void (*&LoadHook())() {
    static void (*hook)() = nullptr;
    return hook;
}

}  // namespace

void SetPluginLoadHookForTests(void (*hook)()) {
    LoadHook() = hook;
}

bool PluginPathIsTrusted(const std::string& path, std::string& why) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        why = "cannot be examined";
        return false;
    }
    return InfoIsTrusted(info, why);
}

Plugin::~Plugin() {
    UnloadAll();
}

bool Plugin::Reject(const std::string& path, const std::string& why) {
    rejections.push_back(path + ": " + why);
    return false;
}

bool Plugin::LoadFolder(const std::string& folder) {
    UnloadAll();
    rejections.clear();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return true;
    std::string why;
    const Descriptor folderFd(OpenTrustedFolder(folder, why));
    if (folderFd.Get() < 0) {
        Reject(folder, why);
        return true;
    }
    // The names come from the checked folder itself, through its descriptor.
    std::vector<std::string> names;
    if (DIR* listing = ::fdopendir(::dup(folderFd.Get()))) {
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (EndsWith(name, ".so"))
                names.push_back(name);
        }
        ::closedir(listing);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        LoadPluginAt(folderFd.Get(), name, folder + "/" + name);
    return true;
}

bool Plugin::LoadPlugin(const std::string& path) {
    std::string why;
    const Descriptor folderFd(OpenTrustedFolder(FolderOf(path), why));
    if (folderFd.Get() < 0)
        return Reject(path, "its folder " + why);
    return LoadPluginAt(folderFd.Get(), FileNameOf(path), path);
}

bool Plugin::LoadPluginAt(int folderFd, const std::string& name, const std::string& path) {
    // The checks run before the library is opened, because opening it runs
    // its constructors; they and the load go through one descriptor of the
    // file, opened in the checked folder, so swapping the folder or the file
    // after the check cannot put another library in its place. A link
    // counts only when it names a file of the same folder (one step).
    std::string target = name;
    char link[PATH_MAX];
    const ssize_t linkLength = ::readlinkat(folderFd, name.c_str(), link, sizeof link - 1);
    if (linkLength >= 0) {
        target.assign(link, static_cast<size_t>(linkLength));
        if (target.empty() || target.find('/') != std::string::npos || target == "." ||
            target == "..")
            return Reject(path, "leads outside its folder");
    }
    const Descriptor file(
        ::openat(folderFd, target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (file.Get() < 0)
        return Reject(path, linkLength >= 0 ? "leads outside its folder" : "cannot be opened");
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return Reject(path, "is not a regular file");
    std::string why;
    if (!InfoIsTrusted(info, why))
        return Reject(path, why);
    if (LoadHook() != nullptr)
        LoadHook()();

    void* module = OpenThroughDescriptor(file.Get());
    if (module == nullptr) {
        const char* reason = ::dlerror();
        return Reject(path, reason != nullptr ? reason : "does not load");
    }
    auto getInfo = Symbol<TXP_GetPluginInfoFunction>(module, "TXP_GetPluginInfo");
    if (getInfo == nullptr) {
        ::dlclose(module);
        return Reject(path, "exports no TXP_GetPluginInfo");
    }
    TXP_PluginInfo pluginInfo;
    std::memset(&pluginInfo, 0, sizeof pluginInfo);
    getInfo(&pluginInfo);
    if (auto initialize = Symbol<TXP_InitializeFunction>(module, "TXP_Initialize"))
        initialize();
    PluginItem item;
    item.fileName = name;
    item.kind = pluginInfo.kind;
    item.reserved = pluginInfo.reserved;
    item.module = module;
    item.openFile = Symbol<TXP_OpenFileFunction>(module, "TXP_OpenFile");
    item.uninitialize = Symbol<TXP_UninitializeFunction>(module, "TXP_Uninitialize");
    items.push_back(item);
    return true;
}

void Plugin::OpenFile(TXP_OpenRequest& request, int32_t value) {
    for (const PluginItem& item : items) {
        if (item.kind != TXP_KIND_OPEN_FILE || item.openFile == nullptr)
            continue;
        item.openFile(&request, value);
        // A plugin may fill a field to its last byte; what follows reads
        // it as a string.
        request.markFile[TXP_OUT_FILE_BYTES - 1] = '\0';
        request.f0File[TXP_OUT_FILE_BYTES - 1] = '\0';
        request.waveFile[TXP_WAVE_FILE_BYTES - 1] = '\0';
    }
}

void Plugin::UnloadAll() {
    for (const PluginItem& item : items) {
        if (item.uninitialize != nullptr)
            item.uninitialize();
        ::dlclose(item.module);
    }
    items.clear();
}

bool BuildOpenRequest(const std::string& wavePath, bool readOnly, TXP_OpenRequest& request) {
    std::memset(&request, 0, sizeof request);
    if (wavePath.size() + 1 > sizeof request.waveFile)
        return false;
    request.version = TXP_REQUEST_VERSION;
    request.requestKind = TXP_REQUEST_OPEN_FILE;
    std::memcpy(request.waveFile, wavePath.c_str(), wavePath.size() + 1);
    request.readOnly = readOnly ? 1 : 0;
    return true;
}

PluginCompanions CompanionsOf(const TXP_OpenRequest& request) {
    char mark[TXP_OUT_FILE_BYTES];
    char f0[TXP_OUT_FILE_BYTES];
    std::memcpy(mark, request.markFile, sizeof mark);
    std::memcpy(f0, request.f0File, sizeof f0);
    mark[sizeof mark - 1] = '\0';
    f0[sizeof f0 - 1] = '\0';
    PluginCompanions companions;
    if (IsExistingRegularFile(mark))
        companions.markFile = mark;
    if (IsExistingRegularFile(f0))
        companions.f0File = f0;
    return companions;
}
