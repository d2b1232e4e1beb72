#pragma once

// Linear prediction of a windowed frame as an all-pole model: the
// prediction-error filter is A(z) = 1 + a[1] z^-1 + ... + a[p] z^-p.

#include <cstdint>

#include "Platform/Dsp/Complex.h"

double DotProduct(const double* x, const double* y, uint32_t n);

// r[k] = sum_i x[i] x[i+k] / r0 for k = 0..p, with r0 = sum x[i]^2 returned;
// a frame with |r0| < 1e-10 gives r = 0 and returns 0.
double NormalisedAutocorrelation(const double* x, double* r, uint32_t p, uint32_t n);

// Pre-emphasises the n frame samples into work (the first sample unchanged),
// then takes their normalised autocorrelation.
double PreEmphasisAutocorrelation(const double* frame, double* work, double* r, double coefficient,
                                  uint32_t p, uint32_t n);

// Tapers r[1..p] in place with the binomial lag window of the given
// bandwidth at sampling rate fs. Nothing is done for a bandwidth <= 0, a
// rate <= 0, or a bandwidth so wide or narrow that the window's binomial
// order is not a finite integer.
void LagWindow(uint32_t p, double* r, double bandwidthHz, double fs);

// The prediction coefficients a[0..p] (a[0] = 1) from r by the Levinson-
// Durbin recursion; returns the final normalised prediction error, 0 (with
// a[1..p] = 0) when the recursion met an error of 0.
double LevinsonDurbin(const double* r, double* a, uint32_t p);

// The p roots of a[0] z^p + a[1] z^(p-1) + ... + a[p] by simultaneous
// (Durand-Kerner) iteration. Trailing zero coefficients lower the degree and
// their roots stay 0. False when a[0] is (nearly) 0 or the iteration does not
// converge.
bool PolynomialRoots(uint32_t p, const double* a, Complex* roots);

// The resonance of one root inside the unit circle: frequency and bandwidth
// in Hz; returns frequency / bandwidth. Roots on or outside the circle, at 0
// Hz or at or above fs/2 give (0, 0) and 0.
double RootToFormant(double fs, double re, double im, double& frequency, double& bandwidth);

// Roots of A(z), each turned into a (frequency, bandwidth) pair and sorted by
// frequency then bandwidth; conjugate pairs appear twice and roots without a
// resonance as leading (0, 0) pairs. False, with all pairs 0, when the roots
// cannot be found.
bool FormantsFromCoefficients(double fs, uint32_t p, const double* a, double* frequencies,
                              double* bandwidths);
