// Saving and loading 100 000 marks in the current mark file (.xk3), with
// labels as a phonetic segmentation has them: short ASCII phone names,
// Japanese kana words (converted to CP932 and back) and a few period marks.
// Goal: 100 ms or less for each of load and save.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "Engine/Mark/MarkObject.h"

namespace {

constexpr int32_t kMarks = 100000;

SoundFormat Format() {
    return SoundFormat(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 2, 16000, 16);
}

std::string BenchPath(bool japanese) {
    return (std::filesystem::temp_directory_path() /
            (japanese ? "tessivox-bench-marks-ja.xk3" : "tessivox-bench-marks.xk3"))
        .string();
}

void Fill(MarkObject& marks, bool japanese) {
    const char* phones[] = {"sil", "a", "k", "i", "sh", "u", "N", "o"};
    const char* words[] = {"\xE3\x81\x82\xE3\x81\x84", "\xE3\x82\xAB\xE3\x83\x8A",
                           "\xE6\xBC\xA2\xE5\xAD\x97", "\xE2\x91\xA0"};
    marks.BeginUpdate();
    for (int32_t i = 0; i < kMarks; ++i) {
        const std::string label = japanese ? words[i % 4] : phones[i % 8];
        MarkItem* m = marks.AddMark(i % 3, static_cast<uint32_t>(i) * 160, label, i % 7, false);
        if (i % 10 == 0) {
            m->SetLength(80);
        }
    }
    marks.EndUpdate();
}

void BM_SaveXK3(benchmark::State& state) {
    const bool japanese = state.range(0) != 0;
    MarkObject marks(Format());
    Fill(marks, japanese);
    marks.SetFileName(BenchPath(japanese));
    for (auto _ : state) {
        if (!marks.SaveXK3()) {
            state.SkipWithError(marks.GetErrorText().c_str());
            break;
        }
    }
}

void BM_LoadXK3(benchmark::State& state) {
    const bool japanese = state.range(0) != 0;
    {
        MarkObject marks(Format());
        Fill(marks, japanese);
        marks.SetFileName(BenchPath(japanese));
        if (!marks.SaveXK3()) {
            state.SkipWithError(marks.GetErrorText().c_str());
            return;
        }
    }
    for (auto _ : state) {
        MarkObject marks(Format());
        marks.SetFileName(BenchPath(japanese));
        if (!marks.LoadXK3() || marks.Count() != kMarks) {
            state.SkipWithError(marks.GetErrorText().c_str());
            break;
        }
        benchmark::DoNotOptimize(marks.Count());
    }
}

// Adding the marks in one bracket, as the readers do: one sort at the end.
void BM_AddInOneBracket(benchmark::State& state) {
    for (auto _ : state) {
        MarkObject marks(Format());
        Fill(marks, false);
        benchmark::DoNotOptimize(marks.Count());
    }
}

// Dragging one mark in a set of 100 000: one move and one bracket per
// pointer move, back and forth across a few neighbours (arg 0), or jumping
// anywhere in the set (arg 1: the whole set is renumbered on the way).
void BM_MoveOneMark(benchmark::State& state) {
    MarkObject marks(Format());
    Fill(marks, false);
    MarkItem* m = marks.Item(marks.Count() / 2);
    const uint32_t home = m->GetPosition();
    uint32_t step = 0;
    for (auto _ : state) {
        const uint32_t to =
            state.range(0) == 0 ? home + 7 + (step % 16) * 53 : (step * 997 % kMarks) * 160 + 7;
        m->SetPosition(to);
        ++step;
        benchmark::DoNotOptimize(m->GetIndex());
    }
}

}  // namespace

BENCHMARK(BM_MoveOneMark)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveXK3)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadXK3)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddInOneBracket)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
