#include "Engine/Convert/FIRFilter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>

#include "Engine/Analysis/NumericUtil.h"
#include "Engine/Analysis/Window.h"
#include "Platform/Dsp/SignalLibrary.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// 1 / 14.36, the slope of Kaiser's length estimate in dB.
constexpr double kLengthSlope = 0.06963788300835654872;

struct VectorFree {
    void operator()(void* p) const { dsp::FreeVector(p); }
};
using ComplexVector = std::unique_ptr<Complex[], VectorFree>;

ComplexVector MakeComplex(size_t count) {
    return ComplexVector(dsp::AllocComplex(count));
}

}  // namespace

int16_t SaturateSample16(double value) {
    // Compared in double first: converting an out-of-range double to an
    // integer is undefined.
    if (!(value > -32768.0)) {
        return value <= -32768.0 ? int16_t{-32768} : int16_t{0};
    }
    if (value >= 32767.0) {
        return 32767;
    }
    return static_cast<int16_t>(value);
}

int64_t FIRFilterCoefficients::EstimateLength(double fs, double passEdge, double stopEdge,
                                              double rippleDb, double attenuationDb) {
    if (!std::isfinite(fs) || !std::isfinite(passEdge) || !std::isfinite(stopEdge) ||
        !std::isfinite(rippleDb) || !std::isfinite(attenuationDb) || !(fs > 0.0)) {
        return 0;
    }
    const double deltaF = std::fabs(stopEdge - passEdge);
    if (deltaF >= fs || deltaF == 0.0 || rippleDb <= 0.0 || attenuationDb <= 0.0) {
        return 0;
    }
    const double rippleGain = std::pow(10.0, rippleDb / 20.0);
    const double deltaP = (rippleGain - 1.0) / (rippleGain + 1.0);
    const double deltaS = std::pow(10.0, -attenuationDb / 20.0);
    const double A = -20.0 * std::log10(std::min(deltaP, deltaS));
    const double D = A > 21.0 ? (A - 7.95) * kLengthSlope : 0.9222;
    const double length = std::ceil(fs / deltaF * D + 1.0);
    if (!(length < static_cast<double>(kMaxTaps))) {
        return 0;
    }
    int64_t N = static_cast<int64_t>(length);
    if (N % 2 == 0) {
        ++N;
    }
    return N > kMaxTaps ? 0 : N;
}

FIRFilterCoefficients::FIRFilterCoefficients(int32_t type, double fs, double passEdge,
                                             double stopEdge, double rippleDb,
                                             double attenuationDb) {
    if (type != LowPass && type != HighPass) {
        return;
    }
    const int64_t N = EstimateLength(fs, passEdge, stopEdge, rippleDb, attenuationDb);
    if (N == 0) {
        return;
    }
    try {
        taps.resize(static_cast<size_t>(N));
    } catch (const std::bad_alloc&) {
        taps.clear();
        return;
    }
    const int64_t K = (N - 1) / 2;
    const double fc = (passEdge + stopEdge) / 2.0;
    const double band = 2.0 * fc / fs;
    for (int64_t i = 0; i <= K; ++i) {
        const double m = static_cast<double>(i - K);
        double h = band * Sinc(2.0 * kPi * fc / fs * m);
        if (type == HighPass) {
            h = Sinc(kPi * m) - h;
        }
        h *= KaiserValue(i, N, attenuationDb);
        taps[static_cast<size_t>(i)] = h;
        taps[static_cast<size_t>(N - 1 - i)] = h;
    }
}

void FIRFilter::AddProgressCallback(const Callback<ProgressCallbackParams>& callback) {
    callbacks.Add(callback);
}

void FIRFilter::RemoveProgressCallback(const Callback<ProgressCallbackParams>& callback) {
    callbacks.Remove(callback);
}

bool FIRFilter::Report(uint32_t n, uint32_t done) {
    ProgressCallbackParams params;
    params.total = n;
    params.done = done;
    callbacks.Fire(params);
    return !cancelRequested;
}

void FIRFilter::ApplyReference(const FIRFilterCoefficients& c, uint32_t n, const int16_t* in,
                               int16_t* out) {
    const int64_t N = c.Count();
    const int64_t K = c.HalfLength();
    const double* h = c.Taps();
    std::vector<int16_t> x(in, in + n);
    for (int64_t k = 0; k < int64_t{n}; ++k) {
        double sum = 0.0;
        for (int64_t j = 0; j < N; ++j) {
            const int64_t i = k + K - j;
            if (i >= 0 && i < int64_t{n}) {
                sum += h[j] * x[static_cast<size_t>(i)];
            }
        }
        out[k] = SaturateSample16(sum);
    }
}

bool FIRFilter::Apply(uint32_t n, const int16_t* in, int16_t* out) {
    cancelRequested = false;
    if (coefficients.Count() == 0 || ((in == nullptr || out == nullptr) && n > 0)) {
        return false;
    }
    if (n == 0) {
        return Report(0, 0);
    }
    return coefficients.Count() <= kDirectMaxTaps ? ApplyDirect(n, in, out) : ApplyFft(n, in, out);
}

