#include "Engine/Mark/LabelText.h"

#include <charconv>
#include <cmath>

#include "Engine/Mark/MarkFileBytes.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The whole file as UTF-8, with the name of the encoding it was in.
bool DecodeFile(std::string_view bytes, const LabelTextEncoding& encoding, std::string& utf8,
                std::string& name) {
    if (StartsWith(bytes, kUtf16LeBom) || StartsWith(bytes, kUtf16BeBom)) {
        name = "UTF-16";
        return Utf16ToUtf8(bytes.substr(2), StartsWith(bytes, kUtf16BeBom), utf8);
    }
    TextEncoding chosen = TextEncoding::Cp932;
    if (StartsWith(bytes, kUtf8Bom)) {
        bytes.remove_prefix(kUtf8Bom.size());
        chosen = TextEncoding::Utf8;
    } else if (IsValidUtf8(bytes)) {
        chosen = TextEncoding::Utf8;
    }
    chosen = encoding.override.value_or(chosen);
    name = TextEncodingName(chosen);
    TextCodec codec(chosen);
    return codec.Decode(bytes, utf8);
}

}  // namespace

bool ReadLabelTextFile(const std::string& path, const LabelTextEncoding& encoding,
                       LabelTextLines& out, std::string& error, int32_t& errorLine) {
    errorLine = -1;
    std::string bytes;
    if (!ReadMarkFileBytes(path, bytes, error)) {
        return false;
    }
    std::string text;
    if (!DecodeFile(bytes, encoding, text, out.encodingName)) {
        error = path + ": the file is not " + out.encodingName + " text";
        return false;
    }
    out.lines.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        end = end == std::string::npos ? text.size() : end;
        if (end > start && text[end - 1] == '\r') {
            --end;
        }
        if (end - start > kMaxLineBytes) {
            errorLine = static_cast<int32_t>(out.lines.size() + 1);
            error = path + ": line " + std::to_string(errorLine) + " is longer than " +
                    std::to_string(kMaxLineBytes) + " bytes";
            return false;
        }
        out.lines.emplace_back(text, start, end - start);
        start = next;
    }
    return true;
}

std::string OneLineText(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\n' || c == '\r' || c == '\t') {
            c = ' ';
        }
    }
    return out;
}

bool LabelTextWriter::Save(const std::string& path, std::string& error) {
    TextCodec codec(encoding);
    std::string bytes;
    if (!codec.Encode(text_, bytes)) {
        // Name the first line that cannot be written.
        std::string line;
        size_t start = 0;
        std::string piece;
        while (start < text_.size()) {
            const size_t end = std::min(text_.find('\n', start), text_.size());
            line = text_.substr(start, end - start);
            if (!codec.Encode(line, piece)) {
                break;
            }
            start = end + 1;
        }
        error = path + ": the line \"" + line + "\" cannot be written in " +
                TextEncodingName(encoding) + " (write the file as UTF-8)";
        return false;
    }
    return SaveMarkFileBytes(path, bytes, error);
}

bool ParseUnsigned32(std::string_view field, uint32_t& value) {
    if (field.empty()) {
        return false;
    }
    const auto result = std::from_chars(field.data(), field.data() + field.size(), value);
    return result.ec == std::errc() && result.ptr == field.data() + field.size();
}

std::string FixedText(double value, int digits) {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits);
    return std::string(buffer, result.ptr);
}

bool SecondsToFrame(double seconds, uint32_t rate, uint32_t& frame) {
    // Rounding to the nearest frame: truncating rate x seconds gives p - 1
    // for many positions p written as times and read back.
    const double frames = std::floor(seconds * rate + 0.5);
    if (!(frames >= 0.0) || frames > 4294967295.0) {
        return false;
    }
    frame = static_cast<uint32_t>(frames);
    return true;
}
