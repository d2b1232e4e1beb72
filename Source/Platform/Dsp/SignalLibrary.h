#pragma once

// The signal-processing services the analyses build on: aligned vectors, an
// unscaled forward complex FFT, and the element-wise vector operations.
// Transforms run on FFTW; plans are made once per size and shared by every
// caller, and planning is serialised because the planner is not reentrant.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/Dsp/Complex.h"

namespace dsp {

// Powers below the smallest normal double, 0 among them, are taken as that
// value when converted to decibels, so 10*log10(0) is this finite floor
// (about -3076.5 dB) and silence never turns later arithmetic into -inf/NaN.
inline constexpr double kZeroPowerDb = -3076.526555685888;  // 10*log10(2^-1022)

// 10*log10(power), with the floor above for 0 and tiny powers.
double PowerToDb(double power);

// Vectors aligned for the transform's SIMD code; nullptr when memory runs
// out. Free both kinds with FreeVector.
Complex* AllocComplex(size_t count);
double* AllocReal(size_t count);
void FreeVector(void* vector);

// One prepared transform size. Owned by the library's cache for the life of
// the process; callers keep the pointer.
struct FftPlan;

// The forward plan for `size` complex points, made on first use; nullptr
// when size is 0 or FFTW cannot plan it.
const FftPlan* PrepareForwardFft(uint32_t size);
uint32_t FftSize(const FftPlan* plan);
// In place: X[k] = sum_n x[n] e^(-j 2 pi k n / N), unscaled. `data` needs
// at least FftSize(plan) elements; any alignment is accepted.
void ExecuteForwardFft(const FftPlan* plan, Complex* data);

// The forward transform of N real points, which gives the same unscaled
// bins as the complex one for k = 0..N/2 in about half the time. Plans are
// shared and made on first use like the complex ones; nullptr for a size of
// 0 or an odd size, or one FFTW cannot plan.
struct RealFftPlan;
const RealFftPlan* PrepareRealForwardFft(uint32_t size);
uint32_t RealFftSize(const RealFftPlan* plan);
// spectrum[k] = sum_n input[n] e^(-j 2 pi k n / N) for k = 0..N/2 (N/2 + 1
// values). `input` holds N doubles and may be overwritten; the two buffers
// must not overlap. Safe from several threads at once on separate buffers.
void ExecuteRealForwardFft(const RealFftPlan* plan, double* input, Complex* spectrum);

// data[i] = (re[i], im[i]); a null `im` gives imaginary parts of 0.
void BuildComplex(const double* re, const double* im, Complex* data, size_t n);
void ZeroComplex(Complex* data, size_t n);
// power[i] = re^2 + im^2.
void PowerSpectrum(const Complex* data, double* power, size_t n);
// db[i] = 10*log10(re^2 + im^2), with the floor of PowerToDb.
void PowerSpectrumDb(const Complex* data, double* db, size_t n);
// v[i] = log10(v[i]) with the same floor.
void Log10InPlace(double* v, size_t n);
void ScaleInPlace(double factor, double* v, size_t n);
void DivideInPlace(double divisor, double* v, size_t n);
void Multiply(const double* a, const double* b, double* product, size_t n);
void Fill(double value, double* v, size_t n);
double Sum(const double* v, size_t n);
void Copy(const double* source, double* destination, size_t n);

// Coefficient i of the symmetric n-point window of each shape (denominator
// n - 1), for i < n. A 1-point window is {1}: the formulas would divide 0 by 0.
double HannCoefficient(size_t i, size_t n);
double HammingCoefficient(size_t i, size_t n);
double BlackmanCoefficient(size_t i, size_t n);
double BartlettCoefficient(size_t i, size_t n);

// Multiply v in place by the n-point window of that shape.
void MultiplyByHann(double* v, size_t n);
void MultiplyByHamming(double* v, size_t n);
void MultiplyByBlackman(double* v, size_t n);
void MultiplyByBartlett(double* v, size_t n);

// A direct-form FIR filter whose delay line starts at zero and carries over
// between calls. Source and destination may be the same buffer.
class FirFilter {
public:
    explicit FirFilter(std::vector<double> taps);
    void Filter(const double* source, double* destination, size_t n);

private:
    std::vector<double> taps;
    std::vector<double> delay;  // the last taps.size() - 1 inputs, newest first
};

}  // namespace dsp
