#include "View/ViewLayer.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/Wave/Wave.h"
#include "View/ViewColor.h"

namespace {

// The screen layout the metrics scale: a 43-pixel axis strip.
constexpr int kScreenAxisStripWidth = 43;
// The hint window's offset from the pointer.
constexpr int kHintOffsetX = 5;
constexpr int kHintOffsetY = 20;

}  // namespace

int TruncToInt(double value) {
    if (!(value == value)) {
        return 0;
    }
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::trunc(value), lo, hi));
}

ViewState ViewState::Of(const Wave& wave) {
    ViewState s;
    Wave& w = const_cast<Wave&>(wave);  // the scopes have no const access
    s.display = Scope(w.DisplayScope().GetStart(), w.DisplayScope().GetLength());
    s.selection = Scope(w.SelectionScope().GetStart(), w.SelectionScope().GetLength());
    s.activeChannel = wave.GetActiveChannel();
    s.channels = wave.GetWorkingFormat().GetChannels() == 2 ? 2 : 1;
    s.frameCount = wave.FrameCount();
    s.samplingRate = wave.GetWorkingFormat().GetSamplingRate();
    return s;
}

double ViewState::Milliseconds(uint64_t frames) const {
    return samplingRate == 0 ? 0.0 : static_cast<double>(frames) * 1000.0 / samplingRate;
}

int ViewMetrics::AxisStripWidth() const {
    return std::max(1, static_cast<int>(std::lround(kScreenAxisStripWidth * scale)));
}

int ViewMetrics::RulerHeight(int screenPixels) const {
    return std::max(0, static_cast<int>(std::lround(screenPixels * scale)));
}

void TViewLayer::Draw(QPainter&, const QRect&, const ViewContext&, bool&) {}
bool TViewLayer::MouseDown(MouseButton, const ShiftState&, const QRect&, int, int) {
    return false;
}
bool TViewLayer::MouseMove(const ShiftState&, int, int, const QRect&) {
    return false;
}
bool TViewLayer::MouseUp(MouseButton, const ShiftState&, const QRect&, int, int) {
    return false;
}
bool TViewLayer::Click(int, int, const QRect&) {
    return false;
}
bool TViewLayer::DblClick(int, int, const QRect&) {
    return false;
}
void TViewLayer::ShowHint(const QString& text, int x, double timeMs, QColor colour, bool below,
                          int y) {
    if (control != nullptr) {
        control->ShowHint(text, x, timeMs, colour, below, y);
    }
}
void TViewLayer::HideHint() {
    if (control != nullptr) {
        control->HideHint();
    }
}
void TViewLayer::Prepare(const QRect&, const ViewContext&) {}
void TViewLayer::DrawOverlay(QPainter&, const QRect&, const ViewContext&) {}

TViewLayerControl::TViewLayerControl(Wave* wave_, QWidget* paintBox_, bool waveView_)
    : wave(wave_), paintBox(paintBox_), waveView(waveView_) {
    if (paintBox != nullptr) {
        metrics.style = ViewPaintStyle::Screen();
    }
}

TViewLayerControl::~TViewLayerControl() {
    if (auto* box = dynamic_cast<TViewPaintBox*>(paintBox); box != nullptr) {
        if (box->Control() == this) {
            box->SetControl(nullptr);
        }
    }
}

TViewLayer* TViewLayerControl::AddLayer(std::unique_ptr<TViewLayer> layer) {
    layer->control = this;
    layers.push_back(std::move(layer));
    return layers.back().get();
}

ViewContext TViewLayerControl::Context() const {
    ViewContext c;
    if (wave != nullptr) {
        c.state = ViewState::Of(*wave);
    }
    c.metrics = metrics;
    c.rulerHeight = rulerHeight;
    c.waveView = waveView;
    return c;
}

QRect TViewLayerControl::ClientRect() const {
    return paintBox != nullptr ? paintBox->rect() : clientRect;
}

void TViewLayerControl::Prepare(const QRect& rect, const ViewContext& context) {
    for (auto& layer : layers) {
        layer->Prepare(rect, context);
    }
}

bool TViewLayerControl::RenderLayers(QPainter& canvas, const QRect& rect,
                                     const ViewContext& context) {
    canvas.fillRect(rect, context.metrics.style.windowColour);
    bool continueDrawing = true;
    for (auto& layer : layers) {
        canvas.save();
        layer->Draw(canvas, rect, context, continueDrawing);
        canvas.restore();
        if (!continueDrawing) {
            // A page with nothing to show is the face colour, never a part
            // of a drawing of another range.
            canvas.fillRect(rect, context.metrics.style.faceColour);
            return false;
        }
    }
    return true;
}

