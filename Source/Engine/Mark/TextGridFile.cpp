#include "Engine/Mark/TextGridFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "Engine/Mark/MarkObject.h"

namespace {

// One value of a TextGrid: the long and the short format hold the same
// values in the same order; the long one adds names ("xmin = ") and
// indexes ("[1]") around them, which the tokenizer drops.
struct Token {
    enum Kind { Number, Text, Flag } kind;
    std::string text;
    double number = 0;
    size_t line = 0;
};

class Tokenizer {
public:
    explicit Tokenizer(const std::string& text_) : text(text_) {}

    bool Next(Token& token) {
        while (at < text.size()) {
            const char c = text[at];
            if (c == '\n') {
                ++line;
                ++at;
            } else if (c == '"') {
                return ReadText(token);
            } else if (c == '[') {
                SkipPast(']');
            } else if (c == '!') {
                SkipComment();
            } else if (c == '<') {
                token = {Token::Flag, "", 0, line};
                const size_t end = text.find('>', at);
                token.text = text.substr(at, end == std::string::npos ? end : end - at + 1);
                at = end == std::string::npos ? text.size() : end + 1;
                return true;
            } else if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') {
                return ReadNumber(token);
            } else {
                ++at;
            }
        }
        return false;
    }
    size_t Line() const { return line; }
    bool broken = false;

private:
    void SkipPast(char close) {
        while (at < text.size() && text[at] != close) {
            line += text[at] == '\n' ? 1 : 0;
            ++at;
        }
        ++at;
    }
    void SkipComment() {
        while (at < text.size() && text[at] != '\n') {
            ++at;
        }
    }
    bool ReadText(Token& token) {
        token = {Token::Text, "", 0, line};
        ++at;
        for (;;) {
            if (at >= text.size()) {
                broken = true;
                return false;
            }
            const char c = text[at++];
            if (c == '"') {
                if (at < text.size() && text[at] == '"') {
                    token.text += '"';
                    ++at;
                    continue;
                }
                return true;
            }
            line += c == '\n' ? 1 : 0;
            token.text += c;
        }
    }
    bool ReadNumber(Token& token) {
        token = {Token::Number, "", 0, line};
        const size_t start = at;
        while (at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) ||
                                    std::strchr("+-.eE", text[at]) != nullptr)) {
            ++at;
        }
        token.text = text.substr(start, at - start);
        if (!ParseDecimal(token.text, token.number)) {
            broken = true;
            return false;
        }
        return true;
    }

    const std::string& text;
    size_t at = 0;
    size_t line = 0;
};

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

// Seconds as the shortest text that reads back as the same double.
std::string Seconds(uint64_t frames, uint32_t rate) {
    char buffer[64];
    const double value = static_cast<double>(frames) / rate;
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

struct Interval {
    uint64_t start;
    uint64_t end;
    std::string text;
};

// Spreads period marks over as few tiers as keep each tier free of
// overlaps, first fit in position order.
std::vector<std::vector<Interval>> IntervalTiers(const std::vector<const MarkItem*>& periods) {
    std::vector<std::vector<Interval>> tiers;
    for (const MarkItem* m : periods) {
        auto fits = std::find_if(tiers.begin(), tiers.end(), [&](const std::vector<Interval>& t) {
            return t.back().end <= m->GetPosition();
        });
        if (fits == tiers.end()) {
            tiers.emplace_back();
            fits = tiers.end() - 1;
        }
        fits->push_back({m->GetPosition(), m->GetEnd(), m->GetLabel()});
    }
    return tiers;
}

}  // namespace

