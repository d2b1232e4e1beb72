// The FFT spectrogram per frame at N = 1024 (goal: 15 us or less on one
// core): 60 s of 44.1 kHz speech-like noise, 1024-sample Hamming frames
// every 441 samples, pre-emphasised and transformed. Run it with
// TESSIVOX_WORKERS=1 for the one-core figure; the default uses every core.
// bench/Spectrogram_vs_praat.sh times the whole command beside Praat.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "Engine/Analysis/LPCSpectrogramAnalyzer.h"
#include "Engine/Analysis/SpectrogramAnalyzer.h"
#include "Engine/Stream/SoundMemoryStream.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kSamples = kRate * 60;

std::vector<int16_t>& Sound() {
    static std::vector<int16_t> samples = [] {
        std::vector<int16_t> s(kSamples);
        std::mt19937 generator(1);
        std::normal_distribution<double> noise(0.0, 300.0);
        for (uint32_t i = 0; i < kSamples; ++i) {
            const double t = static_cast<double>(i) / kRate;
            s[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * (200 + 400 * t) * t) +
                                        noise(generator));
        }
        return s;
    }();
    return samples;
}

// Counts rows without keeping them, as the display's pixel columns do.
class Discard : public SpectrogramSink {
public:
    bool Begin(const SpectrogramLayout&) override { return true; }
    void Rows(uint32_t, uint32_t count, const float* values) override {
        frames += count;
        benchmark::DoNotOptimize(values[0]);
    }
    uint64_t frames = 0;
};

// Runs the analyzer over the minute of sound per iteration and reports the
// wall-clock time per million frames, shown in seconds: the figure is
// microseconds per frame (the pool's threads do the work).
void TimeFrames(benchmark::State& state, SpectrogramAnalyzer& analyzer) {
    SoundMemoryStream stream(Sound().data(), kSamples, WorkingFormat(1, kRate));
    uint64_t frames = 0;
    for (auto _ : state) {
        Discard sink;
        if (!analyzer.Analyze(&stream, 0, 0, sink)) {
            state.SkipWithError("analysis failed");
            return;
        }
        frames += sink.frames;
    }
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(frames) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FftSpectrogramFrame(benchmark::State& state) {
    SpectrogramAnalyzer analyzer;
    analyzer.SetFrameShiftSamples(441);
    analyzer.SetWindowSamples(1024);
    analyzer.SetPointCount(1024);
    analyzer.SetWindowType(WindowType::Hamming);
    TimeFrames(state, analyzer);
}
BENCHMARK(BM_FftSpectrogramFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Includes the conversion of the minute to 11025 Hz.
void BM_LpcSpectrogramFrame(benchmark::State& state) {
    LPCSpectrogramAnalyzer analyzer;
    analyzer.SetFrameShiftSamples(441);
    analyzer.SetWindowSamples(1102);
    TimeFrames(state, analyzer);
}
BENCHMARK(BM_LpcSpectrogramFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
