#include <cstdio>
#include <optional>
#include <string>

#include "Cli/CliOptions.h"
#include "Cli/CliSound.h"
#include "Cli/Commands.h"
#include "Platform/System/SafeSave.h"

namespace {

constexpr const char* kHelp =
    "usage: tessivox-cli convert IN OUT [--type wav|aiff|au|nsp|pcm] [--encoding E] [--bits N]\n"
    "                            [--rate HZ] [--channels N] [--byte-order little|big]\n"
    "                            [--raw-rate HZ --raw-channels N --raw-format K]\n"
    "Writes IN as OUT. The type comes from --type or OUT's extension; options left out keep\n"
    "IN's values. E is one of pcm-signed, pcm-unsigned, float, mulaw, alaw, g721, ima.\n"
    "An existing OUT is replaced only once the new file is complete.\n";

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

// The output format: IN's format with every option given applied.
bool ChooseOutputFormat(CliOptions& options, const SoundFormat& in, SoundFormat& out,
                        std::string& error) {
    out = in;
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
    }
    return true;
}

}  // namespace

int RunConvertCommand(int argc, char** argv, int first) {
    CliOptions options({"--type", "--encoding", "--bits", "--rate", "--channels", "--byte-order",
                        "--raw-rate", "--raw-channels", "--raw-format"},
                       {});
    if (!options.Parse(argc, argv, first)) {
        return ReportFailure("convert", options.GetErrorText());
    }
    if (options.Has("--help")) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (options.Files().size() != 2) {
        std::fputs(kHelp, stderr);
        return 1;
    }
    const std::string& inPath = options.Files()[0];
    const std::string& outPath = options.Files()[1];
    std::string error;
    std::string outType;
    if (!OutputType(outPath, options.Value("--type"), outType, error)) {
        return ReportFailure(outPath, error);
    }
    InputSound input;
    if (!OpenInput(inPath, options, std::nullopt, input, error)) {
        return ReportFailure(inPath, error);
    }
    SoundFormat outFormat;
    if (!ChooseOutputFormat(options, input.stream->GetFormat(), outFormat, error)) {
        return ReportFailure("convert", error);
    }
    if (!TypeCanStore(outType, outFormat)) {
        return ReportFailure(
            outPath, "a file of type " + outType + " cannot hold " + FormatDescription(outFormat));
    }
    SafeSave save(outPath);
    if (!save.Begin()) {
        return ReportFailure(outPath, save.GetErrorText());
    }
    auto output = CreateOutput(outType, save.TemporaryPath(), outFormat, error);
    if (!output) {
        return ReportFailure(outPath, error);
    }
    const auto toOutput = [&](const void* frames, uint32_t count) {
        int32_t put = 0;
        return output->Write(frames, count, &put) && put == static_cast<int32_t>(count);
    };
    if (!ReadConverted(*input.stream, output->GetFormat(), toOutput, error)) {
        if (!output->GetErrorText().empty()) {
            error = output->GetErrorText();
        }
        return ReportFailure(inPath, error);
    }
    if (!output->Close()) {
        return ReportFailure(outPath, output->GetErrorText());
    }
    if (!save.Commit()) {
        return ReportFailure(outPath, save.GetErrorText());
    }
    return 0;
}
