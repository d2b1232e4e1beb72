#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The per-user hierarchical settings store: keys below a hive, separated by
// backslashes ("Software\Norvale\Tessivox 8\Audio"), each holding named,
// typed values. Three value types exist, and a value keeps its type in the
// file, so reading a value of another type fails instead of converting it:
//   - a 32-bit number (DWORD), also used for booleans;
//   - binary data of any length (doubles are 8 little-endian bytes);
//   - a text (UTF-8).
// The whole store is one text file per user, read when the store is
// opened and rewritten by Flush through SafeSave, so a crash or a kill
// mid-write leaves either the old or the new contents and no other file.
// Flush lays this store's changes over the file as it is then, so two of
// our processes writing the same file keep each other's values. Lines the
// store does not understand as a value of one of the three types are kept
// as unreadable values: reading one fails, writing the name replaces it,
// and otherwise it is written back as it was.

class RegistryStore;

// An open key of a RegistryStore. It borrows the store, which must outlive
// it. Every failing operation returns false, leaves the out-argument as it
// was and keeps the reason in GetErrorText().
class RegistryKey {
public:
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    const std::string& GetPath() const { return path; }

    bool ValueExists(const std::string& name) const;
    // Names of the values the key holds directly, in the store's order.
    std::vector<std::string> GetValueNames() const;

    bool WriteInteger(const std::string& name, int32_t value);
    bool ReadInteger(const std::string& name, int32_t& value);
    // Stored as the number 0 or 1; any number other than 0 reads as true.
    bool WriteBool(const std::string& name, bool value);
    bool ReadBool(const std::string& name, bool& value);
    // Stored as binary data of exactly 8 bytes, little-endian.
    bool WriteFloat(const std::string& name, double value);
    bool ReadFloat(const std::string& name, double& value);
    bool WriteBinary(const std::string& name, const std::vector<uint8_t>& bytes);
    bool ReadBinary(const std::string& name, std::vector<uint8_t>& bytes);
    bool WriteString(const std::string& name, const std::string& value);
    bool ReadString(const std::string& name, std::string& value);
    bool DeleteValue(const std::string& name);

    const std::string& GetErrorText() const { return errorText; }

private:
    friend class RegistryStore;
    RegistryKey(RegistryStore& store, std::string path, std::string group);

    bool CheckName(const std::string& name);
    bool Fail(const std::string& name, const std::string& what);
    std::string QualifiedName(const std::string& name) const;

    RegistryStore& store;
    std::string path;   // as given, with backslashes
    std::string group;  // the same path in the store's own notation
    std::string errorText;
};

class RegistryStore {
public:
    // The only hive there is: the current user's settings.
    static constexpr uint32_t kCurrentUser = 0x80000001u;

    // Opens the store kept in the given file; the file and its folder are
    // created by the first Flush that has something to write.
    explicit RegistryStore(const std::string& filePath);
    // Writes pending changes (see Flush).
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // The current user's store: "$XDG_CONFIG_HOME/Norvale/Tessivox 8.conf",
    // with "~/.config" when XDG_CONFIG_HOME is unset, empty or relative.
    static std::string DefaultFilePath();

    const std::string& GetFilePath() const { return filePath; }

    // Selects the hive that key paths are taken below; false for any hive
    // other than kCurrentUser.
    bool SetRootKey(uint32_t hive);
    uint32_t GetRootKey() const { return rootKey; }

    // Opens a key path below the hive (no leading backslash). With canCreate
    // a missing key is created; it appears in the file once it holds a
    // value. Null when the path is malformed, the key is missing and may not
    // be created, or the file could not be read.
    std::unique_ptr<RegistryKey> OpenKey(const std::string& keyPath, bool canCreate);
    bool KeyExists(const std::string& keyPath);
    // Deletes a key with all its values and subkeys; deleting a missing key
    // succeeds.
    bool DeleteKey(const std::string& keyPath);

    // Writes every change made so far to the file, atomically; false when
    // the file could not be written (the changes stay pending then).
    bool Flush();

    const std::string& GetErrorText() const { return errorText; }

private:
    friend class RegistryKey;
    bool ToGroup(const std::string& keyPath, std::string& group);
    bool Fail(const std::string& what);

    std::string filePath;
    struct Contents;
    std::unique_ptr<Contents> contents;
    uint32_t rootKey = kCurrentUser;
    std::string errorText;
};
