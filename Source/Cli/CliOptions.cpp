#include "Cli/CliOptions.h"

#include <cerrno>
#include <cstdlib>

CliOptions::CliOptions(std::set<std::string> valueOptions_, std::set<std::string> flags_)
    : valueOptions(std::move(valueOptions_)), flags(std::move(flags_)) {
    flags.insert("--help");
}

void CliOptions::Allow(const std::set<std::string>& moreValueOptions,
                       const std::set<std::string>& moreFlags) {
    valueOptions.insert(moreValueOptions.begin(), moreValueOptions.end());
    flags.insert(moreFlags.begin(), moreFlags.end());
}

bool CliOptions::Parse(int argc, char** argv, int first) {
    bool onlyFiles = false;
    for (int i = first; i < argc; ++i) {
        std::string arg = argv[i];
        if (onlyFiles || arg.size() < 2 || arg[0] != '-') {
            files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyFiles = true;
            continue;
        }
        std::string value;
        bool hasValue = false;
        const size_t equals = arg.find('=');
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
            hasValue = true;
        }
        if (flags.count(arg) != 0 && !hasValue) {
            given.insert(arg);
            continue;
        }
        if (valueOptions.count(arg) == 0) {
            errorText = "unknown option " + arg;
            return false;
        }
        if (!hasValue) {
            if (i + 1 >= argc) {
                errorText = "option " + arg + " needs a value";
                return false;
            }
            value = argv[++i];
        }
        values[arg] = value;
        given.insert(arg);
    }
    return true;
}

bool CliOptions::Has(const std::string& name) const {
    return given.count(name) != 0;
}

std::optional<std::string> CliOptions::Value(const std::string& name) const {
    const auto it = values.find(name);
    if (it == values.end()) {
        return std::nullopt;
    }
    return it->second;
}

bool CliOptions::Number(const std::string& name, long long low, long long high,
                        std::optional<long long>& out) {
    out.reset();
    const auto text = Value(name);
    if (!text) {
        return true;
    }
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text->c_str(), &end, 10);
    if (text->empty() || *end != '\0' || errno != 0 || value < low || value > high) {
        errorText = name + " needs a whole number from " + std::to_string(low) + " to " +
                    std::to_string(high) + ", not \"" + *text + "\"";
        return false;
    }
    out = value;
    return true;
}
