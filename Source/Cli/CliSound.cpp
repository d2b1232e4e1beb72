#include "Cli/CliSound.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "Engine/File/WaveFileStream.h"

namespace {

constexpr const char* kKnownTypes = "wav, aiff, au, nsp, pcm";
constexpr uint32_t kBlockFrames = 1 << 16;

std::string LowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    if (!ext.empty()) {
        ext.erase(0, 1);
    }
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

bool TypeFromName(const std::string& name, std::string& typeName, std::string& error) {
    if (name == "wav") {
        typeName = name;
        return true;
    }
    if (name == "aiff" || name == "au" || name == "nsp" || name == "pcm") {
        error = "files of type " + name + " cannot be handled yet";
        return false;
    }
    error = "unknown file type \"" + name + "\" (known types: " + kKnownTypes + ")";
    return false;
}

bool TypeFromPath(const std::string& path, const std::optional<std::string>& forced,
                  std::string& typeName, std::string& error) {
    if (forced) {
        return TypeFromName(*forced, typeName, error);
    }
    const std::string ext = LowerExtension(path);
    if (ext == "wav") {
        typeName = "wav";
        return true;
    }
    error = "the type of the file is not known from its name; give --type (known types: " +
            std::string(kKnownTypes) + ")";
    return false;
}

}  // namespace

std::set<std::string> InputValueOptions() {
    return {"--type", "--raw-rate", "--raw-channels", "--raw-format"};
}

bool OpenInput(const std::string& path, CliOptions& options,
               const std::optional<std::string>& forcedType, InputSound& input,
               std::string& error) {
    if (options.Has("--raw-rate") || options.Has("--raw-channels") || options.Has("--raw-format")) {
        error = "headerless input cannot be handled yet";
        return false;
    }
    if (!TypeFromPath(path, forcedType, input.typeName, error)) {
        return false;
    }
    input.stream = std::make_unique<WaveFileStream>(path, SoundFileStream::kRead);
    if (!input.stream->IsOpen()) {
        error = input.stream->GetErrorText();
        input.stream.reset();
        return false;
    }
    return true;
}

bool OutputType(const std::string& path, const std::optional<std::string>& forcedType,
                std::string& typeName, std::string& error) {
    return TypeFromPath(path, forcedType, typeName, error);
}

bool TypeCanStore(const std::string& typeName, const SoundFormat& format) {
    return typeName == "wav" && WaveFileStream::CanStore(format) &&
           format.GetByteOrder() != ByteOrder::BigEndian;
}

std::unique_ptr<SoundFileStream> CreateOutput(const std::string& typeName, const std::string& path,
                                              const SoundFormat& format, std::string& error) {
    std::unique_ptr<SoundFileStream> stream;
    if (typeName == "wav") {
        stream = std::make_unique<WaveFileStream>(path, format, SoundFileStream::kWrite);
    }
    if (!stream || !stream->IsOpen()) {
        error =
            stream ? stream->GetErrorText() : "files of type " + typeName + " cannot be written";
        return nullptr;
    }
    return stream;
}

bool ReadConverted(SoundStream& source, const SoundFormat& target, const FrameSink& sink,
                   std::string& error) {
    if (source.GetFormat() != target) {
        error = "no conversion from " + FormatDescription(source.GetFormat()) + " to " +
                FormatDescription(target) + " is available yet";
        return false;
    }
    std::vector<uint8_t> block(target.FramesToBytes(kBlockFrames));
    for (;;) {
        int32_t got = 0;
        if (!source.Read(block.data(), kBlockFrames, &got)) {
            const auto* file = dynamic_cast<const SoundFileStream*>(&source);
            error = file != nullptr && !file->GetErrorText().empty() ? file->GetErrorText()
                                                                     : "cannot read the sound";
            return false;
        }
        if (got <= 0) {
            return true;
        }
        if (!sink(block.data(), static_cast<uint32_t>(got))) {
            error = "cannot write the samples";
            return false;
        }
    }
}

std::string FormatDescription(const SoundFormat& format) {
    std::string text = std::string(EncodingName(format.GetEncoding())) + " " +
                       std::to_string(format.GetBitsPerSample()) + "-bit";
    if (format.GetBitsPerSample() >= 16) {
        text += std::string(" ") + ByteOrderName(format.GetByteOrder()) + "-endian";
    }
    return text + ", " + std::to_string(format.GetChannels()) + " ch, " +
           std::to_string(format.GetSamplingRate()) + " Hz";
}
