// The splitter between the editor's waveform and its analysis panel: the
// panel's share applied when it shows and on resize, a moved splitter
// remembered for the next editor and the next session, and small windows
// that show the whole editor without scrolling.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>

#include "Form/AnalysisPanel.h"
#include "Form/FormTestSupport.h"
#include "Form/WndEdit.h"
#include "Form/WorkPanelSplitter.h"
#include "Settings/AppDefault.h"
#include "View/WaveControl.h"

namespace {

using formtest::MainWindowFixture;

class EditorPanelSplitTest : public MainWindowFixture {
protected:
    // Opens the sound in a new editor, maximised in the work area.
    TfrmEdit* Open(const std::string& path) {
        EXPECT_TRUE(window->OpenWaveFile(QString::fromStdString(path), {}, false));
        Pump();
        TfrmEdit* e = window->Editors().isEmpty() ? nullptr : window->Editors().back();
        if (e != nullptr) {
            if (auto* frame = qobject_cast<QMdiSubWindow*>(e->parentWidget()))
                frame->showMaximized();
            Settle();
        }
        return e;
    }
    static void Settle() {
        Pump();
        QTest::qWait(20);
        Pump();
    }
    void Resize(const QSize& size) {
        window->resize(size);
        Settle();
    }
    static void Trigger(TfrmEdit* e, const char* name) {
        e->UpdateActions();
        QAction* action = e->ActionByName(name);
        ASSERT_TRUE(action != nullptr && action->isEnabled()) << name;
        action->trigger();
        Settle();
    }
    static QWidget* WaveArea(TfrmEdit* e) { return e->findChild<QWidget*>("pnlEdit"); }
    static int MainHeight(TfrmEdit* e) { return e->PanelSplitter().parentWidget()->height(); }
    // The panel's height by the rule, for the editor's present main part.
    static int Expected(TfrmEdit* e, double ratio) {
        return TWorkPanelSplitter::PanelHeight(ratio, MainHeight(e));
    }
    // Drags the splitter's handle `dy` pixels (up when negative).
    static void DragHandle(TfrmEdit* e, int dy) {
        QSplitterHandle* handle = e->PanelSplitter().handle(1);
        const QPoint grip(handle->width() / 2, handle->height() / 2);
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        // One move: the handle follows it, so later points would count from
        // its new place.
        QTest::mouseMove(handle, grip + QPoint(0, dy));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(0, dy));
        Settle();
    }
};

TEST_F(EditorPanelSplitTest, PanelHeightIsTheRatioOfTheMainPartWithALeastHeight) {
    struct Case {
        double ratio;
        int mainHeight;
        int expected;
    };
    const Case kCases[] = {
        {0.5, 600, 300},                                       // the share
        {0.333, 1000, 333},                                    // truncated, not rounded
        {0.6667, 599, 399}, {1.0, 500, 500}, {0.1, 600, 128},  // never below the least height
        {0.0, 600, 128},    {0.2, 250, 125},  // half a part too small for the least height
        {0.1, 200, 100},    {0.9, 200, 180},  // a large share still holds in a small part
        {0.5, 0, 0},        {1.5, 400, 400},  // a share out of range is taken at its bound
        {-0.5, 400, 128},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(TWorkPanelSplitter::PanelHeight(c.ratio, c.mainHeight), c.expected)
            << c.ratio << " of " << c.mainHeight;
}

// The panel takes its share when it shows (by its command and by an
// analysis command) and keeps it at every window size; hidden, it leaves
// the waveform the whole splitter.
TEST_F(EditorPanelSplitTest, TheShareIsAppliedOnShowAndKeptOnResize) {
    Settings().WindowSize.WorkPanelSize = 0.3;
    Settings().WindowSize.WorkPanelVisible = false;
    TfrmEdit* e = Open(TESSIVOX_EXAMPLES_DIR "/speech.wav");
    ASSERT_NE(e, nullptr);
    TAnalysisPanel& panel = e->GetAnalysisPanel();
    TWorkPanelSplitter& split = e->PanelSplitter();
    EXPECT_DOUBLE_EQ(split.PanelRatio(), 0.3);
    ASSERT_TRUE(panel.isHidden());
    EXPECT_EQ(WaveArea(e)->height(), split.height());

    struct Way {
        const char* show;
        const char* hide;
    };
    for (const Way& way : {Way{"actView_SpectrogramPanel", "actView_SpectrogramPanel"},
                           Way{"actAnalysis_NSpectrogram", "actView_SpectrogramPanel"}}) {
        Resize({1000, 700});
        Trigger(e, way.show);
        ASSERT_TRUE(panel.isVisible()) << way.show;
        EXPECT_TRUE(Settings().WindowSize.WorkPanelVisible) << way.show;
        EXPECT_EQ(panel.height(), Expected(e, 0.3)) << way.show;
        EXPECT_EQ(WaveArea(e)->height() + split.handleWidth() + panel.height(), split.height())
            << way.show;
        for (const QSize size :
             {QSize(1280, 960), QSize(800, 480), QSize(640, 420), QSize(1000, 700)}) {
            Resize(size);
            EXPECT_EQ(panel.height(), Expected(e, 0.3))
                << way.show << " " << size.width() << "x" << size.height();
        }
        Trigger(e, way.hide);
        EXPECT_TRUE(panel.isHidden()) << way.hide;
        EXPECT_FALSE(Settings().WindowSize.WorkPanelVisible) << way.hide;
        EXPECT_EQ(WaveArea(e)->height(), split.height()) << way.hide;
    }
    // Resizing while hidden and showing again applies the share to the new size.
    Resize({800, 560});
    Trigger(e, "actView_SpectrogramPanel");
    EXPECT_EQ(panel.height(), Expected(e, 0.3));
}

// A splitter moved by hand sets the share; the share goes to the settings,
// holds on resize, and the next editor and the next session start with it.
TEST_F(EditorPanelSplitTest, AMovedSplitterIsRememberedForTheNextEditorAndSession) {
    Settings().WindowSize.WorkPanelSize = 0.5;
    Settings().WindowSize.WorkPanelVisible = true;
    Resize({1000, 700});
    TfrmEdit* e = Open(TESSIVOX_EXAMPLES_DIR "/speech.wav");
    ASSERT_NE(e, nullptr);
    TAnalysisPanel& panel = e->GetAnalysisPanel();
    ASSERT_TRUE(panel.isVisible());
    const int before = panel.height();
    ASSERT_EQ(before, Expected(e, 0.5));
    DragHandle(e, 90);
    ASSERT_EQ(panel.height(), before - 90);
    const double ratio = double(panel.height()) / MainHeight(e);
    EXPECT_DOUBLE_EQ(e->PanelSplitter().PanelRatio(), ratio);
    EXPECT_DOUBLE_EQ(Settings().WindowSize.WorkPanelSize, ratio);
    Resize({1200, 900});
    EXPECT_EQ(panel.height(), Expected(e, ratio));

    // A drag below the least height stops at it.
    DragHandle(e, panel.height());
    EXPECT_EQ(panel.height(), TWorkPanelSplitter::kMinimumHeight);
    const double least = double(panel.height()) / MainHeight(e);
    EXPECT_DOUBLE_EQ(Settings().WindowSize.WorkPanelSize, least);

    TfrmEdit* next = Open(TESSIVOX_EXAMPLES_DIR "/speech.wav");
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, e);
    EXPECT_DOUBLE_EQ(next->PanelSplitter().PanelRatio(), least);
    EXPECT_EQ(next->GetAnalysisPanel().height(), Expected(next, least));

    // The next session: the settings are written when the window goes.
    window.reset();
    Make();
    EXPECT_DOUBLE_EQ(Settings().WindowSize.WorkPanelSize, least);
    Resize({1000, 700});
    TfrmEdit* again = Open(TESSIVOX_EXAMPLES_DIR "/speech.wav");
    ASSERT_NE(again, nullptr);
    EXPECT_DOUBLE_EQ(again->PanelSplitter().PanelRatio(), least);
    EXPECT_TRUE(again->GetAnalysisPanel().isVisible());
    EXPECT_EQ(again->GetAnalysisPanel().height(), Expected(again, least));
}

