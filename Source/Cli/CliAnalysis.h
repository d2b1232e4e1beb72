#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Cli/CliOptions.h"
#include "Engine/Wave/Scope.h"

class Wave;

// What the analysis commands (f0, power) share: the sound opened as a
// document with the channel analysed selected, and the range of --from and
// --to.

// Opens `path` (its type as the input options say) into `wave`. A stereo
// sound needs `channel` (1 or 2), which becomes the document's selected
// channel. False with the reason.
bool OpenAnalysedSound(CliOptions& options, const std::string& path,
                       const std::optional<long long>& channel, Wave& wave, std::string& error);

// [from, to) clamped to the sound; false with the reason when it is empty
// (an empty sound gives the empty range without complaint).
bool AnalysedRange(const std::optional<long long>& from, const std::optional<long long>& to,
                   uint32_t frames, Scope& range, std::string& error);

// Writes the whole text to stdout; false when it could not be written.
bool WriteToStdout(const std::string& text);
