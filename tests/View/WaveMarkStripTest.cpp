// The marks on the waveform panel, driven by synthesized pointer events:
// the strip drawn and redrawn on every change, a glyph dragged and the drag
// taken back, Ctrl toggling a mark's selection, the selection snapping to
// marks, Ctrl+arrows between marks, the pointer shapes and the strip's
// pop-up menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <functional>
#include <memory>
#include <vector>

#include "Engine/Mark/MarkControl.h"
#include "Engine/Mark/MarkTestSupport.h"
#include "Engine/Wave/Wave.h"
#include "View/MarkView.h"
#include "View/PointerShapes.h"
#include "View/ViewLayer.h"
#include "View/ViewTestSupport.h"
#include "View/WaveControl.h"

namespace {

constexpr uint32_t kRate = 10000;
constexpr uint32_t kFrames = 10000;
// A band 1000 pixels wide over 10000 frames: 10 frames a pixel.
constexpr uint32_t kFramesPerPixel = 10;
// Well inside the waveform, away from the rulers' glyphs and labels.
constexpr int kBandY = 120;

struct ApplicationFirst {
    ApplicationFirst() { viewtest::EnsureApplication(); }
};

class WaveMarkStripTest : public ::testing::Test, private ApplicationFirst {
protected:
    void SetUp() override {
        control.resize(1043, 240);
        viewtest::SetSamples(control.GetWave(), 1, kRate, std::vector<int16_t>(kFrames, 0));
        control.SetDisplay({0, kFrames});
        control.SetSelection({0, 0});
        ASSERT_TRUE(marks.Create(marktest::Format(1, kRate), prompter));
        // Point marks at 500, 3000 and a locked one at 6000, a period from
        // 8000 to 9000.
        Marks().AddMark(0, 500, "a", 0, false);
        Marks().AddMark(0, 3000, "b", 0, false);
        Marks().AddMark(0, 6000, "c", 0, true);
        Marks().AddMark(0, 8000, "d", 0, false)->SetLength(1000);
        control.AttachMarks(&marks);
        Draw();
    }

    MarkObject& Marks() { return *marks.GetMarks(); }
    QImage Draw() { return control.GrabFrame(); }
    QRect Band() const { return control.PageLayout().band; }
    int X(uint32_t frame) const {
        return Band().left() + static_cast<int>(frame / kFramesPerPixel);
    }
    int32_t IndexAt(uint32_t position) const {
        for (int32_t i = 0; i < marks.GetMarks()->Count(); ++i) {
            if (marks.GetMarks()->Item(i)->GetPosition() == position)
                return i;
        }
        return -1;
    }
    // The glyph of the mark at `position` as the strip laid it out.
    QPoint Glyph(uint32_t position, bool end = false) const {
        const int32_t index = IndexAt(position);
        for (const MarkDrawItem& item : control.GetMarkView()->Layout()) {
            if (item.index == index)
                return (end ? item.endGlyph : item.startGlyph).center();
        }
        ADD_FAILURE() << "no glyph for the mark at " << position;
        return {};
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease || (type == QEvent::MouseMove && !pressed)
                ? Qt::NoButton
                : Qt::LeftButton;
        if (type == QEvent::MouseButtonPress)
            pressed = true;
        if (type == QEvent::MouseButtonRelease)
            pressed = false;
        QMouseEvent event(type, QPointF(at), QPointF(at), button, held, mods);
        event.setTimestamp(clockMs += 1000);  // never a click by time alone
        QApplication::sendEvent(&control, &event);
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(&control, &press);
    }
    // Whether the column shows the colour of an unselected mark line.
    bool LineAt(const QImage& image, int x) const {
        const QRgb colour = MarkColourOf(marks.GetMarks()->GetColorTable(), 0, false).rgb();
        return viewtest::HasColour(image, x, Band().top() + 1, Band().bottom() - 1, colour);
    }
    FrameRange Selection() const { return control.Navigation().selection; }

