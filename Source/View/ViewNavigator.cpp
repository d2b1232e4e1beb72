#include "View/ViewNavigator.h"

#include <algorithm>
#include <limits>

namespace {

constexpr uint64_t kMaxFrame = std::numeric_limits<uint32_t>::max();

uint32_t ToFrame(uint64_t value) {
    return static_cast<uint32_t>(std::min(value, kMaxFrame));
}

uint32_t SubtractClamped(uint64_t value, uint64_t less) {
    return value > less ? ToFrame(value - less) : 0;
}

uint64_t Middle(const FrameRange& range) {
    return uint64_t{range.start} + range.length / 2;
}

bool WithinInclusive(uint64_t frame, const FrameRange& range) {
    return frame >= range.start && frame <= range.End();
}

// The centre of a zoom-in: the selection when it overlaps the display,
// else the cursor when it is shown, else the display's middle.
uint64_t ZoomInCentre(const NavigationState& s) {
    const FrameRange& d = s.display;
    const FrameRange& sel = s.selection;
    if (!sel.Empty() && sel.End() > d.start && sel.start < d.End()) {
        return Middle(sel);
    }
    if (WithinInclusive(s.Cursor(), d)) {
        return s.Cursor();
    }
    return Middle(d);
}

// The centre of a zoom-out: the selection only when it lies inside the
// display.
uint64_t ZoomOutCentre(const NavigationState& s) {
    const FrameRange& d = s.display;
    const FrameRange& sel = s.selection;
    if (!sel.Empty() && sel.start >= d.start && sel.start < d.End() && sel.End() >= d.start &&
        sel.End() < d.End()) {
        return Middle(sel);
    }
    if (WithinInclusive(s.Cursor(), d)) {
        return s.Cursor();
    }
    return Middle(d);
}

}  // namespace

