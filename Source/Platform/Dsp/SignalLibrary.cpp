#include "Platform/Dsp/SignalLibrary.h"

#include <fftw3.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace dsp {

double PowerToDb(double power) {
    // The comparison also sends NaN to the floor.
    return power >= DBL_MIN ? 10.0 * std::log10(power) : kZeroPowerDb;
}

Complex* AllocComplex(size_t count) {
    return reinterpret_cast<Complex*>(fftw_alloc_complex(count == 0 ? 1 : count));
}

double* AllocReal(size_t count) {
    return fftw_alloc_real(count == 0 ? 1 : count);
}

void FreeVector(void* vector) {
    fftw_free(vector);
}

namespace {

// The two FFTW plans of one transform size, destroyed with it.
struct PlanPair {
    PlanPair() = default;
    PlanPair(const PlanPair&) = delete;
    PlanPair& operator=(const PlanPair&) = delete;
    ~PlanPair() {
        if (aligned != nullptr)
            fftw_destroy_plan(aligned);
        if (unaligned != nullptr)
            fftw_destroy_plan(unaligned);
    }

    uint32_t size = 0;
    fftw_plan aligned = nullptr;    // for vectors from AllocComplex / AllocReal
    fftw_plan unaligned = nullptr;  // for any other address
};

}  // namespace

struct FftPlan : PlanPair {};
struct RealFftPlan : PlanPair {};

namespace {

constexpr double kTwoPi = 6.283185307179586;

std::mutex& PlannerMutex() {
    static std::mutex mutex;
    return mutex;
}

// Plans live as long as the process: every analysis of a size shares one.
std::map<uint32_t, std::unique_ptr<FftPlan>>& PlanCache() {
    static std::map<uint32_t, std::unique_ptr<FftPlan>> cache;
    return cache;
}

}  // namespace

const FftPlan* PrepareForwardFft(uint32_t size) {
    if (size == 0 || size > static_cast<uint32_t>(INT32_MAX)) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(PlannerMutex());
    auto& cache = PlanCache();
    if (auto found = cache.find(size); found != cache.end()) {
        return found->second.get();
    }
    // The planner may scribble on the arrays it is given, so it gets scratch.
    fftw_complex* scratch = fftw_alloc_complex(size);
    if (scratch == nullptr) {
        return nullptr;
    }
    auto plan = std::make_unique<FftPlan>();
    plan->size = size;
    const int n = static_cast<int>(size);
    // Estimated plans: measuring costs 0.1 to 0.3 s per size, longer than a
    // whole analysis of a short sound, and finds no faster plan for the
    // power-of-two sizes the analyses use.
    plan->aligned = fftw_plan_dft_1d(n, scratch, scratch, FFTW_FORWARD, FFTW_ESTIMATE);
    plan->unaligned =
        fftw_plan_dft_1d(n, scratch, scratch, FFTW_FORWARD, FFTW_ESTIMATE | FFTW_UNALIGNED);
    fftw_free(scratch);
    if (plan->aligned == nullptr || plan->unaligned == nullptr) {
        return nullptr;
    }
    const FftPlan* result = plan.get();
    cache.emplace(size, std::move(plan));
    return result;
}

uint32_t FftSize(const FftPlan* plan) {
    return plan == nullptr ? 0 : plan->size;
}

void ExecuteForwardFft(const FftPlan* plan, Complex* data) {
    auto* x = reinterpret_cast<fftw_complex*>(data);
    // An aligned plan may use SIMD loads that need the alignment it was
    // planned with; executing plans is thread-safe, planning is not.
    const bool isAligned = fftw_alignment_of(reinterpret_cast<double*>(data)) == 0;
    fftw_execute_dft(isAligned ? plan->aligned : plan->unaligned, x, x);
}

const RealFftPlan* PrepareRealForwardFft(uint32_t size) {
    if (size == 0 || size % 2 != 0 || size > static_cast<uint32_t>(INT32_MAX)) {
        return nullptr;
    }
    static std::map<uint32_t, std::unique_ptr<RealFftPlan>> cache;
    std::lock_guard<std::mutex> lock(PlannerMutex());
    if (auto found = cache.find(size); found != cache.end()) {
        return found->second.get();
    }
    double* input = fftw_alloc_real(size);
    fftw_complex* output = fftw_alloc_complex(size / 2 + 1);
    auto plan = std::make_unique<RealFftPlan>();
    plan->size = size;
    if (input != nullptr && output != nullptr) {
        const int n = static_cast<int>(size);
        // Planned by FFTW's estimate rather than by timing trials, which can
        // pick another algorithm from run to run (and so change the last
        // bits of a spectrogram); at the analyses' sizes it is as fast.
        plan->aligned = fftw_plan_dft_r2c_1d(n, input, output, FFTW_ESTIMATE);
        plan->unaligned = fftw_plan_dft_r2c_1d(n, input, output, FFTW_ESTIMATE | FFTW_UNALIGNED);
    }
    fftw_free(input);
    fftw_free(output);
    if (plan->aligned == nullptr || plan->unaligned == nullptr) {
        return nullptr;
    }
    const RealFftPlan* result = plan.get();
    cache.emplace(size, std::move(plan));
    return result;
}

