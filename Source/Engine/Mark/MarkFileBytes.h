#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/System/TextCodec.h"

// Little-endian fields of the binary mark files, read from a whole file held
// in memory: every read checks that the bytes are there, so a length or a
// count taken from the file can never reach past its end.
class MarkByteReader {
public:
    explicit MarkByteReader(std::string_view data_) : data(data_) {}

    bool U8(uint8_t& value);
    bool U16(uint16_t& value);
    bool U32(uint32_t& value);
    bool I32(int32_t& value);
    bool Bytes(size_t count, std::string_view& out);
    bool Skip(uint64_t count);
    size_t Offset() const { return offset; }

private:
    bool Take(size_t count, const char*& at);

    std::string_view data;
    size_t offset = 0;
};

void PutU8(std::string& out, uint8_t value);
void PutU16(std::string& out, uint16_t value);
void PutU32(std::string& out, uint32_t value);

// The whole file; false with a message naming it.
bool ReadMarkFileBytes(const std::string& path, std::string& data, std::string& error);
// Writes the file through a temporary file beside it, checking every write
// and the close, then renames it over the target; a failure keeps the
// previous file.
bool SaveMarkFileBytes(const std::string& path, std::string_view data, std::string& error);

// The texts of a mark set on their way into one file: encoded, and cut on a
// character boundary to the length field, with a warning naming the text.
class MarkTextWriter {
public:
    explicit MarkTextWriter(TextEncoding encoding) : codec(encoding) {}
    TextEncoding GetEncoding() const { return codec.GetEncoding(); }
    // False when the text has no exact form in the file's encoding; the
    // error names the text and what it is ("the label of mark 3").
    bool Put(const std::string& utf8, size_t maxBytes, const std::string& what, std::string& bytes,
             std::vector<std::string>& warnings, std::string& error);

private:
    TextCodec codec;
};

// The texts of a mark file on their way into memory: bytes that are not
// text in the file's encoding become U+FFFD, with one warning per text.
class MarkTextReader {
public:
    explicit MarkTextReader(TextEncoding encoding);
    void SetEncoding(TextEncoding encoding);
    std::string Get(std::string_view bytes, const std::string& what,
                    std::vector<std::string>& warnings);

private:
    std::unique_ptr<TextCodec> codec;
};

// "mark 3 (frame 1234)", for messages.
std::string DescribeMark(size_t number, uint32_t position);
