#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Analysis/FrameGrid.h"
#include "Engine/Convert/SoundConvertExecuter.h"
#include "Engine/Stream/Callback.h"
#include "Engine/Stream/SoundStream.h"
#include "Platform/Dsp/SignalLibrary.h"

// One estimated frame: the F0 in Hz (-1 when the frame could not be
// searched) and the score of the winning lag.
struct FZeroValue {
    float f0 = 0.0f;
    float score = 0.0f;
};

struct FZeroResult {
    double frameShiftSeconds = 0.0;
    std::vector<FZeroValue> values;
};

// The lags an F0 search tries: Lmin = fs / maxHz to Lmax - 1, Lmax = fs /
// minHz (integer division), over frames of 2 x Lmax samples.
struct FZeroLagRange {
    uint32_t minLag = 0;
    uint32_t maxLag = 0;

    static FZeroLagRange For(uint32_t samplingRate, uint32_t minHz, uint32_t maxHz);
    // A search needs 1 <= Lmin < Lmax: a lag of 0 would give an infinite F0,
    // and an empty interval (a band of zero height) tries no lag at all.
    bool IsSearchable() const { return minLag >= 1 && minLag < maxLag; }
    uint32_t FrameLength() const { return 2 * maxLag; }
};

// Scores every lag of a frame and keeps the best: the Pearson correlation
// of the frame with itself shifted by the lag, plus a small bias towards
// short lags. Keeps the transform and the sums between frames, so one
// estimator serves one thread.
class FZeroFrameEstimator {
public:
    // The score's lag term: 0.00008 x fs / lag, so that an octave-down
    // candidate of equal correlation never wins.
    static constexpr double kShortLagBias = 0.00008;
    // A window whose variance is below this share of its energy counts as
    // constant, so that rounding in the fast sums never turns a flat frame
    // into a correlated one.
    static constexpr double kRelativeVarianceFloor = 1e-13;
    // The score the search starts from; any lag beats it.
    static constexpr double kInitialScore = -10.0;

    FZeroFrameEstimator(const FZeroLagRange& range, uint32_t samplingRate);
    ~FZeroFrameEstimator();
    FZeroFrameEstimator(const FZeroFrameEstimator&) = delete;
    FZeroFrameEstimator& operator=(const FZeroFrameEstimator&) = delete;

    // False when the transform or its buffers could not be had.
    bool IsValid() const { return valid; }

    // Estimates two frames of FrameLength() samples at once (one transform
    // carries both); `second` may be null.
    void EstimatePair(const double* first, const double* second, FZeroValue& firstValue,
                      FZeroValue& secondValue);

    // The definition, one lag at a time with the plain sums; the fast path
    // is checked against it.
    static FZeroValue EstimateReference(const double* frame, const FZeroLagRange& range,
                                        uint32_t samplingRate);

private:
    void PickBestLag(const double* frame, const double* products, FZeroValue& value);

    FZeroLagRange range;
    uint32_t samplingRate;
    uint32_t frameLength;
    uint32_t transformSize = 0;
    const dsp::FftPlan* plan = nullptr;
    Complex* work = nullptr;
    std::vector<double> lagProducts[2];  // sum of x[i] x[i + lag], by lag
    std::vector<double> sums;            // prefix sums of x
    std::vector<double> squares;         // prefix sums of x squared
    bool valid = false;
};

// Estimates F0 frame by frame with a normalised autocorrelation search over
// unwindowed frames of 2 x Lmax samples. Frames are spread over the worker
// pool in fixed parts, so the results do not depend on the core count.
class FZeroAnalyzer {
public:
    static constexpr double kDefaultFrameShiftSeconds = 0.01;
    static constexpr uint32_t kDefaultMinHz = 100;
    static constexpr uint32_t kDefaultMaxHz = 400;
    // Frames per task of the worker pool.
    static constexpr uint32_t kFramesPerTask = 32;

    void SetFrameShift(double seconds) { frameShiftSeconds = seconds; }
    void SetMinHz(uint32_t hz) { minHz = hz; }
    void SetMaxHz(uint32_t hz) { maxHz = hz; }
    double GetFrameShift() const { return frameShiftSeconds; }
    uint32_t GetMinHz() const { return minHz; }
    uint32_t GetMaxHz() const { return maxHz; }

    // Progress is (0, frames, frames done), from the calling thread.
    void AddProgressCallback(const Callback<ProgressCallbackParams>& callback) {
        progress.Add(callback);
    }
    void RemoveProgressCallback(const Callback<ProgressCallbackParams>& callback) {
        progress.Remove(callback);
    }
    // Stops a running analysis; it then has no result. Safe from a progress
    // callback.
    void Cancel() { cancelled = true; }

    // Frames centred on start + i x truncate(fs x frameShift) over [start,
    // start + length) of a one-channel stream of 16-bit or float samples (a
    // length of 0 or past the end runs to the end). Null when minHz or maxHz
    // is 0 or maxHz < minHz, for a shift below one sample, another stream
    // format, a failed read, or a cancel.
    std::unique_ptr<FZeroResult> Analyze(SoundStream* stream, uint32_t start, uint32_t length);

    // Frames first .. first + count - 1 of `grid` over 16-bit samples in
    // memory: samples[i] is sample dataStart + i of the sound, and positions
    // outside what is given are 0. Null as Analyze.
    std::unique_ptr<FZeroResult> AnalyzeGridFrames(const int16_t* samples, uint32_t dataStart,
                                                   uint32_t sampleCount, const FrameGrid& grid,
                                                   uint32_t first, uint32_t count);
    // The listed frames of `grid`, in the order listed; one value each.
    std::unique_ptr<FZeroResult> AnalyzeGridFrameList(const int16_t* samples, uint32_t dataStart,
                                                      uint32_t sampleCount, const FrameGrid& grid,
                                                      const std::vector<uint32_t>& frames);

private:
    template <typename Sample, typename CentreOf>
    std::unique_ptr<FZeroResult> RunFrames(const Sample* samples, int64_t dataStart,
                                           int64_t dataEnd, uint32_t samplingRate, uint32_t count,
                                           const CentreOf& centreOf);
    bool ParametersValid() const { return minHz > 0 && maxHz > 0 && maxHz >= minHz; }

    double frameShiftSeconds = kDefaultFrameShiftSeconds;
    uint32_t minHz = kDefaultMinHz;
    uint32_t maxHz = kDefaultMaxHz;
    CallbackContainer<ProgressCallbackParams> progress;
    std::atomic<bool> cancelled{false};
};
