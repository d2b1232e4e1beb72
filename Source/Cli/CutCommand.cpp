#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Cli/CliOptions.h"
#include "Cli/CliSound.h"
#include "Cli/Commands.h"
#include "Engine/File/SndFileType.h"
#include "Engine/Mark/MarkFiles.h"
#include "Engine/Mark/MarkObject.h"
#include "Engine/Mark/SplitWave.h"
#include "Engine/Wave/Wave.h"

namespace {

constexpr const char* kHelp =
    "usage: tessivox-cli cut [--mode every|pairs|periods] [--type wav|aiff|au|nsp|raw-le|raw-be]\n"
    "                        [--margin MS] [--channel 1|2] [--base NAME] [--digits N]\n"
    "                        [--ext EXT] [--dry-run] [--in-type T] [--raw-rate HZ ...]\n"
    "                        SOUND MARKS FOLDER\n"
    "Cuts the stretches the marks delimit into numbered files FOLDER/BASE_001.EXT, ...:\n"
    "  every    from each mark to the next, the last to the end of the sound (default)\n"
    "  pairs    between marks 1 and 2, 3 and 4, ...\n"
    "  periods  the extent of each mark with a length\n"
    "The margin widens every stretch on both sides (milliseconds). In a stereo sound,\n"
    "--channel cuts one channel into one-channel files, and only its marks count.\n"
    "The type defaults to the sound's own (raw PCM in its byte order otherwise), the base\n"
    "name to the sound's file name. Each file written is printed; --dry-run prints the\n"
    "files and the bytes they would take beside the free space of the folder instead.\n";

struct TypeChoice {
    const char* name;
    SplitFileType type;
    const char* extension;
};

constexpr TypeChoice kTypes[] = {
    {"wav", SplitFileType::Wave, "wav"},
    {"aiff", SplitFileType::Aiff, "aif"},
    {"au", SplitFileType::AU, "au"},
    {"nsp", SplitFileType::Nsp, "nsp"},
    {"raw-le", SplitFileType::RawLittleEndian, "pcm"},
    {"raw-be", SplitFileType::RawBigEndian, "pcm"},
};

// The wizard's preset: the sound's own type, or raw PCM in its byte order.
const TypeChoice& DefaultType(const Wave& wave, int typeId) {
    switch (typeId) {
        case kFileTypeWave:
            return kTypes[0];
        case kFileTypeAiff:
            return kTypes[1];
        case kFileTypeAU:
            return kTypes[2];
        case kFileTypeNsp:
            return kTypes[3];
        default:
            return wave.GetFileFormat().GetByteOrder() == ByteOrder::BigEndian ? kTypes[5]
                                                                               : kTypes[4];
    }
}

bool ChooseMode(const std::optional<std::string>& value, SplitMode& mode) {
    if (!value || *value == "every") {
        mode = SplitMode::AtEveryMark;
    } else if (*value == "pairs") {
        mode = SplitMode::BetweenPairs;
    } else if (*value == "periods") {
        mode = SplitMode::PeriodMarks;
    } else {
        return false;
    }
    return true;
}

int PrintDryRun(CSplitWave& split, int32_t files, uint64_t bytes, const std::string& folder) {
    for (int32_t k = 1; k <= files; ++k) {
        std::printf("%s\n", split.FileName(k).c_str());
    }
    std::error_code ec;
    const std::filesystem::space_info space = std::filesystem::space(folder, ec);
    const std::string line =
        std::to_string(files) + " file(s), " + std::to_string(bytes) + " bytes needed, " +
        (ec ? std::string("unknown") : std::to_string(space.available)) + " bytes free\n";
    std::fputs(line.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : ReportFailure("cut", "cannot write the output");
}

}  // namespace

int RunCutCommand(int argc, char** argv, int first) {
    std::set<std::string> valueOptions = InputValueOptions();
    for (const char* name : {"--mode", "--type", "--in-type", "--margin", "--channel", "--base",
                             "--digits", "--ext"}) {
        valueOptions.insert(name);
    }
    CliOptions options(valueOptions, {"--dry-run"});
    if (const int status = ParseCommand(options, argc, argv, first, "cut", kHelp, 3, 3);
        status >= 0) {
        return status;
    }
    const std::string& soundPath = options.Files()[0];
    const std::string& marksPath = options.Files()[1];
    const std::string& folder = options.Files()[2];
    std::optional<long long> channel;
    std::optional<long long> digits;
    std::optional<long long> margin;
    SplitMode mode = SplitMode::AtEveryMark;
    if (!options.Number("--channel", 1, 2, channel) || !options.Number("--digits", 1, 9, digits) ||
        !options.Number("--margin", 0, 100000, margin)) {
        return ReportFailure("cut", options.GetErrorText());
    }
    if (!ChooseMode(options.Value("--mode"), mode)) {
        return ReportFailure("cut", "--mode is every, pairs or periods");
    }
    InputChoice choice;
    std::string error;
    if (!ChooseInput(soundPath, options, options.Value("--in-type"), choice, error)) {
        return ReportFailure(soundPath, error);
    }
    Wave wave;
    if (!wave.OpenFile(soundPath, choice.typeId, choice.rawFormat, true)) {
        return ReportFailure(soundPath, wave.GetErrorText());
    }
    if (channel && wave.GetWorkingFormat().GetChannels() != 2) {
        return ReportFailure(soundPath, "--channel needs a two-channel sound");
    }
    wave.SetActiveChannel(static_cast<int>(channel.value_or(0)));
    MarkObject marks(wave.GetWorkingFormat());
    std::vector<std::string> warnings;
    if (!LoadMarkFile(marksPath, marks, error, warnings)) {
        return ReportFailure(marksPath, error);
    }
    for (const std::string& w : warnings) {
        std::fprintf(stderr, "tessivox-cli: warning: %s\n", w.c_str());
    }
    const TypeChoice* type = &DefaultType(wave, choice.typeId);
    if (const auto named = options.Value("--type")) {
        type = nullptr;
        for (const TypeChoice& t : kTypes) {
            if (*named == t.name) {
                type = &t;
            }
        }
        if (type == nullptr) {
            return ReportFailure("cut", "--type is wav, aiff, au, nsp, raw-le or raw-be");
        }
    }
    CSplitWave split;
    split.SetMode(mode);
    split.SetFileType(type->type);
    split.SetFolder(folder);
    split.SetBaseName(
        options.Value("--base").value_or(std::filesystem::path(soundPath).stem().string()));
    split.SetExtension(options.Value("--ext").value_or(type->extension));
    split.SetMargin(static_cast<double>(margin.value_or(0)));
    split.SetDigits(static_cast<int32_t>(
        digits.value_or(CSplitWave::NumberWidth(mode, static_cast<int32_t>(marks.Count())))));
    int32_t files = 0;
    uint64_t bytes = 0;
    if (options.Has("--dry-run")) {
        if (!split.Run(wave, marks, true, files, bytes)) {
            return ReportFailure("cut", split.GetErrorText());
        }
        return PrintDryRun(split, files, bytes, folder);
    }
    split.SetProgressCallback([](int32_t, const std::string& name) {
        std::printf("%s\n", name.c_str());
        return true;
    });
    if (!split.Run(wave, marks, false, files, bytes)) {
        std::fflush(stdout);
        return ReportFailure("cut", split.GetErrorText());
    }
    return std::fflush(stdout) == 0 ? 0 : ReportFailure("cut", "cannot write the output");
}
