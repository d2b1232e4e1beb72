// The editor's mark panel and the commands around it: the list as a view
// over the mark set (following every change, selection both ways, tens of
// thousands of rows), the property, new-label, find and mark-file
// information commands, the lock caption, the label area's splitter and the
// narrow toolbar, the standard toolbar's check, closing every editor, the
// print and export commands, and the mark keys of two editors.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Mark/MarkObject.h"
#include "Form/DlgConvertSamplingRate.h"
#include "Form/DlgFindLabel.h"
#include "Form/DlgLabelInput.h"
#include "Form/DlgMarkFileInfo.h"
#include "Form/DlgMarkProperty.h"
#include "Form/EditorCommands.h"
#include "Form/EditorMarksFixture.h"
#include "Form/FrmColorSelect.h"
#include "Form/FrmPlotExport.h"
#include "Form/PagePrint.h"
#include "Form/WndEdit.h"
#include "Settings/AppDefault.h"
#include "Settings/OptionsModel.h"
#include "View/MarkListModel.h"
#include "View/MarkView.h"
#include "View/WaveControl.h"

namespace {

using formtest::EditorMarksFixture;

// Which commands a state enables, for the commands of this panel.
struct RuleCase {
    const char* name;
    EditorState state;
    std::vector<std::pair<const char*, bool>> expected;
};

EditorState MarksShown(int selected, bool readOnly = false, bool remembered = false) {
    EditorState s;
    s.loaded = true;
    s.oneChannel = true;
    s.marksOpen = true;
    s.marksReadOnly = readOnly;
    s.markCount = 3;
    s.selectedMarks = selected;
    s.labelSearchRemembered = remembered;
    return s;
}

EditorState With(EditorState s, void (*change)(EditorState&)) {
    change(s);
    return s;
}

TEST(EditorMarkPanelRules, EachCommandReadsItsConditions) {
    EditorState nothing;
    EditorState loaded;
    loaded.loaded = true;
    EditorState rememberedWithoutMarks = loaded;
    rememberedWithoutMarks.labelSearchRemembered = true;
    const RuleCase cases[] = {
        {"nothing open",
         nothing,
         {{"actMark_Property", false},
          {"actNewLabel", false},
          {"actMark_FindLabel", false},
          {"actMark_FindNextLabel", false},
          {"actMark_EditMarkFileInfo", false},
          {"actMark_ColorProperty", false},
          {"actView_BasicToolbar", true},
          {"actView_VSpectrum", false},
          {"actCloseAll", true},
          {"actFile_PageSetup", false},
          {"actFile_PagePrint", false},
          {"actFile_PrintEx", true},
          {"actFile_GraphExport", true}}},
        {"loaded, no mark set",
         loaded,
         {{"actMark_FindLabel", false},
          {"actMark_ColorProperty", false},
          {"actFile_PageSetup", true},
          {"actFile_PagePrint", true}}},
        {"a search remembered but no mark set",
         rememberedWithoutMarks,
         {{"actMark_FindNextLabel", false}}},
        {"marks shown, none selected",
         MarksShown(0),
         {{"actMark_Property", false},
          {"actNewLabel", false},
          {"actMark_FindLabel", true},
          {"actMark_FindNextLabel", false},
          {"actMark_EditMarkFileInfo", true},
          {"actMark_ColorProperty", true}}},
        {"one mark selected",
         MarksShown(1),
         {{"actMark_Property", true}, {"actNewLabel", true}, {"actMark_Lock", true}}},
        {"two marks selected",
         MarksShown(2),
         {{"actMark_Property", true}, {"actNewLabel", true}, {"actMark_Lock", false}}},
        {"read-only marks, one selected",
         MarksShown(1, true),
         {{"actMark_Property", false},
          {"actNewLabel", true},
          {"actMark_FindLabel", true},
          {"actMark_EditMarkFileInfo", true}}},
        {"a search remembered", MarksShown(0, false, true), {{"actMark_FindNextLabel", true}}},
        {"two marks selected, the list with the keys",
         With(MarksShown(2), [](EditorState& s) { s.markListFocus = true; }),
         {{"actTool_NextZeroCross", false}, {"actTool_PrevZeroCross", false}}},
        {"two marks selected, the waveform with the keys",
         MarksShown(2),
         {{"actTool_NextZeroCross", true}}},
        {"one mark selected, the list with the keys",
         With(MarksShown(1), [](EditorState& s) { s.markListFocus = true; }),
         {{"actTool_NextZeroCross", true}}},
    };
    for (const RuleCase& c : cases) {
        for (const auto& [name, enabled] : c.expected) {
            const EditorCommand* command = FindEditorCommand(name);
            ASSERT_NE(command, nullptr) << name;
            EXPECT_EQ(command->enabled(c.state), enabled) << c.name << ": " << name;
        }
    }
}

// Every command of the window's menus has its row; the View menu's opening
// handler is the menu's own and has none.
TEST(EditorMarkPanelRules, TheTableHoldsEveryCommandOfTheWindow) {
    const char* const names[] = {"actFile_CloseFile",
                                 "actFile_NewMarkFile",
                                 "actFile_OpenMarkFile",
                                 "actFile_CloseMarkFile",
                                 "actFile_SaveFile",
                                 "actFile_SaveAsFile",
                                 "actFile_SaveMarkFile",
                                 "actFile_SaveAsMarkFile",
                                 "actFile_SaveSelection",
                                 "actFile_PageSetup",
                                 "actFile_PagePrint",
                                 "actFile_PrintEx",
                                 "actFile_GraphExport",
                                 "actFile_OpenF0File",
                                 "actFile_CloseF0File",
                                 "actFile_SaveF0File",
                                 "actFile_SaveAsF0File",
                                 "actFile_LoadFormant",
                                 "actEdit_Undo",
                                 "actEdit_Cut",
                                 "actEdit_Copy",
                                 "actEdit_Paste",
                                 "actEdit_Del",
                                 "actEdit_SelectAll",
                                 "actView_SelectDisplayArea",
                                 "actEdit_SelectSize",
                                 "actEdit_Resampling",
                                 "actTimeWndFunc_FadeIn",
                                 "actTimeWndFunc_FadeOut",
                                 "actTimeWndFunc_Taper",
                                 "actForRulesFunc_Add",
                                 "actForRulesFunc_Sub",
                                 "actForRulesFunc_Mul",
                                 "actForRulesFunc_Div",
                                 "actSignalProc_TimeReverse",
                                 "actSignalProc_Silence",
                                 "actSignalProc_AmpNormalize",
                                 "actFilter_Rectify",
                                 "actFilter_MovingAverage",
                                 "actFilter_Lowpass",
                                 "actFilter_Hipass",
                                 "actFilter_Preemphasis",
                                 "actFilter_Deemphasis",
                                 "actSignalGen_InsertPause",
                                 "actSignalGen_Sin",
                                 "actSignalGen_Rectangular",
                                 "actSignalGen_Traiangular",
                                 "actSignalGen_Sawwave",
                                 "actSignalGen_Pulse",
                                 "actSignalGen_Noise",
                                 "actView_ZoomIn",
                                 "actView_ZoomOut",
                                 "actView_DisplayAll",
                                 "actView_DisplaySize",
                                 "actView_PanLeft",
                                 "actView_PanRight",
                                 "actView_PanCommon",
                                 "actView_SpectrogramPanel",
                                 "actView_VSpectrum",
                                 "actView_BasicToolbar",
                                 "actView_MarkToolbar",
                                 "actSpectroExpand",
                                 "actSpectroCut",
                                 "actAnalysis_NSpectrogram",
                                 "actAnalysis_WSpectrogram",
                                 "act_PowerAnalyze",
                                 "actF0_Analyze",
                                 "actFormant_Analyze",
                                 "act_FFTAnalyzer",
                                 "actTool_PlaybackSelArea",
                                 "actTool_PlaybackAll",
                                 "actTool_PlaybackDispArea",
                                 "actTool_PlayStop",
                                 "actTool_Record",
                                 "actTool_ToTop",
                                 "actTool_ToEnd",
                                 "actTool_NextZeroCross",
                                 "actTool_PrevZeroCross",
                                 "actTool_SearchForward",
                                 "actTool_SearchBackward",
                                 "actMark_Add",
                                 "actMark_Delete",
                                 "actMark_SelNext",
                                 "actMark_SelPrev",
                                 "actMark_Property",
                                 "actMark_Lock",
                                 "actMark_ColorProperty",
                                 "actMark_EditMarkFileInfo",
                                 "actMark_FindLabel",
                                 "actMark_FindNextLabel",
                                 "actMark_JoinSelMarks",
                                 "actMark_DivideMark",
                                 "actMark_ExportFile",
                                 "actMark_ImportFile",
                                 "actMark_CutByMark",
                                 "actMark_ShowLabelEditor",
                                 "actNewLabel",
                                 "actCloseAll"};
    for (const char* name : names)
        EXPECT_NE(FindEditorCommand(name), nullptr) << name;
    EXPECT_EQ(EditorCommands().size(), std::size(names)) << "a row the list above lacks";
}

class EditorMarkPanelTest : public EditorMarksFixture {
protected:
    static MarkListModel& Rows(TfrmEdit* e) {
        return *static_cast<MarkListModel*>(e->MarkList()->model());
    }
    static std::vector<std::string> Column(TfrmEdit* e, int column) {
        std::vector<std::string> texts;
        for (int row = 0; row < Rows(e).rowCount(); ++row)
            texts.push_back(Rows(e).CellText(row, column).trimmed().toStdString());
        return texts;
    }
    static void Label(TfrmEdit* e, const std::vector<std::string>& labels) {
        MarkBracket bracket(*e->Marks());
        for (size_t i = 0; i < labels.size(); ++i)
            e->Marks()->Item(int32_t(i))->SetLabel(labels[i]);
    }
    // Answers the first dialog of type D with `answer`, rejects the others.
    template <class D, class F>
    void AnswerWith(F answer) {
        window->dialogs = [answer](QDialog& dialog) {
            auto* wanted = dynamic_cast<D*>(&dialog);
            return wanted != nullptr ? answer(*wanted) : int(QDialog::Rejected);
        };
    }
    TfrmEdit* OpenSecond() { return Open(Sound("second.wav", "-r 16000 -b 16 -c 1", "1")); }
};

TEST_F(EditorMarkPanelTest, TheListFollowsEveryChangeOfTheMarks) {
    Settings().WindowSize.LabelEditorVisible = true;
    TfrmEdit* e = Open(Sound("follow.wav", "-r 16000 -b 16 -c 1", "1"));
    ASSERT_NE(e, nullptr);
    AddMarks(e, {8000, 2000});
    ASSERT_NE(dynamic_cast<MarkListModel*>(e->MarkList()->model()), nullptr)
        << "the list shows the set's model";
    EXPECT_EQ(Column(e, MarkListModel::kTimeColumn), (std::vector<std::string>{"0.125", "0.500"}));
    EXPECT_EQ(Column(e, MarkListModel::kNumberColumn), (std::vector<std::string>{"1", "2"}));

    // Relabelled in the label area.
    e->Marks()->SelectOnly(1);
    Pump();
    QTest::keyClicks(e->LabelArea(), "ka");
    EXPECT_EQ(Column(e, MarkListModel::kLabelColumn), (std::vector<std::string>{"", "ka"}));

    // Moved by the property dialog, before the other mark: the rows follow
    // the new order.
    AnswerWith<TfrmMarkProperty>([](TfrmMarkProperty& dialog) {
        dialog.UnitBox()->setCurrentIndex(TfrmMarkProperty::kPoints);
        dialog.PositionField()->setText("1000");
        dialog.accept();
        return dialog.result();
    });
    Trigger(e, "actMark_Property");
    EXPECT_EQ(Positions(e), (std::vector<uint32_t>{1000, 2000}));
    EXPECT_EQ(Column(e, MarkListModel::kTimeColumn), (std::vector<std::string>{"0.063", "0.125"}));
    EXPECT_EQ(Column(e, MarkListModel::kLabelColumn), (std::vector<std::string>{"ka", ""}));

    // A sampling-rate conversion and its undo move every mark; the times in
    // seconds stay where they were, both ways.
    AnswerWith<TfrmConvertSamplingRate>([](TfrmConvertSamplingRate& dialog) {
        dialog.SetTargetRate(8000);
        return int(QDialog::Accepted);
    });
    Trigger(e, "actEdit_Resampling");
    ASSERT_EQ(Positions(e), (std::vector<uint32_t>{500, 1000}));
    EXPECT_EQ(Column(e, MarkListModel::kTimeColumn), (std::vector<std::string>{"0.063", "0.125"}));
    Trigger(e, "actEdit_Undo");
    ASSERT_EQ(Positions(e), (std::vector<uint32_t>{1000, 2000}));
    EXPECT_EQ(Column(e, MarkListModel::kTimeColumn), (std::vector<std::string>{"0.063", "0.125"}));

    // Deleted: the row goes and the next mark takes the selection.
    e->Marks()->SelectOnly(0);
    messages.answers.push_back(MessageService::Answer::Yes);
    Trigger(e, "actMark_Delete");
    EXPECT_EQ(Rows(e).rowCount(), 1);
    EXPECT_EQ(Column(e, MarkListModel::kTimeColumn), (std::vector<std::string>{"0.125"}));
    // Closing the set empties the list.
    messages.answers.push_back(MessageService::Answer::No);
    Trigger(e, "actFile_CloseMarkFile");
    EXPECT_EQ(e->MarkList()->model(), nullptr);
    EXPECT_EQ(e->MarkListBinding(), nullptr);
}

TEST_F(EditorMarkPanelTest, SelectionsGoBothWaysAndASelectionAloneRebuildsNoRows) {
    TfrmEdit* e = Open(Sound("select.wav", "-r 16000 -b 16 -c 1", "1"));
    ASSERT_NE(e, nullptr);
    AddMarks(e, {2000, 4000, 6000});
    const int rebuilds = e->MarkListBinding()->RebuildCount();
    // A click on the second row selects its mark and puts the cursor there.
    QTableView* list = e->MarkList();
    const QRect second = list->visualRect(list->model()->index(1, MarkListModel::kLabelColumn));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    Pump();
    ASSERT_EQ(e->Marks()->SelectionCount(), 1);
    EXPECT_EQ(e->Marks()->LastSelected()->GetPosition(), 4000u);
    EXPECT_EQ(e->GetWaveControl().Navigation().selection, (FrameRange{4000, 0}));
    EXPECT_TRUE(Enabled(e, "actMark_Property"));
    // The marks' selection reaches the list.
    e->Marks()->SelectOnly(2);
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].row(), 2);
    EXPECT_EQ(e->MarkListBinding()->RebuildCount(), rebuilds);
}

