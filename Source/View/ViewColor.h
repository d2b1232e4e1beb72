#pragma once

#include <QColor>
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

inline constexpr uint32_t kGreyBgr = 0x808080;
inline constexpr uint32_t kGreyedBgr = 0xE8E8E8;
