// The waveform pointer's rules without a widget: where a press goes (marks,
// playback, selection), the drop of a dragged mark, snapping to marks, the
// neighbouring mark of Ctrl+arrows and the strip's nearest mark.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "View/MarkView.h"
#include "View/WaveformInput.h"

namespace {

using Action = WaveformInput::Action;
using Mode = WaveformInput::DragMode;

WaveformInput::Pointer At(uint32_t frame, int x, int64_t timeMs = 0) {
    WaveformInput::Pointer pointer;
    pointer.frame = frame;
    pointer.x = x;
    pointer.timeMs = timeMs;
    return pointer;
}

TEST(WaveformInputPress, GoesToTheMarkThenPlaybackThenTheSelection) {
    struct Case {
        const char* name;
        bool ctrl;
        bool shift;
        int32_t mark;
        int handle;
        bool locked;
        Action action;
        Mode mode;
    };
    const FrameRange selection{1000, 500};
    const uint32_t insideSelection = 1200;
    const Case cases[] = {
        {"ctrl on a mark's glyph toggles it", true, false, 4, 1, false, Action::ToggleMark,
         Mode::Idle},
        {"ctrl on a label toggles it", true, false, 4, -1, false, Action::ToggleMark, Mode::Idle},
        {"ctrl on a locked mark toggles it too", true, false, 4, 1, true, Action::ToggleMark,
         Mode::Idle},
        {"a start glyph moves the mark", false, false, 4, 1, false, Action::StartMarkMove,
         Mode::MovingMark},
        {"an end glyph moves the period's end", false, false, 4, 0, false, Action::StartMarkMove,
         Mode::MovingMark},
        {"a locked mark's glyph selects instead", false, false, 4, 1, true, Action::Select,
         Mode::Selecting},
        {"a label selects", false, false, 4, -1, false, Action::Select, Mode::Selecting},
        {"shift on a glyph extends the selection", false, true, 4, 1, false, Action::Select,
         Mode::Selecting},
        {"ctrl inside the selection plays it", true, false, -1, -1, false, Action::PlaySelection,
         Mode::Idle},
        {"a plain press selects", false, false, -1, -1, false, Action::Select, Mode::Selecting},
    };
    for (const Case& c : cases) {
        WaveformInput input;
        WaveformInput::Pointer pointer = At(insideSelection, 120);
        pointer.ctrl = c.ctrl;
        pointer.shift = c.shift;
        pointer.markIndex = c.mark;
        pointer.markHandle = c.handle;
        pointer.markLocked = c.locked;
        const WaveformInput::Outcome outcome = input.Press(pointer, selection);
        EXPECT_EQ(outcome.action, c.action) << c.name;
        EXPECT_EQ(input.Mode(), c.mode) << c.name;
        if (c.action == Action::ToggleMark || c.action == Action::StartMarkMove) {
            EXPECT_EQ(outcome.mark, 4) << c.name;
        }
        if (c.action == Action::StartMarkMove) {
            EXPECT_EQ(outcome.handle, c.handle) << c.name;
        }
    }
}

TEST(WaveformInputMarkMove, FollowsThePointerAndDropsWhereReleased) {
    WaveformInput input;
    WaveformInput::Pointer press = At(100, 50);
    press.markIndex = 2;
    press.markHandle = 0;
    ASSERT_EQ(input.Press(press, {}).action, Action::StartMarkMove);
    const WaveformInput::Outcome follow = input.Move(At(300, 80));
    EXPECT_EQ(follow.action, Action::FollowMark);
    EXPECT_EQ(follow.x, 80);
    EXPECT_EQ(follow.mark, 2);
    const WaveformInput::Outcome drop = input.Release(At(310, 81));
    EXPECT_EQ(drop.action, Action::DropMark);
    EXPECT_EQ(drop.x, 81);
    EXPECT_EQ(drop.mark, 2);
    EXPECT_EQ(drop.handle, 0);
    EXPECT_EQ(input.Mode(), Mode::Idle);
    EXPECT_EQ(input.Release(At(310, 81)).action, Action::None) << "the drag is over";
}

TEST(WaveformInputMarkMove, AGlyphLetGoWhereItWasStaysAndChoosesItsMark) {
    struct Case {
        const char* name;
        int releaseX;
        int wanderX;  // a move in between, or the press column
        Action action;
    };
    const Case cases[] = {
        {"released on the spot", 50, 50, Action::ChooseMark},
        {"released two pixels off", 52, 50, Action::ChooseMark},
        {"released three pixels off", 53, 50, Action::DropMark},
        {"moved away and back", 50, 90, Action::DropMark},
    };
    for (const Case& c : cases) {
        WaveformInput input;
        WaveformInput::Pointer press = At(100, 50);
        press.markIndex = 0;
        press.markHandle = 1;
        input.Press(press, {});
        input.Move(At(0, c.wanderX));
        EXPECT_EQ(input.Release(At(0, c.releaseX)).action, c.action) << c.name;
    }
}

TEST(WaveformInputMarkMove, CancelEndsTheMove) {
    WaveformInput input;
    WaveformInput::Pointer press = At(100, 50);
    press.markIndex = 0;
    press.markHandle = 1;
    input.Press(press, {});
    input.Cancel();
    EXPECT_FALSE(input.Dragging());
    EXPECT_EQ(input.Move(At(0, 90)).action, Action::None);
    EXPECT_EQ(input.Release(At(0, 90)).action, Action::None);
}

TEST(WaveformInputSnap, TakesTheNearestMarkTowardTheDrag) {
    const std::vector<uint32_t> marks{100, 250, 400};
    struct Case {
        const char* name;
        uint32_t frame;
        uint32_t anchor;
        uint32_t expected;
    };
    const Case cases[] = {
        {"right of the anchor: the next mark", 120, 50, 250},
        {"on a mark stays there", 250, 50, 250},
        {"right of the last mark: no snap", 450, 50, 450},
        {"left of the anchor: the previous mark", 380, 500, 250},
        {"left of the first mark: no snap", 60, 500, 60},
        {"at the anchor counts as rightward", 300, 300, 400},
        {"left, on a mark", 100, 300, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WaveformInput::SnapToMark(marks, c.frame, c.anchor), c.expected) << c.name;
    }
    EXPECT_EQ(WaveformInput::SnapToMark({}, 77, 0), 77u) << "no marks";
}

TEST(WaveformInputNeighbour, MovesBetweenMarksAndToTheEnds) {
    const std::vector<uint32_t> marks{100, 250, 400};
    struct Case {
        const char* name;
        uint32_t cursor;
        bool forward;
        uint32_t expected;
    };
    const uint32_t frames = 1000;
    const Case cases[] = {
        {"forward from before the first", 0, true, 100},
        {"forward from a mark: the next", 100, true, 250},
        {"forward between marks", 300, true, 400},
        {"forward from the last: the end", 400, true, frames},
        {"back from the end", frames, false, 400},
        {"back from a mark: the previous", 250, false, 100},
        {"back from the first: the start", 100, false, 0},
        {"back between marks", 120, false, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WaveformInput::NeighbourMark(marks, c.cursor, c.forward, frames), c.expected)
            << c.name;
    }
    EXPECT_EQ(WaveformInput::NeighbourMark({}, 500, true, frames), frames);
    EXPECT_EQ(WaveformInput::NeighbourMark({}, 500, false, frames), 0u);
    EXPECT_EQ(WaveformInput::NeighbourMark({2000}, 500, true, frames), frames)
        << "a mark beyond the sound's end stops at the end";
}

TEST(NearestMarkItem, TakesTheClosestLineOrPeriodEndWithinTolerance) {
    std::vector<MarkDrawItem> items(3);
    items[0].index = 0;
    items[0].x = 10;
    items[1].index = 1;
    items[1].x = 30;
    items[1].xEnd = 60;
    items[2].index = 2;
    items[2].x = 62;
    struct Case {
        const char* name;
        int x;
        int32_t expected;
    };
    const Case cases[] = {
        {"on a line", 10, 0},
        {"three pixels off", 13, 0},
        {"four pixels off", 14, -1},
        {"a period's end", 58, 1},
        {"between end and line", 61, 1},  // as near: the earlier
        {"nearer the next line", 62, 2},
        {"far from all", 45, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NearestMarkItem(items, c.x, 3), c.expected) << c.name;
    }
    EXPECT_EQ(NearestMarkItem({}, 0, 3), -1);
}

}  // namespace
