#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The analysis window shapes, by the code settings and files store.
enum class WindowType : uint8_t {
    Rectangular = 0,
    Hanning = 1,
    Hamming = 2,
    Blackman = 3,
    Bartlett = 4,
    Sinc = 5,
};

// The setting names, compared exactly; an unknown name is rectangular.
WindowType NameToWindowType(std::string_view name);
const char* WindowTypeName(WindowType type);

// Coefficient n of the symmetric N-point window of `type` (denominator
// N - 1); 0 for n outside 0..N-1 and for the rectangular code, whose callers
// fill 1 themselves. A 1-point window is {1}.
double WindowValue(WindowType type, int64_t n, int64_t N);

// The N coefficients of `type` (Hanning to Sinc) into buffer; false, with the
// buffer untouched, for the rectangular code and unknown codes.
bool FillWindow(WindowType type, double* buffer, size_t N);

// FillWindow (rectangular gives N ones) divided by the sum of the
// coefficients, so the window sums to 1; a window summing to 0 (Hann of two
// points) gives N equal weights instead. False for an unknown code.
bool FillNormalisedWindow(WindowType type, size_t N, double* buffer);

// Coefficient n of an N-point Kaiser window for a stop-band attenuation of
// attenuationDb, with Kaiser's formula for beta. 0 outside 0..N-1; a 1-point
// window is {1}.
double KaiserValue(int64_t n, int64_t N, double attenuationDb);