// y[k] = h[K] x[k] + sum_{j<K} h[j] (x[k+K-j] + x[k-K+j]), the taps being
// symmetric; the sum runs over a block of outputs at a time so that the
// inner loop is a plain vector operation over k.
bool FIRFilter::ApplyDirect(uint32_t n, const int16_t* in, int16_t* out) {
    const size_t K = static_cast<size_t>(coefficients.HalfLength());
    const double* h = coefficients.Taps();
    constexpr size_t kBlock = 2048;
    std::vector<double> padded, acc;
    try {
        // padded[K + i] = x[i], zeros around it; the copy also lets out be in.
        padded.assign(size_t{n} + 2 * K, 0.0);
        acc.resize(kBlock);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::copy(in, in + n, padded.begin() + static_cast<std::ptrdiff_t>(K));
    uint32_t reported = 0;
    for (size_t start = 0; start < n; start += kBlock) {
        const size_t count = std::min<size_t>(kBlock, n - start);
        const double* centre = padded.data() + start + K;
        const double hc = h[K];
        for (size_t k = 0; k < count; ++k) {
            acc[k] = hc * centre[k];
        }
        for (size_t j = 0; j < K; ++j) {
            const double hj = h[j];
            const double* ahead = centre + (K - j);
            const double* behind = centre - (K - j);
            for (size_t k = 0; k < count; ++k) {
                acc[k] += hj * (ahead[k] + behind[k]);
            }
        }
        for (size_t k = 0; k < count; ++k) {
            out[start + k] = SaturateSample16(acc[k]);
        }
        const uint32_t done = static_cast<uint32_t>(start + count);
        if (done - reported >= kProgressStep || done == n) {
            reported = done;
            if (!Report(n, done)) {
                return false;
            }
        }
    }
    return true;
}

// Overlap-save: each transform of S points yields S - (N - 1) outputs, and
// one complex transform carries two real blocks, one in the real and one in
// the imaginary part, since the taps are real. The inverse transform is the
// forward one applied to conjugates.
bool FIRFilter::ApplyFft(uint32_t n, const int16_t* in, int16_t* out) {
    const size_t N = static_cast<size_t>(coefficients.Count());
    const size_t K = static_cast<size_t>(coefficients.HalfLength());
    const double* h = coefficients.Taps();
    size_t S = 4096;
    while (S < 2 * N) {
        S *= 2;
    }
    const size_t step = S - (N - 1);
    const dsp::FftPlan* plan = dsp::PrepareForwardFft(static_cast<uint32_t>(S));
    ComplexVector response = MakeComplex(S);
    ComplexVector work = MakeComplex(S);
    std::vector<int16_t> copy;
    if (plan == nullptr || !response || !work) {
        return false;
    }
    if (in < out + n && out < in + n) {
        try {
            copy.assign(in, in + n);
        } catch (const std::bad_alloc&) {
            return false;
        }
        in = copy.data();
    }

    dsp::ZeroComplex(response.get(), S);
    for (size_t j = 0; j < N; ++j) {
        response[j].re = h[j] / static_cast<double>(S);
    }
    dsp::ExecuteForwardFft(plan, response.get());

    // Input sample i of the segment for outputs from `first` on is
    // x[first + K - (N - 1) + i], zero outside the block.
    const int64_t count = n;
    auto sample = [&](int64_t index) -> double {
        return index >= 0 && index < count ? in[index] : 0.0;
    };
    uint32_t reported = 0;
    for (size_t first = 0; first < n; first += 2 * step) {
        const size_t second = first + step;
        const int64_t baseA = static_cast<int64_t>(first + K) - static_cast<int64_t>(N - 1);
        const int64_t baseB = baseA + static_cast<int64_t>(step);
        for (size_t i = 0; i < S; ++i) {
            const int64_t offset = static_cast<int64_t>(i);
            work[i].re = sample(baseA + offset);
            work[i].im = second < n ? sample(baseB + offset) : 0.0;
        }
        dsp::ExecuteForwardFft(plan, work.get());
        for (size_t i = 0; i < S; ++i) {
            const Complex product = work[i] * response[i];
            work[i] = Complex(product.re, -product.im);
        }
        dsp::ExecuteForwardFft(plan, work.get());
        // Conjugating back: the real part is block A, minus the imaginary
        // part block B.
        const size_t countA = std::min(step, n - first);
        for (size_t i = 0; i < countA; ++i) {
            out[first + i] = SaturateSample16(work[N - 1 + i].re);
        }
        if (second < n) {
            const size_t countB = std::min(step, n - second);
            for (size_t i = 0; i < countB; ++i) {
                out[second + i] = SaturateSample16(-work[N - 1 + i].im);
            }
        }
        const uint32_t done = static_cast<uint32_t>(std::min<size_t>(first + 2 * step, n));
        if (done - reported >= kProgressStep || done == n) {
            reported = done;
            if (!Report(n, done)) {
                return false;
            }
        }
    }
    return true;
}
