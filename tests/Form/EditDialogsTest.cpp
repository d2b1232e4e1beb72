#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <cmath>
#include <vector>

#include "Engine/File/SndFileType.h"
#include "Engine/Wave/EditLimits.h"
#include "Engine/Wave/WaveObject.h"
#include "Engine/Wave/WaveOperations.h"
#include "Form/DlgArithmetic.h"
#include "Form/DlgConvertSamplingRate.h"
#include "Form/DlgEmphasis.h"
#include "Form/DlgFilter.h"
#include "Form/DlgMovingAverage.h"
#include "Form/DlgNormalize.h"
#include "Form/DlgPause.h"
#include "Form/DlgSignal.h"
#include "Form/DlgTaper.h"
#include "Platform/Desktop/QtAppSupport.h"
#include "Platform/Desktop/ScriptedMessageService.h"
#include "Settings/AppDefault.h"
#include "Support/TestSupport.h"
#include "View/WaveControl.h"

namespace ts = testsupport;

namespace {

struct RangeCase {
    const char* name;
    QDoubleSpinBox* field;
    double low, high;
    int decimals;
};

void ExpectRanges(const std::vector<RangeCase>& cases) {
    for (const RangeCase& c : cases) {
        EXPECT_DOUBLE_EQ(c.field->minimum(), c.low) << c.name;
        EXPECT_DOUBLE_EQ(c.field->maximum(), c.high) << c.name;
        EXPECT_EQ(c.field->decimals(), c.decimals) << c.name;
    }
}

TEST(EditDialogs, TitlesOfEveryDialog) {
    ts::App();
    ScriptedMessageService messages;
    using AM = TfrmArithmeticDlg::Mode;
    using FM = TfrmFilterDlg::Mode;
    using EM = TfrmEmphasisDlg::Mode;
    using S = SignalGenerator::Shape;
    struct Case {
        QString title;
        const char* expected;
    };
    const Case kCases[] = {
        {TfrmArithmeticDlg(AM::Add, messages).windowTitle(), "加算"},
        {TfrmArithmeticDlg(AM::Subtract, messages).windowTitle(), "減算"},
        {TfrmArithmeticDlg(AM::Multiply, messages).windowTitle(), "乗算"},
        {TfrmArithmeticDlg(AM::Divide, messages).windowTitle(), "除算"},
        {TfrmFilterDlg(FM::Lowpass, 16000, messages).windowTitle(), "ローパスフィルター"},
        {TfrmFilterDlg(FM::Highpass, 16000, messages).windowTitle(), "ハイパスフィルター"},
        {TfrmEmphasisDlg(EM::PreEmphasis).windowTitle(), "プリエンファシス"},
        {TfrmEmphasisDlg(EM::DeEmphasis).windowTitle(), "ディエンファシス"},
        {TfrmSignalDlg(S::Sine, 16000).windowTitle(), "サイン波"},
        {TfrmSignalDlg(S::Rectangular, 16000).windowTitle(), "方形波"},
        {TfrmSignalDlg(S::Triangular, 16000).windowTitle(), "三角波"},
        {TfrmSignalDlg(S::SawWave, 16000).windowTitle(), "ノコギリ波"},
        {TfrmSignalDlg(S::Pulse, 16000).windowTitle(), "パルス"},
        {TfrmSignalDlg(S::Noise, 16000).windowTitle(), "ノイズ"},
        {TfrmConvertSamplingRate(16000).windowTitle(), "サンプリングレートの変換"},
        {TfrmTaperDlg().windowTitle(), "テーパー"},
        {TfrmNormalizeDlg().windowTitle(), "ノーマライズ"},
        {TfrmMovingAverageDlg().windowTitle(), "移動平均"},
        {TfrmPauseDlg().windowTitle(), "ポーズ"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(c.title.toStdString(), c.expected);
    }
}

TEST(EditDialogs, FieldsHaveTheirRangesAndDecimals) {
    ts::App();
    ScriptedMessageService messages;
    TfrmArithmeticDlg add(TfrmArithmeticDlg::Mode::Add, messages);
    TfrmArithmeticDlg multiply(TfrmArithmeticDlg::Mode::Multiply, messages);
    TfrmTaperDlg taper;
    TfrmNormalizeDlg normalize;
    TfrmMovingAverageDlg average;
    TfrmFilterDlg filter(TfrmFilterDlg::Mode::Lowpass, 16000, messages);
    TfrmEmphasisDlg emphasis(TfrmEmphasisDlg::Mode::PreEmphasis);
    TfrmPauseDlg pause;
    TfrmSignalDlg signal(SignalGenerator::Shape::Sine, 22050);
    TfrmConvertSamplingRate convert(22050);
    ExpectRanges({
        {"add constant", add.ValueField(), 1, 32767, 0},
        {"multiply factor", multiply.ValueField(), 0, 10, 3},
        {"taper start factor", taper.StartFactorField(), 0, 10, 3},
        {"taper top factor", taper.TopFactorField(), 0, 10, 3},
        {"taper head", taper.HeadField(), 1, 32767, 0},
        {"taper tail", taper.TailField(), 1, 32767, 0},
        {"normalise percent", normalize.PercentField(), 10, 100, 0},
        {"average width", average.WidthField(), 1, 32767, 0},
        {"filter ripple", filter.RippleField(), 0.01, 100, 2},
        {"filter gain", filter.GainField(), 0.01, 100, 2},
        {"emphasis factor", emphasis.FactorField(), 0.01, 1.0, 2},
        {"pause length", pause.LengthField(), 1, 32767, 0},
        {"signal length", signal.LengthField(), 1, 32767, 0},
        {"signal amplitude", signal.AmplitudeField(), 0.01, 90.31, 2},
        {"signal frequency", signal.FrequencyField(), 1, 11025, 1},
        {"conversion cutoff", convert.CutoffField(), 0, 99, 0},
        {"conversion ripple", convert.RippleField(), 0.01, 100, 2},
        {"conversion gain", convert.GainField(), 0.01, 100, 2},
    });
    EXPECT_EQ(normalize.GetPercent(), 100);  // every time
    EXPECT_EQ(taper.FunctionBox()->count(), 4);
    EXPECT_EQ(average.WindowBox()->count(), 6);
}

// Every dialog starts from its group (or the remembered value) and puts
// back what was entered.
TEST(EditDialogs, ValuesGoBackToTheirPreferenceGroups) {
    ts::App();
    ScriptedMessageService messages;
    TAppDefault settings(TAppDefault::kDefaultsOnly);

    TfrmTaperDlg taper;
    taper.Load(settings.Taper);
    EXPECT_EQ(taper.FunctionBox()->currentText(), "Sinc");
    EXPECT_DOUBLE_EQ(taper.TopFactorField()->value(), 0.5);
    taper.FunctionBox()->setCurrentText("Parabola");
    taper.HeadField()->setValue(25);
    taper.Store(settings.Taper);
    EXPECT_EQ(settings.Taper.Function, "Parabola");
    EXPECT_DOUBLE_EQ(settings.Taper.HeadDuration, 25);

    TfrmFilterDlg filter(TfrmFilterDlg::Mode::Highpass, 16000, messages);
    filter.Load(settings.FilterHP);
    EXPECT_DOUBLE_EQ(filter.CutoffField()->value(), 2000);
    filter.CutoffField()->setValue(3000);
    filter.Store(settings.FilterHP);
    EXPECT_DOUBLE_EQ(settings.FilterHP.Cutoff, 3000);
    EXPECT_DOUBLE_EQ(settings.FilterLP.Cutoff, 2000);

    TfrmArithmeticDlg add(TfrmArithmeticDlg::Mode::Add, messages);
    add.Load(settings);  // 0.0 at start: the field shows its lowest value
    EXPECT_DOUBLE_EQ(add.GetValue(), 1);
    add.SetValue(1234);
    add.Store(settings);
    EXPECT_DOUBLE_EQ(settings.AddConstant, 1234);
    TfrmArithmeticDlg divide(TfrmArithmeticDlg::Mode::Divide, messages);
    divide.Load(settings);
    EXPECT_DOUBLE_EQ(divide.GetValue(), 1.0);

    TfrmEmphasisDlg de(TfrmEmphasisDlg::Mode::DeEmphasis);
    de.FactorField()->setValue(0.5);
    de.Store(settings);
    EXPECT_DOUBLE_EQ(settings.DeEmphasisFactor, 0.5);
    EXPECT_DOUBLE_EQ(settings.PreEmphasisFactor, 0.98);

    TfrmMovingAverageDlg average;
    average.Load(settings);
    EXPECT_EQ(average.GetWindow(), "HAMMING");
    EXPECT_EQ(average.GetWidth(), 5u);

    TfrmSignalDlg noise(SignalGenerator::Shape::Noise, 16000);
    noise.Load(settings.SignalGen);
    noise.FrequencyField()->setValue(50);
    noise.Store(settings.SignalGen);
    EXPECT_DOUBLE_EQ(settings.SignalGen.Frequency, 1000);  // hidden for noise, kept

    TfrmPauseDlg pause;
    pause.LengthField()->setValue(300);
    pause.Store(settings);
    EXPECT_DOUBLE_EQ(settings.PauseLength, 300);
}

TEST(EditDialogs, TheFrequencyOfNoiseIsHidden) {
    ts::App();
    TfrmSignalDlg noise(SignalGenerator::Shape::Noise, 16000);
    TfrmSignalDlg sine(SignalGenerator::Shape::Sine, 16000);
    noise.show();
    sine.show();
    EXPECT_FALSE(noise.FrequencyField()->isVisible());
    EXPECT_TRUE(sine.FrequencyField()->isVisible());
}

TEST(EditDialogs, DivideByZeroIsRefusedWithMessage17) {
    ts::App();
    ScriptedMessageService messages;
    TfrmArithmeticDlg divide(TfrmArithmeticDlg::Mode::Divide, messages);
    divide.SetValue(0.0);
    divide.accept();
    EXPECT_EQ(divide.result(), QDialog::Rejected);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, "error");
    EXPECT_EQ(messages.shown[0].text.rfind("0 で割ることは出来ません。", 0), 0u);
    // Multiplying by 0 is fine.
    TfrmArithmeticDlg multiply(TfrmArithmeticDlg::Mode::Multiply, messages);
    multiply.SetValue(0.0);
    multiply.accept();
    EXPECT_EQ(multiply.result(), QDialog::Accepted);
}

TEST(EditDialogs, FilterChecksItsFrequenciesOnOk) {
    ts::App();
    struct Case {
        const char* name;
        double cutoff, edge;
        int result;        // -1: the dialog stays open
        const char* kind;  // the box shown, or "" for none
        double cutoffAfter, edgeAfter;
    };
    const Case kCases[] = {
        {"accepted", 2000, 1000, QDialog::Accepted, "", 2000, 1000},
        {"swapped", 1000, 2000, QDialog::Accepted, "", 2000, 1000},
        {"equal", 1500, 1500, QDialog::Rejected, "error", 1500, 1500},
        {"above Nyquist", 9000, 1000, -1, "warning", 9000, 1000},
        {"below 1 Hz", 2000, 0.5, -1, "warning", 2000, 0.5},
    };
    for (const Case& c : kCases) {
        ScriptedMessageService messages;
        TfrmFilterDlg dialog(TfrmFilterDlg::Mode::Lowpass, 16000, messages);
        dialog.setResult(-1);
        dialog.CutoffField()->setValue(c.cutoff);
        dialog.EdgeField()->setValue(c.edge);
        dialog.accept();
        EXPECT_EQ(dialog.result(), c.result) << c.name;
        EXPECT_EQ(messages.shown.empty() ? std::string() : messages.shown[0].kind, c.kind)
            << c.name;
        if (c.result == -1) {
            EXPECT_EQ(messages.shown[0].text, EditLimits::kFilterFrequencyRange) << c.name;
        }
        if (c.result == QDialog::Rejected) {
            EXPECT_EQ(messages.shown[0].text.rfind(EditLimits::k19SameFrequency, 0), 0u) << c.name;
        }
        EXPECT_DOUBLE_EQ(dialog.CutoffField()->value(), c.cutoffAfter) << c.name;
        EXPECT_DOUBLE_EQ(dialog.EdgeField()->value(), c.edgeAfter) << c.name;
    }
}

TEST(EditDialogs, TheConversionOffersEveryRateButTheCurrentOne) {
    ts::App();
    TfrmConvertSamplingRate dialog(44100);
    EXPECT_EQ(dialog.OriginalField()->text(), "44100");
    EXPECT_TRUE(dialog.OriginalField()->isReadOnly());
    QStringList rates;
    for (int i = 0; i < dialog.TargetBox()->count(); ++i) {
        rates << dialog.TargetBox()->itemText(i);
    }
    EXPECT_EQ(rates.join(","), "96000,48000,32000,24000,22050,16000,12000,11025,8000");
    TDnSamplingDefault settings("");
    EXPECT_EQ(dialog.GetTargetRate(), 48000u);  // the group's default
    settings.SamplingRate = 44100;              // not offered: the first entry
    dialog.Load(settings);
    EXPECT_EQ(dialog.GetTargetRate(), 96000u);
    EXPECT_DOUBLE_EQ(dialog.GetCutoffPercent(), 80);
    EXPECT_DOUBLE_EQ(dialog.GetRippleDb(), 0.01);
    EXPECT_DOUBLE_EQ(dialog.GetGainDb(), 60);
    dialog.SetTargetRate(16000);
    dialog.Store(settings);
    EXPECT_EQ(settings.SamplingRate, 16000);
}

std::vector<int16_t> AllSamples(Wave& wave) {
    auto stream = wave.GetData().OpenReadStream(Scope(0, wave.FrameCount()), 0);
    std::vector<int16_t> out(size_t{stream->GetLength()} * stream->GetFormat().GetChannels());
    int32_t got = 0;
    stream->Read(out.data(), stream->GetLength(), &got);
    return out;
}

// The example converted from 22050 Hz to 16000 Hz through the dialog: the
// length sox gives, the scopes scaled; undo brings back the samples, the
// rate, the selection and the displayed range.
TEST(EditDialogs, ConvertingTheExampleAndUndoingIt) {
    ts::App();
    const std::string example = std::string(TESSIVOX_EXAMPLES_DIR) + "/speech.wav";
    TWaveControl control;
    ASSERT_TRUE(control.OpenSound(example, kFileTypeWave, SoundFormat(), false));
    Wave& wave = control.GetWave();
    ASSERT_EQ(wave.GetWorkingFormat().GetSamplingRate(), 22050u);
    const std::vector<int16_t> before = AllSamples(wave);
    wave.SelectionScope().Assign(Scope(22050, 44100));
    wave.DisplayScope().Assign(Scope(11025, 66150));
    std::vector<uint32_t> restoredTo;
    control.GetEditor().SetRateRestoredHook(
        [&](uint32_t, uint32_t to) { restoredTo.push_back(to); });

    TfrmConvertSamplingRate dialog(22050);
    dialog.SetTargetRate(16000);
    ASSERT_TRUE(dialog.Convert(control));
    EXPECT_EQ(wave.GetWorkingFormat().GetSamplingRate(), 16000u);
    EXPECT_TRUE(wave.SelectionScope().Equals(Scope(16000, 32000)));
    EXPECT_TRUE(wave.DisplayScope().Equals(Scope(8000, 48000)));
    if (ts::HaveTool("sox")) {
        const auto sox = ts::Run("sox " + ts::Quote(example) + " -t raw -r 16000 - | wc -c");
        const long soxFrames = std::stol(sox.out) / 2;
        EXPECT_LE(std::labs(static_cast<long>(wave.FrameCount()) - soxFrames), 1);
    }

    ASSERT_TRUE(control.GetEditor().Undo());
    EXPECT_EQ(wave.GetWorkingFormat().GetSamplingRate(), 22050u);
    EXPECT_EQ(AllSamples(wave), before);
    EXPECT_TRUE(wave.SelectionScope().Equals(Scope(22050, 44100)));
    EXPECT_TRUE(wave.DisplayScope().Equals(Scope(11025, 66150)));
    EXPECT_EQ(restoredTo, std::vector<uint32_t>{22050});
}

}  // namespace
