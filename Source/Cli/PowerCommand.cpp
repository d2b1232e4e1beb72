#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Cli/CliAnalysis.h"
#include "Cli/CliBatch.h"
#include "Cli/CliOptions.h"
#include "Cli/CliSound.h"
#include "Cli/Commands.h"
#include "Engine/Analysis/TextNumber.h"
#include "Engine/Analysis/Window.h"
#include "Engine/Wave/Wave.h"
#include "View/PowerAnalyze.h"

namespace {

constexpr const char* kHelp =
    "usage: tessivox-cli power IN [--shift-ms MS] [--window-ms MS] [--window NAME]\n"
    "                          [--from FRAME] [--to FRAME] [--channel 1|2] [--json]\n"
    "Writes the power contour as the power page computes it: one line per frame, the\n"
    "frame's centre in ms and its power in dB relative to full scale (-inf for silence),\n"
    "tab-separated. Defaults: a frame every 10 ms, a 25 ms HANNING window (also\n"
    "RECTANGULAR, HAMMING, BLACKMAN, BARTLETT, SINC). FROM and TO (exclusive) are\n"
    "sample frames; a stereo sound needs --channel.\n";

// The power contour of one sound as the text the command prints. The exit
// status, with any failure reported.
int PowerOfFile(CliOptions& options, const std::string& path, std::string& out) {
    std::optional<long long> shift, window, from, to, channel;
    if (!options.Number("--shift-ms", 1, 10000, shift) ||
        !options.Number("--window-ms", 1, 10000, window) ||
        !options.Number("--from", 0, 4294967295LL, from) ||
        !options.Number("--to", 0, 4294967295LL, to) ||
        !options.Number("--channel", 1, 2, channel)) {
        return ReportFailure("power", options.GetErrorText());
    }
    PowerSettings settings;
    settings.frameShiftMs = static_cast<int32_t>(shift.value_or(settings.frameShiftMs));
    settings.windowWidthMs = static_cast<int32_t>(window.value_or(settings.windowWidthMs));
    if (const auto name = options.Value("--window")) {
        if (std::string(WindowTypeName(NameToWindowType(*name))) != *name) {
            return ReportFailure("power", "unknown window \"" + *name + "\"");
        }
        settings.windowType = *name;
    }
    std::string error;
    Wave wave;
    Scope range;
    if (!OpenAnalysedSound(options, path, channel, wave, error) ||
        !AnalysedRange(from, to, wave.FrameCount(), range, error)) {
        return ReportFailure(path, error);
    }
    TPowerAnalyze power(&wave);
    power.SetSettings(settings);
    if (wave.FrameCount() > 0 && !power.Analyze(range, 0, true)) {
        return ReportFailure(path,
                             "the power cannot be analysed (frame shift or window shorter "
                             "than one sample?)");
    }
    const double rate = wave.GetWorkingFormat().GetSamplingRate();
    const bool json = options.Has("--json");
    out = json ? "[" : "";
    const std::vector<float>& values = power.Values();
    for (size_t i = 0; i < values.size(); ++i) {
        const double centre = power.FirstFrameSample() + double(i) * power.FrameShiftSamples();
        const std::string ms = FormatFixed(centre * 1000.0 / rate, 3);
        if (json) {
            const bool finite = std::isfinite(values[i]);
            out += std::string(i == 0 ? "" : ",") + "\n  {\"time_ms\": " + ms +
                   ", \"power_db\": " + (finite ? FormatFixed(values[i], 3) : "null") + "}";
        } else {
            out += ms + "\t" + FormatFixed(values[i], 3) + "\n";
        }
    }
    if (json) {
        out += "\n]\n";
    }
    return 0;
}

}  // namespace

int RunPowerCommand(int argc, char** argv, int first) {
    std::set<std::string> valueOptions = InputValueOptions();
    valueOptions.insert({"--shift-ms", "--window-ms", "--window", "--from", "--to", "--channel"});
    CliOptions options(valueOptions, {"--json"});
    AllowBatchOptions(options);
    if (const int status = ParseCommand(options, argc, argv, first, "power", kHelp, 1, 1);
        status >= 0) {
        return status;
    }
    if (WantsBatch(options)) {
        BatchCommand batch;
        batch.name = "power";
        batch.extension = options.Has("--json") ? "json" : "txt";
        batch.task = WriteTextOutput(FromStatusText(PowerOfFile));
        return RunBatch(options, argc, argv, first, batch);
    }
    std::string out;
    if (const int status = PowerOfFile(options, options.Files().front(), out); status != 0) {
        return status;
    }
    return WriteToStdout(out) ? 0 : ReportFailure("power", "cannot write the output");
}
