#pragma once

#include <QColor>
#include <cstddef>
#include <cstdint>

// Colours are kept as 0x00BBGGRR values, as the settings store them; this is
// the one place they become colours for painting.
inline QColor ColorFromBgr(uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

inline uint32_t BgrFromColor(const QColor& color) {
    return static_cast<uint32_t>(color.red()) | static_cast<uint32_t>(color.green()) << 8 |
           static_cast<uint32_t>(color.blue()) << 16;
}

// Entry `index` of a colour table; an index outside it (from a file or the
// settings) takes entry 0.
template <typename Table>
uint32_t ColorAt(const Table& table, long long index) {
    const auto count = static_cast<long long>(std::size(table));
    return index >= 0 && index < count ? static_cast<uint32_t>(table[static_cast<size_t>(index)])
                                       : static_cast<uint32_t>(table[0]);
}

inline constexpr uint32_t kGreyBgr = 0x808080;
inline constexpr uint32_t kGreyedBgr = 0xE8E8E8;
