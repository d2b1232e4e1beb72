#pragma once

#include <QImage>
#include <array>
#include <cstdint>
#include <vector>

class ColorTable;
class MarkItem;

// The small pictures at a mark's line: five 11 x 11 templates whose pure red
// pixels take the colour of the mark's group. Entry 0 is the plain glyph,
// 1 the right channel's, 2 locked, 3 selected, 4 selected and locked.
inline constexpr int kMarkGlyphSize = 11;
inline constexpr int kMarkGlyphEntries = 5;

// The template rows, top first: '.' transparent, 'K' black, 'R' the group
// colour, 'G' light grey (0xF7F7F7).
const std::array<const char*, kMarkGlyphSize>& MarkGlyphMap(int entry);

// Which entry a mark shows: locked and selected 4, locked 2, selected 3,
// the second channel 1, otherwise 0.
int MarkGlyphEntryOf(const MarkItem& mark);

// One entry recoloured with a 0x00BBGGRR colour, transparent outside the
// template.
QImage MakeMarkGlyph(int entry, uint32_t colourBgr);

// The glyphs of every colour group of a table: the plain, right-channel and
// locked entries in the group's dark colour, the selected ones in its
// colour. A colour index without a group draws with the first group's
// glyphs (files may carry any index).
class MarkGlyphSet {
public:
    MarkGlyphSet() = default;
    explicit MarkGlyphSet(const ColorTable& colors) { Build(colors); }

    void Build(const ColorTable& colors);
    const QImage& Glyph(int32_t colorIndex, int entry) const;
    bool IsEmpty() const { return groups.empty(); }

private:
    struct Group {
        int32_t colorIndex;
        std::array<QImage, kMarkGlyphEntries> images;
    };
    const Group& GroupOf(int32_t colorIndex) const;

    std::vector<Group> groups;
    Group fallback;
};
