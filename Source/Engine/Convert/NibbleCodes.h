#pragma once

#include <cstdint>

#include "Engine/Stream/SoundFormat.h"

// What the two 4-bit codecs share: the formats on either side and the
// packing of two codes into a byte.

// 16-bit signed little-endian mono, the linear side of a codec.
bool IsLinear16Mono(const SoundFormat& format);
// Mono 4-bit codes of the given encoding, the coded side.
bool IsNibbleCodeMono(const SoundFormat& format, SoundEncoding encoding);

// Packs 4-bit codes two per byte, the first of each pair in the low or the
// high nibble as the code's byte layout says; a code left over waits for
// the next one (or for Flush at the end of a run).
class NibblePacker {
public:
    explicit NibblePacker(bool firstInHighNibble_) : firstInHighNibble(firstInHighNibble_) {}

    void Reset() { halfFilled = false; }
    bool HasPending() const { return halfFilled; }
    // Adds a code; true when it completed `byte`.
    bool Add(uint8_t code, uint8_t& byte) {
        if (!halfFilled) {
            pending = code & 0x0F;
            halfFilled = true;
            return false;
        }
        byte = firstInHighNibble ? static_cast<uint8_t>(pending << 4 | (code & 0x0F))
                                 : static_cast<uint8_t>((code & 0x0F) << 4 | pending);
        halfFilled = false;
        return true;
    }
    // The code left over in a byte of its own, its other nibble 0; false
    // when nothing is left.
    bool Flush(uint8_t& byte) {
        if (!halfFilled) {
            return false;
        }
        byte = firstInHighNibble ? static_cast<uint8_t>(pending << 4) : pending;
        halfFilled = false;
        return true;
    }

private:
    bool firstInHighNibble;
    bool halfFilled = false;
    uint8_t pending = 0;
};
