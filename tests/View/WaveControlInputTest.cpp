// The waveform panel's keys, pointer edge scrolling, playback put-back and
// failure, and the document changes the view makes without an undo step.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Stream/SoundStream.h"
#include "Engine/Wave/Wave.h"
#include "Support/TestSupport.h"
#include "View/ViewTestSupport.h"
#include "View/WaveControl.h"

namespace {

class ScriptedPlayer : public WavePlayer {
public:
    bool Start(std::unique_ptr<SoundStream> s, const std::string&, double) override {
        if (!refusal.empty()) {
            return false;
        }
        stream = std::move(s);
        playing = true;
        return true;
    }
    void Stop() override {
        playing = false;
        stream.reset();
    }
    bool IsPlaying() const override { return playing; }
    uint32_t PlayedFrames() const override { return played; }
    std::string LastError() const override { return refusal; }

    std::unique_ptr<SoundStream> stream;
    bool playing = false;
    uint32_t played = 0;
    std::string refusal;
};

// The application must exist before the fixture's widget.
struct ApplicationFirst {
    ApplicationFirst() { viewtest::EnsureApplication(); }
};

class WaveControlInputTest : public ::testing::Test, private ApplicationFirst {
protected:
    void SetUp() override { control.resize(1043, 200); }
    ScriptedPlayer* UsePlayer() {
        auto owned = std::make_unique<ScriptedPlayer>();
        ScriptedPlayer* player = owned.get();
        control.GetAudio().SetPlayer(std::move(owned));
        return player;
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(&control, &press);
    }
    void Mouse(QEvent::Type type, int x, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(x, 60), QPointF(x, 60), button, held, mods);
        QApplication::sendEvent(&control, &event);
    }
    FrameRange Selection() const { return control.Navigation().selection; }
    FrameRange Display() const { return control.Navigation().display; }

    TWaveControl control;
    testsupport::TempDir dir;
};

TEST_F(WaveControlInputTest, ArrowKeysMoveByCursorMoveSizeAndExtendWithShift) {
    viewtest::SetSamples(control.GetWave(), 1, 44100, std::vector<int16_t>(44100, 0));
    control.SetDisplay({0, 4410});
    control.SetCursorMoveSize(1);
    struct Step {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        FrameRange selection;
    };
    const Step steps[] = {
        {"right by 1 ms = 44 frames", Qt::Key_Right, Qt::NoModifier, {44, 0}},
        {"again", Qt::Key_Right, Qt::NoModifier, {88, 0}},
        {"shift extends", Qt::Key_Right, Qt::ShiftModifier, {88, 44}},
        {"shift extends further", Qt::Key_Right, Qt::ShiftModifier, {88, 88}},
        {"shift back", Qt::Key_Left, Qt::ShiftModifier, {88, 44}},
        {"left collapses to the start", Qt::Key_Left, Qt::NoModifier, {88, 0}},
        {"ctrl+right without marks: the end", Qt::Key_Right, Qt::ControlModifier, {44100, 0}},
        {"ctrl+left without marks: the start", Qt::Key_Left, Qt::ControlModifier, {0, 0}},
    };
    for (const Step& s : steps) {
        Key(s.key, s.mods);
        EXPECT_EQ(Selection(), s.selection) << s.name;
    }
    // The cursor left the display at the end: the display followed it.
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_LE(Display().start, 44100u);
    EXPECT_GE(Display().End(), 44100u);
}

TEST_F(WaveControlInputTest, CursorLeavingTheDisplayScrollsItByAtLeast20ms) {
    viewtest::SetSamples(control.GetWave(), 1, 10000, std::vector<int16_t>(100000, 0));
    control.SetDisplay({0, 1000});
    control.SetSelection({995, 0});
    control.SetCursorMoveSize(1);  // 10 frames
    Key(Qt::Key_Right);
    EXPECT_EQ(Selection(), (FrameRange{1005, 0}));
    EXPECT_EQ(Display().start, 200u) << "0.02 s at 10 kHz";
}

TEST_F(WaveControlInputTest, ShiftArrowOnAnEmptyDocumentDoesNothing) {
    viewtest::SetSamples(control.GetWave(), 1, 44100, {});
    control.SetCursorMoveSize(1);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(Selection(), (FrameRange{0, 0}));
    Key(Qt::Key_Right);
    EXPECT_EQ(Selection(), (FrameRange{0, 0}));
}

TEST_F(WaveControlInputTest, SpaceAndCtrlPressInsideTheSelectionAskForPlayback) {
    viewtest::SetSamples(control.GetWave(), 1, 10000, std::vector<int16_t>(20000, 0));
    control.SetDisplay({0, 10000});
    control.SetSelection({1000, 2000});
    int toggles = 0;
    int plays = 0;
    QObject::connect(&control, &TWaveControl::playToggleRequested, [&] { ++toggles; });
    QObject::connect(&control, &TWaveControl::playSelectionRequested, [&] { ++plays; });
    Key(Qt::Key_Space);
    EXPECT_EQ(toggles, 1);
    const int left = control.PageLayout().band.left();
    Mouse(QEvent::MouseButtonPress, left + 150, Qt::ControlModifier);
    Mouse(QEvent::MouseButtonRelease, left + 150, Qt::ControlModifier);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(Selection(), (FrameRange{1000, 2000})) << "the selection stays";
}

