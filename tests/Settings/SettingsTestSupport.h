#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Platform/Desktop/RegistryStore.h"
#include "Support/TestSupport.h"

namespace settingstest {

// A stored value as the tests see it; the alternative names the type.
using Value = std::variant<int32_t, bool, double, std::string>;

inline std::string Describe(const Value& v) {
    switch (v.index()) {
        case 0:
            return "integer " + std::to_string(std::get<int32_t>(v));
        case 1:
            return std::get<bool>(v) ? "bool true" : "bool false";
        case 2:
            return "real " + std::to_string(std::get<double>(v));
        default:
            return "text \"" + std::get<std::string>(v) + "\"";
    }
}

inline bool WriteValue(RegistryKey& key, const std::string& name, const Value& v) {
    switch (v.index()) {
        case 0:
            return key.WriteInteger(name, std::get<int32_t>(v));
        case 1:
            return key.WriteBool(name, std::get<bool>(v));
        case 2:
            return key.WriteFloat(name, std::get<double>(v));
        default:
            return key.WriteString(name, std::get<std::string>(v));
    }
}

// Reads a value with the type of `like`; nullopt when it cannot.
inline std::optional<Value> ReadValue(RegistryKey& key, const std::string& name,
                                      const Value& like) {
    switch (like.index()) {
        case 0: {
            int32_t x = 0;
            if (key.ReadInteger(name, x))
                return Value(x);
            break;
        }
        case 1: {
            // Booleans are stored as exactly 0 or 1.
            int32_t x = 0;
            if (key.ReadInteger(name, x) && (x == 0 || x == 1))
                return Value(x == 1);
            break;
        }
        case 2: {
            double x = 0;
            if (key.ReadFloat(name, x))
                return Value(x);
            break;
        }
        default: {
            std::string x;
            if (key.ReadString(name, x))
                return Value(x);
            break;
        }
    }
    return std::nullopt;
}

// Points XDG_CONFIG_HOME at a temporary folder for the test's duration.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* value = std::getenv("XDG_CONFIG_HOME");
        if (value != nullptr)
            saved = value;
        setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
    }
    void TearDown() override {
        if (saved) {
            setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
    }
    // A path the process has not opened yet, so its contents are read from disk.
    std::string FreshPath() { return dir.File("store" + std::to_string(++files) + ".conf"); }
    std::string CopyOf(const std::string& path) {
        const std::string copy = FreshPath();
        std::filesystem::copy_file(path, copy);
        return copy;
    }

    testsupport::TempDir dir;
    std::optional<std::string> saved;
    int files = 0;
};

}  // namespace settingstest
