#pragma once

#include <iconv.h>

#include <cstddef>
#include <string>
#include <string_view>

// The encodings of text in files. In memory every label, name and comment
// is UTF-8; files from the old releases hold the Japanese code page, which
// is glibc's "CP932" (not "SHIFT_JIS": only CP932 maps 0x8160 to U+FF5E,
// 0x5C to a backslash and has the circled digits, so those files
// round-trip).
enum class TextEncoding { Utf8, Cp932 };

// Converts between UTF-8 and one file encoding. One codec per file being
// read or written; it is not shared between threads.
class TextCodec {
public:
    explicit TextCodec(TextEncoding fileEncoding);
    ~TextCodec();
    TextCodec(const TextCodec&) = delete;
    TextCodec& operator=(const TextCodec&) = delete;

    TextEncoding GetEncoding() const { return encoding; }
    // False when the C library lacks the conversion.
    bool IsOpen() const;

    // File bytes to UTF-8. False, with utf8 undefined, when the bytes are
    // not valid in the file encoding.
    bool Decode(std::string_view bytes, std::string& utf8);
    // As Decode, but every byte that starts no valid character becomes
    // U+FFFD; returns how many were replaced.
    size_t DecodeReplacing(std::string_view bytes, std::string& utf8);
    // UTF-8 to file bytes. False when a character has no code in the file
    // encoding, or would read back as another character (CP932 writes
    // U+301C as 0x8160, which reads back as U+FF5E): nothing is ever lost
    // silently.
    bool Encode(std::string_view utf8, std::string& bytes);

private:
    bool Convert(iconv_t cd, std::string_view in, std::string& out);

    TextEncoding encoding;
    iconv_t toUtf8 = reinterpret_cast<iconv_t>(-1);
    iconv_t fromUtf8 = reinterpret_cast<iconv_t>(-1);
};

// UTF-16 text (without its byte order mark) to UTF-8; false when it is not
// valid UTF-16.
bool Utf16ToUtf8(std::string_view bytes, bool bigEndian, std::string& utf8);

bool IsValidUtf8(std::string_view text);
bool IsAscii(std::string_view text);

// The largest length not above limit at which bytes (text in the given
// encoding, assumed valid) can be cut without splitting a character.
size_t CharBoundaryAtOrBefore(TextEncoding encoding, std::string_view bytes, size_t limit);

// The encoding's name for messages ("UTF-8", "CP932").
const char* TextEncodingName(TextEncoding encoding);
