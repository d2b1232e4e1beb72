// The editor window driven as a user drives it: the pointer and keys on the
// waveform, the toolbar and menu commands, the dialogs, the scroll bar and
// playback through the test sound system, with the status bar after each
// step.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <memory>

#include "Engine/Wave/Wave.h"
#include "Form/DlgRangeSize.h"
#include "Form/EditorCommands.h"
#include "Form/FormTestSupport.h"
#include "Form/WndEdit.h"
#include "Platform/Audio/TestAudio.h"
#include "View/AudioPlayerAdapter.h"
#include "View/WaveControl.h"

namespace {

using formtest::MainWindowFixture;

class EditorNavigationTest : public MainWindowFixture {
protected:
    // A 2-second 16 kHz sound with a 0.25-second display.
    TfrmEdit* OpenEditor(const std::string& seconds = "2") {
        const std::string path = Sound("nav.wav", "-r 16000 -b 16 -c 1", seconds);
        Settings().DisplaySize = 0.25;
        EXPECT_TRUE(window->OpenWaveFile(QString::fromStdString(path), {}, false));
        Pump();
        TfrmEdit* editor = window->ActiveEditor();
        EXPECT_NE(editor, nullptr);
        return editor;
    }
    static TWaveControl& Control(TfrmEdit* editor) { return editor->GetWaveControl(); }
    static FrameRange Selection(TfrmEdit* e) { return Control(e).Navigation().selection; }
    static FrameRange Display(TfrmEdit* e) { return Control(e).Navigation().display; }
    // The left edge of waveform column `column`.
    static int X(TfrmEdit* e, uint32_t frame) {
        const QRect band = Control(e).PageLayout().band;
        return band.left() + int(ViewNavigator::PixelOfFrame(Display(e), frame, band.width()));
    }
    static uint32_t FrameAt(TfrmEdit* e, int x) {
        const QRect band = Control(e).PageLayout().band;
        return ViewNavigator::FrameAtPixel(Display(e), x - band.left(), band.width());
    }
    static void Mouse(TfrmEdit* e, QEvent::Type type, int x, Qt::KeyboardModifiers mods = {},
                      ulong time = 0) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(x, 70), QPointF(x, 70), button, held, mods);
        event.setTimestamp(time);
        QApplication::sendEvent(&Control(e), &event);
    }
    static void Key(TfrmEdit* e, int key, Qt::KeyboardModifiers mods = {}) {
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(&Control(e), &press);
    }
    QString Status(const char* label) const { return window->StatusLabel(label)->text(); }
    static QString Seconds(double s) { return QString::number(s, 'f', 3); }
    void ExpectStatus(TfrmEdit* e, const char* step) {
        const double rate = 16000.0;
        EXPECT_EQ(Status("lblFs"), "16000Hz") << step;
        EXPECT_EQ(Status("lblStartPos"), "開始位置 : " + Seconds(Selection(e).start / rate) + "秒")
            << step;
        EXPECT_EQ(Status("lblSelSize"),
                  "選択サイズ : " + Seconds(Selection(e).length / rate) + "秒")
            << step;
        EXPECT_EQ(Status("lblOffset"), "オフセット : " + Seconds(Display(e).start / rate) + "秒")
            << step;
    }
    QAction* Toolbar(const char* button) const {
        for (QAction* action : window->ToolbarActions()) {
            if (QWidget* w = window->BasicToolbar()->widgetForAction(action);
                w && w->objectName() == button)
                return action;
        }
        return nullptr;
    }
};

TEST_F(EditorNavigationTest, DragShiftClickAndClickWithTheStatusBarAfterEachStep) {
    TfrmEdit* e = OpenEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Display(e), (FrameRange{0, 4000}));
    ExpectStatus(e, "opened");

    const int from = X(e, 1000);
    const int to = X(e, 3000);
    Mouse(e, QEvent::MouseButtonPress, from, {}, 1000);
    EXPECT_EQ(e->ComputeState().dragMode, 1);
    EXPECT_FALSE(e->ActionByName("actTool_PlaybackAll")->isEnabled()) << "not while dragging";
    Mouse(e, QEvent::MouseMove, to, {}, 1100);
    EXPECT_EQ(Status("lblStartPos"), "開始位置 : " + Seconds(FrameAt(e, to) / 16000.0) + "秒")
        << "the frame under the pointer";
    Mouse(e, QEvent::MouseButtonRelease, to, {}, 1200);
    const FrameRange dragged{FrameAt(e, from), FrameAt(e, to) - FrameAt(e, from)};
    EXPECT_EQ(Selection(e), dragged);
    EXPECT_TRUE(e->ActionByName("actTool_PlaybackAll")->isEnabled());
    ExpectStatus(e, "dragged");

    const int further = X(e, 3500);
    Mouse(e, QEvent::MouseButtonPress, further, Qt::ShiftModifier, 3000);
    Mouse(e, QEvent::MouseButtonRelease, further, Qt::ShiftModifier, 3050);
    EXPECT_EQ(Selection(e), (FrameRange{dragged.start, FrameAt(e, further) - dragged.start}));
    ExpectStatus(e, "shift+click");

    const int click = X(e, 2000);
    Mouse(e, QEvent::MouseButtonPress, click, {}, 5000);
    Mouse(e, QEvent::MouseButtonRelease, click + 2, {}, 5100);
    EXPECT_EQ(Selection(e), (FrameRange{FrameAt(e, click), 0}));
    ExpectStatus(e, "click");
}

