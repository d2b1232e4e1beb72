#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Engine/Analysis/SpectrogramResult.h"
#include "Engine/Analysis/Window.h"
#include "Engine/Convert/SoundConvertExecuter.h"
#include "Engine/Stream/Callback.h"
#include "Engine/Stream/SoundStream.h"
#include "Platform/Dsp/Complex.h"
#include "Platform/Dsp/SignalLibrary.h"

struct FrameScratch;

// The FFT spectrogram of one channel: frames of L samples every `shift`
// samples (frame i centred on start + i * shift, as SoundStreamWindowing
// cuts them), each windowed, pre-emphasised (the frame's first sample keeps
// its value), zero-padded to N points and transformed; a row holds
// 10*log10|X[k]|^2 for the N/2 bins k = 0 .. N/2 - 1, unscaled, with the DSP
// layer's finite floor for a power of 0.
//
// Frames are independent, so a run splits them into fixed blocks of frames
// shared out over the process-wide WorkerPool: the rows are the same on any
// machine. Samples are read on the calling thread, which also reports
// progress (phase 0, total = frames of the run, done = frames finished) and
// stops when Cancel is called, from a progress observer or another thread.
class SpectrogramAnalyzer {
public:
    SpectrogramAnalyzer() = default;
    SpectrogramAnalyzer(const SpectrogramAnalyzer&) = delete;
    SpectrogramAnalyzer& operator=(const SpectrogramAnalyzer&) = delete;
    virtual ~SpectrogramAnalyzer() = default;

    // Shift and window in seconds, truncated to samples at the stream's rate
    // when a run starts. Each clears the sample count set below.
    void SetFrameShift(double seconds);
    void SetWindowLength(double seconds);
    // Shift and window as exact counts of samples of the stream given to
    // Analyze: callers that think in samples pass them this way, because a
    // count sent through seconds can come back one short (15 samples at
    // 11025 Hz are 14.99999... samples of 1/11025 s).
    void SetFrameShiftSamples(uint32_t samples);
    void SetWindowSamples(uint32_t samples);
    void SetPointCount(uint32_t N) { pointCount = N; }
    void SetPreEmphasis(double coefficient) { preEmphasis = coefficient; }
    void SetWindowType(WindowType type) { windowType = type; }
    uint32_t GetPointCount() const { return pointCount; }

    void AddProgressCallback(const Callback<ProgressCallbackParams>& callback) {
        progress->Add(callback);
    }
    void ClearProgressCallbacks();
    // Stops the run in progress, which then fails; the next run clears it.
    void Cancel() { cancelled = true; }
    bool IsCancelled() const { return cancelled; }

    // The rows of [start, start + length) of a one-channel 16-bit or float
    // stream (a length of 0 or one past the end means to its end). Null for
    // another sample type, a shift or window of 0 samples, a window longer
    // than N, an N that is not even, no frames, a failed read, or a cancel.
    std::unique_ptr<SpectrogramResult> Analyze(SoundStream* stream, uint32_t start,
                                               uint32_t length);
    // The same rows handed to a sink in frame order instead of kept; false
    // (the sink having seen some rows) on any of the failures above.
    virtual bool Analyze(SoundStream* stream, uint32_t start, uint32_t length,
                         SpectrogramSink& sink);

    // What one run does to each frame: the samples of the frame, already
    // windowed, into one row of binCount levels. Called from the pool's
    // threads at once, each with its own scratch.
    class FrameKernel {
    public:
        virtual ~FrameKernel() = default;
        // The prediction order the kernel needs scratch for (0: none).
        virtual uint32_t Order() const { return 0; }
        virtual void ComputeRow(double* windowed, uint32_t L, FrameScratch& scratch,
                                float* row) const = 0;
    };

protected:
    struct Framing {
        uint32_t shift = 0;          // samples of the stream between frames
        uint32_t windowSamples = 0;  // L
    };
    // The shift and window of a run at `rate`, from the counts when set
    // (scaled by rate / countRate, truncated) or else from the seconds.
    Framing FramingAt(uint32_t rate, uint32_t countRate) const;

    // Reads, windows and transforms every frame of the range through the
    // kernel into the sink; `layout` arrives with everything but the frame
    // count set.
    bool RunFrames(SoundStream& stream, uint32_t start, uint32_t length, const Framing& framing,
                   SpectrogramLayout layout, const FrameKernel& kernel, SpectrogramSink& sink);
    void Report(uint32_t done, uint32_t total);
    // The transform of the run at `rate` (null for an N that is not even or
    // cannot be planned) and the layout's band: maxFrequency and binCount.
    const dsp::RealFftPlan* PrepareTransform(uint32_t rate, SpectrogramLayout& layout) const;

    double frameShiftSeconds = 0.02;
    double windowSeconds = 0.02;
    std::optional<uint32_t> frameShiftCount;
    std::optional<uint32_t> windowCount;
    uint32_t pointCount = 1024;
    double preEmphasis = 0.98;
    WindowType windowType = WindowType::Hanning;
    std::unique_ptr<CallbackContainer<ProgressCallbackParams>> progress =
        std::make_unique<CallbackContainer<ProgressCallbackParams>>();
    std::atomic<bool> cancelled{false};
    std::vector<double> batchSamples;  // the samples of the batch in hand
    std::vector<float> batchRows;      // its rows
};

// x[i] -= coefficient * x[i - 1] in place for i = n - 1 .. 1: the first
// sample keeps its value, as if the sample before the frame were 0.
void PreEmphasiseFrame(double* x, uint32_t n, double coefficient);

// Per-thread work buffers of the frame kernels, sized on first use: each
// worker transforms into its own buffers through the one shared plan.
struct FrameScratch {
    FrameScratch() = default;
    FrameScratch(const FrameScratch&) = delete;
    FrameScratch& operator=(const FrameScratch&) = delete;
    ~FrameScratch();

    // False when the transform buffers cannot be had.
    bool Reserve(uint32_t N, uint32_t L, uint32_t order);

    double* work = nullptr;          // max(L, N): the frame, then the transform input
    Complex* spectrum = nullptr;     // N/2 + 1 bins
    double* levels = nullptr;        // N/2 + 1 levels in dB
    double* correlation = nullptr;   // order + 1 lags
    double* coefficients = nullptr;  // order + 1 prediction coefficients

private:
    uint32_t capacityWork = 0;
    uint32_t capacityN = 0;
    uint32_t capacityOrder = 0;
};
