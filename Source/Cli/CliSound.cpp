#include "Cli/CliSound.h"

#include "Engine/Convert/SoundConvertSelector.h"
#include "Engine/File/AUFileStream.h"
#include "Engine/File/AiffFileStream.h"
#include "Engine/File/NspFileStream.h"
#include "Engine/File/RawFileStream.h"
#include "Engine/File/SndFileType.h"
#include "Engine/File/SoundFileStreamFactory.h"
#include "Engine/File/WaveFileStream.h"

namespace {

// Headerless input without options: the defaults of the sound-info settings.
constexpr uint32_t kDefaultRawRate = 11025;
constexpr uint16_t kDefaultRawChannels = 1;
constexpr int kDefaultRawFormat = 0;

bool TypeFromKey(const std::string& key, int& typeId, std::string& error) {
    typeId = FileTypeIdFromKey(key);
    if (typeId == 0) {
        error = "unknown file type \"" + key + "\" (known types: " + FileTypeKeyList() + ")";
        return false;
    }
    return true;
}

bool RawFormatFromOptions(CliOptions& options, SoundFormat& format, std::string& error) {
    std::optional<long long> rate, channels, kind;
    if (!options.Number("--raw-rate", 1, 99999999, rate) ||
        !options.Number("--raw-channels", 1, 2, channels) ||
        !options.Number("--raw-format", 0, kRawDataFormatCount - 1, kind)) {
        error = options.GetErrorText();
        return false;
    }
    format = RawDataFormat(static_cast<int>(kind.value_or(kDefaultRawFormat)),
                           static_cast<uint16_t>(channels.value_or(kDefaultRawChannels)),
                           static_cast<uint32_t>(rate.value_or(kDefaultRawRate)));
    return true;
}

bool TypeCanStore(int typeId, const SoundFormat& f) {
    switch (typeId) {
        case kFileTypeWave:
            return WaveFileStream::CanStore(f) && f.GetByteOrder() != ByteOrder::BigEndian;
        case kFileTypeAiff:
            return AiffFileStream::CanStore(f) &&
                   (f.GetBitsPerSample() < 16 || f.GetByteOrder() != ByteOrder::LittleEndian);
        case kFileTypeAU:
            return AUFileStream::CanStore(f) &&
                   (f.GetBitsPerSample() < 16 || f.GetByteOrder() != ByteOrder::LittleEndian);
        case kFileTypeNsp:
            return NspFileStream::CanStore(f) && f.GetByteOrder() != ByteOrder::BigEndian;
        case kFileTypeRaw:
            return f.GetChannels() > 0 && f.GetSamplingRate() > 0 && f.GetBitsPerSample() > 0 &&
                   f.GetEncoding() != SoundEncoding::Unknown;
        default:
            return false;
    }
}

struct EncodingChoice {
    const char* name;
    SoundEncoding encoding;
    uint16_t naturalBits;
};

constexpr EncodingChoice kEncodings[] = {
    {"pcm-signed", SoundEncoding::LinearPCM, 16},
    {"pcm-unsigned", SoundEncoding::UnsignedPCM, 8},
    {"float", SoundEncoding::Float, 32},
    {"mulaw", SoundEncoding::MuLaw, 8},
    {"alaw", SoundEncoding::ALaw, 8},
    {"g721", SoundEncoding::G721ADPCM, 4},
    {"ima", SoundEncoding::IMAADPCM, 4},
};

}  // namespace

std::set<std::string> InputValueOptions() {
    return {"--type", "--raw-rate", "--raw-channels", "--raw-format"};
}

std::set<std::string> OutputValueOptions() {
    return {"--type", "--encoding", "--bits", "--rate", "--channels", "--byte-order"};
}

bool ChooseInput(const std::string& path, CliOptions& options,
                 const std::optional<std::string>& forcedType, InputChoice& choice,
                 std::string& error) {
    const bool rawOptions =
        options.Has("--raw-rate") || options.Has("--raw-channels") || options.Has("--raw-format");
    if (forcedType) {
        if (!TypeFromKey(*forcedType, choice.typeId, error)) {
            return false;
        }
    } else if (rawOptions) {
        choice.typeId = kFileTypeRaw;
    } else {
        choice.typeId = FileTypeIdFromPath(path);
        if (choice.typeId == 0) {
            error = "the type of the file is not known from its name; give --type (known types: " +
                    FileTypeKeyList() + ") or --raw-rate/--raw-channels/--raw-format";
            return false;
        }
    }
    return choice.typeId != kFileTypeRaw || RawFormatFromOptions(options, choice.rawFormat, error);
}

