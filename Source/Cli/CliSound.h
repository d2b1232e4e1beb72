#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "Cli/CliOptions.h"
#include "Engine/File/SoundFileStream.h"

// Opening and writing sound files for the commands of the tool.

// The options every command that reads a sound accepts.
std::set<std::string> InputValueOptions();
// The options that describe the output of convert and edit.
std::set<std::string> OutputValueOptions();

// A file to read: its type id and, for headerless files, the format the
// --raw-* options describe.
struct InputChoice {
    int typeId = 0;
    SoundFormat rawFormat;
};

// The type of an input file: forcedType, else headerless when a --raw-*
// option is given, else its extension. False with a reason.
bool ChooseInput(const std::string& path, CliOptions& options,
                 const std::optional<std::string>& forcedType, InputChoice& choice,
                 std::string& error);

// Opens a file for reading as chosen; null with a reason.
std::unique_ptr<SoundFileStream> OpenInput(const std::string& path, const InputChoice& choice,
                                           std::string& error);

// The type of an output file: --type, else the extension of the path, else
// `fallbackType` when it is not 0. False with a reason.
bool ChooseOutputType(const std::string& path, const std::optional<std::string>& forcedType,
                      int fallbackType, int& typeId, std::string& error);

// The output format: `in` with every output option applied. Byte order and
// 8-bit signedness follow the output type unless given. False with a
// reason, also when files of the type cannot hold the result.
bool ChooseOutputFormat(CliOptions& options, int typeId, const SoundFormat& in, SoundFormat& out,
                        std::string& error);

// Creates a file stream of the type for writing; null with a reason.
std::unique_ptr<SoundFileStream> CreateOutput(int typeId, const std::string& path,
                                              const SoundFormat& format, std::string& error);
