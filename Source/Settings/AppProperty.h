#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Desktop/RegistryStore.h"

// Binds one named value of the settings store to a variable owned by
// somebody else, who keeps the variable alive for as long as the property.
// Each kind fixes the variable's type and the stored value's type, and may
// restrict the values it accepts: a stored value of the wrong type, of the
// wrong size or outside the accepted values is refused, and the variable
// keeps what it had.
class AppProperty {
public:
    explicit AppProperty(std::string name) : name(std::move(name)) {}
    virtual ~AppProperty() = default;

    // Reads the stored value into the variable. A value missing from the key
    // is first written from the variable (its default), so that after the
    // first run the store lists every preference. False, with the reason in
    // GetErrorText() and the variable unchanged, when the value cannot be
    // written or read or is not accepted.
    virtual bool Read(RegistryKey& key) = 0;
    // Writes the variable under the name.
    virtual bool Write(RegistryKey& key) = 0;
    // A new property of the same kind bound to the same variable.
    virtual std::unique_ptr<AppProperty> Clone() const = 0;

    const std::string& GetName() const { return name; }
    const std::string& GetErrorText() const { return errorText; }

protected:
    AppProperty(const AppProperty&) = default;
    AppProperty& operator=(const AppProperty&) = default;

    // Writes the default when the value is missing; false when that fails.
    bool EnsureStored(RegistryKey& key);
    bool Fail(const std::string& why);

    std::string name;
    std::string errorText;
};

// A signed 32-bit integer stored as a 32-bit number, accepted within
// minimum ... maximum.
class AppPropertyInteger : public AppProperty {
public:
    AppPropertyInteger(int32_t* target, std::string name,
                       int32_t minimum = std::numeric_limits<int32_t>::min(),
                       int32_t maximum = std::numeric_limits<int32_t>::max());
    bool Read(RegistryKey& key) override;
    bool Write(RegistryKey& key) override;
    std::unique_ptr<AppProperty> Clone() const override;

private:
    int32_t* target;
    int32_t minimum;
    int32_t maximum;
};

// A flag stored as the number 0 or 1; any stored number other than 0 reads
// as true.
class AppPropertyBool : public AppProperty {
public:
    AppPropertyBool(bool* target, std::string name);
    bool Read(RegistryKey& key) override;
    bool Write(RegistryKey& key) override;
    std::unique_ptr<AppProperty> Clone() const override;

private:
    bool* target;
};

// A double stored as 8 bytes of binary data, little-endian. Only finite
// values within minimum ... maximum are accepted.
class AppPropertyFloat : public AppProperty {
public:
    AppPropertyFloat(double* target, std::string name,
                     double minimum = std::numeric_limits<double>::lowest(),
                     double maximum = std::numeric_limits<double>::max());
    bool Read(RegistryKey& key) override;
    bool Write(RegistryKey& key) override;
    std::unique_ptr<AppProperty> Clone() const override;

private:
    double* target;
    double minimum;
    double maximum;
};

// A text stored as a text; an empty variable is stored as an empty text.
// With a list of choices only a text equal to one of them is accepted.
class AppPropertyString : public AppProperty {
public:
    AppPropertyString(std::string* target, std::string name, std::vector<std::string> choices = {});
    bool Read(RegistryKey& key) override;
    bool Write(RegistryKey& key) override;
    std::unique_ptr<AppProperty> Clone() const override;

private:
    std::string* target;
    std::vector<std::string> choices;
};

// An ordered list of owned properties, in the order they were added. Adding
// stores a clone, so callers may add temporaries.
class AppPropertyList {
public:
    AppPropertyList() = default;
    virtual ~AppPropertyList() = default;
    // The properties are bound to variables of the object that holds the
    // list; a copy would be bound to the original's variables.
    AppPropertyList(const AppPropertyList&) = delete;
    AppPropertyList& operator=(const AppPropertyList&) = delete;

    void Add(const AppProperty& property) { properties.push_back(property.Clone()); }
    const std::list<std::unique_ptr<AppProperty>>& GetProperties() const { return properties; }

private:
    std::list<std::unique_ptr<AppProperty>> properties;
};

// A list of properties kept together under one key of the store. Load and
// Save go through every property: one that fails costs only its own value
// (it keeps its default on load), the failure is written to stderr and kept
// in GetProblems(), and the rest of the key is still read or written.
class AppPropertyRegister : public AppPropertyList {
public:
    AppPropertyRegister(uint32_t rootKey, std::string keyPath);
    ~AppPropertyRegister() override = default;

    uint32_t GetRootKey() const { return rootKey; }
    const std::string& GetKeyPath() const { return keyPath; }

    // A rule two or more values must satisfy together (a minimum below its
    // maximum). After loading, a rule that does not hold is reported and
    // `revert` puts the values it ties back to their defaults.
    void AddAgreement(std::string description, std::function<bool()> holds,
                      std::function<void()> revert);

    // Opens the key (creating it when missing) in the given store and reads
    // every property. True when the key opened, every value was read and
    // every agreement held.
    bool Load(RegistryStore& store);
    // Writes every property into the given store; the store writes its file
    // on Flush. True when the key opened and every value was written.
    bool Save(RegistryStore& store);

    // What went wrong in the last Load or Save, one line per failure.
    const std::vector<std::string>& GetProblems() const { return problems; }

private:
    struct Agreement {
        std::string description;
        std::function<bool()> holds;
        std::function<void()> revert;
    };

    std::unique_ptr<RegistryKey> OpenKey(RegistryStore& store);
    void Report(const std::string& problem);

    uint32_t rootKey;
    std::string keyPath;
    std::vector<Agreement> agreements;
    std::vector<std::string> problems;
};
