#pragma once

#include <QColor>
#include <cstdint>

// Colours are kept as 0x00BBGGRR values, as the settings store them; this is
// the one place they become colours for painting.
inline QColor ColorFromBgr(uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

inline constexpr uint32_t kGreyBgr = 0x808080;
inline constexpr uint32_t kGreyedBgr = 0xE8E8E8;
