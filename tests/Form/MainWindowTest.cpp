#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QToolBar>

#include <QWidgetAction>
#include "Component/DocumentTabBar.h"
#include "Component/RecentFileList.h"
#include "Engine/File/SndFileType.h"
#include "Form/DlgFiletype.h"
#include "Form/DlgNewFile.h"
#include "Form/DlgSoundFile.h"
#include "Form/FormTestSupport.h"
#include "Form/FrmSpeechRatio.h"
#include "Form/Messages.h"
#include "Form/WndEdit.h"
#include "Settings/AppDefault.h"

using formtest::MainWindowFixture;

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

TEST_F(MainWindowFixture, MissingFileWarnsWithItsPathAndOpensNothing) {
    const QString path = Q(dir.File("gone.wav"));
    EXPECT_FALSE(window->OpenWaveFile(path, {}, false));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, "warning");
    EXPECT_EQ(messages.shown[0].text,
              (path + "\nファイルを見つけることができせん。").toStdString());
    EXPECT_TRUE(window->Editors().isEmpty());
    EXPECT_TRUE(window->RecentFiles()->Entries().isEmpty());
}

TEST_F(MainWindowFixture, TypeComesFromTheExtensionOrFromTheHeaderlessDialog) {
    struct Case {
        const char* name;
        const char* soxFormat;
        int expectedType;
        uint32_t expectedFrames;
    };
    // 0.25 s at 16 kHz is 4000 frames; read as headerless 16-bit mono at the
    // dialog's rate, a file's every 2 bytes are one frame.
    const Case cases[] = {
        {"a.wav", "-r 16000 -b 16 -c 1", kFileTypeWave, 4000},
        {"b.aiff", "-r 16000 -b 16 -c 2", kFileTypeAiff, 4000},
        {"c.au", "-r 16000 -b 16 -c 1", kFileTypeAU, 4000},
        {"d.raw", "-t raw -r 16000 -e signed -b 16 -c 1", kFileTypeRaw, 4000},
        {"e.PCM", "-t raw -r 16000 -e signed -b 16 -c 1", kFileTypeRaw, 4000},
    };
    int headerlessDialogs = 0;
    window->dialogs = [&](QDialog& dialog) {
        auto* filetype = qobject_cast<TfrmFiletypeDlg*>(&dialog);
        EXPECT_NE(filetype, nullptr);
        if (filetype == nullptr)
            return int(QDialog::Rejected);
        ++headerlessDialogs;
        filetype->SetSamplingRate(16000);
        filetype->SetDataFormat(0);
        filetype->SetChannels(1);
        return int(QDialog::Accepted);
    };
    for (const Case& c : cases) {
        const QString path = Q(Sound(c.name, c.soxFormat));
        ASSERT_TRUE(window->OpenWaveFile(path, {}, false)) << c.name;
        TfrmEdit* editor = window->Editors().last();
        EXPECT_EQ(editor->GetWave().GetFileType(), c.expectedType) << c.name;
        EXPECT_EQ(editor->GetWave().FrameCount(), c.expectedFrames) << c.name;
        EXPECT_EQ(editor->windowTitle(), path) << c.name;
        EXPECT_EQ(window->RecentFiles()->Entries().first().path, path) << c.name;
    }
    EXPECT_EQ(headerlessDialogs, 2);
    EXPECT_EQ(window->TabControl()->count(), 5);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainWindowFixture, CancelledHeaderlessDialogOpensNothingAndKeepsTheSettings) {
    const QString path = Q(Sound("x.raw", "-t raw -r 8000 -e signed -b 16 -c 1"));
    Settings().SoundInfo.SamplingRate = 22050;
    window->dialogs = [](QDialog& dialog) {
        static_cast<TfrmFiletypeDlg&>(dialog).SetSamplingRate(8000);
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(window->OpenWaveFile(path, {}, false));
    EXPECT_TRUE(window->Editors().isEmpty());
    EXPECT_EQ(Settings().SoundInfo.SamplingRate, 22050);
}

TEST_F(MainWindowFixture, RecentEntryPresetsTheHeaderlessDialogFromItsFormatText) {
    const QString path = Q(Sound("y.pcm", "-t raw -r 8000 -e signed -b 16 -c 2 -B"));
    uint32_t rate = 0;
    int format = -1, channels = 0;
    window->dialogs = [&](QDialog& dialog) {
        auto& filetype = static_cast<TfrmFiletypeDlg&>(dialog);
        rate = filetype.GetSamplingRate();
        format = filetype.GetDataFormat();
        channels = filetype.GetChannels();
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(window->OpenWaveFile(path, "PCM,BIG,2,8000,16", false));
    EXPECT_EQ(rate, 8000u);
    EXPECT_EQ(format, 1);
    EXPECT_EQ(channels, 2);
    // The choice is kept for the next headerless file.
    EXPECT_EQ(Settings().SoundInfo.SamplingRate, 8000);
    EXPECT_EQ(Settings().SoundInfo.DataFormat, 1);
    EXPECT_EQ(Settings().SoundInfo.Channels, 2);
    TfrmEdit* editor = window->Editors().first();
    EXPECT_EQ(editor->GetWave().FrameCount(), 2000u);
    EXPECT_EQ(editor->GetWave().GetFileFormat().GetByteOrder(), ByteOrder::BigEndian);
}

TEST_F(MainWindowFixture, OpenDialogChoosesTheTypeByFilter) {
    struct Case {
        const char* name;
        int filterIndex;  // 1-based, as the dialog lists them
        int expectedType;
        bool headerlessControls;
    };
    const Case cases[] = {
        {"f.wav", 1, kFileTypeWave, false},
        {"g.aiff", 2, kFileTypeAiff, false},
        // The entry for all files opens any file as headerless PCM.
        {"h.wav", 6, kFileTypeRaw, true},
        {"i.pcm", 5, kFileTypeRaw, true},
    };
    for (const Case& c : cases) {
        const bool raw = std::string(c.name).ends_with(".pcm");
        const QString path =
            Q(raw ? Sound(c.name, "-t raw -r 16000 -e signed -b 16 -c 1") : Sound(c.name));
        bool controls = !c.headerlessControls;
        window->dialogs = [&](QDialog& dialog) {
            auto& open = static_cast<TSoundOpenDialog&>(dialog);
            open.SetFilterIndex(c.filterIndex);
            controls = open.HeaderlessControlsEnabled();
            open.SetHeaderless(16000, 0, 1);
            open.FileDialog()->setDirectory(Q(dir.Path()));
            open.FileDialog()->selectFile(path);
            return int(QDialog::Accepted);
        };
        window->OpenFileDialog();
        ASSERT_FALSE(window->Editors().isEmpty()) << c.name;
        TfrmEdit* editor = window->Editors().last();
        EXPECT_EQ(editor->FilePath(), path) << c.name;
        EXPECT_EQ(editor->GetWave().GetFileType(), c.expectedType) << c.name;
        EXPECT_EQ(controls, c.headerlessControls) << c.name;
        EXPECT_EQ(Settings().OpenFilterIndex, c.filterIndex) << c.name;
    }
}

TEST_F(MainWindowFixture, AlreadyOpenAsksAndNeverLeavesTwoEditorsOnOneFile) {
    using Answer = MessageService::Answer;
    struct Case {
        const char* name;
        bool modified;                // the open editor has unsaved changes
        std::vector<Answer> answers;  // to 1008, then to the editor's own question
        bool reopened;
        std::vector<std::string> kinds;
    };
    const Case cases[] = {
        {"yes replaces", false, {Answer::Yes}, true, {"yesno"}},
        {"no keeps", false, {Answer::No}, false, {"yesno"}},
        {"yes then save cancelled",
         true,
         {Answer::Yes, Answer::Cancel},
         false,
         {"yesno", "yesnocancel"}},
        {"yes then discard", true, {Answer::Yes, Answer::No}, true, {"yesno", "yesnocancel"}},
    };
    const QString path = Q(Sound("same.wav"));
    for (const Case& c : cases) {
        window->CloseAllEditors();
        Pump();
        ASSERT_TRUE(window->OpenWaveFile(path, {}, false)) << c.name;
        TfrmEdit* first = window->Editors().first();
        first->GetWave().SetModified(c.modified);
        messages.shown.clear();
        messages.answers.assign(c.answers.begin(), c.answers.end());
        // The same file under another spelling of its path.
        const QString other = Q(dir.Path()) + "/./same.wav";
        EXPECT_EQ(window->OpenWaveFile(other, {}, false), c.reopened) << c.name;
        Pump();
        ASSERT_EQ(window->Editors().size(), 1) << c.name;
        EXPECT_EQ(window->Editors().first() != first, c.reopened) << c.name;
        EXPECT_EQ(window->ActiveEditor(), window->Editors().first()) << c.name;
        EXPECT_EQ(messages.Kinds(), c.kinds) << c.name;
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_EQ(messages.shown[0].text, QString(Msg::k1008).arg(other).toStdString()) << c.name;
        window->Editors().first()->GetWave().SetModified(false);
    }
}

TEST_F(MainWindowFixture, UnreadableFileShowsTheLoadErrorThenMessage1011) {
    const std::string path = dir.File("broken.wav");
    testsupport::WriteFileBytes(path, {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'J', 'U', 'N', 'K'});
    EXPECT_FALSE(window->OpenWaveFile(Q(path), {}, false));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].kind, "error");
    EXPECT_EQ(messages.shown[0].text.rfind("ファイルの読み込みに失敗しました。", 0), 0u);
    EXPECT_EQ(messages.shown[1].text.rfind(
                  QString(Msg::k1011).arg(Q(path)).toStdString() + "\n\nErrorCode=", 0),
              0u);
    EXPECT_TRUE(window->Editors().isEmpty());
    EXPECT_FALSE(window->TabControl()->isVisible());
}

