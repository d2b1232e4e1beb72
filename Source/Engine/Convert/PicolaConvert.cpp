#include "Engine/Convert/PicolaConvert.h"

#include <algorithm>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The exact sum of the products of two runs of 16-bit samples.
int64_t Correlate(const int16_t* a, const int16_t* b, uint32_t n) {
    int64_t sum = 0;
    for (uint32_t k = 0; k < n; ++k) {
        sum += int32_t{a[k]} * b[k];
    }
    return sum;
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same with the processor's multiply-add of sixteen 16-bit lanes. A
// lane adds two products, which stays within 32 bits unless both are
// (-32768)^2; the caller keeps such samples away.
__attribute__((target("avx2"))) int64_t CorrelateWide(const int16_t* a, const int16_t* b,
                                                      uint32_t n) {
    __m256i low = _mm256_setzero_si256();
    __m256i high = _mm256_setzero_si256();
    uint32_t k = 0;
    for (; k + 16 <= n; k += 16) {
        const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + k));
        const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + k));
        const __m256i pairs = _mm256_madd_epi16(va, vb);
        low = _mm256_add_epi64(low, _mm256_cvtepi32_epi64(_mm256_castsi256_si128(pairs)));
        high = _mm256_add_epi64(high, _mm256_cvtepi32_epi64(_mm256_extracti128_si256(pairs, 1)));
    }
    alignas(32) int64_t lanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), _mm256_add_epi64(low, high));
    int64_t sum = lanes[0] + lanes[1] + lanes[2] + lanes[3];
    for (; k < n; ++k) {
        sum += int32_t{a[k]} * b[k];
    }
    return sum;
}

bool HaveWideVectors() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}
#else
int64_t CorrelateWide(const int16_t* a, const int16_t* b, uint32_t n) {
    return Correlate(a, b, n);
}
bool HaveWideVectors() {
    return false;
}
#endif

size_t Available(const BufferedMemory& fifo) {
    return fifo.Available() / 2;
}

const int16_t* Samples(const BufferedMemory& fifo) {
    return reinterpret_cast<const int16_t*>(fifo.Data());
}

}  // namespace

bool PicolaConvert::CanConvert(const SoundFormat& in, const SoundFormat& out) const {
    return in.GetEncoding() == SoundEncoding::LinearPCM && in.GetBitsPerSample() == 16 &&
           in.GetChannels() == 1 && !in.NeedsByteSwap() && out == in;
}

std::unique_ptr<SoundConvertComponent> PicolaConvert::Clone() const {
    auto copy = std::make_unique<PicolaConvert>();
    copy->samplingRate = samplingRate;
    copy->ratio = ratio;
    copy->UpdateSpacing();
    return copy;
}

void PicolaConvert::SetRatio(double value) {
    ratio = std::isfinite(value) ? std::clamp(value, kMinRatio, kMaxRatio) : 1.0;
    UpdateSpacing();
}

void PicolaConvert::UpdateSpacing() {
    if (ratio > 1) {
        spacingFactor = 1 / (ratio - 1);
    } else if (ratio < 1) {
        spacingFactor = ratio / (1 - ratio);
    } else {
        spacingFactor = 0;
    }
}

bool PicolaConvert::Prepare(const SoundFormat& in, const SoundFormat& out, uint32_t maxFrames,
                            uint32_t& outMaxFrames) {
    prepared = false;
    failure.clear();
    if (!CanConvert(in, out)) {
        failure = "the speech rate is changed only for mono 16-bit samples";
        return false;
    }
    if (maxFrames == 0) {
        return false;
    }
    samplingRate = in.GetSamplingRate();
    windowLength = static_cast<uint32_t>(SecondsToFrames(kWindowSeconds, samplingRate));
    minLag = static_cast<uint32_t>(samplingRate / kMaxF0);
    maxLag = static_cast<uint32_t>(samplingRate / kMinF0);
    if (minLag < 2 || windowLength == 0) {
        failure = "a sampling rate of " + std::to_string(samplingRate) +
                  " Hz is too low (1000 Hz or more is needed)";
        return false;
    }
    UpdateSpacing();
    roundingError = 0;
    fifo.Clear();
    pending.Clear();
    // A cycle's output goes to a queue, and each call hands out at most
    // this much of it: at the slowest speed a call's input makes about twice
    // as much output, and the margin takes the rest of a cycle, so the queue
    // stays short while no call ever writes past the maximum.
    const uint64_t bound = 2 * uint64_t{maxFrames} + 4 * uint64_t{maxLag};
    if (bound > std::numeric_limits<uint32_t>::max()) {
        failure = "the blocks are too long for the speech-rate change";
        return false;
    }
    outMax = static_cast<uint32_t>(bound);
    outMaxFrames = outMax;
    work.assign(size_t{maxLag} * 4, 0);
    prepared = true;
    return true;
}

