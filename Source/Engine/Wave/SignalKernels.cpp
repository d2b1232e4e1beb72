#include "Engine/Wave/SignalKernels.h"

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "Engine/Analysis/Window.h"
#include "Platform/System/WorkerPool.h"

namespace SignalKernel {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;

// Outputs of the moving average per task of the worker pool; fixed, so the
// split depends on the data alone.
constexpr size_t kAverageBlock = 65536;
// Outputs summed at once inside a block, for windows up to this wide.
constexpr size_t kAverageRun = 2048;

// Runs `body` with the stride as a compile-time constant for the common
// cases (mono, one channel of stereo), so those loops vectorise.
template <typename Body>
void WithStride(uint32_t stride, Body&& body) {
    if (stride == 1) {
        body(std::integral_constant<uint32_t, 1>{});
    } else if (stride == 2) {
        body(std::integral_constant<uint32_t, 2>{});
    } else {
        body(stride);
    }
}

// Samples per task when a pointwise kernel is spread over the worker pool;
// fixed, so the split depends on the data alone. Every sample's result
// depends on its own value and index only, so the result is the same
// whatever the number of cores.
constexpr size_t kPointwiseBlock = size_t{1} << 18;

// Runs body(begin, end) over [0, count) in blocks on the worker pool.
template <typename Body>
void InBlocks(uint32_t count, Body body) {
    const size_t blocks = WorkerPool::PartCount(count, kPointwiseBlock);
    if (blocks <= 1) {
        body(uint32_t{0}, count);
        return;
    }
    WorkerPool::Shared().ParallelFor(blocks, [&](size_t b) {
        body(static_cast<uint32_t>(WorkerPool::PartBegin(b, kPointwiseBlock)),
             static_cast<uint32_t>(WorkerPool::PartEnd(b, count, kPointwiseBlock)));
    });
}

// samples[i] = Store(samples[i] * factorAt(i)) for i = 0 ... count - 1.
template <typename Factor>
void Scale(int16_t* samples, uint32_t count, uint32_t stride, Factor factorAt) {
    WithStride(stride, [&](auto step) {
        InBlocks(count, [&](uint32_t begin, uint32_t end) {
            for (uint32_t i = begin; i < end; ++i) {
                int16_t& v = samples[size_t{i} * step];
                v = Store(v * factorAt(i));
            }
        });
    });
}

// A ramp factor that is not positive silences the sample.
int16_t RampSample(int16_t v, double w) {
    return w > 0.0 ? Store(v * w) : int16_t{0};
}

template <typename Map>
void MapSamples(int16_t* samples, uint32_t count, uint32_t stride, Map map) {
    WithStride(stride, [&](auto step) {
        InBlocks(count, [&](uint32_t begin, uint32_t end) {
            for (uint32_t i = begin; i < end; ++i) {
                int16_t& v = samples[size_t{i} * step];
                v = map(v);
            }
        });
    });
}

}  // namespace

void FadeIn(int16_t* samples, uint32_t count, uint32_t stride) {
    const double step = 1.0 / count;
    Scale(samples, count, stride, [step](uint32_t i) { return i * step; });
}

void FadeOut(int16_t* samples, uint32_t count, uint32_t stride) {
    const double step = 1.0 / count;
    // A factor that is not positive (only from rounding at the very end)
    // silences the sample, as RampSample does.
    Scale(samples, count, stride, [step](uint32_t i) {
        const double c = 1.0 - i * step;
        return c > 0.0 ? c : 0.0;
    });
}

void Silence(int16_t* samples, uint32_t count, uint32_t stride) {
    MapSamples(samples, count, stride, [](int16_t) { return int16_t{0}; });
}

void Reverse(int16_t* samples, uint32_t count, uint32_t stride) {
    if (count < 2) {
        return;
    }
    WithStride(stride, [&](auto step) {
        int16_t* low = samples;
        int16_t* high = samples + size_t{count - 1} * step;
        for (uint32_t i = 0; i < count / 2; ++i) {
            std::swap(*low, *high);
            low += step;
            high -= step;
        }
    });
}

void Rectify(int16_t* samples, uint32_t count, uint32_t stride) {
    MapSamples(samples, count, stride, [](int16_t v) { return std::max<int16_t>(v, 0); });
}

void Add(int16_t* samples, uint32_t count, int32_t constant, uint32_t stride) {
    MapSamples(samples, count, stride,
               [constant](int16_t v) { return Store(int64_t{v} + constant); });
}

void Subtract(int16_t* samples, uint32_t count, int32_t constant, uint32_t stride) {
    MapSamples(samples, count, stride,
               [constant](int16_t v) { return Store(int64_t{v} - constant); });
}

void Multiply(int16_t* samples, uint32_t count, double factor, uint32_t stride) {
    MapSamples(samples, count, stride, [factor](int16_t v) { return Store(v * factor); });
}

