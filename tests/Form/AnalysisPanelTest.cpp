#include "Form/AnalysisPanel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <cmath>
#include <memory>
#include <string>

#include "Engine/File/SndFileType.h"
#include "Platform/Desktop/QtAppSupport.h"
#include "Settings/AppDefault.h"
#include "Support/TestSupport.h"
#include "View/WaveControl.h"

namespace {

namespace ts = testsupport;

void Pump() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
}

void Mouse(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButton button,
           Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Where the page pictures are left for looking at.
std::string Artefact(const std::string& name) {
    const char* dir = std::getenv("TESSIVOX_VIEW_ARTEFACTS");
    const std::string folder = dir != nullptr ? dir : "/tmp/tessivox-view";
    ts::Run("mkdir -p " + ts::Quote(folder));
    return folder + "/" + name;
}

// The example speech in a wave view with the analysis panel below it,
// 1043 pixels wide (a 1000-pixel plot).
class AnalysisPanelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ts::App(); }
    void SetUp() override {
        ASSERT_TRUE(control.OpenSound(TESSIVOX_EXAMPLES_DIR "/speech.wav", kFileTypeWave,
                                      SoundFormat(), false));
        control.GetWave().DisplayScope().Assign(Scope(0, control.GetWave().FrameCount()));
        panel.resize(1043, 260);
        panel.show();
        panel.AttachDocument(&control, settings);
        Pump();
    }
    // The plot of the page shown, as it is on screen.
    QImage ShowPage(int index) {
        panel.setCurrentIndex(index);
        Pump();
        return panel.currentWidget()->grab().toImage();
    }

    TAppDefault settings{TAppDefault::kDefaultsOnly};
    TWaveControl control;
    TAnalysisPanel panel;
};

// Every page of the example shows content once the panel shows it; each is
// left as a picture.
TEST_F(AnalysisPanelTest, EveryPageOfTheExampleDrawsItsContent) {
    FZeroPlot& f0 = *panel.FZeroPage()->Plot();
    int32_t dispMax = settings.F0.DispMaxHz;
    ASSERT_NE(f0.AnalyzeAll(dispMax), FZeroRunStatus::Failed);
    ASSERT_TRUE(panel.FormantPage()->Formants()->Analyze(Scope(0, control.GetWave().FrameCount()),
                                                         1000, true));
    struct Case {
        int index;
        const char* name;
    };
    for (const Case& c :
         {Case{0, "nb"}, Case{1, "wb"}, Case{2, "power"}, Case{3, "f0"}, Case{4, "formant"}}) {
        const QImage image = ShowPage(c.index);
        image.save(QString::fromStdString(Artefact("panel-" + std::string(c.name) + ".png")));
        // The plot is not the face colour of a page with nothing to show.
        const QRgb face = panel.palette().color(QPalette::Button).rgb();
        int other = 0;
        for (int x = 60; x < image.width(); x += 7) {
            for (int y = 0; y < image.height(); y += 7) {
                other += image.pixel(x, y) != face;
            }
        }
        EXPECT_GT(other, 100) << c.name;
    }
    // The waveform page above the panel, drawn by the same framework.
    control.resize(1043, 260);
    control.GetDrawer().PeakCache().Finish();
    const QImage wave = control.GrabFrame();
    wave.save(QString::fromStdString(Artefact("panel-wave.png")));
    EXPECT_EQ(wave.width(), 1043);
}

