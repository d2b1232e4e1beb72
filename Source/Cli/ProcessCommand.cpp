#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Cli/CliBatch.h"
#include "Cli/CliOptions.h"
#include "Cli/CliSound.h"
#include "Cli/Commands.h"
#include "Engine/Wave/EditLimits.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveEditor.h"
#include "Engine/Wave/WaveObject.h"
#include "Engine/Wave/WaveOperations.h"
#include "Settings/AppDefault.h"

// tessivox-cli process: one operation of the editor's process, filter and
// generate menus, or the sampling-rate conversion, through the same engine
// code and common frame as the editor, with the dialogs' ranges, messages
// and the preference groups' defaults.

namespace {

using EditLimits::Range;

// One parameter of an operation: its option, what it means, its range (the
// high end of a frequency is half the sampling rate) and its default.
struct Param {
    const char* option;
    const char* meaning;
    Range range;
    bool upToNyquist = false;
};

enum class Kind : uint8_t { Sample, Pause, Generator, Resample };

struct OperationInfo {
    const char* name;
    Kind kind;
    const char* summary;
    std::vector<Param> params;
};

constexpr Range kAnyHz{EditLimits::kLowestHz, 0.0, EditLimits::kHzDecimals};
constexpr Range kText{0.0, 0.0, -1};  // a word from a list

const Param kFilterParams[] = {
    {"--cutoff", "cutoff frequency, Hz", kAnyHz, true},
    {"--edge", "stop-band edge frequency, Hz", kAnyHz, true},
    {"--ripple", "pass-band ripple, dB", EditLimits::kFilterDb},
    {"--gain", "stop-band gain, dB", EditLimits::kFilterDb},
};
const Param kSignalParams[] = {
    {"--ms", "length, ms", EditLimits::kSignalMs},
    {"--db", "amplitude, dB of 16-bit full scale", EditLimits::kSignalDb},
    {"--hz", "frequency, Hz", kAnyHz, true},
};

std::vector<OperationInfo> Operations() {
    const std::vector<Param> filter(std::begin(kFilterParams), std::end(kFilterParams));
    const std::vector<Param> signal(std::begin(kSignalParams), std::end(kSignalParams));
    const std::vector<Param> noise(std::begin(kSignalParams), std::end(kSignalParams) - 1);
    const Param emphasis{"--factor", "coefficient", EditLimits::kEmphasis};
    const Param factor{"--factor", "factor", EditLimits::kFactor};
    const Param constant{"--value", "whole number", EditLimits::kConstant};
    return {
        {"fade-in", Kind::Sample, "ramp up from 0", {}},
        {"fade-out", Kind::Sample, "ramp down to 0", {}},
        {"taper",
         Kind::Sample,
         "head and tail ramps, the middle scaled",
         {{"--function", "Linear, Parabola, Sine or Sinc", kText},
          {"--start-factor", "start point factor", EditLimits::kTaperFactor},
          {"--end-factor", "end point factor", EditLimits::kTaperFactor},
          {"--top-factor", "top/bottom factor", EditLimits::kTaperFactor},
          {"--head-ms", "head duration, ms", EditLimits::kTaperMs},
          {"--tail-ms", "tail duration, ms", EditLimits::kTaperMs}}},
        {"add", Kind::Sample, "add a constant (加算)", {constant}},
        {"subtract", Kind::Sample, "subtract a constant (減算)", {constant}},
        {"multiply", Kind::Sample, "multiply by a factor (乗算)", {factor}},
        {"divide", Kind::Sample, "divide by a factor (除算)", {factor}},
        {"reverse", Kind::Sample, "reverse in time", {}},
        {"silence", Kind::Sample, "set to 0", {}},
        {"normalize",
         Kind::Sample,
         "scale the peak to a percentage of full scale",
         {{"--percent", "percent of 32767", EditLimits::kPercent}}},
        {"rectify", Kind::Sample, "half-wave rectification", {}},
        {"moving-average",
         Kind::Sample,
         "weighted moving average",
         {{"--window", "HANNING, HAMMING, RECTANGULAR, BLACKMAN, BARTLETT or SINC", kText},
          {"--width", "width, points", EditLimits::kAverageWidth}}},
        {"lowpass", Kind::Sample, "FIR low-pass filter (ローパスフィルター)", filter},
        {"highpass", Kind::Sample, "FIR high-pass filter (ハイパスフィルター)", filter},
        {"pre-emphasis", Kind::Sample, "v[i] - a v[i-1] (プリエンファシス)", {emphasis}},
        {"de-emphasis", Kind::Sample, "s = a s + v[i] (ディエンファシス)", {emphasis}},
        {"pause",
         Kind::Pause,
         "make the selection this long: silence at the cursor",
         {{"--ms", "length, ms", EditLimits::kPauseMs}}},
        {"sine", Kind::Generator, "sine (サイン波)", signal},
        {"rectangle", Kind::Generator, "rectangle (方形波)", signal},
        {"triangle", Kind::Generator, "triangle (三角波)", signal},
        {"sawtooth", Kind::Generator, "sawtooth (ノコギリ波)", signal},
        {"pulse", Kind::Generator, "one pulse per period (パルス)", signal},
        {"noise", Kind::Generator, "uniform white noise (ノイズ)", noise},
        {"resample",
         Kind::Resample,
         "convert the whole sound to another sampling rate",
         {{"--rate", "96000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025 or 8000",
           kText},
          {"--cutoff", "cutoff, percent of the lower Nyquist frequency",
           EditLimits::kResampleCutoff},
          {"--ripple", "pass-band ripple, dB", EditLimits::kResampleDb},
          {"--gain", "stop-band gain, dB", EditLimits::kResampleDb}}},
    };
}

std::string Number(double v) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, v);
    return std::string(text, result.ptr);
}

