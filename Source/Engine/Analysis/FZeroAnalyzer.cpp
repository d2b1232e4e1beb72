#include "Engine/Analysis/FZeroAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "Platform/System/WorkerPool.h"

FZeroLagRange FZeroLagRange::For(uint32_t samplingRate, uint32_t minHz, uint32_t maxHz) {
    FZeroLagRange range;
    if (minHz > 0 && maxHz > 0) {
        range.minLag = samplingRate / maxHz;
        range.maxLag = samplingRate / minHz;
    }
    return range;
}

namespace {

// A frame that cannot be searched has no F0 and a score no threshold passes.
FZeroValue NoEstimate() {
    return {-1.0f, static_cast<float>(FZeroFrameEstimator::kInitialScore)};
}

// The Pearson correlation from the sums of the two windows: n x the sum of
// products less the product of the sums, over the square root of both
// n x sum of squares less the square of the sum. This equals
// (sum xy - n m1 m2) / ((n - 1) s1 s2) with sample deviations, and is 0 when
// either window is constant.
double Correlation(double n, double product, double sumA, double squaresA, double sumB,
                   double squaresB) {
    double varianceA = n * squaresA - sumA * sumA;
    double varianceB = n * squaresB - sumB * sumB;
    if (varianceA <= FZeroFrameEstimator::kRelativeVarianceFloor * n * squaresA) {
        varianceA = 0.0;
    }
    if (varianceB <= FZeroFrameEstimator::kRelativeVarianceFloor * n * squaresB) {
        varianceB = 0.0;
    }
    if (varianceA <= 0.0 || varianceB <= 0.0) {
        return 0.0;
    }
    return (n * product - sumA * sumB) / std::sqrt(varianceA * varianceB);
}

}  // namespace

FZeroFrameEstimator::FZeroFrameEstimator(const FZeroLagRange& range_, uint32_t samplingRate_)
    : range(range_), samplingRate(samplingRate_), frameLength(range_.FrameLength()) {
    if (!range.IsSearchable()) {
        valid = true;  // every frame gets NoEstimate
        return;
    }
    // No circular wrap reaches the lags searched when the transform holds
    // the frame plus the longest lag.
    transformSize = 1;
    while (transformSize < frameLength + range.maxLag) {
        transformSize *= 2;
    }
    plan = dsp::PrepareForwardFft(transformSize);
    work = dsp::AllocComplex(transformSize);
    try {
        lagProducts[0].assign(range.maxLag, 0.0);
        lagProducts[1].assign(range.maxLag, 0.0);
        sums.assign(size_t{frameLength} + 1, 0.0);
        squares.assign(size_t{frameLength} + 1, 0.0);
    } catch (const std::bad_alloc&) {
        return;
    }
    valid = plan != nullptr && work != nullptr;
}

FZeroFrameEstimator::~FZeroFrameEstimator() {
    dsp::FreeVector(work);
}

void FZeroFrameEstimator::EstimatePair(const double* first, const double* second,
                                       FZeroValue& firstValue, FZeroValue& secondValue) {
    if (!range.IsSearchable() || !valid) {
        firstValue = secondValue = NoEstimate();
        return;
    }
    // Both frames in one transform, the second as the imaginary part; their
    // power spectra separate by the symmetry of real signals, and one more
    // transform of |A|^2 + j|B|^2 gives both autocorrelations at once.
    const uint32_t M = transformSize;
    for (uint32_t i = 0; i < frameLength; ++i) {
        work[i] = Complex(first[i], second != nullptr ? second[i] : 0.0);
    }
    dsp::ZeroComplex(work + frameLength, M - frameLength);
    dsp::ExecuteForwardFft(plan, work);
    // Bins k and M - k are read together and both rewritten.
    for (uint32_t k = 0; k <= M / 2; ++k) {
        const uint32_t mirror = (M - k) % M;
        const Complex z = work[k];
        const Complex zm = work[mirror];
        // A = (Z[k] + conj Z[M-k]) / 2, B = (Z[k] - conj Z[M-k]) / 2j.
        const double aRe = 0.5 * (z.re + zm.re), aIm = 0.5 * (z.im - zm.im);
        const double bRe = 0.5 * (z.im + zm.im), bIm = -0.5 * (z.re - zm.re);
        const Complex power(aRe * aRe + aIm * aIm, bRe * bRe + bIm * bIm);
        work[k] = power;
        work[mirror] = power;
    }
    dsp::ExecuteForwardFft(plan, work);
    const double scale = 1.0 / M;
    for (uint32_t lag = range.minLag; lag < range.maxLag; ++lag) {
        lagProducts[0][lag] = work[lag].re * scale;
        lagProducts[1][lag] = work[lag].im * scale;
    }
    PickBestLag(first, lagProducts[0].data(), firstValue);
    if (second != nullptr) {
        PickBestLag(second, lagProducts[1].data(), secondValue);
    }
}

