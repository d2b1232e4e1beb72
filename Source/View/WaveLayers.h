#pragma once

#include <QRect>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "View/ViewLayer.h"

class TWaveDrawer;

// The layers every page shares: the waveform, the time ruler, the selection
// and cursor, the slot of the marks, and the layer that hands the waveform
// view's mouse events to the editor.

// Zero lines and the waveform of the display range (Part of the waveform
// page). The column extremes come from the drawer's cache, built in Prepare.
class TWaveLayer : public TViewLayer {
public:
    static constexpr uint32_t kZeroLineBgr = 0xE0E0E0;
    explicit TWaveLayer(TWaveDrawer& drawer) : drawer(drawer) {}
    void Draw(QPainter& canvas, const QRect& rect, const ViewContext& context,
              bool& continueDrawing) override;
    void Prepare(const QRect& rect, const ViewContext& context) override;

    // The waveform's band: the rectangle less the rulers.
    static QRect Band(const QRect& rect, const ViewContext& context);

private:
    TWaveDrawer& drawer;
};

// The time ruler above the plot and, for two channels, below it.
class TTimeAxisLayer : public TViewLayer {
public:
    void Draw(QPainter& canvas, const QRect& rect, const ViewContext& context,
              bool& continueDrawing) override;
};

// The selection inverted over the band, or the cursor line; an overlay.
class TCursorLayer : public TViewLayer {
public:
    void DrawOverlay(QPainter& canvas, const QRect& rect, const ViewContext& context) override;

    struct Geometry {
        int top = 0;
        int bottom = 0;  // exclusive
        int left = 0;
        int right = 0;  // the last column, inclusive
        bool cursor = false;
    };
    static std::optional<Geometry> Layout(const QRect& rect, const ViewContext& context);
};

// The column of a sound position in a display of `width` pixels, for the
// mark strip and any layer that places positions: in 64 bits, and none for
// an empty display or a sound of no frames, whatever its marks say.
std::optional<int> PositionPixel(uint32_t position, const Scope& display, uint32_t soundFrames,
                                 int width);

// The mark strip's slot: the mark view adds its layer here, between the
// page's content and the cursor layer. A page built without one has no
// mark layer.
using MarkLayerFactory = std::function<std::unique_ptr<TViewLayer>(bool waveView)>;

// Forwards every mouse event to the editor window's pointer handling.
class TCursorEventLayer : public TViewLayer {
public:
    enum class Kind { Down, Move, Up, Click, DblClick };
    struct Event {
        Kind kind = Kind::Move;
        MouseButton button = MouseButton::Left;
        ShiftState shift;
        QRect rect;
        int x = 0;
        int y = 0;
    };
    using Observer = std::function<void(const Event&)>;
    void AddObserver(Kind kind, Observer observer);

    bool MouseDown(MouseButton button, const ShiftState& shift, const QRect& rect, int x,
                   int y) override;
    bool MouseMove(const ShiftState& shift, int x, int y, const QRect& rect) override;
    bool MouseUp(MouseButton button, const ShiftState& shift, const QRect& rect, int x,
                 int y) override;
    bool Click(int x, int y, const QRect& rect) override;
    bool DblClick(int x, int y, const QRect& rect) override;

private:
    void Fire(const Event& event);
    std::vector<Observer> observers[5];
};

// The amplitude axis strip of the waveform page.
class TAmplitudeAxisLayer : public TViewLayer {
public:
    explicit TAmplitudeAxisLayer(TWaveDrawer& drawer) : drawer(drawer) {}
    void Draw(QPainter& canvas, const QRect& rect, const ViewContext& context,
              bool& continueDrawing) override;

private:
    TWaveDrawer& drawer;
};
