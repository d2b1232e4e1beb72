#include "Engine/Mark/LabelList.h"

#include <algorithm>

void TLabelList::AddLabel(const std::string& text) {
    const auto [at, added] = positions.try_emplace(text, entries.size());
    if (added) {
        entries.emplace_back(text, 1);
    } else {
        ++entries[at->second].second;
    }
}

void TLabelList::SortLabels() {
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        // std::string compares bytes as unsigned char, shorter prefix first.
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    for (size_t i = 0; i < entries.size(); ++i) {
        positions[entries[i].first] = i;
    }
}

void TLabelList::Clear() {
    entries.clear();
    positions.clear();
}

const std::string* TLabelList::Get(int32_t i) const {
    return i >= 0 && i < Count() ? &entries[i].first : nullptr;
}

int32_t TLabelList::GetUses(int32_t i) const {
    return i >= 0 && i < Count() ? entries[i].second : 0;
}
