// Every field label of the dialogs that shows an access key hands the key
// to its field; a label without one shows the "&" itself.

#include <gtest/gtest.h>

#include <QDialog>
#include <functional>
#include <memory>

#include "Form/DlgAbout.h"
#include "Form/DlgArithmetic.h"
#include "Form/DlgConvertSamplingRate.h"
#include "Form/DlgCustom.h"
#include "Form/DlgCutByMark.h"
#include "Form/DlgEmphasis.h"
#include "Form/DlgFiletype.h"
#include "Form/DlgFilter.h"
#include "Form/DlgFindLabel.h"
#include "Form/DlgMovingAverage.h"
#include "Form/DlgNewFile.h"
#include "Form/DlgNormalize.h"
#include "Form/DlgOption.h"
#include "Form/DlgPause.h"
#include "Form/DlgRangeSize.h"
#include "Form/DlgSignal.h"
#include "Form/DlgTaper.h"
#include "Form/FormTestSupport.h"
#include "Form/FrmAnalyzer.h"
#include "Form/FrmColorSelect.h"
#include "Form/FrmSpeechRatio.h"
#include "Settings/OptionsModel.h"
#include "Settings/PreferenceGroups.h"

namespace {

TEST(DialogAccessKeysTest, EveryKeyedLabelHasAField) {
    testsupport::App();
    ScriptedMessageService messages;
    TFFTAnalyzerDefault analyzerSettings{SettingsKey::kFFTAnalyzer};
    const OptionDeviceLists devices{{"out"}, {"in"}};
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
    } cases[] = {
        {"about", [] { return std::make_unique<TfrmAboutDlg>(); }},
        {"arithmetic",
         [&] {
             return std::make_unique<TfrmArithmeticDlg>(TfrmArithmeticDlg::Mode::Add, messages);
         }},
        {"sampling rate", [] { return std::make_unique<TfrmConvertSamplingRate>(22050); }},
        {"custom analysis", [] { return std::make_unique<TfrmCustom>(); }},
        {"cut by mark", [] { return std::make_unique<TfrmCutByMark>("/tmp/a.wav"); }},
        {"emphasis",
         [] { return std::make_unique<TfrmEmphasisDlg>(TfrmEmphasisDlg::Mode::PreEmphasis); }},
        {"file type", [] { return std::make_unique<TfrmFiletypeDlg>(); }},
        {"lowpass",
         [&] {
             return std::make_unique<TfrmFilterDlg>(TfrmFilterDlg::Mode::Lowpass, 16000, messages);
         }},
        {"find label", [] { return std::make_unique<TfrmFindLabel>("a", false); }},
        {"moving average", [] { return std::make_unique<TfrmMovingAverageDlg>(); }},
        {"new file", [] { return std::make_unique<TfrmNewFileDlg>(); }},
        {"normalize", [] { return std::make_unique<TfrmNormalizeDlg>(); }},
        {"options", [&] { return std::make_unique<TfrmOptionDlg>(devices); }},
        {"pause", [] { return std::make_unique<TfrmPauseDlg>(); }},
        {"range size",
         [] { return std::make_unique<TfrmRangeSizeDlg>(TfrmRangeSizeDlg::Kind::Selection, 2.0); }},
        {"sine",
         [] { return std::make_unique<TfrmSignalDlg>(SignalGenerator::Shape::Sine, 16000); }},
        {"taper", [] { return std::make_unique<TfrmTaperDlg>(); }},
        {"short-time spectrum", [&] { return std::make_unique<TfrmAnalyzer>(analyzerSettings); }},
        {"colours", [] { return std::make_unique<TfrmColorSelect>(); }},
        {"speech rate", [] { return std::make_unique<TfrmSpeechRatio>(); }},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<QWidget> dialog = c.make();
        EXPECT_EQ(formtest::LabelsWithoutBuddy(*dialog), QStringList()) << c.name;
    }
}

}  // namespace
