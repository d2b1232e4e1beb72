// The marks on the editor's waveform: a glyph dragged there and taken back
// by the editor's undo, the right button on the strip selecting the mark in
// the list and opening the mark menu, and the strip leaving with the mark
// set.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>

#include "Engine/Mark/MarkObject.h"
#include "Form/FormTestSupport.h"
#include "Form/WndEdit.h"
#include "Settings/AppDefault.h"
#include "Settings/OptionsModel.h"
#include "View/MarkView.h"
#include "View/WaveControl.h"

namespace {

using formtest::MainWindowFixture;

class EditorWaveformMarksTest : public MainWindowFixture {
protected:
    // A 1-second 16 kHz sound shown whole, with marks at 4000 and 8000.
    TfrmEdit* OpenWithMarks() {
        Settings().DisplaySize = 1.0;
        const std::string path = Sound("marks.wav", "-r 16000 -b 16 -c 1", "1");
        EXPECT_TRUE(window->OpenWaveFile(QString::fromStdString(path), {}, false));
        Pump();
        TfrmEdit* e = window->ActiveEditor();
        if (e == nullptr)
            return nullptr;
        EXPECT_TRUE(e->SetEmptyMarkData());
        e->Marks()->AddMark(0, 4000, "a", 0, false);
        e->Marks()->AddMark(0, 8000, "b", 0, false);
        Control(e).SetDisplay({0, 16000});
        Control(e).GrabFrame();  // the strip's layout, as a paint makes it
        return e;
    }
    static TWaveControl& Control(TfrmEdit* e) { return e->GetWaveControl(); }
    static int X(TfrmEdit* e, uint32_t frame) {
        const QRect band = Control(e).PageLayout().band;
        return band.left() + int(uint64_t{frame} * uint64_t(band.width()) / 16000);
    }
    static uint32_t FrameAt(TfrmEdit* e, int x) {
        const QRect band = Control(e).PageLayout().band;
        return uint32_t(uint64_t(x - band.left()) * 16000 / uint64_t(band.width()));
    }
    static int32_t IndexAt(TfrmEdit* e, uint32_t position) {
        for (int32_t i = 0; i < e->Marks()->Count(); ++i) {
            if (e->Marks()->Item(i)->GetPosition() == position)
                return i;
        }
        return -1;
    }
    static QPoint Glyph(TfrmEdit* e, uint32_t position) {
        for (const MarkDrawItem& item : Control(e).GetMarkView()->Layout()) {
            if (item.index == IndexAt(e, position))
                return item.startGlyph.center();
        }
        ADD_FAILURE() << "no glyph at " << position;
        return {};
    }
    static void Mouse(TfrmEdit* e, QEvent::Type type, QPoint at, ulong time) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), QPointF(at), button, held, Qt::NoModifier);
        event.setTimestamp(time);
        QApplication::sendEvent(&Control(e), &event);
    }
};

TEST_F(EditorWaveformMarksTest, UndoTakesBackAMarkDraggedOnTheWaveform) {
    TfrmEdit* e = OpenWithMarks();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(Enabled(e, "actEdit_Undo")) << "nothing done yet";
    const int y = Control(e).PageLayout().band.top() + 20;
    const int to = X(e, 12000);
    Mouse(e, QEvent::MouseButtonPress, Glyph(e, 4000), 0);
    EXPECT_FALSE(Enabled(e, "actEdit_Cut")) << "editing waits while a mark moves";
    Mouse(e, QEvent::MouseMove, {to, y}, 100);
    Mouse(e, QEvent::MouseButtonRelease, {to, y}, 200);
    const uint32_t dropped = FrameAt(e, to);
    ASSERT_GE(IndexAt(e, dropped), 0);
    EXPECT_EQ(IndexAt(e, 4000), -1);
    EXPECT_TRUE(e->Marks()->IsModified());
    ASSERT_TRUE(Enabled(e, "actEdit_Undo"));
    e->ActionByName("actEdit_Undo")->trigger();
    EXPECT_GE(IndexAt(e, 4000), 0) << "back where it was";
    EXPECT_EQ(IndexAt(e, dropped), -1);
    EXPECT_EQ(e->GetWave().FrameCount(), 16000u) << "the sound is untouched";
    EXPECT_FALSE(Enabled(e, "actEdit_Undo"));
}

TEST_F(EditorWaveformMarksTest, TheRightButtonOnTheStripSelectsTheMarkInTheListAndOpensItsMenu) {
    TfrmEdit* e = OpenWithMarks();
    ASSERT_NE(e, nullptr);
    const QPoint at(X(e, 8000) + 2, Control(e).PageLayout().band.top() - 3);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, Control(e).mapToGlobal(at));
    QApplication::sendEvent(&Control(e), &event);
    Pump();
    EXPECT_TRUE(e->MarkPopup()->isVisible());
    EXPECT_FALSE(e->WaveformPopup()->isVisible());
    e->MarkPopup()->hide();
    EXPECT_EQ(e->Marks()->SelectionCount(), 1);
    EXPECT_TRUE(e->Marks()->Item(IndexAt(e, 8000))->IsSelected());
    ASSERT_EQ(e->MarkList()->selectionModel()->selectedRows().size(), 1) << "the list follows";

    const QPoint below(X(e, 8000), Control(e).PageLayout().band.top() + 30);
    QContextMenuEvent wave(QContextMenuEvent::Mouse, below, Control(e).mapToGlobal(below));
    QApplication::sendEvent(&Control(e), &wave);
    Pump();
    EXPECT_TRUE(e->WaveformPopup()->isVisible()) << "below the strip: the waveform's menu";
    e->WaveformPopup()->hide();
}

TEST_F(EditorWaveformMarksTest, TheLabelFontSizeComesFromTheSettings) {
    Settings().Mark.LabelFontSize = 12;
    TfrmEdit* e = OpenWithMarks();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Control(e).MarkLabelFontSize(), 12) << "as the editor opens";
    Settings().Mark.LabelFontSize = 14;
    OptionsChange change;
    change.mark = true;
    e->ApplySettings(Settings(), change);
    EXPECT_EQ(Control(e).MarkLabelFontSize(), 14) << "as the options change";
}

TEST_F(EditorWaveformMarksTest, ClosingTheMarkSetTakesTheStripOffTheWaveform) {
    TfrmEdit* e = OpenWithMarks();
    ASSERT_NE(e, nullptr);
    EXPECT_NE(Control(e).GetMarkView(), nullptr);
    EXPECT_EQ(Control(e).GetRulerHeight(), WavePageLayout::kRulerHeightWithMarks);
    messages.answers.push_back(MessageService::Answer::No);  // unsaved: not kept
    e->UpdateActions();
    e->ActionByName("actFile_CloseMarkFile")->trigger();
    Pump();
    ASSERT_EQ(e->Marks(), nullptr);
    EXPECT_EQ(Control(e).GetMarkView(), nullptr);
    EXPECT_EQ(Control(e).GetRulerHeight(), WavePageLayout::kRulerHeight);
    Control(e).GrabFrame();  // draws without the closed set
}

}  // namespace
