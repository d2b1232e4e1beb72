#include "View/WaveformInput.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

FrameRange WaveformInput::FromAnchorTo(uint32_t frame) const {
    const uint32_t low = std::min(anchor, frame);
    return {low, std::max(anchor, frame) - low};
}

WaveformInput::Outcome WaveformInput::Press(const Pointer& p, const FrameRange& selection) {
    if (p.ctrl && p.markIndex >= 0) {
        Outcome toggle;
        toggle.action = Action::ToggleMark;
        toggle.mark = p.markIndex;
        return toggle;
    }
    if (p.markIndex >= 0 && p.markHandle >= 0 && !p.markLocked && !p.shift) {
        mode = DragMode::MovingMark;
        movingMark = p.markIndex;
        movingHandle = p.markHandle;
        pressX = p.x;
        pressY = p.y;
        moved = false;
        Outcome start;
        start.action = Action::StartMarkMove;
        start.mark = movingMark;
        start.handle = movingHandle;
        start.x = p.x;
        return start;
    }
    if (p.ctrl && !selection.Empty() && p.frame >= selection.start && p.frame < selection.End()) {
        return {Action::PlaySelection, selection};
    }
    if (p.shift) {
        // The anchor stays when it is an end of the selection; otherwise the
        // end away from the pointer becomes it.
        const bool anchorIsAnEnd = anchor == selection.start || anchor == selection.End();
        if (selection.Empty() || !anchorIsAnEnd) {
            anchor = p.frame < selection.start + selection.length / 2
                         ? static_cast<uint32_t>(selection.End())
                         : selection.start;
        }
    } else {
        anchor = p.frame;
    }
    mode = DragMode::Selecting;
    pressedFrame = p.frame;
    pressX = p.x;
    pressY = p.y;
    pressTimeMs = p.timeMs;
    pressShift = p.shift;
    moved = false;
    return {Action::Select, FromAnchorTo(p.frame)};
}

WaveformInput::Outcome WaveformInput::MarkOutcome(Action action, int x) const {
    Outcome outcome;
    outcome.action = action;
    outcome.mark = movingMark;
    outcome.handle = movingHandle;
    outcome.x = x;
    return outcome;
}

WaveformInput::Outcome WaveformInput::Move(const Pointer& p) {
    if (mode == DragMode::Idle) {
        return {};
    }
    moved =
        moved || std::abs(p.x - pressX) >= kClickPixels || std::abs(p.y - pressY) >= kClickPixels;
    if (mode == DragMode::MovingMark) {
        return MarkOutcome(Action::FollowMark, p.x);
    }
    return {Action::Select, FromAnchorTo(p.frame)};
}

WaveformInput::Outcome WaveformInput::Release(const Pointer& p) {
    if (mode == DragMode::MovingMark) {
        mode = DragMode::Idle;
        // A glyph pressed and let go where it was is not moved by the
        // rounding of its column to a frame.
        const bool near = !moved && std::abs(p.x - pressX) < kClickPixels &&
                          std::abs(p.y - pressY) < kClickPixels;
        const Outcome drop = MarkOutcome(near ? Action::ChooseMark : Action::DropMark, p.x);
        movingMark = -1;
        return drop;
    }
    if (mode != DragMode::Selecting) {
        return {};
    }
    mode = DragMode::Idle;
    const bool near =
        !moved && std::abs(p.x - pressX) < kClickPixels && std::abs(p.y - pressY) < kClickPixels;
    const bool quick = p.timeMs - pressTimeMs < kClickMs;
    if (!pressShift && near && quick) {
        anchor = pressedFrame;
        return {Action::Select, {pressedFrame, 0}};
    }
    return {Action::Select, FromAnchorTo(p.frame)};
}

double WaveformInput::EdgeScrollSeconds(int x, int left, int right) {
    // Distances count the pixels beyond the edge, 1 for the first one.
    if (x < left) {
        return left - x <= kEdgeNearPixels ? -kEdgeSlowSeconds : -kEdgeFastSeconds;
    }
    if (x >= right) {
        return x - right + 1 <= kEdgeNearPixels ? kEdgeSlowSeconds : kEdgeFastSeconds;
    }
    return 0.0;
}

uint32_t WaveformInput::SnapToMark(const std::vector<uint32_t>& marks, uint32_t frame,
                                   uint32_t anchor) {
    if (frame >= anchor) {
        const auto after = std::lower_bound(marks.begin(), marks.end(), frame);
        return after != marks.end() ? *after : frame;
    }
    const auto after = std::upper_bound(marks.begin(), marks.end(), frame);
    return after != marks.begin() ? *std::prev(after) : frame;
}

uint32_t WaveformInput::NeighbourMark(const std::vector<uint32_t>& marks, uint32_t cursor,
                                      bool forward, uint32_t frames) {
    if (forward) {
        const auto after = std::upper_bound(marks.begin(), marks.end(), cursor);
        return after != marks.end() ? std::min(*after, frames) : frames;
    }
    const auto before = std::lower_bound(marks.begin(), marks.end(), cursor);
    return before != marks.begin() ? *std::prev(before) : 0;
}