bool TextGridImporter::ReadLines(MarkObject& marks, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    Tokenizer tokens(text);
    Token t;
    const auto next = [&](Token::Kind kind, const char* what) {
        if (!tokens.Next(t) || t.kind != kind) {
            return FailAt(std::min(tokens.Line(), lines.empty() ? 0 : lines.size() - 1),
                          std::string("expected ") + what);
        }
        return true;
    };
    if (!next(Token::Text, "\"ooTextFile\"") || t.text != "ooTextFile" ||
        !next(Token::Text, "\"TextGrid\"") || t.text != "TextGrid") {
        return FailAt(0, "not a text TextGrid (\"ooTextFile\", \"TextGrid\")");
    }
    if (!next(Token::Number, "xmin") || !next(Token::Number, "xmax") ||
        !next(Token::Flag, "<exists> or <absent>")) {
        return false;
    }
    if (t.text != "<exists>") {
        return true;
    }
    if (!next(Token::Number, "the number of tiers")) {
        return false;
    }
    const uint32_t rate = marks.GetFormat().GetSamplingRate();
    const double tierCount = t.number;
    size_t leftOut = 0;
    for (double tier = 0; tier < tierCount; ++tier) {
        if (!next(Token::Text, "a tier class")) {
            return false;
        }
        const bool intervals = t.text == "IntervalTier";
        if (!intervals && t.text != "TextTier") {
            return FailAt(t.line, "unknown tier class \"" + t.text + "\"");
        }
        if (!next(Token::Text, "a tier name")) {
            return false;
        }
        const int32_t channel = t.text.rfind("L ", 0) == 0 ? 1 : t.text.rfind("R ", 0) == 0 ? 2 : 0;
        if (!next(Token::Number, "xmin") || !next(Token::Number, "xmax") ||
            !next(Token::Number, "the number of items")) {
            return false;
        }
        const double count = t.number;
        for (double i = 0; i < count; ++i) {
            double from = 0;
            double to = 0;
            if (!next(Token::Number, "a time")) {
                return false;
            }
            from = t.number;
            if (intervals) {
                if (!next(Token::Number, "an interval's end")) {
                    return false;
                }
                to = t.number;
            } else {
                to = from;
            }
            if (!next(Token::Text, "a text")) {
                return false;
            }
            uint32_t start = 0;
            uint32_t end = 0;
            if (!SecondsToFrame(from, rate, start) || !SecondsToFrame(to, rate, end) ||
                end < start) {
                return FailAt(t.line, "a time lies outside the sound or ends before it starts");
            }
            if (intervals && t.text.empty()) {
                continue;  // the gaps an interval tier must fill
            }
            MarkItem* mark = marks.AddMark(channel, start, t.text, 0, false);
            if (mark == nullptr) {
                ++leftOut;
                continue;
            }
            mark->SetLength(end - start);
        }
    }
    if (leftOut > 0) {
        Warn(std::to_string(leftOut) +
             " interval(s) or point(s) start where an earlier one on the same channel does, "
             "and were left out");
    }
    if (tokens.broken) {
        return FailAt(tokens.Line(), "a text or number is cut short");
    }
    return true;
}

bool TextGridExporter::WriteLines(const MarkObject& marks, LabelTextWriter& out) {
    const uint32_t rate = marks.GetFormat().GetSamplingRate();
    uint64_t xmax = soundFrames;
    for (int32_t i = 0; i < marks.Count(); ++i) {
        xmax = std::max(xmax, marks.Item(i)->GetEnd());
    }
    xmax = std::max<uint64_t>(xmax, 1);  // a grid must not be empty
    struct Tier {
        std::string name;
        std::vector<Interval> items;
        bool intervals;
    };
    std::vector<Tier> tiers;
    for (int32_t channel = 0; channel <= 2; ++channel) {
        std::vector<const MarkItem*> periods;
        std::vector<Interval> points;
        for (int32_t i = 0; i < marks.Count(); ++i) {
            const MarkItem* m = marks.Item(i);
            if (m->GetChannel() != channel) {
                continue;
            }
            if (m->GetLength() > 0) {
                periods.push_back(m);
            } else {
                points.push_back({m->GetPosition(), m->GetPosition(), m->GetLabel()});
            }
        }
        const std::string prefix = channel == 1 ? "L " : channel == 2 ? "R " : "";
        const std::vector<std::vector<Interval>> spread = IntervalTiers(periods);
        for (size_t k = 0; k < spread.size(); ++k) {
            tiers.push_back({prefix + "periods" + (k == 0 ? "" : " " + std::to_string(k + 1)),
                             spread[k], true});
        }
        if (!points.empty() || (channel == 0 && marks.Count() == 0)) {
            tiers.push_back({prefix + "points", points, false});
        }
    }
    out.Add("File type = \"ooTextFile\"\nObject class = \"TextGrid\"\n\n");
    out.Add("xmin = 0 \nxmax = " + Seconds(xmax, rate) +
            " \ntiers? <exists> \nsize = " + std::to_string(tiers.size()) + " \nitem []: \n");
    for (size_t k = 0; k < tiers.size(); ++k) {
        const Tier& tier = tiers[k];
        std::vector<Interval> items;
        if (tier.intervals) {
            // Fill the gaps, so the tier covers the whole grid.
            uint64_t at = 0;
            for (const Interval& i : tier.items) {
                if (i.start > at) {
                    items.push_back({at, i.start, ""});
                }
                items.push_back(i);
                at = i.end;
            }
            if (at < xmax) {
                items.push_back({at, xmax, ""});
            }
        } else {
            items = tier.items;
        }
        out.Add("    item [" + std::to_string(k + 1) + "]:\n        class = \"" +
                (tier.intervals ? "IntervalTier" : "TextTier") + "\" \n        name = " +
                Quoted(tier.name) + " \n        xmin = 0 \n        xmax = " + Seconds(xmax, rate) +
                " \n        " + (tier.intervals ? "intervals" : "points") +
                ": size = " + std::to_string(items.size()) + " \n");
        for (size_t i = 0; i < items.size(); ++i) {
            const Interval& item = items[i];
            const std::string index = std::to_string(i + 1);
            if (tier.intervals) {
                out.Add("        intervals [" + index +
                        "]:\n            xmin = " + Seconds(item.start, rate) +
                        " \n            xmax = " + Seconds(item.end, rate) +
                        " \n            text = " + Quoted(item.text) + " \n");
            } else {
                out.Add("        points [" + index +
                        "]:\n            number = " + Seconds(item.start, rate) +
                        " \n            mark = " + Quoted(item.text) + " \n");
            }
        }
    }
    return true;
}
