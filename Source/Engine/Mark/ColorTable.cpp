#include "Engine/Mark/ColorTable.h"

#include <array>

namespace {

constexpr std::array<uint32_t, ColorTable::kDefaultCount> kDefaultColors = {
    0xFF4000, 0x00FF00, 0xFF00FF, 0x00FFFF, 0x0000FF, 0xFFFF00, 0xFF0080};

}  // namespace

uint32_t DarkColorOf(uint32_t color) {
    // Half plus a quarter of each component, masked so no component spills
    // into its neighbour.
    uint32_t dark = 0;
    for (const uint32_t mask : {0xFF0000u, 0x00FF00u, 0x0000FFu}) {
        const uint32_t component = color & mask;
        dark |= ((component >> 1) + (component >> 2)) & mask;
    }
    return dark;
}

ColorItem::ColorItem(int32_t index_, bool visible_, std::string name_, uint32_t color_)
    : index(index_),
      visible(visible_),
      name(std::move(name_)),
      color(color_),
      darkColor(DarkColorOf(color_)) {}

void ColorTable::ResetDefaults() {
    items.clear();
    for (int32_t i = 0; i < kDefaultCount; ++i) {
        items.emplace_back(i, true, "Color" + std::to_string(i + 1), kDefaultColors[i]);
    }
    currentColor = 0;
}

int32_t ColorTable::Add(const ColorItem& item) {
    if (FindColor(item.GetIndex()) != nullptr) {
        return -1;
    }
    items.push_back(item);
    return Count() - 1;
}

ColorItem* ColorTable::FindColor(int32_t index) {
    for (ColorItem& item : items) {
        if (item.GetIndex() == index) {
            return &item;
        }
    }
    return nullptr;
}

const ColorItem* ColorTable::FindColor(int32_t index) const {
    return const_cast<ColorTable*>(this)->FindColor(index);
}

ColorItem* ColorTable::Get(int32_t position) {
    return position >= 0 && position < Count() ? &items[position] : nullptr;
}

const ColorItem* ColorTable::Get(int32_t position) const {
    return const_cast<ColorTable*>(this)->Get(position);
}