bool TViewLayerControl::RenderCached(QPainter& canvas, const QRect& rect,
                                     const ViewContext& context) {
    return RenderLayers(canvas, rect, context);
}

void TViewLayerControl::RenderOverlays(QPainter& canvas, const QRect& rect,
                                       const ViewContext& context) {
    for (auto& layer : layers) {
        canvas.save();
        layer->DrawOverlay(canvas, rect, context);
        canvas.restore();
    }
}

bool TViewLayerControl::Render(QPainter& canvas, const QRect& rect, const ViewContext& context) {
    clientRect = rect;
    ViewContext c = context;
    c.rasterOps = context.rasterOps && SupportsRasterOps(canvas);
    if (!RenderLayers(canvas, rect, c)) {
        return false;
    }
    RenderOverlays(canvas, rect, c);
    return true;
}

void TViewLayerControl::Paint(QPainter& painter) {
    const QRect rect = ClientRect();
    if (rect.isEmpty()) {
        return;
    }
    ViewContext context = Context();
    if (!backBufferValid || backBuffer.size() != rect.size()) {
        if (backBuffer.size() != rect.size()) {
            backBuffer = QImage(rect.size(), QImage::Format_RGB32);
        }
        if (backBuffer.isNull()) {
            painter.fillRect(rect, context.metrics.style.faceColour);
            return;
        }
        Prepare(QRect(QPoint(0, 0), rect.size()), context);
        QPainter buffer(&backBuffer);
        backBufferShown = RenderLayers(buffer, QRect(QPoint(0, 0), rect.size()), context);
        backBufferValid = true;
    }
    painter.drawImage(rect.topLeft(), backBuffer);
    if (backBufferShown) {
        context.rasterOps = SupportsRasterOps(painter);
        painter.save();
        painter.translate(rect.topLeft());
        RenderOverlays(painter, QRect(QPoint(0, 0), rect.size()), context);
        painter.restore();
    }
}

void TViewLayerControl::Refresh() {
    backBufferValid = false;
    if (paintBox != nullptr) {
        paintBox->update();
    }
}

void TViewLayerControl::RefreshOverlay() {
    if (paintBox != nullptr) {
        paintBox->update();
    }
}

void TViewLayerControl::MouseDown(MouseButton button, const ShiftState& shift, int x, int y) {
    const QRect rect = ClientRect();
    if (eventLayer != nullptr) {
        eventLayer->MouseDown(button, shift, rect, x, y);
        return;
    }
    for (auto& layer : layers) {
        if (layer->MouseDown(button, shift, rect, x, y)) {
            return;
        }
    }
}

void TViewLayerControl::MouseMove(const ShiftState& shift, int x, int y) {
    const QRect rect = ClientRect();
    if (eventLayer != nullptr) {
        eventLayer->MouseMove(shift, x, y, rect);
        return;
    }
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if ((*it)->MouseMove(shift, x, y, rect)) {
            return;
        }
    }
}

void TViewLayerControl::MouseUp(MouseButton button, const ShiftState& shift, int x, int y) {
    const QRect rect = ClientRect();
    if (eventLayer != nullptr) {
        eventLayer->MouseUp(button, shift, rect, x, y);
        return;
    }
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if ((*it)->MouseUp(button, shift, rect, x, y)) {
            return;
        }
    }
}

void TViewLayerControl::Click(int x, int y) {
    const QRect rect = ClientRect();
    if (eventLayer != nullptr) {
        eventLayer->Click(x, y, rect);
        return;
    }
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if ((*it)->Click(x, y, rect)) {
            return;
        }
    }
}

void TViewLayerControl::DblClick(int x, int y) {
    const QRect rect = ClientRect();
    if (eventLayer != nullptr) {
        eventLayer->DblClick(x, y, rect);
        return;
    }
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if ((*it)->DblClick(x, y, rect)) {
            return;
        }
    }
}

void TViewLayerControl::ShowHint(const QString& text, int x, double timeMs, QColor colour,
                                 bool below, int y) {
    const ViewState state = wave != nullptr ? ViewState::Of(*wave) : ViewState{};
    double ms = timeMs;
    if (ms < 0) {
        const int width = ClientRect().width();
        if (width <= 0) {
            return;
        }
        const double frame =
            state.display.GetStart() + static_cast<double>(state.display.GetLength()) * x / width;
        if (frame > state.frameCount) {
            return;
        }
        ms = state.Milliseconds(static_cast<uint64_t>(std::max(0.0, frame)));
    }
    hint.visible = true;
    hint.text = QString("%1[ms]  %2").arg(static_cast<long long>(std::round(ms))).arg(text);
    hint.at = QPoint(x, y);
    hint.colour = colour;
    hint.below = below;
    ShowHintWindow();
}

