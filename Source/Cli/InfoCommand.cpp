#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Cli/CliBatch.h"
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

std::string Formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Formatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

std::string FormatPlain(const FileInfo& f) {
    return "path: " + f.path + "\n" +
           Formatted(
               "type: %s\nencoding: %s\nbyte_order: %s\nchannels: %u\nrate: %u\n"
               "bits: %u\nframes: %u\nseconds: %.6f\n",
               f.type.c_str(), EncodingName(f.format.GetEncoding()),
               ByteOrderName(f.format.GetByteOrder()), f.format.GetChannels(),
               f.format.GetSamplingRate(), f.format.GetBitsPerSample(), f.frames, f.seconds);
}

std::string FormatJson(const std::vector<FileInfo>& files) {
    std::string out = "[";
    for (size_t i = 0; i < files.size(); ++i) {
        const FileInfo& f = files[i];
        out += (i == 0 ? "\n  {\"path\": " : ",\n  {\"path\": ") + JsonString(f.path);
        out += Formatted(
            ", \"type\": \"%s\", \"encoding\": \"%s\", \"byte_order\": \"%s\", \"channels\": %u, "
            "\"rate\": %u, \"bits\": %u, \"frames\": %u, \"seconds\": %.6f}",
            f.type.c_str(), EncodingName(f.format.GetEncoding()),
            ByteOrderName(f.format.GetByteOrder()), f.format.GetChannels(),
            f.format.GetSamplingRate(), f.format.GetBitsPerSample(), f.frames, f.seconds);
    }
    return out + "\n]\n";
}

std::string FormatInfos(const CliOptions& options, const std::vector<FileInfo>& infos) {
    if (options.Has("--json")) {
        return FormatJson(infos);
    }
    std::string out;
    for (size_t i = 0; i < infos.size(); ++i) {
        out += (i > 0 ? "\n" : "") + FormatPlain(infos[i]);
    }
    return out;
}

// The type and format of one file; false with the message.
bool InfoOfFile(CliOptions& options, const std::string& path, FileInfo& info, std::string& error) {
    InputChoice choice;
    if (!ChooseInput(path, options, options.Value("--type"), choice, error)) {
        error = FailureText(path, error);
        return false;
    }
    const std::unique_ptr<SoundFileStream> stream = OpenInput(path, choice, error);
    if (!stream) {
        error = FailureText(path, error);
        return false;
    }
    const SoundFormat& format = stream->GetFormat();
    const uint32_t frames = stream->GetLength();
    info = {path, FileTypeKey(choice.typeId), format, frames,
            static_cast<double>(format.FramesToSeconds(frames))};
    return true;
}

}  // namespace

int RunInfoCommand(int argc, char** argv, int first) {
    CliOptions options(InputValueOptions(), {"--json"});
    AllowBatchOptions(options);
    if (const int status = ParseCommand(options, argc, argv, first, "info", kHelp, 1, SIZE_MAX);
        status >= 0) {
        return status;
    }
    if (options.Has("--out-dir")) {
        BatchCommand batch;
        batch.name = "info";
        batch.extension = options.Has("--json") ? "json" : "txt";
        batch.task = WriteTextOutput(
            [](CliOptions& own, const std::string& path, std::string& text, std::string& error) {
                FileInfo info;
                if (!InfoOfFile(own, path, info, error)) {
                    return false;
                }
                text = FormatInfos(own, {info});
                return true;
            });
        return RunBatch(options, argc, argv, first, batch);
    }
    // Without --out-dir every file is described on stdout, in the order
    // given; a file that cannot be read is reported and the others still are.
    std::vector<std::string> paths;
    std::string error;
    if (!CollectBatchInputs(options, paths, error)) {
        return ReportFailure("info", error);
    }
    if (paths.empty()) {
        return ReportFailure("info", "no input files");
    }
    std::vector<FileInfo> infos;
    size_t failed = 0;
    for (const std::string& path : paths) {
        FileInfo info;
        if (InfoOfFile(options, path, info, error)) {
            infos.push_back(std::move(info));
        } else {
            ReportFailure("", error);
            ++failed;
        }
    }
    if (failed == paths.size()) {
        return 1;
    }
    const std::string text = FormatInfos(options, infos);
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        return ReportFailure("info", "cannot write the output");
    }
    if (failed > 0) {
        std::fprintf(stderr, "tessivox-cli: info: %zu of %zu files described, %zu failed\n",
                     infos.size(), paths.size(), failed);
        return 1;
    }
    return 0;
}