TEST_F(EditorNavigationTest, ToolbarZoomAndKeysKeepTheStatusAndScrollBarInStep) {
    TfrmEdit* e = OpenEditor();
    ASSERT_NE(e, nullptr);
    QAction* zoomIn = Toolbar("tbZoomIn");
    QAction* zoomOut = Toolbar("tbZoomOut");
    ASSERT_NE(zoomIn, nullptr);
    ASSERT_TRUE(zoomIn->isEnabled());
    Control(e).SetSelection({1000, 500});
    zoomIn->trigger();
    EXPECT_EQ(Display(e), (FrameRange{1000, 500})) << "to the selection";
    EXPECT_EQ(e->ZoomHistory(), (FrameRange{0, 4000}));
    ExpectStatus(e, "zoomed in");
    EXPECT_EQ(e->ScrollBar()->value(), 1000);
    EXPECT_EQ(e->ScrollBar()->pageStep(), 500);
    zoomOut->trigger();
    EXPECT_EQ(Display(e), (FrameRange{0, 4000})) << "back exactly";

    Control(e).SetSelection({0, 0});
    e->ActionByName("actTool_ToEnd")->trigger();
    EXPECT_EQ(Display(e).start, 32000u - 4000u);
    EXPECT_EQ(Selection(e), (FrameRange{32000, 0}));
    ExpectStatus(e, "end");
    EXPECT_EQ(e->ScrollBar()->value(), 28000);
    EXPECT_EQ(e->ScrollBar()->maximum(), 32000 + 2000 - 4000);
    e->ActionByName("actTool_ToTop")->trigger();
    EXPECT_EQ(Display(e).start, 0u);

    // The scroll bar and the page buttons move the display.
    e->ScrollBar()->setValue(12345);
    EXPECT_EQ(Display(e).start, 12345u);
    ExpectStatus(e, "scrolled");
    e->findChild<QToolButton*>("pbxNextPage")->click();
    EXPECT_EQ(Display(e).start, 16345u);
    e->findChild<QToolButton*>("pbxPrevPage")->click();
    e->findChild<QToolButton*>("pbxPrevPage")->click();
    EXPECT_EQ(Display(e).start, 8345u);

    // Arrows at 1 ms = 16 frames, Shift extending.
    Control(e).SetSelection({10000, 0});
    Key(e, Qt::Key_Right);
    Key(e, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Selection(e), (FrameRange{10016, 16}));
    ExpectStatus(e, "arrows");

    e->ActionByName("actView_DisplayAll")->trigger();
    EXPECT_EQ(Display(e), (FrameRange{0, 32000}));
    e->ActionByName("actView_SelectDisplayArea")->trigger();
    EXPECT_EQ(Selection(e), (FrameRange{0, 32000}));
}

TEST_F(EditorNavigationTest, DisplayAndSelectionDialogs) {
    TfrmEdit* e = OpenEditor();
    ASSERT_NE(e, nullptr);
    QString title;
    window->dialogs = [&](QDialog& dialog) {
        auto* range = qobject_cast<TfrmRangeSizeDlg*>(&dialog);
        if (range == nullptr)
            return int(QDialog::Rejected);
        title = range->windowTitle();
        range->StartBox()->setValue(0.5);
        range->SizeBox()->setValue(0.001);  // below the display's minimum
        return int(QDialog::Accepted);
    };
    e->ActionByName("actView_DisplaySize")->trigger();
    EXPECT_EQ(title, "表示サイズ");
    EXPECT_EQ(Display(e), (FrameRange{8000, 320})) << "0.02 s at least";
    EXPECT_DOUBLE_EQ(Settings().DisplaySize, 0.02) << "the width of new windows";

    window->dialogs = [&](QDialog& dialog) {
        auto* range = qobject_cast<TfrmRangeSizeDlg*>(&dialog);
        title = range->windowTitle();
        EXPECT_DOUBLE_EQ(range->StartSeconds(), 0.0);
        range->StartBox()->setValue(1.5);
        range->SizeBox()->setValue(2.0);  // past the end: clipped
        return int(QDialog::Accepted);
    };
    e->ActionByName("actEdit_SelectSize")->trigger();
    EXPECT_EQ(title, "選択サイズ");
    EXPECT_EQ(Selection(e), (FrameRange{24000, 8000}));
}

