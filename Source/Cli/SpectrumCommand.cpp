#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Cli/CliBatch.h"
#include "Cli/CliOptions.h"
#include "Cli/CliSound.h"
#include "Cli/CliText.h"
#include "Cli/Commands.h"
#include "Cli/SpectrumInput.h"
#include "Engine/Wave/Wave.h"
#include "View/FFTAnalyzer.h"

namespace {

constexpr const char* kHelp =
    "usage: tessivox-cli spectrum IN --at SECONDS [--points N] [--window NAME] [--channel 1|2]\n"
    "                             [--csv | --json]\n"
    "Writes the short-time spectrum of the frame centred at SECONDS and its cepstral envelope,\n"
    "with the FFT analyzer defaults (N 2048, a 20 ms HANNING window, pre-emphasis 0.98, a\n"
    "2 ms lifter): one row per bin with the frequency in Hz, the spectrum in dB and the\n"
    "envelope in dB, tab-separated (--csv: comma-separated with a header). N is a power of\n"
    "two from 512 to 8192; NAME is one of RECTANGULAR HANNING HAMMING BLACKMAN BARTLETT SINC.\n"
    "A stereo sound needs --channel.\n";

// The spectrum of one sound as the text the command prints; false with the
// message.
bool SpectrumOfFile(CliOptions& options, const std::string& path, std::string& out,
                    std::string& error) {
    Wave wave;
    SpectrumInput input;
    if (!ReadSpectrumInput(options, path, wave, input, error)) {
        error = FailureText(path, error);
        return false;
    }
    TFFTAnalyzer analyzer(&wave);
    analyzer.SetOptions(input.options);
    if (!analyzer.Compute(input.position)) {
        error = FailureText(path, "no spectrum at that time (N must not be below the " +
                                      std::to_string(input.options.windowMs) +
                                      " ms window, and the time must lie inside the sound)");
        return false;
    }
    const uint32_t bins = analyzer.GetBinCount();
    const double hzPerBin = static_cast<double>(analyzer.GetSampleRate()) / (2.0 * bins);
    const bool csv = options.Has("--csv");
    const bool json = options.Has("--json");
    out.clear();
    if (csv) {
        out = "frequency_hz,spectrum_db,envelope_db\n";
    } else if (json) {
        out = "{\"sampling_rate\": " + std::to_string(analyzer.GetSampleRate()) +
              ", \"position\": " + std::to_string(input.position) +
              ", \"points\": " + std::to_string(2 * bins) + ", \"bins\": [";
    }
    const char separator = csv ? ',' : '\t';
    for (uint32_t k = 0; k < bins; ++k) {
        const double envelope = analyzer.Envelope().empty() ? 0.0 : analyzer.Envelope()[k];
        if (json) {
            out += k == 0 ? "\n  [" : ",\n  [";
        }
        AppendNumber(out, k * hzPerBin);
        out += json ? ", " : std::string(1, separator);
        AppendNumber(out, analyzer.Spectrum()[k]);
        out += json ? ", " : std::string(1, separator);
        AppendNumber(out, envelope);
        out += json ? "]" : "\n";
    }
    if (json) {
        out += "\n]}\n";
    }
    return true;
}

}  // namespace

int RunSpectrumCommand(int argc, char** argv, int first) {
    std::set<std::string> valueOptions = SpectrumInputValueOptions();
    CliOptions options(valueOptions, {"--csv", "--json"});
    AllowBatchOptions(options);
    if (const int status = ParseCommand(options, argc, argv, first, "spectrum", kHelp, 1, 1);
        status >= 0) {
        return status;
    }
    if (options.Has("--csv") && options.Has("--json")) {
        return ReportFailure("spectrum", "give --csv or --json, not both");
    }
    if (WantsBatch(options)) {
        BatchCommand batch;
        batch.name = "spectrum";
        batch.extension = options.Has("--csv") ? "csv" : options.Has("--json") ? "json" : "txt";
        batch.task = WriteTextOutput(SpectrumOfFile);
        return RunBatch(options, argc, argv, first, batch);
    }
    std::string out, error;
    if (!SpectrumOfFile(options, options.Files().front(), out, error)) {
        return ReportFailure("", error);
    }
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        return ReportFailure("spectrum", "cannot write the output");
    }
    return 0;
}
