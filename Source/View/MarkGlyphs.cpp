#include "View/MarkGlyphs.h"

#include <algorithm>

#include "Engine/Mark/ColorTable.h"
#include "Engine/Mark/MarkObject.h"
#include "View/ViewColor.h"

namespace {

using Map = std::array<const char*, kMarkGlyphSize>;

// Entry 0: a downward triangle under a black bar, in the lower half.
constexpr Map kPlain = {"...........", "...........", "...........", "...........",
                        "...........", "KKKKKKKKKKK", ".KRRRRRRRK.", "..KRRRRRK..",
                        "...KRRRK...", "....KRK....", ".....K....."};
// Entry 1: the same triangle pointing up, in the upper half.
constexpr Map kRightChannel = {".....K.....", "....KRK....", "...KRRRK...", "..KRRRRRK..",
                               ".KRRRRRRRK.", "KKKKKKKKKKK", "...........", "...........",
                               "...........", "...........", "..........."};
// Entry 2: a key lying on its side, bow on the left.
constexpr Map kLocked = {"...........", "...........", "...........", ".GGG.......",
                         "GKKKG......", "KKGKKGGGGGG", "KKGKKKKKKKK", "KKGKKKKKKKK",
                         "KKGKKGGGKKG", "GKKKG...GG.", ".GGG......."};
// Entry 3: a diamond over the full height.
constexpr Map kSelected = {".....K.....", "....KRK....", "...KRRRK...", "..KRRRRRK..",
                           ".KRRRRRRRK.", "KRRRRRRRRRK", ".KRRRRRRRK.", "..KRRRRRK..",
                           "...KRRRK...", "....KRK....", ".....K....."};
// Entry 4: the key with a small pattern above it.
constexpr Map kSelectedLocked = {"..G..GKG..G", ".GKG.GGG.GK", "..GKGGKGGKG", ".GGGKGKGKG.",
                                 "GKKKG......", "KKGKKGGGGGG", "KKGKKKKKKKK", "KKGKKKKKKKK",
                                 "KKGKKGGGKKG", "GKKKG...GG.", ".GGG......."};

constexpr const Map* kMaps[kMarkGlyphEntries] = {&kPlain, &kRightChannel, &kLocked, &kSelected,
                                                 &kSelectedLocked};

constexpr uint32_t kGlyphGreyBgr = 0xF7F7F7;
constexpr uint32_t kFallbackBgr = 0x000000;

}  // namespace

const Map& MarkGlyphMap(int entry) {
    return *kMaps[std::clamp(entry, 0, kMarkGlyphEntries - 1)];
}

int MarkGlyphEntryOf(const MarkItem& mark) {
    if (mark.IsLocked()) {
        return mark.IsSelected() ? 4 : 2;
    }
    if (mark.IsSelected()) {
        return 3;
    }
    return mark.GetChannel() == 2 ? 1 : 0;
}

QImage MakeMarkGlyph(int entry, uint32_t colourBgr) {
    QImage image(kMarkGlyphSize, kMarkGlyphSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const Map& map = MarkGlyphMap(entry);
    const QRgb colour = ColorFromBgr(colourBgr).rgb();
    const QRgb grey = ColorFromBgr(kGlyphGreyBgr).rgb();
    for (int y = 0; y < kMarkGlyphSize; ++y) {
        for (int x = 0; x < kMarkGlyphSize; ++x) {
            switch (map[y][x]) {
                case 'K':
                    image.setPixel(x, y, qRgb(0, 0, 0));
                    break;
                case 'R':
                    image.setPixel(x, y, colour);
                    break;
                case 'G':
                    image.setPixel(x, y, grey);
                    break;
                default:
                    break;
            }
        }
    }
    return image;
}

void MarkGlyphSet::Build(const ColorTable& colors) {
    groups.clear();
    for (int32_t i = 0; i < colors.Count(); ++i) {
        const ColorItem& item = *colors.Get(i);
        Group group{item.GetIndex(), {}};
        for (int entry = 0; entry < kMarkGlyphEntries; ++entry) {
            const bool bright = entry == 3 || entry == 4;
            group.images[entry] =
                MakeMarkGlyph(entry, bright ? item.GetColor() : item.GetDarkColor());
        }
        groups.push_back(std::move(group));
    }
    for (int entry = 0; entry < kMarkGlyphEntries; ++entry) {
        fallback.images[entry] = MakeMarkGlyph(entry, kFallbackBgr);
    }
}

const MarkGlyphSet::Group& MarkGlyphSet::GroupOf(int32_t colorIndex) const {
    const Group* first = nullptr;
    for (const Group& group : groups) {
        if (group.colorIndex == colorIndex) {
            return group;
        }
        if (group.colorIndex == 0) {
            first = &group;
        }
    }
    if (first != nullptr) {
        return *first;
    }
    return groups.empty() ? fallback : groups.front();
}

const QImage& MarkGlyphSet::Glyph(int32_t colorIndex, int entry) const {
    return GroupOf(colorIndex).images[std::clamp(entry, 0, kMarkGlyphEntries - 1)];
}
