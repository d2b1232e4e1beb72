// Moving through an hour of 44.1 kHz stereo in the waveform panel as the
// editor does: scroll-bar steps (a tenth of a page and a page) at several
// display widths, and zoom steps from the whole hour down to a few samples
// and back. Each step is the display change and the whole repaint of a
// 1920-pixel-wide panel, with the peak cache built. Goal: p95 16 ms. The
// passes run twice: on the bare waveform, then with 3000 labelled marks
// (points and periods on both channels) in the strip.
// usage: ViewNavigationBench [SOUND.wav]   (an hour made in memory without);
// under xvfb-run the repaint goes to the X server as on a desktop.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Engine/File/SndFileType.h"
#include "Engine/Mark/MarkControl.h"
#include "HourSound.h"
#include "StepTimes.h"
#include "View/MarkView.h"
#include "View/ViewNavigator.h"
#include "View/WaveControl.h"

namespace {

using steptimes::Clock;
using steptimes::Ms;
using steptimes::Percentile;

void Report(const char* what, const std::vector<double>& times) {
    steptimes::Report(what, times, 16, 44);
}

// One step: the display change and the repaint it causes, painted into
// the window's backing store at once.
double TimedStep(TWaveControl& control, const FrameRange& display) {
    const auto t = Clock::now();
    control.SetDisplay(display);
    control.repaint();
    return Ms(t);
}

class QuietPrompter : public MarkPrompter {
public:
    bool AskYesNo(const std::string&) override { return true; }
    Answer AskYesNoCancel(const std::string&) override { return Answer::Yes; }
    void ShowInternalError(const std::string&, const std::string&, unsigned, int) override {}
};

constexpr int kMarks = 3000;

// Marks spread evenly over the sound, a few phone names as labels, every
// fourth a period, every eleventh locked, some selected.
void AddMarks(TMarkViewControl& marks, uint32_t frames) {
    static const char* const kLabels[] = {"a", "i", "u", "e", "o", "k", "s", "t", "n", "sil"};
    MarkObject& set = *marks.GetMarks();
    set.BeginUpdate();
    const uint32_t spacing = frames / kMarks;
    for (int i = 0; i < kMarks; ++i) {
        MarkItem* mark = set.AddMark(i % 3, static_cast<uint32_t>(i) * spacing, kLabels[i % 10],
                                     i % 7, i % 11 == 0);
        if (mark != nullptr && i % 4 == 0) {
            mark->SetLength(spacing / 2);
        }
        if (mark != nullptr) {
            mark->SetSelected(i % 13 == 0);
        }
    }
    set.EndUpdate();
}

// The scroll and zoom passes over the whole sound.
void RunPasses(TWaveControl& control, const char* label) {
    const uint32_t frames = control.GetWave().FrameCount();
    std::printf("-- %s\n", label);
    std::vector<double> allScrolls;
    for (double seconds : {1.2, 10.0, 60.0, 600.0, 3600.0}) {
        const auto length = static_cast<uint32_t>(std::min<double>(44100.0 * seconds, frames));
        NavigationState state{{0, length}, {}, frames};
        std::vector<double> times;
        for (const bool page : {false, true}) {
            state.display.start = 0;
            for (int i = 0; i < 100; ++i) {
                const ScrollBarModel bar = ViewNavigator::ScrollBarFor(state);
                const int value =
                    std::min(bar.value + (page ? bar.pageStep : bar.singleStep), bar.maximum);
                // At the end of the bar the next step starts over, so every
                // step moves the display.
                state.display.start =
                    value == bar.value ? 0 : ViewNavigator::DisplayStartFromScroll(bar, value);
                times.push_back(TimedStep(control, state.display));
            }
        }
        char what[64];
        std::snprintf(what, sizeof what, "scroll steps, %.1f s display", seconds);
        Report(what, times);
        allScrolls.insert(allScrolls.end(), times.begin(), times.end());
    }
    Report("scroll steps, all widths", allScrolls);

    std::vector<double> zooms;
    for (uint32_t cursor : {frames / 7, frames / 2, frames - frames / 9}) {
        NavigationState state{{0, frames}, {cursor, 0}, frames};
        std::vector<FrameRange> path;
        for (;;) {
            const ZoomStep in = ViewNavigator::ZoomIn(state);
            if (!in.changed) {
                break;
            }
            path.push_back(state.display);
            state.display = in.display;
            zooms.push_back(TimedStep(control, state.display));
        }
        for (;;) {
            const ZoomStep out = ViewNavigator::ZoomOut(state, {});
            if (!out.changed) {
                break;
            }
            state.display = out.display;
            zooms.push_back(TimedStep(control, state.display));
        }
    }
    Report("zoom steps, whole hour to 21 frames and back", zooms);
}

// A mark's glyph dragged across a 10-second display, one pointer move and
// its repaint a step, then let go with Esc. Goal: 4 ms a step.
void RunMarkDrag(TWaveControl& control) {
    const uint32_t frames = control.GetWave().FrameCount();
    control.SetDisplay({frames / 2, std::min<uint32_t>(441000, frames)});
    control.repaint();
    const TMarkView* view = control.GetMarkView();
    if (view == nullptr || view->Layout().empty()) {
        std::printf("no mark in view to drag\n");
        return;
    }
    const QPoint glyph = view->Layout().front().startGlyph.center();
    const QRect band = control.PageLayout().band;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(glyph), QPointF(glyph), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&control, &press);
    if (control.DragMode() != 2) {
        std::printf("the press took no glyph\n");
        return;
    }
    std::vector<double> times;
    for (int i = 0; i < 400; ++i) {
        const QPointF at(band.left() + (i * 7) % band.width(), band.center().y());
        const auto t = Clock::now();
        QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&control, &move);
        control.repaint();
        times.push_back(Ms(t));
    }
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&control, &escape);
    std::printf("%-44s %4zu steps: median %6.2f ms, p95 %6.2f ms, max %6.2f ms (goal 4 ms)\n",
                "mark drag moves, 10 s display", times.size(), Percentile(times, 0.5),
                Percentile(times, 0.95), *std::max_element(times.begin(), times.end()));
}

}  // namespace

int main(int argc, char** argv) {
    // On a display (xvfb-run) the repaint reaches the X server too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    TWaveControl control;
    control.resize(1920 + 43, 400);
    control.show();
    for (int i = 0; i < 100 && !(control.windowHandle() && control.windowHandle()->isExposed());
         ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto made = Clock::now();
    if (argc > 1) {
        if (!control.OpenSound(argv[1], kFileTypeWave, SoundFormat(), true)) {
            return 1;
        }
    } else {
        MakeHour(control.GetWave());
    }
    control.GetDrawer().PeakCache().Stop();
    control.GetDrawer().PeakCache().Build(control.GetWave(), false);
    std::printf("%u frames of %u channels, loaded and cached in %.0f ms\n",
                control.GetWave().FrameCount(), control.GetWave().GetWorkingFormat().GetChannels(),
                Ms(made));
    RunPasses(control, "the waveform alone");
    control.GrabFrame().save("/tmp/tessivox-navigation-bench.png");

    QuietPrompter prompter;
    TMarkViewControl marks;
    if (!marks.Create(control.GetWave().GetWorkingFormat(), prompter)) {
        return 1;
    }
    AddMarks(marks, control.GetWave().FrameCount());
    control.AttachMarks(&marks);
    RunPasses(control, "with 3000 marks in the strip");
    RunMarkDrag(control);
    control.GrabFrame().save("/tmp/tessivox-navigation-bench-marks.png");
    control.AttachMarks(nullptr);
    return 0;
}
