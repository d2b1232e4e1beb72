#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

// The numeric kernels of the editor's process and filter menus. Each works
// in place on the 16-bit samples of one channel, in time order. Results are
// computed in double (or 64-bit) arithmetic, truncated toward zero and
// saturated at 16 bits: an overload clips at full scale instead of wrapping
// round to a click of the opposite sign.
//
// The kernels that need no neighbours take a stride (samples from one value
// of the channel to the next), so that they work on one channel of
// interleaved stereo in place: sample i is samples[i * stride].
namespace SignalKernel {

// Ramps the samples up from 0 (factor i/n) or down to 1/n of their value.
void FadeIn(int16_t* samples, uint32_t count, uint32_t stride = 1);
void FadeOut(int16_t* samples, uint32_t count, uint32_t stride = 1);

void Silence(int16_t* samples, uint32_t count, uint32_t stride = 1);
void Reverse(int16_t* samples, uint32_t count, uint32_t stride = 1);
// Negative samples become 0.
void Rectify(int16_t* samples, uint32_t count, uint32_t stride = 1);

void Add(int16_t* samples, uint32_t count, int32_t constant, uint32_t stride = 1);
void Subtract(int16_t* samples, uint32_t count, int32_t constant, uint32_t stride = 1);
void Multiply(int16_t* samples, uint32_t count, double factor, uint32_t stride = 1);
// False, with the samples unchanged, for a factor of 0.
bool Divide(int16_t* samples, uint32_t count, double factor, uint32_t stride = 1);

// Scales the samples so that the largest magnitude becomes `target`; a
// silent array, or one already at the target, is left as it is.
void Normalize(int16_t* samples, uint32_t count, int32_t target, uint32_t stride = 1);

// The taper: a head ramp from the start factor to the top factor, the
// middle multiplied by the top factor and a tail ramp from the top factor
// to the end factor (walked from the last sample backward). `function` is
// "Linear", "Parabola" (any case), "Sine" or "Sinc"; any other name is
// linear. Head and tail lengths are in frames; when they overlap, the
// overlapping samples get both ramps and there is no middle.
struct TaperParams {
    std::string function = "Sinc";
    double startFactor = 1.0;
    double endFactor = 1.0;
    double topFactor = 0.5;
    uint32_t headFrames = 0;
    uint32_t tailFrames = 0;
};
void Taper(int16_t* samples, uint32_t count, const TaperParams& params, uint32_t stride = 1);
// The ramp value at x of a ramp of length L from a (x = 0) to b (x = L).
double TaperRamp(const std::string& function, double a, double b, double L, double x);

// Moving average: output i is the sum over m of v[i + width/2 - m] w[m]
// with the normalised window of that name ("HANNING", "HAMMING", "BLACKMAN", "BARTLETT", "SINC";
// any other name is rectangular), samples outside the array counting as 0, every sum using the
// samples as they were. The weights are always finite: a window that sums to 0 becomes a plain
// average. Long arrays are split into fixed blocks over the worker pool; each output keeps its own
// order of summation, so the result does not depend on the number of cores. False (samples
// unchanged) for a width of 0, when memory runs out or when `cancel` was set; progress is not
// reported.
// `progress`, when given, hears (done, count) on the calling thread while
// the blocks run.
bool MovingAverage(int16_t* samples, uint32_t count, const std::string& window, uint32_t width,
                   const std::atomic<bool>* cancel = nullptr, uint32_t stride = 1,
                   const std::function<void(uint64_t done, uint64_t total)>& progress = {});

// v[i] - a v[i-1] with the samples as they were and v[-1] = 0.
void PreEmphasis(int16_t* samples, uint32_t count, double factor, uint32_t stride = 1);
// s = a s + v[i] from s = 0; s itself is kept in double and not truncated,
// only the stored value saturates, so a factor of 1.00 stays bounded.
void DeEmphasis(int16_t* samples, uint32_t count, double factor, uint32_t stride = 1);

// A value truncated toward zero and saturated to 16 bits (NaN gives 0).
// Inline and free of branches, so the kernels' loops vectorise: compared in
// double first, since converting an out-of-range double is undefined.
inline int16_t Store(double value) {
    double v = value < -32768.0 ? -32768.0 : value;  // NaN passes both tests
    v = v > 32767.0 ? 32767.0 : v;
    return static_cast<int16_t>(static_cast<int32_t>(v == v ? v : 0.0));
}
inline int16_t Store(int64_t value) {
    return static_cast<int16_t>(value < -32768 ? -32768 : (value > 32767 ? 32767 : value));
}

}  // namespace SignalKernel
