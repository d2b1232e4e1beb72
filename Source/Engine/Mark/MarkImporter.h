#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MarkObject;

// Base of every reader of a mark file other than the set's own .xk3.
// ErrorLine is the 1-based line at which a text file was rejected, or -1.
class MarkImporter {
public:
    explicit MarkImporter(std::string fileName_) : fileName(std::move(fileName_)) {}
    virtual ~MarkImporter() = default;
    virtual bool Import(MarkObject& marks) = 0;

    const std::string& GetFileName() const { return fileName; }
    int32_t GetErrorLine() const { return errorLine; }
    const std::string& GetErrorText() const { return errorText; }
    // What was changed on the way in (a channel or colour out of range,
    // bytes that were not text).
    const std::vector<std::string>& GetWarnings() const { return warnings; }

protected:
    bool Fail(const std::string& what, int32_t line = -1) {
        errorText = fileName + ": " + what;
        errorLine = line;
        return false;
    }
    void Warn(const std::string& what) { warnings.push_back(fileName + ": " + what); }

    std::string fileName;
    int32_t errorLine = -1;
    std::string errorText;
    std::vector<std::string> warnings;
};

// Base of every writer of a mark file other than the set's own .xk3.
class MarkExporter {
public:
    explicit MarkExporter(std::string fileName_) : fileName(std::move(fileName_)) {}
    virtual ~MarkExporter() = default;
    virtual bool Export(const MarkObject& marks) = 0;

    const std::string& GetFileName() const { return fileName; }
    int32_t GetErrorLine() const { return errorLine; }
    const std::string& GetErrorText() const { return errorText; }
    // What the format could not hold and was cut or dropped.
    const std::vector<std::string>& GetWarnings() const { return warnings; }

protected:
    bool Fail(const std::string& what) {
        errorText = fileName + ": " + what;
        return false;
    }

    std::string fileName;
    int32_t errorLine = -1;
    std::string errorText;
    std::vector<std::string> warnings;
};
