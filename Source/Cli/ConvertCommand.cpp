#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "Cli/CliOptions.h"
#include "Cli/CliSound.h"
#include "Cli/Commands.h"
#include "Engine/Convert/ConvertSound.h"
#include "Engine/Convert/PicolaConvert.h"
#include "Engine/Convert/ResampleConvert.h"
#include "Engine/File/SndFileType.h"
#include "Platform/System/SafeSave.h"

namespace {

constexpr uint32_t kBlockFrames = 1 << 16;

constexpr const char* kHelp =
    "usage: tessivox-cli convert IN OUT [--type wav|aiff|au|nsp|pcm] [--encoding E] [--bits N]\n"
    "                            [--rate HZ] [--channels N] [--byte-order little|big]\n"
    "                            [--cutoff PERCENT --ripple DB --gain DB]\n"
    "                            [--raw-rate HZ --raw-channels N --raw-format K]\n"
    "Writes IN as OUT. The type comes from --type or OUT's extension; options left out keep\n"
    "IN's values. E is one of pcm-signed, pcm-unsigned, float, mulaw, alaw, g721 (AU only).\n"
    "A change of --rate uses the automatic anti-aliasing filter; --cutoff (0-99 % of the\n"
    "lower Nyquist frequency, default 80), --ripple (0.01-100 dB, default 0.01) and --gain\n"
    "(stop-band attenuation, 0.01-100 dB, default 60) design it as the conversion dialog does.\n"
    "--speech-rate PERCENT (50 to 200) changes the speed without changing the pitch, as the\n"
    "player does (a stereo sound is mixed to one channel for it).\n"
    "An existing OUT is replaced only once the new file is complete.\n";

// The sound at a changed speech rate, in the working format with its own
// channels: mixed to one channel, stretched, and spread to the channels again,
// as the player does it.
std::unique_ptr<SoundMemoryStream> ChangeSpeechRate(SoundStream& input, long long percent,
                                                    std::string& error) {
    const SoundFormat& f = input.GetFormat();
    const SoundFormat mono = WorkingFormat(1, f.GetSamplingRate());
    std::unique_ptr<SoundMemoryStream> voice = ConvertToMemory(input, mono, {}, error);
    if (!voice) {
        return nullptr;
    }
    PicolaConvert picola;
    picola.SetRatio(100.0 / static_cast<double>(percent));
    SoundConvertExecuter executer;
    executer.SetConverter(picola);
    executer.SetChunkFrames(kBlockFrames);
    SoundMemoryStream stretched(mono);
    if (!executer.Execute(*voice, stretched)) {
        error = "the speech rate cannot be changed: " + executer.GetErrorText();
        return nullptr;
    }
    stretched.Seek(0, SoundStream::FromStart);
    return ConvertToMemory(stretched, WorkingFormat(f.GetChannels(), f.GetSamplingRate()), {},
                           error);
}

// Reads a decimal option within [low, high]; false with a message when it is
// given but is not such a number.
bool DecimalOption(CliOptions& options, const char* name, double low, double high,
                   std::optional<double>& value, std::string& error) {
    const std::optional<std::string> text = options.Value(name);
    if (!text) {
        return true;
    }
    char* end = nullptr;
    const double v = std::strtod(text->c_str(), &end);
    if (text->empty() || end == nullptr || *end != '\0' || !std::isfinite(v) || v < low ||
        v > high) {
        char range[64];
        std::snprintf(range, sizeof range, "%g to %g", low, high);
        error = std::string(name) + " takes a number from " + range + ", not \"" + *text + "\"";
        return false;
    }
    value = v;
    return true;
}

// The rate converter's design: the automatic one, or the conversion
// dialog's when any of its three values is given (the others then take
// the dialog's defaults).
bool ChooseResampler(CliOptions& options, ResampleConvert& resampler, bool& custom,
                     std::string& error) {
    std::optional<double> cutoff, ripple, gain;
    if (!DecimalOption(options, "--cutoff", 0.0, 99.0, cutoff, error) ||
        !DecimalOption(options, "--ripple", 0.01, 100.0, ripple, error) ||
        !DecimalOption(options, "--gain", 0.01, 100.0, gain, error)) {
        return false;
    }
    custom = cutoff || ripple || gain;
    if (custom) {
        resampler.SetPassFactor(cutoff.value_or(ResampleConvert::kCommandCutoffPercent) / 100.0);
        resampler.SetStopFactor(1.0);
        resampler.SetRippleDb(ripple.value_or(ResampleConvert::kCommandRippleDb));
        resampler.SetAttenuationDb(gain.value_or(ResampleConvert::kCommandGainDb));
    }
    return true;
}

}  // namespace

