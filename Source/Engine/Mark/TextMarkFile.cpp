#include "Engine/Mark/TextMarkFile.h"

#include "Engine/Mark/MarkObject.h"

bool TextMarkImporter::ReadLines(MarkObject& marks, const std::vector<std::string>& lines) {
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        const size_t firstTab = line.find('\t');
        if (firstTab == std::string::npos) {
            continue;  // no position field: a blank or foreign line
        }
        const size_t secondTab = line.find('\t', firstTab + 1);
        const std::string_view field =
            std::string_view(line).substr(firstTab + 1, secondTab - firstTab - 1);
        if (field.empty()) {
            continue;
        }
        uint32_t position = 0;
        if (!ParseUnsigned32(field, position)) {
            return FailAt(
                k, "the position \"" + std::string(field) + "\" is not a whole number of frames");
        }
        std::string label;
        if (secondTab != std::string::npos) {
            const size_t labelEnd = line.find('\t', secondTab + 1);
            label = line.substr(secondTab + 1, labelEnd == std::string::npos
                                                   ? std::string::npos
                                                   : labelEnd - secondTab - 1);
        }
        // A repeated position is left out, as the format always did.
        marks.AddMark(0, position, label, 0, false);
    }
    return true;
}

bool TextMarkExporter::WriteLines(const MarkObject& marks, LabelTextWriter& out) {
    const double rate = marks.GetFormat().GetSamplingRate();
    for (int32_t i = 0; i < marks.Count(); ++i) {
        const MarkItem& m = *marks.Item(i);
        std::string line = FixedText(m.GetPosition() / rate, 3) + "\t" +
                           std::to_string(m.GetPosition()) + "\t" + OneLineText(m.GetLabel());
        if (const ColorItem* group = marks.GetColorTable().FindColor(m.GetColorIndex())) {
            line += "\t" + OneLineText(group->GetName());
        }
        out.Add(line + "\n");
    }
    return true;
}
