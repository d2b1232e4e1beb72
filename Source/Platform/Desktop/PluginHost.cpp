#include "Platform/Desktop/PluginHost.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

std::string RealPath(const std::string& path) {
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) == nullptr)
        return {};
    return buffer;
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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

}  // namespace

bool PluginPathIsTrusted(const std::string& path, std::string& why) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        why = "cannot be examined";
        return false;
    }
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
    const std::string realFolder = RealPath(folder);
    std::string why;
    if (realFolder.empty() || !PluginPathIsTrusted(realFolder, why)) {
        Reject(folder, why.empty() ? "cannot be resolved" : why);
        return true;
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(realFolder, error)) {
        const std::string name = entry.path().filename().string();
        if (EndsWith(name, ".so"))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        LoadPlugin(realFolder + "/" + name);
    return true;
}

bool Plugin::LoadPlugin(const std::string& path) {
    // The checks run before the library is opened, because opening it runs
    // its constructors. A link counts only when it leads to a file in the
    // same folder.
    const std::string real = RealPath(path);
    if (real.empty())
        return Reject(path, "cannot be resolved");
    const std::string folder = RealPath(std::filesystem::path(path).parent_path().string());
    if (std::filesystem::path(real).parent_path().string() != folder)
        return Reject(path, "leads outside its folder");
    struct stat info {};
    if (::stat(real.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return Reject(path, "is not a regular file");
    std::string why;
    if (!PluginPathIsTrusted(real, why) || !PluginPathIsTrusted(folder, why))
        return Reject(path, why);

    void* module = ::dlopen(real.c_str(), RTLD_NOW | RTLD_LOCAL);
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
    item.fileName = FileNameOf(path);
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
