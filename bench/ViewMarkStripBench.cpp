// The mark strip of an editor window with 5000 labelled marks in view on a
// 1600 x 300 plot: a repaint from the prepared layout (scrolling the
// selection, moving the cursor), and a fresh layout plus paint (after the
// marks changed). Goal: 10 ms or less for the repaint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>
#include <string>

#include "Engine/Mark/MarkControl.h"
#include "View/MarkView.h"

namespace {

constexpr int kMarks = 5000;
constexpr uint32_t kRate = 16000;
constexpr uint32_t kSpacing = 320;  // frames: 5000 marks over 100 s

class QuietPrompter : public MarkPrompter {
public:
    bool AskYesNo(const std::string&) override { return true; }
    Answer AskYesNoCancel(const std::string&) override { return Answer::Yes; }
    void ShowInternalError(const std::string&, const std::string&, unsigned, int) override {}
};

struct Strip {
    QuietPrompter prompter;
    TMarkViewControl control;
    std::unique_ptr<TMarkView> view;
    MarkStripState state;
    MarkStripMetrics metrics = MarkStripMetrics::Screen(8);
    QRect rect = QRect(0, 0, 1600, 300);
    QImage image = QImage(1600, 300, QImage::Format_ARGB32_Premultiplied);

    Strip() {
        control.Create(SoundFormat(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 2, kRate, 16),
                       prompter);
        MarkObject& marks = *control.GetMarks();
        marks.BeginUpdate();
        for (int i = 0; i < kMarks; ++i) {
            MarkItem* mark = marks.AddMark(i % 3, static_cast<uint32_t>(i) * kSpacing,
                                           "label " + std::to_string(i % 97), i % 7, i % 11 == 0);
            if (i % 4 == 0) {
                mark->SetLength(kSpacing * 3 / 2);
            }
            mark->SetSelected(i % 13 == 0);
        }
        marks.EndUpdate();
        view = std::make_unique<TMarkView>(control);
        state.display = Scope(0, kMarks * kSpacing);
        state.baseline = 48;
        state.splitChannels = true;
    }
};

void BM_MarkStripRepaint(benchmark::State& bench) {
    Strip strip;
    strip.view->Prepare(strip.rect, strip.state, strip.metrics);
    int hidden = 0;
    for (const MarkDrawItem& item : strip.view->Layout()) {
        hidden += item.labelHidden ? 1 : 0;
    }
    bench.counters["laid_out"] = static_cast<double>(strip.view->Layout().size());
    bench.counters["labels_covered"] = hidden;
    for (auto _ : bench) {
        strip.image.fill(Qt::white);
        QPainter painter(&strip.image);
        strip.view->Draw(painter, strip.rect, strip.state, strip.metrics);
        painter.end();
        benchmark::DoNotOptimize(strip.image.constBits());
    }
}
BENCHMARK(BM_MarkStripRepaint)->Unit(benchmark::kMillisecond);

void BM_MarkStripLayoutAndPaint(benchmark::State& bench) {
    Strip strip;
    MarkObject& marks = *strip.control.GetMarks();
    for (auto _ : bench) {
        marks.BeginUpdate();
        marks.RaiseAll();  // any change makes the layout stale
        marks.EndUpdate();
        strip.image.fill(Qt::white);
        strip.view->Prepare(strip.rect, strip.state, strip.metrics);
        QPainter painter(&strip.image);
        strip.view->Draw(painter, strip.rect, strip.state, strip.metrics);
        painter.end();
        benchmark::DoNotOptimize(strip.image.constBits());
    }
}
BENCHMARK(BM_MarkStripLayoutAndPaint)->Unit(benchmark::kMillisecond);

void BM_MarkLinesOnly(benchmark::State& bench) {
    Strip strip;
    for (auto _ : bench) {
        strip.image.fill(Qt::white);
        QPainter painter(&strip.image);
        strip.view->DrawLines(painter, strip.rect, strip.state, strip.metrics, 0);
        painter.end();
        benchmark::DoNotOptimize(strip.image.constBits());
    }
}
BENCHMARK(BM_MarkLinesOnly)->Unit(benchmark::kMillisecond);

// The share of the lines and bands in a repaint from the prepared layout.
void BM_MarkStripLinesFromLayout(benchmark::State& bench) {
    Strip strip;
    strip.view->Prepare(strip.rect, strip.state, strip.metrics);
    for (auto _ : bench) {
        strip.image.fill(Qt::white);
        QPainter painter(&strip.image);
        DrawMarkLineItems(painter, strip.rect, strip.view->Layout(), *strip.control.GetMarks(), 0,
                          strip.metrics);
        painter.end();
        benchmark::DoNotOptimize(strip.image.constBits());
    }
}
BENCHMARK(BM_MarkStripLinesFromLayout)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
