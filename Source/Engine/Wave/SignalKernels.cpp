#include "Engine/Wave/SignalKernels.h"

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "Engine/Analysis/Window.h"
#include "Engine/Convert/FIRFilter.h"
#include "Platform/System/WorkerPool.h"

namespace SignalKernel {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;

// Outputs of the moving average per task of the worker pool; fixed, so the
// split depends on the data alone.
constexpr size_t kAverageBlock = 16384;

template <typename Factor>
void Scale(int16_t* samples, uint32_t count, Factor factorAt) {
    for (uint32_t i = 0; i < count; ++i) {
        samples[i] = Store(samples[i] * factorAt(i));
    }
}

// A ramp factor that is not positive silences the sample.
int16_t RampSample(int16_t v, double w) {
    return w > 0.0 ? Store(v * w) : int16_t{0};
}

}  // namespace

int16_t Store(double value) {
    return SaturateSample16(value);
}

int16_t Store(int64_t value) {
    return static_cast<int16_t>(std::clamp<int64_t>(value, -32768, 32767));
}

void FadeIn(int16_t* samples, uint32_t count) {
    const double step = 1.0 / count;
    Scale(samples, count, [step](uint32_t i) { return i * step; });
}

void FadeOut(int16_t* samples, uint32_t count) {
    const double step = 1.0 / count;
    for (uint32_t i = 0; i < count; ++i) {
        samples[i] = RampSample(samples[i], 1.0 - i * step);
    }
}

void Silence(int16_t* samples, uint32_t count) {
    std::fill(samples, samples + count, int16_t{0});
}

void Reverse(int16_t* samples, uint32_t count) {
    std::reverse(samples, samples + count);
}

void Rectify(int16_t* samples, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        samples[i] = std::max<int16_t>(samples[i], 0);
    }
}

void Add(int16_t* samples, uint32_t count, int32_t constant) {
    for (uint32_t i = 0; i < count; ++i) {
        samples[i] = Store(int64_t{samples[i]} + constant);
    }
}

void Subtract(int16_t* samples, uint32_t count, int32_t constant) {
    for (uint32_t i = 0; i < count; ++i) {
        samples[i] = Store(int64_t{samples[i]} - constant);
    }
}

void Multiply(int16_t* samples, uint32_t count, double factor) {
    Scale(samples, count, [factor](uint32_t) { return factor; });
}

bool Divide(int16_t* samples, uint32_t count, double factor) {
    if (factor == 0.0) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        samples[i] = Store(samples[i] / factor);
    }
    return true;
}

void Normalize(int16_t* samples, uint32_t count, int32_t target) {
    int32_t peak = 0;
    for (uint32_t i = 0; i < count; ++i) {
        peak = std::max(peak, std::abs(int32_t{samples[i]}));
    }
    if (peak == 0) {
        return;
    }
    const double gain = static_cast<double>(target) / peak;
    if (gain == 1.0) {
        return;
    }
    Multiply(samples, count, gain);
}

double TaperRamp(const std::string& function, double a, double b, double L, double x) {
    if (strcasecmp(function.c_str(), "Parabola") == 0) {
        const double t = (x - L) / L;
        return b + (a - b) * t * t;
    }
    if (function == "Sine") {
        return a + std::sin(x * kHalfPi / L) * (b - a);
    }
    if (function == "Sinc") {
        if (x == L) {
            return b;
        }
        // The main lobe of sinc from its peak (x = 0, factor a) down to its
        // first zero (x = L, factor b).
        const double y = x * (kPi / L);
        return a + std::sin(y + kPi) * (b - a) / (y - kPi);
    }
    return a + ((b - a) / L) * x;
}

void Taper(int16_t* samples, uint32_t count, const TaperParams& p) {
    const uint32_t head = std::min(count, p.headFrames);
    const uint32_t tail = std::min(count, p.tailFrames);
    for (uint32_t x = 0; x < head; ++x) {
        const double w = TaperRamp(p.function, p.startFactor, p.topFactor, p.headFrames, x);
        samples[x] = RampSample(samples[x], w);
    }
    for (uint32_t x = 0; x < tail; ++x) {
        const double w = TaperRamp(p.function, p.endFactor, p.topFactor, p.tailFrames, x);
        int16_t& v = samples[count - 1 - x];
        v = RampSample(v, w);
    }
    // In 64 bits: head and tail together may pass the count (no middle then).
    if (uint64_t{p.headFrames} + p.tailFrames < count) {
        Scale(samples + p.headFrames, count - p.headFrames - p.tailFrames,
              [&p](uint32_t) { return p.topFactor; });
    }
}

bool MovingAverage(int16_t* samples, uint32_t count, const std::string& window, uint32_t width,
                   const std::atomic<bool>* cancel) {
    if (width == 0) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    const size_t N = width;
    const int64_t centre = N / 2;
    std::vector<double> weights;
    std::vector<int16_t> result;
    try {
        weights.resize(N);
        result.resize(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    FillNormalisedWindow(NameToWindowType(window), N, weights.data());

    const int64_t n = count;
    // Outputs [first, last) need the inputs [first + centre - (N - 1),
    // last + centre); they are read into a zero-padded block of doubles so
    // that the inner loop runs over k without a bounds test.
    std::atomic<bool> outOfMemory{false};
    auto averageBlock = [&](size_t task) {
        const int64_t first = static_cast<int64_t>(WorkerPool::PartBegin(task, kAverageBlock));
        const int64_t last = static_cast<int64_t>(WorkerPool::PartEnd(task, count, kAverageBlock));
        const int64_t from = first + centre - static_cast<int64_t>(N - 1);
        std::vector<double> input, acc;
        try {
            input.resize(static_cast<size_t>(last - first) + N - 1);
            acc.assign(static_cast<size_t>(last - first), 0.0);
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
            return;
        }
        for (size_t j = 0; j < input.size(); ++j) {
            const int64_t index = from + static_cast<int64_t>(j);
            input[j] = index >= 0 && index < n ? samples[index] : 0.0;
        }
        // Output k reads input[k + (N - 1) - m] with weight m, m = 0 first.
        for (size_t m = 0; m < N; ++m) {
            const double w = weights[m];
            const double* x = input.data() + (N - 1 - m);
            for (size_t k = 0; k < acc.size(); ++k) {
                acc[k] += w * x[k];
            }
        }
        // Each sum passes through single precision before it is stored, as
        // the results buffer of the operation has always been.
        for (size_t k = 0; k < acc.size(); ++k) {
            result[static_cast<size_t>(first) + k] =
                Store(static_cast<double>(static_cast<float>(acc[k])));
        }
    };
    const bool finished = WorkerPool::Shared().ParallelFor(
        WorkerPool::PartCount(count, kAverageBlock), averageBlock,
        [cancel](size_t, size_t) { return cancel == nullptr || !cancel->load(); });
    if (!finished || outOfMemory) {
        return false;
    }
    std::copy(result.begin(), result.end(), samples);
    return true;
}

void PreEmphasis(int16_t* samples, uint32_t count, double factor) {
    double previous = 0.0;
    for (uint32_t i = 0; i < count; ++i) {
        const double v = samples[i];
        samples[i] = Store(v - factor * previous);
        previous = v;
    }
}

void DeEmphasis(int16_t* samples, uint32_t count, double factor) {
    double s = 0.0;
    for (uint32_t i = 0; i < count; ++i) {
        s = factor * s + samples[i];
        samples[i] = Store(s);
    }
}

}  // namespace SignalKernel
