#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Cli/CliOptions.h"
#include "Cli/CliSound.h"
#include "Cli/Commands.h"
#include "Engine/Analysis/AutoSegment.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"

namespace {

constexpr const char* kHelp =
    "usage: tessivox-cli search IN [--backward] [--from FRAME] [--channel 1|2] [--data-level DB]\n"
    "                           [--skip-level DB] [--margin MS] [--min-data BLOCKS]\n"
    "                           [--max-skip BLOCKS] [--json]\n"
    "Lists every stretch the block search finds from FRAME on (start and end, end exclusive,\n"
    "in frames and seconds). Levels are in dB of 16-bit samples (default 55 and 45), the\n"
    "margin in milliseconds (250), the minimum data and maximum skip in 25 ms blocks (4, 5).\n"
    "A stereo sound needs --channel.\n";

bool Decimal(CliOptions& options, const std::string& name, double& value, std::string& error) {
    const auto text = options.Value(name);
    if (!text) {
        return true;
    }
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text->c_str(), &end);
    if (text->empty() || *end != '\0' || errno != 0 || parsed != parsed) {
        error = name + " needs a number, not \"" + *text + "\"";
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace

int RunSearchCommand(int argc, char** argv, int first) {
    std::set<std::string> valueOptions = InputValueOptions();
    valueOptions.insert({"--from", "--channel", "--data-level", "--skip-level", "--margin",
                         "--min-data", "--max-skip"});
    CliOptions options(valueOptions, {"--backward", "--json"});
    if (const int status = ParseCommand(options, argc, argv, first, "search", kHelp, 1, 1);
        status >= 0) {
        return status;
    }
    const std::string& path = options.Files().front();
    std::string error;
    BlockSearchOptions search;
    std::optional<long long> from, channel, minData, maxSkip;
    if (!options.Number("--from", 0, 4294967295LL, from) ||
        !options.Number("--channel", 1, 2, channel) ||
        !options.Number("--min-data", 0, 1000000, minData) ||
        !options.Number("--max-skip", 0, 1000000, maxSkip)) {
        return ReportFailure("search", options.GetErrorText());
    }
    if (!Decimal(options, "--data-level", search.dataLevelDb, error) ||
        !Decimal(options, "--skip-level", search.skipLevelDb, error) ||
        !Decimal(options, "--margin", search.marginDurationMs, error)) {
        return ReportFailure("search", error);
    }
    if (minData) {
        search.minDataBlock = static_cast<int32_t>(*minData);
    }
    if (maxSkip) {
        search.maxSkipBlock = static_cast<int32_t>(*maxSkip);
    }
    InputChoice choice;
    if (!ChooseInput(path, options, options.Value("--type"), choice, error)) {
        return ReportFailure(path, error);
    }
    Wave wave;
    if (!wave.OpenFile(path, choice.typeId, choice.rawFormat, false)) {
        return ReportFailure(path, wave.GetErrorText());
    }
    const bool stereo = wave.GetWorkingFormat().GetChannels() > 1;
    if (stereo && !channel) {
        return ReportFailure(path, "the sound is stereo; give --channel 1 or 2");
    }
    const int searched = stereo ? static_cast<int>(*channel) : 0;
    std::unique_ptr<SoundStream> stream =
        wave.GetData().OpenReadStream(Scope(0, wave.FrameCount()), searched);
    std::vector<BlockSearchStretch> stretches;
    if (!ListBlockSearchStretches(*stream, search, static_cast<uint32_t>(from.value_or(0)),
                                  options.Has("--backward"), stretches)) {
        return ReportFailure(path, "the sound cannot be searched (too low a sampling rate?)");
    }
    const double rate = wave.GetWorkingFormat().GetSamplingRate();
    const bool json = options.Has("--json");
    if (json) {
        std::printf("[");
    }
    for (size_t i = 0; i < stretches.size(); ++i) {
        const BlockSearchStretch& s = stretches[i];
        if (json) {
            std::printf(
                "%s\n  {\"start_frame\": %u, \"end_frame\": %u, \"start_seconds\": %.6f, "
                "\"end_seconds\": %.6f}",
                i == 0 ? "" : ",", s.start, s.end, s.start / rate, s.end / rate);
        } else {
            std::printf("%u %u %.6f %.6f\n", s.start, s.end, s.start / rate, s.end / rate);
        }
    }
    if (json) {
        std::printf("\n]\n");
    }
    return std::fflush(stdout) == 0 ? 0 : ReportFailure("search", "cannot write the output");
}