TEST_F(EditorNavigationTest, SpacePlaysThroughTheTestSystemAndTheCursorPagesTheDisplay) {
    TfrmEdit* e = OpenEditor();
    ASSERT_NE(e, nullptr);
    TestAudioSystem system;
    Control(e).GetAudio().SetPlayer(std::make_unique<AudioPlayerAdapter>(system));
    std::shared_ptr<TestAudioLine> line = system.Line(AudioDirection::Playback, "default");
    Control(e).SetPlayCursorInterval(60000);  // the test moves the cursor itself
    Settings().PutBackDispOnPlayEnd = true;
    Control(e).SetSelection({2000, 0});

    EXPECT_FALSE(e->ActionByName("actTool_PlayStop")->isEnabled());
    Key(e, Qt::Key_Space);
    ASSERT_TRUE(Control(e).GetAudio().IsPlaying());
    EXPECT_TRUE(e->ActionByName("actTool_PlayStop")->isEnabled());
    EXPECT_TRUE(Toolbar("tbPlayStop")->isEnabled()) << "the toolbar mirrors the editor";
    EXPECT_FALSE(e->ActionByName("actTool_PlaybackAll")->isEnabled());

    int lastX = -1;
    uint32_t pagedTo = 0;
    for (int step = 0; step < 400 && pagedTo == 0; ++step) {
        ASSERT_TRUE(line->WaitUntilWaiting());
        line->Advance(160);
        Control(e).UpdatePlayCursor();
        const uint32_t position = Control(e).GetAudio().CurrentPosition();
        if (Display(e).start != 0) {
            pagedTo = Display(e).start;
            EXPECT_EQ(pagedTo, position) << "the display jumps to the play position";
            EXPECT_GE(position, 4000u);
        } else {
            EXPECT_GE(Control(e).PlayCursorX(), lastX) << "the cursor moves right";
            lastX = Control(e).PlayCursorX();
        }
    }
    EXPECT_GT(lastX, 0);
    EXPECT_GE(pagedTo, 4000u);

    Key(e, Qt::Key_Space);
    EXPECT_FALSE(Control(e).GetAudio().IsPlaying());
    EXPECT_EQ(Display(e), (FrameRange{0, 4000})) << "put back";
    EXPECT_EQ(Selection(e), (FrameRange{2000, 0}));
    EXPECT_FALSE(e->ActionByName("actTool_PlayStop")->isEnabled());
    EXPECT_FALSE(line->IsOpen()) << "a stopped playback lets go of the device";
    EXPECT_TRUE(messages.shown.empty());
    Control(e).GetAudio().SetPlayer(nullptr);  // the test's sound system goes first
}

// Between playbacks the output device is free for other programs: a
// playback that ends by itself closes it, and the next one opens it again.
TEST_F(EditorNavigationTest, APlaybackThatEndsLetsGoOfTheDevice) {
    TfrmEdit* e = OpenEditor();
    ASSERT_NE(e, nullptr);
    TestAudioSystem system;
    Control(e).GetAudio().SetPlayer(std::make_unique<AudioPlayerAdapter>(system));
    std::shared_ptr<TestAudioLine> line = system.Line(AudioDirection::Playback, "default");
    Control(e).SetPlayCursorInterval(60000);  // the test moves the cursor itself
    Control(e).SetSelection({30000, 1000});
    for (int round = 1; round <= 2; ++round) {
        e->ActionByName("actTool_PlaybackSelArea")->trigger();
        ASSERT_TRUE(Control(e).GetAudio().IsPlaying()) << round;
        EXPECT_TRUE(line->IsOpen()) << round;
        // The clock runs past the selection; the player's thread then ends
        // by itself, which the cursor's next tick sees.
        for (int step = 0; step < 500 && Control(e).GetAudio().IsPlaying(); ++step) {
            line->Advance(400);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Control(e).UpdatePlayCursor();
        EXPECT_FALSE(Control(e).GetAudio().IsPlaying()) << round;
        EXPECT_FALSE(line->IsOpen()) << round;
        EXPECT_EQ(line->OpenCount(), uint32_t(round));
    }
    EXPECT_TRUE(messages.shown.empty());
    Control(e).GetAudio().SetPlayer(nullptr);
}

TEST_F(EditorNavigationTest, AFailedPlaybackIsShownWithItsReason) {
    TfrmEdit* e = OpenEditor();
    ASSERT_NE(e, nullptr);
    TestAudioSystem system;
    system.SetBusy(AudioDirection::Playback, "default", true);
    Control(e).GetAudio().SetPlayer(std::make_unique<AudioPlayerAdapter>(system));
    e->ActionByName("actTool_PlaybackAll")->trigger();
    EXPECT_FALSE(Control(e).GetAudio().IsPlaying());
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].rfind("再生できませんでした。\n", 0), 0u) << Texts()[0];
    EXPECT_NE(Texts()[0].find("busy"), std::string::npos) << Texts()[0];
    Control(e).GetAudio().SetPlayer(nullptr);
}