// Synthesized pointer events on the F0 page's plot: a drag draws the rubber
// band and leaves an active rectangle; a press with the right button is left
// to the pop-up menu; a button-less move over nothing hides the hint.
TEST_F(AnalysisPanelTest, FZeroPlotTakesTheRubberBandThroughItsPaintBox) {
    ShowPage(3);
    QWidget* box = panel.FZeroPage()->PlotBox();
    FZeroPlot& plot = *panel.FZeroPage()->Plot();
    Mouse(box, QEvent::MouseButtonPress, {100, 50}, Qt::LeftButton, Qt::LeftButton);
    Mouse(box, QEvent::MouseMove, {200, 120}, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(plot.IsDragging());
    EXPECT_TRUE(panel.FZeroPage()->Page()->Plot().Hint().visible);  // the frequency read-out
    Mouse(box, QEvent::MouseButtonRelease, {300, 150}, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(plot.IsSelectionActive());
    EXPECT_LT(plot.SelStartMs(), plot.SelEndMs());
    Mouse(box, QEvent::MouseMove, {600, 5}, Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(panel.FZeroPage()->Page()->Plot().Hint().visible);
    Mouse(box, QEvent::MouseButtonPress, {400, 50}, Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(plot.IsSelectionActive());  // untouched by the right button
}

// The spectrogram page's read-out follows the pointer while the button is
// held (the linear scale over the image's band) and goes with the button.
TEST_F(AnalysisPanelTest, SpectrogramReadoutWhileTheButtonIsHeld) {
    ShowPage(0);
    QWidget* box = panel.NarrowBand()->PlotBox();
    const TViewLayerControl& control = panel.NarrowBand()->Page()->Plot();
    const double high = panel.NarrowBand()->Spectrogram()->GetMaxFrequency();
    ASSERT_EQ(box->height() % 2, 0);
    Mouse(box, QEvent::MouseButtonPress, {500, 0}, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(control.Hint().visible);
    EXPECT_TRUE(control.Hint().text.endsWith(QString::asprintf("  %.3f[Hz]", high)))
        << control.Hint().text.toStdString();
    Mouse(box, QEvent::MouseMove, {500, box->height() / 2}, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(control.Hint().text.endsWith(QString::asprintf("  %.3f[Hz]", high / 2)))
        << control.Hint().text.toStdString();
    Mouse(box, QEvent::MouseMove, {500, 10}, Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(control.Hint().visible);
}

// The formant page's commands: the underlay choice decides which of the
// two spectrogram layers shows, hiding the formants and the spectrogram
// brings the spectrogram back, and a logarithmic axis disables it.
TEST_F(AnalysisPanelTest, FormantCommandsChooseTheLayers) {
    ShowPage(4);
    TframeFormant& frame = *panel.FormantPage();
    auto trigger = [&](const char* name) { frame.ActionByName(name)->trigger(); };
    struct Case {
        const char* command;
        bool fftVisible, lpcVisible, formantsVisible;
    };
    const Case kCases[] = {
        {"actFormant_LPCSpectrogram", false, true, true},
        {"actFormant_NBSpectrogram", true, false, true},
        {"actFormant_ShowFormant", true, false, false},      // formants off
        {"actFormant_ShowSpectrogram", true, false, false},  // both off: it comes back
        {"actFormant_ShowFormant", true, false, true},
    };
    for (const Case& c : kCases) {
        trigger(c.command);
        Pump();
        EXPECT_EQ(frame.Page()->FormantFftLayer()->IsVisible(), c.fftVisible) << c.command;
        EXPECT_EQ(frame.Page()->FormantLpcLayer()->IsVisible(), c.lpcVisible) << c.command;
        EXPECT_EQ(frame.Page()->FormantLayer()->IsVisible(), c.formantsVisible) << c.command;
    }
    EXPECT_TRUE(frame.SpectrogramShown());
    // The flags went into the settings as they changed.
    EXPECT_TRUE(settings.Formant.FormantVisibled);
    EXPECT_TRUE(settings.Formant.SpectrogramVisibled);
    trigger("actFormant_ShowFormant");
    EXPECT_FALSE(settings.Formant.FormantVisibled);
    trigger("actFormant_ShowFormant");
    settings.Formant.IndepIsLogScale = true;
    frame.ApplySettings(settings);
    frame.RefreshView();
    EXPECT_FALSE(frame.ActionByName("actFormant_ShowSpectrogram")->isEnabled());
    EXPECT_FALSE(frame.Page()->FormantFftLayer()->IsVisible());
    // The F0 page likewise never shows its underlay on a logarithmic axis.
    settings.F0.SpectrogramVisibled = true;
    settings.F0.IndepIsLogScale = true;
    panel.FZeroPage()->ApplySettings(settings);
    EXPECT_FALSE(panel.FZeroPage()->UnderlayShown());
    EXPECT_FALSE(panel.FZeroPage()->SpectroShowAction()->isEnabled());
}

// The editor's page and the command line's plot of the same range and size
// are the same pixels: both come from the same page builder.
TEST(AnalysisFrames, EditorPageAndCommandLinePlotAreTheSamePixels) {
    ts::App();
    ts::TempDir dir;
    TAppDefault settings{TAppDefault::kDefaultsOnly};
    TWaveControl control;
    ASSERT_TRUE(control.OpenSound(TESSIVOX_EXAMPLES_DIR "/speech.wav", kFileTypeWave, SoundFormat(),
                                  false));
    control.GetWave().DisplayScope().Assign(Scope(0, 44100));
    control.GetWave().SelectionScope().Assign(Scope(0, 0));
    for (const char* view : {"nb", "power"}) {
        std::unique_ptr<TAnalyzerFrame> frame;
        if (std::string(view) == "nb") {
            frame = std::make_unique<TframeNBSpectrogram>();
        } else {
            frame = std::make_unique<TframePower>();
        }
        frame->resize(643, 200);
        frame->show();
        Pump();
        frame->AttachDocument(&control);
        frame->ApplySettings(settings);
        frame->AnalyzeDisplay(true);
        Pump();
        const QImage editor = frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const std::string out = dir.File(std::string(view) + ".png");
        ASSERT_EQ(ts::Run(ts::Quote(TESSIVOX_CLI_PATH) + " plot " +
                          ts::Quote(TESSIVOX_EXAMPLES_DIR "/speech.wav") + " " + ts::Quote(out) +
                          " --view " + view + " --width 643 --height 200 --to 44100 2>&1")
                      .status,
                  0);
        const QImage cli =
            QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(editor.size(), cli.size()) << view;
        int differing = 0;
        // The plot (right of the axis strip, whose face colour is the
        // palette's) pixel for pixel.
        for (int y = 0; y < cli.height(); ++y) {
            for (int x = 43; x < cli.width(); ++x) {
                differing += editor.pixel(x, y) != cli.pixel(x, y);
            }
        }
        EXPECT_EQ(differing, 0) << view;
    }
}

}  // namespace

namespace {

TEST(UnvoicedIntervals, TheComplementOfTheVowelsWithinTheSound) {
    ts::App();
    Wave wave;
    ASSERT_TRUE(
        wave.OpenFile(TESSIVOX_EXAMPLES_DIR "/speech.wav", kFileTypeWave, SoundFormat(), false));
    const auto soundMs = static_cast<uint32_t>(uint64_t{wave.FrameCount()} * 1000 /
                                               wave.GetWorkingFormat().GetSamplingRate());
    using Intervals = std::vector<std::pair<uint32_t, uint32_t>>;
    EXPECT_EQ(UnvoicedIntervals({}, wave), Intervals{});
    EXPECT_EQ(UnvoicedIntervals({{300, 500}, {100, 200}}, wave),
              (Intervals{{0, 100}, {200, 300}, {500, soundMs}}));
    EXPECT_EQ(UnvoicedIntervals({{0, soundMs}}, wave), Intervals{});
}

}  // namespace
