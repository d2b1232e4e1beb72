#include "Engine/Analysis/SpectrogramAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Platform/Dsp/SignalLibrary.h"
#include "Platform/System/WorkerPool.h"

namespace {

// Frames per pool task and the budget of one batch of frames read ahead.
// Both depend on the data alone, never on the number of cores.
constexpr uint32_t kFramesPerTask = 32;
constexpr uint64_t kBatchSamples = uint64_t{1} << 20;  // samples read per batch
constexpr uint64_t kBatchLevels = uint64_t{1} << 21;   // row values held per batch
constexpr uint32_t kMaxBatchFrames = 8192;

uint32_t SecondsToSamples(double seconds, uint32_t rate) {
    const double samples = seconds * rate;
    if (!(samples >= 0.0)) {
        return 0;
    }
    return samples >= 4294967295.0 ? std::numeric_limits<uint32_t>::max()
                                   : static_cast<uint32_t>(samples);
}

// Reads stretches of a one-channel stream as doubles; samples before 0 or
// past the end are 0.
class SampleReader {
public:
    explicit SampleReader(SoundStream& stream_) : stream(stream_) {}

    bool Open() {
        const SoundFormat& format = stream.GetFormat();
        if (format.GetChannels() != 1 || format.NeedsByteSwap()) {
            return false;
        }
        if (format.GetBitsPerSample() == 16 && format.GetEncoding() == SoundEncoding::LinearPCM) {
            sampleBytes = 2;
        } else if (format.GetBitsPerSample() == 32 &&
                   format.GetEncoding() == SoundEncoding::Float) {
            sampleBytes = 4;
        } else {
            return false;
        }
        streamLength = stream.GetLength();
        return true;
    }

    bool Read(int64_t position, uint32_t count, double* out) {
        uint32_t done = 0;
        if (position < 0) {
            done = static_cast<uint32_t>(std::min<int64_t>(-position, count));
            std::fill(out, out + done, 0.0);
        }
        while (done < count) {
            const int64_t at = position + done;
            if (at >= streamLength) {
                std::fill(out + done, out + count, 0.0);
                return true;
            }
            if (at != streamPosition) {
                if (at > std::numeric_limits<int32_t>::max() ||
                    !stream.Seek(static_cast<int32_t>(at), SoundStream::FromStart)) {
                    return false;
                }
                streamPosition = at;
            }
            const uint32_t wanted = static_cast<uint32_t>(
                std::min<int64_t>({count - done, int64_t{streamLength} - at, kChunk}));
            raw.resize(size_t{wanted} * sampleBytes);
            int32_t got = 0;
            if (!stream.Read(raw.data(), wanted, &got) || got < 0) {
                streamPosition = -1;
                return false;
            }
            const uint32_t n = std::min(static_cast<uint32_t>(got), wanted);
            Convert(n, out + done);
            done += n;
            streamPosition += n;
            if (n < wanted) {
                // A stream shorter than it said: the rest is silence.
                streamLength = static_cast<uint32_t>(streamPosition);
            }
        }
        return true;
    }

private:
    static constexpr int64_t kChunk = 65536;

    void Convert(uint32_t n, double* out) const {
        if (sampleBytes == 2) {
            for (uint32_t i = 0; i < n; ++i) {
                int16_t v;
                std::memcpy(&v, raw.data() + 2 * size_t{i}, sizeof v);
                out[i] = v;
            }
        } else {
            for (uint32_t i = 0; i < n; ++i) {
                float v;
                std::memcpy(&v, raw.data() + 4 * size_t{i}, sizeof v);
                out[i] = v;
            }
        }
    }

    SoundStream& stream;
    uint32_t sampleBytes = 0;
    uint32_t streamLength = 0;
    int64_t streamPosition = -1;
    std::vector<uint8_t> raw;
};

// Applies the pre-emphasis filter in place, x[n] - c x[n-1], leaving the
// first sample as it is (the sample before a frame counts as 0).
void PreEmphasise(double* x, uint32_t n, double coefficient) {
    if (coefficient == 0.0) {
        return;
    }
    for (uint32_t i = n; i-- > 1;) {
        x[i] -= coefficient * x[i - 1];
    }
}

}  // namespace

void PreEmphasiseFrame(double* x, uint32_t n, double coefficient) {
    PreEmphasise(x, n, coefficient);
}

namespace {

// The plain FFT spectrogram row.
class FftKernel : public SpectrogramAnalyzer::FrameKernel {
public:
    FftKernel(const dsp::RealFftPlan* plan_, uint32_t N_, double preEmphasis_)
        : plan(plan_), N(N_), preEmphasis(preEmphasis_) {}

