#include "View/WaveLayers.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "View/ViewAxes.h"
#include "View/ViewColor.h"
#include "View/WaveDrawer.h"
#include "View/WavePage.h"

QRect TWaveLayer::Band(const QRect& rect, const ViewContext& context) {
    const bool two = context.state.channels == 2;
    const int ruler = std::clamp(context.rulerHeight, 0, rect.height() / (two ? 2 : 1));
    const int top = rect.top() + ruler;
    const int bottom = rect.top() + rect.height() - (two ? ruler : 0);
    return QRect(rect.left(), top, rect.width(), bottom - top);
}

void TWaveLayer::Prepare(const QRect& rect, const ViewContext& context) {
    // The column extremes are the slow part; the drawer keeps them for the
    // range and width.
    const QRect band = DeviceRect(Band(rect, context), context.metrics.devicePixelRatio);
    if (band.width() <= 0 || context.state.display.GetLength() == 0 ||
        context.state.display.GetStart() >= context.state.frameCount) {
        return;
    }
    for (int c = 1; c <= context.state.channels; ++c) {
        drawer.Columns(c, context.state.display, band.width());
    }
}

void TWaveLayer::Draw(QPainter& canvas, const QRect& rect, const ViewContext& context, bool&) {
    const QRect band = Band(rect, context);
    const int top = band.top();
    const int bottom = band.top() + band.height();
    const int right = band.left() + band.width() - 1;
    if (band.height() > 0) {
        canvas.setPen(QPen(ColorFromBgr(kZeroLineBgr), 1));
        if (context.state.channels == 2) {
            const int q1 = top * 3 / 4 + bottom / 4;
            const int q3 = top / 4 + bottom * 3 / 4;
            canvas.drawLine(band.left(), q1, right, q1);
            canvas.drawLine(band.left(), q3, right, q3);
            canvas.setPen(QPen(ColorFromBgr(kGreyBgr), 1));
        }
        const int middle = (top + bottom) / 2;
        canvas.drawLine(band.left(), middle, right, middle);
    }
    if (!visible) {
        return;
    }
    // One column per device pixel: the drawer gets device coordinates at
    // the painter's own scale.
    const QTransform t = canvas.transform();
    canvas.setTransform(QTransform::fromTranslate(t.dx(), t.dy()));
    WaveDrawOptions options;
    options.penWidth = context.metrics.penWidth;
    options.polygons = !context.rasterOps;
    drawer.Draw(canvas, DeviceRect(band, t.m11()), context.state.display, options);
    canvas.setTransform(t);
}

void TTimeAxisLayer::Draw(QPainter& canvas, const QRect& rect, const ViewContext& context, bool&) {
    const int ruler = std::min(context.rulerHeight, rect.height());
    if (ruler <= 0) {
        return;
    }
    const double displayMs = context.state.Milliseconds(context.state.display.GetLength());
    DrawTimeRuler(canvas, QRect(rect.left(), rect.top(), rect.width(), ruler), displayMs, true,
                  context.metrics.style);
    if (context.state.channels == 2) {
        DrawTimeRuler(canvas,
                      QRect(rect.left(), rect.top() + rect.height() - ruler, rect.width(), ruler),
                      displayMs, false, context.metrics.style);
    }
}

std::optional<TCursorLayer::Geometry> TCursorLayer::Layout(const QRect& rect,
                                                           const ViewContext& context) {
    const ViewState& s = context.state;
    Geometry g;
    g.top = rect.top() + std::max(0, context.rulerHeight);
    g.bottom =
        rect.top() + rect.height() - (s.channels == 2 ? std::max(0, context.rulerHeight) : 0);
    if (context.waveView && s.channels == 2 && s.activeChannel != 0) {
        const int middle = (g.top + g.bottom) / 2;
        (s.activeChannel == 1 ? g.bottom : g.top) = middle;
    }
    const int64_t start = s.display.GetStart();
    const int64_t length = s.display.GetLength();
    const int64_t a = s.selection.GetStart();
    const int64_t n = s.selection.GetLength();
    if (length == 0 || rect.width() <= 0 || a > start + length || a + n < start) {
        return std::nullopt;
    }
    const int64_t leftIndex = std::max<int64_t>(0, a - start);
    const int64_t rightIndex = a + n > start + length ? length - 1 : a + n - start - 1;
    auto pixel = [&](int64_t index) {
        return TruncToInt(static_cast<double>(index) / length * rect.width()) + rect.left();
    };
    g.left = pixel(leftIndex);
    g.right = pixel(std::max(leftIndex, rightIndex));
    g.cursor = n == 0;
    return g;
}

