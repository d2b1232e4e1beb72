#pragma once

#include <cstddef>
#include <cstdint>

// destination[i] = source[i] - coefficient * source[i - 1], with source[-1]
// taken as 0; a coefficient of exactly 0 copies. The buffers may be the same.
void PreEmphasis(const double* source, double* destination, double coefficient, size_t count);

// Nearest integer, halves away from zero.
double RoundHalfAway(double x);
// x rounded to `digits` decimal places, halves away from zero.
double RoundTo(double x, int digits);
// Greatest common divisor by Euclid's algorithm; Gcd(a, 0) = a.
int Gcd(int a, int b);
// sin(x) / x, and exactly 1 at x = 0.
double Sinc(double x);
// truncate(rate x seconds) samples, with a guard of 1e-9 relative so that a
// length handed over as seconds (L / rate) comes back as L, not L - 1. 0 for
// a product that is not positive or does not fit.
uint32_t SecondsToWholeSamples(double rate, double seconds);
