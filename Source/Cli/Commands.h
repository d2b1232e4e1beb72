#pragma once

#include <string>

// Each command of tessivox-cli takes the whole argument vector and the index
// of its first own argument, and returns the exit status.
int RunInfoCommand(int argc, char** argv, int first);
int RunDumpCommand(int argc, char** argv, int first);
int RunConvertCommand(int argc, char** argv, int first);
int RunEditCommand(int argc, char** argv, int first);
int RunProcessCommand(int argc, char** argv, int first);
int RunSearchCommand(int argc, char** argv, int first);
int RunDevicesCommand(int argc, char** argv, int first);
int RunPlayCommand(int argc, char** argv, int first);
int RunPlotCommand(int argc, char** argv, int first);
int RunRecordCommand(int argc, char** argv, int first);
int RunFormantCommand(int argc, char** argv, int first);
int RunSpectrumCommand(int argc, char** argv, int first);
int RunPowerCommand(int argc, char** argv, int first);
int RunFZeroCommand(int argc, char** argv, int first);
int RunSpectrogramCommand(int argc, char** argv, int first);
int RunMarksCommand(int argc, char** argv, int first);
int RunCutCommand(int argc, char** argv, int first);

class CliOptions;

// Reads a command's arguments. Returns -1 when the command is to run;
// otherwise the exit status after printing the help (--help, 0) or a usage
// error (a bad option, or file names fewer than minFiles or more than
// maxFiles, 1).
int ParseCommand(CliOptions& options, int argc, char** argv, int first, const char* command,
                 const char* help, size_t minFiles, size_t maxFiles);

// Prints "tessivox-cli: <subject>: <reason>" on stderr and returns 1.
int ReportFailure(const std::string& subject, const std::string& reason);
