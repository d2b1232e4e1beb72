#include "View/PointerShapes.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>

namespace PointerShapes {
namespace {

constexpr int kSize = 24;
constexpr int kHotSpot = 12;

// The arrows left and right of the mark line: the direction a mark moves.
// The right one is the left one mirrored about the hot spot's column.
QPainterPath SideArrows() {
    QPainterPath left;
    left.moveTo(1, 12);
    left.lineTo(7, 6);
    left.lineTo(7, 10);
    left.lineTo(10, 10);
    left.lineTo(10, 14);
    left.lineTo(7, 14);
    left.lineTo(7, 18);
    left.closeSubpath();
    const QTransform mirror(-1, 0, 0, 1, 2 * kHotSpot, 0);
    return left + mirror.map(left);
}

void DrawOutlined(QPainter& painter, const QPainterPath& path, const QColor& fill,
                  const QColor& outline = Qt::black) {
    painter.setPen(QPen(outline, 1.0));
    painter.setBrush(fill);
    painter.drawPath(path);
}

}  // namespace

QImage Picture(Shape shape) {
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (shape == Shape::Arrow) {
        return image;
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The mark line the pointer holds.
    QPainterPath line;
    line.addRect(11, 2, 2, 20);
    DrawOutlined(painter, line, Qt::white);
    // Moving, the arrows turn solid: black, outlined in white so that they
    // still show over the inverted selection.
    if (shape == Shape::MarkMoving) {
        DrawOutlined(painter, SideArrows(), Qt::black, Qt::white);
    } else {
        DrawOutlined(painter, SideArrows(), Qt::white);
    }
    if (shape == Shape::MarkMoving) {
        // The glyph travelling with the line, as the strip shows it.
        QPainterPath glyph;
        glyph.moveTo(7, 0);
        glyph.lineTo(17, 0);
        glyph.lineTo(12, 5);
        glyph.closeSubpath();
        DrawOutlined(painter, glyph, Qt::white);
    }
    return image;
}

QCursor Cursor(Shape shape) {
    if (shape == Shape::Arrow) {
        return QCursor(Qt::ArrowCursor);
    }
    return QCursor(QPixmap::fromImage(Picture(shape)), kHotSpot, kHotSpot);
}

}  // namespace PointerShapes