TEST_F(EditorMarkPanelTest, TwentyThousandMarksAreRowsOfTheModelWithoutAnItemEach) {
    TfrmEdit* e = Open(Sound("many.wav", "-r 16000 -b 16 -c 1", "2"));
    ASSERT_NE(e, nullptr);
    Trigger(e, "actFile_NewMarkFile");
    constexpr int kMarks = 20000;
    {
        MarkBracket bracket(*e->Marks());
        for (int i = 0; i < kMarks; ++i)
            e->Marks()->AddMark(0, uint32_t(i), "m", 0, false);
    }
    Pump();
    EXPECT_EQ(Rows(e).rowCount(), kMarks);
    EXPECT_EQ(Rows(e).CellText(kMarks - 1, MarkListModel::kNumberColumn), "20000");
    e->MarkList()->selectAll();
    Pump();
    EXPECT_EQ(e->Marks()->SelectionCount(), kMarks);
    EXPECT_TRUE(Enabled(e, "actMark_Property"));
    // A mark chosen elsewhere comes into view in the list.
    e->Marks()->SelectOnly(kMarks - 1);
    Pump();
    QTableView* list = e->MarkList();
    EXPECT_TRUE(list->viewport()->rect().contains(
        list->visualRect(list->model()->index(kMarks - 1, 0)).center()));
    e->Marks()->SelectOnly(0);
    Pump();
    EXPECT_EQ(list->rowAt(list->visualRect(list->model()->index(0, 0)).center().y()), 0);
    EXPECT_TRUE(
        list->viewport()->rect().contains(list->visualRect(list->model()->index(0, 0)).center()));
}