TEST_F(MainWindowFixture, RecentFilesKeepNineMostRecentFirst) {
    TRecentFileList& recent = *window->RecentFiles();
    for (int i = 1; i <= 11; ++i)
        recent.Add(QString("/s/%1.wav").arg(i), QString::number(i));
    ASSERT_EQ(recent.Entries().size(), 9);
    EXPECT_EQ(recent.Entries().first().path, "/s/11.wav");
    EXPECT_EQ(recent.Entries().last().path, "/s/3.wav");
    // A listed path moves up and takes the new format text.
    recent.Add("/s/5.wav", "PCM,BIG,2,8000,16");
    ASSERT_EQ(recent.Entries().size(), 9);
    EXPECT_EQ(recent.Entries().first(), (RecentFile{"/s/5.wav", "PCM,BIG,2,8000,16"}));
    EXPECT_EQ(recent.Entries().last().path, "/s/3.wav");
    EXPECT_EQ(std::count_if(recent.Entries().begin(), recent.Entries().end(),
                            [](const RecentFile& e) { return e.path == "/s/5.wav"; }),
              1);
}

TEST_F(MainWindowFixture, SettingsPlacementAndRecentFilesSurviveARestart) {
    const QString path = Q(Sound("keep.wav"));
    ASSERT_TRUE(window->OpenWaveFile(path, {}, false));
    window->setGeometry(40, 50, 900, 500);
    Pump();
    const QRect placed = window->geometry();
    ASSERT_TRUE(window->close());
    window.reset();
    Make();
    EXPECT_EQ(Settings().WindowSize.Width, placed.width());
    EXPECT_EQ(Settings().WindowSize.Height, placed.height());
    ASSERT_EQ(window->RecentFiles()->Entries().size(), 1);
    EXPECT_EQ(window->RecentFiles()->Entries().first().path, path);
    EXPECT_EQ(window->RecentFiles()->Entries().first().formatText, "PCM,LITTLE,1,16000,16");
}