std::string Help() {
    std::string help =
        "usage: tessivox-cli process IN OUT --op NAME [--from F] [--to F] [--channel 1|2]\n"
        "                            [operation options] [output options of convert]\n"
        "                            [--raw-rate HZ --raw-channels N --raw-format K]\n"
        "Loads IN as the editor does, applies one operation of the editor's process, filter\n"
        "and generate menus to the frames FROM to TO (TO exclusive; none: the whole sound,\n"
        "--from alone: a cursor) of the channel given or of both, and saves OUT in IN's type\n"
        "and format unless the output options say otherwise. Options left out take the\n"
        "defaults of the editor's preferences.\n\noperations and their options:\n";
    for (const OperationInfo& info : Operations()) {
        help += "  " + std::string(info.name) + ": " + info.summary + "\n";
        for (const Param& p : info.params) {
            std::string option = p.option;
            option.resize(std::max<size_t>(option.size(), 16), ' ');
            help += "      " + option + p.meaning;
            if (p.range.decimals >= 0) {
                help +=
                    " (" + Number(p.range.low) + " to " +
                    (p.upToNyquist ? std::string("half the sampling rate") : Number(p.range.high)) +
                    ")";
            }
            help += "\n";
        }
    }
    return help;
}

const OperationInfo* FindOperation(const std::vector<OperationInfo>& operations,
                                   const std::string& name) {
    for (const OperationInfo& info : operations) {
        if (name == info.name) {
            return &info;
        }
    }
    return nullptr;
}

// Reads the parameters of the operation from the options into `values`,
// keyed by option, over the defaults already there; false with the
// message of the dialog (or the range) when one is not acceptable.
class ParamReader {
public:
    ParamReader(CliOptions& options_, uint32_t rate_) : options(options_), rate(rate_) {}

