#pragma once

#include <cstdint>

#include "Engine/Mark/LabelExchange.h"

// Praat TextGrids (.TextGrid). Reading takes the long and the short text
// format, in UTF-8, CP932 or UTF-16 (which Praat writes when a label needs
// it): every interval with a text becomes a period mark, every point a
// point mark, tier by tier in file order; a tier named "L ..." or "R ..."
// gives channel 1 or 2. A mark that would repeat the start and channel of
// an earlier one (tiers often share boundaries) is left out with a warning.
class TextGridImporter : public LabelImporter {
public:
    explicit TextGridImporter(std::string fileName, LabelTextEncoding encoding = {})
        : LabelImporter(std::move(fileName), encoding) {}

protected:
    bool ReadLines(MarkObject& marks, const std::vector<std::string>& lines) override;
};

// Writes the long text format in UTF-8: per channel, interval tiers that
// tile the whole sound (gaps filled with empty intervals; period marks that
// overlap go on further tiers), then a point tier for the point marks.
// The grid ends at the sound's end when given, else at the last mark's end.
class TextGridExporter : public LabelExporter {
public:
    explicit TextGridExporter(std::string fileName, TextEncoding encoding = TextEncoding::Utf8)
        : LabelExporter(std::move(fileName), encoding) {}
    void SetSoundFrames(uint64_t frames) { soundFrames = frames; }

protected:
    bool WriteLines(const MarkObject& marks, LabelTextWriter& out) override;

private:
    uint64_t soundFrames = 0;
};
