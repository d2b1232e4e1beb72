#include "Engine/Mark/HTKLabelFile.h"

#include "Engine/Mark/MarkObject.h"

namespace {

constexpr double kUnitsPerSecond = 1e7;

bool IsSeparator(char c) {
    return c == ' ' || c == '\t';
}

size_t SkipSeparators(const std::string& line, size_t at) {
    while (at < line.size() && IsSeparator(line[at])) {
        ++at;
    }
    return at;
}

size_t FindSeparator(const std::string& line, size_t at) {
    while (at < line.size() && !IsSeparator(line[at])) {
        ++at;
    }
    return at;
}

}  // namespace

bool HTKTimeToFrame(double units, uint32_t rate, uint32_t& frame) {
    return units >= 0.0 && SecondsToFrame(units / kUnitsPerSecond, rate, frame);
}

std::string HTKTimeText(uint64_t frames, uint32_t rate) {
    return FixedText(static_cast<double>(frames) * kUnitsPerSecond / rate, 0);
}

bool HTKLabelImporter::ReadLines(MarkObject& marks, const std::vector<std::string>& lines) {
    const uint32_t rate = marks.GetFormat().GetSamplingRate();
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        const size_t startAt = SkipSeparators(line, 0);
        if (startAt == line.size()) {
            continue;  // a blank line
        }
        const size_t startEnd = FindSeparator(line, startAt);
        const size_t endAt = SkipSeparators(line, startEnd);
        const size_t endEnd = FindSeparator(line, endAt);
        if (endAt == line.size()) {
            return FailAt(k, "a start and an end time are needed");
        }
        const std::string_view startField(line.data() + startAt, startEnd - startAt);
        const std::string_view endField(line.data() + endAt, endEnd - endAt);
        double startUnits = 0;
        double endUnits = 0;
        uint32_t start = 0;
        uint32_t end = 0;
        if (!ParseDecimal(startField, startUnits) || !HTKTimeToFrame(startUnits, rate, start)) {
            return FailAt(k, "the start time \"" + std::string(startField) + "\" is not a time");
        }
        if (!ParseDecimal(endField, endUnits) || !HTKTimeToFrame(endUnits, rate, end)) {
            return FailAt(k, "the end time \"" + std::string(endField) + "\" is not a time");
        }
        if (end < start) {
            return FailAt(k, "the end time lies before the start time");
        }
        const size_t labelAt = endEnd < line.size() ? endEnd + 1 : line.size();
        MarkItem* mark = marks.AddMark(0, start, line.substr(labelAt), 0, false);
        if (mark == nullptr) {
            return FailAt(k, "a mark at this start time exists already");
        }
        mark->SetLength(end - start);
    }
    return true;
}

bool HTKLabelExporter::WriteLines(const MarkObject& marks, LabelTextWriter& out) {
    const uint32_t rate = marks.GetFormat().GetSamplingRate();
    for (int32_t i = 0; i < marks.Count(); ++i) {
        const MarkItem& m = *marks.Item(i);
        out.Add(HTKTimeText(m.GetPosition(), rate) + " " + HTKTimeText(m.GetEnd(), rate) + " " +
                OneLineText(m.GetLabel()) + "\n");
    }
    return true;
}
