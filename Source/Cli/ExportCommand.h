#pragma once

#include <set>
#include <string>

class CliOptions;

// `tessivox-cli plot` for page exports: one or more views stacked over a
// time ruler on a page of a physical size and resolution, written as EMF,
// BMP, SVG, PDF or PNG by the output's extension, through the same layout
// code as the editor's export.

// The options the export takes besides those of plot.
std::set<std::string> ExportValueOptions();
// Whether the request is an export: an output other than PNG, several
// views, or a page size or resolution.
bool IsExportRequest(const CliOptions& options, const std::string& outPath);
int RunExportCommand(CliOptions& options, const std::string& inPath, const std::string& outPath);
