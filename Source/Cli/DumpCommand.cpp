#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Cli/CliOptions.h"
#include "Cli/CliSound.h"
#include "Cli/Commands.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"

namespace {

constexpr const char* kHelp =
    "usage: tessivox-cli dump [--type T] [--raw-rate HZ --raw-channels N --raw-format K] FILE\n"
    "Writes the sound to stdout as 16-bit signed little-endian interleaved samples at the\n"
    "file's own rate and channels, read as the editor reads it.\n";

constexpr uint32_t kBlockFrames = 1 << 18;

}  // namespace

int RunDumpCommand(int argc, char** argv, int first) {
    CliOptions options(InputValueOptions(), {});
    if (const int status = ParseCommand(options, argc, argv, first, "dump", kHelp, 1, 1);
        status >= 0) {
        return status;
    }
    const std::string& path = options.Files().front();
    InputChoice choice;
    std::string error;
    if (!ChooseInput(path, options, options.Value("--type"), choice, error)) {
        return ReportFailure(path, error);
    }
    Wave wave;
    if (!wave.OpenFile(path, choice.typeId, choice.rawFormat, false)) {
        return ReportFailure(path, wave.GetErrorText());
    }
    std::unique_ptr<SoundStream> samples =
        wave.GetData().OpenReadStream(Scope(0, wave.FrameCount()), 0);
    const SoundFormat& working = samples->GetFormat();
    std::vector<uint8_t> block(working.FramesToBytes(kBlockFrames));
    for (;;) {
        int32_t got = 0;
        if (!samples->Read(block.data(), kBlockFrames, &got)) {
            return ReportFailure(path, "cannot read the sound");
        }
        if (got <= 0) {
            break;
        }
        const size_t bytes = working.FramesToBytes(static_cast<uint32_t>(got));
        if (std::fwrite(block.data(), 1, bytes, stdout) != bytes) {
            return ReportFailure(path, "cannot write the samples to stdout");
        }
    }
    if (std::fflush(stdout) != 0) {
        return ReportFailure(path, "cannot write the samples to stdout");
    }
    return 0;
}
