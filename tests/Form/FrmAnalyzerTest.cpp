#include "Form/FrmAnalyzer.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QSpinBox>
#include <cmath>

#include "Engine/Analysis/FormantTestSupport.h"
#include "Engine/File/SndFileType.h"
#include "Engine/Wave/Wave.h"
#include "Platform/Desktop/QtAppSupport.h"
#include "Settings/PreferenceGroups.h"

namespace {

namespace ts = testsupport;

void Mouse(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

class FrmAnalyzerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ts::App();
        std::vector<int16_t> tone(22050);
        for (size_t i = 0; i < tone.size(); ++i) {
            tone[i] =
                static_cast<int16_t>(std::lround(8000 * std::sin(2 * M_PI * 700 * i / 22050.0)));
        }
        ASSERT_TRUE(formanttest::WriteWave(dir.File("t.wav"), tone, 22050));
        ASSERT_TRUE(wave.OpenFile(dir.File("t.wav"), kFileTypeWave, SoundFormat(), false));
        analyzer.SetOptions(FFTAnalyzerOptionsFromSettings(settings));
    }

    ts::TempDir dir;
    Wave wave;
    TFFTAnalyzerDefault settings{SettingsKey::kFFTAnalyzer};
    TFFTAnalyzer analyzer{&wave};
};

TEST_F(FrmAnalyzerTest, AttachLimitsTheFrequencyFieldsAndShowReadsTheSettings) {
    TfrmAnalyzer window(settings);
    EXPECT_EQ(window.windowTitle(), "短時間スペクトル");
    EXPECT_FALSE(window.MinHzField()->parentWidget()->isEnabled());
    window.show();  // shown before the editor attaches its analyzer
    EXPECT_EQ(window.MaxHzField()->value(), 8000);
    window.close();
    window.Attach(&analyzer);
    EXPECT_TRUE(window.MinHzField()->parentWidget()->isEnabled());
    EXPECT_EQ(window.MaxHzField()->maximum(), 11025);
    settings.DispMaxHz = 6000;
    settings.DispMaxPower = 110;
    bool open = false;
    QObject::connect(&window, &TfrmAnalyzer::OpenChanged, [&](bool value) { open = value; });
    window.show();
    EXPECT_TRUE(open);
    EXPECT_EQ(window.MaxHzField()->value(), 6000);
    EXPECT_EQ(window.MaxPowerField()->value(), 110);

    window.ShowAt(11025);
    EXPECT_EQ(window.GetPosition(), 11025u);
    ASSERT_EQ(analyzer.Spectrum().size(), 1024u);
    EXPECT_FALSE(analyzer.Bitmap().isNull());
    EXPECT_EQ(analyzer.Bitmap().deviceIndependentSize().toSize(), window.PaintBox()->size());

    // Closing writes the fields back and clears the editor's flag.
    window.MaxHzField()->setValue(7000);
    window.close();
    EXPECT_FALSE(open);
    EXPECT_EQ(settings.DispMaxHz, 7000);
}

TEST_F(FrmAnalyzerTest, FieldRulesSwapCrossedBoundsAndKeepLogAboveZero) {
    TfrmAnalyzer window(settings);
    window.Attach(&analyzer);
    window.show();
    window.MinHzField()->setValue(0);
    window.LogScaleBox()->setChecked(true);
    EXPECT_EQ(window.MinHzField()->value(), 1);
    window.LogScaleBox()->setChecked(false);
    window.MaxHzField()->setValue(500);
    window.MinHzField()->setValue(3000);
    EXPECT_EQ(window.MinHzField()->value(), 500);
    EXPECT_EQ(window.MaxHzField()->value(), 3000);
}

TEST_F(FrmAnalyzerTest, FollowsPlaybackUnlessDisabledAndReadsOutUnderThePointer) {
    TfrmAnalyzer window(settings);
    window.Attach(&analyzer);
    window.FollowPlayback(100);  // not shown: nothing
    EXPECT_EQ(window.GetPosition(), 0u);
    window.show();
    window.FollowPlayback(200);
    EXPECT_EQ(window.GetPosition(), 200u);
    settings.DisabledInPlaying = true;
    window.FollowPlayback(300);
    EXPECT_EQ(window.GetPosition(), 200u);

    window.resize(600, 400);
    QApplication::processEvents();
    const QRect plot = window.PlotRect();
    Mouse(window.PaintBox(), QEvent::MouseButtonPress, plot.center(), Qt::LeftButton);
    EXPECT_TRUE(window.Hint()->isVisible());
    EXPECT_TRUE(window.Hint()->text().endsWith("[db]")) << window.Hint()->text().toStdString();
    EXPECT_TRUE(window.Hint()->text().contains("[Hz]  "));
    Mouse(window.PaintBox(), QEvent::MouseButtonRelease, plot.center(), Qt::NoButton);
    Mouse(window.PaintBox(), QEvent::MouseMove, plot.center() + QPoint(30, 0), Qt::NoButton);
    EXPECT_FALSE(window.Hint()->isVisible());

    Mouse(window.PaintBox(), QEvent::MouseButtonDblClick, plot.center(), Qt::LeftButton);
    EXPECT_TRUE(window.isMaximized());
    Mouse(window.PaintBox(), QEvent::MouseButtonDblClick, plot.center(), Qt::LeftButton);
    EXPECT_FALSE(window.isMaximized());
}

}  // namespace
