#pragma once

#include "Engine/Mark/LabelExchange.h"

// HTK label files (.lab): "start end label" per line, times in units of
// 100 ns. The label is the rest of the line and may hold spaces.
class HTKLabelImporter : public LabelImporter {
public:
    explicit HTKLabelImporter(std::string fileName, LabelTextEncoding encoding = {})
        : LabelImporter(std::move(fileName), encoding) {}

protected:
    bool ReadLines(MarkObject& marks, const std::vector<std::string>& lines) override;
};

class HTKLabelExporter : public LabelExporter {
public:
    explicit HTKLabelExporter(std::string fileName, TextEncoding encoding = TextEncoding::Utf8)
        : LabelExporter(std::move(fileName), encoding) {}

protected:
    bool WriteLines(const MarkObject& marks, LabelTextWriter& out) override;
};

// 100 ns units to the nearest frame; false outside 32 bits.
bool HTKTimeToFrame(double units, uint32_t rate, uint32_t& frame);
// Frames to 100 ns units, as written ("%.0f").
std::string HTKTimeText(uint64_t frames, uint32_t rate);
