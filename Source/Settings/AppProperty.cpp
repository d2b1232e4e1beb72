#include "Settings/AppProperty.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

std::string FormatReal(double value) {
    std::ostringstream out;
    out.precision(17);
    out << value;
    return out.str();
}

}  // namespace

// AppProperty

bool AppProperty::Fail(const std::string& why) {
    errorText = why;
    return false;
}

bool AppProperty::EnsureStored(RegistryKey& key) {
    if (key.ValueExists(name))
        return true;
    if (!Write(key))
        return false;
    return true;
}

// AppPropertyInteger

AppPropertyInteger::AppPropertyInteger(int32_t* target, std::string name, int32_t minimum,
                                       int32_t maximum)
    : AppProperty(std::move(name)), target(target), minimum(minimum), maximum(maximum) {}

bool AppPropertyInteger::Read(RegistryKey& key) {
    if (!EnsureStored(key))
        return false;
    int32_t value = 0;
    if (!key.ReadInteger(name, value))
        return Fail(key.GetErrorText());
    if (value < minimum || value > maximum) {
        return Fail(key.GetPath() + "\\" + name + ": " + std::to_string(value) + " lies outside " +
                    std::to_string(minimum) + " ... " + std::to_string(maximum));
    }
    *target = value;
    return true;
}

bool AppPropertyInteger::Write(RegistryKey& key) {
    if (!key.WriteInteger(name, *target))
        return Fail(key.GetErrorText());
    return true;
}

std::unique_ptr<AppProperty> AppPropertyInteger::Clone() const {
    return std::make_unique<AppPropertyInteger>(*this);
}

// AppPropertyBool

AppPropertyBool::AppPropertyBool(bool* target, std::string name)
    : AppProperty(std::move(name)), target(target) {}

bool AppPropertyBool::Read(RegistryKey& key) {
    if (!EnsureStored(key))
        return false;
    bool value = false;
    if (!key.ReadBool(name, value))
        return Fail(key.GetErrorText());
    *target = value;
    return true;
}

bool AppPropertyBool::Write(RegistryKey& key) {
    if (!key.WriteBool(name, *target))
        return Fail(key.GetErrorText());
    return true;
}

std::unique_ptr<AppProperty> AppPropertyBool::Clone() const {
    return std::make_unique<AppPropertyBool>(*this);
}

// AppPropertyFloat

AppPropertyFloat::AppPropertyFloat(double* target, std::string name, double minimum, double maximum)
    : AppProperty(std::move(name)), target(target), minimum(minimum), maximum(maximum) {}

bool AppPropertyFloat::Read(RegistryKey& key) {
    if (!EnsureStored(key))
        return false;
    double value = 0.0;
    if (!key.ReadFloat(name, value))
        return Fail(key.GetErrorText());
    // Not-a-number fails both comparisons, so it is refused here as well.
    if (!std::isfinite(value) || !(value >= minimum && value <= maximum)) {
        return Fail(key.GetPath() + "\\" + name + ": " + FormatReal(value) + " lies outside " +
                    FormatReal(minimum) + " ... " + FormatReal(maximum));
    }
    *target = value;
    return true;
}

bool AppPropertyFloat::Write(RegistryKey& key) {
    if (!key.WriteFloat(name, *target))
        return Fail(key.GetErrorText());
    return true;
}

std::unique_ptr<AppProperty> AppPropertyFloat::Clone() const {
    return std::make_unique<AppPropertyFloat>(*this);
}

// AppPropertyString

AppPropertyString::AppPropertyString(std::string* target, std::string name,
                                     std::vector<std::string> choices)
    : AppProperty(std::move(name)), target(target), choices(std::move(choices)) {}

bool AppPropertyString::Read(RegistryKey& key) {
    if (!EnsureStored(key))
        return false;
    std::string value;
    if (!key.ReadString(name, value))
        return Fail(key.GetErrorText());
    if (!choices.empty() && std::find(choices.begin(), choices.end(), value) == choices.end()) {
        return Fail(key.GetPath() + "\\" + name + ": \"" + value + "\" is not one of the choices");
    }
    *target = std::move(value);
    return true;
}

bool AppPropertyString::Write(RegistryKey& key) {
    if (!key.WriteString(name, *target))
        return Fail(key.GetErrorText());
    return true;
}

std::unique_ptr<AppProperty> AppPropertyString::Clone() const {
    return std::make_unique<AppPropertyString>(*this);
}

// AppPropertyRegister

AppPropertyRegister::AppPropertyRegister(uint32_t rootKey, std::string keyPath)
    : rootKey(rootKey), keyPath(std::move(keyPath)) {}

void AppPropertyRegister::AddAgreement(std::string description, std::function<bool()> holds,
                                       std::function<void()> revert) {
    agreements.push_back({std::move(description), std::move(holds), std::move(revert)});
}

void AppPropertyRegister::Report(const std::string& problem) {
    problems.push_back(problem);
    std::fprintf(stderr, "tessivox: settings: %s\n", problem.c_str());
}

std::unique_ptr<RegistryKey> AppPropertyRegister::OpenKey(RegistryStore& store) {
    if (!store.SetRootKey(rootKey)) {
        Report(keyPath + ": " + store.GetErrorText());
        return nullptr;
    }
    std::unique_ptr<RegistryKey> key = store.OpenKey(keyPath, true);
    if (key == nullptr) {
        Report(keyPath + ": " + store.GetErrorText());
    }
    return key;
}

bool AppPropertyRegister::Load(RegistryStore& store) {
    problems.clear();
    std::unique_ptr<RegistryKey> key = OpenKey(store);
    if (key == nullptr)
        return false;
    bool ok = true;
    for (const auto& property : GetProperties()) {
        if (!property->Read(*key)) {
            Report(property->GetErrorText() + "; its default is kept");
            ok = false;
        }
    }
    for (const Agreement& agreement : agreements) {
        if (!agreement.holds()) {
            agreement.revert();
            Report(keyPath + ": " + agreement.description +
                   " does not hold; the defaults are kept");
            ok = false;
        }
    }
    return ok;
}

bool AppPropertyRegister::Save(RegistryStore& store) {
    problems.clear();
    std::unique_ptr<RegistryKey> key = OpenKey(store);
    if (key == nullptr)
        return false;
    bool ok = true;
    for (const auto& property : GetProperties()) {
        if (!property->Write(*key)) {
            Report(property->GetErrorText());
            ok = false;
        }
    }
    return ok;
}
