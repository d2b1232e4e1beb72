// Ten minutes of 44.1 kHz sound cut into 60 000 Hamming-windowed frames of
// 1024 samples, 10 ms apart, each transformed and kept as a power spectrum in
// dB: the work of a wide spectrogram of a long recording.
// bench/dsp_frame_db_numpy.py times numpy on the same frames.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "Engine/Analysis/Fft.h"
#include "Engine/Analysis/SoundStreamWindowing.h"
#include "Engine/Stream/SoundMemoryStream.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kSamples = kRate * 600;
constexpr uint32_t kFrameLength = 1024;
constexpr uint32_t kFrameShift = 441;

std::vector<int16_t> MakeSound() {
    // A chirp in noise: every bin sees something, none is exactly zero.
    std::vector<int16_t> samples(kSamples);
    std::mt19937 generator(1);
    std::normal_distribution<double> noise(0.0, 300.0);
    for (uint32_t i = 0; i < kSamples; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double v = 8000.0 * std::sin(2 * M_PI * (200.0 + 5.0 * t) * t) + noise(generator);
        samples[i] = static_cast<int16_t>(std::lround(std::clamp(v, -32768.0, 32767.0)));
    }
    return samples;
}

void SpectrumDb(benchmark::State& state) {
    std::vector<int16_t> samples = MakeSound();
    SoundMemoryStream stream(samples.data(), kSamples, WorkingFormat(1, kRate));
    FFT_nsp fft;
    FFTComplexArray_nsp array(kFrameLength);
    std::vector<double> db(kFrameLength / 2);
    fft.Prepare(kFrameLength);
    uint32_t frames = 0;
    for (auto _ : state) {
        SoundStreamWindowing windowing(&stream);
        windowing.SetFrameLength(kFrameLength);
        windowing.SetFrameShift(kFrameShift);
        windowing.SetWindowType(WindowType::Hamming);
        if (!windowing.Begin(0, kSamples, frames)) {
            state.SkipWithError("Begin failed");
            break;
        }
        double checksum = 0.0;
        for (uint32_t i = 0; i < frames; ++i) {
            const double* frame = nullptr;
            windowing.NextFrame(frame);
            array.Load(frame, nullptr, kFrameLength);
            fft.Transform(array);
            array.PowerDb(db.data(), kFrameLength / 2);
            checksum += db[10];
        }
        benchmark::DoNotOptimize(checksum);
    }
    state.counters["frames"] = frames;
}

}  // namespace

BENCHMARK(SpectrumDb)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
