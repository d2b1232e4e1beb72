#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Mark/LabelExchange.h"

// One time-code line of a CSJ transcription: "0001 00001.500-00002.000 L:text".
struct CSJTimecodeInfo {
    int32_t entry = 0;
    double startSeconds = 0;
    double endSeconds = 0;
    int32_t channel = 0;  // 1 = L, 2 = R
    std::string text;     // the inline text after the colon

    // False when the line is not a time-code line (it is then a text line
    // of the entry before it).
    bool Parse(std::string_view line);
};

// Splits at one separator, dropping empty pieces between separators but
// always keeping the last piece, even when empty.
std::vector<std::string> SplitCSJ(std::string_view text, char separator);

// CSJ transcription files (.trn): a header of "%" lines (the set's
// comment), then one time-code line per mark followed by the further lines
// of its label.
class CSJTranscriptImporter : public LabelImporter {
public:
    explicit CSJTranscriptImporter(std::string fileName, LabelTextEncoding encoding = {})
        : LabelImporter(std::move(fileName), encoding) {}

protected:
    bool ReadLines(MarkObject& marks, const std::vector<std::string>& lines) override;
};

class CSJTranscriptExporter : public LabelExporter {
public:
    explicit CSJTranscriptExporter(std::string fileName,
                                   TextEncoding encoding = TextEncoding::Cp932)
        : LabelExporter(std::move(fileName), encoding) {}

protected:
    bool WriteLines(const MarkObject& marks, LabelTextWriter& out) override;
};
