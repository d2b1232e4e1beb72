#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Desktop/TessivoxPlugin.h"

// One loaded plugin library.
struct PluginItem {
    std::string fileName;  // without folder
    int32_t kind = 0;      // TXP_KIND_OPEN_FILE for open-file plugins
    int32_t reserved = 0;  // second word of the plugin's information, kept
    void* module = nullptr;
    TXP_OpenFileFunction openFile = nullptr;
    TXP_UninitializeFunction uninitialize = nullptr;
};

// The plugin list: every library loaded from the plugin folder, in load
// order. A library is loaded only when it and its folder belong to the user
// or to root and nobody else may write them, since loading runs its code
// inside the program. Each library is checked and loaded through one
// descriptor of it, opened in the checked folder. Destroying the list uninitialises and unloads
// every library.
class Plugin {
public:
    Plugin() = default;
    virtual ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    // Unloads everything, then loads every "*.so" of the folder in name
    // order. A missing or empty folder leaves the list empty; always true.
    bool LoadFolder(const std::string& folder);
    // Loads one library and initialises it; false (with the reason in
    // GetRejections()) when it is refused, does not load or is no plugin.
    bool LoadPlugin(const std::string& path);
    // Offers the request to every open-file plugin in load order; the
    // out-fields are NUL-terminated after each call.
    void OpenFile(TXP_OpenRequest& request, int32_t value);
    void UnloadAll();

    const std::vector<PluginItem>& Items() const { return items; }
    // One line per library or folder that was not loaded, with the reason.
    const std::vector<std::string>& GetRejections() const { return rejections; }

private:
    bool Reject(const std::string& path, const std::string& why);
    // Loads the library `name` of the open, checked folder; `path` names it
    // in messages.
    bool LoadPluginAt(int folderFd, const std::string& name, const std::string& path);

    std::vector<PluginItem> items;
    std::vector<std::string> rejections;
};

// Called between a library's checks and its load, for the tests that swap
// the folder or the file in that moment; null for none.
void SetPluginLoadHookForTests(void (*hook)());

// Whether a file or folder may be trusted with code: owned by the user or
// root and writable by neither group nor others. `why` says what is wrong.
bool PluginPathIsTrusted(const std::string& path, std::string& why);

// Fills a zeroed open request for a sound; false when the path (with its
// NUL) does not fit the request, in which case no plugin may see it.
bool BuildOpenRequest(const std::string& wavePath, bool readOnly, TXP_OpenRequest& request);

// The companion files a request names after the plugins ran. A name counts
// only when it is an absolute path of an existing regular file.
struct PluginCompanions {
    std::string markFile;
    std::string f0File;
};
PluginCompanions CompanionsOf(const TXP_OpenRequest& request);
