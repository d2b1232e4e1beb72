#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Analysis/TextNumber.h"
#include "Platform/System/TextCodec.h"

// The text side of the label exchange files: whole lines in UTF-8, read
// with the encoding detected (or given), written in the encoding chosen.

// How a reader decides the encoding of a text file: by its byte order mark,
// else UTF-8 when the bytes are valid UTF-8, else CP932. An override skips
// the guess (a BOM is still removed).
struct LabelTextEncoding {
    std::optional<TextEncoding> override;
};

// The lines of a text file in UTF-8, each without its "\n" or "\r\n" (so a
// last line without a line break keeps its last character). UTF-16 files
// with a byte order mark are read too. False with the reason: the file
// cannot be read, is not text in its encoding, or has a line longer than
// kMaxLineBytes (errorLine then says which).
struct LabelTextLines {
    std::vector<std::string> lines;
    std::string encodingName;  // "UTF-8", "CP932", "UTF-16"
};
constexpr size_t kMaxLineBytes = 1 << 20;
bool ReadLabelTextFile(const std::string& path, const LabelTextEncoding& encoding,
                       LabelTextLines& out, std::string& error, int32_t& errorLine);

// Text for one line of a tab- or space-separated format: line breaks and
// tabs become spaces, so the file's own reader reads the text back whole.
std::string OneLineText(std::string_view text);

// Collects the lines of a text file and writes them in one encoding
// through a temporary file beside the target, checking every write and the
// close; a failure keeps the previous file.
class LabelTextWriter {
public:
    explicit LabelTextWriter(TextEncoding encoding_) : encoding(encoding_) {}
    void Add(std::string_view text) { text_.append(text); }
    // False with the reason: a line has no exact form in the encoding (the
    // message quotes it), or the file cannot be written.
    bool Save(const std::string& path, std::string& error);

private:
    TextEncoding encoding;
    std::string text_;
};

// Numbers in label files, the same under any locale (ParseDecimal comes
// from the analyses' text numbers). A field is a number only when the whole
// of it is one.
bool ParseUnsigned32(std::string_view field, uint32_t& value);
// "%.<digits>f" without the locale.
std::string FixedText(double value, int digits);
// The frame nearest to seconds x rate; false when it lies outside 32 bits
// or is not a number.
bool SecondsToFrame(double seconds, uint32_t rate, uint32_t& frame);
