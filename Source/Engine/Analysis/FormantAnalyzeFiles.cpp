// The formant files: the binary ".xfn" file and the text file.

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

#include "Engine/Analysis/FormantAnalyze.h"
#include "Platform/System/SafeSave.h"

namespace {

constexpr char kMagic[4] = {'F', 'N', 'D', 'T'};
constexpr uint32_t kVersion = 0x00000100;
constexpr size_t kHeaderBytes = 16;
constexpr size_t kRecordBytes = 40;  // index, 4 x (frequency, bandwidth), error

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

void PutFloat(std::string& out, float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    PutU32(out, bits);
}

uint32_t GetU32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

float GetFloat(const uint8_t* p) {
    const uint32_t bits = GetU32(p);
    float v = 0.0f;
    std::memcpy(&v, &bits, 4);
    return v;
}

// Writes the bytes through a temporary file that replaces the target only
// when it is complete.
bool WriteFileSafely(const std::string& path, const std::string& bytes, std::string& error) {
    return SafeSave::WriteWholeFile(path, bytes, error);
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened";
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    bytes = buffer.str();
    return true;
}

// "%.8g" of the value, independent of the locale.
void AppendNumber(std::string& out, double value) {
    char text[32];
    const auto [end, ec] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 8);
    out.append(text, ec == std::errc() ? end : text);
}

void AppendPositive(std::string& out, double value) {
    if (value > 0.0) {
        AppendNumber(out, value);
    } else {
        out.push_back('0');
    }
}

bool StartsWith(std::string_view line, std::string_view prefix) {
    return line.substr(0, prefix.size()) == prefix;
}

std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    return s;
}

// The integer at the start of the text (after spaces); false when there is none.
bool LeadingInteger(std::string_view text, long long& value) {
    text = TrimSpaces(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end != text.data();
}

// The decimal number at the start of the field, 0 when there is none.
double FieldValue(std::string_view field) {
    field = TrimSpaces(field);
    if (!field.empty() && field.front() == '+') {
        field.remove_prefix(1);
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    return ec == std::errc() ? value : 0.0;
}

std::vector<std::string_view> SplitTabs(std::string_view line, size_t fields) {
    std::vector<std::string_view> out;
    size_t from = 0;
    while (true) {
        const size_t tab = line.find('\t', from);
        out.push_back(line.substr(from, tab == std::string_view::npos ? line.npos : tab - from));
        if (tab == std::string_view::npos) {
            break;
        }
        from = tab + 1;
    }
    out.resize(fields);  // padded with empty fields or cut
    return out;
}

// Walks the lines of a text, each without its line end.
class LineReader {
public:
    explicit LineReader(std::string_view text_) : text(text_) {}
    bool Next(std::string_view& line) {
        if (at >= text.size()) {
            return false;
        }
        const size_t end = text.find('\n', at);
        line = text.substr(at, end == std::string_view::npos ? text.npos : end - at);
        at = end == std::string_view::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        return true;
    }

private:
    std::string_view text;
    size_t at = 0;
};

}  // namespace

bool HasFormantExtension(const std::string& path, bool binary) {
    const std::string_view suffix = binary ? ".xfn" : ".txt";
    if (path.size() < suffix.size()) {
        return false;
    }
    return std::equal(suffix.begin(), suffix.end(), path.end() - suffix.size(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
    });
}

bool TFormantAnalyze::SaveBinary(const std::string& path) {
    std::string bytes;
    bytes.reserve(kHeaderBytes + size_t{data.count} * kRecordBytes);
    bytes.append(kMagic, 4);
    PutU32(bytes, kVersion);
    PutU32(bytes, data.frameShiftMs);
    PutU32(bytes, data.count);
    for (uint32_t i = 0; i < data.count; ++i) {
        PutU32(bytes, i);
        for (const auto& track : data.tracks) {
            PutFloat(bytes, track[i].frequency);
            PutFloat(bytes, track[i].bandwidth);
        }
        PutFloat(bytes, data.errors[i]);
    }
    if (!WriteFileSafely(path, bytes, errorText)) {
        return false;
    }
    SetFileName(path);
    return true;
}

bool TFormantAnalyze::ParseBinary(const std::string& text, Tracks& parsed) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const size_t size = text.size();
    if (size < kHeaderBytes || std::memcmp(bytes, kMagic, 4) != 0) {
        return Fail("this is not a formant file (no \"FNDT\" at its start)");
    }
    const uint32_t version = GetU32(bytes + 4);
    if (((version >> 8) & 0xFF) != 0x01) {
        return Fail("the formant file is of an unknown version");
    }
    parsed.frameShiftMs = GetU32(bytes + 8);
    if (parsed.frameShiftMs == 0 || parsed.frameShiftMs > kMaxFrameShiftMs) {
        return Fail("the formant file's frame shift is " + std::to_string(parsed.frameShiftMs) +
                    " ms");
    }
    const uint32_t stored = GetU32(bytes + 12);
    const size_t present = (size - kHeaderBytes) / kRecordBytes;
    if (stored > present) {
        return Fail("the formant file names " + std::to_string(stored) + " frames but holds " +
                    std::to_string(present));
    }
    parsed.Resize(stored);
    for (uint32_t i = 0; i < stored; ++i) {
        const uint8_t* record = bytes + kHeaderBytes + size_t{i} * kRecordBytes;
        if (GetU32(record) >= stored) {
            continue;  // an index outside the tracks: the record is dropped
        }
        for (size_t j = 0; j < kTrackCount; ++j) {
            parsed.tracks[j][i] = {GetFloat(record + 4 + 8 * j), GetFloat(record + 8 + 8 * j)};
        }
        parsed.errors[i] = GetFloat(record + 36);
    }
    return true;
}

