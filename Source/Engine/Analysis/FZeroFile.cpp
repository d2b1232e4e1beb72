#include "Engine/Analysis/FZeroFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <vector>

#include "Engine/Analysis/FrameGrid.h"
#include "Engine/Analysis/TextNumber.h"
#include "Platform/System/SafeSave.h"

namespace {

void PutLE(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

uint32_t GetLE(const std::string& in, size_t offset, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value |= uint32_t{static_cast<uint8_t>(in[offset + i])} << (8 * i);
    }
    return value;
}

int8_t CheckedFlag(int value) {
    return static_cast<int8_t>(IsFZeroFlag(value) ? value : -1);
}

size_t RecordsPerChannel(const FZeroFileContents& contents) {
    size_t frames = 0;
    for (int c = 0; c < contents.channelCount && c < 2; ++c) {
        frames = std::max(frames, contents.records[c].size());
    }
    return frames;
}

// The record of channel c at frame i; a channel shorter than the others is
// padded with records that have no F0.
FZeroRecordType RecordAt(const FZeroFileContents& contents, int c, size_t i) {
    const FZeroRecords& records = contents.records[c];
    if (i < records.size()) {
        return records[i];
    }
    FZeroRecordType none;
    none.timeMs = static_cast<int32_t>(i * contents.frameShiftMs);
    return none;
}

bool WriteWhole(const std::string& path, const std::string& bytes, std::string& error) {
    return SafeSave::WriteWholeFile(path, bytes, error);
}

bool ReadWhole(const std::string& path, std::string& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

}  // namespace

bool WriteFZeroBinary(const std::string& path, const FZeroFileContents& contents,
                      std::string& error) {
    const int channels = contents.channelCount == 2 ? 2 : 1;
    const size_t frames = RecordsPerChannel(contents);
    std::string bytes = kFZeroMagic;
    PutLE(bytes, kFZeroVersion, 2);
    PutLE(bytes, kFZeroHeaderSize, 2);
    PutLE(bytes, static_cast<uint32_t>(channels), 2);
    PutLE(bytes, contents.frameShiftMs, 2);
    PutLE(bytes, static_cast<uint32_t>(frames * channels), 4);
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            const FZeroRecordType r = RecordAt(contents, c, i);
            uint32_t f0Bits;
            std::memcpy(&f0Bits, &r.f0, 4);
            PutLE(bytes, f0Bits, 4);
            PutLE(bytes, 0, 4);
            PutLE(bytes, static_cast<uint16_t>(int16_t{r.flag}), 2);
            PutLE(bytes, 0, 2);
        }
    }
    return WriteWhole(path, bytes, error);
}

std::string FormatFZeroText(const FZeroFileContents& contents) {
    const int channels = contents.channelCount == 2 ? 2 : 1;
    const size_t frames = RecordsPerChannel(contents);
    std::string text;
    text.reserve(frames * channels * 16);
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            const FZeroRecordType r = RecordAt(contents, c, i);
            // Frames without F0 and unvoiced frames are written as 0 Hz.
            const bool noValue = r.f0 == FZeroRecordType::kNoF0 ||
                                 r.flag == static_cast<int8_t>(FZeroFlag::Unvoiced);
            text += FormatInteger(r.timeMs);
            text += '\t';
            text += FormatFixed(noValue ? 0.0 : r.f0, 3);
            text += '\t';
            text += FormatInteger(r.flag);
            text += '\n';
        }
    }
    return text;
}

bool WriteFZeroText(const std::string& path, const FZeroFileContents& contents,
                    std::string& error) {
    return WriteWhole(path, FormatFZeroText(contents), error);
}

bool ReadFZeroBinary(const std::string& path, FZeroFileContents& contents, std::string& error) {
    std::string bytes;
    if (!ReadWhole(path, bytes, error)) {
        return false;
    }
    if (bytes.size() < 8 || bytes.compare(0, 4, kFZeroMagic) != 0) {
        error = path + " is not an F0 file (no \"F0DT\" at its start)";
        return false;
    }
    const uint32_t version = GetLE(bytes, 4, 2);
    if ((version >> 8) != 0x01) {
        error = path + ": F0 file version " + FormatInteger(version >> 8) + "." +
                FormatInteger(version & 0xFF) + " cannot be read";
        return false;
    }
    const uint32_t headerSize = GetLE(bytes, 6, 2);
    if (headerSize < kFZeroHeaderSize || bytes.size() < 8 + size_t{headerSize}) {
        error = path + ": the F0 file's header is shorter than 8 bytes";
        return false;
    }
    const uint32_t channels = GetLE(bytes, 8, 2);
    const uint32_t shift = GetLE(bytes, 10, 2);
    if (channels != 1 && channels != 2) {
        error = path + ": an F0 file holds 1 or 2 channels, not " + FormatInteger(channels);
        return false;
    }
    if (shift == 0) {
        error = path + ": the F0 file's frame shift is 0 ms";
        return false;
    }
    FZeroFileContents read;
    read.channelCount = static_cast<uint16_t>(channels);
    read.frameShiftMs = static_cast<uint16_t>(shift);
    // The stored record count is not trusted: the records are what the
    // file holds, whole records only.
    const size_t first = 8 + size_t{headerSize};
    const size_t count = (bytes.size() - first) / kFZeroRecordBytes;
    for (int c = 0; c < 2; ++c) {
        read.records[c].reserve(count / channels + 1);
    }
    for (size_t k = 0; k < count; ++k) {
        const size_t at = first + k * kFZeroRecordBytes;
        FZeroRecordType r;
        const uint32_t f0Bits = GetLE(bytes, at, 4);
        std::memcpy(&r.f0, &f0Bits, 4);
        r.flag = CheckedFlag(static_cast<int16_t>(GetLE(bytes, at + 8, 2)));
        r.timeMs = static_cast<int32_t>((k / channels) * shift);
        read.records[k % channels].push_back(r);
    }
    contents = std::move(read);
    return true;
}