    marktest::QuietPrompter prompter;
    TMarkViewControl marks;  // outlives the waveform that shows it
    TWaveControl control;
    bool pressed = false;
    uint64_t clockMs = 0;
};

TEST_F(WaveMarkStripTest, TheStripFollowsEveryChangeOfTheMarks) {
    QImage image = Draw();
    for (const uint32_t position : {500u, 3000u, 6000u, 8000u, 9000u}) {
        EXPECT_TRUE(LineAt(image, X(position))) << position;
    }
    EXPECT_FALSE(LineAt(image, X(2000)));
    EXPECT_EQ(control.GetRulerHeight(), WavePageLayout::kRulerHeightWithMarks)
        << "the rulers make room for glyphs and labels";

    Marks().AddMark(0, 2000, "new", 0, false);
    image = Draw();
    EXPECT_TRUE(LineAt(image, X(2000))) << "a new mark shows at once";
    Marks().DeleteMark(IndexAt(3000));
    image = Draw();
    EXPECT_FALSE(LineAt(image, X(3000))) << "a deleted mark goes";

    // An edit of the sound keeps the marks on the waveform.
    viewtest::SetSamples(control.GetWave(), 1, kRate, std::vector<int16_t>(kFrames, 100));
    EXPECT_TRUE(LineAt(Draw(), X(2000)));

    control.AttachMarks(nullptr);
    image = Draw();
    EXPECT_FALSE(LineAt(image, X(2000))) << "a closed mark set leaves the waveform";
    EXPECT_EQ(control.GetRulerHeight(), WavePageLayout::kRulerHeight);
}

TEST_F(WaveMarkStripTest, AnalysisPagesDrawTheLinesOfWhicheverSetIsAttached) {
    const std::unique_ptr<TViewLayer> layer = control.AnalysisMarkLayers()(false);
    int changes = 0;
    QObject::connect(&control, &TWaveControl::marksChanged, [&] { ++changes; });
    const QRect plot(0, 0, 1000, 100);
    const auto draw = [&] {
        QImage image(plot.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        ViewContext context;
        context.state = ViewState::Of(control.GetWave());
        bool go = true;
        layer->Prepare(plot, context);
        layer->Draw(painter, plot, context, go);
        return image;
    };
    const QRgb colour = MarkColourOf(Marks().GetColorTable(), 0, false).rgb();
    // 10 frames a column: the mark at 3000 is column 300.
    EXPECT_TRUE(viewtest::HasColour(draw(), 300, 0, 99, colour));
    EXPECT_FALSE(viewtest::HasColour(draw(), 200, 0, 99, colour));
    Marks().AddMark(0, 2000, "", 0, false);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(viewtest::HasColour(draw(), 200, 0, 99, colour));
    control.AttachMarks(nullptr);
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(viewtest::HasColour(draw(), 300, 0, 99, colour));
    control.AttachMarks(&marks);
    EXPECT_TRUE(viewtest::HasColour(draw(), 300, 0, 99, colour)) << "a set attached later";
}

TEST_F(WaveMarkStripTest, DraggingAGlyphMovesTheMarkOnReleaseAndUndoTakesItBack) {
    std::vector<TCursorEventLayer::Kind> heard;
    control.PointerEvents().AddObserver(
        TCursorEventLayer::Kind::Down,
        [&](const TCursorEventLayer::Event& e) { heard.push_back(e.kind); });
    control.PointerEvents().AddObserver(
        TCursorEventLayer::Kind::Up,
        [&](const TCursorEventLayer::Event& e) { heard.push_back(e.kind); });
    std::vector<int> modes;
    QObject::connect(&control, &TWaveControl::dragModeChanged, [&](int m) { modes.push_back(m); });
    Mouse(QEvent::MouseButtonPress, Glyph(3000));
    EXPECT_EQ(control.DragMode(), 2);
    EXPECT_EQ(control.PointerShape(), PointerShapes::Shape::MarkMoving);
    EXPECT_EQ(control.cursor().shape(), Qt::BitmapCursor) << "our own picture";
    Mouse(QEvent::MouseMove, {X(4000), kBandY});
    EXPECT_EQ(Marks().Item(IndexAt(3000))->GetPosition(), 3000u) << "moved only when dropped";
    Mouse(QEvent::MouseButtonRelease, {X(4000), kBandY});
    EXPECT_EQ(control.DragMode(), 0);
    EXPECT_EQ(modes, (std::vector<int>{2, 0}));
    EXPECT_EQ(heard, (std::vector<TCursorEventLayer::Kind>{TCursorEventLayer::Kind::Down,
                                                           TCursorEventLayer::Kind::Up}))
        << "the events passed the page's event layer";
    EXPECT_EQ(control.PointerShape(), PointerShapes::Shape::Arrow);
    ASSERT_GE(IndexAt(4000), 0) << "the mark went to the frame under the pointer";
    EXPECT_EQ(IndexAt(3000), -1);
    EXPECT_EQ(Selection(), (FrameRange{0, 0})) << "moving a mark selects nothing";
    QImage image = Draw();
    EXPECT_TRUE(LineAt(image, X(4000)));
    EXPECT_FALSE(LineAt(image, X(3000)));

    ASSERT_TRUE(control.CanUndoMarkMove());
    ASSERT_TRUE(control.UndoMarkMove());
    EXPECT_GE(IndexAt(3000), 0) << "undo puts it back";
    EXPECT_EQ(IndexAt(4000), -1);
    image = Draw();
    EXPECT_TRUE(LineAt(image, X(3000)));
    EXPECT_FALSE(LineAt(image, X(4000)));
    EXPECT_FALSE(control.CanUndoMarkMove()) << "one level";
    EXPECT_FALSE(control.UndoMarkMove());
}

TEST_F(WaveMarkStripTest, EscDuringAMarkDragLeavesTheMarkWhereItWas) {
    Mouse(QEvent::MouseButtonPress, Glyph(3000));
    Mouse(QEvent::MouseMove, {X(4000), kBandY});
    Key(Qt::Key_Escape);
    EXPECT_EQ(control.DragMode(), 0);
    EXPECT_EQ(control.PointerShape(), PointerShapes::Shape::Arrow);
    Mouse(QEvent::MouseButtonRelease, {X(4000), kBandY});
    EXPECT_GE(IndexAt(3000), 0);
    EXPECT_EQ(IndexAt(4000), -1);
    EXPECT_FALSE(control.CanUndoMarkMove());
    EXPECT_EQ(Selection(), (FrameRange{0, 0}));
}

TEST_F(WaveMarkStripTest, APeriodsEndGlyphChangesOnlyItsLength) {
    Mouse(QEvent::MouseButtonPress, Glyph(8000, true));
    Mouse(QEvent::MouseMove, {X(9500), kBandY});
    Mouse(QEvent::MouseButtonRelease, {X(9500), kBandY});
    const MarkItem* period = Marks().Item(IndexAt(8000));
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->GetLength(), 1500u);
    ASSERT_TRUE(control.UndoMarkMove());
    EXPECT_EQ(Marks().Item(IndexAt(8000))->GetLength(), 1000u);
}

TEST_F(WaveMarkStripTest, OtherChangesEndTheDragsUndo) {
    struct Case {
        const char* name;
        uint32_t from;
        uint32_t to;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"an edit of the sound", 500, 1500,
         [this] {
             viewtest::SetSamples(control.GetWave(), 1, kRate, std::vector<int16_t>(kFrames, 1));
         }},
        {"a new mark", 1500, 500, [this] { Marks().AddMark(0, 100, "", 0, false); }},
    };
    for (const Case& c : cases) {
        Draw();
        Mouse(QEvent::MouseButtonPress, Glyph(c.from));
        Mouse(QEvent::MouseMove, {X(c.to), kBandY});
        Mouse(QEvent::MouseButtonRelease, {X(c.to), kBandY});
        ASSERT_GE(IndexAt(c.to), 0) << c.name;
        ASSERT_TRUE(control.CanUndoMarkMove()) << c.name;
        c.change();
        EXPECT_FALSE(control.CanUndoMarkMove()) << c.name;
        EXPECT_FALSE(control.UndoMarkMove()) << c.name;
        EXPECT_GE(IndexAt(c.to), 0) << c.name;
    }
}

