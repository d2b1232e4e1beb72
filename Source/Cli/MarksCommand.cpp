#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Cli/CliOptions.h"
#include "Cli/Commands.h"
#include "Engine/Mark/MarkFiles.h"
#include "Engine/Mark/MarkObject.h"

namespace {

constexpr const char* kHelp =
    "usage: tessivox-cli marks [--json] [--format F] [--rate HZ] [--channels N] FILE\n"
    "       tessivox-cli marks convert [--from-format F] [--to-format F] [--rate HZ]\n"
    "                                  [--channels N] [--from-encoding E] [--encoding E] IN OUT\n"
    "Lists a mark or label file: a line with the sampling rate, channels, bits and the number\n"
    "of marks, a line with the comment, then one tab-separated line per mark: position and\n"
    "length in frames, channel (0 all, 1 left, 2 right), label, colour index and lock (0 or\n"
    "1). Line breaks, tabs and backslashes in texts are written \\n, \\t and \\\\.\n"
    "'convert' rewrites IN as the type OUT's extension (or --to-format) names.\n"
    "Types: .xk3, .xk2, .xmk; text marks .mrk/.lbl (text); HTK .lab (htk); CSJ .trn (csj);\n"
    "Praat .TextGrid (textgrid: read long or short, UTF-8 or UTF-16; written long, UTF-8).\n"
    "--rate gives the sound's sampling rate for files that store times (.lab, .trn,\n"
    ".TextGrid) or no\n"
    "rate (.mrk, .lbl); --channels its channel count (CSJ's L and R need 2; default 1).\n"
    "Text files are read as UTF-8 when they have a BOM or are valid UTF-8, else as CP932\n"
    "(--from-encoding utf-8|cp932 decides instead) and written in CP932, HTK and TextGrids\n"
    "in UTF-8\n"
    "(--encoding utf-8|cp932 decides instead).\n";

std::string Number(uint64_t value) {
    char buffer[24];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string EscapeText(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string TextListing(const MarkObject& marks) {
    const SoundFormat& f = marks.GetFormat();
    std::string out = "rate " + Number(f.GetSamplingRate()) + " channels " +
                      Number(f.GetChannels()) + " bits " + Number(f.GetBitsPerSample()) +
                      " marks " + Number(static_cast<uint64_t>(marks.Count())) + "\n";
    out += "comment " + EscapeText(marks.GetComment()) + "\n";
    for (int32_t i = 0; i < marks.Count(); ++i) {
        const MarkItem& m = *marks.Item(i);
        out += Number(m.GetPosition()) + "\t" + Number(m.GetLength()) + "\t" +
               Number(static_cast<uint64_t>(m.GetChannel())) + "\t" + EscapeText(m.GetLabel()) +
               "\t" + Number(static_cast<uint64_t>(m.GetColorIndex())) + "\t" +
               (m.IsLocked() ? "1" : "0") + "\n";
    }
    return out;
}

std::string JsonListing(const MarkObject& marks) {
    const SoundFormat& f = marks.GetFormat();
    std::string out = "{\n  \"sampling_rate\": " + Number(f.GetSamplingRate()) +
                      ",\n  \"channels\": " + Number(f.GetChannels()) +
                      ",\n  \"bits\": " + Number(f.GetBitsPerSample()) +
                      ",\n  \"comment\": " + JsonString(marks.GetComment()) + ",\n  \"colors\": [";
    const ColorTable& colors = marks.GetColorTable();
    for (int32_t i = 0; i < colors.Count(); ++i) {
        const ColorItem& c = *colors.Get(i);
        out += std::string(i == 0 ? "\n" : ",\n") +
               "    {\"index\": " + Number(static_cast<uint64_t>(c.GetIndex())) +
               ", \"name\": " + JsonString(c.GetName()) +
               ", \"visible\": " + (c.IsVisible() ? "true" : "false") + "}";
    }
    out += "\n  ],\n  \"marks\": [";
    for (int32_t i = 0; i < marks.Count(); ++i) {
        const MarkItem& m = *marks.Item(i);
        out += std::string(i == 0 ? "\n" : ",\n") +
               "    {\"position\": " + Number(m.GetPosition()) +
               ", \"length\": " + Number(m.GetLength()) +
               ", \"channel\": " + Number(static_cast<uint64_t>(m.GetChannel())) +
               ", \"label\": " + JsonString(m.GetLabel()) +
               ", \"color\": " + Number(static_cast<uint64_t>(m.GetColorIndex())) +
               ", \"locked\": " + (m.IsLocked() ? "true" : "false") + "}";
    }
    return out + (marks.Count() > 0 ? "\n  ]\n}\n" : "]\n}\n");
}

void PrintWarnings(const std::vector<std::string>& warnings) {
    for (const std::string& w : warnings) {
        std::fprintf(stderr, "tessivox-cli: warning: %s\n", w.c_str());
    }
}

bool ParseEncoding(const std::optional<std::string>& value, std::optional<TextEncoding>& out,
                   std::string& error) {
    if (!value) {
        return true;
    }
    if (*value == "utf-8" || *value == "utf8" || *value == "UTF-8") {
        out = TextEncoding::Utf8;
    } else if (*value == "cp932" || *value == "CP932") {
        out = TextEncoding::Cp932;
    } else {
        error = "unknown encoding \"" + *value + "\" (use utf-8 or cp932)";
        return false;
    }
    return true;
}

bool ChooseKind(const std::string& path, const std::optional<std::string>& named,
                MarkFileKind& kind, std::string& error) {
    kind = named ? MarkFileKindNamed(*named) : MarkFileKindOf(path);
    if (kind == MarkFileKind::Unknown) {
        error = named ? "unknown format \"" + *named + "\" (use " + KnownMarkFileKindNames() + ")"
                      : std::string("unknown mark file type (use ") + KnownMarkFileExtensions() +
                            " or a format option)";
        return false;
    }
    return true;
}

// The set a file is read into: the rate and channels of the sound, as the
// options give them, for the files that do not store them.
bool MakeMarks(CliOptions& options, MarkFileKind inKind, MarkFileKind outKind,
               std::unique_ptr<MarkObject>& marks, std::string& error) {
    std::optional<long long> rate;
    std::optional<long long> channels;
    if (!options.Number("--rate", 1, 4294967295LL, rate) ||
        !options.Number("--channels", 1, 2, channels)) {
        error = options.GetErrorText();
        return false;
    }
    const bool needsRate =
        MarkFileHoldsTimes(inKind) || (!MarkFileHoldsRate(inKind) && MarkFileHoldsTimes(outKind));
    if (needsRate && !rate) {
        error = "--rate HZ is needed: the sound's sampling rate turns times into frames";
        return false;
    }
    if (rate && MarkFileHoldsRate(inKind)) {
        std::fprintf(stderr,
                     "tessivox-cli: warning: --rate is not used: the file gives its rate\n");
    }
    marks =
        std::make_unique<MarkObject>(SoundFormat(SoundEncoding::LinearPCM, ByteOrder::LittleEndian,
                                                 static_cast<uint16_t>(channels.value_or(1)),
                                                 static_cast<uint32_t>(rate.value_or(16000)), 16));
    return true;
}

int RunConvert(CliOptions& options) {
    const std::string& in = options.Files()[1];
    const std::string& out = options.Files()[2];
    MarkFileKind inKind = MarkFileKind::Unknown;
    MarkFileKind outKind = MarkFileKind::Unknown;
    MarkFileOptions fileOptions;
    std::string error;
    if (!ChooseKind(in, options.Value("--from-format"), inKind, error)) {
        return ReportFailure(in, error);
    }
    if (!ChooseKind(out, options.Value("--to-format"), outKind, error)) {
        return ReportFailure(out, error);
    }
    std::unique_ptr<MarkObject> marks;
    if (!ParseEncoding(options.Value("--from-encoding"), fileOptions.readEncoding, error) ||
        !ParseEncoding(options.Value("--encoding"), fileOptions.writeEncoding, error) ||
        !MakeMarks(options, inKind, outKind, marks, error)) {
        return ReportFailure("marks", error);
    }
    std::vector<std::string> warnings;
    const bool loaded = LoadMarkFile(in, inKind, *marks, fileOptions, error, warnings);
    PrintWarnings(warnings);
    if (!loaded) {
        return ReportFailure(in, error);
    }
    std::vector<std::string> losses = MarkFileLosses(outKind, *marks);
    for (std::string& loss : losses) {
        loss = out + ": the file type keeps no " + loss;
    }
    PrintWarnings(losses);
    const bool saved = SaveMarkFile(out, outKind, *marks, fileOptions, error, warnings);
    PrintWarnings(warnings);
    return saved ? 0 : ReportFailure(out, error);
}

}  // namespace

int RunMarksCommand(int argc, char** argv, int first) {
    CliOptions options({"--format", "--from-format", "--to-format", "--rate", "--channels",
                        "--from-encoding", "--encoding"},
                       {"--json"});
    if (const int status = ParseCommand(options, argc, argv, first, "marks", kHelp, 1, 3);
        status >= 0) {
        return status;
    }
    const std::vector<std::string>& files = options.Files();
    if (files.front() == "convert") {
        if (files.size() != 3) {
            std::fputs(kHelp, stderr);
            return 1;
        }
        return RunConvert(options);
    }
    if (files.size() != 1) {
        std::fputs(kHelp, stderr);
        return 1;
    }
    MarkFileKind kind = MarkFileKind::Unknown;
    MarkFileOptions fileOptions;
    std::unique_ptr<MarkObject> marks;
    std::string error;
    if (!ChooseKind(files.front(), options.Value("--format"), kind, error)) {
        return ReportFailure(files.front(), error);
    }
    if (!ParseEncoding(options.Value("--from-encoding"), fileOptions.readEncoding, error) ||
        !MakeMarks(options, kind, MarkFileKind::XK3, marks, error)) {
        return ReportFailure("marks", error);
    }
    std::vector<std::string> warnings;
    const bool loaded = LoadMarkFile(files.front(), kind, *marks, fileOptions, error, warnings);
    PrintWarnings(warnings);
    if (!loaded) {
        return ReportFailure(files.front(), error);
    }
    const std::string listing = options.Has("--json") ? JsonListing(*marks) : TextListing(*marks);
    if (std::fwrite(listing.data(), 1, listing.size(), stdout) != listing.size() ||
        std::fflush(stdout) != 0) {
        return ReportFailure("marks", "cannot write the listing");
    }
    return 0;
}
