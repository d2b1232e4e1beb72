#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "Cli/CliOptions.h"
#include "Cli/CliSound.h"
#include "Cli/Commands.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"

namespace {

constexpr const char* kHelp =
    "usage: tessivox-cli edit IN OUT (--delete FROM:TO | --insert-silence AT:FRAMES)\n"
    "                         [--channel 1|2] [output options of convert]\n"
    "                         [--raw-rate HZ --raw-channels N --raw-format K]\n"
    "Loads IN as the editor does, deletes frames FROM to TO (TO exclusive) or inserts\n"
    "FRAMES silent frames at AT, in both channels or the one given, and saves the result as\n"
    "OUT (by default in IN's type and format).\n";

// "A:B" as two frame numbers.
bool ParsePair(const std::string& text, uint64_t& a, uint64_t& b) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) {
        return false;
    }
    const std::string first = text.substr(0, colon);
    const std::string second = text.substr(colon + 1);
    if (first.empty() || second.empty() || first[0] == '-' || second[0] == '-') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    a = std::strtoull(first.c_str(), &end, 10);
    if (*end != '\0' || errno != 0) {
        return false;
    }
    b = std::strtoull(second.c_str(), &end, 10);
    return *end == '\0' && errno == 0;
}

}  // namespace

int RunEditCommand(int argc, char** argv, int first) {
    std::set<std::string> valueOptions = OutputValueOptions();
    valueOptions.insert({"--raw-rate", "--raw-channels", "--raw-format", "--delete",
                         "--insert-silence", "--channel"});
    CliOptions options(valueOptions, {});
    if (const int status = ParseCommand(options, argc, argv, first, "edit", kHelp, 2, 2);
        status >= 0) {
        return status;
    }
    if (options.Has("--delete") == options.Has("--insert-silence")) {
        std::fputs(kHelp, stderr);
        return 1;
    }
    const std::string& inPath = options.Files()[0];
    const std::string& outPath = options.Files()[1];
    std::optional<long long> channel;
    if (!options.Number("--channel", 1, 2, channel)) {
        return ReportFailure("edit", options.GetErrorText());
    }
    const bool deleting = options.Has("--delete");
    uint64_t a = 0, b = 0;
    const std::string range = *options.Value(deleting ? "--delete" : "--insert-silence");
    if (!ParsePair(range, a, b) || (deleting && b < a)) {
        return ReportFailure("edit", std::string(deleting ? "--delete needs FROM:TO with FROM <= TO"
                                                          : "--insert-silence needs AT:FRAMES") +
                                         ", not \"" + range + "\"");
    }
    std::string error;
    InputChoice choice;
    if (!ChooseInput(inPath, options, std::nullopt, choice, error)) {
        return ReportFailure(inPath, error);
    }
    Wave wave;
    if (!wave.OpenFile(inPath, choice.typeId, choice.rawFormat, false)) {
        return ReportFailure(inPath, wave.GetErrorText());
    }
    int outType = 0;
    SoundFormat outFormat;
    if (!ChooseOutputType(outPath, options.Value("--type"), choice.typeId, outType, error) ||
        !ChooseOutputFormat(options, outType, wave.GetFileFormat(), outFormat, error)) {
        return ReportFailure(outPath, error);
    }
    const int editChannel = channel ? static_cast<int>(*channel) : 0;
    if (editChannel == 2 && wave.GetWorkingFormat().GetChannels() < 2) {
        return ReportFailure(inPath, "--channel 2 needs a stereo sound");
    }
    const uint32_t frames = wave.FrameCount();
    bool edited = false;
    if (deleting) {
        if (b > frames) {
            return ReportFailure(inPath, "the range " + range + " reaches past the end (" +
                                             std::to_string(frames) + " frames)");
        }
        edited = wave.GetData().DeleteRange(
            Scope(static_cast<uint32_t>(a), static_cast<uint32_t>(b - a)), editChannel);
    } else {
        if (a > frames) {
            return ReportFailure(inPath, "frame " + std::to_string(a) + " lies past the end (" +
                                             std::to_string(frames) + " frames)");
        }
        if (b > UINT32_MAX - frames) {
            return ReportFailure(inPath, "the sound would pass 4294967295 frames");
        }
        edited = wave.GetData().InsertSilence(static_cast<uint32_t>(a), editChannel,
                                              static_cast<uint32_t>(b));
    }
    if (!edited) {
        return ReportFailure(inPath, wave.GetErrorText());
    }
    if (!wave.SaveFile(outPath, outType, outFormat)) {
        return ReportFailure(outPath, wave.GetErrorText());
    }
    return 0;
}