std::unique_ptr<SoundFileStream> OpenInput(const std::string& path, const InputChoice& choice,
                                           std::string& error) {
    std::unique_ptr<SoundFileStream> stream = SoundFileStreamFactory::Create(
        choice.typeId, path, choice.rawFormat, SoundFileStream::kRead);
    if (!stream || !stream->IsOpen()) {
        error = stream ? stream->GetErrorText() : "unknown file type";
        return nullptr;
    }
    return stream;
}

bool ChooseOutputType(const std::string& path, const std::optional<std::string>& forcedType,
                      int fallbackType, int& typeId, std::string& error) {
    if (forcedType) {
        return TypeFromKey(*forcedType, typeId, error);
    }
    typeId = FileTypeIdFromPath(path);
    if (typeId == 0) {
        typeId = fallbackType;
    }
    if (typeId == 0) {
        error = "the type of the output is not known from its name; give --type (known types: " +
                FileTypeKeyList() + ")";
        return false;
    }
    return true;
}

bool ChooseOutputFormat(CliOptions& options, int typeId, const SoundFormat& in, SoundFormat& out,
                        std::string& error) {
    out = in;
    const SndFileType* type = GetSupportFormats().FindById(typeId);
    if (const auto name = options.Value("--encoding")) {
        const EncodingChoice* choice = nullptr;
        for (const EncodingChoice& c : kEncodings) {
            if (*name == c.name) {
                choice = &c;
            }
        }
        if (choice == nullptr) {
            error = "unknown encoding \"" + *name +
                    "\" (known: pcm-signed, pcm-unsigned, float, mulaw, alaw, g721, ima)";
            return false;
        }
        if (choice->encoding != in.GetEncoding()) {
            out.SetEncoding(choice->encoding);
            out.SetBitsPerSample(choice->naturalBits);
        }
    }
    std::optional<long long> bits, rate, channels;
    if (!options.Number("--bits", 1, 64, bits) ||
        !options.Number("--rate", 1, 4294967295LL, rate) ||
        !options.Number("--channels", 1, 65535, channels)) {
        error = options.GetErrorText();
        return false;
    }
    if (bits) {
        out.SetBitsPerSample(static_cast<uint16_t>(*bits));
    }
    if (rate) {
        out.SetSamplingRate(static_cast<uint32_t>(*rate));
    }
    if (channels) {
        out.SetChannels(static_cast<uint16_t>(*channels));
    }
    if (const auto order = options.Value("--byte-order")) {
        if (*order != "little" && *order != "big") {
            error = "--byte-order is little or big, not \"" + *order + "\"";
            return false;
        }
        out.SetByteOrder(*order == "big" ? ByteOrder::BigEndian : ByteOrder::LittleEndian);
    } else if (type != nullptr && type->GetByteOrder() != ByteOrder::None) {
        out.SetByteOrder(type->GetByteOrder());
    }
    // 8-bit linear samples are unsigned in some types and signed in others;
    // unless an encoding was asked for, the output follows its type.
    if (!options.Has("--encoding") && out.GetBitsPerSample() == 8 &&
        (out.GetEncoding() == SoundEncoding::LinearPCM ||
         out.GetEncoding() == SoundEncoding::UnsignedPCM)) {
        const bool signedType = typeId == kFileTypeAiff || typeId == kFileTypeAU;
        out.SetEncoding(signedType ? SoundEncoding::LinearPCM : SoundEncoding::UnsignedPCM);
    }
    if (!TypeCanStore(typeId, out)) {
        error = std::string("a file of type ") + FileTypeKey(typeId) + " cannot hold " +
                DescribeFormat(out);
        return false;
    }
    return true;
}

std::unique_ptr<SoundFileStream> CreateOutput(int typeId, const std::string& path,
                                              const SoundFormat& format, std::string& error) {
    std::unique_ptr<SoundFileStream> stream =
        SoundFileStreamFactory::Create(typeId, path, format, SoundFileStream::kWrite);
    if (!stream || !stream->IsOpen()) {
        error = stream ? stream->GetErrorText() : "files of this type cannot be written";
        return nullptr;
    }
    return stream;
}