TEST_F(EditorNavigationTest, ANewDocumentShowsTheDisplayWidthAndHasNoUndo) {
    Settings().DisplaySize = 0.5;
    window->dialogs = [](QDialog&) { return int(QDialog::Accepted); };
    ASSERT_TRUE(window->NewFile());
    TfrmEdit* e = window->ActiveEditor();
    ASSERT_NE(e, nullptr);
    const uint32_t rate = e->GetWave().GetWorkingFormat().GetSamplingRate();
    EXPECT_EQ(Display(e).length, rate / 2);
    EXPECT_FALSE(e->GetEditor().CanUndo());
    EXPECT_FALSE(e->GetWave().IsModified());
    // Shift+arrows on the empty sound leave it alone.
    Key(e, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Selection(e), (FrameRange{0, 0}));
}

TEST(EditorCommandTest, EnableRulesFollowTheConditionLetters) {
    struct Case {
        const char* name;
        EditorState state;
        bool enabled;
    };
    EditorState loaded;
    loaded.loaded = true;
    EditorState playing = loaded;
    playing.playing = true;
    EditorState dragging = loaded;
    dragging.dragMode = 1;
    EditorState movingMark = loaded;
    movingMark.dragMode = 2;
    const Case cases[] = {
        {"actView_ZoomIn", loaded, true},
        {"actView_ZoomIn", EditorState{}, false},
        {"actTool_PlaybackSelArea", playing, true},
        {"actTool_PlaybackSelArea", dragging, true},
        {"actTool_PlaybackSelArea", movingMark, false},
        {"actTool_PlaybackAll", loaded, true},
        {"actTool_PlaybackAll", playing, false},
        {"actTool_PlaybackAll", dragging, false},
        {"actTool_PlayStop", loaded, false},
        {"actTool_PlayStop", playing, true},
        {"actTool_ToTop", EditorState{}, true},
        {"actFile_CloseFile", EditorState{}, true},
    };
    for (const Case& c : cases) {
        const EditorCommand* command = FindEditorCommand(c.name);
        ASSERT_NE(command, nullptr) << c.name;
        EXPECT_EQ(command->enabled(c.state), c.enabled) << c.name;
    }
    const struct {
        const char* name;
        const char* shortcut;
    } keys[] = {{"actView_ZoomIn", "Alt+Z"},
                {"actView_ZoomOut", "Alt+Shift+Z"},
                {"actView_DisplayAll", "Ctrl+L"},
                {"actView_DisplaySize", "Ctrl+D"},
                {"actTool_ToTop", "Home"},
                {"actTool_ToEnd", "End"},
                {"actTool_PlaybackSelArea", "F5"},
                {"actTool_PlaybackAll", "Shift+F5"},
                {"actView_SelectDisplayArea", "Ctrl+Shift+A"}};
    for (const auto& k : keys)
        EXPECT_STREQ(FindEditorCommand(k.name)->shortcut, k.shortcut) << k.name;
}

// A 440 Hz sine at 44.1 kHz changes sign every 50.1 frames (from
// positive to negative at frame 51, back at 101); the commands land there
// and the display follows a cursor that left it.
TEST_F(EditorNavigationTest, ZeroCrossingMovesKeepTheCursorVisible) {
    const std::string path = Sound("zero.wav", "-r 44100 -b 16 -c 1", "1");
    Settings().DisplaySize = 0.25;
    ASSERT_TRUE(window->OpenWaveFile(QString::fromStdString(path), {}, false));
    Pump();
    TfrmEdit* e = window->ActiveEditor();
    ASSERT_NE(e, nullptr);
    Control(e).SetDisplay({0, 40});
    Control(e).SetSelection({10, 0});
    e->ActionByName("actTool_NextZeroCross")->trigger();
    EXPECT_EQ(Selection(e), (FrameRange{51, 0}));
    EXPECT_EQ(Display(e).start, 51u - 20u) << "centred on the cursor";
    Control(e).SetSelection({120, 0});
    e->ActionByName("actTool_PrevZeroCross")->trigger();
    EXPECT_EQ(Selection(e), (FrameRange{101, 0}));
    EXPECT_EQ(Display(e).start, 101u - 20u);
}

}  // namespace
