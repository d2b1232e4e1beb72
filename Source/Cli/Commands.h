#pragma once

#include <string>

// Each command of tessivox-cli takes the whole argument vector and the index
// of its first own argument, and returns the exit status.
int RunInfoCommand(int argc, char** argv, int first);
int RunDumpCommand(int argc, char** argv, int first);
int RunConvertCommand(int argc, char** argv, int first);
int RunEditCommand(int argc, char** argv, int first);
int RunSearchCommand(int argc, char** argv, int first);
int RunDevicesCommand(int argc, char** argv, int first);
int RunPlayCommand(int argc, char** argv, int first);
int RunRecordCommand(int argc, char** argv, int first);

// Prints "tessivox-cli: <subject>: <reason>" on stderr and returns 1.
int ReportFailure(const std::string& subject, const std::string& reason);
