#include <cstdio>
#include <optional>
#include <string>

#include "Cli/CliOptions.h"
#include "Cli/CliSound.h"
#include "Cli/Commands.h"
#include "Engine/Convert/ConvertSound.h"
#include "Engine/Convert/PicolaConvert.h"
#include "Platform/System/SafeSave.h"

namespace {

constexpr uint32_t kBlockFrames = 1 << 16;

constexpr const char* kHelp =
    "usage: tessivox-cli convert IN OUT [--type wav|aiff|au|nsp|pcm] [--encoding E] [--bits N]\n"
    "                            [--rate HZ] [--channels N] [--byte-order little|big]\n"
    "                            [--raw-rate HZ --raw-channels N --raw-format K]\n"
    "Writes IN as OUT. The type comes from --type or OUT's extension; options left out keep\n"
    "IN's values. E is one of pcm-signed, pcm-unsigned, float, mulaw, alaw, g721, ima.\n"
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
        error = "the speech rate cannot be changed at " + std::to_string(f.GetSamplingRate()) +
                " Hz (1000 Hz or more is needed)";
        return nullptr;
    }
    stretched.Seek(0, SoundStream::FromStart);
    return ConvertToMemory(stretched, WorkingFormat(f.GetChannels(), f.GetSamplingRate()), {},
                           error);
}

}  // namespace

int RunConvertCommand(int argc, char** argv, int first) {
    std::set<std::string> valueOptions = OutputValueOptions();
    valueOptions.insert({"--raw-rate", "--raw-channels", "--raw-format", "--speech-rate"});
    CliOptions options(valueOptions, {});
    if (!options.Parse(argc, argv, first)) {
        return ReportFailure("convert", options.GetErrorText());
    }
    if (options.Has("--help")) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (options.Files().size() != 2) {
        std::fputs(kHelp, stderr);
        return 1;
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
    SoundFormat outFormat;
    if (!ChooseOutputFormat(options, outType, input->GetFormat(), outFormat, error)) {
        return ReportFailure(outPath, error);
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
        return ReportFailure(outPath, error);
    }
    ConvertSoundOptions run;
    run.chunkFrames = kBlockFrames;
    if (!ConvertSound(source, *output, run, error)) {
        if (!output->GetErrorText().empty()) {
            return ReportFailure(outPath, output->GetErrorText());
        }
        return ReportFailure(inPath, error);
    }
    if (!output->Close()) {
        return ReportFailure(outPath, output->GetErrorText());
    }
    if (!save.Commit()) {
        return ReportFailure(outPath, save.GetErrorText());
    }
    return 0;
}
