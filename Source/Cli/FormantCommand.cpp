#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Cli/CliBatch.h"
#include "Cli/CliOptions.h"
#include "Cli/CliSound.h"
#include "Cli/CliText.h"
#include "Cli/Commands.h"
#include "Engine/Analysis/FormantAnalyze.h"
#include "Engine/Wave/Wave.h"
#include "Settings/PreferenceGroups.h"
#include "View/FormantPlot.h"

namespace {

constexpr const char* kHelp =
    "usage: tessivox-cli formant IN [--shift-ms MS] [--order P] [--from FRAME] [--to FRAME]\n"
    "                            [--channel 1|2] [--bandwidths] [-o OUT.txt | OUT.xfn] [--json]\n"
    "Analyses the formants F1 to F4 of the whole sound with the formant defaults (frame shift\n"
    "5 ms, order 16) and writes the text formant file to stdout: the header, then the time in\n"
    "ms and F1 to F4 in Hz, tab-separated, 0 where a formant is missing. --bandwidths adds the\n"
    "section of bandwidths and prediction errors; --from and --to (frames of the sound, TO\n"
    "exclusive) limit the rows printed. -o writes the whole result to a file instead, text or\n"
    "binary (.xfn) as its extension says. A stereo sound needs --channel.\n";

std::string FormatJson(const TFormantAnalyze& formants, uint32_t first, uint32_t end) {
    std::string out = "{\"frame_shift_ms\": " + std::to_string(formants.GetFrameShiftMs()) +
                      ", \"count\": " + std::to_string(formants.GetCount()) + ", \"frames\": [";
    for (uint32_t i = first; i < end; ++i) {
        out += i == first ? "\n  " : ",\n  ";
        out += "{\"ms\": " + std::to_string(uint64_t{i} * formants.GetFrameShiftMs());
        for (const char* field : {"frequencies", "bandwidths"}) {
            out += std::string(", \"") + field + "\": [";
            for (uint32_t j = 0; j < TFormantAnalyze::kTrackCount; ++j) {
                const tag_formantResult r = formants.Track(j)[i];
                out += j == 0 ? "" : ", ";
                AppendNumber(out, field[0] == 'f' ? r.frequency : r.bandwidth);
            }
            out += "]";
        }
        out += ", \"error\": ";
        AppendNumber(out, formants.Errors()[i]);
        out += "}";
    }
    return out + "\n]}\n";
}

// Analyses one sound and gives the text the command prints (`saveTo` empty)
// or writes the whole result to `saveTo`, text or binary as its extension
// says. False with the message.
bool FormantOfFile(CliOptions& options, const std::string& path, const std::string& saveTo,
                   std::string& text, std::string& error) {
    std::optional<long long> shift, order, from, to, channel;
    if (!options.Number("--shift-ms", 1, TFormantAnalyze::kMaxFrameShiftMs, shift) ||
        !options.Number("--order", 2, 64, order) ||
        !options.Number("--from", 0, 4294967295LL, from) ||
        !options.Number("--to", 0, 4294967295LL, to) ||
        !options.Number("--channel", 1, 2, channel)) {
        error = FailureText("formant", options.GetErrorText());
        return false;
    }
    InputChoice choice;
    if (!ChooseInput(path, options, options.Value("--type"), choice, error)) {
        error = FailureText(path, error);
        return false;
    }
    Wave wave;
    if (!wave.OpenFile(path, choice.typeId, choice.rawFormat, false)) {
        error = FailureText(path, wave.GetErrorText());
        return false;
    }
    const bool stereo = wave.GetWorkingFormat().GetChannels() > 1;
    if (stereo && !channel) {
        error = FailureText(path, "the sound is stereo; give --channel 1 or 2");
        return false;
    }
    wave.SetActiveChannel(stereo ? static_cast<int>(*channel) : 0);

    FormantAnalysisOptions settings =
        FormantOptionsFromSettings(TFormantDefault(SettingsKey::kFormant));
    if (shift) {
        settings.frameShiftMs = static_cast<uint32_t>(*shift);
    }
    if (order) {
        settings.order = FormantTracking::EvenOrder(static_cast<uint32_t>(*order));
    }
    TFormantAnalyze formants(&wave);
    formants.SetOptions(settings);
    if (!formants.Analyze(Scope(0, wave.FrameCount()), 0, true)) {
        error = FailureText(path, formants.GetErrorText());
        return false;
    }
    if (formants.GetRootFailures() > 0) {
        std::fprintf(stderr, "tessivox-cli: %s: the roots of %u frames were not found\n",
                     path.c_str(), formants.GetRootFailures());
    }

    if (!saveTo.empty()) {
        const bool saved = HasFormantExtension(saveTo, true)
                               ? formants.SaveBinary(saveTo)
                               : formants.SaveText(saveTo, options.Has("--bandwidths"));
        if (!saved) {
            error = FailureText(saveTo, formants.GetErrorText());
        }
        return saved;
    }
    // The rows of the frames whose times lie in [from, to) of the sound.
    const double rate = wave.GetWorkingFormat().GetSamplingRate();
    const double shiftMs = formants.GetFrameShiftMs();
    auto frameAt = [&](long long sample) {
        return static_cast<uint32_t>(std::min<double>(
            formants.GetCount(), std::ceil(sample * 1000.0 / rate / shiftMs - 1e-9)));
    };
    const uint32_t firstRow = from ? frameAt(*from) : 0;
    const uint32_t endRow = to ? frameAt(*to) : formants.GetCount();
    text = options.Has("--json")
               ? FormatJson(formants, firstRow, std::max(firstRow, endRow))
               : formants.FormatText(options.Has("--bandwidths"), firstRow, endRow);
    return true;
}

}  // namespace

int RunFormantCommand(int argc, char** argv, int first) {
    std::set<std::string> valueOptions = InputValueOptions();
    valueOptions.insert({"--shift-ms", "--order", "--from", "--to", "--channel", "-o"});
    CliOptions options(valueOptions, {"--bandwidths", "--json"});
    AllowBatchOptions(options);
    if (const int status = ParseCommand(options, argc, argv, first, "formant", kHelp, 1, 1);
        status >= 0) {
        return status;
    }
    std::string text, error;
    if (WantsBatch(options)) {
        if (options.Has("-o")) {
            return ReportFailure("formant", "give -o or --out-dir, not both");
        }
        BatchCommand batch;
        batch.name = "formant";
        batch.extension = options.Has("--json") ? "json" : "txt";
        batch.task = WriteTextOutput(
            [](CliOptions& own, const std::string& path, std::string& out, std::string& why) {
                return FormantOfFile(own, path, "", out, why);
            });
        return RunBatch(options, argc, argv, first, batch);
    }
    const std::string& path = options.Files().front();
    if (!FormantOfFile(options, path, options.Value("-o").value_or(""), text, error)) {
        return ReportFailure("", error);
    }
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        return ReportFailure("formant", "cannot write the output");
    }
    return 0;
}
