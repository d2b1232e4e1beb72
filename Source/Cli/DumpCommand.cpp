#include <cstdio>
#include <string>

#include "Cli/CliOptions.h"
#include "Cli/CliSound.h"
#include "Cli/Commands.h"

namespace {

constexpr const char* kHelp =
    "usage: tessivox-cli dump [--type T] [--raw-rate HZ --raw-channels N --raw-format K] FILE\n"
    "Writes the sound to stdout as 16-bit signed little-endian interleaved samples at the\n"
    "file's own rate and channels.\n";

}  // namespace

int RunDumpCommand(int argc, char** argv, int first) {
    CliOptions options(InputValueOptions(), {});
    if (!options.Parse(argc, argv, first)) {
        return ReportFailure("dump", options.GetErrorText());
    }
    if (options.Has("--help")) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (options.Files().size() != 1) {
        std::fputs(kHelp, stderr);
        return 1;
    }
    const std::string& path = options.Files().front();
    InputSound input;
    std::string error;
    if (!OpenInput(path, options, options.Value("--type"), input, error)) {
        return ReportFailure(path, error);
    }
    const SoundFormat& format = input.stream->GetFormat();
    const SoundFormat working = WorkingFormat(format.GetChannels(), format.GetSamplingRate());
    static char outputBuffer[1 << 20];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    const auto toStdout = [&](const void* frames, uint32_t count) {
        const size_t bytes = working.FramesToBytes(count);
        return std::fwrite(frames, 1, bytes, stdout) == bytes;
    };
    if (!ReadConverted(*input.stream, working, toStdout, error)) {
        return ReportFailure(path, error);
    }
    if (std::fflush(stdout) != 0) {
        return ReportFailure(path, "cannot write the samples to stdout");
    }
    return 0;
}
