#include "Engine/Mark/MarkFileBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Platform/System/SafeSave.h"

bool MarkByteReader::Take(size_t count, const char*& at) {
    if (count > data.size() - offset) {
        return false;
    }
    at = data.data() + offset;
    offset += count;
    return true;
}

bool MarkByteReader::U8(uint8_t& value) {
    const char* at = nullptr;
    if (!Take(1, at)) {
        return false;
    }
    value = static_cast<uint8_t>(at[0]);
    return true;
}

bool MarkByteReader::U16(uint16_t& value) {
    const char* at = nullptr;
    if (!Take(2, at)) {
        return false;
    }
    const auto* b = reinterpret_cast<const uint8_t*>(at);
    value = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return true;
}

bool MarkByteReader::U32(uint32_t& value) {
    const char* at = nullptr;
    if (!Take(4, at)) {
        return false;
    }
    const auto* b = reinterpret_cast<const uint8_t*>(at);
    value =
        uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
    return true;
}

bool MarkByteReader::I32(int32_t& value) {
    uint32_t raw = 0;
    if (!U32(raw)) {
        return false;
    }
    value = static_cast<int32_t>(raw);
    return true;
}

bool MarkByteReader::Bytes(size_t count, std::string_view& out) {
    const char* at = nullptr;
    if (!Take(count, at)) {
        return false;
    }
    out = std::string_view(at, count);
    return true;
}

bool MarkByteReader::Skip(uint64_t count) {
    if (count > data.size() - offset) {
        return false;
    }
    offset += static_cast<size_t>(count);
    return true;
}

void PutU8(std::string& out, uint8_t value) {
    out.push_back(static_cast<char>(value));
}

void PutU16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void PutU32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

bool ReadMarkFileBytes(const std::string& path, std::string& data, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    data.clear();
    char block[1 << 16];
    bool ok = true;
    try {
        for (;;) {
            const size_t got = std::fread(block, 1, sizeof block, file);
            data.append(block, got);
            if (got < sizeof block) {
                ok = std::ferror(file) == 0;
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        ok = false;
    }
    const int readError = errno;
    std::fclose(file);
    if (!ok) {
        error = "cannot read " + path + ": " + std::strerror(readError);
    }
    return ok;
}

bool SaveMarkFileBytes(const std::string& path, std::string_view data, std::string& error) {
    return SafeSave::WriteWholeFile(path, data, error);
}

bool MarkTextWriter::Put(const std::string& utf8, size_t maxBytes, const std::string& what,
                         std::string& bytes, std::vector<std::string>& warnings,
                         std::string& error) {
    if (!codec.Encode(utf8, bytes)) {
        error = what + " (\"" + utf8 + "\") cannot be written in " +
                TextEncodingName(codec.GetEncoding());
        return false;
    }
    if (bytes.size() > maxBytes) {
        bytes.resize(CharBoundaryAtOrBefore(codec.GetEncoding(), bytes, maxBytes));
        warnings.push_back(what + " was cut to " + std::to_string(bytes.size()) + " bytes");
    }
    return true;
}

MarkTextReader::MarkTextReader(TextEncoding encoding)
    : codec(std::make_unique<TextCodec>(encoding)) {}

void MarkTextReader::SetEncoding(TextEncoding encoding) {
    if (encoding != codec->GetEncoding()) {
        codec = std::make_unique<TextCodec>(encoding);
    }
}

std::string MarkTextReader::Get(std::string_view bytes, const std::string& what,
                                std::vector<std::string>& warnings) {
    std::string utf8;
    if (const size_t replaced = codec->DecodeReplacing(bytes, utf8); replaced > 0) {
        warnings.push_back(what + " held " + std::to_string(replaced) + " byte(s) that are not " +
                           TextEncodingName(codec->GetEncoding()) + " text");
    }
    return utf8;
}

std::string DescribeMark(size_t number, uint32_t position) {
    return "mark " + std::to_string(number) + " (frame " + std::to_string(position) + ")";
}