namespace ViewNavigator {

ZoomStep ZoomIn(const NavigationState& s) {
    const FrameRange& d = s.display;
    const FrameRange& sel = s.selection;
    if (!sel.Empty() && sel.start >= d.start && sel.start < d.End() && sel.End() > d.start &&
        sel.End() <= d.End()) {
        return {sel, d, true};
    }
    if (d.length < kMinZoomFrames) {
        return {d, {}, false};
    }
    const uint64_t centre = ZoomInCentre(s);
    const FrameRange zoomed{ToFrame((centre + d.start) / 2), (d.length + 1) / 2};
    return {zoomed, {}, true};
}

ZoomStep ZoomOut(const NavigationState& s, const FrameRange& history) {
    if (!history.Empty()) {
        return {history, {}, true};
    }
    const FrameRange& d = s.display;
    if (d.length >= s.frames) {
        return {d, {}, false};
    }
    const uint64_t centre = ZoomOutCentre(s);
    const uint64_t twiceStart = 2 * uint64_t{d.start};
    uint64_t start = twiceStart < centre ? 0 : twiceStart - centre;
    const uint64_t length = std::min<uint64_t>(2 * uint64_t{d.length}, s.frames);
    const uint64_t end = start + length;
    const uint64_t limit = uint64_t{s.frames} + length / 2;
    if (end >= limit) {
        const uint64_t over = end - limit;
        if (over > start) {
            return {{0, s.frames}, {}, true};
        }
        start -= over;
    }
    return {{ToFrame(start), ToFrame(length)}, {}, true};
}

NavigationState JumpToStart(const NavigationState& s) {
    NavigationState result = s;
    if (!s.selection.Empty()) {
        result.display.start = SubtractClamped(s.selection.start, s.display.length / 2);
    } else {
        result.display.start = 0;
        result.selection = {0, 0};
    }
    return result;
}

NavigationState JumpToEnd(const NavigationState& s) {
    NavigationState result = s;
    if (!s.selection.Empty()) {
        const uint64_t end = std::min<uint64_t>(s.selection.End() + s.display.length / 2, s.frames);
        result.display.start = SubtractClamped(end, s.display.length);
    } else {
        result.display.start = SubtractClamped(s.frames, s.display.length);
        result.selection = {s.frames, 0};
    }
    return result;
}

uint32_t PreviousPageStart(const NavigationState& s) {
    return SubtractClamped(s.display.start, s.display.length);
}

uint32_t NextPageStart(const NavigationState& s) {
    return ToFrame(std::min<uint64_t>(s.display.End(), s.frames));
}

FrameRange DisplayAsSelection(const NavigationState& s) {
    if (s.display.start > s.frames) {
        return {s.frames, 0};
    }
    const uint64_t end = std::min<uint64_t>(s.display.End(), s.frames);
    return {s.display.start, ToFrame(end - s.display.start)};
}

uint32_t KeepCursorVisible(const NavigationState& s) {
    const FrameRange& d = s.display;
    const FrameRange& sel = s.selection;
    const uint32_t cursor = s.Cursor();
    if (cursor >= d.start && sel.End() <= d.End()) {
        return d.start;
    }
    if (sel.Empty()) {
        return SubtractClamped(cursor, d.length / 2);
    }
    if (sel.length < d.length) {
        return SubtractClamped(cursor, (d.length - sel.length) / 2);
    }
    return SubtractClamped(cursor, d.length / 4);
}

uint32_t ScrollToward(const NavigationState& s, uint32_t position, uint32_t stepFrames) {
    const FrameRange& d = s.display;
    if (position < d.start) {
        return std::min(SubtractClamped(d.start, stepFrames), position);
    }
    if (position > d.End()) {
        const uint64_t stepped = d.End() + stepFrames - d.length;
        const uint64_t needed = uint64_t{position} - d.length;
        return ToFrame(std::min<uint64_t>(std::max(stepped, needed), s.frames));
    }
    return d.start;
}

ScrollBarModel ScrollBarFor(const NavigationState& s, int intMax) {
    ScrollBarModel bar;
    const uint64_t page = s.display.length;
    const uint64_t range = uint64_t{s.frames} + page / 2;
    bar.maxStart = SubtractClamped(range, page);
    const uint64_t limit = static_cast<uint64_t>(std::max(intMax, 1));
    // The toolkit's bar holds int positions: longer sounds move by several
    // frames per step.
    const uint64_t scale = range > limit ? range / limit + 1 : 1;
    bar.scale = static_cast<uint32_t>(scale);
    bar.maximum = static_cast<int>(bar.maxStart / scale);
    bar.pageStep = static_cast<int>(std::max<uint64_t>(page / scale, 1));
    bar.singleStep = std::max(bar.pageStep / 10, 1);
    bar.value =
        static_cast<int>(std::min<uint64_t>(s.display.start / scale, uint64_t(bar.maximum)));
    return bar;
}

uint32_t DisplayStartFromScroll(const ScrollBarModel& bar, int value) {
    if (value <= 0) {
        return 0;
    }
    if (value >= bar.maximum) {
        return bar.maxStart;
    }
    return ToFrame(uint64_t(value) * bar.scale);
}

uint32_t ArrowStepFrames(int32_t milliseconds, uint32_t samplingRate) {
    if (milliseconds <= 0) {
        return 0;
    }
    return ToFrame(uint64_t(milliseconds) * samplingRate / 1000);
}

ArrowStep ArrowMove(const NavigationState& s, ArrowDirection direction, uint32_t stepFrames,
                    bool extend, uint32_t anchor) {
    const FrameRange& sel = s.selection;
    const bool left = direction == ArrowDirection::Left;
    ArrowStep result{sel, anchor, s.Cursor()};
    if (!extend) {
        uint32_t cursor = 0;
        if (!sel.Empty()) {
            cursor = left ? sel.start : ToFrame(std::min<uint64_t>(sel.End(), s.frames));
        } else {
            const uint64_t from = std::min(s.Cursor(), s.frames);
            cursor = left ? SubtractClamped(from, stepFrames)
                          : ToFrame(std::min<uint64_t>(from + stepFrames, s.frames));
        }
        return {{cursor, 0}, cursor, cursor};
    }
    if (s.frames == 0) {
        return result;
    }
    const uint64_t last = s.frames - 1;
    uint64_t fixed = anchor;
    uint64_t moving = 0;
    if (sel.Empty()) {
        fixed = std::min<uint64_t>(sel.start, last);
        moving = fixed;
    } else if (fixed == sel.start) {
        moving = sel.End();
    } else if (fixed == sel.End()) {
        moving = sel.start;
    } else {
        fixed = sel.start;
        moving = sel.End();
    }
    moving = left ? (moving > stepFrames ? moving - stepFrames : 0)
                  : std::min<uint64_t>(moving + stepFrames, last);
    moving = std::min(moving, last);
    fixed = std::min(fixed, last);
    const uint64_t low = std::min(fixed, moving);
    const uint64_t high = std::max(fixed, moving);
    return {{ToFrame(low), ToFrame(high - low)}, ToFrame(fixed), ToFrame(moving)};
}

uint32_t FrameAtPixel(const FrameRange& display, int x, int width) {
    if (width <= 0 || x <= 0) {
        return display.start;
    }
    const uint64_t pixel = static_cast<uint64_t>(std::min(x, width));
    return ToFrame(display.start + uint64_t{display.length} * pixel / uint64_t(width));
}

int64_t PixelOfFrame(const FrameRange& display, uint64_t frame, int width) {
    if (display.length == 0 || width <= 0) {
        return 0;
    }
    const int64_t offset = static_cast<int64_t>(frame) - static_cast<int64_t>(display.start);
    // Offsets and widths stay far below 2^63 / 2^31, so the product is exact.
    const int64_t scaled = offset * width;
    const int64_t length = display.length;
    // Rounds toward minus infinity so that frames left of the display map
    // to negative pixels.
    return scaled >= 0 ? scaled / length : -((-scaled + length - 1) / length);
}

}  // namespace ViewNavigator