uint32_t RealFftSize(const RealFftPlan* plan) {
    return plan == nullptr ? 0 : plan->size;
}

void ExecuteRealForwardFft(const RealFftPlan* plan, double* input, Complex* spectrum) {
    auto* out = reinterpret_cast<fftw_complex*>(spectrum);
    const bool isAligned = fftw_alignment_of(input) == 0 &&
                           fftw_alignment_of(reinterpret_cast<double*>(spectrum)) == 0;
    fftw_execute_dft_r2c(isAligned ? plan->aligned : plan->unaligned, input, out);
}

void BuildComplex(const double* re, const double* im, Complex* data, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        data[i].re = re[i];
        data[i].im = im == nullptr ? 0.0 : im[i];
    }
}

void ZeroComplex(Complex* data, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        data[i].Zero();
    }
}

void PowerSpectrum(const Complex* data, double* power, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        power[i] = data[i].re * data[i].re + data[i].im * data[i].im;
    }
}

void PowerSpectrumDb(const Complex* data, double* db, size_t n) {
    // The natural logarithm is markedly cheaper than log10 and agrees with
    // 10*log10 to the last few bits; the test sends 0 and NaN to the floor.
    constexpr double kDbPerNeper = 4.342944819032518;  // 10 / ln 10
    for (size_t i = 0; i < n; ++i) {
        const double power = data[i].re * data[i].re + data[i].im * data[i].im;
        db[i] = power >= DBL_MIN ? kDbPerNeper * std::log(power) : kZeroPowerDb;
    }
}

void Log10InPlace(double* v, size_t n) {
    static const double kZeroPowerLog = kZeroPowerDb / 10.0;
    for (size_t i = 0; i < n; ++i) {
        v[i] = v[i] >= DBL_MIN ? std::log10(v[i]) : kZeroPowerLog;
    }
}

void ScaleInPlace(double factor, double* v, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        v[i] *= factor;
    }
}

void DivideInPlace(double divisor, double* v, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        v[i] /= divisor;
    }
}

void Multiply(const double* a, const double* b, double* product, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        product[i] = a[i] * b[i];
    }
}

void Fill(double value, double* v, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        v[i] = value;
    }
}

double Sum(const double* v, size_t n) {
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        sum += v[i];
    }
    return sum;
}

void Copy(const double* source, double* destination, size_t n) {
    if (n > 0 && source != destination) {
        std::memmove(destination, source, n * sizeof(double));
    }
}

double HannCoefficient(size_t i, size_t n) {
    if (n <= 1)
        return 1.0;
    return 0.5 - 0.5 * std::cos(kTwoPi * static_cast<double>(i) / static_cast<double>(n - 1));
}

double HammingCoefficient(size_t i, size_t n) {
    if (n <= 1)
        return 1.0;
    return 0.54 - 0.46 * std::cos(kTwoPi * static_cast<double>(i) / static_cast<double>(n - 1));
}

double BlackmanCoefficient(size_t i, size_t n) {
    if (n <= 1)
        return 1.0;
    const double phase = static_cast<double>(i) / static_cast<double>(n - 1);
    return 0.42 - 0.5 * std::cos(kTwoPi * phase) + 0.08 * std::cos(2.0 * kTwoPi * phase);
}

double BartlettCoefficient(size_t i, size_t n) {
    if (n <= 1)
        return 1.0;
    // A triangle rising to 1 at the centre d = (n - 1) / 2, taken as a real.
    const double d = static_cast<double>(n - 1) / 2.0;
    const double x = static_cast<double>(i);
    return x < d ? x / d : 2.0 - x / d;
}

namespace {

template <double (*Coefficient)(size_t, size_t)>
void MultiplyByWindow(double* v, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        v[i] *= Coefficient(i, n);
    }
}

}  // namespace

void MultiplyByHann(double* v, size_t n) {
    MultiplyByWindow<HannCoefficient>(v, n);
}
void MultiplyByHamming(double* v, size_t n) {
    MultiplyByWindow<HammingCoefficient>(v, n);
}
void MultiplyByBlackman(double* v, size_t n) {
    MultiplyByWindow<BlackmanCoefficient>(v, n);
}
void MultiplyByBartlett(double* v, size_t n) {
    MultiplyByWindow<BartlettCoefficient>(v, n);
}

FirFilter::FirFilter(std::vector<double> taps_)
    : taps(std::move(taps_)), delay(taps.empty() ? 0 : taps.size() - 1, 0.0) {}

void FirFilter::Filter(const double* source, double* destination, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const double x = source[i];  // read before a same-buffer write
        double y = taps.empty() ? 0.0 : taps[0] * x;
        for (size_t t = 1; t < taps.size(); ++t) {
            y += taps[t] * delay[t - 1];
        }
        if (!delay.empty()) {
            std::memmove(delay.data() + 1, delay.data(), (delay.size() - 1) * sizeof(double));
            delay[0] = x;
        }
        destination[i] = y;
    }
}

}  // namespace dsp
