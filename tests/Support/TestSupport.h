#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path; }
    std::string File(const std::string& name) const { return path + "/" + name; }

private:
    std::string path;
};

struct CommandResult {
    int status = -1;  // exit status, or -1 when the command did not run
    std::string out;  // what it wrote on stdout
};

// Runs a shell command and collects its standard output.
CommandResult Run(const std::string& command);
// True when a program of that name is on PATH.
bool HaveTool(const std::string& name);
// Quotes a string for the shell.
std::string Quote(const std::string& text);

std::vector<uint8_t> ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Little-endian and big-endian field access for building and checking headers.
void PutLE(std::vector<uint8_t>& bytes, uint64_t value, int width);
void PutBE(std::vector<uint8_t>& bytes, uint64_t value, int width);
void PutText(std::vector<uint8_t>& bytes, const char* text);
uint64_t GetLE(const std::vector<uint8_t>& bytes, size_t offset, int width);

// The samples sox decodes from a file as 16-bit signed little-endian, the
// independent reading every file reader here is checked against.
std::vector<int16_t> SoxSamples16(const std::string& path, const std::string& inputOptions = "");

}  // namespace testsupport

#define REQUIRE_TOOL(name)                            \
    do {                                              \
        if (!testsupport::HaveTool(name))             \
            GTEST_SKIP() << name " is not installed"; \
    } while (0)
