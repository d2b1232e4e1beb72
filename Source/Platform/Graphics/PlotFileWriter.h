#pragma once

#include <QSize>

#include <functional>
#include <string>

class QPainter;
class QRect;

// The image files a plot is written to, chosen by the file name's
// extension: enhanced metafiles and bitmaps, and beyond them scalable
// vector graphics, PDF and PNG.
enum class PlotFileType { Emf, Bmp, Svg, Pdf, Png };

// The type the extension of `path` names (".emf", ".bmp", ".svg", ".pdf",
// ".png", in any case); false for any other name.
bool PlotFileTypeForPath(const std::string& path, PlotFileType& type);
const char* PlotFileTypeName(PlotFileType type);

// A picture's physical size and resolution. Its size in pixels is
// trunc(mm / 25.4 x dots per inch) on each side.
struct PlotPageSize {
    double widthMm = 100.0;
    double heightMm = 100.0;
    int dotsPerInch = 300;

    QSize Pixels() const;
    // The resolution fields of a bitmap: trunc(dots per inch x 1000 / 25.4).
    int DotsPerMetre() const;
};

// Draws the picture on a painter whose device is `page` pixels large at
// the size's resolution; false with a message when it cannot.
using PlotPainter = std::function<bool(QPainter& painter, const QRect& page, std::string& error)>;

// Draws the picture onto a device of the type and writes it to `path`
// through a temporary file and a rename, so a failure leaves any previous
// file as it was. False with a message on any failure.
bool WritePlotFile(const std::string& path, PlotFileType type, const PlotPageSize& size,
                   const PlotPainter& draw, std::string& error);