void FZeroFrameEstimator::PickBestLag(const double* frame, const double* products,
                                      FZeroValue& value) {
    // Prefix sums give the sums of both windows of every lag; for 16-bit
    // samples they are exact in doubles.
    const uint32_t N = frameLength;
    sums[0] = squares[0] = 0.0;
    for (uint32_t i = 0; i < N; ++i) {
        sums[i + 1] = sums[i] + frame[i];
        squares[i + 1] = squares[i] + frame[i] * frame[i];
    }
    double best = kInitialScore;
    uint32_t bestLag = 0;
    for (uint32_t lag = range.minLag; lag < range.maxLag; ++lag) {
        const uint32_t n = N - lag;
        const double r = Correlation(n, products[lag], sums[n], squares[n], sums[N] - sums[lag],
                                     squares[N] - squares[lag]);
        const double score = r + kShortLagBias * samplingRate / lag;
        // Ties keep the shorter lag, the higher F0.
        if (score > best) {
            best = score;
            bestLag = lag;
        }
    }
    value.f0 = static_cast<float>(static_cast<double>(samplingRate) / bestLag);
    value.score = static_cast<float>(best);
}

FZeroValue FZeroFrameEstimator::EstimateReference(const double* x, const FZeroLagRange& range,
                                                  uint32_t samplingRate) {
    if (!range.IsSearchable()) {
        return NoEstimate();
    }
    const uint32_t N = range.FrameLength();
    double best = kInitialScore;
    uint32_t bestLag = 0;
    for (uint32_t lag = range.minLag; lag < range.maxLag; ++lag) {
        const uint32_t n = N - lag;
        double m1 = 0.0, m2 = 0.0;
        for (uint32_t i = 0; i < n; ++i) {
            m1 += x[i];
            m2 += x[i + lag];
        }
        m1 /= n;
        m2 /= n;
        double v1 = 0.0, v2 = 0.0, product = 0.0;
        for (uint32_t i = 0; i < n; ++i) {
            v1 += (x[i] - m1) * (x[i] - m1);
            v2 += (x[i + lag] - m2) * (x[i + lag] - m2);
            product += x[i] * x[i + lag];
        }
        const double s1 = std::sqrt(std::max(0.0, v1 / (n - 1)));
        const double s2 = std::sqrt(std::max(0.0, v2 / (n - 1)));
        const double r = s1 * s2 == 0.0 ? 0.0 : (product - n * m1 * m2) / ((n - 1) * s1 * s2);
        const double score = r + kShortLagBias * samplingRate / lag;
        if (score > best) {
            best = score;
            bestLag = lag;
        }
    }
    return {static_cast<float>(static_cast<double>(samplingRate) / bestLag),
            static_cast<float>(best)};
}

template <typename Sample, typename CentreOf>
std::unique_ptr<FZeroResult> FZeroAnalyzer::RunFrames(const Sample* samples, int64_t dataStart,
                                                      int64_t dataEnd, uint32_t samplingRate,
                                                      uint32_t count, const CentreOf& centreOf) {
    const FZeroLagRange range = FZeroLagRange::For(samplingRate, minHz, maxHz);
    auto result = std::make_unique<FZeroResult>();
    result->frameShiftSeconds = frameShiftSeconds;
    result->values.assign(count, FZeroValue{});
    const uint32_t N = range.FrameLength();
    const int64_t half = N / 2;
    std::atomic<bool> anyFailed{false};

    auto fillFrame = [&](uint32_t i, double* frame) {
        const int64_t first = int64_t{centreOf(i)} - half;
        for (uint32_t k = 0; k < N; ++k) {
            const int64_t at = first + k;
            frame[k] = at >= dataStart && at < dataEnd
                           ? static_cast<double>(samples[at - dataStart])
                           : 0.0;
        }
    };
    const size_t tasks = WorkerPool::PartCount(count, kFramesPerTask);
    auto task = [&](size_t t) {
        FZeroFrameEstimator estimator(range, samplingRate);
        if (!estimator.IsValid()) {
            anyFailed = true;
            return;
        }
        std::vector<double> a(N), b(N);
        const size_t begin = WorkerPool::PartBegin(t, kFramesPerTask);
        const size_t end = WorkerPool::PartEnd(t, count, kFramesPerTask);
        for (size_t i = begin; i < end; i += 2) {
            const bool pair = i + 1 < end;
            fillFrame(static_cast<uint32_t>(i), a.data());
            if (pair) {
                fillFrame(static_cast<uint32_t>(i + 1), b.data());
            }
            FZeroValue second;
            estimator.EstimatePair(a.data(), pair ? b.data() : nullptr, result->values[i], second);
            if (pair) {
                result->values[i + 1] = second;
            }
        }
    };
    ProgressCallbackParams params;
    params.total = count;
    auto report = [&](size_t done, size_t) {
        params.done = std::min<uint64_t>(uint64_t{done} * kFramesPerTask, count);
        progress.Fire(params);
        return !cancelled.load();
    };
    const bool failed = !WorkerPool::Shared().ParallelFor(tasks, task, report);
    if (failed || anyFailed || cancelled) {
        return nullptr;
    }
    return result;
}

