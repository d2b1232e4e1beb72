#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "Cli/CliOptions.h"
#include "View/FFTAnalyzer.h"

class Wave;

// What the spectrum command and the spectrum plot read from their options:
// the analyzer settings (the FFT analyzer defaults, --points and --window
// applied) and the frame to analyse (--at, --channel).
struct SpectrumInput {
    FFTAnalyzerOptions options;
    uint32_t position = 0;
};

// The options of both, besides the raw input options.
std::set<std::string> SpectrumInputValueOptions();

// Opens the sound into `wave`, selects its channel and reads the options.
// False with the reason.
bool ReadSpectrumInput(CliOptions& options, const std::string& path, Wave& wave,
                       SpectrumInput& input, std::string& error);
