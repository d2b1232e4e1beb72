// A redraw of a 1920 x 400 spectrogram display (automatic: one frame per
// column at most) for displayed ranges from one second to the whole of a
// ten-minute 44.1 kHz sound; goal 30 ms or less for any range. The LPC
// display is timed after its first run, which makes the 11025 Hz copy.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "Engine/Stream/SoundMemoryStream.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"
#include "View/Spectrogram.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kSamples = kRate * 600;

Wave& Document() {
    static Wave wave;
    static bool filled = false;
    if (!filled) {
        std::vector<int16_t> s(kSamples);
        std::mt19937 generator(1);
        std::normal_distribution<double> noise(0.0, 300.0);
        for (uint32_t i = 0; i < kSamples; ++i) {
            const double t = static_cast<double>(i % (kRate * 10)) / kRate;
            s[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * (200 + 300 * t) * t) +
                                        noise(generator));
        }
        const SoundFormat format = WorkingFormat(1, kRate);
        wave.NewSound(format);
        SoundMemoryStream stream(s.data(), kSamples, format);
        wave.BeginUpdate();
        wave.GetData().InsertFrom(stream, 0, 0);
        wave.EndUpdate();
        filled = true;
    }
    return wave;
}

template <typename View>
void Redraw(benchmark::State& state, uint32_t windowMs) {
    View view(&Document());
    view.SetAutomatic(true);
    view.SetWindowMs(windowMs);
    view.SetBand(0, 8000);
    const uint32_t length = static_cast<uint32_t>(state.range(0)) * kRate;
    const Scope scope(kSamples / 2 - length / 2, length);
    view.Analyze(scope, 1920, 400);  // a first run (the LPC copy is made here)
    for (auto _ : state) {
        if (!view.Analyze(scope, 1920, 400)) {
            state.SkipWithError("analysis failed");
            return;
        }
    }
}

void BM_RedrawNarrowBand(benchmark::State& state) {
    Redraw<TFFTSpectrogram>(state, 20);
}
void BM_RedrawWideBand(benchmark::State& state) {
    Redraw<TFFTSpectrogram>(state, 5);
}
void BM_RedrawLpc(benchmark::State& state) {
    Redraw<TLPCSpectrogram>(state, 25);
}

// Seconds displayed.
BENCHMARK(BM_RedrawNarrowBand)
    ->Arg(1)
    ->Arg(10)
    ->Arg(60)
    ->Arg(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RedrawWideBand)
    ->Arg(1)
    ->Arg(10)
    ->Arg(60)
    ->Arg(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RedrawLpc)
    ->Arg(1)
    ->Arg(10)
    ->Arg(60)
    ->Arg(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
