#include "Form/FrmPlotExport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include "Engine/File/SndFileType.h"
#include "Platform/Desktop/QtAppSupport.h"
#include "Platform/Desktop/ScriptedMessageService.h"
#include "Settings/PreferenceGroups.h"
#include "Support/TestSupport.h"
#include "View/PowerAnalyze.h"
#include "View/WaveControl.h"

namespace {

const std::string kSpeech = TESSIVOX_EXAMPLES_DIR "/speech.wav";

class FrmPlotExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::App();
        control = std::make_unique<TWaveControl>();
        control->ApplyWaveViewSettings(TWaveViewDefault(SettingsKey::kWaveView));
        control->SetErrorReporter([](const std::string& text, int) { ADD_FAILURE() << text; });
        ASSERT_TRUE(control->OpenSound(kSpeech, kFileTypeWave, SoundFormat(), false));
        control->GetDrawer().PeakCache().Finish();
        sources.wave = &control->GetWave();
        sources.drawer = &control->GetDrawer();
        sources.hasMarkSet = true;
        sources.markFileName = "/data/speech.xk3";
        sources.displayRange = Scope(1000, 22050);
    }

    std::unique_ptr<TfrmPlotExport> Wizard(ExportMode mode) {
        return std::make_unique<TfrmPlotExport>(sources, mode, messages);
    }

    std::unique_ptr<TWaveControl> control;
    PlotExportSources sources;
    ScriptedMessageService messages;
    testsupport::TempDir dir;
};

TEST_F(FrmPlotExportTest, PagesFollowTheModeWithTheirCaptionsAndLastButton) {
    struct Case {
        ExportMode mode;
        std::vector<TfrmPlotExport::PageId> pages;
        const char* last;
        const char* confirm;
    };
    using P = TfrmPlotExport;
    const Case kCases[] = {
        {ExportMode::ImageFile,
         {P::kPageSize, P::kPageContents, P::kPageScope, P::kPageLayout, P::kPageLanguage,
          P::kPageConfirm},
         "出力...(&N)",
         "[出力]を押すとファイルの出力を行います。"},
        {ExportMode::Printer,
         {P::kPageContents, P::kPageScope, P::kPageLayout, P::kPageLanguage, P::kPageConfirm},
         "印刷(&P)",
         "[印刷]を押すとファイルの出力を行います。"},
    };
    for (const Case& c : kCases) {
        auto wizard = Wizard(c.mode);
        wizard->SetChecked(TfrmPlotExport::kCheckWave, true);
        EXPECT_FALSE(wizard->BackButton()->isEnabled());
        for (size_t i = 0; i < c.pages.size(); ++i) {
            EXPECT_EQ(wizard->CurrentPage(), c.pages[i]);
            if (i + 1 < c.pages.size()) {
                EXPECT_EQ(wizard->NextButton()->text(), "次へ(&N) >");
                wizard->Next();
            }
        }
        EXPECT_EQ(wizard->NextButton()->text(), QString::fromUtf8(c.last));
        EXPECT_EQ(wizard->PageCaption(), QString::fromUtf8(c.confirm));
        EXPECT_EQ(wizard->windowTitle(),
                  c.mode == ExportMode::Printer ? "高機能印刷" : "画像ファイルの出力");
    }
}

TEST_F(FrmPlotExportTest, MarksAloneKeepNextDisabled) {
    auto wizard = Wizard(ExportMode::Printer);
    wizard->SetChecked(TfrmPlotExport::kCheckMarks, true);
    EXPECT_FALSE(wizard->NextButton()->isEnabled());
    wizard->SetChecked(TfrmPlotExport::kCheckWave, true);
    EXPECT_TRUE(wizard->NextButton()->isEnabled());
    // Contents without their analysis are hidden and cannot be chosen.
    EXPECT_FALSE(wizard->CheckBox(TfrmPlotExport::kCheckPower)->isEnabled());
}

TEST_F(FrmPlotExportTest, BackThenNextDoesNotRepeatTheContents) {
    auto wizard = Wizard(ExportMode::Printer);
    wizard->SetChecked(TfrmPlotExport::kCheckWave, true);
    wizard->Next();
    wizard->Back();
    wizard->Next();
    wizard->Back();
    wizard->Next();
    ASSERT_EQ(wizard->Plot().Contents().size(), 2u);
    EXPECT_EQ(wizard->Plot().Contents()[0]->Kind(), ExportContentKind::Wave);
    EXPECT_EQ(wizard->Plot().Contents()[1]->Kind(), ExportContentKind::TimeRuler);
}

TEST_F(FrmPlotExportTest, OneChannelHidesTheChannelChoiceAndWholeSoundTakesTheFullLength) {
    auto wizard = Wizard(ExportMode::Printer);
    EXPECT_TRUE(wizard->ChannelGroup()->isHidden());
    wizard->SetChecked(TfrmPlotExport::kCheckWave, true);
    wizard->Next();
    EXPECT_EQ(wizard->Range().GetLength(), 22050u) << "the display range";
    wizard->WholeSoundButton()->setChecked(true);
    wizard->Next();
    EXPECT_EQ(wizard->Range().GetStart(), 0u);
    EXPECT_EQ(wizard->Range().GetLength(), control->GetWave().FrameCount());
}