    bool Read(const Param& p, double& value, std::string& error) const {
        const std::optional<std::string> text = options.Value(p.option);
        if (!text) {
            return true;
        }
        double v = 0.0;
        const char* begin = text->data();
        const char* end = begin + text->size();
        const auto parsed = std::from_chars(begin, end, v);
        const double high = p.upToNyquist ? rate / 2.0 : p.range.high;
        if (parsed.ec != std::errc() || parsed.ptr != end || !std::isfinite(v)) {
            error = std::string(p.option) + " needs a number, not \"" + *text + "\"";
            return false;
        }
        if (p.range.decimals == 0 && v != std::trunc(v)) {
            error = std::string(p.option) + " needs a whole number, not \"" + *text + "\"";
            return false;
        }
        // The dialogs' fields hold this many decimals.
        const double scale = std::pow(10.0, p.range.decimals);
        v = std::round(v * scale) / scale;
        if (v < p.range.low || v > high) {
            error = p.upToNyquist ? EditLimits::kFilterFrequencyRange
                                  : std::string(p.option) + " must lie within " +
                                        Number(p.range.low) + " ... " + Number(high);
            return false;
        }
        value = v;
        return true;
    }

private:
    CliOptions& options;
    uint32_t rate;
};

// Every operation option given must belong to the chosen operation.
bool CheckOptionsBelong(CliOptions& options, const OperationInfo& info,
                        const std::vector<OperationInfo>& operations, std::string& error) {
    for (const OperationInfo& other : operations) {
        for (const Param& p : other.params) {
            if (!options.Has(p.option)) {
                continue;
            }
            bool belongs = false;
            for (const Param& own : info.params) {
                belongs = belongs || std::string(own.option) == p.option;
            }
            if (!belongs) {
                error = std::string(p.option) + " does not apply to --op " + info.name;
                return false;
            }
        }
    }
    return true;
}

bool InList(const std::string& word, const char* const* list, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (word == list[i]) {
            return true;
        }
    }
    return false;
}

// The selection from --from and --to; false with a reason.
bool ApplySelection(CliOptions& options, Wave& wave, std::string& error) {
    std::optional<long long> from, to;
    const long long frames = wave.FrameCount();
    if (!options.Number("--from", 0, frames, from) || !options.Number("--to", 0, frames, to)) {
        error = options.GetErrorText();
        return false;
    }
    if (to && !from) {
        from = 0;
    }
    if (from && to && *to < *from) {
        error = "--to must not lie before --from";
        return false;
    }
    const long long start = from.value_or(0);
    wave.SelectionScope().Assign(
        Scope(static_cast<uint32_t>(start), static_cast<uint32_t>(to ? *to - start : 0)));
    return true;
}

SignalGenerator::Shape GeneratorShape(const std::string& name) {
    if (name == "rectangle")
        return SignalGenerator::Shape::Rectangular;
    if (name == "triangle")
        return SignalGenerator::Shape::Triangular;
    if (name == "sawtooth")
        return SignalGenerator::Shape::SawWave;
    if (name == "pulse")
        return SignalGenerator::Shape::Pulse;
    if (name == "noise")
        return SignalGenerator::Shape::Noise;
    return SignalGenerator::Shape::Sine;
}

// Reads every numeric parameter of the info into the slots given by option.
struct Slot {
    const char* option;
    double* value;
};

bool ReadParams(const ParamReader& reader, const OperationInfo& info,
                std::initializer_list<Slot> slots, std::string& error) {
    for (const Param& p : info.params) {
        for (const Slot& slot : slots) {
            if (std::string(slot.option) == p.option && p.range.decimals >= 0 &&
                !reader.Read(p, *slot.value, error)) {
                return false;
            }
        }
    }
    return true;
}