TEST_F(MainWindowFixture, ProgressShowsHidesAndStopsOnEsc) {
    struct Case {
        int min, position, max;
        bool shown;
    };
    const Case cases[] = {
        {0, 5, 10, true},   {-1, 5, 10, true}, {0, 5, -1, true},
        {10, 5, 10, false}, {0, 0, 0, false},  {20, 5, 10, false},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(window->UpdateProgress("t", c.min, c.position, c.max));
        EXPECT_EQ(window->ProgressBar()->isVisible(), c.shown) << c.min << " " << c.max;
        EXPECT_EQ(window->StatusLabel("lblStatus")->isVisible(), c.shown);
        EXPECT_EQ(window->StatusLabel("lblStartPos")->isVisible(), !c.shown);
        window->UpdateProgress({}, 0, 0, 0);
    }

    ASSERT_TRUE(window->UpdateProgress("t", 0, 1, 100));
    // Other input is held back: a click on a button does nothing.
    QPushButton button("b");
    bool clicked = false;
    QObject::connect(&button, &QPushButton::clicked, [&] { clicked = true; });
    button.show();
    Pump();
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(&button, &space);
    QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(&button, &spaceUp);
    EXPECT_FALSE(clicked);
    // Closing waits too.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->UpdateProgress("t", 0, 2, 100));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &esc);
    EXPECT_FALSE(window->UpdateProgress("t", 0, 3, 100));
    EXPECT_TRUE(window->UpdateProgress({}, 0, 0, 0));
    // The next long operation starts afresh.
    EXPECT_TRUE(window->UpdateProgress("t", 0, 1, 100));
    window->UpdateProgress({}, 0, 0, 0);
}