uint32_t PicolaConvert::PitchPeriod(const int16_t* x) const {
    // Sums of 16-bit products are exact in 64-bit integers, and integer
    // loops vectorise; the energy of the lagged window slides by one sample
    // per lag.
    int64_t energy = 0;
    for (uint32_t k = 0; k < windowLength; ++k) {
        energy += int32_t{x[k]} * x[k];
    }
    if (energy == 0) {
        return minLag;
    }
    // Pairs of (-32768)^2 would pass 32 bits in the wide sums.
    bool wide = HaveWideVectors();
    for (uint32_t k = 0; wide && k < windowLength + maxLag; ++k) {
        wide = x[k] != -32768;
    }
    int64_t lagged = 0;
    for (uint32_t k = 0; k < windowLength; ++k) {
        lagged += int32_t{x[k + minLag]} * x[k + minLag];
    }
    // The normalised squared correlation C^2 / (E F); a later lag wins a tie.
    uint32_t best = minLag;
    double bestScore = -1;
    for (uint32_t lag = minLag; lag <= maxLag; ++lag) {
        if (lag > minLag) {
            const int32_t out = x[lag - 1];
            const int32_t in = x[lag - 1 + windowLength];
            lagged += int64_t{in * in} - int64_t{out * out};
        }
        if (lagged == 0) {
            continue;
        }
        const int64_t c =
            wide ? CorrelateWide(x, x + lag, windowLength) : Correlate(x, x + lag, windowLength);
        const double cd = static_cast<double>(c);
        const double score = cd * cd / (static_cast<double>(energy) * static_cast<double>(lagged));
        if (score >= bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}

void PicolaConvert::Emit(const int16_t* samples, size_t count) {
    pending.Append(samples, count * 2);
}

void PicolaConvert::Process() {
    if (ratio == 1) {
        Emit(Samples(fifo), Available(fifo));
        fifo.Skip(fifo.Available());
        return;
    }
    while (Available(fifo) > size_t{windowLength} + maxLag) {
        const int16_t* x = Samples(fifo);
        const uint32_t period = PitchPeriod(x);
        // The spacing carries its rounding error from cycle to cycle, so
        // the durations add up to the ratio over many cycles.
        const double exact = period * spacingFactor;
        int64_t spacing = static_cast<int64_t>(exact);
        double error = roundingError + (static_cast<double>(spacing) - exact);
        if (error >= 0.5) {
            --spacing;
            error -= 1;
        } else if (error <= -0.5) {
            ++spacing;
            error += 1;
        }
        const uint32_t l = static_cast<uint32_t>(std::max<int64_t>(spacing, 0));
        const bool lengthen = ratio > 1;
        const size_t needed =
            std::max<size_t>(lengthen ? l : size_t{period} + l, 2 * size_t{period});
        if (Available(fifo) < needed) {
            break;  // wait for more input
        }
        roundingError = error;
        if (work.size() < needed) {
            work.resize(needed);
        }
        int16_t* b = work.data();
        std::memcpy(b, x, needed * 2);
        const double span = period - 1;
        if (lengthen) {
            // The period A is played, then again as a fade from the next
            // period B into A, and the sound goes on after it.
            Emit(b, period);
            for (uint32_t k = 0; k < period; ++k) {
                const double w = k / span;
                b[k] = static_cast<int16_t>(b[period + k] * (1 - w) + b[k] * w);
            }
            Emit(b, l);
            fifo.Skip(size_t{l} * 2);
        } else {
            // The periods A and B become one fade from A into B.
            for (uint32_t k = 0; k < period; ++k) {
                const double w = k / span;
                b[period + k] = static_cast<int16_t>(b[k] * (1 - w) + b[period + k] * w);
            }
            Emit(b + period, l);
            fifo.Skip((size_t{period} + l) * 2);
        }
    }
}

uint32_t PicolaConvert::TakePending(void* out) {
    const size_t n = std::min<size_t>(pending.Available() / 2, outMax);
    pending.Read(out, n * 2);
    pending.Compact();
    return static_cast<uint32_t>(n);
}

bool PicolaConvert::Convert(const void* in, uint32_t frames, void* out, uint32_t& outFrames) {
    outFrames = 0;
    if (!prepared) {
        return false;
    }
    if (frames > 0 && fifo.Append(in, size_t{frames} * 2) != size_t{frames} * 2) {
        return false;
    }
    Process();
    fifo.Compact();
    outFrames = TakePending(out);
    return true;
}

bool PicolaConvert::Finish(void* out, uint32_t& outFrames) {
    outFrames = 0;
    if (!prepared) {
        return false;
    }
    // What the cycles cannot use any more goes out unchanged; the caller
    // calls again until nothing is left.
    Process();
    Emit(Samples(fifo), Available(fifo));
    fifo.Clear();
    outFrames = TakePending(out);
    return true;
}
