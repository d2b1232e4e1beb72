#include "Engine/Analysis/Fft.h"

FFTComplexArray_nsp::FFTComplexArray_nsp(uint32_t count_) : data(dsp::AllocComplex(count_)) {
    if (data != nullptr) {
        count = count_;
        dsp::ZeroComplex(data, count);
    }
}

FFTComplexArray_nsp::~FFTComplexArray_nsp() {
    dsp::FreeVector(data);
}

bool FFTComplexArray_nsp::Load(const double* real, const double* imaginary, uint32_t n) {
    if (n > count) {
        return false;
    }
    dsp::BuildComplex(real, imaginary, data, n);
    dsp::ZeroComplex(data + n, count - n);
    return true;
}

bool FFTComplexArray_nsp::PowerDb(double* out, uint32_t n) const {
    if (n > count) {
        return false;
    }
    dsp::PowerSpectrumDb(data, out, n);
    return true;
}

bool FFT_nsp::Prepare(uint32_t N) {
    Release();
    const dsp::FftPlan* prepared = dsp::PrepareForwardFft(N);
    if (prepared == nullptr) {
        return false;
    }
    plan = prepared;
    size = N;
    for (uint32_t n = N; n > 1; n /= 2) {
        ++order;
    }
    return true;
}

bool FFT_nsp::Transform(FFTComplexArray_nsp& array, Direction) const {
    if (plan == nullptr || array.GetCount() < size) {
        return false;
    }
    dsp::ExecuteForwardFft(plan, array.GetData());
    return true;
}

bool FFT_nsp::Release() {
    // The plan stays in the library's cache for the next analysis of this size.
    plan = nullptr;
    size = 0;
    order = 0;
    return true;
}