bool Divide(int16_t* samples, uint32_t count, double factor, uint32_t stride) {
    if (factor == 0.0) {
        return false;
    }
    MapSamples(samples, count, stride, [factor](int16_t v) { return Store(v / factor); });
    return true;
}

void Normalize(int16_t* samples, uint32_t count, int32_t target, uint32_t stride) {
    // Each block's peak, then the largest: exact in any order.
    std::vector<int32_t> peaks(WorkerPool::PartCount(count, kPointwiseBlock) + 1, 0);
    WithStride(stride, [&](auto step) {
        InBlocks(count, [&](uint32_t begin, uint32_t end) {
            int32_t blockPeak = 0;
            for (uint32_t i = begin; i < end; ++i) {
                blockPeak = std::max(blockPeak, std::abs(int32_t{samples[size_t{i} * step]}));
            }
            peaks[begin / kPointwiseBlock] = blockPeak;
        });
    });
    const int32_t peak = *std::max_element(peaks.begin(), peaks.end());
    if (peak == 0) {
        return;
    }
    const double gain = static_cast<double>(target) / peak;
    if (gain == 1.0) {
        return;
    }
    Multiply(samples, count, gain, stride);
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

void Taper(int16_t* samples, uint32_t count, const TaperParams& p, uint32_t stride) {
    const uint32_t head = std::min(count, p.headFrames);
    const uint32_t tail = std::min(count, p.tailFrames);
    for (uint32_t x = 0; x < head; ++x) {
        const double w = TaperRamp(p.function, p.startFactor, p.topFactor, p.headFrames, x);
        int16_t& v = samples[size_t{x} * stride];
        v = RampSample(v, w);
    }
    for (uint32_t x = 0; x < tail; ++x) {
        const double w = TaperRamp(p.function, p.endFactor, p.topFactor, p.tailFrames, x);
        int16_t& v = samples[size_t{count - 1 - x} * stride];
        v = RampSample(v, w);
    }
    // In 64 bits: head and tail together may pass the count (no middle then).
    if (uint64_t{p.headFrames} + p.tailFrames < count) {
        Multiply(samples + size_t{p.headFrames} * stride, count - p.headFrames - p.tailFrames,
                 p.topFactor, stride);
    }
}

bool MovingAverage(int16_t* samples, uint32_t count, const std::string& window, uint32_t width,
                   const std::atomic<bool>* cancel, uint32_t stride,
                   const std::function<void(uint64_t done, uint64_t total)>& progress) {
    if (width == 0) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    const size_t N = width;
    const int64_t centre = N / 2;
    std::vector<double> weights;
    try {
        weights.resize(N);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The results wait in their own array (every sum reads the samples as
    // they were) and go back in a second pass.
    std::unique_ptr<int16_t[]> result(new (std::nothrow) int16_t[count]);
    if (!result) {
        return false;
    }
    FillNormalisedWindow(NameToWindowType(window), N, weights.data());

    const int64_t n = count;
    // Outputs [first, last) need the inputs [first + centre - (N - 1),
    // last + centre); they are read into a zero-padded block of doubles so
    // that the inner loop runs over k without a bounds test.
    std::atomic<bool> outOfMemory{false};
    // Outputs are summed a short run at a time, so the run's inputs and sums
    // stay in the cache for the N passes; a wide window takes whole blocks,
    // so its N - 1 extra inputs are not gathered too often.
    const size_t run = N <= kAverageRun ? kAverageRun : kAverageBlock;
    // Outputs [first, last), at most `run` of them, into result.
    auto averageRun = [&](int64_t first, int64_t last, double* in, double* sum) {
        const int64_t from = first + centre - static_cast<int64_t>(N - 1);
        const size_t inputs = run + N - 1;
        // Inside the array the gather needs no test: only the runs at its
        // ends reach past them; the last run is padded with zeros, so the
        // loops below always have the same count.
        const int64_t lowValid = std::max<int64_t>(0, -from);
        const int64_t highValid = std::min<int64_t>(static_cast<int64_t>(inputs), n - from);
        for (int64_t j = 0; j < lowValid; ++j) {
            in[j] = 0.0;
        }
        const int16_t* source = samples + static_cast<size_t>(std::max<int64_t>(from, 0)) * stride;
        for (int64_t j = lowValid; j < highValid; ++j) {
            in[j] = *source;
            source += stride;
        }
        for (int64_t j = std::max(highValid, lowValid); j < static_cast<int64_t>(inputs); ++j) {
            in[j] = 0.0;
        }
        for (size_t k = 0; k < run; ++k) {
            sum[k] = 0.0;
        }
        // Output k reads in[k + (N - 1) - m] with weight m, m = 0 first. Two
        // outputs at a time in a vector register; each output still adds its
        // terms in the order of m.
        using Pair = double __attribute__((vector_size(16)));
        for (size_t m = 0; m < N; ++m) {
            const Pair w = {weights[m], weights[m]};
            const double* x = in + (N - 1 - m);
            for (size_t k = 0; k < run; k += 2) {
                Pair xs, ss;
                std::memcpy(&xs, x + k, sizeof xs);
                std::memcpy(&ss, sum + k, sizeof ss);
                ss += w * xs;
                std::memcpy(sum + k, &ss, sizeof ss);
            }
        }
        // Each sum passes through single precision before it is stored, as
        // the results buffer of the operation has always been.
        int16_t* out = result.get() + first;
        for (int64_t k = 0; k < last - first; ++k) {
            out[k] = Store(static_cast<double>(static_cast<float>(sum[k])));
        }
    };
    auto averageBlock = [&](size_t task) {
        const auto first = static_cast<int64_t>(WorkerPool::PartBegin(task, kAverageBlock));
        const auto last = static_cast<int64_t>(WorkerPool::PartEnd(task, count, kAverageBlock));
        // Kept per thread across blocks: fresh large blocks cost a page fault
        // per page.
        thread_local std::vector<double> input, acc;
        try {
            input.resize(run + N - 1);
            acc.resize(run);
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
            return;
        }
        for (int64_t at = first; at < last; at += static_cast<int64_t>(run)) {
            averageRun(at, std::min(last, at + static_cast<int64_t>(run)), input.data(),
                       acc.data());
        }
    };
    const bool finished = WorkerPool::Shared().ParallelFor(
        WorkerPool::PartCount(count, kAverageBlock), averageBlock, [&](size_t done, size_t total) {
            if (progress) {
                progress(done == total ? count : uint64_t{done} * kAverageBlock, count);
            }
            return cancel == nullptr || !cancel->load();
        });
    if (!finished || outOfMemory) {
        return false;
    }
    WithStride(stride, [&](auto step) {
        InBlocks(count, [&](uint32_t begin, uint32_t end) {
            for (uint32_t i = begin; i < end; ++i) {
                samples[size_t{i} * step] = result[i];
            }
        });
    });
    return true;
}

void PreEmphasis(int16_t* samples, uint32_t count, double factor, uint32_t stride) {
    if (count == 0) {
        return;
    }
    // Each block walks from its end backward, so every sample still reads
    // its predecessor as it was; the last sample before each block is kept
    // first, since another block may change it meanwhile.
    const size_t blocks = WorkerPool::PartCount(count, kPointwiseBlock);
    std::vector<int16_t> before(blocks, 0);
    for (size_t b = 1; b < blocks; ++b) {
        before[b] = samples[(b * kPointwiseBlock - 1) * stride];
    }
    WithStride(stride, [&](auto step) {
        InBlocks(count, [&](uint32_t begin, uint32_t end) {
            for (size_t i = end - 1; i > begin; --i) {
                samples[i * step] = Store(samples[i * step] - factor * samples[(i - 1) * step]);
            }
            const double previous = before[begin / kPointwiseBlock];
            samples[begin * step] = Store(samples[begin * step] - factor * previous);
        });
    });
}

void DeEmphasis(int16_t* samples, uint32_t count, double factor, uint32_t stride) {
    // The recurrence s = a s + v is linear, so a long array is split in
    // fixed blocks: each block's own sum from s = 0 is found in parallel,
    // the sums carried into every block follow in one short serial pass
    // (carry' = a^L carry + end of the block), and each block then runs the
    // recurrence from its carry in parallel. Integer sums (a = 1) are exact
    // in double; otherwise only the carried value can differ from a serial
    // run, by the rounding of a^L.
    const size_t blocks = WorkerPool::PartCount(count, kPointwiseBlock);
    std::vector<double> ends(blocks, 0.0), carries(blocks, 0.0);
    WithStride(stride, [&](auto step) {
        const auto run = [&](uint32_t begin, uint32_t end, double s, bool store) {
            for (uint32_t i = begin; i < end; ++i) {
                int16_t& v = samples[size_t{i} * step];
                s = factor * s + v;
                if (store) {
                    v = Store(s);
                }
            }
            return s;
        };
        if (blocks <= 1) {
            run(0, count, 0.0, true);
            return;
        }
        InBlocks(count, [&](uint32_t begin, uint32_t end) {
            ends[begin / kPointwiseBlock] = run(begin, end, 0.0, false);
        });
        const double blockGain = std::pow(factor, static_cast<double>(kPointwiseBlock));
        for (size_t b = 1; b < blocks; ++b) {
            carries[b] = blockGain * carries[b - 1] + ends[b - 1];
        }
        InBlocks(count, [&](uint32_t begin, uint32_t end) {
            run(begin, end, carries[begin / kPointwiseBlock], true);
        });
    });
}

}  // namespace SignalKernel