// Small main windows show the whole editor, maximised or at the place a new
// editor takes, with the panel and the mark panel open or closed: the work
// area never scrolls, the waveform keeps its least height, the panel keeps
// room for its page and the mark panel its width.
TEST_F(EditorPanelSplitTest, ASmallWindowShowsTheWholeEditorWithoutScrolling) {
    struct Case {
        QSize size;
        bool panel;
        bool marks;
        bool maximised;
        // The part has room for the whole least height of the panel.
        bool fullLeast;
    };
    const Case kCases[] = {
        {{560, 360}, true, false, true, true}, {{560, 360}, true, true, true, true},
        {{560, 360}, false, true, true, true}, {{560, 360}, true, true, false, false},
        {{520, 300}, true, true, true, false}, {{640, 400}, true, true, true, true},
        {{800, 480}, true, true, false, true}, {{800, 480}, false, false, true, true},
    };
    Settings().WindowSize.LabelEditorVisible = true;
    for (const Case& c : kCases) {
        const std::string name = std::to_string(c.size.width()) + "x" +
                                 std::to_string(c.size.height()) + (c.panel ? " panel" : "") +
                                 (c.marks ? " marks" : "") + (c.maximised ? " maximised" : "");
        Settings().WindowSize.WorkPanelVisible = c.panel;
        Resize(c.size);
        EXPECT_TRUE(window->OpenWaveFile(TESSIVOX_EXAMPLES_DIR "/speech.wav", {}, false));
        Settle();
        TfrmEdit* e = window->Editors().back();
        auto* frame = qobject_cast<QMdiSubWindow*>(e->parentWidget());
        ASSERT_NE(frame, nullptr);
        if (c.maximised)
            frame->showMaximized();
        if (c.marks)
            Trigger(e, "actFile_NewMarkFile");
        Settle();
        QMdiArea* area = window->MdiArea();
        EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << name;
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << name;
        EXPECT_LE(frame->geometry().bottom(), area->viewport()->height() - 1) << name;
        EXPECT_GE(e->height(), e->minimumSizeHint().height()) << name;
        EXPECT_GE(e->GetWaveControl().height(), e->GetWaveControl().minimumHeight()) << name;
        // The document line's text never narrows the mark panel.
        if (c.marks && c.maximised) {
            EXPECT_EQ(e->MarkPanel()->width(), 245) << name;
        }
        if (c.panel && c.fullLeast) {
            EXPECT_GE(e->GetAnalysisPanel().height(),
                      std::min(TWorkPanelSplitter::kMinimumHeight, MainHeight(e) / 2))
                << name;
        }
        frame->close();
        Settle();
    }
}

}  // namespace
