#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Analysis/Window.h"
#include "Engine/Convert/SoundConvertExecuter.h"
#include "Engine/Stream/Callback.h"
#include "Engine/Stream/SoundStream.h"

// The short-time power of consecutive frames, in dB relative to full scale;
// -infinity for a frame with no energy.
struct PowerResult {
    double frameShiftSeconds = 0.0;
    std::vector<float> values;
};

// Measures the power of a one-channel stream frame by frame: frame i is
// centred on start + i x shift, windowed, and its mean square Σy²/L taken
// in dB re full scale (16-bit samples: 20·log10(32768) dB; float samples:
// 0 dB). The shift and the window length are whole samples of the durations.
class PowerAnalyzer {
public:
    static constexpr double kDefaultFrameShiftSeconds = 0.02;
    static constexpr double kDefaultWindowSeconds = 0.02;

    void SetFrameShift(double seconds) { frameShiftSeconds = seconds; }
    void SetWindowLength(double seconds) { windowSeconds = seconds; }
    void SetWindowType(WindowType type) { windowType = type; }
    double GetFrameShift() const { return frameShiftSeconds; }
    double GetWindowLength() const { return windowSeconds; }
    WindowType GetWindowType() const { return windowType; }

    // Progress is (0, frames, frames done), before each frame and at the end.
    void AddProgressCallback(const Callback<ProgressCallbackParams>& callback) {
        progress.Add(callback);
    }
    void RemoveProgressCallback(const Callback<ProgressCallbackParams>& callback) {
        progress.Remove(callback);
    }
    // Stops a running Analyze before its next frame; it then has no result.
    // Safe from a progress callback.
    void Cancel() { cancelled = true; }

    // The power of the frames of [start, start + length) (a length of 0 or
    // past the end runs to the end). Null for a stream of more than one
    // channel or of samples other than 16-bit integers and 32-bit floats, a
    // shift or window shorter than one sample, a failed read, or a cancel.
    std::unique_ptr<PowerResult> Analyze(SoundStream* stream, uint32_t start, uint32_t length);

private:
    double frameShiftSeconds = kDefaultFrameShiftSeconds;
    double windowSeconds = kDefaultWindowSeconds;
    WindowType windowType = WindowType::Hanning;
    CallbackContainer<ProgressCallbackParams> progress;
    std::atomic<bool> cancelled{false};
};

// 10·log10(mean square) - fullScaleDb, and -infinity for a mean of 0.
float PowerLevelDb(double meanSquare, double fullScaleDb);
