#include "Form/PlotExportCommands.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

#include "Engine/File/SndFileType.h"
#include "Platform/Desktop/QtAppSupport.h"
#include "Platform/Desktop/ScriptedMessageService.h"
#include "Settings/PreferenceGroups.h"
#include "Support/TestSupport.h"
#include "View/Spectrogram.h"
#include "View/SpectrogramPage.h"
#include "View/WaveControl.h"

namespace {

const std::string kSpeech = TESSIVOX_EXAMPLES_DIR "/speech.wav";

class PlotExportCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::App();
        control = std::make_unique<TWaveControl>();
        control->ApplyWaveViewSettings(TWaveViewDefault(SettingsKey::kWaveView));
        control->SetErrorReporter([](const std::string& text, int) { ADD_FAILURE() << text; });
        ASSERT_TRUE(control->OpenSound(kSpeech, kFileTypeWave, SoundFormat(), false));
        control->GetDrawer().PeakCache().Finish();
        Wave& wave = control->GetWave();
        narrowBand = CreateSpectrogramView(
            &wave, SpectrogramSettingsFor(SpectrogramViewKind::NarrowBand,
                                          TSpectrogramDefault(SettingsKey::kSpectrogram),
                                          TFormantDefault(SettingsKey::kFormant), 22050));
        narrowBand->SetAutomatic(true);
        sources.wave = &wave;
        sources.drawer = &control->GetDrawer();
        sources.narrowBand = narrowBand.get();
        sources.displayRange = Scope(0, wave.FrameCount());
    }

    std::unique_ptr<TWaveControl> control;
    std::unique_ptr<TSpectrogram> narrowBand;
    PlotExportSources sources;
    ScriptedMessageService messages;
    testsupport::TempDir dir;
};

TEST_F(PlotExportCommandsTest, TheWizardOpensWithTheShownPageChecked) {
    struct Case {
        PlotPrecheck shown;
        bool narrowBand;
    };
    const Case kCases[] = {
        {{false, 0, false, false}, false},
        {{true, 0, false, false}, true},
        {{true, 2, false, false}, false},  // no power object: nothing more
    };
    for (const Case& c : kCases) {
        bool checked = false;
        bool waveChecked = false;
        RunPlotExportCommand(sources, c.shown, messages, nullptr, [&](QDialog& dialog) {
            auto& wizard = static_cast<TfrmPlotExport&>(dialog);
            waveChecked = wizard.CheckBox(TfrmPlotExport::kCheckWave)->isChecked();
            checked = wizard.CheckBox(TfrmPlotExport::kCheckNarrowBand)->isChecked();
            return int(QDialog::Rejected);
        });
        EXPECT_TRUE(waveChecked);
        EXPECT_EQ(checked, c.narrowBand) << c.shown.page;
    }
}

// The extended print through the wizard onto the application printer,
// here a PDF file: the wizard's header above the laid-out page.
TEST_F(PlotExportCommandsTest, ExtendedPrintPrintsTheWizardsPageUnderItsHeader) {
    REQUIRE_TOOL("pdftotext");
    const std::string pdf = dir.File("extended.pdf");
    QPrinter& printer = AppPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    const bool printed =
        RunExtendedPrintCommand(sources, PlotPrecheck{true, 0, false, false}, messages, nullptr,
                                nullptr, [](QDialog& dialog) {
                                    auto& wizard = static_cast<TfrmPlotExport&>(dialog);
                                    while (wizard.result() != QDialog::Accepted &&
                                           wizard.CurrentPage() != TfrmPlotExport::kPageConfirm) {
                                        wizard.Next();
                                    }
                                    wizard.Next();
                                    return wizard.result();
                                });
    printer.setOutputFileName(QString());
    ASSERT_TRUE(printed);
    EXPECT_TRUE(messages.shown.empty());
    const std::string text = testsupport::Run("pdftotext -layout " + pdf + " -").out;
    for (const char* expected :
         {"波形ファイル名: speech.wav", "狭帯域スペクトログラム分析設定:", "振幅", "周波数(Hz)"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
    }
}

TEST_F(PlotExportCommandsTest, PageSetupShowsThePrintDialogOfTheApplicationPrinter) {
    bool shown = false;
    RunPageSetupCommand(nullptr, [&](QDialog& dialog) {
        auto* print = dynamic_cast<QPrintDialog*>(&dialog);
        shown = print != nullptr && print->printer() == &AppPrinter();
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(shown);
}

}  // namespace
