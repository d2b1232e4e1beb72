// The short-time spectrum window at N = 8192 on a minute of 44.1 kHz sound:
// one update computes the spectrum of the frame at a position and its
// cepstral envelope (goal: 2 ms), and draws both into a 600 x 400 plot
// (goal: 5 ms), as following the playback does on every cursor update.
// usage: ViewSpectrumBench [UPDATES]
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
#include "View/FFTAnalyzer.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A vowel-like pulse train with noise, so that the spectrum has harmonics
// and a floor.
void MakeMinute(Wave& wave) {
    const uint32_t rate = 44100;
    const uint32_t frames = rate * 60;
    const SoundFormat format = WorkingFormat(1, rate);
    wave.NewSound(format);
    std::vector<int16_t> samples(frames);
    uint32_t state = 12345;
    double phase = 0.0;
    double y1 = 0.0, y2 = 0.0;
    for (uint32_t f = 0; f < frames; ++f) {
        state = state * 1664525u + 1013904223u;
        phase += 120.0 / rate;
        double x = ((state >> 8) / 16777216.0 - 0.5) * 0.05;
        if (phase >= 1.0) {
            phase -= 1.0;
            x += 1.0;
        }
        const double y = x + 1.95 * y1 - 0.96 * y2;  // one resonance near 700 Hz
        y2 = y1;
        y1 = y;
        samples[f] = static_cast<int16_t>(std::clamp(y * 300.0, -32000.0, 32000.0));
    }
    SoundMemoryStream stream(samples.data(), frames, format);
    wave.BeginUpdate();
    wave.GetData().InsertFrom(stream, 0, 0);
    wave.EndUpdate();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int updates = argc > 1 ? std::max(3, std::atoi(argv[1])) : 200;
    Wave wave;
    MakeMinute(wave);
    TFFTAnalyzer analyzer(&wave);
    FFTAnalyzerOptions options;
    options.pointCount = 8192;
    options.windowMs = 100;  // a window that fills most of N at 44.1 kHz
    analyzer.SetOptions(options);
    SpectrumPlotRange range;
    range.maxHz = 22050;
    QImage image(600, 400, QImage::Format_RGB32);
    const QRect plot(35, 10, 545, 354);

    std::vector<double> computes, draws;
    for (int i = 0; i < updates; ++i) {
        const uint32_t position = 44100 + static_cast<uint32_t>(i) * 1470;  // 30 updates a second
        auto t = Clock::now();
        if (!analyzer.Compute(position)) {
            std::fprintf(stderr, "no spectrum at %u\n", position);
            return 1;
        }
        computes.push_back(Ms(t));
        t = Clock::now();
        {
            QPainter painter(&image);
            analyzer.Render(painter, image.rect(), plot, range, ViewPaintStyle());
        }
        draws.push_back(Ms(t));
    }
    std::printf(
        "N = 8192, %d updates: compute median %.3f ms (goal <= 2), draw median %.3f ms "
        "(goal <= 5) at 600 x 400\n",
        updates, Median(computes), Median(draws));
    return 0;
}