TEST_F(EditorMarkPanelTest, FindLabelRemembersTheWordAndFindNextGoesOn) {
    TfrmEdit* e = Open(Sound("find.wav", "-r 16000 -b 16 -c 1", "1"));
    ASSERT_NE(e, nullptr);
    AddMarks(e, {1000, 2000, 3000, 4000});
    Label(e, {"a", "Ba", "c", "xBA"});
    EXPECT_FALSE(Enabled(e, "actMark_FindNextLabel")) << "nothing searched yet";
    struct Case {
        const char* word;
        bool matchCase;
        bool fromHead;
        int32_t selectedBefore;  // -1: none
        int32_t found;           // the mark selected after; -1: as before
    };
    const Case cases[] = {
        {"ba", false, true, 3, 1},   // from the head, either case
        {"ba", false, false, 1, 3},  // after the selected mark
        {"BA", true, true, -1, 3},   // the case counts
        {"zz", false, true, 2, -1},  // nothing matches: nothing changes
    };
    for (const Case& c : cases) {
        if (c.selectedBefore >= 0)
            e->Marks()->SelectOnly(c.selectedBefore);
        else
            e->Marks()->ClearSelection();
        AnswerWith<TfrmFindLabel>([&c](TfrmFindLabel& dialog) {
            dialog.WordBox()->setText(c.word);
            dialog.MatchCaseBox()->setChecked(c.matchCase);
            dialog.FromHeadBox()->setChecked(c.fromHead);
            return int(QDialog::Accepted);
        });
        Trigger(e, "actMark_FindLabel");
        const int32_t expected = c.found >= 0 ? c.found : c.selectedBefore;
        ASSERT_NE(e->Marks()->LastSelected(), nullptr) << c.word;
        EXPECT_EQ(e->Marks()->LastSelected()->GetIndex(), expected) << c.word;
        EXPECT_EQ(e->Marks()->SelectionCount(), 1) << c.word;
        EXPECT_EQ(Settings().LabelSearchText, c.word);
        EXPECT_EQ(Settings().LabelSearchOption, c.matchCase);
    }
    // The dialog opens with the word of the last search; Cancel changes
    // nothing.
    QString shown;
    AnswerWith<TfrmFindLabel>([&shown](TfrmFindLabel& dialog) {
        shown = dialog.Word();
        dialog.WordBox()->setText("c");
        return int(QDialog::Rejected);
    });
    Trigger(e, "actMark_FindLabel");
    EXPECT_EQ(shown, "zz");
    EXPECT_EQ(Settings().LabelSearchText, "zz");

    // Find next with the remembered word and option, after the selected mark.
    Settings().LabelSearchText = "a";
    Settings().LabelSearchOption = false;
    e->Marks()->SelectOnly(0);
    Trigger(e, "actMark_FindNextLabel");
    EXPECT_EQ(e->Marks()->LastSelected()->GetIndex(), 1);
    EXPECT_EQ(e->GetWaveControl().Navigation().selection, (FrameRange{2000, 0}));
    Trigger(e, "actMark_FindNextLabel");
    EXPECT_EQ(e->Marks()->LastSelected()->GetIndex(), 3);
    Trigger(e, "actMark_FindNextLabel");
    EXPECT_EQ(e->Marks()->LastSelected()->GetIndex(), 3) << "no later match";
    EXPECT_EQ(window->dialogCount, 5) << "find next asks nothing";
}

