#pragma once

#include <cstdint>

// IEEE 754 80-bit extended numbers as AIFF stores its sampling rate: a sign
// bit and a 15-bit exponent biased by 16383 in bytes 0-1, then a 64-bit
// mantissa with an explicit integer bit, all big-endian.

// All-zero exponent and mantissa give 0; the exponent 0x7FFF gives infinity
// (with the sign).
double ExtendedToDouble(const uint8_t bytes[10]);

// Values too large for the format, infinities and NaN become the exponent
// 0x7FFF with a zero mantissa; values below the normal range are stored
// denormalised.
void DoubleToExtended(double value, uint8_t bytes[10]);

// The sampling rate an 80-bit field gives, truncated toward zero. False when
// the value is not a number or lies outside [1, 2^32), so no value a header
// may hold is ever converted to an integer it does not fit.
bool ExtendedToSamplingRate(const uint8_t bytes[10], uint32_t& rate);
