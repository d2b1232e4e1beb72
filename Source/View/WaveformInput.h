#pragma once

#include <cstdint>

#include "View/ViewNavigator.h"

// The pointer on the waveform as a state machine over `dragMode` (0 idle,
// 1 selecting; 2, moving a mark, comes with the mark view). It knows
// nothing of widgets: the waveform panel hands it the frame under the
// pointer, the pointer's pixel position and the event time in
// milliseconds, and applies the selection it returns.
class WaveformInput {
public:
    enum class DragMode : uint8_t { Idle = 0, Selecting = 1, MovingMark = 2 };

    // A press and a release closer than this in both pixels and time are a
    // click.
    static constexpr int kClickPixels = 3;
    static constexpr int64_t kClickMs = 500;
    // Edge scrolling while selecting beyond the waveform: slow within this
    // many pixels of its edge, fast farther out.
    static constexpr int kEdgeNearPixels = 40;
    static constexpr double kEdgeSlowSeconds = 0.02;
    static constexpr double kEdgeFastSeconds = 0.05;

    struct Pointer {
        uint32_t frame = 0;  // the frame under the pointer, within the document
        int x = 0;
        int y = 0;
        int64_t timeMs = 0;
        bool shift = false;
        bool ctrl = false;
    };

    enum class Action {
        None,
        Select,         // apply `selection`
        PlaySelection,  // Ctrl+press inside the selection
    };
    struct Outcome {
        Action action = Action::None;
        FrameRange selection;
    };

    // The left button went down. Ctrl inside a non-empty selection plays it;
    // Shift extends the selection from the anchor; otherwise a selection
    // starts at the pressed frame.
    Outcome Press(const Pointer& pointer, const FrameRange& selection);
    // The pointer moved with the button down: the selection from the
    // anchor to the pointer.
    Outcome Move(const Pointer& pointer);
    // The button came up: a click (no Shift) collapses the selection to the
    // pressed frame; the mode ends either way.
    Outcome Release(const Pointer& pointer);
    // Ends a drag without a release (focus lost, an exception in a
    // handler).
    void Cancel() { mode = DragMode::Idle; }

    DragMode Mode() const { return mode; }
    bool Dragging() const { return mode != DragMode::Idle; }
    uint32_t Anchor() const { return anchor; }
    // Arrow keys that extend the selection move the anchor's other end; a
    // collapse or new selection by key sets it.
    void SetAnchor(uint32_t frame) { anchor = frame; }

    // The seconds one tick of the scroll timer moves the display while
    // selecting with the pointer at `x`, for a waveform from `left` to
    // `right` (exclusive): negative to the left, 0 inside.
    static double EdgeScrollSeconds(int x, int left, int right);

private:
    FrameRange FromAnchorTo(uint32_t frame) const;

    DragMode mode = DragMode::Idle;
    uint32_t anchor = 0;
    uint32_t pressedFrame = 0;
    int pressX = 0;
    int pressY = 0;
    int64_t pressTimeMs = 0;
    bool pressShift = false;
    bool moved = false;
};
