#include "View/WaveformInput.h"

#include <algorithm>
#include <cstdlib>

FrameRange WaveformInput::FromAnchorTo(uint32_t frame) const {
    const uint32_t low = std::min(anchor, frame);
    return {low, std::max(anchor, frame) - low};
}

WaveformInput::Outcome WaveformInput::Press(const Pointer& p, const FrameRange& selection) {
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

WaveformInput::Outcome WaveformInput::Move(const Pointer& p) {
    if (mode != DragMode::Selecting) {
        return {};
    }
    moved =
        moved || std::abs(p.x - pressX) >= kClickPixels || std::abs(p.y - pressY) >= kClickPixels;
    return {Action::Select, FromAnchorTo(p.frame)};
}

WaveformInput::Outcome WaveformInput::Release(const Pointer& p) {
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
