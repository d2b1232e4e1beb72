#include "View/ViewPaint.h"

#include <QApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <cmath>

QFont ViewPaintStyle::Font(double points) const {
    QFont font;
    if (!fontFamily.isEmpty()) {
        font.setFamily(fontFamily);
    }
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * pixelsPerPoint))));
    font.setBold(false);
    font.setItalic(false);
    return font;
}

ViewPaintStyle ViewPaintStyle::Screen() {
    ViewPaintStyle style;
    const QPalette palette = QApplication::palette();
    style.faceColour = palette.color(QPalette::Button);
    style.windowColour = palette.color(QPalette::Base);
    return style;
}

bool SupportsRasterOps(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    return engine != nullptr && engine->type() == QPaintEngine::Raster;
}