TEST_F(WaveMarkStripTest, AGlyphClickedWithoutMovingChoosesItsMarkAlone) {
    Marks().Item(IndexAt(500))->SetSelected(true);
    control.SetSelection({1000, 500});
    Mouse(QEvent::MouseButtonPress, Glyph(3000));
    Mouse(QEvent::MouseButtonRelease, Glyph(3000) + QPoint(1, 0));
    EXPECT_EQ(Marks().SelectionCount(), 1);
    EXPECT_TRUE(Marks().Item(IndexAt(3000))->IsSelected());
    EXPECT_FALSE(control.CanUndoMarkMove()) << "nothing moved";
    EXPECT_EQ(Selection(), (FrameRange{1000, 500}));
}

TEST_F(WaveMarkStripTest, ALockedMarkDoesNotMoveAndThePressSelects) {
    Mouse(QEvent::MouseButtonPress, Glyph(6000));
    EXPECT_EQ(control.DragMode(), 1);
    Mouse(QEvent::MouseMove, {X(7000), kBandY});
    Mouse(QEvent::MouseButtonRelease, {X(7000), kBandY});
    EXPECT_GE(IndexAt(6000), 0);
    EXPECT_EQ(Selection(), (FrameRange{6000, 1000}));
    EXPECT_FALSE(control.CanUndoMarkMove());
}