int RunConvertCommand(int argc, char** argv, int first) {
    std::set<std::string> valueOptions = OutputValueOptions();
    valueOptions.insert({"--raw-rate", "--raw-channels", "--raw-format", "--cutoff", "--ripple",
                         "--gain", "--speech-rate"});
    CliOptions options(valueOptions, {});
    if (const int status = ParseCommand(options, argc, argv, first, "convert", kHelp, 2, 2);
        status >= 0) {
        return status;
    }
    const std::string& inPath = options.Files()[0];
    const std::string& outPath = options.Files()[1];
    std::string error;
    int outType = 0;
    if (!ChooseOutputType(outPath, options.Value("--type"), 0, outType, error)) {
        return ReportFailure(outPath, error);
    }
    InputChoice choice;
    if (!ChooseInput(inPath, options, std::nullopt, choice, error)) {
        return ReportFailure(inPath, error);
    }
    const std::unique_ptr<SoundFileStream> input = OpenInput(inPath, choice, error);
    if (!input) {
        return ReportFailure(inPath, error);
    }
    // No file type here stores IMA ADPCM: its codec converts a continuous
    // stream of codes without the block headers files of it carry.
    if (options.Value("--encoding") == std::optional<std::string>("ima")) {
        return ReportFailure(outPath,
                             "IMA ADPCM cannot be written: no file type stores it; choose another "
                             "--encoding");
    }
    SoundFormat outFormat;
    if (!ChooseOutputFormat(options, outType, input->GetFormat(), outFormat, error)) {
        return ReportFailure(outPath, error);
    }
    if (outFormat.GetEncoding() == SoundEncoding::G721ADPCM && outType != kFileTypeAU) {
        return ReportFailure(outPath, "G.721 ADPCM can be written only to AU files (--type au)");
    }
    if (outFormat.GetEncoding() == SoundEncoding::G721ADPCM && outFormat.GetChannels() != 1) {
        return ReportFailure(outPath, "G.721 ADPCM is written for mono sound only (--channels 1)");
    }
    ResampleConvert resampler;
    bool customResampler = false;
    if (!ChooseResampler(options, resampler, customResampler, error)) {
        return ReportFailure("convert", error);
    }
    const uint32_t inRate = input->GetFormat().GetSamplingRate();
    if (inRate != outFormat.GetSamplingRate()) {
        const std::string problem = resampler.DesignProblem(inRate, outFormat.GetSamplingRate());
        if (!problem.empty()) {
            return ReportFailure(inPath, problem);
        }
    }
    std::optional<long long> speechRate;
    if (!options.Number("--speech-rate", 50, 200, speechRate)) {
        return ReportFailure("convert", options.GetErrorText());
    }
    std::unique_ptr<SoundMemoryStream> stretched;
    if (speechRate) {
        stretched = ChangeSpeechRate(*input, *speechRate, error);
        if (!stretched) {
            return ReportFailure(inPath, error);
        }
    }
    SoundStream& source = stretched ? static_cast<SoundStream&>(*stretched) : *input;
    SafeSave save(outPath);
    if (!save.Begin()) {
        return ReportFailure(outPath, save.GetErrorText());
    }
    const std::unique_ptr<SoundFileStream> output =
        CreateOutput(outType, save.TemporaryPath(), outFormat, error);
    if (!output) {
        return ReportFailure(outPath, save.ForMessage(error));
    }
    ConvertSoundOptions run;
    run.chunkFrames = kBlockFrames;
    if (customResampler) {
        run.resampler = &resampler;
    }
    if (!ConvertSound(source, *output, run, error)) {
        if (!output->GetErrorText().empty()) {
            return ReportFailure(outPath, save.ForMessage(output->GetErrorText()));
        }
        return ReportFailure(inPath, error);
    }
    if (!output->Close()) {
        return ReportFailure(outPath, save.ForMessage(output->GetErrorText()));
    }
    if (!save.Commit()) {
        return ReportFailure(outPath, save.GetErrorText());
    }
    return 0;
}
