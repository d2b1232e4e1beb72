// The waveform view on an hour of 44.1 kHz stereo: building the peak cache,
// a full repaint of a 1920 × 400 pixel view, and repaints after moving the
// display by one screen.
// usage: ViewBench [REPEATS]
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Engine/Stream/SoundMemoryStream.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"
#include "HourSound.h"
#include "StepTimes.h"
#include "View/AnalysisPages.h"
#include "View/ViewPaint.h"
#include "View/WaveDrawer.h"
#include "View/WavePage.h"

namespace {

using steptimes::Clock;
using steptimes::Ms;
using steptimes::Percentile;

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    Wave wave;
    TWaveDrawer drawer(wave);
    auto made = Clock::now();
    MakeHour(wave);
    std::printf("document: %u frames of stereo made in %.0f ms\n", wave.FrameCount(), Ms(made));

    std::vector<double> builds;
    for (int i = 0; i < repeats; ++i) {
        drawer.PeakCache().Stop();
        const auto t = Clock::now();
        drawer.PeakCache().Build(wave, false);
        builds.push_back(Ms(t));
    }
    std::printf("peak cache build: median %.1f ms, best %.1f ms (goal 250 ms)\n",
                Percentile(builds, 0.5), *std::min_element(builds.begin(), builds.end()));

    QImage image(1920 + 43, 400, QImage::Format_RGB32);
    PageSources sources;
    sources.wave = &wave;
    sources.drawer = &drawer;
    ViewPage page(AnalysisPageKind::Wave, sources);
    ViewMetrics metrics;
    metrics.style = ViewPaintStyle::Screen();
    auto repaint = [&](const Scope& display) {
        wave.DisplayScope().Assign(display);
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        page.Render(painter, image.rect(), metrics, false);
    };
    const Scope whole(0, wave.FrameCount());
    std::vector<double> fresh;
    std::vector<double> cached;
    for (int i = 0; i < repeats * 4; ++i) {
        drawer.InvalidateColumns();
        auto t = Clock::now();
        repaint(whole);
        fresh.push_back(Ms(t));
        t = Clock::now();
        repaint(whole);
        cached.push_back(Ms(t));
    }
    std::printf(
        "full repaint of the whole hour, %dx%d: columns rebuilt median %.2f ms, "
        "columns cached median %.2f ms (goal 10 ms)\n",
        page.PlotRect(image.rect(), metrics).width(), image.height(), Percentile(fresh, 0.5),
        Percentile(cached, 0.5));
    image.save("/tmp/tessivox-view-bench.png");

    for (double seconds : {1.2, 10.0, 60.0, 600.0}) {
        const auto length = static_cast<uint32_t>(44100 * seconds);
        std::vector<double> moves;
        for (uint64_t start = 0; start + length <= wave.FrameCount() && moves.size() < 200;
             start += length) {
            const auto t = Clock::now();
            repaint(Scope(static_cast<uint32_t>(start), length));
            moves.push_back(Ms(t));
        }
        std::printf(
            "moving a %.1f s display by one screen (%zu moves): median %.2f ms, p95 %.2f ms, "
            "max %.2f ms (goal p95 16 ms)\n",
            seconds, moves.size(), Percentile(moves, 0.5), Percentile(moves, 0.95),
            *std::max_element(moves.begin(), moves.end()));
    }
    return 0;
}
