// The editor window's marks: the commands' rules, adding, deleting and
// selecting between marks, the ".xk3" beside the sound opened with it, the
// save and close questions, read-only mark files, and the label exchange.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QAction>
#include <QFileDialog>
#include <QInputDialog>
#include <QTableView>
#include <filesystem>

#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include "Engine/Mark/ColorTable.h"
#include "Engine/Mark/MarkObject.h"
#include "Form/DlgConvertSamplingRate.h"
#include "Form/DlgCutByMark.h"
#include "Form/EditorMarksFixture.h"
#include "Form/FormTestSupport.h"
#include "Form/FrmColorSelect.h"
#include "Form/WndEdit.h"
#include "View/WaveControl.h"

namespace {

// The helpers live in the fixture the mark panel's tests share.
class EditorMarksTest : public formtest::EditorMarksFixture {};

TEST_F(EditorMarksTest, MarkCommandsNeedAMarkSetAndASelectedMark) {
    TfrmEdit* e = Open(Sound("voice.wav", "-r 16000 -b 16 -c 1", "1"));
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->MarkPanel()->isVisibleTo(e)) << "hidden while no mark set is open";
    const char* needSet[] = {"actMark_Add", "actFile_CloseMarkFile", "actFile_SaveAsMarkFile",
                             "actMark_ExportFile"};
    for (const char* name : needSet)
        EXPECT_FALSE(Enabled(e, name)) << name;
    EXPECT_TRUE(Enabled(e, "actMark_ImportFile"));
    Trigger(e, "actFile_NewMarkFile");
    EXPECT_TRUE(e->MarkPanel()->isVisibleTo(e));
    for (const char* name : needSet)
        EXPECT_TRUE(Enabled(e, name)) << name;
    EXPECT_FALSE(Enabled(e, "actMark_Delete")) << "no mark selected";
    EXPECT_FALSE(Enabled(e, "actFile_SaveMarkFile")) << "nothing changed yet";

    AddMarks(e, {8000, 2000, 12000});
    EXPECT_EQ(Positions(e), (std::vector<uint32_t>{2000, 8000, 12000}));
    EXPECT_EQ(e->MarkList()->model()->rowCount(), 3);
    EXPECT_TRUE(e->Marks()->IsModified());
    EXPECT_TRUE(Enabled(e, "actFile_SaveMarkFile"));
    EXPECT_TRUE(Enabled(e, "actMark_Delete")) << "the new mark is selected";

    // From the mark at 2000 to the next one: the selection spans them.
    e->Marks()->SelectOnly(0);
    Trigger(e, "actMark_SelNext");
    EXPECT_EQ(e->GetWaveControl().Navigation().selection, (FrameRange{2000, 6000}));
    EXPECT_EQ(e->Marks()->LastSelected()->GetPosition(), 8000u);

    messages.answers.push_back(MessageService::Answer::Yes);  // the delete confirmation
    Trigger(e, "actMark_Delete");
    EXPECT_EQ(Positions(e), (std::vector<uint32_t>{2000, 12000}));
    EXPECT_EQ(e->MarkList()->model()->rowCount(), 2);
}

TEST_F(EditorMarksTest, MarksSavedBesideTheSoundOpenWithItAndReadOnlyStaysReadOnly) {
    const std::string sound = Sound("take.wav", "-r 16000 -b 16 -c 1", "1");
    const std::string marks = dir.File("take.xk3");
    {
        TfrmEdit* e = Open(sound);
        ASSERT_NE(e, nullptr);
        AddMarks(e, {1000, 5000});
        AnswerFile(marks);
        Trigger(e, "actFile_SaveMarkFile");  // untitled: saves as
        EXPECT_TRUE(std::filesystem::exists(marks));
        EXPECT_FALSE(e->Marks()->IsModified());
        window->CloseAllEditors();
        Pump();
        EXPECT_TRUE(messages.shown.empty()) << "nothing left to ask";
    }
    TfrmEdit* again = Open(sound);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Positions(again), (std::vector<uint32_t>{1000, 5000}));
    EXPECT_FALSE(again->Marks()->IsModified());
    EXPECT_FALSE(again->Marks()->IsReadOnly());
    window->CloseAllEditors();
    Pump();

    ::chmod(marks.c_str(), 0444);
    if (::geteuid() != 0) {
        TfrmEdit* locked = Open(sound);
        ASSERT_NE(locked, nullptr);
        EXPECT_TRUE(locked->Marks()->IsReadOnly());
        EXPECT_FALSE(Enabled(locked, "actMark_Add"));
    }
    ::chmod(marks.c_str(), 0644);
}

