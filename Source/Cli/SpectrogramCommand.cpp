#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Cli/CliBatch.h"
#include "Cli/CliOptions.h"
#include "Cli/CliSound.h"
#include "Cli/Commands.h"
#include "Engine/Analysis/LPCSpectrogramAnalyzer.h"
#include "Engine/Analysis/SpectrogramAnalyzer.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"
#include "Platform/System/SafeSave.h"
#include "Settings/PreferenceGroups.h"
#include "View/SpectrogramPage.h"

namespace {

constexpr const char* kHelp =
    "usage: tessivox-cli spectrogram IN [--narrow | --wide | --lpc] [--window-ms MS]\n"
    "                                [--shift-ms MS] [--points N] [--window NAME]\n"
    "                                [--from FRAME] [--to FRAME] [--channel 1|2]\n"
    "                                [--csv | --json | --f32] [raw input options]\n"
    "Writes one row per frame: the frame's centre time in seconds, then the level of every\n"
    "bin in dB. --narrow (the default) and --wide take the spectrogram settings of those\n"
    "pages (window 20 or 5 ms, shift 50 samples, 1024 points, HAMMING, pre-emphasis 0.98);\n"
    "--lpc the formant view's LPC settings (window 25 ms, shift 5 samples, order 16, at\n"
    "11025 Hz for faster sounds). The other options override single settings; NAME is\n"
    "RECTANGULAR, HANNING, HAMMING, BLACKMAN, BARTLETT or SINC; TO is exclusive.\n"
    "Output: whitespace-separated with a '#' header line; --csv with a header row\n"
    "time_s,<bin frequency in Hz>...; --json one object; --f32 the levels alone as\n"
    "little-endian 32-bit floats, frame-major, with the frame count, bin count, first\n"
    "frame time and frame step on stderr. A stereo sound needs --channel.\n";

// Text of numbers without any locale: the shortest form that reads back.
void Append(std::string& out, double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}
void Append(std::string& out, float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

bool Decimal(CliOptions& options, const std::string& name, std::optional<double>& value,
             std::string& error) {
    const auto text = options.Value(name);
    if (!text) {
        return true;
    }
    double parsed = 0;
    const char* end = text->data() + text->size();
    const auto result = std::from_chars(text->data(), end, parsed);
    if (result.ec != std::errc() || result.ptr != end || !(parsed > 0) || parsed > 1e6) {
        error = name + " needs a positive number of milliseconds, not \"" + *text + "\"";
        return false;
    }
    value = parsed;
    return true;
}

// Samples of `ms` at `rate`, truncated; the small allowance keeps a whole
// count written in milliseconds (15 samples are 1.3605... ms) from coming
// back one short.
uint32_t MsToSamples(double ms, uint32_t rate) {
    const double samples = std::floor(ms * rate / 1000.0 + 1e-6);
    return samples >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(samples);
}

enum class OutputForm { Text, Csv, Json, Float32 };

// Writes the rows as they come, so no run holds all its frames.
class RowWriter : public SpectrogramSink {
public:
    RowWriter(OutputForm form_, double firstTime_, uint32_t rate_, SpectrogramAnalyzer& analyzer_,
              std::FILE* out_)
        : form(form_), firstTime(firstTime_), rate(rate_), analyzer(analyzer_), out(out_) {}

    bool Begin(const SpectrogramLayout& layout_) override {
        layout = layout_;
        std::string head;
        switch (form) {
            case OutputForm::Text:
                head = "# time_s";
                AppendFrequencies(head, ' ');
                head += '\n';
                break;
            case OutputForm::Csv:
                head = "time_s";
                AppendFrequencies(head, ',');
                head += '\n';
                break;
            case OutputForm::Json:
                head = "{\"frame_count\": " + std::to_string(layout.frameCount) +
                       ", \"bin_count\": " + std::to_string(layout.binCount) +
                       ", \"frequencies_hz\": [";
                AppendFrequencies(head, ',', true);
                head += "],\n \"frames\": [";
                break;
            case OutputForm::Float32: {
                std::string info = "frames " + std::to_string(layout.frameCount) + "\nbins " +
                                   std::to_string(layout.binCount) + "\nfirst_time_s ";
                Append(info, firstTime);
                info += "\nframe_step_s ";
                Append(info, layout.frameStep / rate);
                info += '\n';
                std::fputs(info.c_str(), stderr);
                break;
            }
        }
        return Put(head);
    }

    void Rows(uint32_t first, uint32_t count, const float* values) override {
        if (failed) {
            return;
        }
        const uint32_t bins = layout.binCount;
        if (form == OutputForm::Float32) {
            const size_t n = size_t{count} * bins;
            if (std::fwrite(values, sizeof(float), n, out) != n) {
                Fail();
            }
            return;
        }
        std::string text;
        for (uint32_t k = 0; k < count; ++k) {
            const float* row = values + size_t{k} * bins;
            const double time = firstTime + (first + k) * layout.frameStep / rate;
            const char separator = form == OutputForm::Csv    ? ','
                                   : form == OutputForm::Json ? ','
                                                              : ' ';
            if (form == OutputForm::Json) {
                text += first + k == 0 ? "\n  {\"time_s\": " : ",\n  {\"time_s\": ";
                Append(text, time);
                text += ", \"db\": [";
                for (uint32_t j = 0; j < bins; ++j) {
                    if (j > 0)
                        text += separator;
                    Append(text, row[j]);
                }
                text += "]}";
            } else {
                Append(text, time);
                for (uint32_t j = 0; j < bins; ++j) {
                    text += separator;
                    Append(text, row[j]);
                }
                text += '\n';
            }
        }
        if (!Put(text)) {
            Fail();
        }
    }

    // Closes the output; false when any write failed.
    bool Finish() {
        if (!failed && form == OutputForm::Json && !Put("]}\n")) {
            failed = true;
        }
        return !failed && std::fflush(out) == 0;
    }
    bool Failed() const { return failed; }

private:
    void AppendFrequencies(std::string& out, char separator, bool first = false) {
        for (uint32_t j = 0; j < layout.binCount; ++j) {
            if (!(first && j == 0)) {
                out += separator;
            }
            Append(out, double(j) * layout.maxFrequency / layout.binCount);
        }
    }
    bool Put(const std::string& text) {
        return text.empty() || std::fwrite(text.data(), 1, text.size(), out) == text.size();
    }
    void Fail() {
        failed = true;
        analyzer.Cancel();  // nothing more can be written
    }

    OutputForm form;
    double firstTime;
    uint32_t rate;
    SpectrogramAnalyzer& analyzer;
    SpectrogramLayout layout;
    std::FILE* out;
    bool failed = false;
};

// Analyses one sound and writes its rows to `out` as they come. The exit
// status, with any failure reported.
int SpectrogramOfFile(CliOptions& options, const std::string& path, std::FILE* out) {
    if (options.Has("--narrow") + options.Has("--wide") + options.Has("--lpc") > 1) {
        return ReportFailure("spectrogram", "choose one of --narrow, --wide and --lpc");
    }
    if (options.Has("--csv") + options.Has("--json") + options.Has("--f32") > 1) {
        return ReportFailure("spectrogram", "choose one of --csv, --json and --f32");
    }
    std::optional<long long> points, from, to, channel;
    std::optional<double> windowMs, shiftMs;
    std::string error;
    if (!options.Number("--points", 64, 65536, points) ||
        !options.Number("--from", 0, 4294967295LL, from) ||
        !options.Number("--to", 0, 4294967295LL, to) ||
        !options.Number("--channel", 1, 2, channel)) {
        return ReportFailure("spectrogram", options.GetErrorText());
    }
    if (!Decimal(options, "--window-ms", windowMs, error) ||
        !Decimal(options, "--shift-ms", shiftMs, error)) {
        return ReportFailure("spectrogram", error);
    }
    if (points && (*points & (*points - 1)) != 0) {
        return ReportFailure("spectrogram", "--points needs a power of two");
    }
    const auto windowName = options.Value("--window");
    if (windowName && *windowName != WindowTypeName(NameToWindowType(*windowName))) {
        return ReportFailure("spectrogram", "no window is called \"" + *windowName + "\"");
    }
    const OutputForm form = options.Has("--csv")    ? OutputForm::Csv
                            : options.Has("--json") ? OutputForm::Json
                            : options.Has("--f32")  ? OutputForm::Float32
                                                    : OutputForm::Text;
    const SpectrogramViewKind kind = options.Has("--lpc")    ? SpectrogramViewKind::Lpc
                                     : options.Has("--wide") ? SpectrogramViewKind::WideBand
                                                             : SpectrogramViewKind::NarrowBand;

    InputChoice choice;
    if (!ChooseInput(path, options, options.Value("--type"), choice, error)) {
        return ReportFailure(path, error);
    }
    Wave wave;
    if (!wave.OpenFile(path, choice.typeId, choice.rawFormat, false)) {
        return ReportFailure(path, wave.GetErrorText());
    }
    const SoundFormat& working = wave.GetWorkingFormat();
    if (working.GetChannels() > 1 && !channel) {
        return ReportFailure(path, "a stereo sound needs --channel 1 or 2");
    }
    if (channel && *channel > working.GetChannels()) {
        return ReportFailure(path, "the sound has no channel " + std::to_string(*channel));
    }
    const uint32_t rate = working.GetSamplingRate();
    const uint32_t frames = wave.FrameCount();
    const uint32_t start = static_cast<uint32_t>(from.value_or(0));
    const uint32_t end = static_cast<uint32_t>(to.value_or(frames));
    if (start >= end || end > frames) {
        return ReportFailure(path, "the range to analyse must lie within the " +
                                       std::to_string(frames) + " frames of the sound");
    }

    // The settings of the view, then the overrides.
    SpectrogramSettings settings =
        SpectrogramSettingsFor(kind, TSpectrogramDefault(SettingsKey::kSpectrogram),
                               TFormantDefault(SettingsKey::kFormant), rate);
    const uint32_t windowSamples =
        windowMs ? MsToSamples(*windowMs, rate)
                 : static_cast<uint32_t>(uint64_t{rate} * settings.windowMs / 1000);
    const uint32_t shiftSamples =
        shiftMs ? std::max(1u, MsToSamples(*shiftMs, rate)) : std::max(1u, settings.frameShift);
    const uint32_t pointCount = points ? static_cast<uint32_t>(*points) : settings.pointCount;
    if (windowSamples == 0) {
        return ReportFailure("spectrogram", "the window is shorter than one sample");
    }
    if (kind != SpectrogramViewKind::Lpc && windowSamples > pointCount) {
        return ReportFailure("spectrogram", "the window of " + std::to_string(windowSamples) +
                                                " samples is longer than the " +
                                                std::to_string(pointCount) +
                                                "-point transform: raise --points");
    }
    std::unique_ptr<SpectrogramAnalyzer> analyzer;
    if (kind == SpectrogramViewKind::Lpc) {
        auto lpc = std::make_unique<LPCSpectrogramAnalyzer>();
        lpc->SetOrder(settings.order);
        lpc->SetLagBandwidth(settings.lagBandwidth);
        analyzer = std::move(lpc);
    } else {
        analyzer = std::make_unique<SpectrogramAnalyzer>();
    }
    analyzer->SetFrameShiftSamples(shiftSamples);
    analyzer->SetWindowSamples(windowSamples);
    analyzer->SetPointCount(pointCount);
    analyzer->SetPreEmphasis(settings.preEmphasis);
    analyzer->SetWindowType(NameToWindowType(windowName.value_or(settings.windowName)));

    std::unique_ptr<SoundStream> stream = wave.GetData().OpenReadStream(
        Scope(start, end - start), channel ? static_cast<int>(*channel) : 0);
    if (stream == nullptr) {
        return ReportFailure(path, "cannot read the sound");
    }
    RowWriter writer(form, double(start) / rate, rate, *analyzer, out);
    const bool analysed = analyzer->Analyze(stream.get(), 0, 0, writer);
    if (writer.Failed() || !writer.Finish()) {
        return ReportFailure(path, out == stdout ? "cannot write the spectrogram to stdout"
                                                 : "cannot write the spectrogram");
    }
    if (!analysed) {
        return ReportFailure(path, "the spectrogram cannot be computed with these settings");
    }
    return 0;
}

// The rows of one sound written to a file of their own, atomically.
int SpectrogramToFile(CliOptions& options, const std::string& path, const std::string& outPath) {
    SafeSave save(outPath);
    if (!save.Begin()) {
        return ReportFailure(outPath, save.GetErrorText());
    }
    std::FILE* out = std::fopen(save.TemporaryPath().c_str(), "wb");
    if (out == nullptr) {
        return ReportFailure(outPath, "cannot open the temporary file");
    }
    const int status = SpectrogramOfFile(options, path, out);
    if (std::fclose(out) != 0 && status == 0) {
        return ReportFailure(outPath, "cannot write the spectrogram");
    }
    if (status != 0) {
        return status;
    }
    return save.Commit() ? 0 : ReportFailure(outPath, save.GetErrorText());
}

}  // namespace

int RunSpectrogramCommand(int argc, char** argv, int first) {
    std::set<std::string> valueOptions = InputValueOptions();
    valueOptions.insert(
        {"--window-ms", "--shift-ms", "--points", "--window", "--from", "--to", "--channel"});
    CliOptions options(valueOptions, {"--narrow", "--wide", "--lpc", "--csv", "--json", "--f32"});
    AllowBatchOptions(options);
    if (const int status = ParseCommand(options, argc, argv, first, "spectrogram", kHelp, 1, 1);
        status >= 0) {
        return status;
    }
    if (WantsBatch(options)) {
        BatchCommand batch;
        batch.name = "spectrogram";
        batch.extension = options.Has("--csv")    ? "csv"
                          : options.Has("--json") ? "json"
                          : options.Has("--f32")  ? "f32"
                                                  : "txt";
        batch.task = FromStatus(SpectrogramToFile);
        return RunBatch(options, argc, argv, first, batch);
    }
    return SpectrogramOfFile(options, options.Files().front(), stdout);
}