TEST_F(WaveMarkStripTest, AReadOnlySetKeepsItsMarksInPlace) {
    Marks().SetReadOnly(true);
    Mouse(QEvent::MouseMove, Glyph(3000));
    EXPECT_EQ(control.PointerShape(), PointerShapes::Shape::Arrow) << "nothing to take";
    Mouse(QEvent::MouseButtonPress, Glyph(3000));
    EXPECT_EQ(control.DragMode(), 1) << "the press selects";
    Mouse(QEvent::MouseMove, {X(4000), kBandY});
    Mouse(QEvent::MouseButtonRelease, {X(4000), kBandY});
    EXPECT_GE(IndexAt(3000), 0);
    EXPECT_EQ(IndexAt(4000), -1);
    Mouse(QEvent::MouseButtonPress, Glyph(3000), Qt::ControlModifier);
    EXPECT_TRUE(Marks().Item(IndexAt(3000))->IsSelected()) << "choosing still works";
}

TEST_F(WaveMarkStripTest, CtrlPressOnAMarkTogglesItsSelection) {
    control.SetSelection({1000, 500});
    for (const bool selectedAfter : {true, false}) {
        Mouse(QEvent::MouseButtonPress, Glyph(3000), Qt::ControlModifier);
        Mouse(QEvent::MouseButtonRelease, Glyph(3000), Qt::ControlModifier);
        EXPECT_EQ(Marks().Item(IndexAt(3000))->IsSelected(), selectedAfter);
        EXPECT_EQ(Marks().SelectionCount(), selectedAfter ? 1 : 0);
        EXPECT_EQ(control.DragMode(), 0);
    }
    // Another mark joins the selection rather than replacing it.
    Mouse(QEvent::MouseButtonPress, Glyph(500), Qt::ControlModifier);
    Mouse(QEvent::MouseButtonPress, Glyph(6000), Qt::ControlModifier);
    EXPECT_EQ(Marks().SelectionCount(), 2) << "a locked mark is selected too";
    EXPECT_EQ(Selection(), (FrameRange{1000, 500})) << "the sound's selection stays";
    EXPECT_GE(IndexAt(3000), 0);
}

TEST_F(WaveMarkStripTest, CtrlSnapsTheSelectionToMarksTowardTheDrag) {
    struct Step {
        const char* name;
        uint32_t frame;
        Qt::KeyboardModifiers mods;
        FrameRange selection;
    };
    const Step steps[] = {
        {"no Ctrl: the pointer's frame", 2800, Qt::NoModifier, {1200, 1600}},
        {"Ctrl: the next mark ahead", 2800, Qt::ControlModifier, {1200, 1800}},
        {"Ctrl inside a period: its end", 8500, Qt::ControlModifier, {1200, 7800}},
        {"Ctrl left of the anchor: the previous mark", 1100, Qt::ControlModifier, {500, 700}},
        {"Ctrl beyond every mark: the pointer's frame", 9600, Qt::ControlModifier, {1200, 8400}},
    };
    Mouse(QEvent::MouseButtonPress, {X(1200), kBandY});
    for (const Step& s : steps) {
        Mouse(QEvent::MouseMove, {X(s.frame), kBandY}, s.mods);
        EXPECT_EQ(Selection(), s.selection) << s.name;
    }
    // Pressing Ctrl with the pointer still snaps at once; releasing it lets
    // the selection go back to the frame under the pointer.
    Mouse(QEvent::MouseMove, {X(2800), kBandY});
    EXPECT_EQ(Selection(), (FrameRange{1200, 1600}));
    Key(Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(Selection(), (FrameRange{1200, 1800}));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(&control, &release);
    EXPECT_EQ(Selection(), (FrameRange{1200, 1600}));
    Mouse(QEvent::MouseButtonRelease, {X(2800), kBandY});
    EXPECT_EQ(Selection(), (FrameRange{1200, 1600}));
}

TEST_F(WaveMarkStripTest, AnArrowMoveClearsTheChosenMarks) {
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
    };
    const Case cases[] = {
        {"right", Qt::Key_Right, Qt::NoModifier},
        {"shift+left", Qt::Key_Left, Qt::ShiftModifier},
        {"ctrl+right", Qt::Key_Right, Qt::ControlModifier},
    };
    control.SetSelection({2000, 0});
    for (const Case& c : cases) {
        Marks().Item(IndexAt(3000))->SetSelected(true);
        Key(c.key, c.mods);
        EXPECT_EQ(Marks().SelectionCount(), 0) << c.name;
    }
}

