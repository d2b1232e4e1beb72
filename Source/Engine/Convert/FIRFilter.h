#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "Engine/Convert/SoundConvertExecuter.h"
#include "Engine/Stream/Callback.h"

// The taps of a linear-phase FIR low-pass or high-pass filter designed by the
// window method with a Kaiser window. The length follows Kaiser's estimate
// from the pass-band ripple and the stop-band attenuation; it is always odd,
// so the filter has a centre tap and an integer delay of HalfLength().
class FIRFilterCoefficients {
public:
    enum Type : int32_t { LowPass = 1, HighPass = 2 };

    // Designs beyond this many taps are refused; they would not fit any
    // phase table or block the system works with.
    static constexpr int64_t kMaxTaps = int64_t{1} << 24;

    FIRFilterCoefficients() = default;
    // Frequencies in Hz. A design that cannot be made (see EstimateLength,
    // or an unknown type) has no taps.
    FIRFilterCoefficients(int32_t type, double fs, double passEdge, double stopEdge,
                          double rippleDb, double attenuationDb);

    // Kaiser's estimate of the number of taps, made odd; 0 when the
    // transition width |stopEdge - passEdge| is 0 or not below fs, when the
    // ripple or the attenuation is not positive, when a value is not finite,
    // or when the length would pass kMaxTaps.
    static int64_t EstimateLength(double fs, double passEdge, double stopEdge, double rippleDb,
                                  double attenuationDb);

    int32_t Count() const { return static_cast<int32_t>(taps.size()); }
    const double* Taps() const { return taps.data(); }
    int32_t HalfLength() const { return taps.empty() ? 0 : (Count() - 1) / 2; }

private:
    std::vector<double> taps;
};

// Applies a linear-phase FIR filter to a block of 16-bit samples without
// shifting it: output k is centred on input k, and samples outside the block
// count as 0. Results are truncated toward zero and saturate at 16 bits.
//
// Short filters are summed directly with the symmetric taps folded; longer
// ones are convolved block by block through the FFT (overlap-save). The two
// agree within one unit of the last place after truncation.
class FIRFilter {
public:
    // Filters up to this many taps are summed directly.
    static constexpr int32_t kDirectMaxTaps = 96;
    // Progress is reported after at least this many outputs, and at the end.
    static constexpr uint32_t kProgressStep = 16384;

    FIRFilter() = default;
    FIRFilter(const FIRFilter&) = delete;
    FIRFilter& operator=(const FIRFilter&) = delete;

    void SetCoefficients(const FIRFilterCoefficients& c) { coefficients = c; }
    const FIRFilterCoefficients& GetCoefficients() const { return coefficients; }

    // Filters n samples of `in` into `out`; the two may be the same buffer.
    // False without coefficients, for null buffers, when memory runs out or
    // when cancelled (out is then partly written). Progress callbacks receive
    // (0, n, outputs done).
    bool Apply(uint32_t n, const int16_t* in, int16_t* out);

    void AddProgressCallback(const Callback<ProgressCallbackParams>& callback);
    void RemoveProgressCallback(const Callback<ProgressCallbackParams>& callback);
    // Asks a running Apply to stop at its next progress report.
    void Cancel() { cancelRequested = true; }
    bool WasCancelled() const { return cancelRequested; }

    // The plain sum of every tap, one output at a time: the definition the
    // fast paths are checked against.
    static void ApplyReference(const FIRFilterCoefficients& c, uint32_t n, const int16_t* in,
                               int16_t* out);

private:
    bool ApplyDirect(uint32_t n, const int16_t* in, int16_t* out);
    bool ApplyFft(uint32_t n, const int16_t* in, int16_t* out);
    // Fires the callbacks; false when a cancel was asked for.
    bool Report(uint32_t n, uint32_t done);

    FIRFilterCoefficients coefficients;
    CallbackContainer<ProgressCallbackParams> callbacks;
    std::atomic<bool> cancelRequested{false};
};

// A filter sum truncated toward zero and saturated to 16 bits.
int16_t SaturateSample16(double value);