TEST_F(EditorMarkPanelTest, MarkFileInformationKeepsTheCommentInTheFile) {
    const std::string sound = Sound("info.wav", "-r 16000 -b 16 -c 1", "1");
    const std::string marks = dir.File("info.xk3");
    {
        TfrmEdit* e = Open(sound);
        ASSERT_NE(e, nullptr);
        AddMarks(e, {1000});
        e->Marks()->SetModified(false);
        // Cancel changes nothing.
        AnswerWith<TfrmMarkFileInfo>([](TfrmMarkFileInfo& dialog) {
            dialog.CommentBox()->setPlainText("never");
            return int(QDialog::Rejected);
        });
        Trigger(e, "actMark_EditMarkFileInfo");
        EXPECT_EQ(e->Marks()->GetComment(), "");
        EXPECT_FALSE(e->Marks()->IsModified());
        QString path;
        AnswerWith<TfrmMarkFileInfo>([&path](TfrmMarkFileInfo& dialog) {
            path = dialog.PathBox()->text();
            EXPECT_TRUE(dialog.PathBox()->isReadOnly());
            dialog.CommentBox()->setPlainText("first line\nsecond line");
            dialog.accept();
            return dialog.result();
        });
        Trigger(e, "actMark_EditMarkFileInfo");
        EXPECT_EQ(path, "<未保存>");
        EXPECT_EQ(e->Marks()->GetComment(), "first line\nsecond line");
        EXPECT_TRUE(e->Marks()->IsModified());
        AnswerFile(marks);
        Trigger(e, "actFile_SaveMarkFile");
        ASSERT_TRUE(std::filesystem::exists(marks));
        window->CloseAllEditors();
        Pump();
    }
    TfrmEdit* again = Open(sound);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->Marks(), nullptr);
    EXPECT_EQ(again->Marks()->GetComment(), "first line\nsecond line");
    QString path;
    AnswerWith<TfrmMarkFileInfo>([&path](TfrmMarkFileInfo& dialog) {
        path = dialog.PathBox()->text();
        dialog.accept();  // unchanged, and still a change of the set
        return dialog.result();
    });
    Trigger(again, "actMark_EditMarkFileInfo");
    EXPECT_EQ(path.toStdString(), marks);
    EXPECT_TRUE(again->Marks()->IsModified());
}

