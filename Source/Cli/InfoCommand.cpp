#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Cli/CliOptions.h"
#include "Cli/CliSound.h"
#include "Cli/Commands.h"
#include "Engine/File/SndFileType.h"

namespace {

constexpr const char* kHelp =
    "usage: tessivox-cli info [--json] [--type T] [--raw-rate HZ --raw-channels N --raw-format K] "
    "FILE...\n"
    "Prints each file's type, encoding, byte order, channels, sampling rate, bits per sample,\n"
    "frames and seconds; --json prints one JSON array of objects.\n";

struct FileInfo {
    std::string path;
    std::string type;
    SoundFormat format;
    uint32_t frames = 0;
    double seconds = 0;
};

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void PrintPlain(const FileInfo& f) {
    std::printf(
        "path: %s\ntype: %s\nencoding: %s\nbyte_order: %s\nchannels: %u\nrate: %u\n"
        "bits: %u\nframes: %u\nseconds: %.6f\n",
        f.path.c_str(), f.type.c_str(), EncodingName(f.format.GetEncoding()),
        ByteOrderName(f.format.GetByteOrder()), f.format.GetChannels(), f.format.GetSamplingRate(),
        f.format.GetBitsPerSample(), f.frames, f.seconds);
}

void PrintJson(const std::vector<FileInfo>& files) {
    std::printf("[");
    for (size_t i = 0; i < files.size(); ++i) {
        const FileInfo& f = files[i];
        std::printf(
            "%s\n  {\"path\": %s, \"type\": \"%s\", \"encoding\": \"%s\", "
            "\"byte_order\": \"%s\", \"channels\": %u, \"rate\": %u, \"bits\": %u, "
            "\"frames\": %u, \"seconds\": %.6f}",
            i == 0 ? "" : ",", JsonString(f.path).c_str(), f.type.c_str(),
            EncodingName(f.format.GetEncoding()), ByteOrderName(f.format.GetByteOrder()),
            f.format.GetChannels(), f.format.GetSamplingRate(), f.format.GetBitsPerSample(),
            f.frames, f.seconds);
    }
    std::printf("\n]\n");
}

}  // namespace

int RunInfoCommand(int argc, char** argv, int first) {
    CliOptions options(InputValueOptions(), {"--json"});
    if (const int status = ParseCommand(options, argc, argv, first, "info", kHelp, 1, SIZE_MAX);
        status >= 0) {
        return status;
    }
    std::vector<FileInfo> infos;
    for (const std::string& path : options.Files()) {
        InputChoice choice;
        std::string error;
        if (!ChooseInput(path, options, options.Value("--type"), choice, error)) {
            return ReportFailure(path, error);
        }
        const std::unique_ptr<SoundFileStream> stream = OpenInput(path, choice, error);
        if (!stream) {
            return ReportFailure(path, error);
        }
        const SoundFormat& format = stream->GetFormat();
        const uint32_t frames = stream->GetLength();
        infos.push_back({path, FileTypeKey(choice.typeId), format, frames,
                         static_cast<double>(format.FramesToSeconds(frames))});
    }
    if (options.Has("--json")) {
        PrintJson(infos);
    } else {
        for (size_t i = 0; i < infos.size(); ++i) {
            if (i > 0) {
                std::printf("\n");
            }
            PrintPlain(infos[i]);
        }
    }
    return std::fflush(stdout) == 0 ? 0 : ReportFailure("info", "cannot write the output");
}
