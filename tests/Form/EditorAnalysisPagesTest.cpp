// The analysis pages of the editor window driven through its commands: the
// command and the page work on one analysis, the spectrogram range commands,
// the channel focus, the pages in small windows and the short-time
// spectrum window following playback.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMdiSubWindow>

#include "Engine/Wave/Wave.h"
#include "Form/AnalysisPanel.h"
#include "Form/FormTestSupport.h"
#include "Form/WndEdit.h"
#include "Form/WndEditAnalysis.h"
#include "Settings/AppDefault.h"
#include "Support/TestSupport.h"
#include "View/WaveControl.h"

namespace {

using formtest::MainWindowFixture;

class EditorAnalysisPagesTest : public MainWindowFixture {
protected:
    TfrmEdit* Open(const std::string& path) {
        Settings().DisplaySize = 0.5;
        EXPECT_TRUE(window->OpenWaveFile(QString::fromStdString(path), {}, false));
        Pump();
        return window->ActiveEditor();
    }
    static void Trigger(TfrmEdit* e, const char* name) {
        QAction* action = e->ActionByName(name);
        ASSERT_NE(action, nullptr) << name;
        e->UpdateActions();
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
        Pump();
    }
    static QImage PlotOf(TAnalyzerFrame* frame) {
        return frame->PlotBox()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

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

}  // namespace