TEST_F(EditorMarkPanelTest, NewLabelAndThePopupLabelsSetEverySelectedMark) {
    TfrmEdit* e = Open(Sound("label.wav", "-r 16000 -b 16 -c 1", "1"));
    ASSERT_NE(e, nullptr);
    AddMarks(e, {1000, 2000, 3000});
    {
        MarkBracket bracket(*e->Marks());
        e->Marks()->Item(0)->SetSelected(true);
        e->Marks()->Item(2)->SetSelected(true);
        e->Marks()->Item(1)->SetSelected(false);
    }
    AnswerWith<TfrmLabelSelectDlg>([](TfrmLabelSelectDlg& dialog) {
        dialog.LabelBox()->setEditText("na");
        dialog.accept();
        return dialog.result();
    });
    Trigger(e, "actNewLabel");
    EXPECT_EQ(Column(e, MarkListModel::kLabelColumn), (std::vector<std::string>{"na", "", "na"}));
    // The pop-up's label menu offers the candidates for the selection.
    e->Marks()->SelectOnly(1);
    QMenu* popup = e->MarkPopup();
    QMenu* labels = popup->findChild<QMenu*>("mnuMarkLabels");
    ASSERT_NE(labels, nullptr);
    emit popup->aboutToShow();
    ASSERT_TRUE(labels->isEnabled());
    QAction* candidate = nullptr;
    for (QAction* action : labels->actions())
        if (action->text() == "na")
            candidate = action;
    ASSERT_NE(candidate, nullptr);
    candidate->trigger();
    Pump();
    EXPECT_EQ(Column(e, MarkListModel::kLabelColumn), (std::vector<std::string>{"na", "na", "na"}));
}

TEST_F(EditorMarkPanelTest, EnterInTheListEditsTheLabelOfTheOneSelectedMark) {
    struct Case {
        bool labelArea;
        int selected;
        bool areaFocused;
        int dialogs;
    };
    const Case cases[] = {
        {true, 1, true, 0},    // the label area takes the keys
        {false, 1, false, 1},  // no label area: the label input dialog
        {true, 2, false, 0},   // two marks: nothing
    };
    for (const Case& c : cases) {
        Settings().WindowSize.LabelEditorVisible = c.labelArea;
        TfrmEdit* e = Open(Sound("enter.wav", "-r 16000 -b 16 -c 1", "1"));
        ASSERT_NE(e, nullptr);
        AddMarks(e, {1000, 2000});
        {
            MarkBracket bracket(*e->Marks());
            for (int32_t i = 0; i < 2; ++i)
                e->Marks()->Item(i)->SetSelected(i < c.selected);
        }
        window->dialogCount = 0;
        AnswerWith<TfrmLabelSelectDlg>([](TfrmLabelSelectDlg&) { return int(QDialog::Rejected); });
        e->MarkList()->setFocus();
        Pump();
        QTest::keyClick(e->MarkList(), Qt::Key_Return);
        Pump();
        EXPECT_EQ(e->LabelArea()->hasFocus(), c.areaFocused) << c.labelArea << c.selected;
        EXPECT_EQ(window->dialogCount, c.dialogs) << c.labelArea << c.selected;
        e->Marks()->SetModified(false);
        window->CloseAllEditors();
        Pump();
    }
}

