#pragma once

#include <set>
#include <string>

class CliOptions;

// The analysis views of `tessivox-cli plot`, each drawing one page of the
// editor's analysis panel or tool windows into a PNG image. They take the
// parsed options of the command and return its exit status.

// The options the views read besides those of the waveform.
std::set<std::string> AnalysisViewValueOptions();

// The formant dots of the displayed range on the frequency and time axes.
int PlotFormantView(CliOptions& options, const std::string& inPath, const std::string& outPath);
// The short-time spectrum window's plot at --at SECONDS.
int PlotSpectrumView(CliOptions& options, const std::string& inPath, const std::string& outPath);
