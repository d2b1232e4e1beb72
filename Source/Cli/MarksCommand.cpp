#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "Cli/CliOptions.h"
#include "Cli/Commands.h"
#include "Engine/Mark/MarkFiles.h"
#include "Engine/Mark/MarkObject.h"

namespace {

constexpr const char* kHelp =
    "usage: tessivox-cli marks [--json] FILE\n"
    "       tessivox-cli marks convert IN OUT\n"
    "Lists a mark file (.xk3, .xk2, .xmk): a line with the sampling rate, channels, bits and\n"
    "the number of marks, a line with the comment, then one tab-separated line per mark:\n"
    "position and length in frames, channel (0 all, 1 left, 2 right), label, colour index and\n"
    "lock (0 or 1). Line breaks, tabs and backslashes in texts are written \\n, \\t and \\\\.\n"
    "'convert' rewrites a mark file as the type OUT's extension names; the older types keep\n"
    "no lengths or comment (.xk2) and no channels or locks either (.xmk).\n";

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

SoundFormat DefaultMarkFormat() {
    return SoundFormat(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, 16000, 16);
}

int RunConvert(const std::vector<std::string>& files) {
    const std::string& in = files[1];
    const std::string& out = files[2];
    const MarkFileKind outKind = MarkFileKindOf(out);
    if (outKind == MarkFileKind::Unknown) {
        return ReportFailure(
            out, std::string("unknown mark file type (use ") + KnownMarkFileExtensions() + ")");
    }
    MarkObject marks(DefaultMarkFormat());
    std::string error;
    std::vector<std::string> warnings;
    if (!LoadMarkFile(in, marks, error, warnings)) {
        PrintWarnings(warnings);
        return ReportFailure(in, error);
    }
    PrintWarnings(warnings);
    std::vector<std::string> losses = MarkFileLosses(outKind, marks);
    for (std::string& loss : losses) {
        loss = out + ": the older file type keeps no " + loss.substr(4);
    }
    PrintWarnings(losses);
    if (!SaveMarkFile(out, marks, error, warnings)) {
        PrintWarnings(warnings);
        return ReportFailure(out, error);
    }
    PrintWarnings(warnings);
    return 0;
}

}  // namespace

int RunMarksCommand(int argc, char** argv, int first) {
    CliOptions options({}, {"--json"});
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
        return RunConvert(files);
    }
    if (files.size() != 1) {
        std::fputs(kHelp, stderr);
        return 1;
    }
    MarkObject marks(DefaultMarkFormat());
    std::string error;
    std::vector<std::string> warnings;
    const bool loaded = LoadMarkFile(files.front(), marks, error, warnings);
    PrintWarnings(warnings);
    if (!loaded) {
        return ReportFailure(files.front(), error);
    }
    const std::string listing = options.Has("--json") ? JsonListing(marks) : TextListing(marks);
    if (std::fwrite(listing.data(), 1, listing.size(), stdout) != listing.size() ||
        std::fflush(stdout) != 0) {
        return ReportFailure("marks", "cannot write the listing");
    }
    return 0;
}
