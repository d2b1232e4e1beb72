#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Analysis/Window.h"
#include "Engine/Convert/SoundConvertExecuter.h"
#include "Engine/Stream/Callback.h"
#include "Engine/Stream/SoundStream.h"

// One formant of one frame; (0, 0) means no formant.
struct tag_formantResult {
    float frequency = 0.0f;  // Hz
    float bandwidth = 0.0f;  // Hz
};

// The formants of a run over one stretch, row k for the frame centred k
// frame shifts after the stretch's start.
struct FormantTrackingResult {
    uint32_t frameCount = 0;
    uint32_t coefficientCount = 0;    // p + 1
    uint32_t formantCount = 0;        // p / 2
    std::vector<float> coefficients;  // frameCount x (p + 1): a[0..p] of each frame
    std::vector<float> frequencies;   // frameCount x (p / 2)
    std::vector<float> bandwidths;    // frameCount x (p / 2)
    std::vector<float> errors;        // frameCount: the normalised prediction error
};

// The formants of one frame as FormantTracking computes them.
struct FormantFrame {
    std::vector<double> coefficients;  // a[0..p]
    std::vector<double> frequencies;   // p / 2, ascending, (0, 0) after the last formant
    std::vector<double> bandwidths;
    double error = 0.0;
    bool rootsFailed = false;  // the root finder did not converge: no formants
};

// Estimates formants frame by frame from the roots of the prediction
// polynomial of a windowed, pre-emphasised frame. Each frame is decided by
// itself: F1 of a frame is simply its lowest qualifying resonance.
class FormantTracking {
public:
    static constexpr double kDefaultFrameShiftSeconds = 0.005;
    static constexpr double kDefaultWindowSeconds = 0.025;
    static constexpr uint32_t kDefaultOrder = 16;
    static constexpr double kDefaultMaxBandwidthHz = 250.0;
    static constexpr double kDefaultPreEmphasis = 0.98;
    // A resonance at or below 1 Hz, or narrower than 1 Hz, is a numerical
    // artefact of a root on the real axis or on the unit circle.
    static constexpr double kMinResonanceHz = 1.0;

    void SetFrameShiftSeconds(double value) { frameShiftSeconds = value; }
    void SetWindowSeconds(double value) { windowSeconds = value; }
    // The even-index rule below takes one root of each conjugate pair only
    // when the order is even, so an odd order is lowered by one (to at least 2).
    void SetOrder(uint32_t value) { order = EvenOrder(value); }
    void SetMaxBandwidth(double hz) { maxBandwidth = hz; }
    void SetPreEmphasis(double value) { preEmphasis = value; }
    void SetWindowType(WindowType value) { windowType = value; }
    void SetLagBandwidth(double hz) { lagBandwidth = hz; }
    double GetFrameShiftSeconds() const { return frameShiftSeconds; }
    double GetWindowSeconds() const { return windowSeconds; }
    uint32_t GetOrder() const { return order; }
    double GetMaxBandwidth() const { return maxBandwidth; }
    double GetPreEmphasis() const { return preEmphasis; }
    WindowType GetWindowType() const { return windowType; }
    double GetLagBandwidth() const { return lagBandwidth; }

    static uint32_t EvenOrder(uint32_t p) { return p < 2 ? 2 : p & ~1u; }

    void AddProgressCallback(const Callback<ProgressCallbackParams>& callback) {
        progress.Add(callback);
    }
    void RemoveProgressCallback(const Callback<ProgressCallbackParams>& callback) {
        progress.Remove(callback);
    }
    // Stops a running Analyze before its next frame; it then returns none.
    void Cancel() { cancelled = true; }

    // The formants of the frames centred every truncate(fs x shift) samples
    // from `start` over [start, start + length) of a one-channel 16-bit or
    // float stream. Null on a stream that cannot be framed, an allocation
    // failure or a cancel.
    std::unique_ptr<FormantTrackingResult> Analyze(SoundStream& stream, uint32_t start,
                                                   uint32_t length);

    // The formants of one frame of `length` samples, already windowed, at the
    // sampling rate fs. `work` is scratch the caller keeps between frames.
    void AnalyzeFrame(const double* windowed, uint32_t length, double fs, std::vector<double>& work,
                      FormantFrame& frame) const;

private:
    double frameShiftSeconds = kDefaultFrameShiftSeconds;
    double windowSeconds = kDefaultWindowSeconds;
    uint32_t order = kDefaultOrder;
    double maxBandwidth = kDefaultMaxBandwidthHz;
    double preEmphasis = kDefaultPreEmphasis;
    WindowType windowType = WindowType::Hanning;
    double lagBandwidth = 0.0;
    CallbackContainer<ProgressCallbackParams> progress;
    std::atomic<bool> cancelled{false};
};
