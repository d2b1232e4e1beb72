// The F0 estimator and the rectangle recalculation: one frame by the
// definition (the plain sums for every lag) against the transform path, and
// Recalculate of a one-second rectangle (goal: 50 ms or less) inside ten
// minutes of sound at 11025 and 44100 Hz.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "Engine/Analysis/FZeroAnalyzer.h"
#include "Engine/Analysis/FZeroPlotObject.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"

namespace {

std::vector<int16_t> Buzz(uint32_t rate, double seconds) {
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0.0, 300.0);
    std::vector<int16_t> s(static_cast<size_t>(rate * seconds));
    for (size_t i = 0; i < s.size(); ++i) {
        const double f0 = 120 + 40 * std::sin(2 * M_PI * 0.3 * i / rate);
        double v = 0;
        for (int h = 1; h * f0 < 1500; ++h) {
            v += std::sin(2 * M_PI * h * f0 * i / rate) / h;
        }
        s[i] = static_cast<int16_t>(std::clamp(v * 5000 + noise(random), -32768.0, 32767.0));
    }
    return s;
}

std::vector<double> Frame(uint32_t rate, uint32_t length) {
    const auto s = Buzz(rate, 0.2);
    return std::vector<double>(s.begin() + 1000, s.begin() + 1000 + length);
}

void BM_FrameByDefinition(benchmark::State& state) {
    const uint32_t rate = static_cast<uint32_t>(state.range(0));
    const FZeroLagRange range = FZeroLagRange::For(rate, 85, 450);
    const auto frame = Frame(rate, range.FrameLength());
    for (auto _ : state) {
        benchmark::DoNotOptimize(FZeroFrameEstimator::EstimateReference(frame.data(), range, rate));
    }
}

void BM_FrameByTransform(benchmark::State& state) {
    const uint32_t rate = static_cast<uint32_t>(state.range(0));
    const FZeroLagRange range = FZeroLagRange::For(rate, 85, 450);
    const auto frame = Frame(rate, range.FrameLength());
    FZeroFrameEstimator estimator(range, rate);
    FZeroValue a, b;
    for (auto _ : state) {
        estimator.EstimatePair(frame.data(), frame.data(), a, b);
        benchmark::DoNotOptimize(a);
    }
    state.SetItemsProcessed(2 * state.iterations());  // frames
}

void BM_RecalculateOneSecond(benchmark::State& state) {
    const uint32_t rate = static_cast<uint32_t>(state.range(0));
    Wave wave;
    wave.NewSound(WorkingFormat(1, rate));
    const auto samples = Buzz(rate, 600.0);
    wave.GetData().InsertSilence(0, 0, static_cast<uint32_t>(samples.size()));
    auto* s =
        reinterpret_cast<int16_t*>(static_cast<WaveEditableObject&>(wave.GetData()).Samples());
    std::copy(samples.begin(), samples.end(), s);
    FZeroPlotObject track;
    track.EnsureLayout(FZeroSoundLayout::Of(wave), false);
    float largest = 0;
    for (auto _ : state) {
        // One second (frames 30000 to 30099) searched from 85 to 450 Hz.
        track.Recalculate(wave, FZeroAnalysisSettings{}, 30000, 30099, 85, 450, nullptr, largest);
    }
}

}  // namespace

BENCHMARK(BM_FrameByDefinition)->Arg(11025)->Arg(22050)->Arg(44100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameByTransform)->Arg(11025)->Arg(22050)->Arg(44100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecalculateOneSecond)->Arg(11025)->Arg(44100)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
