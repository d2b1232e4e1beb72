#pragma once

#include <set>
#include <string>

class CliOptions;

// The tool-window views of `tessivox-cli plot` (the pages of the analysis
// panel are drawn through the page builders of the view layer). They take the
// parsed options of the command and return its exit status.

// The options the views read besides those of the waveform.
std::set<std::string> AnalysisViewValueOptions();

// The short-time spectrum window's plot at --at SECONDS.
int PlotSpectrumView(CliOptions& options, const std::string& inPath, const std::string& outPath);
