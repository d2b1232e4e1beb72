// The pages of the layer framework on a 1600 x 300 plot: the F0 page with
// 3000 frames in view (goal 4 ms or less), the spectrogram page from its
// analysed bitmap (goal 2 ms or less) and an overlay-only update of a page
// whose back buffer is valid (goal 1 ms or less).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "Engine/Stream/SoundMemoryStream.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"
#include "View/AnalysisPages.h"
#include "View/FZeroPlot.h"
#include "View/Spectrogram.h"
#include "View/WaveDrawer.h"

namespace {

constexpr uint32_t kRate = 11025;
constexpr uint32_t kSeconds = 30;  // 3000 frames of 10 ms
constexpr int kWidth = 1600;
constexpr int kHeight = 300;

// Thirty seconds of a voiced glide with noise, a selection in the middle.
struct Document {
    Wave wave;
    TWaveDrawer drawer{wave};
    FZeroPlot plot{&wave};
    TFFTSpectrogram spectrogram{&wave};
    Document() {
        const uint32_t n = kRate * kSeconds;
        std::vector<int16_t> s(n);
        std::mt19937 generator(1);
        std::normal_distribution<double> noise(0.0, 300.0);
        for (uint32_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            s[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * (120 + 20 * t) * t) +
                                        noise(generator));
        }
        const SoundFormat format = WorkingFormat(1, kRate);
        wave.NewSound(format);
        SoundMemoryStream stream(s.data(), n, format);
        wave.BeginUpdate();
        wave.GetData().InsertFrom(stream, 0, 0);
        wave.EndUpdate();
        wave.DisplayScope().Assign(Scope(0, n));
        wave.SelectionScope().Assign(Scope(n / 3, n / 5));
        plot.EnsureLayout(true);
        FZeroRecords& records = plot.Document().ActiveRecords();
        for (size_t i = 0; i < records.size(); ++i) {
            records[i].f0 = static_cast<float>(150 + 80 * std::sin(i / 50.0));
            records[i].flag = i % 40 < 30 ? 1 : 0;
        }
        spectrogram.SetAutomatic(true);
        spectrogram.Analyze(Scope(0, n), kWidth, kHeight);
    }
    std::unique_ptr<ViewPage> Page(AnalysisPageKind kind) {
        PageSources s;
        s.wave = &wave;
        s.drawer = &drawer;
        s.fzero = &plot;
        s.spectrogram = &spectrogram;
        s.fzeroStyle.lines = true;
        return std::make_unique<ViewPage>(kind, s);
    }
};

Document& Doc() {
    static Document document;
    return document;
}

// A full drawing of a page's plot, prepared and rendered, as every repaint
// after a scroll or resize makes it.
void RenderPlot(benchmark::State& state, AnalysisPageKind kind) {
    auto page = Doc().Page(kind);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    TViewLayerControl& plot = page->Plot();
    for (auto _ : state) {
        QPainter painter(&image);
        const ViewContext context = plot.Context();
        plot.Prepare(image.rect(), context);
        plot.Render(painter, image.rect(), context);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_FZeroPage3000Frames(benchmark::State& state) {
    RenderPlot(state, AnalysisPageKind::FZero);
}

void BM_SpectrogramPageFromBitmap(benchmark::State& state) {
    RenderPlot(state, AnalysisPageKind::NarrowBand);
}

// The selection moved: the cached back buffer is copied and only the
// overlays (selection band, F0 cursor guide) are drawn over it.
void BM_OverlayOnlyUpdate(benchmark::State& state) {
    auto page = Doc().Page(AnalysisPageKind::FZero);
    TViewLayerControl& plot = page->Plot();
    plot.SetClientRect(QRect(0, 0, kWidth, kHeight));
    QImage screen(kWidth, kHeight, QImage::Format_RGB32);
    {
        QPainter painter(&screen);
        plot.Paint(painter);  // fills the back buffer
    }
    uint32_t start = Doc().wave.FrameCount() / 3;
    for (auto _ : state) {
        start += 100;
        Doc().wave.SelectionScope().Assign(Scope(start, 5000));
        QPainter painter(&screen);
        plot.Paint(painter);
        benchmark::DoNotOptimize(screen.constBits());
    }
}

BENCHMARK(BM_FZeroPage3000Frames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpectrogramPageFromBitmap)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OverlayOnlyUpdate)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