std::unique_ptr<FZeroResult> FZeroAnalyzer::Analyze(SoundStream* stream, uint32_t start,
                                                    uint32_t length) {
    cancelled = false;
    if (stream == nullptr || !ParametersValid()) {
        return nullptr;
    }
    const SoundFormat& format = stream->GetFormat();
    const bool int16 =
        format.GetBitsPerSample() == 16 && format.GetEncoding() == SoundEncoding::LinearPCM;
    const bool float32 =
        format.GetBitsPerSample() == 32 && format.GetEncoding() == SoundEncoding::Float;
    if (format.GetChannels() != 1 || format.NeedsByteSwap() || !(int16 || float32)) {
        return nullptr;
    }
    const uint32_t rate = format.GetSamplingRate();
    const uint32_t shift = WholeSamples(rate, frameShiftSeconds);
    if (shift == 0) {
        return nullptr;
    }
    const uint32_t total = stream->GetLength();
    if (start >= total) {
        length = 0;
    } else if (length == 0 || uint64_t{start} + length > total) {
        length = total - start;
    }
    const uint32_t count = static_cast<uint32_t>((uint64_t{length} + shift - 1) / shift);
    // The samples every frame reads, as floats (exact for both sample types).
    const FZeroLagRange range = FZeroLagRange::For(rate, minHz, maxHz);
    const int64_t half = range.FrameLength() / 2;
    const int64_t lastCentre = count == 0 ? start : int64_t{start} + int64_t{count - 1} * shift;
    const int64_t from = std::max<int64_t>(0, int64_t{start} - half);
    const int64_t to = std::min<int64_t>(total, lastCentre - half + range.FrameLength());
    std::vector<float> data;
    if (count > 0 && to > from) {
        std::vector<uint8_t> raw;
        try {
            data.resize(static_cast<size_t>(to - from));
            raw.resize(data.size() * format.GetBlockAlign());
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        int32_t got = 0;
        if (from > std::numeric_limits<int32_t>::max() ||
            !stream->Seek(static_cast<int32_t>(from), SoundStream::FromStart) ||
            !stream->Read(raw.data(), static_cast<uint32_t>(data.size()), &got) || got < 0) {
            return nullptr;
        }
        data.resize(std::min<size_t>(data.size(), static_cast<size_t>(got)));
        for (size_t i = 0; i < data.size(); ++i) {
            if (int16) {
                int16_t v;
                std::memcpy(&v, raw.data() + 2 * i, 2);
                data[i] = v;
            } else {
                std::memcpy(&data[i], raw.data() + 4 * i, 4);
            }
        }
    }
    const int64_t end = from + static_cast<int64_t>(data.size());
    return RunFrames(data.data(), from, end, rate, count,
                     [&](uint32_t i) { return int64_t{start} + int64_t{i} * shift; });
}

std::unique_ptr<FZeroResult> FZeroAnalyzer::AnalyzeGridFrames(const int16_t* samples,
                                                              uint32_t dataStart,
                                                              uint32_t sampleCount,
                                                              const FrameGrid& grid, uint32_t first,
                                                              uint32_t count) {
    cancelled = false;
    if (samples == nullptr || !ParametersValid() || !grid.IsValid() ||
        WholeSamples(grid.GetSamplingRate(), frameShiftSeconds) == 0) {
        return nullptr;
    }
    return RunFrames(samples, dataStart, int64_t{dataStart} + sampleCount, grid.GetSamplingRate(),
                     count, [&](uint32_t i) { return int64_t{grid.FrameCentre(first + i)}; });
}

std::unique_ptr<FZeroResult> FZeroAnalyzer::AnalyzeGridFrameList(
    const int16_t* samples, uint32_t dataStart, uint32_t sampleCount, const FrameGrid& grid,
    const std::vector<uint32_t>& frames) {
    cancelled = false;
    if (samples == nullptr || !ParametersValid() || !grid.IsValid() ||
        WholeSamples(grid.GetSamplingRate(), frameShiftSeconds) == 0) {
        return nullptr;
    }
    return RunFrames(samples, dataStart, int64_t{dataStart} + sampleCount, grid.GetSamplingRate(),
                     static_cast<uint32_t>(frames.size()),
                     [&](uint32_t i) { return int64_t{grid.FrameCentre(frames[i])}; });
}
