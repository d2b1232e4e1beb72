#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ColorTable;

// One colour group of the mark set. Files store only its index, visibility
// and name; the colours are always the defaults.
class ColorItem {
public:
    ColorItem(int32_t index, bool visible, std::string name, uint32_t color);

    int32_t GetIndex() const { return index; }
    bool IsVisible() const { return visible; }
    void SetVisible(bool value) { visible = value; }
    const std::string& GetName() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    // 0x00BBGGRR.
    uint32_t GetColor() const { return color; }
    uint32_t GetDarkColor() const { return darkColor; }

private:
    int32_t index;
    bool visible;
    std::string name;
    uint32_t color;
    uint32_t darkColor;
};

// The three-quarter-brightness variant of a colour, component by component.
uint32_t DarkColorOf(uint32_t color);

// The seven colour groups of a mark set, in insertion order, and the group
// given to new marks.
class ColorTable {
public:
    static constexpr int32_t kDefaultCount = 7;

    ColorTable() { ResetDefaults(); }

    // Groups 0 to 6, "Color1" to "Color7", all visible; CurrentColor 0.
    void ResetDefaults();
    // Keeps a copy; -1 when an entry with the same index exists.
    int32_t Add(const ColorItem& item);
    ColorItem* FindColor(int32_t index);
    const ColorItem* FindColor(int32_t index) const;
    ColorItem* Get(int32_t position);
    const ColorItem* Get(int32_t position) const;
    int32_t Count() const { return static_cast<int32_t>(items.size()); }
    int32_t GetCurrentColor() const { return currentColor; }
    void SetCurrentColor(int32_t index) { currentColor = index; }

private:
    std::vector<ColorItem> items;
    int32_t currentColor = 0;
};