TEST_F(FrmPlotExportTest, SizesOutsideTheBoundsKeepTheSizePageWithAWarning) {
    auto wizard = Wizard(ExportMode::ImageFile);
    wizard->WidthBox()->setValue(0.0);
    wizard->Next();
    EXPECT_EQ(wizard->CurrentPage(), TfrmPlotExport::kPageSize);
    ASSERT_EQ(messages.Kinds(), std::vector<std::string>{"warning"});
    wizard->WidthBox()->setValue(80.0);
    wizard->ResolutionBox()->setCurrentText("5000");
    wizard->Next();
    EXPECT_EQ(wizard->CurrentPage(), TfrmPlotExport::kPageSize);
    wizard->ResolutionBox()->setCurrentText("300");
    wizard->Next();
    EXPECT_EQ(wizard->CurrentPage(), TfrmPlotExport::kPageContents);
    EXPECT_EQ(wizard->Plot().PixelSize(), QSize(944, 944));
}

TEST_F(FrmPlotExportTest, SummaryAndHeaderNameWhatWasChosen) {
    auto wizard = Wizard(ExportMode::ImageFile);
    wizard->Next();
    wizard->SetChecked(TfrmPlotExport::kCheckWave, true);
    wizard->SetChecked(TfrmPlotExport::kCheckMarks, true);
    for (int i = 0; i < 4; ++i) {
        wizard->Next();
    }
    ASSERT_EQ(wizard->CurrentPage(), TfrmPlotExport::kPageConfirm);
    EXPECT_EQ(wizard->Summary().toStdString(),
              "出力サイズ:\r\n  幅  80.0mm\r\n  高さ  80.0mm\r\n  解像度  300dpi\r\n\r\n"
              "出力コンテンツ:\r\n  波形\r\n\r\n範囲:\r\n  表示範囲のみ\r\n\r\n言語:\r\n  日本語");
    EXPECT_EQ(wizard->Plot().headerText,
              "波形ファイル名: speech.wav     マークファイル名: speech.xk3");
}

TEST_F(FrmPlotExportTest, AFailedSaveIsReportedAndTheWizardStaysOpen) {
    auto wizard = Wizard(ExportMode::ImageFile);
    wizard->Next();
    wizard->SetChecked(TfrmPlotExport::kCheckWave, true);
    for (int i = 0; i < 4; ++i) {
        wizard->Next();
    }
    std::string answer;
    wizard->chooseFile = [&] { return answer; };
    wizard->Next();  // the file dialog cancelled
    EXPECT_EQ(wizard->result(), QDialog::Rejected);
    EXPECT_TRUE(messages.shown.empty());
    answer = dir.File("missing/p.emf");
    wizard->Next();
    EXPECT_EQ(wizard->result(), QDialog::Rejected);
    EXPECT_EQ(wizard->CurrentPage(), TfrmPlotExport::kPageConfirm);
    ASSERT_EQ(messages.Kinds(), std::vector<std::string>{"error"});
    EXPECT_EQ(messages.shown[0].text.rfind("ファイルの出力に失敗しました。", 0), 0u);
    answer = dir.File("p.emf");
    wizard->Next();
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    const std::vector<uint8_t> emf = testsupport::ReadFileBytes(answer);
    ASSERT_GT(emf.size(), 108u);
    EXPECT_EQ(testsupport::GetLE(emf, 32, 4), 8000u);
    EXPECT_EQ(testsupport::GetLE(emf, 72, 4), 944u);
}

}  // namespace

namespace {

void SendMouse(QWidget* panel, QEvent::Type type, int y) {
    const QPointF local(panel->width() / 2.0, y - panel->y());
    QMouseEvent event(type, local, panel->mapToGlobal(local), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &event);
}

}  // namespace

// Dragging a panel's edge resizes its content and its neighbour; dragging
// its middle past another panel reorders the contents.
TEST_F(FrmPlotExportTest, TheLayoutEditorResizesAndReordersThePanels) {
    TPowerAnalyze power(&control->GetWave());
    sources.power = &power;
    auto wizard = Wizard(ExportMode::Printer);
    wizard->resize(700, 600);
    wizard->show();
    wizard->SetChecked(TfrmPlotExport::kCheckWave, true);
    wizard->SetChecked(TfrmPlotExport::kCheckPower, true);
    wizard->Next();
    wizard->Next();
    ASSERT_EQ(wizard->CurrentPage(), TfrmPlotExport::kPageLayout);
    const auto& panels = wizard->LayoutPanels();
    ASSERT_EQ(panels.size(), 3u);
    const auto& contents = wizard->Plot().Contents();
    const double waveHeight = contents[0]->height;
    const double powerHeight = contents[1]->height;
    const int bottom = panels[0]->y() + panels[0]->height() - 2;
    SendMouse(panels[0], QEvent::MouseButtonPress, bottom);
    SendMouse(panels[0], QEvent::MouseButtonRelease, bottom + 20);
    EXPECT_GT(contents[0]->height, waveHeight);
    EXPECT_NEAR(contents[0]->height + contents[1]->height, waveHeight + powerHeight, 1e-9);
    EXPECT_DOUBLE_EQ(contents[1]->y, contents[0]->y + contents[0]->height + 1.0);

    QWidget* wavePanel = panels[0];
    const int middle = wavePanel->y() + wavePanel->height() / 2;
    const int below = panels[1]->y() + panels[1]->height() * 3 / 4;
    SendMouse(wavePanel, QEvent::MouseButtonPress, middle);
    SendMouse(wavePanel, QEvent::MouseMove, below);
    SendMouse(wavePanel, QEvent::MouseButtonRelease, below);
    EXPECT_EQ(contents[0]->Kind(), ExportContentKind::Power);
    EXPECT_EQ(contents[1]->Kind(), ExportContentKind::Wave);
    EXPECT_EQ(wizard->LayoutPanels()[1], wavePanel);
    // Leaving and entering the page keeps the edit.
    wizard->Next();
    wizard->Back();
    EXPECT_EQ(wizard->Plot().Contents()[0]->Kind(), ExportContentKind::Power);
}
