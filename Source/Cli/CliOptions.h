#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The arguments of one command: options (which may stand before or after
// the file names) and the file names themselves.
class CliOptions {
public:
    // valueOptions take a value ("--rate 16000" or "--rate=16000"); flags do not.
    CliOptions(std::set<std::string> valueOptions, std::set<std::string> flags);

    // Accepts further options besides those given to the constructor.
    void Allow(const std::set<std::string>& moreValueOptions,
               const std::set<std::string>& moreFlags);

    // False, with the reason kept, for an unknown option or a missing value.
    bool Parse(int argc, char** argv, int first);
    const std::string& GetErrorText() const { return errorText; }

    bool Has(const std::string& name) const;
    std::optional<std::string> Value(const std::string& name) const;
    // The value as a whole number within [low, high]; false with a reason
    // when it is given but is not one.
    bool Number(const std::string& name, long long low, long long high,
                std::optional<long long>& out);
    const std::vector<std::string>& Files() const { return files; }
    // The options given, by name; flags with an empty value.
    const std::set<std::string>& Given() const { return given; }
    bool IsFlag(const std::string& name) const { return flags.count(name) != 0; }

private:
    std::set<std::string> valueOptions;
    std::set<std::string> flags;
    std::map<std::string, std::string> values;
    std::set<std::string> given;
    std::vector<std::string> files;
    std::string errorText;
};