TEST_F(WaveControlInputTest, DraggingPastTheRightEdgeScrollsAndExtends) {
    viewtest::SetSamples(control.GetWave(), 1, 10000, std::vector<int16_t>(100000, 0));
    control.SetDisplay({0, 10000});
    const QRect band = control.PageLayout().band;
    std::vector<int> modes;
    QObject::connect(&control, &TWaveControl::dragModeChanged, [&](int m) { modes.push_back(m); });
    Mouse(QEvent::MouseButtonPress, band.left() + 100);
    EXPECT_EQ(control.DragMode(), 1);
    Mouse(QEvent::MouseMove, band.right() + 10);  // 10 pixels beyond: slow
    EXPECT_TRUE(control.EdgeScrolling());
    control.EdgeScrollTick();
    EXPECT_EQ(Display().start, 200u) << "0.02 s a tick";
    EXPECT_EQ(Selection(), (FrameRange{1000, 10200 - 1000}));
    Mouse(QEvent::MouseMove, band.right() + 100);  // farther: fast
    control.EdgeScrollTick();
    EXPECT_EQ(Display().start, 700u) << "0.05 s a tick";
    Mouse(QEvent::MouseMove, band.left() - 5);
    control.EdgeScrollTick();
    EXPECT_EQ(Display().start, 500u);
    EXPECT_EQ(Selection(), (FrameRange{500, 500}));
    Mouse(QEvent::MouseButtonRelease, band.left() - 5);
    EXPECT_FALSE(control.EdgeScrolling());
    EXPECT_EQ(control.DragMode(), 0);
    EXPECT_EQ(modes, (std::vector<int>{1, 0}));
}

TEST_F(WaveControlInputTest, PlayAllPutsTheSelectionBackWhenAsked) {
    viewtest::SetSamples(control.GetWave(), 1, 10000, std::vector<int16_t>(100000, 0));
    ScriptedPlayer* player = UsePlayer();
    for (const bool putBack : {false, true}) {
        control.SetDisplay({0, 10000});
        control.SetSelection({3000, 400});
        control.SetPutBackOnPlayEnd(putBack);
        ASSERT_TRUE(control.PlayAll());
        EXPECT_EQ(Selection(), (FrameRange{0, 0})) << "playing all clears the selection";
        EXPECT_EQ(control.GetAudio().SavedSelection().GetStart(), 3000u);
        EXPECT_EQ(control.GetAudio().SavedSelection().GetLength(), 400u);
        player->played = 50000;  // the display pages to the play position
        control.UpdatePlayCursor();
        EXPECT_EQ(Display().start, 50000u);
        player->playing = false;
        control.UpdatePlayCursor();
        if (putBack) {
            EXPECT_EQ(Selection(), (FrameRange{3000, 400}));
            EXPECT_EQ(Display(), (FrameRange{0, 10000}));
        } else {
            EXPECT_EQ(Selection(), (FrameRange{0, 0}));
            EXPECT_EQ(Display().start, 50000u);
        }
    }
}

TEST_F(WaveControlInputTest, RefusedPlaybackReportsWhy) {
    viewtest::SetSamples(control.GetWave(), 1, 10000, std::vector<int16_t>(1000, 0));
    ScriptedPlayer* player = UsePlayer();
    player->refusal = "device busy";
    QStringList reasons;
    QObject::connect(&control, &TWaveControl::playbackFailed,
                     [&](const QString& reason) { reasons.append(reason); });
    EXPECT_FALSE(control.PlaySelection());
    EXPECT_EQ(reasons, QStringList{"device busy"});
    // Nothing to play (the cursor at the end) is no failure.
    player->refusal.clear();
    control.SetSelection({1000, 0});
    EXPECT_FALSE(control.PlaySelection());
    EXPECT_EQ(reasons.size(), 1);
}

TEST_F(WaveControlInputTest, NewSoundTakesNoUndoSnapshotAndShowsTheDefaultWidth) {
    viewtest::SetSamples(control.GetWave(), 1, 10000, std::vector<int16_t>(1000, 5));
    control.GetEditor().SetUndoEnabled(true);
    control.SetDefaultDisplaySize(1.2);
    ASSERT_TRUE(control.NewSound(WorkingFormat(2, 22050)));
    EXPECT_FALSE(control.GetEditor().CanUndo()) << "undo would bring back the old sound";
    EXPECT_EQ(control.GetWave().FrameCount(), 0u);
    EXPECT_EQ(Display(), (FrameRange{0, 26460}));
}

TEST_F(WaveControlInputTest, RecordingReplacesTheSelectionInEveryChannel) {
    std::vector<int16_t> stereo(2 * 1000, 0);
    viewtest::SetSamples(control.GetWave(), 2, 8000, stereo);
    control.GetWave().SetActiveChannel(1);  // the left channel is being worked on
    std::vector<uint8_t> raw;
    for (int i = 0; i < 100; ++i) {
        testsupport::PutLE(raw, static_cast<uint16_t>(100 + i), 2);  // left
        testsupport::PutLE(raw, static_cast<uint16_t>(900 + i), 2);  // right
    }
    const std::string path = dir.File("take.raw");
    ASSERT_TRUE(testsupport::WriteFileBytes(path, raw));
    control.SetSelection({200, 300});
    ASSERT_TRUE(control.ReplaceSelectionWithRaw(path));
    EXPECT_EQ(control.GetWave().FrameCount(), 800u);
    EXPECT_EQ(Selection(), (FrameRange{200, 100}));
    const std::vector<int16_t> left = viewtest::DocumentSamples(control.GetWave(), 1);
    const std::vector<int16_t> right = viewtest::DocumentSamples(control.GetWave(), 2);
    EXPECT_EQ(left[200], 100);
    EXPECT_EQ(right[200], 900);
    EXPECT_EQ(left[299], 199);
    EXPECT_EQ(right[299], 999);
    EXPECT_EQ(left[300], 0);
}

}  // namespace
