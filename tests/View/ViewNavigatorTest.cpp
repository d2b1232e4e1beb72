#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "View/ViewNavigator.h"
#include "View/WaveformInput.h"

std::ostream& operator<<(std::ostream& out, const FrameRange& r) {
    return out << "{" << r.start << ", " << r.length << "}";
}

namespace {

using namespace ViewNavigator;

constexpr uint32_t kBig = 4000000000u;  // frames of a sound near the 32-bit limit

NavigationState State(FrameRange display, FrameRange selection, uint32_t frames) {
    return {display, selection, frames};
}

TEST(ViewNavigatorTest, ZoomInTable) {
    struct Case {
        const char* name;
        NavigationState state;
        FrameRange display;
        FrameRange history;
        bool changed;
    };
    const Case cases[] = {
        {"cursor outside a 1000-frame display at 2000: centre is its middle",
         State({2000, 1000}, {0, 0}, 100000),
         {2250, 500},
         {},
         true},
        {"selection inside: the display becomes it, the old one is kept",
         State({0, 10000}, {2000, 1000}, 100000),
         {2000, 1000},
         {0, 10000},
         true},
        {"selection overlapping the start: centred on its middle",
         State({1000, 1000}, {500, 1000}, 100000),
         {1000, 500},
         {},
         true},
        {"cursor inside", State({0, 1000}, {800, 0}, 100000), {400, 500}, {}, true},
        {"odd length rounds up", State({0, 1001}, {0, 0}, 100000), {0, 501}, {}, true},
        {"below 22 frames nothing", State({100, 21}, {0, 0}, 100000), {100, 21}, {}, false},
        {"22 frames still zooms", State({100, 22}, {100, 0}, 100000), {100, 11}, {}, true},
        {"positions near 2^32 do not wrap",
         State({3000000000u, 1000000000u}, {3900000000u, 0}, kBig),
         {3450000000u, 500000000u},
         {},
         true},
    };
    for (const Case& c : cases) {
        const ZoomStep step = ZoomIn(c.state);
        EXPECT_EQ(step.display, c.display) << c.name;
        EXPECT_EQ(step.history, c.history) << c.name;
        EXPECT_EQ(step.changed, c.changed) << c.name;
    }
}

TEST(ViewNavigatorTest, ZoomOutTable) {
    struct Case {
        const char* name;
        NavigationState state;
        FrameRange history;
        FrameRange display;
        bool changed;
    };
    const Case cases[] = {
        {"the remembered display comes back",
         State({2000, 1000}, {2000, 1000}, 100000),
         {0, 10000},
         {0, 10000},
         true},
        {"whole sound shown: nothing", State({0, 1000}, {0, 0}, 1000), {}, {0, 1000}, false},
        {"cursor outside: around the middle",
         State({2250, 500}, {0, 0}, 100000),
         {},
         {2000, 1000},
         true},
        {"selection inside: around its middle",
         State({1000, 1000}, {1600, 200}, 100000),
         {},
         {300, 2000},
         true},
        {"selection reaching the display's end: around the cursor",
         State({1000, 1000}, {1600, 400}, 100000),
         {},
         {400, 2000},
         true},
        {"centre beyond twice the start: from 0",
         State({100, 1000}, {900, 0}, 100000),
         {},
         {0, 2000},
         true},
        {"length capped at the sound", State({0, 800}, {0, 0}, 1000), {}, {0, 1000}, true},
        {"pulled back from beyond the end",
         State({9500, 1000}, {9500, 0}, 10000),
         {},
         {9000, 2000},
         true},
        {"inside the end margin stays",
         State({9000, 1000}, {9500, 0}, 10000),
         {},
         {8500, 2000},
         true},
        {"twice the start passes 2^32",
         State({2200000000u, 1000000000u}, {2200000000u, 0}, kBig),
         {},
         {2200000000u, 2000000000u},
         true},
    };
    for (const Case& c : cases) {
        const ZoomStep step = ZoomOut(c.state, c.history);
        EXPECT_EQ(step.display, c.display) << c.name;
        EXPECT_TRUE(step.history.Empty()) << c.name;
        EXPECT_EQ(step.changed, c.changed) << c.name;
    }
}

TEST(ViewNavigatorTest, ZoomRoundTripsRestoreTheDisplayExactly) {
    const std::vector<NavigationState> states = {
        State({0, 44100}, {10000, 5000}, 441000),  // in to the selection and back
        State({2000, 1000}, {0, 0}, 100000),       // halving around the middle and back
        State({123457, 99999}, {150000, 0}, 10000000),
    };
    for (const NavigationState& s : states) {
        const ZoomStep in = ZoomIn(s);
        ASSERT_TRUE(in.changed);
        NavigationState zoomed = s;
        zoomed.display = in.display;
        // Without a selection the cursor must stay out of the way of the
        // centre for the plain halving to invert exactly.
        const ZoomStep out = ZoomOut(zoomed, in.history);
        if (!in.history.Empty()) {
            EXPECT_EQ(out.display, s.display) << s.display;
        } else {
            EXPECT_EQ(out.display.length, in.display.length * 2) << s.display;
        }
    }
}

TEST(ViewNavigatorTest, JumpsAndPagesAtBothEnds) {
    struct Case {
        const char* name;
        NavigationState (*jump)(const NavigationState&);
        NavigationState state;
        uint32_t displayStart;
        FrameRange selection;
    };
    const Case cases[] = {
        {"start, no selection: display and cursor to 0",
         JumpToStart,
         State({5000, 1000}, {7000, 0}, 10000),
         0,
         {0, 0}},
        {"start, selection centred",
         JumpToStart,
         State({5000, 1000}, {3000, 100}, 10000),
         2500,
         {3000, 100}},
        {"start, selection near 0: not before 0",
         JumpToStart,
         State({5000, 1000}, {200, 100}, 10000),
         0,
         {200, 100}},
        {"end, no selection: last display, cursor at the end",
         JumpToEnd,
         State({0, 1000}, {10, 0}, 10000),
         9000,
         {10000, 0}},
        {"end, sound shorter than the display",
         JumpToEnd,
         State({0, 1000}, {10, 0}, 500),
         0,
         {500, 0}},
        {"end, selection end + half a display",
         JumpToEnd,
         State({0, 1000}, {3000, 100}, 10000),
         2600,
         {3000, 100}},
        {"end, selection near the end: the sound's end",
         JumpToEnd,
         State({0, 1000}, {9800, 100}, 10000),
         9000,
         {9800, 100}},
    };
    for (const Case& c : cases) {
        const NavigationState result = c.jump(c.state);
        EXPECT_EQ(result.display.start, c.displayStart) << c.name;
        EXPECT_EQ(result.display.length, c.state.display.length) << c.name;
        EXPECT_EQ(result.selection, c.selection) << c.name;
    }
    EXPECT_EQ(PreviousPageStart(State({500, 1000}, {}, 10000)), 0u);
    EXPECT_EQ(PreviousPageStart(State({5000, 1000}, {}, 10000)), 4000u);
    EXPECT_EQ(NextPageStart(State({0, 1000}, {}, 10000)), 1000u);
    EXPECT_EQ(NextPageStart(State({9500, 1000}, {}, 10000)), 10000u);
    EXPECT_EQ(NextPageStart(State({3500000000u, 1000000000u}, {}, kBig)), kBig);
}

TEST(ViewNavigatorTest, SelectDisplayKeepVisibleAndScrollToward) {
    EXPECT_EQ(DisplayAsSelection(State({1000, 2000}, {}, 10000)), (FrameRange{1000, 2000}));
    EXPECT_EQ(DisplayAsSelection(State({9000, 2000}, {}, 10000)), (FrameRange{9000, 1000}));
    EXPECT_EQ(DisplayAsSelection(State({12000, 100}, {}, 10000)), (FrameRange{10000, 0}));

    struct Case {
        const char* name;
        NavigationState state;
        uint32_t start;
    };
    const Case keep[] = {
        {"inside: unchanged", State({0, 1000}, {500, 100}, 100000), 0},
        {"no selection: centred", State({0, 1000}, {5000, 0}, 100000), 4500},
        {"short selection: centred with it", State({0, 1000}, {5000, 200}, 100000), 4600},
        {"long selection: a quarter in", State({0, 1000}, {5000, 3000}, 100000), 4750},
        {"left of the display, near 0", State({500, 1000}, {100, 0}, 100000), 0},
    };
    for (const Case& c : keep) {
        EXPECT_EQ(KeepCursorVisible(c.state), c.start) << c.name;
    }
    const NavigationState s = State({1000, 1000}, {}, 100000);
    EXPECT_EQ(ScrollToward(s, 1500, 882), 1000u);
    EXPECT_EQ(ScrollToward(s, 2500, 882), 1882u);
    EXPECT_EQ(ScrollToward(s, 5000, 882), 4000u);
    EXPECT_EQ(ScrollToward(s, 500, 882), 118u);
    EXPECT_EQ(ScrollToward(s, 10, 100), 10u);
}

TEST(ViewNavigatorTest, ScrollBarRangeAndScaling) {
    struct Case {
        const char* name;
        NavigationState state;
        int intMax;
        uint32_t scale;
        int maximum, pageStep, singleStep, value;
        uint32_t maxStart;
    };
    const Case cases[] = {
        {"short sound: frames as they are", State({5000, 10000}, {}, 100000), 0x7fffffff, 1, 95000,
         10000, 1000, 5000, 95000},
        {"display wider than the sound", State({0, 20000}, {}, 10000), 0x7fffffff, 1, 0, 20000,
         2000, 0, 0},
        {"empty document", State({0, 0}, {}, 0), 0x7fffffff, 1, 0, 1, 1, 0, 0},
        {"range past INT_MAX: three frames a step", State({3000000000u, 1000000000u}, {}, kBig),
         0x7fffffff, 3, 1166666666, 333333333, 33333333, 1000000000, 3500000000u},
        {"the largest sound", State({0, 0xffffffffu}, {}, 0xffffffffu), 0x7fffffff, 4, 536870911,
         1073741823, 107374182, 0, 2147483647u},
    };
    for (const Case& c : cases) {
        const ScrollBarModel bar = ScrollBarFor(c.state, c.intMax);
        EXPECT_EQ(bar.scale, c.scale) << c.name;
        EXPECT_EQ(bar.maximum, c.maximum) << c.name;
        EXPECT_EQ(bar.pageStep, c.pageStep) << c.name;
        EXPECT_EQ(bar.singleStep, c.singleStep) << c.name;
        EXPECT_EQ(bar.value, c.value) << c.name;
        EXPECT_EQ(bar.maxStart, c.maxStart) << c.name;
        EXPECT_EQ(DisplayStartFromScroll(bar, bar.maximum), c.maxStart) << c.name;
        EXPECT_EQ(DisplayStartFromScroll(bar, -5), 0u) << c.name;
        EXPECT_LE(uint64_t(bar.maximum) + bar.pageStep, uint64_t(c.intMax)) << c.name;
    }
    const ScrollBarModel big = ScrollBarFor(State({3000000000u, 1000000000u}, {}, kBig));
    EXPECT_EQ(DisplayStartFromScroll(big, big.value), 3000000000u);
}

TEST(ViewNavigatorTest, ArrowKeysTable) {
    EXPECT_EQ(ArrowStepFrames(1, 44100), 44u);
    EXPECT_EQ(ArrowStepFrames(1, 16000), 16u);
    EXPECT_EQ(ArrowStepFrames(9999, 48000), 479952u);
    EXPECT_EQ(ArrowStepFrames(0, 48000), 0u);

    using D = ArrowDirection;
    struct Case {
        const char* name;
        NavigationState state;
        D direction;
        bool shift;
        uint32_t anchor;
        FrameRange selection;
        uint32_t moving;
    };
    const Case cases[] = {
        {"right moves 44 frames at 44100 Hz",
         State({}, {100, 0}, 44100),
         D::Right,
         false,
         0,
         {144, 0},
         144},
        {"left stops at 0", State({}, {10, 0}, 44100), D::Left, false, 0, {0, 0}, 0},
        {"right stops at the end", State({}, {100, 0}, 120), D::Right, false, 0, {120, 0}, 120},
        {"a selection collapses to its start",
         State({}, {100, 50}, 1000),
         D::Left,
         false,
         0,
         {100, 0},
         100},
        {"a selection collapses to its end",
         State({}, {100, 50}, 1000),
         D::Right,
         false,
         0,
         {150, 0},
         150},
        {"shift extends from the cursor",
         State({}, {100, 0}, 1000),
         D::Right,
         true,
         0,
         {100, 44},
         144},
        {"shift moves the end away from the anchor",
         State({}, {100, 44}, 1000),
         D::Left,
         true,
         100,
         {100, 0},
         100},
        {"shift crosses the anchor", State({}, {100, 0}, 1000), D::Left, true, 100, {56, 44}, 56},
        {"shift from the far end", State({}, {100, 200}, 1000), D::Left, true, 300, {56, 244}, 56},
        {"shift with an unknown anchor keeps the start",
         State({}, {100, 200}, 1000),
         D::Right,
         true,
         7,
         {100, 244},
         344},
        {"shift stops at the last frame",
         State({}, {100, 0}, 120),
         D::Right,
         true,
         0,
         {100, 19},
         119},
        {"shift on an empty document does nothing",
         State({}, {0, 0}, 0),
         D::Right,
         true,
         0,
         {0, 0},
         0},
        {"plain arrow on an empty document stays at 0",
         State({}, {0, 0}, 0),
         D::Right,
         false,
         0,
         {0, 0},
         0},
    };
    for (const Case& c : cases) {
        const ArrowStep step = ArrowMove(c.state, c.direction, 44, c.shift, c.anchor);
        EXPECT_EQ(step.selection, c.selection) << c.name;
        EXPECT_EQ(step.moving, c.moving) << c.name;
        EXPECT_LE(step.selection.End(), c.state.frames) << c.name;
    }
}

TEST(ViewNavigatorTest, PixelsAndFrames) {
    EXPECT_EQ(FrameAtPixel({0, 10000}, 100, 1000), 1000u);
    EXPECT_EQ(FrameAtPixel({500, 10000}, -4, 1000), 500u);
    EXPECT_EQ(FrameAtPixel({500, 10000}, 5000, 1000), 10500u);
    // frames x pixels passes 2^32 here
    EXPECT_EQ(FrameAtPixel({0, 3000000000u}, 1919, 1920), 2998437500u);
    EXPECT_EQ(PixelOfFrame({1000, 1000}, 1500, 800), 400);
    EXPECT_EQ(PixelOfFrame({1000, 1000}, 999, 800), -1);
    EXPECT_EQ(PixelOfFrame({0, 3000000000u}, 2998437500u, 1920), 1919);
}

TEST(WaveformInputTest, PointerStateMachine) {
    using A = WaveformInput::Action;
    using P = WaveformInput::Pointer;
    struct Step {
        enum Kind { Press, Move, Release } kind;
        P pointer;
        A action;
        FrameRange selection;
        bool dragging;
    };
    struct Case {
        const char* name;
        FrameRange selection;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"drag selects from the pressed frame",
         {},
         {{Step::Press, {1000, 100, 50, 0}, A::Select, {1000, 0}, true},
          {Step::Move, {3000, 300, 50, 40}, A::Select, {1000, 2000}, true},
          {Step::Move, {500, 50, 50, 80}, A::Select, {500, 500}, true},
          {Step::Release, {600, 60, 50, 120}, A::Select, {600, 400}, false}}},
        {"a click collapses to the pressed frame",
         {100, 5000},
         {{Step::Press, {1000, 100, 50, 0}, A::Select, {1000, 0}, true},
          {Step::Release, {1002, 102, 51, 100}, A::Select, {1000, 0}, false}}},
        {"a slow press is no click",
         {},
         {{Step::Press, {1000, 100, 50, 0}, A::Select, {1000, 0}, true},
          {Step::Release, {1002, 102, 50, 600}, A::Select, {1000, 2}, false}}},
        {"3 pixels is no click",
         {},
         {{Step::Press, {1000, 100, 50, 0}, A::Select, {1000, 0}, true},
          {Step::Release, {1003, 103, 50, 10}, A::Select, {1000, 3}, false}}},
        {"moving away and back is no click",
         {},
         {{Step::Press, {1000, 100, 50, 0}, A::Select, {1000, 0}, true},
          {Step::Move, {2000, 200, 50, 20}, A::Select, {1000, 1000}, true},
          {Step::Release, {1001, 101, 50, 40}, A::Select, {1000, 1}, false}}},
        {"shift extends from the start when pressed past the middle",
         {1000, 2000},
         {{Step::Press, {4000, 400, 50, 0, true}, A::Select, {1000, 3000}, true},
          {Step::Release, {4000, 400, 50, 10, true}, A::Select, {1000, 3000}, false}}},
        {"shift extends from the end when pressed before the middle",
         {1000, 2000},
         {{Step::Press, {500, 50, 50, 0, true}, A::Select, {500, 2500}, true},
          {Step::Release, {500, 50, 50, 10, true}, A::Select, {500, 2500}, false}}},
        {"ctrl inside the selection plays it",
         {1000, 2000},
         {{Step::Press, {1500, 150, 50, 0, false, true}, A::PlaySelection, {1000, 2000}, false},
          {Step::Release, {1500, 150, 50, 10}, A::None, {}, false}}},
        {"ctrl outside the selection selects",
         {1000, 2000},
         {{Step::Press, {3500, 350, 50, 0, false, true}, A::Select, {3500, 0}, true}}},
    };
    for (const Case& c : cases) {
        WaveformInput input;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            const WaveformInput::Outcome out = s.kind == Step::Press
                                                   ? input.Press(s.pointer, c.selection)
                                               : s.kind == Step::Move ? input.Move(s.pointer)
                                                                      : input.Release(s.pointer);
            EXPECT_EQ(out.action, s.action) << c.name << " step " << i;
            if (s.action != A::None) {
                EXPECT_EQ(out.selection, s.selection) << c.name << " step " << i;
            }
            EXPECT_EQ(input.Dragging(), s.dragging) << c.name << " step " << i;
        }
    }
}

TEST(WaveformInputTest, EdgeScrollSpeeds) {
    struct Case {
        int x;
        double seconds;
    };
    const Case cases[] = {{500, 0.0}, {0, 0.0},     {-1, -0.02},  {-40, -0.02}, {-41, -0.05},
                          {999, 0.0}, {1000, 0.02}, {1039, 0.02}, {1040, 0.05}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(WaveformInput::EdgeScrollSeconds(c.x, 0, 1000), c.seconds) << c.x;
    }
}

}  // namespace
