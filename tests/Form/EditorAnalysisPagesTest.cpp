// The analysis pages of the editor window driven through its commands: the
// command and the page work on one analysis, the spectrogram range commands,
// the channel focus, the pages in small windows and the short-time
// spectrum window following playback.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QTest>

#include "Engine/Analysis/FormantAnalyze.h"
#include "Engine/Wave/Wave.h"
#include "Form/AnalysisPanel.h"
#include "Form/FormTestSupport.h"
#include "Form/FrmAnalyzer.h"
#include "Form/WndEdit.h"
#include "Form/WndEditAnalysis.h"
#include "Form/WorkPanelSplitter.h"
#include "Platform/Audio/TestAudio.h"
#include "Settings/AppDefault.h"
#include "Support/TestSupport.h"
#include "View/AudioPlayerAdapter.h"
#include "View/FZeroPlot.h"
#include "View/PowerAnalyze.h"
#include "View/WaveControl.h"

namespace {

using formtest::MainWindowFixture;

class EditorAnalysisPagesTest : public MainWindowFixture {
protected:
    TfrmEdit* Open(const std::string& path) {
        Settings().DisplaySize = 0.5;
        EXPECT_TRUE(window->OpenWaveFile(QString::fromStdString(path), {}, false));
        Pump();
        // The newest editor, whether or not the offscreen platform has
        // activated its frame yet.
        return window->Editors().isEmpty() ? nullptr : window->Editors().back();
    }
    // A stereo sound of two tones: `left` Hz on the left, `right` on the right.
    std::string TwoTones(int left, int right, const std::string& name = "tones.wav") {
        const std::string path = dir.File(name);
        const auto made = testsupport::Run(
            "sox -n -r 16000 -b 16 -c 2 " + testsupport::Quote(path) + " synth 0.5 sine " +
            std::to_string(left) + " sine " + std::to_string(right) + " 2>&1");
        EXPECT_EQ(made.status, 0) << made.out;
        return path;
    }
    static QImage PlotOf(TAnalyzerFrame* frame) {
        return frame->PlotBox()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// The frequency of the darkest row of a grey spectrogram picture of the
// band [0, maxHz]: where the energy of a tone lies.
double LoudestRowHz(const QImage& picture, uint32_t maxHz) {
    int darkest = -1;
    int64_t least = INT64_MAX;
    for (int y = 0; y < picture.height(); ++y) {
        int64_t sum = 0;
        for (int x = 0; x < picture.width(); ++x)
            sum += qGray(picture.pixel(x, y));
        if (sum < least) {
            least = sum;
            darkest = y;
        }
    }
    return (picture.height() - darkest - 0.5) * maxHz / picture.height();
}

// Each analysis command fills the object its page draws: the page shows
// the analysis the command made, of the range it made it for.
TEST_F(EditorAnalysisPagesTest, EachCommandFillsTheAnalysisItsPageShows) {
    TfrmEdit* e = Open(TESSIVOX_EXAMPLES_DIR "/speech.wav");
    ASSERT_NE(e, nullptr);
    TAnalysisPanel& panel = e->GetAnalysisPanel();
    EditorAnalyses& analyses = e->Analyses();
    const auto display = [e] {
        return Scope(e->GetWave().DisplayScope().GetStart(),
                     e->GetWave().DisplayScope().GetLength());
    };
    struct Case {
        const char* command;
        int page;
        std::function<bool()> pageShowsIt;
    };
    const Case kCases[] = {
        {"actAnalysis_NSpectrogram", EditorAnalyses::NarrowBand,
         [&] {
             TFFTSpectrogram* shown = panel.NarrowBand()->Spectrogram();
             return shown == &analyses.Spectrogram(EditorAnalyses::NarrowBand) &&
                    !shown->IsAutomatic() && SameRange(shown->GetScope(), display()) &&
                    shown->BitmapSize() == panel.NarrowBand()->PlotBox()->size();
         }},
        {"actAnalysis_WSpectrogram", EditorAnalyses::WideBand,
         [&] {
             TFFTSpectrogram* shown = panel.WideBand()->Spectrogram();
             return shown == &analyses.Spectrogram(EditorAnalyses::WideBand) &&
                    !shown->IsAutomatic() && SameRange(shown->GetScope(), display());
         }},
        {"act_PowerAnalyze", EditorAnalyses::Power,
         [&] {
             TPowerAnalyze* shown = panel.PowerPage()->Power();
             return shown == &analyses.PowerAnalysis() && !shown->Values().empty() &&
                    !shown->IsQuiet() && SameRange(shown->DisplayScope(), display());
         }},
        {"actF0_Analyze", EditorAnalyses::FZero,
         [&] {
             FZeroPlot* shown = panel.FZeroPage()->Plot();
             return shown == &analyses.FZeroTrack() && shown->HasDocument() &&
                    !shown->Document().ActiveRecords().empty();
         }},
        {"actFormant_Analyze", EditorAnalyses::Formant,
         [&] {
             TFormantAnalyze* shown = panel.FormantPage()->Formants();
             return shown == &analyses.Formants() && shown->GetCount() > 0;
         }},
    };
    for (const Case& c : kCases) {
        Trigger(e, c.command);
        EXPECT_TRUE(analyses.ran[c.page]) << c.command;
        EXPECT_EQ(panel.currentIndex(), c.page) << c.command;
        EXPECT_EQ(Settings().Spectrogram.ActiveBand, c.page) << c.command << ": the page is kept";
        EXPECT_TRUE(c.pageShowsIt()) << c.command;
    }
    // The F0 file commands work on the page's track too: with a track of
    // frames the export is enabled.
    EXPECT_TRUE(Enabled(e, "actFile_SaveAsF0File"));
    EXPECT_TRUE(messages.shown.empty());
}

// The spectrogram range commands on the page shown: enabled by the band
// against half the rate, the analysis panel and the channel, and each step
// is kept in the page's setting and drawn.
TEST_F(EditorAnalysisPagesTest, TheRangeCommandsStepTheBandOfThePageShown) {
    Settings().Spectrogram.NBDisplayWidth = 8000;
    Settings().Spectrogram.WBDisplayWidth = 3000;
    TfrmEdit* e = Open(Sound("tone.wav", "-r 16000 -b 16 -c 1", "0.5"));
    ASSERT_NE(e, nullptr);
    TAnalysisPanel& panel = e->GetAnalysisPanel();
    Trigger(e, "actAnalysis_NSpectrogram");
    struct Case {
        const char* step;  // null: only the enabled states are read
        int page;
        bool expand, cut;
        int32_t nbWidth, wbWidth;
    };
    const Case kCases[] = {
        {nullptr, EditorAnalyses::NarrowBand, false, true, 8000, 3000},  // 8000 + 1000 > 8000
        {"actSpectroCut", EditorAnalyses::NarrowBand, true, true, 7000, 3000},
        {"actSpectroExpand", EditorAnalyses::NarrowBand, false, true, 8000, 3000},
        {nullptr, EditorAnalyses::WideBand, true, true, 8000, 3000},
        {"actSpectroCut", EditorAnalyses::WideBand, true, true, 8000, 2000},
        {"actSpectroCut", EditorAnalyses::WideBand, true, false, 8000, 1000},  // not below 1000
        {"actSpectroExpand", EditorAnalyses::WideBand, true, true, 8000, 2000},
        {nullptr, EditorAnalyses::Power, false, false, 8000, 2000},
    };
    for (const Case& c : kCases) {
        panel.setCurrentIndex(c.page);
        Pump();
        if (c.step != nullptr)
            Trigger(e, c.step);
        const std::string what =
            std::string(c.step ? c.step : "shown") + " on page " + std::to_string(c.page);
        EXPECT_EQ(Enabled(e, "actSpectroExpand"), c.expand) << what;
        EXPECT_EQ(Enabled(e, "actSpectroCut"), c.cut) << what;
        EXPECT_EQ(Settings().Spectrogram.NBDisplayWidth, c.nbWidth) << what;
        EXPECT_EQ(Settings().Spectrogram.WBDisplayWidth, c.wbWidth) << what;
        if (c.page == EditorAnalyses::Power)
            continue;
        // The page draws the band it keeps, analysed for the display.
        TFFTSpectrogram& shown = e->Analyses().Spectrogram(c.page);
        const int32_t width = c.page == EditorAnalyses::NarrowBand ? c.nbWidth : c.wbWidth;
        EXPECT_EQ(shown.GetMaxFrequency(), uint32_t(width)) << what;
        EXPECT_GT(shown.GetScope().GetLength(), 0u) << what;
    }
    // Neither without the panel.
    panel.setCurrentIndex(EditorAnalyses::WideBand);
    Trigger(e, "actView_SpectrogramPanel");
    EXPECT_FALSE(Enabled(e, "actSpectroExpand"));
    EXPECT_FALSE(Enabled(e, "actSpectroCut"));
}

// After a scroll the spectrogram page follows its scroll mode: the quick
// pass, the full analysis with the progress display, or the page left as
// it was; a channel change takes the quick pass in every mode.
TEST_F(EditorAnalysisPagesTest, AScrolledSpectrogramPageFollowsTheScrollMode) {
    struct Case {
        int mode;
        bool analysed, automatic;
    };
    const Case kCases[] = {{0, true, true}, {1, true, false}, {2, false, true}};
    for (const Case& c : kCases) {
        Settings().Spectrogram.ScrollMode = c.mode;
        TfrmEdit* e = Open(TwoTones(440, 3000, "mode" + std::to_string(c.mode) + ".wav"));
        ASSERT_NE(e, nullptr) << c.mode << (Texts().empty() ? "" : Texts()[0]);
        TWaveControl& control = e->GetWaveControl();
        Trigger(e, "actView_PanLeft");
        Trigger(e, "actAnalysis_NSpectrogram");
        TFFTSpectrogram& nb = e->Analyses().Spectrogram(EditorAnalyses::NarrowBand);
        const uint32_t length = control.Navigation().display.length;
        control.SetDisplay({length / 4, length / 2});
        Pump();
        control.SetDisplay({length / 2, length});
        QTest::qWait(400);  // the full analysis waits for the steps to settle
        Pump();
        const Scope now(length / 2, length);
        EXPECT_EQ(SameRange(nb.GetScope(), now), c.analysed) << c.mode;
        if (c.analysed) {
            EXPECT_EQ(nb.IsAutomatic(), c.automatic) << c.mode;
        }
        EXPECT_FALSE(window->IsBusy()) << c.mode << ": the progress display is gone";
        Trigger(e, "actView_PanRight");
        EXPECT_EQ(nb.AnalysedChannel(), 2) << c.mode;
        EXPECT_TRUE(nb.IsAutomatic()) << c.mode;
        EXPECT_TRUE(SameRange(nb.GetScope(), now)) << c.mode;
    }
    EXPECT_TRUE(messages.shown.empty());
}

// A 440 Hz tone on the left and 3000 Hz on the right: each channel command
// shows the pages of that channel, the one shown analysed at once and the
// others when they come up; both channels have no one spectrogram.
TEST_F(EditorAnalysisPagesTest, ChannelFocusShowsEveryPageForThatChannel) {
    Settings().Spectrogram.NBDisplayWidth = 8000;
    TfrmEdit* e = Open(TwoTones(440, 3000));
    ASSERT_NE(e, nullptr);
    TAnalysisPanel& panel = e->GetAnalysisPanel();
    EXPECT_FALSE(Enabled(e, "actAnalysis_NSpectrogram"));
    EXPECT_FALSE(Enabled(e, "actSpectroCut")) << "both channels";
    struct Case {
        const char* command;
        int channel;
        double toneHz;
    };
    const Case kCases[] = {
        {"actView_PanLeft", 1, 440},
        {"actView_PanRight", 2, 3000},
        {"actView_PanLeft", 1, 440},
    };
    Trigger(e, "actView_PanLeft");
    Trigger(e, "actAnalysis_NSpectrogram");
    for (const Case& c : kCases) {
        panel.setCurrentIndex(EditorAnalyses::NarrowBand);
        Pump();
        Trigger(e, c.command);
        TFFTSpectrogram& nb = e->Analyses().Spectrogram(EditorAnalyses::NarrowBand);
        EXPECT_EQ(nb.AnalysedChannel(), c.channel) << c.command;
        const double loudest = LoudestRowHz(nb.Bitmap(), nb.GetMaxFrequency());
        EXPECT_NEAR(loudest, c.toneHz, 150) << c.command;
        // The page not shown follows when it is shown.
        panel.setCurrentIndex(EditorAnalyses::WideBand);
        Pump();
        TFFTSpectrogram& wb = e->Analyses().Spectrogram(EditorAnalyses::WideBand);
        EXPECT_EQ(wb.AnalysedChannel(), c.channel) << c.command;
        EXPECT_NEAR(LoudestRowHz(wb.Bitmap(), wb.GetMaxFrequency()), c.toneHz, 300) << c.command;
        panel.setCurrentIndex(EditorAnalyses::Power);
        Pump();
        EXPECT_EQ(e->Analyses().PowerAnalysis().AnalysedChannel(), c.channel) << c.command;
    }
    Trigger(e, "actView_PanCommon");
    panel.setCurrentIndex(EditorAnalyses::NarrowBand);
    Pump();
    EXPECT_EQ(e->Analyses().Spectrogram(EditorAnalyses::NarrowBand).GetScope().GetLength(), 0u);
}

// The formant tracks are analysed on command, so each channel keeps its
// own: focusing a channel shows its tracks, or none before it was analysed,
// never those of the other channel.
TEST_F(EditorAnalysisPagesTest, FormantTracksAreKeptPerChannel) {
    TfrmEdit* e = Open(TwoTones(440, 3000));
    ASSERT_NE(e, nullptr);
    TAnalysisPanel& panel = e->GetAnalysisPanel();
    Trigger(e, "actView_PanLeft");
    Trigger(e, "actFormant_Analyze");
    TFormantAnalyze* left = &e->Analyses().Formants();
    const uint32_t leftFrames = left->GetCount();
    ASSERT_GT(leftFrames, 0u);
    struct Case {
        const char* command;
        bool analyse;
        bool isLeft;
        bool hasTracks;
    };
    const Case kCases[] = {
        {"actView_PanRight", false, false, false},  // not analysed yet
        {nullptr, true, false, true},               // the right channel's own run
        {"actView_PanLeft", false, true, true},     // the left tracks come back
        {"actView_PanRight", false, false, true},
    };
    TFormantAnalyze* right = nullptr;
    for (const Case& c : kCases) {
        if (c.command != nullptr)
            Trigger(e, c.command);
        if (c.analyse)
            Trigger(e, "actFormant_Analyze");
        panel.setCurrentIndex(EditorAnalyses::Formant);
        Pump();
        TFormantAnalyze* shown = panel.FormantPage()->Formants();
        EXPECT_EQ(shown, &e->Analyses().Formants());
        EXPECT_EQ(shown == left, c.isLeft) << (c.command ? c.command : "analyse");
        EXPECT_EQ(shown->GetCount() > 0, c.hasTracks) << (c.command ? c.command : "analyse");
        if (!c.isLeft) {
            if (right == nullptr)
                right = shown;
            EXPECT_EQ(shown, right);
        }
    }
    EXPECT_EQ(left->GetCount(), leftFrames);
}

// The short-time spectrum window follows the play position unless the
// settings keep it still during playback.
TEST_F(EditorAnalysisPagesTest, TheSpectrumWindowFollowsPlaybackUnlessDisabled) {
    for (const bool disabled : {false, true}) {
        TfrmEdit* e = Open(Sound(disabled ? "b.wav" : "a.wav", "-r 16000 -b 16 -c 1", "1"));
        ASSERT_NE(e, nullptr);
        Settings().FFTAnalyzer.DisabledInPlaying = disabled;
        TestAudioSystem system;
        TWaveControl& control = e->GetWaveControl();
        control.GetAudio().SetPlayer(std::make_unique<AudioPlayerAdapter>(system));
        std::shared_ptr<TestAudioLine> line = system.Line(AudioDirection::Playback, "default");
        control.SetPlayCursorInterval(60000);  // the test moves the cursor itself
        control.SetSelection({0, 0});
        Trigger(e, "act_FFTAnalyzer");
        ASSERT_NE(e->AnalyzerWindow(), nullptr);
        ASSERT_EQ(e->AnalyzerWindow()->GetPosition(), 0u);
        Trigger(e, "actTool_PlaybackAll");
        ASSERT_TRUE(control.GetAudio().IsPlaying());
        for (int step = 0; step < 20; ++step) {
            ASSERT_TRUE(line->WaitUntilWaiting());
            line->Advance(400);
        }
        control.UpdatePlayCursor();
        const uint32_t position = control.GetAudio().CurrentPosition();
        ASSERT_GT(position, 0u);
        EXPECT_EQ(e->AnalyzerWindow()->GetPosition(), disabled ? 0u : position) << disabled;
        Trigger(e, "actTool_PlayStop");
        control.GetAudio().SetPlayer(nullptr);
        e->close();
        Pump();
    }
}

// When the play cursor pages the display on, the page shown follows it.
TEST_F(EditorAnalysisPagesTest, ThePageFollowsTheDisplayThePlayCursorPages) {
    TfrmEdit* e = Open(Sound("long.wav", "-r 16000 -b 16 -c 1", "2"));
    ASSERT_NE(e, nullptr);
    TWaveControl& control = e->GetWaveControl();
    Trigger(e, "actAnalysis_NSpectrogram");
    TFFTSpectrogram& nb = e->Analyses().Spectrogram(EditorAnalyses::NarrowBand);
    const uint32_t length = control.Navigation().display.length;
    ASSERT_EQ(nb.GetScope().GetStart(), 0u);
    TestAudioSystem system;
    control.GetAudio().SetPlayer(std::make_unique<AudioPlayerAdapter>(system));
    std::shared_ptr<TestAudioLine> line = system.Line(AudioDirection::Playback, "default");
    control.SetPlayCursorInterval(60000);  // the test moves the cursor itself
    Trigger(e, "actTool_PlaybackAll");
    ASSERT_TRUE(control.GetAudio().IsPlaying());
    for (int step = 0; step < 400 && control.Navigation().display.start == 0; ++step) {
        ASSERT_TRUE(line->WaitUntilWaiting());
        line->Advance(400);
        control.UpdatePlayCursor();
    }
    const FrameRange paged = control.Navigation().display;
    ASSERT_GE(paged.start, length);
    Pump();
    EXPECT_TRUE(SameRange(nb.GetScope(), Scope(paged.start, paged.length)));
    Trigger(e, "actTool_PlayStop");
    control.GetAudio().SetPlayer(nullptr);
}

// The pixels of an image that are neither white nor the face colour: what
// a spectrogram page draws.
int DrawnPixels(const QImage& image, QRgb face) {
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 1; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) | 0xFF000000u;
            drawn += pixel != 0xFFFFFFFFu && pixel != (face | 0xFF000000u);
        }
    }
    return drawn;
}

