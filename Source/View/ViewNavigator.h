#pragma once

#include <cstdint>

// The arithmetic of moving through a sound in an editor window: zoom, jumps,
// pages, the scroll bar, keeping the cursor visible and the arrow keys. Pure
// functions over frame ranges, so the editor, its tests and its benchmarks
// use the same rules. Frame numbers are 32-bit as in the document; every
// sum and product is formed in 64 bits, so sounds close to 2^32 frames and
// displays wider than 2^31 frames do not wrap.

// A stretch of frames; empty when its length is 0.
struct FrameRange {
    uint32_t start = 0;
    uint32_t length = 0;

    uint64_t End() const { return uint64_t{start} + length; }
    bool Empty() const { return length == 0; }
    bool operator==(const FrameRange&) const = default;
};

// What the navigation works on: the displayed range, the selection (its
// start is the cursor) and the number of frames of the document.
struct NavigationState {
    FrameRange display;
    FrameRange selection;
    uint32_t frames = 0;

    uint32_t Cursor() const { return selection.start; }
};

// The result of a zoom: the new display and the range to return to on the
// next zoom-out (empty: none).
struct ZoomStep {
    FrameRange display;
    FrameRange history;
    bool changed = false;
};

// The scroll bar as the toolkit takes it (int positions), scaled down by
// `scale` frames per step for sounds whose scroll range passes INT_MAX.
struct ScrollBarModel {
    uint32_t maxStart = 0;  // the largest display start, in frames
    int maximum = 0;
    int pageStep = 1;
    int singleStep = 1;
    int value = 0;
    uint32_t scale = 1;
};

namespace ViewNavigator {

// Below this many displayed frames zoom-in does nothing.
inline constexpr uint32_t kMinZoomFrames = 22;

// Zoom in: to the selection when it lies wholly inside the display
// (remembering the display), else to half the display around the
// selection's middle, the cursor or the display's middle.
ZoomStep ZoomIn(const NavigationState& state);
// Zoom out: back to the remembered display, else to twice the display
// around the same kind of centre, kept inside the document.
ZoomStep ZoomOut(const NavigationState& state, const FrameRange& history);

// The display start after the jump to the start (`actTool_ToTop`) and
// the cursor it leaves; with a selection the cursor stays.
NavigationState JumpToStart(const NavigationState& state);
// The jump to the end (`actTool_ToEnd`).
NavigationState JumpToEnd(const NavigationState& state);
// One display length back or forward, kept within [0, document length].
uint32_t PreviousPageStart(const NavigationState& state);
uint32_t NextPageStart(const NavigationState& state);

// The displayed range as a selection, clipped to the document.
FrameRange DisplayAsSelection(const NavigationState& state);
// The display start that brings the cursor and selection back into view;
// the display start as it is when they are already inside.
uint32_t KeepCursorVisible(const NavigationState& state);
// The display start after moving `stepFrames` toward `position` when it
// lies outside the display, far enough that it is shown.
uint32_t ScrollToward(const NavigationState& state, uint32_t position, uint32_t stepFrames);

// Scroll bar: page = displayed length, range 0 to document length + half
// the displayed length, so the maximum start is that less a page.
ScrollBarModel ScrollBarFor(const NavigationState& state, int intMax = 0x7fffffff);
// The display start for a scroll bar value, within the bar's range.
uint32_t DisplayStartFromScroll(const ScrollBarModel& bar, int value);

// The frames one arrow press moves: `CursorMoveSize` milliseconds,
// truncated.
uint32_t ArrowStepFrames(int32_t milliseconds, uint32_t samplingRate);

enum class ArrowDirection { Left, Right };
struct ArrowStep {
    FrameRange selection;
    uint32_t anchor = 0;  // the end that stays when Shift extends
    uint32_t moving = 0;  // the frame that moved, to be kept in view
};
// The selection after an arrow key. Without Shift: a selection collapses
// to its start (Left) or end (Right); an empty one moves by the step,
// within [0, document length]. With Shift the end away from `anchor` moves
// by the step, within [0, document length - 1] (an anchor that is no end
// of the selection is replaced by its start); nothing moves on an empty
// document.
ArrowStep ArrowMove(const NavigationState& state, ArrowDirection direction, uint32_t stepFrames,
                    bool extend, uint32_t anchor);

// Frame under pixel `x` of a plot `width` pixels wide showing `display`.
uint32_t FrameAtPixel(const FrameRange& display, int x, int width);
// Pixel of `frame` in such a plot; negative or beyond `width` outside it.
int64_t PixelOfFrame(const FrameRange& display, uint64_t frame, int width);

}  // namespace ViewNavigator
