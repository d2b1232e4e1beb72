#pragma once

#include "Engine/Mark/LabelExchange.h"

// The tab-separated text mark file (.mrk, .lbl): one line per mark with the
// time in seconds (ignored on reading), the position in frames, the label
// and the name of the mark's colour group.
class TextMarkImporter : public LabelImporter {
public:
    explicit TextMarkImporter(std::string fileName, LabelTextEncoding encoding = {})
        : LabelImporter(std::move(fileName), encoding) {}

protected:
    bool ReadLines(MarkObject& marks, const std::vector<std::string>& lines) override;
};

class TextMarkExporter : public LabelExporter {
public:
    explicit TextMarkExporter(std::string fileName, TextEncoding encoding = TextEncoding::Cp932)
        : LabelExporter(std::move(fileName), encoding) {}

protected:
    bool WriteLines(const MarkObject& marks, LabelTextWriter& out) override;
};