void TViewLayerControl::ShowHintWindow() {
    if (paintBox == nullptr) {
        return;  // off-screen: the hint is only kept
    }
    if (!hintWindow) {
        hintWindow = std::make_unique<QLabel>(nullptr, Qt::ToolTip);
        hintWindow->setAttribute(Qt::WA_ShowWithoutActivating);
        hintWindow->setAttribute(Qt::WA_TransparentForMouseEvents);
        hintWindow->setWordWrap(true);
        hintWindow->setMargin(2);
        hintWindow->setMaximumWidth(kHintMaxWidth);
        hintWindow->setAutoFillBackground(true);
    }
    QPalette palette = hintWindow->palette();
    palette.setColor(QPalette::Window, hint.colour);
    palette.setColor(QPalette::WindowText, Qt::black);
    hintWindow->setPalette(palette);
    hintWindow->setText(hint.text);
    hintWindow->adjustSize();
    const QPoint pointer = paintBox->mapToGlobal(hint.at);
    const int top =
        hint.below ? pointer.y() + kHintOffsetY : pointer.y() - kHintOffsetY - hintWindow->height();
    hintWindow->move(pointer.x() + kHintOffsetX, top);
    // Never runs the event loop here: a layer may be in the middle of a
    // mouse event.
    hintWindow->show();
}

void TViewLayerControl::HideHint() {
    hint.visible = false;
    hintWindow.reset();
}

void TViewLayerControl::SetCursorShape(Qt::CursorShape shape) {
    cursorShape = shape;
    if (paintBox != nullptr) {
        paintBox->setCursor(shape);
    }
}

ShiftState ShiftStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    ShiftState s;
    s.shift = modifiers.testFlag(Qt::ShiftModifier);
    s.ctrl = modifiers.testFlag(Qt::ControlModifier);
    s.alt = modifiers.testFlag(Qt::AltModifier);
    s.left = buttons.testFlag(Qt::LeftButton);
    s.right = buttons.testFlag(Qt::RightButton);
    s.middle = buttons.testFlag(Qt::MiddleButton);
    return s;
}

namespace {

bool ButtonOf(Qt::MouseButton qt, MouseButton& button) {
    switch (qt) {
        case Qt::LeftButton:
            button = MouseButton::Left;
            return true;
        case Qt::RightButton:
            button = MouseButton::Right;
            return true;
        case Qt::MiddleButton:
            button = MouseButton::Middle;
            return true;
        default:
            return false;
    }
}

}  // namespace

TViewPaintBox::TViewPaintBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Button-less moves carry the point read-outs.
    setMouseTracking(true);
}

void TViewPaintBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (control == nullptr) {
        painter.fillRect(event->rect(), palette().color(QPalette::Button));
        return;
    }
    control->Paint(painter);
}

void TViewPaintBox::resizeEvent(QResizeEvent* event) {
    if (control != nullptr) {
        control->Invalidate();
    }
    QWidget::resizeEvent(event);
}

void TViewPaintBox::mousePressEvent(QMouseEvent* event) {
    MouseButton button;
    if (control == nullptr || !ButtonOf(event->button(), button)) {
        return;
    }
    doubleClicked = false;
    const QPoint at = event->position().toPoint();
    control->MouseDown(button, ShiftStateOf(event->buttons(), event->modifiers()), at.x(), at.y());
}

void TViewPaintBox::mouseMoveEvent(QMouseEvent* event) {
    if (control != nullptr) {
        const QPoint at = event->position().toPoint();
        control->MouseMove(ShiftStateOf(event->buttons(), event->modifiers()), at.x(), at.y());
    }
}

void TViewPaintBox::mouseReleaseEvent(QMouseEvent* event) {
    MouseButton button;
    if (control == nullptr || !ButtonOf(event->button(), button)) {
        return;
    }
    const QPoint at = event->position().toPoint();
    if (button == MouseButton::Left && !doubleClicked && rect().contains(at)) {
        control->Click(at.x(), at.y());
    }
    doubleClicked = false;
    control->MouseUp(button, ShiftStateOf(event->buttons(), event->modifiers()), at.x(), at.y());
}

void TViewPaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
    MouseButton button;
    if (control == nullptr || !ButtonOf(event->button(), button)) {
        return;
    }
    const QPoint at = event->position().toPoint();
    control->MouseDown(button, ShiftStateOf(event->buttons(), event->modifiers()), at.x(), at.y());
    if (button == MouseButton::Left) {
        doubleClicked = true;
        control->DblClick(at.x(), at.y());
    }
}

void TViewPaintBox::leaveEvent(QEvent* event) {
    if (control != nullptr) {
        control->HideHint();
    }
    QWidget::leaveEvent(event);
}
