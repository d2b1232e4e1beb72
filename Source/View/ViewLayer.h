#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Wave/Scope.h"
#include "View/ViewPaint.h"

class QLabel;
class QPainter;
class Wave;
class TViewLayerControl;

// What a drawing of the document's views reads of the document, taken once
// before drawing so that layers never reach into the document while they
// paint.
struct ViewState {
    Scope display;
    Scope selection;
    int activeChannel = 0;  // 0 both, 1 left, 2 right
    int channels = 1;
    uint32_t frameCount = 0;
    uint32_t samplingRate = 0;

    static ViewState Of(const Wave& wave);
    // Milliseconds of `frames` at the state's rate (0 without a rate).
    double Milliseconds(uint64_t frames) const;
    // The stereo sound with both channels selected, which no analysis
    // page can show.
    bool BothChannelsSelected() const { return channels == 2 && activeChannel == 0; }
};

// The device a drawing is made for: its face colours and fonts, the pen
// width of curves and how many device pixels one screen pixel is, so that
// a 300 dpi export is laid out for 300 dpi.
struct ViewMetrics {
    ViewPaintStyle style;
    int penWidth = 1;
    // Device pixels per layout pixel of the screen (export and printing
    // pass their own scale, the screen its device pixel ratio).
    double scale = 1.0;
    // The waveform is drawn one column per device pixel at this ratio.
    double devicePixelRatio = 1.0;
    bool printing = false;

    // The axis strip's width and the time ruler's height on this device.
    int AxisStripWidth() const;
    int RulerHeight(int screenPixels) const;
};

// What one drawing of a view is made from.
struct ViewContext {
    ViewState state;
    ViewMetrics metrics;
    int rulerHeight = 0;  // pixels of this drawing
    bool waveView = false;
    bool rasterOps = true;  // the device has exclusive-or and inverting pens
};

// Keys and buttons held with a mouse event.
struct ShiftState {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool left = false;
    bool right = false;
    bool middle = false;
};

enum class MouseButton { Left, Right, Middle };

// One layer of a view. Layers are drawn bottom (index 0) to top; each draws
// from the context alone. A layer is either cached (drawn into the view's
// back buffer, `Draw`) or an overlay (drawn over it at every paint,
// `DrawOverlay`), or both; anything slow happens in `Prepare`, which runs
// before a drawing and may change the layer's own state.
class TViewLayer {
public:
    virtual ~TViewLayer() = default;

    // In slot order.
    virtual void Draw(QPainter& canvas, const QRect& rect, const ViewContext& context,
                      bool& continueDrawing);
    virtual bool MouseDown(MouseButton button, const ShiftState& shift, const QRect& rect, int x,
                           int y);
    virtual bool MouseMove(const ShiftState& shift, int x, int y, const QRect& rect);
    virtual bool MouseUp(MouseButton button, const ShiftState& shift, const QRect& rect, int x,
                         int y);
    virtual bool Click(int x, int y, const QRect& rect);
    virtual bool DblClick(int x, int y, const QRect& rect);
    virtual void ShowHint(const QString& text, int x, double timeMs, QColor colour, bool below,
                          int y);
    virtual void HideHint();
    // After the slots above.
    virtual void Prepare(const QRect& rect, const ViewContext& context);
    virtual void DrawOverlay(QPainter& canvas, const QRect& rect, const ViewContext& context);

    bool IsVisible() const { return visible; }
    void SetVisible(bool value) { visible = value; }
    TViewLayerControl* Control() const { return control; }

protected:
    bool visible = true;

private:
    friend class TViewLayerControl;
    TViewLayerControl* control = nullptr;
};

// The hint a view shows: its text, where, in what colour.
struct ViewHint {
    bool visible = false;
    QString text;
    QPoint at;  // the pointer position in the paint box
    QColor colour;
    bool below = true;
};

// Drives one paint box (or none, for drawing off-screen): owns its layers
// bottom to top, routes mouse events to them, keeps the back buffer of the
// cached layers and the hint window.
class TViewLayerControl {
public:
    // The hint colour every layer passes.
    static constexpr uint32_t kHintBgr = 0x00F0CAA6;
    static constexpr int kHintMaxWidth = 200;