    void ComputeRow(double* windowed, uint32_t L, FrameScratch& scratch,
                    float* row) const override {
        PreEmphasise(windowed, L, preEmphasis);
        std::fill(windowed + L, windowed + N, 0.0);
        dsp::ExecuteRealForwardFft(plan, windowed, scratch.spectrum);
        const uint32_t bins = N / 2;
        dsp::PowerSpectrumDb(scratch.spectrum, scratch.levels, bins);
        for (uint32_t k = 0; k < bins; ++k) {
            row[k] = static_cast<float>(scratch.levels[k]);
        }
    }

private:
    const dsp::RealFftPlan* plan;
    uint32_t N;
    double preEmphasis;
};

FrameScratch& ThreadScratch() {
    thread_local FrameScratch scratch;
    return scratch;
}

}  // namespace

FrameScratch::~FrameScratch() {
    dsp::FreeVector(work);
    dsp::FreeVector(spectrum);
    dsp::FreeVector(levels);
    dsp::FreeVector(correlation);
    dsp::FreeVector(coefficients);
}

bool FrameScratch::Reserve(uint32_t N, uint32_t L, uint32_t order) {
    const uint32_t wantedWork = std::max(N, L);
    if (wantedWork > capacityWork) {
        dsp::FreeVector(work);
        work = dsp::AllocReal(wantedWork);
        capacityWork = work == nullptr ? 0 : wantedWork;
    }
    if (N > capacityN) {
        dsp::FreeVector(spectrum);
        dsp::FreeVector(levels);
        spectrum = dsp::AllocComplex(size_t{N} / 2 + 1);
        levels = dsp::AllocReal(size_t{N} / 2 + 1);
        capacityN = spectrum == nullptr || levels == nullptr ? 0 : N;
    }
    if (order + 1 > capacityOrder) {
        dsp::FreeVector(correlation);
        dsp::FreeVector(coefficients);
        correlation = dsp::AllocReal(size_t{order} + 1);
        coefficients = dsp::AllocReal(size_t{order} + 1);
        capacityOrder = correlation == nullptr || coefficients == nullptr ? 0 : order + 1;
    }
    return capacityWork >= wantedWork && capacityN >= N && capacityOrder >= order + 1;
}

void SpectrogramAnalyzer::SetFrameShift(double seconds) {
    frameShiftSeconds = seconds;
    frameShiftCount.reset();
}

void SpectrogramAnalyzer::SetWindowLength(double seconds) {
    windowSeconds = seconds;
    windowCount.reset();
}

void SpectrogramAnalyzer::SetFrameShiftSamples(uint32_t samples) {
    frameShiftCount = samples;
}

void SpectrogramAnalyzer::SetWindowSamples(uint32_t samples) {
    windowCount = samples;
}

void SpectrogramAnalyzer::ClearProgressCallbacks() {
    progress = std::make_unique<CallbackContainer<ProgressCallbackParams>>();
}

void SpectrogramAnalyzer::Report(uint32_t done, uint32_t total) {
    ProgressCallbackParams params;
    params.phase = 0;
    params.total = total;
    params.done = done;
    progress->Fire(params);
}

SpectrogramAnalyzer::Framing SpectrogramAnalyzer::FramingAt(uint32_t rate,
                                                            uint32_t countRate) const {
    // Counts given for another rate scale in whole samples, in 64 bits.
    auto scaled = [&](uint32_t count) {
        return countRate == 0 || countRate == rate
                   ? count
                   : static_cast<uint32_t>(uint64_t{count} * rate / countRate);
    };
    Framing framing;
    framing.shift =
        frameShiftCount ? scaled(*frameShiftCount) : SecondsToSamples(frameShiftSeconds, rate);
    framing.windowSamples =
        windowCount ? scaled(*windowCount) : SecondsToSamples(windowSeconds, rate);
    return framing;
}

std::unique_ptr<SpectrogramResult> SpectrogramAnalyzer::Analyze(SoundStream* stream, uint32_t start,
                                                                uint32_t length) {
    SpectrogramResultSink sink;
    if (!Analyze(stream, start, length, sink)) {
        return nullptr;
    }
    return sink.Take();
}

const dsp::RealFftPlan* SpectrogramAnalyzer::PrepareTransform(uint32_t rate,
                                                              SpectrogramLayout& layout) const {
    if (pointCount < 2 || pointCount % 2 != 0) {
        return nullptr;
    }
    layout.maxFrequency = rate / 2;
    layout.binCount = pointCount / 2;
    return dsp::PrepareRealForwardFft(pointCount);
}