void TCursorLayer::DrawOverlay(QPainter& canvas, const QRect& rect, const ViewContext& context) {
    if (!visible) {
        return;
    }
    const auto g = Layout(rect, context);
    if (!g || g->bottom <= g->top) {
        return;
    }
    canvas.setRenderHint(QPainter::Antialiasing, false);
    if (g->cursor) {
        if (context.rasterOps) {
            canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            canvas.setPen(QPen(Qt::white, 1));
        } else {
            canvas.setPen(QPen(Qt::black, context.metrics.penWidth));
        }
        canvas.drawLine(g->left, g->top, g->left, g->bottom - 1);
        return;
    }
    const QRect band(g->left, g->top, g->right + 1 - g->left, g->bottom - g->top);
    if (context.rasterOps) {
        canvas.setCompositionMode(QPainter::RasterOp_NotDestination);
        canvas.fillRect(band, Qt::black);
        // The focus rectangle: every other pixel of the edge inverted back.
        canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        QPen dotted(Qt::white, 1, Qt::CustomDashLine);
        dotted.setDashPattern({1, 1});
        canvas.setPen(dotted);
        canvas.setBrush(Qt::NoBrush);
        canvas.drawRect(band.adjusted(0, 0, -1, -1));
    } else {
        canvas.fillRect(band, QColor(0, 0, 0, 64));
    }
}

std::optional<int> PositionPixel(uint32_t position, const Scope& display, uint32_t soundFrames,
                                 int width) {
    if (soundFrames == 0 || display.GetLength() == 0 || width <= 0) {
        return std::nullopt;
    }
    const int64_t offset = int64_t{position} - int64_t{display.GetStart()};
    return static_cast<int>(offset * int64_t{width} / int64_t{display.GetLength()});
}

void TCursorEventLayer::AddObserver(Kind kind, Observer observer) {
    observers[static_cast<int>(kind)].push_back(std::move(observer));
}

void TCursorEventLayer::Fire(const Event& event) {
    // A copy: an observer may add another.
    const auto list = observers[static_cast<int>(event.kind)];
    for (const Observer& observer : list) {
        observer(event);
    }
}

bool TCursorEventLayer::MouseDown(MouseButton button, const ShiftState& shift, const QRect& rect,
                                  int x, int y) {
    Fire({Kind::Down, button, shift, rect, x, y});
    return true;
}
bool TCursorEventLayer::MouseMove(const ShiftState& shift, int x, int y, const QRect& rect) {
    Fire({Kind::Move, MouseButton::Left, shift, rect, x, y});
    return true;
}
bool TCursorEventLayer::MouseUp(MouseButton button, const ShiftState& shift, const QRect& rect,
                                int x, int y) {
    Fire({Kind::Up, button, shift, rect, x, y});
    return true;
}
bool TCursorEventLayer::Click(int x, int y, const QRect& rect) {
    Fire({Kind::Click, MouseButton::Left, {}, rect, x, y});
    return true;
}
bool TCursorEventLayer::DblClick(int x, int y, const QRect& rect) {
    Fire({Kind::DblClick, MouseButton::Left, {}, rect, x, y});
    return true;
}

void TAmplitudeAxisLayer::Draw(QPainter& canvas, const QRect& rect, const ViewContext& context,
                               bool&) {
    const QRect band = TWaveLayer::Band(rect, context);
    DrawAmplitudeAxis(canvas, rect, QRect(rect.left(), band.top(), rect.width(), band.height()),
                      context.state.channels, drawer.GetTopValue(), drawer.GetBottomValue(),
                      context.metrics.style);
}