TEST_F(EditorMarksTest, ClosingAsksAboutTheMarksFirstAndCancelKeepsBoth) {
    TfrmEdit* e = Open(Sound("both.wav", "-r 16000 -b 16 -c 1", "1"));
    ASSERT_NE(e, nullptr);
    AddMarks(e, {4000});
    e->GetWaveControl().SetSelection({0, 1000});
    Trigger(e, "actEdit_Del");
    messages.answers.push_back(MessageService::Answer::Cancel);
    EXPECT_FALSE(e->QueryClose());
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], "マークファイル '無題' は変更されています。保存しますか？");
    EXPECT_TRUE(e->Marks()->IsModified());
    EXPECT_TRUE(e->GetWave().IsModified());

    messages.answers.push_back(MessageService::Answer::No);
    messages.answers.push_back(MessageService::Answer::No);
    EXPECT_TRUE(e->QueryClose());
    ASSERT_EQ(Texts().size(), 3u);
    EXPECT_EQ(Texts()[2],
              "波形ファイル '" + dir.File("both.wav") + "' は変更されています。保存しますか？");
}

TEST_F(EditorMarksTest, LabelsGoOutAsHtkAndComeBack) {
    TfrmEdit* e = Open(Sound("labels.wav", "-r 16000 -b 16 -c 1", "1"));
    ASSERT_NE(e, nullptr);
    AddMarks(e, {1600, 8000});
    const std::string lab = dir.File("labels.lab");
    AnswerFile(lab, 1);  // HTK
    Trigger(e, "actMark_ExportFile");
    ASSERT_TRUE(std::filesystem::exists(lab));
    EXPECT_TRUE(e->Marks()->GetFileName().empty()) << "an export is not a save";

    messages.answers.push_back(MessageService::Answer::No);
    Trigger(e, "actFile_CloseMarkFile");  // modified: asks
    EXPECT_EQ(e->Marks(), nullptr);
    AnswerFile(lab, 3);  // all files: by the extension
    Trigger(e, "actMark_ImportFile");
    ASSERT_NE(e->Marks(), nullptr);
    EXPECT_EQ(Positions(e), (std::vector<uint32_t>{1600, 8000}));
    EXPECT_TRUE(e->Marks()->IsModified());

    // A name with no known extension asks for the format.
    const std::string odd = dir.File("labels.txt");
    std::filesystem::copy_file(lab, odd);
    QString asked;
    window->dialogs = [odd, &asked](QDialog& dialog) {
        if (auto* files = dynamic_cast<QFileDialog*>(&dialog)) {
            files->selectNameFilter(files->nameFilters().last());
            files->selectFile(QString::fromStdString(odd));
            return int(QDialog::Accepted);
        }
        if (auto* choice = dynamic_cast<QInputDialog*>(&dialog)) {
            asked = choice->windowTitle();
            choice->setTextValue("HTK ラベルファイル");
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    messages.answers.push_back(MessageService::Answer::No);  // the imported set
    Trigger(e, "actMark_ImportFile");
    EXPECT_EQ(asked, "ファイル形式の選択");
    EXPECT_EQ(Positions(e), (std::vector<uint32_t>{1600, 8000}));
}

TEST_F(EditorMarksTest, MarksFollowASamplingRateConversionAndItsUndo) {
    TfrmEdit* e = Open(Sound("rate.wav", "-r 16000 -b 16 -c 1", "1"));
    ASSERT_NE(e, nullptr);
    AddMarks(e, {4000, 8000});
    window->dialogs = [](QDialog& dialog) {
        static_cast<TfrmConvertSamplingRate&>(dialog).SetTargetRate(8000);
        return int(QDialog::Accepted);
    };
    Trigger(e, "actEdit_Resampling");
    ASSERT_EQ(e->GetWave().GetWorkingFormat().GetSamplingRate(), 8000u);
    EXPECT_EQ(Positions(e), (std::vector<uint32_t>{2000, 4000}));
    Trigger(e, "actEdit_Undo");
    EXPECT_EQ(e->GetWave().GetWorkingFormat().GetSamplingRate(), 16000u);
    EXPECT_EQ(Positions(e), (std::vector<uint32_t>{4000, 8000}));
}

TEST_F(EditorMarksTest, ThePaletteGivesNewAndSelectedMarksItsColour) {
    TfrmEdit* e = Open(Sound("colour.wav", "-r 16000 -b 16 -c 1", "1"));
    ASSERT_NE(e, nullptr);
    AddMarks(e, {1000, 2000});
    e->Marks()->SelectOnly(0);
    e->ColorButton()->click();
    ASSERT_NE(e->ColorPalette(), nullptr);
    EXPECT_TRUE(e->ColorPalette()->isVisible());
    EXPECT_EQ(e->ColorPalette()->ButtonCount(), ColorTable::kDefaultCount);
    e->ColorPalette()->Choose(3);
    EXPECT_FALSE(e->ColorPalette()->isVisible()) << "a drop-down palette hides";
    EXPECT_EQ(e->Marks()->Item(0)->GetColorIndex(), 3);
    EXPECT_NE(e->Marks()->Item(1)->GetColorIndex(), 3) << "not selected";
    EXPECT_EQ(e->Marks()->GetColorTable().GetCurrentColor(), 3);
    e->GetWaveControl().SetSelection({5000, 0});
    Trigger(e, "actMark_Add");
    EXPECT_EQ(e->Marks()->Item(2)->GetColorIndex(), 3) << "new marks take it";
    // Stored colours are blue-green-red.
    EXPECT_EQ(ColorOfBgr(0x0000FF), QColor(255, 0, 0));
}

TEST_F(EditorMarksTest, TheLabelAreaEditsTheLabelAndKeepsItsOwnKeys) {
    Settings().WindowSize.LabelEditorVisible = true;
    TfrmEdit* e = Open(Sound("label.wav", "-r 16000 -b 16 -c 1", "1"));
    ASSERT_NE(e, nullptr);
    AddMarks(e, {4000});
    e->GetWaveControl().SetSelection({8000, 800});
    Trigger(e, "actEdit_Del");  // undo is now available
    ASSERT_TRUE(Enabled(e, "actEdit_Undo"));
    e->Marks()->SelectOnly(0);
    Pump();
    QPlainTextEdit* area = e->LabelArea();
    ASSERT_TRUE(area->isEnabled());
    area->setFocus();
    Pump();
    QTest::keyClicks(area, "aa");
    EXPECT_EQ(e->Marks()->Item(0)->GetLabel(), "aa");
    const uint32_t frames = e->GetWave().FrameCount();
    const FrameRange selection = e->GetWaveControl().Navigation().selection;
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    const Key keys[] = {{Qt::Key_Z, Qt::ControlModifier},
                        {Qt::Key_A, Qt::ControlModifier},
                        {Qt::Key_Home, Qt::NoModifier},
                        {Qt::Key_Delete, Qt::NoModifier}};
    for (const Key& k : keys) {
        QTest::keyClick(area, k.key, k.mods);
        Pump();
        EXPECT_EQ(e->GetWave().FrameCount(), frames) << k.key;
        EXPECT_EQ(e->GetWaveControl().Navigation().selection, selection) << k.key;
    }
    EXPECT_TRUE(e->GetWave().IsModified()) << "the sound's undo did not run";

    // Its command hides and shows it; the mark toolbar's does the same and
    // is kept in the settings.
    Trigger(e, "actMark_ShowLabelEditor");
    EXPECT_FALSE(area->isVisibleTo(e));
    Trigger(e, "actMark_ShowLabelEditor");
    EXPECT_TRUE(area->isVisibleTo(e));
    QWidget* toolbar = e->MarkPanel()->findChild<QWidget*>("tbrMark");
    ASSERT_NE(toolbar, nullptr);
    Trigger(e, "actView_MarkToolbar");
    EXPECT_FALSE(toolbar->isVisibleTo(e));
    EXPECT_FALSE(Settings().ToolbarInfo.Mark);
}

TEST_F(EditorMarksTest, PopupMenusHoldTheirCommands) {
    TfrmEdit* e = Open(Sound("popup.wav", "-r 16000 -b 16 -c 1", "1"));
    ASSERT_NE(e, nullptr);
    const auto texts = [](QMenu* menu) {
        QStringList names;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                names << action->text().section('\t', 0, 0);
        return names;
    };
    EXPECT_EQ(texts(e->WaveformPopup()),
              (QStringList{"再生(&S)", "全体再生(&A)", "再生停止(&T)", "拡大(&I)", "縮小(&O)",
                           "カーソル位置にマーク線を引く(&A)", "狭帯域スペクトログラム",
                           "広帯域スペクトログラム", "短時間スペクトル", "f0分析(&F)"}));
    EXPECT_EQ(texts(e->MarkPopup()),
              (QStringList{"ラベルの新規入力...", "ラベルを選択入力", "削除(&D)...",
                           "前のマークまで選択して移動(&P)", "次のマークまで選択して移動(&N)",
                           "移動ロック(&L)", "プロパティ(&R)..."}));
    // The waveform's mark command follows the real one.
    QAction* add = nullptr;
    for (QAction* action : e->WaveformPopup()->actions())
        if (action->text().startsWith("カーソル位置"))
            add = action;
    ASSERT_NE(add, nullptr);
    e->UpdateActions();
    EXPECT_FALSE(add->isEnabled());
    Trigger(e, "actFile_NewMarkFile");
    e->UpdateActions();
    ASSERT_TRUE(add->isEnabled());
    e->GetWaveControl().SetSelection({3000, 0});
    add->trigger();
    EXPECT_EQ(Positions(e), std::vector<uint32_t>{3000});
}

TEST_F(EditorMarksTest, CutByMarkWritesNumberedFilesBetweenTheMarks) {
    TfrmEdit* e = Open(Sound("cut.wav", "-r 16000 -b 16 -c 1", "1"));
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(Enabled(e, "actMark_CutByMark")) << "no marks";
    AddMarks(e, {4000, 8000, 12000});
    const std::string folder = dir.File("cut");
    std::filesystem::create_directory(folder);
    window->dialogs = [folder](QDialog& dialog) {
        auto* wizard = dynamic_cast<TfrmCutByMark*>(&dialog);
        if (wizard == nullptr)
            return int(QDialog::Rejected);
        EXPECT_EQ(wizard->BaseName(), "cut");
        EXPECT_EQ(wizard->Extension(), "wav");
        wizard->SetFolder(QString::fromStdString(folder));
        wizard->SetBaseName("part");
        return int(QDialog::Accepted);
    };
    Trigger(e, "actMark_CutByMark");
    EXPECT_TRUE(messages.shown.empty()) << (Texts().empty() ? "" : Texts()[0]);
    const struct {
        const char* name;
        unsigned frames;
    } files[] = {{"part_001.wav", 4000}, {"part_002.wav", 4000}, {"part_003.wav", 4000}};
    for (const auto& f : files) {
        const auto info =
            testsupport::Run("soxi -s " + testsupport::Quote(folder + "/" + f.name) + " 2>&1");
        EXPECT_EQ(info.out, std::to_string(f.frames) + "\n") << f.name;
    }
    EXPECT_FALSE(e->GetWave().IsModified()) << "the sound itself is not changed";
}

TEST_F(EditorMarksTest, LabelFileDialogsAndTheCutWizardShowNoAccessKeyAsText) {
    TfrmEdit* e = Open(Sound("plain.wav", "-r 16000 -b 16 -c 1", "1"));
    ASSERT_NE(e, nullptr);
    AddMarks(e, {4000, 8000});
    QStringList titles;
    window->dialogs = [&titles](QDialog& dialog) {
        titles << dialog.windowTitle();
        return int(QDialog::Rejected);
    };
    Trigger(e, "actMark_ExportFile");
    Trigger(e, "actMark_ImportFile");
    EXPECT_EQ(titles, (QStringList{"テキストファイルに書き出す", "テキストファイルから読み込む"}));

    QString summary;
    QStringList stray;
    window->dialogs = [&summary, &stray](QDialog& dialog) {
        auto* wizard = dynamic_cast<TfrmCutByMark*>(&dialog);
        if (wizard == nullptr)
            return int(QDialog::Rejected);
        stray = formtest::LabelsWithoutBuddy(*wizard);
        wizard->restart();
        while (wizard->currentId() != wizard->pageIds().last())
            wizard->next();
        if (auto* label = wizard->findChild<QLabel*>("lblSummary"))
            summary = label->text();
        return int(QDialog::Rejected);
    };
    Trigger(e, "actMark_CutByMark");
    EXPECT_EQ(stray, QStringList());
    EXPECT_TRUE(summary.contains("ベースネーム: plain")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("WAVE ファイル 拡張子: (wav)")) << summary.toStdString();
    EXPECT_FALSE(summary.contains('&')) << summary.toStdString();
}

}  // namespace
