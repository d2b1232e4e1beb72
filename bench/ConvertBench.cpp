// Sample conversion as the loader runs it: blocks of 4 MiB of working data
// (2M mono frames), µ-law and 24-bit input to 16-bit linear.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Engine/Convert/ChainConvert.h"
#include "Engine/Convert/PCMConvert.h"
#include "Engine/Convert/SoundConvertExecuter.h"
#include "Engine/Stream/SoundMemoryStream.h"

namespace {

constexpr uint32_t kBlockFrames = 0x400000 / 2;

SoundFormat MuLaw() {
    return SoundFormat(SoundEncoding::MuLaw, ByteOrder::LittleEndian, 1, 8000, 8);
}
SoundFormat Linear24() {
    return SoundFormat(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, 48000, 24);
}
SoundFormat Working(uint32_t rate) {
    return SoundFormat(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, rate, 16);
}

std::vector<uint8_t> Input(const SoundFormat& f) {
    std::vector<uint8_t> bytes(f.FramesToBytes(kBlockFrames));
    uint32_t x = 12345;
    for (auto& b : bytes) {
        x = x * 1103515245 + 12345;
        b = static_cast<uint8_t>(x >> 16);
    }
    return bytes;
}

void RunComponent(benchmark::State& state, SoundConvertComponent& c, const SoundFormat& in,
                  const SoundFormat& out) {
    const std::vector<uint8_t> input = Input(in);
    std::vector<uint8_t> output(out.FramesToBytes(kBlockFrames));
    uint32_t outMax = 0;
    if (!c.Prepare(in, out, kBlockFrames, outMax)) {
        state.SkipWithError("Prepare failed");
        return;
    }
    for (auto _ : state) {
        uint32_t produced = 0;
        c.Convert(input.data(), kBlockFrames, output.data(), produced);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBlockFrames);
}

void RunExecuter(benchmark::State& state, const SoundFormat& in, const SoundFormat& out) {
    std::vector<uint8_t> input = Input(in);
    std::vector<uint8_t> output(out.FramesToBytes(kBlockFrames));
    SoundMemoryStream source(input.data(), kBlockFrames, in);
    SoundMemoryStream sink(output.data(), kBlockFrames, out);
    SoundConvertExecuter executer;
    executer.SetConverter(PCMConvert());
    executer.SetChunkFrames(kBlockFrames);
    for (auto _ : state) {
        source.Seek(0, SoundStream::FromStart);
        sink.Seek(0, SoundStream::FromStart);
        if (!executer.Execute(source, sink)) {
            state.SkipWithError("Execute failed");
            return;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBlockFrames);
}

void BM_MuLawTo16_PCMConvert(benchmark::State& state) {
    PCMConvert c;
    RunComponent(state, c, MuLaw(), Working(8000));
}

void BM_MuLawTo16_Chain(benchmark::State& state) {
    ChainConvert chain;
    chain.Add(PCMConvert(), MuLaw(), Working(8000));
    RunComponent(state, chain, MuLaw(), Working(8000));
}

void BM_MuLawTo16_Executer(benchmark::State& state) {
    RunExecuter(state, MuLaw(), Working(8000));
}

void BM_24To16_PCMConvert(benchmark::State& state) {
    PCMConvert c;
    RunComponent(state, c, Linear24(), Working(48000));
}

void BM_24To16_Chain(benchmark::State& state) {
    ChainConvert chain;
    chain.Add(PCMConvert(), Linear24(), Working(48000));
    RunComponent(state, chain, Linear24(), Working(48000));
}

void BM_24To16_Executer(benchmark::State& state) {
    RunExecuter(state, Linear24(), Working(48000));
}

}  // namespace

BENCHMARK(BM_MuLawTo16_PCMConvert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MuLawTo16_Chain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MuLawTo16_Executer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_24To16_PCMConvert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_24To16_Chain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_24To16_Executer)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
