#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// The distinct labels of a mark set ranked by use, offered by the label
// entry box.
class TLabelList {
public:
    // Counts one more use of text (compared byte for byte).
    void AddLabel(const std::string& text);
    // Most used first; equal counts in byte order of their UTF-8 text (which
    // for kana and kanji differs from the old releases' CP932 byte order).
    void SortLabels();
    void Clear();
    int32_t Count() const { return static_cast<int32_t>(entries.size()); }
    // Null when out of range.
    const std::string* Get(int32_t i) const;
    int32_t GetUses(int32_t i) const;

private:
    std::vector<std::pair<std::string, int32_t>> entries;
    std::unordered_map<std::string, size_t> positions;
};