TEST_F(MainWindowFixture, NamesHandedOverDuringLongWorkOpenAfterIt) {
    const QString a = Q(Sound("ha.wav")), b = Q(Sound("hb.wav"));
    ASSERT_TRUE(window->UpdateProgress("t", 0, 1, 100));
    window->OpenHandedOver({a, b});
    Pump();
    EXPECT_TRUE(window->Editors().isEmpty());
    window->UpdateProgress({}, 0, 0, 0);
    Pump();
    ASSERT_EQ(window->Editors().size(), 2);
    EXPECT_EQ(window->Editors()[0]->FilePath(), a);
    EXPECT_EQ(window->Editors()[1]->FilePath(), b);
}

TEST(DropPlanTest, OneMarkFileOnAnOpenEditorGoesToTheEditor) {
    struct Case {
        const char* name;
        QStringList names;
        bool editorOpen;
        bool toEditor;
    };
    const Case cases[] = {
        {"one sound", {"/a.wav"}, true, false},
        {"one mark file, editor open", {"/a.xk2"}, true, true},
        {"upper-case extension", {"/a.LBL"}, true, true},
        {"each mark extension", {"/a.trn"}, true, true},
        {"one mark file, no editor", {"/a.xk3"}, false, false},
        {"mark file with another file", {"/a.xk2", "/b.wav"}, true, false},
        {"two mark files", {"/a.lab", "/b.mrk"}, true, false},
        {"no extension", {"/xk3"}, true, false},
    };
    for (const Case& c : cases) {
        const DropPlan plan = PlanDrop(c.names, c.editorOpen, false);
        EXPECT_EQ(!plan.markFile.isEmpty(), c.toEditor) << c.name;
        EXPECT_EQ(plan.soundFiles, c.toEditor ? QStringList{} : c.names) << c.name;
    }
    EXPECT_TRUE(PlanDrop({"/a.wav"}, false, true).readOnly);
}

TEST_F(MainWindowFixture, DroppedSoundsOpenInDropOrderReadOnlyWithCtrl) {
    const QString a = Q(Sound("da.wav")), b = Q(Sound("db.wav"));
    window->HandleDrop({a, b}, true);
    ASSERT_EQ(window->Editors().size(), 2);
    EXPECT_EQ(window->Editors()[0]->FilePath(), a);
    EXPECT_EQ(window->Editors()[1]->FilePath(), b);
    EXPECT_TRUE(window->Editors()[0]->GetWave().IsReadOnly());
    EXPECT_EQ(window->Editors()[0]->windowTitle(), a + "（読み取り専用）");
    // A mark file dropped alone on an open editor opens no sound.
    // It goes to the editor in front, which says it cannot read it.
    window->HandleDrop({Q(dir.File("marks.xk2"))}, false);
    EXPECT_EQ(window->Editors().size(), 2);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].rfind("ファイルの読み込みに失敗しました。", 0), 0u) << Texts()[0];
}

TEST_F(MainWindowFixture, SpeechRateFollowsTheEditorWithoutDrift) {
    ASSERT_TRUE(window->OpenWaveFile(Q(Sound("ra.wav")), {}, false));
    ASSERT_TRUE(window->OpenWaveFile(Q(Sound("rb.wav")), {}, false));
    TfrmEdit* a = window->Editors()[0];
    TfrmEdit* b = window->Editors()[1];
    TfrmSpeechRatio* rate = window->SpeechRatioWindow();
    EXPECT_TRUE(rate->isEnabled());
    window->ActivateEditor(a);
    // The user moves the slider to 57: 100 x 2^0.57 = 148.4 %.
    rate->Slider()->setValue(57);
    EXPECT_EQ(a->GetSpeechRatioPosition(), 57);
    EXPECT_EQ(rate->RateText(), "148%");
    for (int i = 0; i < 5; ++i) {
        window->ActivateEditor(b);
        EXPECT_EQ(rate->GetPosition(), 0);
        window->ActivateEditor(a);
        EXPECT_EQ(rate->GetPosition(), 57);
    }
    EXPECT_EQ(a->GetSpeechRatioPosition(), 57);
    EXPECT_EQ(b->GetSpeechRatioPosition(), 0);

    // Closing the last tab resets the rate to 100 % and disables the window.
    window->CloseAllEditors();
    Pump();
    EXPECT_EQ(rate->GetPosition(), 0);
    EXPECT_FALSE(rate->isEnabled());
    EXPECT_FALSE(window->TabControl()->isVisible());
    for (QAction* action : window->ToolbarActions()) {
        if (!action->isSeparator() && action->objectName() != "actNewFile" &&
            action->objectName() != "actOpenFile") {
            EXPECT_FALSE(action->isEnabled()) << action->toolTip().toStdString();
            EXPECT_FALSE(action->isChecked()) << action->toolTip().toStdString();
        }
    }
    EXPECT_EQ(window->StatusLabel("lblFs")->text(), "0Hz");
    EXPECT_EQ(window->StatusLabel("lblSelSize")->text(), "選択サイズ : 0.000秒");
}