// A panel first shown squeezed to nothing (a small window) draws its page
// once it has room again, without waiting for the display to change.
TEST_F(EditorAnalysisPagesTest, ASpectrogramPageSqueezedToNothingDrawsWhenItGrows) {
    TfrmEdit* e = Open(TESSIVOX_EXAMPLES_DIR "/speech.wav");
    ASSERT_NE(e, nullptr);
    for (int page : {EditorAnalyses::NarrowBand, EditorAnalyses::WideBand}) {
        TAnalysisPanel panel;
        panel.setCurrentIndex(page);
        panel.resize(600, 10);
        panel.show();
        panel.AttachDocument(&e->GetWaveControl(), Settings());
        Pump();
        auto* frame = static_cast<TframeSpectrogram*>(panel.Frames()[size_t(page)]);
        ASSERT_EQ(frame->PlotBox()->height(), 0) << "the tab bar leaves the page no room";
        panel.resize(600, 260);
        Pump();
        const QImage image = PlotOf(frame);
        ASSERT_GT(image.height(), 150);
        const QRgb face = panel.palette().color(QPalette::Button).rgb();
        EXPECT_GT(DrawnPixels(image, face), image.width() * image.height() / 10) << page;
        EXPECT_EQ(frame->Spectrogram()->GetScope().GetLength(),
                  e->GetWave().DisplayScope().GetLength());
    }
}

// In a small window the panel keeps room for its page (128 pixels, or
// half of the part it sits in when that is smaller) and the page draws.
TEST_F(EditorAnalysisPagesTest, ASmallWindowLeavesThePageRoomToDraw) {
    TfrmEdit* e = Open(TESSIVOX_EXAMPLES_DIR "/speech.wav");
    ASSERT_NE(e, nullptr);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(e->parentWidget()))
        frame->showMaximized();
    Trigger(e, "actAnalysis_NSpectrogram");
    TAnalysisPanel& panel = e->GetAnalysisPanel();
    for (const QSize size : {QSize(700, 380), QSize(520, 300)}) {
        window->resize(size);
        Pump();
        QTest::qWait(50);
        const int part = panel.parentWidget()->height();
        EXPECT_GE(panel.height(), std::min(TWorkPanelSplitter::kMinimumHeight, part / 2))
            << size.width() << "x" << size.height();
        const QImage image = PlotOf(panel.NarrowBand());
        const QRgb face = panel.palette().color(QPalette::Button).rgb();
        EXPECT_GT(DrawnPixels(image, face), image.width() * image.height() / 10)
            << size.width() << "x" << size.height();
    }
}

}  // namespace