TEST_F(WaveMarkStripTest, EdgeScrollingWithCtrlHeldKeepsSnapping) {
    control.SetDisplay({0, 4000});  // 4 frames a pixel
    Draw();
    const QRect band = Band();
    Mouse(QEvent::MouseButtonPress, {band.left() + 250, kBandY});  // frame 1000
    Mouse(QEvent::MouseMove, {band.right() + 10, kBandY}, Qt::ControlModifier);
    ASSERT_TRUE(control.EdgeScrolling());
    control.EdgeScrollTick();
    EXPECT_EQ(control.Navigation().display.start, 200u);
    EXPECT_EQ(Selection(), (FrameRange{1000, 5000})) << "to the mark at 6000";
    Mouse(QEvent::MouseMove, {band.right() + 10, kBandY});
    control.EdgeScrollTick();
    EXPECT_EQ(Selection().End(), control.Navigation().display.End())
        << "without Ctrl: the display's end, where the pointer left it";
    Mouse(QEvent::MouseButtonRelease, {band.right() + 10, kBandY});
}

TEST_F(WaveMarkStripTest, CtrlArrowsStepFromMarkToMark) {
    const uint32_t expected[] = {500, 3000, 6000, 8000, kFrames};
    for (const uint32_t frame : expected) {
        Key(Qt::Key_Right, Qt::ControlModifier);
        EXPECT_EQ(Selection(), (FrameRange{frame, 0}));
    }
    Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(Selection(), (FrameRange{8000, 0}));
    Marks().Item(IndexAt(6000))->SetVisible(false);
    Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(Selection(), (FrameRange{3000, 0})) << "hidden marks are passed over";
}

TEST_F(WaveMarkStripTest, ThePointerShowsWhereAMarkCanBeTaken) {
    struct Case {
        const char* name;
        QPoint at;
        PointerShapes::Shape shape;
    };
    const Case cases[] = {
        {"a movable glyph", Glyph(3000), PointerShapes::Shape::MarkHandle},
        {"a locked glyph", Glyph(6000), PointerShapes::Shape::Arrow},
        {"the waveform", QPoint(X(2000), kBandY), PointerShapes::Shape::Arrow},
        {"a period's end", Glyph(8000, true), PointerShapes::Shape::MarkHandle},
    };
    for (const Case& c : cases) {
        Mouse(QEvent::MouseMove, c.at);
        EXPECT_EQ(control.PointerShape(), c.shape) << c.name;
    }
}

TEST_F(WaveMarkStripTest, TheRightButtonOnTheStripChoosesTheNearMarkForItsMenu) {
    control.setContextMenuPolicy(Qt::CustomContextMenu);
    int markMenus = 0;
    int waveMenus = 0;
    QObject::connect(&control, &TWaveControl::markMenuRequested,
                     [&](const QPoint&) { ++markMenus; });
    QObject::connect(&control, &QWidget::customContextMenuRequested,
                     [&](const QPoint&) { ++waveMenus; });
    Marks().Item(IndexAt(500))->SetSelected(true);
    struct Case {
        const char* name;
        QPoint at;
        int markMenus;
        int waveMenus;
        uint32_t selectedMark;  // the one selected afterwards, or 0 for no change
    };
    const int stripY = Band().top() - 5;
    const Case cases[] = {
        {"on the strip, 3 pixels from a mark", {X(3000) + 3, stripY}, 1, 0, 3000},
        {"on the strip, far from marks", {X(2000), stripY}, 1, 1, 3000},
        {"on the waveform below a mark", {X(8000), kBandY}, 1, 2, 3000},
        {"on the strip at a period's end", {X(9000) - 2, stripY}, 2, 2, 8000},
    };
    for (const Case& c : cases) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, c.at, control.mapToGlobal(c.at));
        QApplication::sendEvent(&control, &event);
        EXPECT_EQ(markMenus, c.markMenus) << c.name;
        EXPECT_EQ(waveMenus, c.waveMenus) << c.name;
        EXPECT_EQ(Marks().SelectionCount(), 1) << c.name;
        EXPECT_TRUE(Marks().Item(IndexAt(c.selectedMark))->IsSelected()) << c.name;
    }
}