// The fixture's 440 Hz sine at 44100 Hz crosses zero every 50.1 frames.
TEST_F(EditorMarkPanelTest, ZeroCrossingMovesTakeTheOneSelectedMarkAlong) {
    TfrmEdit* e = Open(Sound("zero.wav", "-r 44100 -b 16 -c 1", "0.1"));
    ASSERT_NE(e, nullptr);
    struct Case {
        bool locked;
        int selected;
        bool moves;
    };
    const Case cases[] = {{false, 1, true}, {true, 1, false}, {false, 2, false}};
    for (const Case& c : cases) {
        messages.answers.push_back(MessageService::Answer::No);
        Trigger(e, "actFile_NewMarkFile");
        AddMarks(e, {100, 3000});
        {
            MarkBracket bracket(*e->Marks());
            e->Marks()->Item(0)->SetLocked(c.locked);
            e->Marks()->Item(0)->SetSelected(true);
            e->Marks()->Item(1)->SetSelected(c.selected > 1);
        }
        e->GetWaveControl().SetSelection({100, 0});
        Trigger(e, "actTool_NextZeroCross");
        const uint32_t cursor = e->GetWaveControl().Navigation().selection.start;
        EXPECT_EQ(cursor, 101u) << "the crossing at 100.2";
        EXPECT_EQ(Positions(e), (std::vector<uint32_t>{c.moves ? cursor : 100u, 3000}))
            << c.locked << c.selected;
        if (c.moves) {
            EXPECT_EQ(Rows(e).CellText(0, MarkListModel::kTimeColumn).trimmed(),
                      QString::asprintf("%.3f", cursor / 44100.0));
        }
    }
}

TEST_F(EditorMarkPanelTest, TheColourCommandOpensThePaletteAlsoWithTheToolbarHidden) {
    TfrmEdit* e = Open(Sound("colour.wav", "-r 16000 -b 16 -c 1", "1"));
    ASSERT_NE(e, nullptr);
    AddMarks(e, {1000});
    Trigger(e, "actView_MarkToolbar");  // hidden
    ASSERT_FALSE(e->ColorButton()->isVisible());
    Trigger(e, "actMark_ColorProperty");
    ASSERT_NE(e->ColorPalette(), nullptr);
    EXPECT_TRUE(e->ColorPalette()->isVisible());
    const QPoint corner = e->MarkList()->mapToGlobal(QPoint(0, 0));
    // At the list's corner, give or take the palette's frame.
    EXPECT_LE((e->ColorPalette()->pos() - corner).manhattanLength(), 8);
    Trigger(e, "actMark_ColorProperty");
    EXPECT_FALSE(e->ColorPalette()->isVisible()) << "the command toggles it";
}

TEST_F(EditorMarkPanelTest, TheMarkToolbarTipsNameTheirCommandsWithoutAccessKeys) {
    TfrmEdit* e = Open(Sound("tips.wav", "-r 16000 -b 16 -c 1", "1"));
    ASSERT_NE(e, nullptr);
    const struct {
        const char* button;
        const char* tip;
    } cases[] = {
        {"tb_actMark_Add", "追加"},
        {"tb_actMark_Delete", "削除"},
        {"tb_actMark_SelPrev", "前のマークまで選択して移動"},
        {"tb_actMark_SelNext", "次のマークまで選択して移動"},
        {"tb_actMark_Property", "プロパティ"},
    };
    for (const auto& c : cases) {
        const QAction* button = e->MarkToolbar()->findChild<QAction*>(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        EXPECT_EQ(button->toolTip(), QString(c.tip)) << c.button;
    }
}

TEST_F(EditorMarkPanelTest, TheLockCommandNamesWhatItWillDo) {
    TfrmEdit* e = Open(Sound("lock.wav", "-r 16000 -b 16 -c 1", "1"));
    ASSERT_NE(e, nullptr);
    AddMarks(e, {1000});
    e->Marks()->SelectOnly(0);
    e->UpdateActions();
    EXPECT_EQ(e->ActionByName("actMark_Lock")->text(), "ロック(&L)");
    Trigger(e, "actMark_Lock");
    EXPECT_TRUE(e->Marks()->Item(0)->IsLocked());
    e->UpdateActions();
    EXPECT_EQ(e->ActionByName("actMark_Lock")->text(), "ロック解除(&L)");
    // The mark menu's entry is a check of the same lock.
    QAction* check = nullptr;
    for (QAction* action : e->MarkPopup()->actions())
        if (action->objectName() == "popMarkLock")
            check = action;
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isChecked());
    check->trigger();
    Pump();
    EXPECT_FALSE(e->Marks()->Item(0)->IsLocked());
    e->UpdateActions();
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(e->ActionByName("actMark_Lock")->text(), "ロック(&L)");
}

