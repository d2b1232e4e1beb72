#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "Cli/CliOptions.h"
#include "Engine/File/SoundFileStream.h"

// Opening, reading and writing sound files for the commands of the tool.

// The options every command that reads a sound accepts.
std::set<std::string> InputValueOptions();

// An input file opened for reading, with its type name as `info` shows it.
struct InputSound {
    std::unique_ptr<SoundFileStream> stream;
    std::string typeName;
};

// Opens a file for reading: its type from forcedType or its extension, or
// headerless from the --raw-* options. False with a reason on failure.
bool OpenInput(const std::string& path, CliOptions& options,
               const std::optional<std::string>& forcedType, InputSound& input, std::string& error);

// The file type for writing: --type, else the extension of the path.
bool OutputType(const std::string& path, const std::optional<std::string>& forcedType,
                std::string& typeName, std::string& error);

// Creates a file stream of the named type for writing.
std::unique_ptr<SoundFileStream> CreateOutput(const std::string& typeName, const std::string& path,
                                              const SoundFormat& format, std::string& error);
// Whether files of the named type can hold samples of this format.
bool TypeCanStore(const std::string& typeName, const SoundFormat& format);

// Receives blocks of frames in the working format.
using FrameSink = std::function<bool(const void* frames, uint32_t count)>;

// Reads the whole stream converted to the target format, block by block.
// False with a reason when no conversion exists or a read fails.
bool ReadConverted(SoundStream& source, const SoundFormat& target, const FrameSink& sink,
                   std::string& error);

std::string FormatDescription(const SoundFormat& format);
