#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <cstdlib>

#include "Form/AudioSeams.h"
#include "Form/DlgCustom.h"
#include "Form/DlgOption.h"
#include "Form/DlgOptionFields.h"
#include "Form/FormTestSupport.h"
#include "Form/WndEdit.h"
#include "View/WaveAudio.h"
#include "View/WaveControl.h"
#include "View/WaveDrawer.h"

namespace {

// Device lists as a sound system would give them.
class FakeDeviceNames : public AudioDeviceNames {
public:
    std::string DefaultOutputName() override { return "default"; }
    std::string DefaultInputName() override { return "default"; }
    std::vector<std::string> OutputDevices() override { return {"default", "hw:0,0"}; }
    std::vector<std::string> InputDevices() override { return {"default", "hw:1,0"}; }
};

template <typename T>
T* Child(QWidget& dialog, const char* name) {
    T* child = dialog.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

class OptionDialogTest : public formtest::MainWindowFixture {
protected:
    void SetUp() override {
        SetAudioServices({nullptr, &devices, nullptr});
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        SetAudioServices({});
    }
    QAction* OptionAction() { return window->findChild<QAction*>("actOption"); }
    // Runs the options command with `edit` answering the options dialog
    // (Accepted unless it says otherwise) and `custom` the custom dialog.
    void RunOptions(std::function<int(TfrmOptionDlg&)> edit,
                    std::function<int(TfrmCustom&)> custom = {}) {
        window->dialogs = [&](QDialog& dialog) {
            if (auto* options = qobject_cast<TfrmOptionDlg*>(&dialog))
                return edit(*options);
            if (auto* c = qobject_cast<TfrmCustom*>(&dialog))
                return custom ? custom(*c) : int(QDialog::Rejected);
            return int(QDialog::Rejected);
        };
        ASSERT_TRUE(OptionAction()->isEnabled());
        OptionAction()->trigger();
        Pump();
    }
    TfrmEdit* OpenSound(const std::string& format) {
        const std::string path = Sound("s.wav", format);
        EXPECT_TRUE(window->OpenWaveFile(QString::fromStdString(path), {}, false));
        Pump();
        return window->ActiveEditor();
    }
    // Closes the program as the user does and reads the settings file back.
    std::unique_ptr<TAppDefault> SettingsAtExit() {
        window->close();
        Pump();
        window.reset();
        return std::make_unique<TAppDefault>(options.settingsPath);
    }

    FakeDeviceNames devices;
};

TEST_F(OptionDialogTest, AValueOnEveryPageReachesTheEditorAndTheSettingsFile) {
    TfrmEdit* editor = OpenSound("-r 16000 -b 16 -c 1");
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->GetEditor().IsUndoEnabled());
    RunOptions([](TfrmOptionDlg& d) {
        EXPECT_EQ(d.windowTitle(), "オプション");
        EXPECT_EQ(d.Pages()->count(), 11);
        EXPECT_EQ(d.Pages()->currentIndex(), 0) << "opens on the waveform page";
        Child<QSpinBox>(d, "edtMaxAmplitude")->setValue(12000);
        Child<TColorBox>(d, "clbLeftChannel")->SetColor(0x0000FF);
        Child<QDoubleSpinBox>(d, "edtCursorMoveSize")->setValue(25);
        Child<QCheckBox>(d, "chkUndoEnabled")->setChecked(false);
        Child<QRadioButton>(d, "rbtNeighbour")->setChecked(true);
        Child<QComboBox>(d, "cmbLabelFontSize")->setCurrentText("10");
        Child<QDoubleSpinBox>(d, "edtPowerWindowWidth")->setValue(30);
        Child<QSlider>(d, "tbrAnalyzeLevel")->setValue(0);
        Child<QDoubleSpinBox>(d, "edtNBDisplayWidth")->setValue(6000);
        Child<QDoubleSpinBox>(d, "edtQuefrency")->setValue(3);
        Child<QDoubleSpinBox>(d, "edtMarginDuration")->setValue(100);
        Child<QComboBox>(d, "cmbWaveOut")->setCurrentText("hw:0,0");
        Child<QComboBox>(d, "cmbWaveIn")->setCurrentText("hw:1,0");
        Child<QCheckBox>(d, "chkF0Line")->setChecked(true);
        Child<QSpinBox>(d, "edtFmMaxFormant")->setValue(4);
        Child<QComboBox>(d, "cmbSamplingRate")->setEditText("22050");
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;

    // What the editor has today is applied at once.
    TWaveControl& control = editor->GetWaveControl();
    EXPECT_EQ(control.GetDrawer().GetTopValue(), 12000);
    EXPECT_EQ(control.GetDrawer().GetBottomValue(), -12001);
    EXPECT_FALSE(editor->GetEditor().IsUndoEnabled());
    EXPECT_EQ(control.GetAudio().GetOutputDevice(), "hw:0,0");

    const std::unique_ptr<TAppDefault> stored = SettingsAtExit();
    EXPECT_TRUE(stored->GetProblems().empty());
    EXPECT_EQ(stored->WaveView.MaxAmplitude, 12000);
    EXPECT_EQ(stored->WaveView.MinAmplitude, -12001);
    EXPECT_EQ(stored->WaveView.LeftChannelColor, 0x0000FF);
    EXPECT_EQ(stored->CursorMoveSize, 25);
    EXPECT_FALSE(stored->UndoEnabled);
    EXPECT_FALSE(stored->Mark.SameColorSelect);
    EXPECT_EQ(stored->Mark.LabelFontSize, 10);
    EXPECT_EQ(stored->Power.WindowWidth, 30);
    EXPECT_EQ(stored->Spectrogram.AnalyzeLevel, 0);
    EXPECT_EQ(stored->Spectrogram.FrameShift, 2) << "the detailed preset";
    EXPECT_EQ(stored->Spectrogram.PointOfFFT, 2048);
    EXPECT_EQ(stored->Spectrogram.NBDisplayWidth, 6000);
    EXPECT_DOUBLE_EQ(stored->FFTAnalyzer.EnvelopeQuefrency, 3.0);
    EXPECT_DOUBLE_EQ(stored->BlockSearch.MarginDuration, 100.0);
    EXPECT_EQ(stored->Audio.WaveOutDevice, "hw:0,0");
    EXPECT_EQ(stored->Audio.WaveInDevice, "hw:1,0");
    EXPECT_TRUE(stored->F0.LineVisibled);
    EXPECT_EQ(stored->Formant.DispMaxformant, 4);
    EXPECT_EQ(stored->SoundInfo.SamplingRate, 22050);
}

TEST_F(OptionDialogTest, CancelChangesNothing) {
    RunOptions([](TfrmOptionDlg& d) {
        Child<QSpinBox>(d, "edtMaxAmplitude")->setValue(100);
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(Settings().WaveView.MaxAmplitude, 32767);
}

TEST_F(OptionDialogTest, TheActiveDocumentsRateChecksTheWindowWidths) {
    // 11025 Hz and 1024 points: 1024 / 11 = 93.09 ms.
    ASSERT_NE(OpenSound("-r 11025 -b 16 -c 1"), nullptr);
    RunOptions([](TfrmOptionDlg& d) {
        Child<QPushButton>(d, "cmdDefault")->click();  // standard: 1024 points
        return int(QDialog::Accepted);
    });
    Settings().Spectrogram.AnalyzeLevel = -1;
    Settings().Spectrogram.NBWindowWidth = 100;
    RunOptions([](TfrmOptionDlg&) { return int(QDialog::Accepted); });
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], "窓幅は、分析長より短い値を指定してください。\n\nErrorCode=0");
    EXPECT_EQ(messages.shown[0].kind, "error");
    EXPECT_EQ(SettingsAtExit()->Spectrogram.NBWindowWidth, 93);
}

TEST_F(OptionDialogTest, WithoutAnEditorTheStoredRateChecksTheWidths) {
    Settings().SoundInfo.SamplingRate = 8000;  // 1024 / 8 = 128 ms
    Settings().Spectrogram.AnalyzeLevel = -1;
    Settings().Spectrogram.WBWindowWidth = 130;
    Settings().FFTAnalyzer.WindowWidth = 200;  // 2048 / 8 = 256: passes
    RunOptions([](TfrmOptionDlg&) { return int(QDialog::Accepted); });
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(Settings().Spectrogram.WBWindowWidth, 128);
    EXPECT_EQ(Settings().FFTAnalyzer.WindowWidth, 200);
}

TEST_F(OptionDialogTest, CustomAnalysisIsStoredAndShownOnReopening) {
    RunOptions(
        [](TfrmOptionDlg& d) {
            Child<QPushButton>(d, "cmdCustom")->click();
            EXPECT_EQ(d.AnalyzeLevel(), -1);
            return int(QDialog::Accepted);
        },
        [](TfrmCustom& c) {
            EXPECT_EQ(c.windowTitle(), "カスタム");
            EXPECT_EQ(Child<QComboBox>(c, "cmbPointOfFFT")->currentText(), "1024");
            auto* nb = Child<QDoubleSpinBox>(c, "edtNBWindowWidth");
            nb->setValue(40);
            EXPECT_EQ(Child<QLineEdit>(c, "edtNBHz")->text(), "25.0");
            nb->findChild<QLineEdit*>()->setText("");
            EXPECT_EQ(Child<QLineEdit>(c, "edtNBHz")->text(), "");
            nb->setValue(8);
            Child<QComboBox>(c, "cmbPointOfFFT")->setCurrentText("512");
            Child<QComboBox>(c, "cmbWindowType")->setCurrentText("BLACKMAN");
            return int(QDialog::Accepted);
        });
    EXPECT_EQ(Settings().Spectrogram.AnalyzeLevel, -1);
    EXPECT_EQ(Settings().Spectrogram.NBWindowWidth, 8);
    EXPECT_EQ(Settings().Spectrogram.PointOfFFT, 512);
    EXPECT_EQ(Settings().Spectrogram.WindowType, "BLACKMAN");

    RunOptions([](TfrmOptionDlg& d) {
        EXPECT_TRUE(Child<QSlider>(d, "tbrAnalyzeLevel")->isHidden());
        EXPECT_EQ(Child<QLabel>(d, "lblLevelCaption")->text(), "カスタム");
        EXPECT_EQ(Child<QLabel>(d, "lblLevelExplanation")->text(),
                  "- カスタム設定\n- 設定を変更するには、カスタマイズボタンをクリックします。\n- "
                  "推奨設定に戻すには、標準に戻すボタンをクリックします。");
        Child<QPushButton>(d, "cmdDefault")->click();
        EXPECT_FALSE(Child<QSlider>(d, "tbrAnalyzeLevel")->isHidden());
        EXPECT_EQ(Child<QLabel>(d, "lblLevelCaption")->text(), "標準モード");
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(Settings().Spectrogram.AnalyzeLevel, 1);
    EXPECT_EQ(Settings().Spectrogram.PointOfFFT, 1024);
    EXPECT_EQ(Settings().Spectrogram.WindowType, "HAMMING");
}

TEST_F(OptionDialogTest, TheLastF0CategoryCannotBeUnchecked) {
    RunOptions([](TfrmOptionDlg& d) {
        QStringList refusals;
        d.showRefusal = [&](const QString& text) { refusals << text; };
        for (const char* name : {"chkVoice", "chkF0invisible", "chkOneband"})
            Child<QCheckBox>(d, name)->setChecked(false);
        EXPECT_TRUE(refusals.isEmpty());
        auto* last = Child<QCheckBox>(d, "chkUnknown");
        last->click();
        EXPECT_EQ(refusals, QStringList{"すべてオフにすることはできません。"});
        EXPECT_TRUE(last->isChecked());
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(Settings().F0.Unknown);
    EXPECT_FALSE(Settings().F0.Voice);
}

TEST_F(OptionDialogTest, EnvelopeFieldFollowsItsBox) {
    RunOptions([](TfrmOptionDlg& d) {
        auto* box = Child<QCheckBox>(d, "chkEnvelope");
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(Child<QDoubleSpinBox>(d, "edtQuefrency")->isEnabled());
        box->setChecked(false);
        EXPECT_FALSE(Child<QDoubleSpinBox>(d, "edtQuefrency")->isEnabled());
        EXPECT_FALSE(Child<QLabel>(d, "lblQuefrency")->isEnabled());
        return int(QDialog::Rejected);
    });
}

TEST_F(OptionDialogTest, AnUnusableTypedRateKeepsTheOldOneWithAMessage) {
    RunOptions([](TfrmOptionDlg& d) {
        Child<QComboBox>(d, "cmbSamplingRate")->setEditText("0");
        return int(QDialog::Accepted);
    });
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_NE(Texts()[0].find("サンプルレートは 1 ～ 384000 Hz"), std::string::npos);
    EXPECT_EQ(Settings().SoundInfo.SamplingRate, 11025);
}

TEST_F(OptionDialogTest, AStoredDeviceNoLongerListedFallsBackAtStartUp) {
    window.reset();
    {
        TAppDefault stored(options.settingsPath);
        stored.Audio.WaveOutDevice = "hw:USB,0";
    }
    Make();
    Pump();
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], "再生デバイス 'hw:USB,0' が見つからないため、既定のデバイスを使います。");
    EXPECT_EQ(Settings().Audio.WaveOutDevice, "default");
    TfrmEdit* editor = OpenSound("-r 16000 -b 16 -c 1");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetWaveControl().GetAudio().GetOutputDevice(), "default");
}

// Saves a picture of every page into the folder named by
// TESSIVOX_OPTION_SHOTS, for looking at; without it nothing is written.
TEST_F(OptionDialogTest, PagesRender) {
    const char* folder = std::getenv("TESSIVOX_OPTION_SHOTS");
    RunOptions([folder](TfrmOptionDlg& d) {
        d.show();
        for (int i = 0; i < d.Pages()->count(); ++i) {
            d.Pages()->setCurrentIndex(i);
            Pump();
            const QPixmap shot = d.grab();
            EXPECT_FALSE(shot.isNull());
            if (folder != nullptr)
                shot.save(
                    QDir(folder).filePath(QString("option-page-%1.png").arg(i, 2, 10, QChar('0'))));
        }
        return int(QDialog::Rejected);
    });
}

}  // namespace
