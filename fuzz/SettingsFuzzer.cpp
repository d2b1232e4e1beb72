// The settings file, which the user may edit by hand: every key named in it
// is opened and each of its values read as every type; then a value is
// written and the file flushed, and a second store must read back the same
// value names.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Platform/Desktop/RegistryStore.h"

namespace {

// A folder of its own for the file, removed when the run ends; null when
// none can be made.
char workFolder[] = "/tmp/tessivox-fuzz-settings-XXXXXX";

void RemoveWorkFolder() {
    std::error_code ec;
    std::filesystem::remove_all(workFolder, ec);
}

const char* WorkFolder() {
    static const bool made = [] {
        if (::mkdtemp(workFolder) == nullptr) {
            return false;
        }
        std::atexit(RemoveWorkFolder);
        return true;
    }();
    return made ? workFolder : nullptr;
}

// The key paths of the "[...]" lines, as the store names keys.
std::vector<std::string> KeyPaths(const std::string& text) {
    std::vector<std::string> keys;
    size_t start = 0;
    while (start < text.size() && keys.size() < 64) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        while (!line.empty() &&
               (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.pop_back();
        }
        const size_t open = line.find_first_not_of(" \t");
        if (open != std::string::npos && line[open] == '[' && line.size() > open + 2 &&
            line.back() == ']') {
            keys.push_back(line.substr(open + 1, line.size() - open - 2));
        }
        start = end + 1;
    }
    return keys;
}

std::map<std::string, std::vector<std::string>> ReadAll(RegistryStore& store,
                                                        const std::vector<std::string>& keys) {
    std::map<std::string, std::vector<std::string>> names;
    for (const std::string& path : keys) {
        const auto key = store.OpenKey(path, false);
        if (key == nullptr) {
            continue;
        }
        names[path] = key->GetValueNames();
        for (const std::string& name : names[path]) {
            int32_t integer = 0;
            bool flag = false;
            double real = 0;
            std::vector<uint8_t> bytes;
            std::string text;
            key->ReadInteger(name, integer);
            key->ReadBool(name, flag);
            key->ReadFloat(name, real);
            key->ReadBinary(name, bytes);
            key->ReadString(name, text);
        }
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (WorkFolder() == nullptr) {
        return 0;
    }
    const std::string path = std::string(WorkFolder()) + "/Tessivox 8.conf";
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    const std::vector<std::string> keys = KeyPaths(text);
    std::map<std::string, std::vector<std::string>> before;
    {
        RegistryStore store(path);
        before = ReadAll(store, keys);
        if (const auto key = store.OpenKey("Software\\Fuzz", true)) {
            key->WriteString("Written", "value");
        }
        if (!store.Flush()) {
            return 0;
        }
    }
    RegistryStore reread(path);
    const std::map<std::string, std::vector<std::string>> after = ReadAll(reread, keys);
    for (const auto& [key, names] : before) {
        if (key == "Software\\Fuzz") {
            continue;
        }
        const auto found = after.find(key);
        if (found == after.end() || found->second != names) {
            __builtin_trap();  // the flush lost or invented a value
        }
    }
    return 0;
}
