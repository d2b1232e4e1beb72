#pragma once

#include <cstdint>
#include <vector>

#include "View/ViewNavigator.h"

// The pointer on the waveform as a state machine over `dragMode` (0 idle,
// 1 selecting, 2 moving a mark). It knows nothing of widgets: the waveform
// panel hands it the frame under the pointer, the pointer's pixel
// position, the event time in milliseconds and the mark under the pointer,
// and applies the selection or the mark change it returns.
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
        // The mark whose glyph or label is under the pointer (-1 for none),
        // which of its glyphs (1 start, 0 end, -1 its label) and whether
        // it is locked against moving.
        int32_t markIndex = -1;
        int markHandle = -1;
        bool markLocked = false;
    };

    enum class Action {
        None,
        Select,         // apply `selection`
        PlaySelection,  // Ctrl+press inside the selection
        ToggleMark,     // Ctrl+press on a mark: `mark` in or out of the selection
        StartMarkMove,  // the press took `mark`'s glyph `handle`
        FollowMark,     // the dragged glyph is over column `x`
        DropMark,       // the button came up at column `x`: move the glyph there
        ChooseMark,     // a glyph clicked without moving: select `mark` alone
    };
    struct Outcome {
        Action action = Action::None;
        FrameRange selection;
        int32_t mark = -1;
        int handle = 1;
        int x = 0;
    };

    // The left button went down. In order: Ctrl on a mark toggles its
    // selection; a glyph of a mark that may move starts moving it; Ctrl
    // inside a non-empty selection plays it; Shift extends the selection
    // from the anchor; otherwise a selection starts at the pressed frame.
    Outcome Press(const Pointer& pointer, const FrameRange& selection);
    // The pointer moved with the button down: the selection from the
    // anchor to the pointer, or the dragged glyph following it.
    Outcome Move(const Pointer& pointer);
    // The button came up: a click (no Shift) collapses the selection to the
    // pressed frame, a moved glyph is dropped and a glyph let go where it
    // was chooses its mark; the mode ends either way.
    Outcome Release(const Pointer& pointer);
    // Ends a drag without a release (focus lost, an exception in a
    // handler).
    void Cancel() {
        mode = DragMode::Idle;
        movingMark = -1;
    }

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

    // Where the pointer's frame lands with Ctrl held while selecting: the
    // nearest of the ascending `marks` in the direction of the drag (at or
    // after the frame right of the anchor, at or before it left of it);
    // the frame itself when no mark lies that way.
    static uint32_t SnapToMark(const std::vector<uint32_t>& marks, uint32_t frame, uint32_t anchor);
    // The mark Ctrl+Left or Ctrl+Right goes to from `cursor`: the last of
    // the ascending `marks` before it or the first after it; the sound's
    // start or end (`frames`) when there is none.
    static uint32_t NeighbourMark(const std::vector<uint32_t>& marks, uint32_t cursor, bool forward,
                                  uint32_t frames);

private:
    FrameRange FromAnchorTo(uint32_t frame) const;
    Outcome MarkOutcome(Action action, int x) const;

    DragMode mode = DragMode::Idle;
    uint32_t anchor = 0;
    uint32_t pressedFrame = 0;
    int pressX = 0;
    int pressY = 0;
    int64_t pressTimeMs = 0;
    bool pressShift = false;
    bool moved = false;
    int32_t movingMark = -1;
    int movingHandle = 1;
};