TEST_F(WaveMarkStripTest, AMarkDroppedOnAnotherOfItsChannelStaysPut) {
    Mouse(QEvent::MouseButtonPress, Glyph(500));
    Mouse(QEvent::MouseMove, {X(3000), kBandY});
    Mouse(QEvent::MouseButtonRelease, {X(3000), kBandY});
    EXPECT_GE(IndexAt(500), 0);
    EXPECT_EQ(Marks().Count(), 4);
    EXPECT_FALSE(control.CanUndoMarkMove()) << "nothing moved, nothing to take back";
}

TEST_F(WaveMarkStripTest, AStereoSoundKeepsTheSecondChannelsMarksBelowAndApartWhenFocused) {
    control.AttachMarks(nullptr);
    viewtest::SetSamples(control.GetWave(), 2, kRate, std::vector<int16_t>(2 * kFrames, 0));
    control.SetDisplay({0, kFrames});
    TMarkViewControl stereo;
    ASSERT_TRUE(stereo.Create(marktest::Format(2, kRate), prompter));
    MarkObject& set = *stereo.GetMarks();
    set.AddMark(1, 2000, "left", 0, false);
    set.AddMark(2, 4000, "right", 0, false);
    set.AddMark(0, 6000, "both", 0, false);
    control.AttachMarks(&stereo);
    Draw();
    const auto index = [&](uint32_t position) {
        for (int32_t i = 0; i < set.Count(); ++i) {
            if (set.Item(i)->GetPosition() == position)
                return i;
        }
        return -1;
    };
    struct Case {
        const char* name;
        int y;
        uint32_t near;
        int32_t chosen;  // position of the mark chosen, 0 for none
    };
    const QRect band = Band();
    const int upper = band.top() - 5;
    const int lower = band.top() + band.height() + 5;
    const Case cases[] = {
        {"the upper strip takes the left channel's mark", upper, 2000, 2000},
        {"the upper strip skips the right channel's mark", upper, 4000, 0},
        {"the lower strip takes the right channel's mark", lower, 4000, 4000},
        {"the lower strip skips the left channel's mark", lower, 2000, 0},
        {"a mark of both channels stands in the upper strip", upper, 6000, 6000},
    };
    for (const Case& c : cases) {
        set.ClearSelection();
        const QPoint at(X(c.near) + 1, c.y);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, control.mapToGlobal(at));
        QApplication::sendEvent(&control, &event);
        if (c.chosen == 0) {
            EXPECT_EQ(set.SelectionCount(), 0) << c.name;
        } else {
            EXPECT_TRUE(set.Item(index(c.chosen))->IsSelected()) << c.name;
        }
    }
    // With the left channel focused, Ctrl+arrows pass over the right's marks.
    control.GetWave().SetActiveChannel(1);
    control.SetSelection({0, 0});
    const uint32_t expected[] = {2000, 6000, kFrames};
    for (const uint32_t frame : expected) {
        Key(Qt::Key_Right, Qt::ControlModifier);
        EXPECT_EQ(Selection(), (FrameRange{frame, 0}));
    }
    control.AttachMarks(nullptr);
}

TEST(PointerShapesTest, TheMarkShapesAreDrawnAndDiffer) {
    viewtest::EnsureApplication();
    const QImage handle = PointerShapes::Picture(PointerShapes::Shape::MarkHandle);
    const QImage moving = PointerShapes::Picture(PointerShapes::Shape::MarkMoving);
    ASSERT_EQ(handle.size(), QSize(24, 24));
    EXPECT_NE(handle, moving);
    // The line under the hot spot is white with a black outline.
    EXPECT_EQ(handle.pixelColor(12, 12), QColor(Qt::white));
    EXPECT_EQ(handle.pixelColor(11, 3), QColor(Qt::black)) << "the outline left of the line";
    EXPECT_EQ(handle.pixelColor(3, 1).alpha(), 0) << "transparent around";
    // Moving, the arrows are black outlined in white.
    EXPECT_EQ(moving.pixelColor(3, 12), QColor(Qt::black));
    EXPECT_EQ(moving.pixelColor(1, 12), QColor(Qt::white));
    const QCursor cursor = PointerShapes::Cursor(PointerShapes::Shape::MarkMoving);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(12, 12));
}

}  // namespace