TEST(SpeechRatioTest, PositionsAndRates) {
    struct Case {
        int position;
        double percent;
    };
    const Case cases[] = {{0, 100.0}, {100, 200.0}, {-100, 50.0}, {50, 141.42135623730951}};
    for (const Case& c : cases) {
        EXPECT_NEAR(SpeechRatioOfPosition(c.position), c.percent, 1e-9) << c.position;
        EXPECT_EQ(SpeechRatioPosition(c.percent), c.position) << c.percent;
    }
    // Truncated toward zero; beyond the range clamped.
    EXPECT_EQ(SpeechRatioPosition(150.0), 58);
    EXPECT_EQ(SpeechRatioPosition(75.0), -41);
    EXPECT_EQ(SpeechRatioPosition(400.0), 100);
    // A position survives its rate: reading and setting never drifts.
    for (int p = -100; p <= 100; ++p)
        EXPECT_EQ(SpeechRatioPosition(SpeechRatioOfPosition(p)), p) << p;
}

TEST(DocumentTabBarTest, TabsShareTheWidthUpTo150Pixels) {
    struct Case {
        int width, tabs, expected;
    };
    const Case cases[] = {
        {1000, 10, 100}, {1000, 5, 150}, {1000, 0, 150}, {1000, 1, 150}, {90, 3, 30}};
    for (const Case& c : cases)
        EXPECT_EQ(DocumentTabWidth(c.width, c.tabs), c.expected) << c.width << "/" << c.tabs;
}

TEST_F(MainWindowFixture, EveryToolbarButtonHasAnImageAndItsHint) {
    int buttons = 0;
    for (QAction* action : window->ToolbarActions()) {
        if (action->isSeparator() || action->isVisible() == false)
            continue;
        if (qobject_cast<QWidgetAction*>(action) != nullptr)
            continue;
        ++buttons;
        EXPECT_FALSE(action->icon().isNull()) << action->toolTip().toStdString();
        EXPECT_FALSE(action->icon().pixmap(22, 22).isNull()) << action->toolTip().toStdString();
    }
    EXPECT_EQ(buttons, 23);
    QStringList tips;
    for (QAction* action : window->ToolbarActions())
        tips << action->toolTip();
    EXPECT_TRUE(tips.contains("再生(F5)"));
    EXPECT_TRUE(tips.contains("マークファイルの上書き保存(Alt+S)"));
    EXPECT_TRUE(tips.contains("狭帯域をスペクトログラム分析(F11)"));
}

TEST_F(MainWindowFixture, NewFileMakesAnUntitledEditorAndKeepsTheChoice) {
    window->dialogs = [](QDialog& dialog) {
        auto& newFile = static_cast<TfrmNewFileDlg&>(dialog);
        newFile.SetSamplingRate(48000);
        newFile.SetChannels(2);
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(window->NewFile());
    ASSERT_EQ(window->Editors().size(), 1);
    TfrmEdit* editor = window->Editors().first();
    EXPECT_EQ(editor->windowTitle(), "無題 1");
    EXPECT_EQ(window->TabControl()->tabText(0), "無題 1");
    EXPECT_EQ(editor->GetWave().GetFileFormat().GetChannels(), 2);
    EXPECT_EQ(editor->GetWave().GetFileFormat().GetSamplingRate(), 48000u);
    EXPECT_EQ(Settings().SoundInfo.SamplingRate, 48000);
    EXPECT_EQ(Settings().SoundInfo.Channels, 2);
    EXPECT_EQ(window->StatusLabel("lblFs")->text(), "48000Hz");

    window->dialogs = [](QDialog&) { return int(QDialog::Rejected); };
    EXPECT_FALSE(window->NewFile());
    EXPECT_EQ(window->Editors().size(), 1);
}