    TViewLayerControl(Wave* wave, QWidget* paintBox, bool waveView);
    ~TViewLayerControl();
    TViewLayerControl(const TViewLayerControl&) = delete;
    TViewLayerControl& operator=(const TViewLayerControl&) = delete;

    // Takes ownership; returns the layer.
    TViewLayer* AddLayer(std::unique_ptr<TViewLayer> layer);
    const std::vector<std::unique_ptr<TViewLayer>>& Layers() const { return layers; }
    void SetEventLayer(TViewLayer* layer) { eventLayer = layer; }
    void SetRulerHeight(int pixels) { rulerHeight = pixels; }
    int RulerHeight() const { return rulerHeight; }
    bool IsWaveView() const { return waveView; }
    Wave* GetWave() const { return wave; }
    QWidget* PaintBox() const { return paintBox; }
    void SetMetrics(const ViewMetrics& value) { metrics = value; }
    const ViewMetrics& Metrics() const { return metrics; }

    // The context of a drawing of the document as it is now.
    ViewContext Context() const;
    // Prepares every layer for a drawing of `rect`.
    void Prepare(const QRect& rect, const ViewContext& context);
    // Draws every layer, cached and overlay, onto any painter: what export,
    // printing and the command line call. Returns false when a layer had
    // nothing to show (the view is then the face colour).
    bool Render(QPainter& canvas, const QRect& rect, const ViewContext& context);
    // The cached layers alone, and the overlays alone.
    bool RenderCached(QPainter& canvas, const QRect& rect, const ViewContext& context);
    void RenderOverlays(QPainter& canvas, const QRect& rect, const ViewContext& context);

    // The paint box's paint: the back buffer, redrawn when invalid, copied,
    // and the overlays over it.
    void Paint(QPainter& painter);
    // The next paint redraws the cached layers; `Refresh` repaints the box.
    void Invalidate() { backBufferValid = false; }
    void Refresh();
    // Repaints the overlays only (a cursor or rubber band moved).
    void RefreshOverlay();
    const QImage& BackBuffer() const { return backBuffer; }

    // Mouse entry points, in the paint box's coordinates.
    void MouseDown(MouseButton button, const ShiftState& shift, int x, int y);
    void MouseMove(const ShiftState& shift, int x, int y);
    void MouseUp(MouseButton button, const ShiftState& shift, int x, int y);
    void Click(int x, int y);
    void DblClick(int x, int y);

    // "%d[ms]  text" at the time given (>= 0) or the time under x; nothing
    // beyond the end of the sound.
    void ShowHint(const QString& text, int x, double timeMs, QColor colour, bool below, int y);
    void HideHint();
    const ViewHint& Hint() const { return hint; }
    // The pointer shape a layer asks for.
    void SetCursorShape(Qt::CursorShape shape);
    Qt::CursorShape CursorShape() const { return cursorShape; }

    // The paint box's client rectangle (or the last rendered one).
    QRect ClientRect() const;
    void SetClientRect(const QRect& rect) { clientRect = rect; }

private:
    bool RenderLayers(QPainter& canvas, const QRect& rect, const ViewContext& context);
    void ShowHintWindow();

    Wave* wave;
    QWidget* paintBox;
    bool waveView;
    std::vector<std::unique_ptr<TViewLayer>> layers;
    TViewLayer* eventLayer = nullptr;
    int rulerHeight = 0;
    ViewMetrics metrics;
    QImage backBuffer;
    bool backBufferValid = false;
    bool backBufferShown = true;  // the cached layers had something to show
    QRect clientRect;
    ViewHint hint;
    std::unique_ptr<QLabel> hintWindow;
    Qt::CursorShape cursorShape = Qt::ArrowCursor;
};

// A paint box driven by a layer control: paints through it and hands it the
// mouse events, with a click made on release as the layers expect it (down,
// click, up; a double click comes as down, double click, up).
class TViewPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TViewPaintBox(QWidget* parent = nullptr);
    void SetControl(TViewLayerControl* value) { control = value; }
    TViewLayerControl* Control() const { return control; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TViewLayerControl* control = nullptr;
    bool doubleClicked = false;
};

ShiftState ShiftStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// double -> int truncating toward zero, saturating, NaN to 0: a pixel from
// any value without undefined behaviour.
int TruncToInt(double value);
