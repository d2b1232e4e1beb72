// Speed of FIR filtering and sampling-rate conversion on long sounds:
// - 60 s of 44.1 kHz 16-bit sound through a 1601-tap low-pass (goal: at most
//   1 s), after checking that the fast path stays within one step of the
//   direct sum;
// - 10 minutes of 44.1 kHz mono converted to 16 kHz in the engine (the
//   comparison with sox, through tessivox-cli, is bench/Resample_vs_sox.sh).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Engine/Convert/FIRFilter.h"
#include "Engine/Convert/ResampleConvert.h"

namespace {

std::vector<int16_t> Signal(size_t n) {
    std::vector<int16_t> x(n);
    uint32_t seed = 1;
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = (static_cast<double>(seed >> 16) - 32768.0) * 0.2;
        x[i] = static_cast<int16_t>(18000.0 * std::sin(2.0 * M_PI * 440.0 * i / 44100.0) + noise);
    }
    return x;
}

// 44.1 kHz, 1000 to 1100 Hz, 60 dB: 1601 taps.
FIRFilterCoefficients LowPass1601() {
    return FIRFilterCoefficients(FIRFilterCoefficients::LowPass, 44100.0, 1000.0, 1100.0, 1.0,
                                 60.0);
}

bool CheckAgainstDirectSum() {
    const FIRFilterCoefficients taps = LowPass1601();
    const uint32_t n = 44100 * 10;
    const std::vector<int16_t> x = Signal(n);
    std::vector<int16_t> fast(n), direct(n);
    FIRFilter filter;
    filter.SetCoefficients(taps);
    if (taps.Count() != 1601 || !filter.Apply(n, x.data(), fast.data())) {
        std::fprintf(stderr, "the 1601-tap filter could not be applied\n");
        return false;
    }
    FIRFilter::ApplyReference(taps, n, x.data(), direct.data());
    int worst = 0;
    for (uint32_t i = 0; i < n; ++i) {
        worst = std::max(worst, std::abs(fast[i] - direct[i]));
    }
    std::printf("1601 taps, 10 s: largest difference from the direct sum %d step(s)\n", worst);
    return worst <= 1;
}

// The converter's single-precision kernel against the double-precision sum
// that defines it: output k (after the filter's delay D) is the upsampled
// signal filtered at time t = (k + D + 1) M - 1, truncated toward zero.
bool CheckResamplerAgainstDoubleSum() {
    const uint32_t n = 44100 * 10;
    const std::vector<int16_t> x = Signal(n);
    const SoundFormat in(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, 44100, 16);
    const SoundFormat out(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, 16000, 16);
    ResampleConvert r;
    uint32_t outMax = 0;
    if (!r.Prepare(in, out, 4096, outMax)) {
        std::fprintf(stderr, "the resampler could not be prepared\n");
        return false;
    }
    const int64_t delay = r.GetDelayOutputs();
    const int64_t L = r.GetL(), M = r.GetM();
    std::vector<int16_t> y, block(outMax);
    for (uint32_t done = 0; done < n; done += 4096) {
        uint32_t produced = 0;
        r.Convert(x.data() + done, std::min<uint32_t>(4096, n - done), block.data(), produced);
        y.insert(y.end(), block.begin(), block.begin() + produced);
    }
    for (uint32_t produced = 1; produced > 0;) {
        r.Finish(block.data(), produced);
        y.insert(y.end(), block.begin(), block.begin() + produced);
    }
    const FIRFilterCoefficients h = ResampleConvert().Design(44100, 16000);
    const int64_t N = h.Count();
    int worst = 0;
    for (size_t k = 0; k < y.size(); ++k) {
        const int64_t t = (static_cast<int64_t>(k) + delay + 1) * M - 1;
        double sum = 0.0;
        for (int64_t i = std::max<int64_t>(0, (t - N + L) / L); i * L <= t && i < n; ++i) {
            sum += static_cast<double>(L) * h.Taps()[t - i * L] * x[static_cast<size_t>(i)];
        }
        const double expected = std::clamp(std::trunc(sum), -32768.0, 32767.0);
        worst = std::max(worst, static_cast<int>(std::fabs(expected - y[k])));
    }
    std::printf(
        "resampler 44100 to 16000 Hz, 10 s: largest difference from the double sum %d "
        "step(s)\n",
        worst);
    return worst <= 1;
}

void BM_FIRFilter1601Taps60s(benchmark::State& state) {
    const uint32_t n = 44100 * 60;
    const std::vector<int16_t> x = Signal(n);
    std::vector<int16_t> y(n);
    FIRFilter filter;
    filter.SetCoefficients(LowPass1601());
    for (auto _ : state) {
        if (!filter.Apply(n, x.data(), y.data())) {
            state.SkipWithError("Apply failed");
        }
        benchmark::DoNotOptimize(y.data());
    }
}
BENCHMARK(BM_FIRFilter1601Taps60s)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Resample44100To16000TenMinutes(benchmark::State& state) {
    const uint32_t n = 44100 * 600;
    const std::vector<int16_t> x = Signal(n);
    const SoundFormat in(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, 44100, 16);
    const SoundFormat out(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, 16000, 16);
    constexpr uint32_t kChunk = 65536;
    for (auto _ : state) {
        ResampleConvert r;
        uint32_t outMax = 0;
        if (!r.Prepare(in, out, kChunk, outMax)) {
            state.SkipWithError("Prepare failed");
            break;
        }
        std::vector<int16_t> y(outMax);
        uint64_t total = 0;
        for (uint32_t done = 0; done < n; done += kChunk) {
            uint32_t produced = 0;
            r.Convert(x.data() + done, std::min(kChunk, n - done), y.data(), produced);
            total += produced;
        }
        uint32_t produced = 0;
        do {
            r.Finish(y.data(), produced);
            total += produced;
        } while (produced > 0);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_Resample44100To16000TenMinutes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (!CheckAgainstDirectSum() || !CheckResamplerAgainstDoubleSum()) {
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