TEST_F(EditorMarkPanelTest, TheLabelAreaKeepsItsHeightAndTheListItsRows) {
    Settings().WindowSize.LabelEditorVisible = true;
    Settings().WindowSize.LabelEditorHeight = 90;
    TfrmEdit* e = Open(Sound("split.wav", "-r 16000 -b 16 -c 1", "1"));
    ASSERT_NE(e, nullptr);
    AddMarks(e, {1000});
    Pump();
    QSplitter* split = e->MarkSplitter();
    ASSERT_TRUE(e->LabelArea()->isVisibleTo(e));
    EXPECT_EQ(split->sizes().value(0), 90);
    // Moving the splitter is remembered.
    split->setSizes({150, split->height() - 150});
    emit split->splitterMoved(150, 1);
    EXPECT_EQ(Settings().WindowSize.LabelEditorHeight, 150);
    // A short window leaves the list a few rows, or half of a very short
    // panel.
    for (int height : {300, 220}) {
        window->resize(600, height);
        Pump();
        const int list = split->sizes().value(1);
        const int half = (split->sizes().value(0) + list) / 2;
        EXPECT_GE(list, std::min(half, 6 * split->fontMetrics().height()) - 1) << height;
        EXPECT_GT(split->sizes().value(0), 0) << height;
    }
    // The toggle is remembered too.
    Trigger(e, "actMark_ShowLabelEditor");
    EXPECT_FALSE(e->LabelArea()->isVisibleTo(e));
    EXPECT_FALSE(Settings().WindowSize.LabelEditorVisible);
    QAction* button = e->MarkToolbar()->findChild<QAction*>("btnShowLabelEditor");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isChecked());
    button->trigger();
    Pump();
    EXPECT_TRUE(e->LabelArea()->isVisibleTo(e));
    EXPECT_TRUE(Settings().WindowSize.LabelEditorVisible);
}

TEST_F(EditorMarkPanelTest, TheIntervalEndColumnWidensThePanel) {
    TfrmEdit* e = Open(Sound("period.wav", "-r 16000 -b 16 -c 1", "1"));
    ASSERT_NE(e, nullptr);
    AddMarks(e, {1000});
    Pump();
    const int narrow = e->MarkList()->columnWidth(MarkListModel::kTimeColumn);
    const int panel = e->MarkPanel()->width();
    Settings().Mark.PeriodListView = true;
    OptionsChange change;
    change.mark = true;
    e->ApplySettings(Settings(), change);
    Pump();
    EXPECT_GT(e->MarkList()->columnWidth(MarkListModel::kTimeColumn), narrow);
    EXPECT_GT(e->MarkPanel()->width(), panel);
    EXPECT_EQ(Rows(e).CellText(0, MarkListModel::kTimeColumn), "00000.063 - 00000.063");
}

TEST_F(EditorMarkPanelTest, TheMarkToolbarFoldsIntoAChevronInANarrowPanel) {
    TfrmEdit* e = Open(Sound("narrow.wav", "-r 16000 -b 16 -c 1", "1"));
    ASSERT_NE(e, nullptr);
    Trigger(e, "actFile_NewMarkFile");
    auto* toolbar = qobject_cast<QToolBar*>(e->MarkToolbar());
    ASSERT_NE(toolbar, nullptr);
    auto* split = e->findChild<QSplitter*>("HSplitter");
    ASSERT_NE(split, nullptr);
    split->setSizes({90, split->width() - 90});
    Pump();
    // The toolbar never makes the panel wider than the user made it, and
    // what does not fit is behind its extension button.
    EXPECT_LE(toolbar->width(), e->MarkPanel()->width());
    EXPECT_LE(e->MarkPanel()->width(), 90 + 2);
    QToolButton* more = nullptr;
    for (QToolButton* button : toolbar->findChildren<QToolButton*>())
        if (button->objectName() == "qt_toolbar_ext_button")
            more = button;
    ASSERT_NE(more, nullptr);
    EXPECT_TRUE(more->isVisible());
    split->setSizes({600, split->width() - 600});
    Pump();
    EXPECT_FALSE(more->isVisible()) << "room for every button";
}

TEST_F(EditorMarkPanelTest, TheStandardToolbarCheckShowsTheMainToolbarAndIsRemembered) {
    TfrmEdit* e = Open(Sound("toolbar.wav", "-r 16000 -b 16 -c 1", "1"));
    ASSERT_NE(e, nullptr);
    QAction* basic = e->ActionByName("actView_BasicToolbar");
    ASSERT_TRUE(basic->isChecked());
    Trigger(e, "actView_BasicToolbar");
    EXPECT_FALSE(window->BasicToolbar()->isVisibleTo(window.get()));
    EXPECT_FALSE(Settings().ToolbarInfo.Default);
    // Shown again elsewhere: the check follows when the View menu opens.
    window->SetBasicToolbarVisible(true);
    Settings().ToolbarInfo.Mark = false;
    QMenu* view = nullptr;
    for (QMenu* menu : e->Menus())
        if (menu->actions().contains(basic))
            view = menu;
    ASSERT_NE(view, nullptr);
    emit view->aboutToShow();
    EXPECT_TRUE(basic->isChecked());
    EXPECT_FALSE(e->ActionByName("actView_MarkToolbar")->isChecked());
    EXPECT_FALSE(e->ActionByName("actView_PanLeft")->isEnabled()) << "a mono sound";
    // The short-time spectrum panel entry never shows.
    EXPECT_FALSE(e->ActionByName("actView_VSpectrum")->isVisible());
    EXPECT_FALSE(Enabled(e, "actView_VSpectrum"));
}