bool SpectrogramAnalyzer::Analyze(SoundStream* stream, uint32_t start, uint32_t length,
                                  SpectrogramSink& sink) {
    cancelled = false;
    if (stream == nullptr) {
        return false;
    }
    const uint32_t rate = stream->GetFormat().GetSamplingRate();
    const Framing framing = FramingAt(rate, rate);
    SpectrogramLayout layout;
    const dsp::RealFftPlan* plan = PrepareTransform(rate, layout);
    if (plan == nullptr || framing.windowSamples > pointCount) {
        return false;
    }
    layout.frameShift = framing.shift;
    layout.frameStep = framing.shift;
    const FftKernel kernel(plan, pointCount, preEmphasis);
    return RunFrames(*stream, start, length, framing, layout, kernel, sink);
}

bool SpectrogramAnalyzer::RunFrames(SoundStream& stream, uint32_t start, uint32_t length,
                                    const Framing& framing, SpectrogramLayout layout,
                                    const FrameKernel& kernel, SpectrogramSink& sink) {
    const uint32_t shift = framing.shift;
    const uint32_t L = framing.windowSamples;
    SampleReader reader(stream);
    if (shift == 0 || L == 0 || !reader.Open()) {
        return false;
    }
    // The range, clamped to the stream as the frame cutter does.
    const uint32_t streamLength = stream.GetLength();
    if (start >= streamLength) {
        return false;
    }
    if (length == 0 || uint64_t{start} + length > streamLength) {
        length = streamLength - start;
    }
    const uint32_t frameCount = static_cast<uint32_t>((uint64_t{length} + shift - 1) / shift);
    layout.frameCount = frameCount;
    const uint32_t bins = layout.binCount;

    std::vector<double> window(L, 1.0);
    if (windowType != WindowType::Rectangular && !FillWindow(windowType, window.data(), L)) {
        return false;
    }
    if (!sink.Begin(layout)) {
        return false;
    }

    // Overlapping frames are read as one stretch; frames with gaps between
    // them one by one, so a long range drawn in few columns reads only what
    // it analyses.
    const bool contiguous = shift <= L;
    const uint64_t samplesPerFrame = contiguous ? shift : L;
    const uint32_t batchFrames = static_cast<uint32_t>(std::clamp<uint64_t>(
        std::min(kBatchSamples / samplesPerFrame, kBatchLevels / std::max(bins, 1u)),
        kFramesPerTask, kMaxBatchFrames));
    // The batch buffers live with the analyzer, so repeated redraws reuse
    // their pages instead of faulting in new ones.
    std::vector<double>& samples = batchSamples;
    std::vector<float>& rows = batchRows;
    const int64_t firstSample = int64_t{start} - L / 2;

    Report(0, frameCount);
    for (uint32_t first = 0; first < frameCount; first += batchFrames) {
        if (cancelled) {
            return false;
        }
        const uint32_t count = std::min(batchFrames, frameCount - first);
        const int64_t batchStart = firstSample + int64_t{first} * shift;
        uint64_t stride = contiguous ? shift : L;
        try {
            samples.resize(contiguous ? size_t{count - 1} * shift + L : size_t{count} * L);
            rows.resize(size_t{count} * bins);
        } catch (const std::bad_alloc&) {
            return false;
        }
        if (contiguous) {
            if (!reader.Read(batchStart, static_cast<uint32_t>(samples.size()), samples.data())) {
                return false;
            }
        } else {
            for (uint32_t i = 0; i < count; ++i) {
                if (!reader.Read(batchStart + int64_t{i} * shift, L, samples.data() + i * stride)) {
                    return false;
                }
            }
        }

        std::atomic<bool> failed{false};
        const size_t tasks = WorkerPool::PartCount(count, kFramesPerTask);
        auto task = [&](size_t index) {
            FrameScratch& scratch = ThreadScratch();
            if (!scratch.Reserve(pointCount, L, kernel.Order())) {
                failed = true;
                return;
            }
            const size_t end = WorkerPool::PartEnd(index, count, kFramesPerTask);
            for (size_t i = WorkerPool::PartBegin(index, kFramesPerTask); i < end; ++i) {
                const double* frame = samples.data() + i * stride;
                for (uint32_t n = 0; n < L; ++n) {
                    scratch.work[n] = frame[n] * window[n];
                }
                kernel.ComputeRow(scratch.work, L, scratch, rows.data() + i * bins);
            }
        };
        auto pump = [&](size_t done, size_t) {
            Report(first + static_cast<uint32_t>(std::min<size_t>(done * kFramesPerTask, count)),
                   frameCount);
            return !cancelled.load();
        };
        if (!WorkerPool::Shared().ParallelFor(tasks, task, pump) || failed || cancelled) {
            return false;
        }
        sink.Rows(first, count, rows.data());
    }
    Report(frameCount, frameCount);
    return true;
}
