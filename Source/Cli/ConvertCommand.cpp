#include <cstdio>
#include <optional>
#include <string>

#include "Cli/CliOptions.h"
#include "Cli/CliSound.h"
#include "Cli/Commands.h"
#include "Engine/Convert/ConvertSound.h"
#include "Platform/System/SafeSave.h"

namespace {

constexpr const char* kHelp =
    "usage: tessivox-cli convert IN OUT [--type wav|aiff|au|nsp|pcm] [--encoding E] [--bits N]\n"
    "                            [--rate HZ] [--channels N] [--byte-order little|big]\n"
    "                            [--raw-rate HZ --raw-channels N --raw-format K]\n"
    "Writes IN as OUT. The type comes from --type or OUT's extension; options left out keep\n"
    "IN's values. E is one of pcm-signed, pcm-unsigned, float, mulaw, alaw, g721, ima.\n"
    "An existing OUT is replaced only once the new file is complete.\n";

constexpr uint32_t kBlockFrames = 1 << 16;

}  // namespace

int RunConvertCommand(int argc, char** argv, int first) {
    std::set<std::string> valueOptions = OutputValueOptions();
    valueOptions.insert({"--raw-rate", "--raw-channels", "--raw-format"});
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
    if (!ConvertSound(*input, *output, run, error)) {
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