namespace {

struct TextLine {
    size_t number;  // from 1
    std::string_view fields[3];
};

bool SplitLine(std::string_view line, size_t number, TextLine& out, std::string& error) {
    out.number = number;
    size_t field = 0;
    while (field < 3) {
        const size_t tab = line.find('\t');
        out.fields[field++] = line.substr(0, tab);
        if (tab == std::string_view::npos) {
            break;
        }
        line.remove_prefix(tab + 1);
    }
    if (field < 3) {
        error = "line " + FormatInteger(static_cast<int64_t>(number)) +
                " does not hold a time, an F0 and a flag separated by tabs";
        return false;
    }
    return true;
}

bool FieldNumber(const TextLine& line, int field, double& value, std::string& error) {
    static const char* const kNames[] = {"time", "F0", "flag"};
    if (!ParseDecimal(line.fields[field], value)) {
        error = "line " + FormatInteger(static_cast<int64_t>(line.number)) + ": the " +
                kNames[field] + " \"" + std::string(line.fields[field]) + "\" is not a number";
        return false;
    }
    return true;
}

}  // namespace

bool ReadFZeroText(const std::string& path, uint32_t samplingRate, uint32_t soundSamples,
                   FZeroFileContents& contents, std::string& error) {
    std::string text;
    if (!ReadWhole(path, text, error)) {
        return false;
    }
    std::vector<TextLine> lines;
    std::string_view rest = text;
    size_t number = 0;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            continue;
        }
        TextLine split;
        if (!SplitLine(line, number, split, error)) {
            error = path + ": " + error;
            return false;
        }
        lines.push_back(split);
    }
    // Two lines of the same time are the two channels of a frame; the first
    // step up of the time is the frame shift.
    int channels = 0;
    double shift = 0.0, previous = 0.0;
    for (size_t j = 0; j < lines.size() && (channels == 0 || shift == 0.0); ++j) {
        double time = 0.0;
        if (!FieldNumber(lines[j], 0, time, error)) {
            error = path + ": " + error;
            return false;
        }
        if (j == 1) {
            channels = time == previous ? 2 : 1;
        }
        if (j > 0 && time > previous) {
            shift = time - previous;
        }
        previous = time;
    }
    if (channels == 0 || shift == 0.0) {
        error = path + ": the times of the lines give no frame shift";
        return false;
    }
    // Checked before the cast: a shift beyond 16 bits has no uint16_t value.
    if (shift > 65535.0 || shift != std::trunc(shift)) {
        error = path + ": a frame shift of " + FormatFixed(shift, 3) + " ms is not supported";
        return false;
    }
    FZeroFileContents read;
    read.channelCount = static_cast<uint16_t>(channels);
    read.frameShiftMs = static_cast<uint16_t>(shift);
    const uint32_t frames = FrameGrid(samplingRate, read.frameShiftMs).FrameCount(soundSamples);
    for (size_t j = 0; j < lines.size(); ++j) {
        FZeroRecords& records = read.records[j % channels];
        if (records.size() >= frames) {
            if (read.records[0].size() >= frames &&
                (channels == 1 || read.records[1].size() >= frames)) {
                break;
            }
            continue;
        }
        double time = 0.0, f0 = 0.0, flag = 0.0;
        if (!FieldNumber(lines[j], 0, time, error) || !FieldNumber(lines[j], 1, f0, error) ||
            !FieldNumber(lines[j], 2, flag, error)) {
            error = path + ": " + error;
            return false;
        }
        FZeroRecordType r;
        r.timeMs = static_cast<int32_t>(std::clamp(time, -2147483648.0, 2147483647.0));
        r.f0 = static_cast<float>(f0);
        const bool whole = flag >= -128.0 && flag <= 127.0 && flag == std::trunc(flag);
        r.flag = CheckedFlag(whole ? static_cast<int>(flag) : -2);
        records.push_back(r);
    }
    for (int c = 0; c < channels; ++c) {
        FZeroRecords& records = read.records[c];
        while (records.size() < frames) {
            FZeroRecordType filler;
            filler.flag = static_cast<int8_t>(FZeroFlag::Unvoiced);
            filler.timeMs = static_cast<int32_t>(records.size() * read.frameShiftMs);
            records.push_back(filler);
        }
    }
    contents = std::move(read);
    return true;
}

int ActiveChannelOfContents(const FZeroFileContents& contents) {
    auto hasF0 = [](const FZeroRecords& records) {
        for (const FZeroRecordType& r : records) {
            if (r.f0 > 0.0f) {
                return true;
            }
        }
        return false;
    };
    return contents.channelCount == 2 && hasF0(contents.records[1]) && !hasF0(contents.records[0])
               ? 1
               : 0;
}