bool RunSampleOperation(CliOptions& options, const OperationInfo& info, Wave& wave,
                        const ParamReader& reader, std::string& error) {
    const TAppDefault defaults(TAppDefault::kDefaultsOnly);
    EditParams p;
    const std::string name = info.name;
    const bool emphasis = name == "pre-emphasis" || name == "de-emphasis";
    p.factor = name == "de-emphasis" ? defaults.DeEmphasisFactor
               : emphasis            ? defaults.PreEmphasisFactor
                                     : defaults.MultiplyFactor;
    p.window = options.Value("--window").value_or(defaults.MovingAverageWindow);
    if (!InList(p.window, EditLimits::kAverageWindows, std::size(EditLimits::kAverageWindows))) {
        error = "--window must be one of HANNING, HAMMING, RECTANGULAR, BLACKMAN, BARTLETT, SINC";
        return false;
    }
    const TFilterDefault& filter = name == "highpass" ? defaults.FilterHP : defaults.FilterLP;
    p.cutoffHz = filter.Cutoff;
    p.edgeHz = filter.Edge;
    p.rippleDb = filter.Ripple;
    p.gainDb = filter.Gain;
    p.taperFunction = options.Value("--function").value_or(defaults.Taper.Function);
    if (!InList(p.taperFunction, EditLimits::kTaperFunctions,
                std::size(EditLimits::kTaperFunctions))) {
        error = "--function must be one of Linear, Parabola, Sine, Sinc";
        return false;
    }
    p.startFactor = defaults.Taper.StartPointFactor;
    p.endFactor = defaults.Taper.EndPointFactor;
    p.topFactor = defaults.Taper.TopButtomFactor;
    p.headMs = defaults.Taper.HeadDuration;
    p.tailMs = defaults.Taper.TailDuration;
    double percent = 100.0;
    double width = defaults.MovingAverageLength;
    double constant = std::nan("");
    if (!ReadParams(reader, info,
                    {{"--value", &constant},
                     {"--factor", &p.factor},
                     {"--percent", &percent},
                     {"--width", &width},
                     {"--cutoff", &p.cutoffHz},
                     {"--edge", &p.edgeHz},
                     {"--ripple", &p.rippleDb},
                     {"--gain", &p.gainDb},
                     {"--start-factor", &p.startFactor},
                     {"--end-factor", &p.endFactor},
                     {"--top-factor", &p.topFactor},
                     {"--head-ms", &p.headMs},
                     {"--tail-ms", &p.tailMs}},
                    error)) {
        return false;
    }
    if ((name == "add" || name == "subtract") && std::isnan(constant)) {
        error = "--op " + name + " needs --value (1 ... 32767)";
        return false;
    }
    p.constant = constant;
    p.percent = static_cast<int32_t>(percent);
    p.width = static_cast<uint32_t>(width);
    EditOperation operation{};
    EditOperationFromName(name, operation);
    if (!ApplyEditOperation(wave, operation, p)) {
        error = wave.GetErrorText();
        return false;
    }
    return true;
}

bool RunOperation(CliOptions& options, const OperationInfo& info, Wave& wave, std::string& error) {
    const TAppDefault defaults(TAppDefault::kDefaultsOnly);
    const uint32_t rate = wave.GetWorkingFormat().GetSamplingRate();
    const ParamReader reader(options, rate);
    TWaveEditor editor(wave);
    editor.SetUndoEnabled(false);  // nothing to undo in a batch run
    switch (info.kind) {
        case Kind::Sample:
            return RunSampleOperation(options, info, wave, reader, error);
        case Kind::Pause: {
            double ms = defaults.PauseLength;
            if (!ReadParams(reader, info, {{"--ms", &ms}}, error)) {
                return false;
            }
            return InsertPause(editor, ms) ||
                   (error = "the pause could not be inserted: " + wave.GetErrorText(), false);
        }
        case Kind::Generator: {
            double ms = defaults.SignalGen.Length;
            double db = defaults.SignalGen.Amplitude;
            double hz = defaults.SignalGen.Frequency;
            if (!ReadParams(reader, info, {{"--ms", &ms}, {"--db", &db}, {"--hz", &hz}}, error)) {
                return false;
            }
            const SignalGenerator::Shape shape = GeneratorShape(info.name);
            if (shape != SignalGenerator::Shape::Noise && hz > rate / 2.0) {
                error = EditLimits::kFilterFrequencyRange;
                return false;
            }
            return GenerateSignal(editor, shape, ms, db, hz) ||
                   (error = wave.GetErrorText(), false);
        }
        case Kind::Resample: {
            const long long target = options.Has("--rate")
                                         ? std::atoll(options.Value("--rate")->c_str())
                                         : defaults.Downsampling.SamplingRate;
            bool offered = false;
            for (const uint32_t r : EditLimits::kTargetRates) {
                offered = offered || (r == target && r != rate);
            }
            if (!offered) {
                error =
                    "--rate must be one of 96000, 48000, 44100, 32000, 24000, 22050, 16000, "
                    "12000, 11025, 8000, other than the sound's own " +
                    std::to_string(rate);
                return false;
            }
            double cutoff = defaults.Downsampling.Cutoff;
            double ripple = defaults.Downsampling.Ripple;
            double gain = defaults.Downsampling.Gain;
            if (!ReadParams(reader, info,
                            {{"--cutoff", &cutoff}, {"--ripple", &ripple}, {"--gain", &gain}},
                            error)) {
                return false;
            }
            return ResampleWave(wave, static_cast<uint32_t>(target), cutoff, ripple, gain) ||
                   (error = wave.GetErrorText(), false);
        }
    }
    return false;
}

