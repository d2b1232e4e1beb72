#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Cli/CliOptions.h"

// Batch work of the per-file commands: many inputs (from the arguments, from
// --files-from LIST or standard input), one output per input in --out-dir,
// on --jobs workers, resumable with --skip-existing, with a --manifest of
// what was read. Each command gives the work on one file; the batch layer
// does the rest, so a batch gives, file for file, the bytes the single-file
// command gives.

// Lets a command's options take the batch options.
void AllowBatchOptions(CliOptions& options);
// True when the arguments ask for batch work (--out-dir or --files-from).
bool WantsBatch(const CliOptions& options);

// The work on one input: writes the result for `input` to `output`. It gets
// its own copy of the command's options, so workers never share one. False
// with the message ("<subject>: <reason>", see FailureText); an empty
// message means the task has reported the failure itself.
using BatchFileTask = std::function<bool(CliOptions& options, const std::string& input,
                                         const std::string& output, std::string& error)>;
// The work on one input whose result is the text the single-file command
// prints on stdout.
using BatchTextTask = std::function<bool(CliOptions& options, const std::string& input,
                                         std::string& text, std::string& error)>;

// A task that writes the text of `task` to the output, atomically.
BatchFileTask WriteTextOutput(BatchTextTask task);

// The work on one input in the single-file command's own form: it returns
// the exit status and reports its failure through ReportFailure, which a
// batch takes as the file's message instead of printing it.
using BatchStatusTask =
    std::function<int(CliOptions& options, const std::string& input, const std::string& output)>;
using BatchStatusTextTask =
    std::function<int(CliOptions& options, const std::string& input, std::string& text)>;
BatchFileTask FromStatus(BatchStatusTask task);
BatchTextTask FromStatusText(BatchStatusTextTask task);

// Called by ReportFailure: true when the message was taken as the failure of
// the batch file this thread works on (and is not to be printed).
bool CaptureBatchFailure(const std::string& message);

struct BatchCommand {
    const char* name = "";
    // The extension of every output, by the output type; empty keeps each
    // input's own extension.
    std::string extension;
    // Work that needs the GUI thread (drawing widgets) runs the files one
    // after another on the calling thread, whatever --jobs says.
    bool mainThreadOnly = false;
    // Each input gives a folder of outputs, DIR/<its base name>, which the
    // task makes whole or not at all.
    bool outputIsFolder = false;
    // The file arguments before this one name a subcommand, not inputs.
    size_t firstFile = 0;
    BatchFileTask task;
};

// Runs the command over every input and returns the exit status: 0 when
// every file was done or skipped, 1 when any failed or the batch could not
// start. Prints each failure and a closing line of counts on stderr.
int RunBatch(CliOptions& options, int argc, char** argv, int first, const BatchCommand& command);

// The inputs of a batch: the file arguments, then the names --files-from
// lists (one a line, or NUL-separated with -0). False with a reason.
// The first `firstFile` file arguments are left out.
bool CollectBatchInputs(const CliOptions& options, std::vector<std::string>& inputs,
                        std::string& error, size_t firstFile = 0);

// The output of `input` in `outDir`: the input's base name with its last
// extension replaced by `extension` (kept when that is empty).
std::string BatchOutputPath(const std::string& outDir, const std::string& input,
                            const std::string& extension);

// "<subject>: <reason>", or the reason alone when it already names the
// subject: the message ReportFailure prints after the program's name.
std::string FailureText(const std::string& subject, const std::string& reason);
