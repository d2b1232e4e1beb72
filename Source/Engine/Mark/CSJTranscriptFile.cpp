#include "Engine/Mark/CSJTranscriptFile.h"

#include <algorithm>
#include <cmath>

#include "Engine/Mark/MarkObject.h"

namespace {

// The numbers of time-code lines: an optional sign, digits and at most one
// decimal point.
bool IsCSJNumber(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return false;
    }
    int points = 0;
    for (const char c : text) {
        if (c == '.') {
            ++points;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return points <= 1 && text != ".";
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string JoinLines(const std::vector<std::string>& lines, size_t from) {
    std::string out;
    for (size_t i = from; i < lines.size(); ++i) {
        if (out.empty() && lines[i].empty()) {
            continue;  // empty lines at the start of the join are dropped
        }
        out += (out.empty() ? "" : "\n") + lines[i];
    }
    return out;
}

std::string TimeText(double seconds) {
    std::string text = FixedText(seconds, 3);
    return text.size() < 9 ? std::string(9 - text.size(), '0') + text : text;
}

std::string EntryNumber(int32_t n) {
    std::string text = std::to_string(n);
    return text.size() < 4 ? std::string(4 - text.size(), '0') + text : text;
}

}  // namespace

std::vector<std::string> SplitCSJ(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        if (at > start) {
            pieces.emplace_back(text.substr(start, at - start));
        }
        start = at + 1;
    }
}

bool CSJTimecodeInfo::Parse(std::string_view line) {
    const std::vector<std::string> pieces = SplitCSJ(line, ' ');
    if (pieces.size() != 3 || !IsCSJNumber(pieces[0])) {
        return false;
    }
    const std::vector<std::string> channelAndText = SplitCSJ(pieces[2], ':');
    const std::vector<std::string> times = SplitCSJ(pieces[1], '-');
    if (channelAndText.size() > 2 || times.size() != 2 || !IsCSJNumber(times[0]) ||
        !IsCSJNumber(times[1])) {
        return false;
    }
    double number = 0;
    if (!ParseDecimal(pieces[0], number) || !ParseDecimal(times[0], startSeconds) ||
        !ParseDecimal(times[1], endSeconds) || std::fabs(number) > 2147483647.0) {
        return false;
    }
    const std::string& letter = channelAndText[0];
    if (letter != "L" && letter != "R") {
        return false;
    }
    entry = static_cast<int32_t>(number);
    channel = letter == "L" ? 1 : 2;
    text = channelAndText.size() == 2 ? channelAndText[1] : "";
    return true;
}

bool CSJTranscriptImporter::ReadLines(MarkObject& marks, const std::vector<std::string>& lines) {
    const uint32_t rate = marks.GetFormat().GetSamplingRate();
    const bool mono = marks.GetFormat().GetChannels() == 1;
    std::string comment;
    size_t k = 0;
    for (; k < lines.size() && !lines[k].empty() && lines[k][0] == '%'; ++k) {
        comment += (k == 0 ? "" : "\n") + lines[k];
    }
    MarkItem* current = nullptr;
    for (; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        CSJTimecodeInfo info;
        if (info.Parse(line)) {
            uint32_t start = 0;
            uint32_t end = 0;
            if (!SecondsToFrame(info.startSeconds, rate, start) ||
                !SecondsToFrame(info.endSeconds, rate, end)) {
                return FailAt(k, "a time lies outside the sound's range of frames");
            }
            if (end < start) {
                std::swap(start, end);
            }
            current = marks.AddMark(mono ? 0 : info.channel, start, info.text, 0, false);
            if (current == nullptr) {
                return FailAt(k, "a mark at this start time and channel exists already");
            }
            current->SetLength(end - start);
        } else if (current != nullptr && !line.empty()) {
            // Empty lines are left out, so an exported label reads back as it was.
            const std::string& label = current->GetLabel();
            current->SetLabel(label.empty() ? line : label + "\n" + line);
        }
    }
    marks.SetComment(comment);
    return true;
}

bool CSJTranscriptExporter::WriteLines(const MarkObject& marks, LabelTextWriter& out) {
    const double rate = marks.GetFormat().GetSamplingRate();
    // Every header line starts with "%", or the reader would take it for
    // the body and the comment would be lost.
    if (!marks.GetComment().empty()) {
        for (const std::string& line : SplitCSJ(marks.GetComment(), '\n')) {
            out.Add((line.empty() || line[0] != '%' ? "%" : "") + line + "\n");
        }
    }
    for (int32_t i = 0; i < marks.Count(); ++i) {
        const MarkItem& m = *marks.Item(i);
        const std::string letter = m.GetChannel() == 2 ? "R" : "L";
        std::string inline_;
        std::string further;
        if (!m.GetLabel().empty()) {
            const std::vector<std::string> parts = SplitCSJ(m.GetLabel(), '\n');
            const std::string first = Trimmed(parts[0]);
            bool tagged = first.size() >= 2 && first.front() == '<' && first.back() == '>';
            for (size_t p = 1; p < parts.size() && tagged; ++p) {
                tagged = parts[p].empty() || parts[p][0] == '%';
            }
            if (tagged) {
                inline_ = parts[0];
                further = JoinLines(parts, 1);
            } else {
                further = parts[0] + "\n" + JoinLines(parts, 1);
            }
        }
        out.Add(EntryNumber(i + 1) + " " + TimeText(m.GetPosition() / rate) + "-" +
                TimeText(static_cast<double>(m.GetEnd()) / rate) + " " + letter + ":" + inline_ +
                "\n");
        if (!further.empty()) {
            out.Add(further + "\n");
        }
    }
    return true;
}