TEST_F(EditorMarkPanelTest, CloseAllClosesEveryEditorUnlessOneIsKept) {
    TfrmEdit* first = Open(Sound("first.wav", "-r 16000 -b 16 -c 1", "1"));
    TfrmEdit* second = OpenSecond();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // An unsaved change kept with Cancel stops the command there.
    first->GetWave().SetModified(true);
    messages.answers.push_back(MessageService::Answer::Cancel);
    Trigger(second, "actCloseAll");
    EXPECT_EQ(window->Editors(), QList<TfrmEdit*>{first});
    messages.answers.push_back(MessageService::Answer::No);
    Trigger(first, "actCloseAll");
    EXPECT_TRUE(window->Editors().isEmpty());
}

TEST_F(EditorMarkPanelTest, MarkKeysActInTheActiveEditorOnly) {
    TfrmEdit* first = Open(Sound("keys1.wav", "-r 16000 -b 16 -c 1", "1"));
    ASSERT_NE(first, nullptr);
    AddMarks(first, {});
    TfrmEdit* second = OpenSecond();
    ASSERT_NE(second, nullptr);
    AddMarks(second, {});
    ASSERT_EQ(window->ActiveEditor(), second);
    second->GetWaveControl().SetSelection({3000, 0});
    first->GetWaveControl().SetSelection({5000, 0});
    second->GetWaveControl().setFocus();
    Pump();
    QTest::keyClick(&second->GetWaveControl(), Qt::Key_F9);
    Pump();
    EXPECT_EQ(Positions(second), std::vector<uint32_t>{3000});
    EXPECT_TRUE(Positions(first).empty());
    // Ctrl+F asks in the editor in front only.
    Label(second, {"x"});
    Settings().LabelSearchText.clear();
    int asked = 0;
    AnswerWith<TfrmFindLabel>([&asked](TfrmFindLabel& dialog) {
        ++asked;
        dialog.WordBox()->setText("x");
        return int(QDialog::Accepted);
    });
    second->Marks()->ClearSelection();
    QTest::keyClick(&second->GetWaveControl(), Qt::Key_F, Qt::ControlModifier);
    Pump();
    EXPECT_EQ(asked, 1);
    ASSERT_NE(second->Marks()->LastSelected(), nullptr);
    EXPECT_EQ(first->Marks()->SelectionCount(), 0);
}

TEST_F(EditorMarkPanelTest, ExportAndPrintCommandsWorkOnWhatTheEditorShows) {
    TfrmEdit* e = Open(Sound("print.wav", "-r 16000 -b 16 -c 1", "1"));
    ASSERT_NE(e, nullptr);
    AddMarks(e, {4000});
    // The export wizard opens with the waveform and the marks checked.
    bool wave = false;
    bool marks = false;
    AnswerWith<TfrmPlotExport>([&](TfrmPlotExport& wizard) {
        wave = wizard.CheckBox(TfrmPlotExport::kCheckWave)->isChecked();
        marks = wizard.CheckBox(TfrmPlotExport::kCheckMarks)->isChecked();
        return int(QDialog::Rejected);
    });
    Trigger(e, "actFile_GraphExport");
    EXPECT_TRUE(wave);
    EXPECT_TRUE(marks);
    // The extended print opens the same wizard.
    int wizards = 0;
    AnswerWith<TfrmPlotExport>([&wizards](TfrmPlotExport&) {
        ++wizards;
        return int(QDialog::Rejected);
    });
    Trigger(e, "actFile_PrintEx");
    EXPECT_EQ(wizards, 1);
    // The page set-up is the application printer's dialog.
    bool printerDialog = false;
    AnswerWith<QPrintDialog>([&printerDialog](QPrintDialog& dialog) {
        printerDialog = dialog.printer() == &AppPrinter();
        return int(QDialog::Rejected);
    });
    Trigger(e, "actFile_PageSetup");
    EXPECT_TRUE(printerDialog);

    // The simple print puts the file names in its header.
    REQUIRE_TOOL("pdftotext");
    const std::string pdf = dir.File("print.pdf");
    QPrinter& printer = AppPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    Trigger(e, "actFile_PagePrint");
    printer.setOutputFileName(QString());
    EXPECT_TRUE(messages.shown.empty()) << (Texts().empty() ? "" : Texts()[0]);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string text = testsupport::Run("pdftotext -layout " + pdf + " -").out;
    EXPECT_NE(text.find("print.wav"), std::string::npos) << text;
}

}  // namespace
