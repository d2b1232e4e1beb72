#pragma once

#include <QCursor>
#include <QImage>

// The pointer shapes of the waveform panel beyond the desktop's own: over
// the glyph of a mark that may be moved, and while a mark is being moved.
// Both are drawn here in black and white, each part outlined in the other
// colour, so that they show on the waveform's white and on the selection's
// inverted black alike.
namespace PointerShapes {

enum class Shape { Arrow, MarkHandle, MarkMoving };

// 24 x 24 pictures with the hot spot at their centre (12, 12), where the
// mark's line is.
QImage Picture(Shape shape);
QCursor Cursor(Shape shape);

}  // namespace PointerShapes
