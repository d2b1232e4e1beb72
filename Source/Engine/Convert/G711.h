#pragma once

#include <cstdint>

// ITU-T G.711 companding between 16-bit linear values and 8-bit codes.
// Decoding is exact per the recommendation's tables; encoding picks the
// segment and mantissa by truncation, as the rules in G711.cpp state.
namespace g711 {

int16_t MuLawDecode(uint8_t code);
uint8_t MuLawEncode(int16_t value);
int16_t ALawDecode(uint8_t code);
uint8_t ALawEncode(int16_t value);

// Tables built once from the rules above, for the per-sample loops.
const int16_t* MuLawDecodeTable();  // 256 entries, indexed by code
const int16_t* ALawDecodeTable();
const uint8_t* MuLawEncodeTable();  // 65536 entries, indexed by uint16_t(value)
const uint8_t* ALawEncodeTable();

}  // namespace g711
