#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;

// What drawing code needs from the device it draws on: the face colour of
// strips, the font family, and how many device pixels a point of text is.
// On screen, drawing is in layout pixels at 96 dots per inch and the
// painter's device pixel ratio makes it sharp; export and printing pass
// their own resolution.
struct ViewPaintStyle {
    QColor faceColour = QColor(0xEF, 0xEF, 0xEF);
    QColor windowColour = Qt::white;
    QString fontFamily;  // empty: the application's default family
    double pixelsPerPoint = 96.0 / 72.0;

    // A font of `points` size for this device.
    QFont Font(double points) const;
    // The style of the screen: the palette's button face and window colours.
    static ViewPaintStyle Screen();
};

// Whether raster operations (exclusive-or and inverting pens) work on the
// painter's device; printers and vector devices do not have them.
bool SupportsRasterOps(const QPainter& painter);
