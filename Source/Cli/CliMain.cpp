#include "Cli/CliMain.h"

#include <cstdio>
#include <cstring>

#include "Cli/CliOptions.h"
#include "Cli/Commands.h"

namespace {

struct Command {
    const char* name;
    const char* summary;
    int (*run)(int argc, char** argv, int first);
};

constexpr Command kCommands[] = {
    {"info", "print the type and format of sound files", RunInfoCommand},
    {"dump", "write a sound as 16-bit signed little-endian samples to stdout", RunDumpCommand},
    {"convert", "write a sound as another file type or format", RunConvertCommand},
    {"edit", "delete frames or insert silence, as the editor does, and save", RunEditCommand},
    {"search", "list the stretches above a level, as the block search finds them",
     RunSearchCommand},
    {"process", "apply an editing operation, filter or generator and save", RunProcessCommand},
    {"devices", "list the sound output and input devices", RunDevicesCommand},
    {"play", "play a sound, also at another speech rate", RunPlayCommand},
    {"plot", "draw a view (waveform, spectrograms, formants, spectrum) into a PNG image",
     RunPlotCommand},
    {"record", "record from an input device into a sound file", RunRecordCommand},
    {"formant", "write the formants F1 to F4 as a text or binary formant file", RunFormantCommand},
    {"spectrum", "write the spectrum and its cepstral envelope at a time", RunSpectrumCommand},
    {"power", "write the power contour, one frame a line", RunPowerCommand},
    {"f0", "analyse F0 with its voicing categories, or convert F0 files", RunFZeroCommand},
    {"spectrogram", "write the FFT or LPC spectrogram as text, CSV, JSON or floats",
     RunSpectrogramCommand},
    {"marks", "list a mark file, or convert it to another mark file type", RunMarksCommand},
    {"cut", "cut a sound into numbered files at its marks", RunCutCommand},
};

void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage: tessivox-cli COMMAND [OPTIONS] FILE...\n\ncommands:\n");
    for (const Command& c : kCommands) {
        std::fprintf(out, "  %-10s %s\n", c.name, c.summary);
    }
    std::fprintf(out, "\n'tessivox-cli COMMAND --help' describes a command.\n");
}

}  // namespace

int ParseCommand(CliOptions& options, int argc, char** argv, int first, const char* command,
                 const char* help, size_t minFiles, size_t maxFiles) {
    if (!options.Parse(argc, argv, first)) {
        return ReportFailure(command, options.GetErrorText());
    }
    if (options.Has("--help")) {
        std::fputs(help, stdout);
        return 0;
    }
    const size_t files = options.Files().size();
    if (files < minFiles || files > maxFiles) {
        std::fputs(help, stderr);
        return 1;
    }
    return -1;
}

int ReportFailure(const std::string& subject, const std::string& reason) {
    if (subject.empty() || reason.rfind(subject, 0) == 0) {
        std::fprintf(stderr, "tessivox-cli: %s\n", reason.c_str());
    } else {
        std::fprintf(stderr, "tessivox-cli: %s: %s\n", subject.c_str(), reason.c_str());
    }
    return 1;
}

int RunCli(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintUsage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 1 : 0;
    }
    for (const Command& c : kCommands) {
        if (std::strcmp(argv[1], c.name) == 0) {
            return c.run(argc, argv, 2);
        }
    }
    return ReportFailure("", std::string("unknown command \"") + argv[1] +
                                 "\"; 'tessivox-cli --help' lists the commands");
}
