#pragma once

#include <cstdint>

#include "Platform/Dsp/Complex.h"
#include "Platform/Dsp/SignalLibrary.h"

// A complex work buffer of a fixed count, aligned for the transform.
class FFTComplexArray_nsp {
public:
    explicit FFTComplexArray_nsp(uint32_t count);
    ~FFTComplexArray_nsp();
    FFTComplexArray_nsp(const FFTComplexArray_nsp&) = delete;
    FFTComplexArray_nsp& operator=(const FFTComplexArray_nsp&) = delete;

    // False when the buffer could not be allocated.
    bool IsValid() const { return data != nullptr; }
    uint32_t GetCount() const { return count; }
    Complex* GetData() { return data; }
    const Complex* GetData() const { return data; }
    Complex& operator[](uint32_t i) { return data[i]; }
    const Complex& operator[](uint32_t i) const { return data[i]; }

    // Elements 0..n-1 become (real[i], imaginary[i]), imaginary 0 when it is
    // null; the rest are zeroed. False, with nothing changed, when n > count.
    bool Load(const double* real, const double* imaginary, uint32_t n);
    // out[k] = 10*log10(re[k]^2 + im[k]^2) for k < n; 0 power gives the
    // library's finite floor. False when n > count.
    bool PowerDb(double* out, uint32_t n) const;

private:
    uint32_t count = 0;
    Complex* data = nullptr;
};

// The unscaled forward transform of one size.
class FFT_nsp {
public:
    enum Direction { Forward = 1, Inverse = -1 };

    FFT_nsp() = default;
    ~FFT_nsp() { Release(); }
    FFT_nsp(const FFT_nsp&) = delete;
    FFT_nsp& operator=(const FFT_nsp&) = delete;

    // Makes ready the transform of N points (the analyses use powers of
    // two). False only when N is 0 or cannot be planned.
    bool Prepare(uint32_t N);
    // In place, over the first N elements: X[k] = sum x[n] e^(-j 2 pi k n/N).
    // The direction is accepted and ignored: every call is the forward
    // transform, and callers wanting 1/N scaling apply it themselves. False
    // when unprepared or the array holds fewer than N elements.
    bool Transform(FFTComplexArray_nsp& array, Direction direction = Forward) const;
    bool Release();

    uint32_t GetSize() const { return size; }
    uint32_t GetOrder() const { return order; }

private:
    uint32_t size = 0;
    uint32_t order = 0;
    const dsp::FftPlan* plan = nullptr;
};