// Applies the operation to one sound and writes the result. The exit status,
// with any failure reported.
int ProcessFile(CliOptions& options, const std::string& inPath, const std::string& outPath) {
    const std::vector<OperationInfo> operations = Operations();
    const std::optional<std::string> opName = options.Value("--op");
    const OperationInfo* info = opName ? FindOperation(operations, *opName) : nullptr;
    if (info == nullptr) {
        return ReportFailure("process", opName ? "unknown operation \"" + *opName +
                                                     "\"; 'tessivox-cli process --help' lists them"
                                               : std::string("--op NAME is needed"));
    }
    std::string error;
    if (!CheckOptionsBelong(options, *info, operations, error)) {
        return ReportFailure("process", error);
    }
    std::optional<long long> channel;
    if (!options.Number("--channel", 1, 2, channel)) {
        return ReportFailure("process", options.GetErrorText());
    }
    InputChoice choice;
    if (!ChooseInput(inPath, options, std::nullopt, choice, error)) {
        return ReportFailure(inPath, error);
    }
    Wave wave;
    if (!wave.OpenFile(inPath, choice.typeId, choice.rawFormat, false)) {
        return ReportFailure(inPath, wave.GetErrorText());
    }
    if (channel && *channel == 2 && wave.GetWorkingFormat().GetChannels() < 2) {
        return ReportFailure(inPath, "--channel 2 needs a stereo sound");
    }
    wave.SetActiveChannel(channel ? static_cast<int>(*channel) : 0);
    if (!ApplySelection(options, wave, error)) {
        return ReportFailure("process", error);
    }
    if (!RunOperation(options, *info, wave, error)) {
        return ReportFailure(inPath, error);
    }
    int outType = 0;
    SoundFormat outFormat;
    if (!ChooseOutputType(outPath, options.Value("--type"), choice.typeId, outType, error) ||
        !ChooseOutputFormat(options, outType, wave.GetFileFormat(), outFormat, error)) {
        return ReportFailure(outPath, error);
    }
    // Written as the editor's export of a range: nothing is read back, the
    // document being dropped right after.
    if (!wave.WriteFile(outPath, outType, outFormat, Scope(0, wave.FrameCount()), 0)) {
        return ReportFailure(outPath, wave.GetErrorText());
    }
    return 0;
}

}  // namespace

int RunProcessCommand(int argc, char** argv, int first) {
    const std::vector<OperationInfo> operations = Operations();
    std::set<std::string> valueOptions = OutputValueOptions();
    valueOptions.insert(
        {"--raw-rate", "--raw-channels", "--raw-format", "--op", "--from", "--to", "--channel"});
    for (const OperationInfo& info : operations) {
        for (const Param& p : info.params) {
            valueOptions.insert(p.option);
        }
    }
    CliOptions options(valueOptions, {});
    AllowBatchOptions(options);
    const std::string help = Help();
    if (const int status = ParseCommand(options, argc, argv, first, "process", help.c_str(), 2, 2);
        status >= 0) {
        return status;
    }
    if (WantsBatch(options)) {
        // Each output has the type --type names, or else its input's own.
        BatchCommand batch;
        batch.name = "process";
        batch.extension = options.Value("--type").value_or("");
        batch.task = FromStatus(ProcessFile);
        return RunBatch(options, argc, argv, first, batch);
    }
    return ProcessFile(options, options.Files()[0], options.Files()[1]);
}