bool TFormantAnalyze::LoadBinary(const std::string& path) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes, errorText)) {
        return false;
    }
    Tracks parsed;
    if (!ParseBinary(bytes, parsed)) {
        errorText = path + ": " + errorText;
        return false;
    }
    Take(parsed);
    SetFileName(path);
    return true;
}

std::string TFormantAnalyze::FormatText(bool bandwidths, uint32_t first, uint32_t end) const {
    end = std::min(end, data.count);
    std::string out = "FrameShift = " + std::to_string(data.frameShiftMs) +
                      "\nCount = " + std::to_string(data.count) + "\n----\nmsec\tF1\tF2\tF3\tF4\n";
    for (uint32_t i = first; i < end; ++i) {
        out += std::to_string(uint64_t{i} * data.frameShiftMs);
        for (const auto& track : data.tracks) {
            out.push_back('\t');
            AppendPositive(out, track[i].frequency);
        }
        out.push_back('\n');
    }
    if (bandwidths) {
        out += "----\nmsec\tB1\tB2\tB3\tB4\tError\n";
        for (uint32_t i = first; i < end; ++i) {
            out += std::to_string(uint64_t{i} * data.frameShiftMs);
            for (const auto& track : data.tracks) {
                out.push_back('\t');
                AppendPositive(out, track[i].bandwidth);
            }
            out.push_back('\t');
            AppendNumber(out, data.errors[i]);
            out.push_back('\n');
        }
    }
    return out;
}

bool TFormantAnalyze::SaveText(const std::string& path, bool bandwidths) {
    if (!WriteFileSafely(path, FormatText(bandwidths), errorText)) {
        return false;
    }
    SetFileName(path);
    return true;
}

bool TFormantAnalyze::ParseText(const std::string& text, Tracks& parsed) {
    LineReader lines(text);
    std::string_view line;
    long long shift = 0;
    long long frames = 0;
    bool separator = false;
    while (lines.Next(line)) {
        if (StartsWith(line, "----")) {
            separator = true;
            break;
        }
        const size_t equals = line.find('=');
        long long value = 0;
        const bool numbered = equals != line.npos && LeadingInteger(line.substr(equals + 1), value);
        if (StartsWith(line, "FrameShift")) {
            shift = numbered ? value : 0;
        } else if (StartsWith(line, "Count")) {
            frames = numbered ? value : -1;
        }
    }
    if (!separator) {
        return Fail("the text has no \"----\" line after its header");
    }
    if (shift <= 0 || shift > kMaxFrameShiftMs) {
        return Fail("the frame shift must be from 1 to " + std::to_string(kMaxFrameShiftMs) +
                    " ms, not " + std::to_string(shift));
    }
    if (frames < 0 || frames > kMaxTextFrames) {
        return Fail("the count must be from 0 to " + std::to_string(kMaxTextFrames) + ", not " +
                    std::to_string(frames));
    }
    // Every frame of a real file takes at least a line of its own: a count
    // beyond the file's bytes is a lying header, and allocating by it would
    // let a few bytes claim gigabytes.
    if (static_cast<unsigned long long>(frames) > text.size()) {
        return Fail("the count names " + std::to_string(frames) + " frames, more than the " +
                    std::to_string(text.size()) + " bytes of the file can hold");
    }
    parsed.frameShiftMs = static_cast<uint32_t>(shift);
    parsed.Resize(static_cast<uint32_t>(frames));

    // The frequency section, then the optional bandwidth section, each up to
    // the next "----" line or the end.
    for (int section = 0; section < 2; ++section) {
        const size_t fields = section == 0 ? 5 : 6;
        while (lines.Next(line)) {
            if (StartsWith(line, "----")) {
                break;
            }
            long long ms = 0;
            if (line.empty() || StartsWith(line, "msec\t") || !LeadingInteger(line, ms) || ms < 0) {
                continue;
            }
            const long long frame = ms / shift;
            if (frame >= frames) {
                continue;
            }
            const auto f = SplitTabs(line, fields);
            const auto i = static_cast<size_t>(frame);
            for (size_t j = 0; j < kTrackCount; ++j) {
                if (section == 0) {
                    parsed.tracks[j][i] = {static_cast<float>(FieldValue(f[j + 1])), 1.0f};
                } else {
                    parsed.tracks[j][i].bandwidth = static_cast<float>(FieldValue(f[j + 1]));
                }
            }
            parsed.errors[i] = section == 0 ? 1.0f : static_cast<float>(FieldValue(f[5]));
        }
    }
    return true;
}

bool TFormantAnalyze::LoadText(const std::string& path) {
    std::string text;
    if (!ReadWholeFile(path, text, errorText)) {
        return false;
    }
    Tracks parsed;
    if (!ParseText(text, parsed)) {
        errorText = path + ": " + errorText;
        return false;
    }
    Take(parsed);
    SetFileName(path);
    return true;
}
