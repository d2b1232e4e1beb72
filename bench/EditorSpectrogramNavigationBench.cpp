// Moving through an hour of 44.1 kHz stereo with the narrow-band
// spectrogram page showing, as the editor does: the left channel focused,
// scroll-bar steps (a tenth of a page and a page) at several display widths
// and zoom steps from the whole hour down to a few hundred samples and back.
// Each step is the display change, the page's quick analysis of the new
// range and the repaint of the 1920-pixel-wide page and of the waveform
// above it (peaks cached), as one step of the editor. Goal: p95 30 ms.
// usage: EditorSpectrogramNavigationBench   (under xvfb-run the repaint goes
// to the X server as on a desktop)
#include <QApplication>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "Form/AnalysisPanel.h"
#include "HourSound.h"
#include "Settings/AppDefault.h"
#include "StepTimes.h"
#include "View/ViewNavigator.h"
#include "View/WaveControl.h"

namespace {

using steptimes::Clock;
using steptimes::Ms;
using steptimes::Percentile;

void Report(const char* what, const std::vector<double>& times) {
    steptimes::Report(what, times, 30, 48);
}

// One step: the display change (the panel analyses the page shown on the
// control's signal) and the repaints it causes.
double TimedStep(TWaveControl& control, TAnalysisPanel& panel, const FrameRange& display) {
    const auto t = Clock::now();
    control.SetDisplay(display);
    control.repaint();
    panel.repaint();
    return Ms(t);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    TAppDefault settings{TAppDefault::kDefaultsOnly};
    TWaveControl control;
    control.resize(1920 + 43, 300);
    control.show();
    MakeHour(control.GetWave());
    control.GetDrawer().PeakCache().Stop();
    control.GetDrawer().PeakCache().Build(control.GetWave(), false);
    control.GetWave().SetActiveChannel(1);
    const uint32_t frames = control.GetWave().FrameCount();
    TAnalysisPanel panel;
    panel.resize(1920 + 43, 300);
    panel.setCurrentIndex(0);
    panel.show();
    for (int i = 0; i < 100 && !(panel.windowHandle() && panel.windowHandle()->isExposed()); ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    panel.AttachDocument(&control, settings);
    QApplication::processEvents();
    std::printf("%u frames of %u channels, page %dx%d\n", frames,
                control.GetWave().GetWorkingFormat().GetChannels(),
                panel.NarrowBand()->PlotBox()->width(), panel.NarrowBand()->PlotBox()->height());

    std::vector<double> allScrolls;
    for (double seconds : {1.2, 10.0, 60.0, 600.0, 3600.0}) {
        const auto length = static_cast<uint32_t>(std::min<double>(44100.0 * seconds, frames));
        NavigationState state{{0, length}, {}, frames};
        std::vector<double> times;
        for (const bool page : {false, true}) {
            state.display.start = 0;
            for (int i = 0; i < 30; ++i) {
                const ScrollBarModel bar = ViewNavigator::ScrollBarFor(state);
                const int value =
                    std::min(bar.value + (page ? bar.pageStep : bar.singleStep), bar.maximum);
                state.display.start =
                    value == bar.value ? 0 : ViewNavigator::DisplayStartFromScroll(bar, value);
                times.push_back(TimedStep(control, panel, state.display));
            }
        }
        char what[64];
        std::snprintf(what, sizeof what, "spectrogram scroll steps, %.1f s display", seconds);
        Report(what, times);
        allScrolls.insert(allScrolls.end(), times.begin(), times.end());
    }
    Report("spectrogram scroll steps, all widths", allScrolls);

    std::vector<double> zooms;
    for (uint32_t cursor : {frames / 7, frames / 2}) {
        NavigationState state{{0, frames}, {cursor, 0}, frames};
        // Down to the narrowest display a 20 ms window still analyses.
        for (;;) {
            const ZoomStep in = ViewNavigator::ZoomIn(state);
            if (!in.changed || in.display.length < 2048) {
                break;
            }
            state.display = in.display;
            zooms.push_back(TimedStep(control, panel, state.display));
        }
        for (;;) {
            const ZoomStep out = ViewNavigator::ZoomOut(state, {});
            if (!out.changed) {
                break;
            }
            state.display = out.display;
            zooms.push_back(TimedStep(control, panel, state.display));
        }
    }
    Report("spectrogram zoom steps, whole hour and back", zooms);
    panel.grab().save("/tmp/tessivox-spectrogram-navigation-bench.png");
    return 0;
}
