#pragma once

#include <atomic>
#include <cstdint>

#include "Engine/Convert/SoundConvertExecuter.h"
#include "Engine/Stream/Callback.h"

// The FIR low-pass and high-pass kernels of the editor's filter menu, which
// the F0 analysis also uses to low-pass its input. Frequencies are in Hz,
// ripple and stop-band gain in dB. The taps come from the Kaiser-window
// design; the output is centred on the input (no delay), samples outside the
// array count as 0, and sums are truncated and saturate at 16 bits instead of
// wrapping, so an overload never turns into a click of the opposite sign.
//
// False when the design cannot be made (the cutoff equal to the edge, a
// transition not below the sampling rate, a ripple or gain that is not
// positive), when memory runs out, or when a progress observer cancelled;
// the samples are then unchanged. Progress is reported as (0, count, done);
// when `cancel` is given and set, the filter stops at its next report.
//
// Sample i is samples[i * stride], so one channel of interleaved stereo is
// filtered in place. Long arrays are filtered in fixed segments (each with
// the half filter length of context on both sides) over the worker pool;
// the split depends on the count alone, so results are the same on every
// machine. Progress is then reported on the calling thread.
struct FilterKernelParams {
    uint32_t samplingRate = 0;
    double cutoffHz = 0.0;
    double edgeHz = 0.0;
    double rippleDb = 0.0;
    double gainDb = 0.0;
    const std::atomic<bool>* cancel = nullptr;
};

bool FilterLowpass(int16_t* samples, uint32_t count, const FilterKernelParams& params,
                   const Callback<ProgressCallbackParams>* progress = nullptr, uint32_t stride = 1);
bool FilterHighpass(int16_t* samples, uint32_t count, const FilterKernelParams& params,
                    const Callback<ProgressCallbackParams>* progress = nullptr,
                    uint32_t stride = 1);
