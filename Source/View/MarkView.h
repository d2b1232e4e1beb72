#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QRect>
#include <QStaticText>
#include <QString>
#include <Qt>
#include <cstdint>
#include <vector>

#include "Engine/Mark/MarkObject.h"
#include "Engine/Wave/Scope.h"
#include "View/MarkGlyphs.h"

class QPainter;
class TMarkViewControl;

// What the mark strip is drawn with. The screen, export and printing pass
// their own fonts and widths; nothing here is read from a widget.
struct MarkStripMetrics {
    QFont rowFont;    // the 8-point font whose "M" sets the label row height
    QFont labelFont;  // the labels, at the LabelFontSize preference
    int lineWidth = 1;
    // For printing and export: no translucent bands, no highlighted labels,
    // and the layout is never reused.
    bool printMode = false;
    QColor windowColour = Qt::white;
    QColor highlightColour = QColor(0x30, 0x8C, 0xC6);
    QColor highlightedTextColour = Qt::white;

    // The screen's metrics: the application's fonts at 8 points and at
    // labelFontSize points, the palette's highlight and base colours.
    static MarkStripMetrics Screen(int labelFontSize);
};

// What one drawing shows: the range of the sound and where the glyphs sit.
struct MarkStripState {
    Scope display;
    // Pixels from the rectangle's top (the bottom for the second channel's
    // marks) to the glyphs' base; negative draws lines and bands only.
    int baseline = -1;
    // Channel 1 marks in the upper half of the rectangle, channel 2 marks
    // in the lower half.
    bool splitChannels = false;
};

// One laid-out mark.
struct MarkDrawItem {
    int32_t index = -1;  // in the set's sorted order
    int x = 0;
    int xEnd = -1;  // -1 for a point mark
    QRect startGlyph;
    QRect endGlyph;
    QRect label;
    int underlineFrom = 0;
    int underlineTo = 0;
    QString text;  // the label without line breaks and tabs
    // The text as drawn: cut with an ellipsis to the label box, laid out
    // once with the label font.
    QStaticText shown;
    // Covered wholly by later labels of its row: drawing it would change
    // no pixel, so it is neither prepared nor drawn.
    bool labelHidden = false;
};

// The label widths already measured, by font and text: laying out 5000
// labels should not measure each again on every scroll.
class MarkLabelWidths {
public:
    int Width(const QFont& font, const QString& text);
    // The text laid out for drawing with the font; labels repeat (a few
    // phone names over thousands of marks), so each is laid out once.
    QStaticText Prepared(const QFont& font, const QString& text);
    void Clear() {
        widths.clear();
        prepared.clear();
    }

private:
    void UseFont(const QFont& font);

    QHash<QString, int> widths;
    QHash<QString, QStaticText> prepared;
    QString fontKey;
};

// Frame to pixel column and back over a rectangle of `width` columns that
// shows `display`: in 64 bits, truncating. A display of no frames has no
// columns (the callers draw nothing).
int64_t MarkColumnOf(int64_t position, const Scope& display, int left, int width);
uint32_t MarkFrameAt(int x, const Scope& display, int left, int width);

// The layout of the visible marks that reach into the display, in mark
// order: columns, glyph and label rectangles, label rows. Measures text but
// paints nothing. Empty when the display holds no frames or the rectangle
// no columns. withGlyphs false lays out lines and bands only.
std::vector<MarkDrawItem> LayoutMarks(const MarkObject& marks, const QRect& rect,
                                      const MarkStripState& state, const MarkStripMetrics& metrics,
                                      bool withGlyphs, MarkLabelWidths* widths = nullptr);

// The laid-out mark whose line, or period end, is nearest column x and no
// farther than `tolerance` pixels; the earlier of two as near; -1 when none.
int32_t NearestMarkItem(const std::vector<MarkDrawItem>& items, int x, int tolerance);

// The colours of a mark's group, with the first group's for an index
// without a group.
QColor MarkColourOf(const ColorTable& colors, int32_t colorIndex, bool selected);

// Draws a layout: bands, lines, glyphs and labels. Changes nothing but the
// painter's device; the painter's pen, brush and font are restored.
void DrawMarkItems(QPainter& painter, const QRect& rect, const std::vector<MarkDrawItem>& items,
                   const MarkObject& marks, const MarkGlyphSet& glyphs, const MarkStripState& state,
                   const MarkStripMetrics& metrics);
// Lines and bands only, for the analysis pages: channel 0 draws every
// mark, 1 or 2 that channel's marks and the marks of both channels.
void DrawMarkLineItems(QPainter& painter, const QRect& rect, const std::vector<MarkDrawItem>& items,
                       const MarkObject& marks, int32_t channel, const MarkStripMetrics& metrics);
// The line that follows a dragged mark, over the cached picture: drawn in
// exclusive-or on devices that have it, plainly elsewhere.
void DrawMarkDragLine(QPainter& painter, const QRect& band, int x);

// The mark strip of one editor window over its mark controller: the cached
// layout, the glyphs, hit tests and the drag of a mark. A self-contained
// drawing and hit-testing unit without a widget, so the editor, the layers,
// the command line, export and printing draw the same pixels.
//
// The layout goes stale on every change of the marks and is made again by
// Prepare (or, without being kept, by a Draw whose rectangle, scope or
// metrics differ from the prepared ones).
class TMarkView {
public:
    explicit TMarkView(TMarkViewControl& control);
    ~TMarkView();
    TMarkView(const TMarkView&) = delete;
    TMarkView& operator=(const TMarkView&) = delete;

    TMarkViewControl& GetControl() const { return control; }

    // Lays the marks out for this rectangle and state (reusing the last
    // layout when nothing changed). The hit tests answer for the layout
    // made here.
    void Prepare(const QRect& rect, const MarkStripState& state, const MarkStripMetrics& metrics);
    const std::vector<MarkDrawItem>& Layout() const { return items; }

    // The full strip (DrawMarks) and the lines only (DrawMarkLines). Both
    // leave the view unchanged.
    void Draw(QPainter& painter, const QRect& rect, const MarkStripState& state,
              const MarkStripMetrics& metrics) const;
    void DrawLines(QPainter& painter, const QRect& rect, const MarkStripState& state,
                   const MarkStripMetrics& metrics, int32_t channel) const;

    // The mark whose start glyph (handle 1) or end glyph (handle 0) holds
    // the point, in layout order; -1 when none.
    int32_t HitTestGlyph(const QPoint& point, QRect* rect, int* handle) const;
    // The mark whose label is drawn at the point (the topmost of
    // overlapping labels); -1 when none.
    int32_t HitTestLabel(const QPoint& point, QRect* rect) const;
    bool LabelRectOf(int32_t index, QRect* rect) const;
    // The pointer over the strip: a horizontal resize over the glyph of a
    // mark that may move, the arrow elsewhere (locked marks included).
    Qt::CursorShape CursorAt(const QPoint& point) const;

    // Clears the selection and selects every visible mark overlapping
    // [from, to), only those of the active channel when the sound has two
    // channels and one is active; the number selected.
    int32_t SelectInRange(uint32_t from, uint32_t to, int32_t activeChannel);

    // The drag of a mark's start (handle 1) or end (handle 0). A locked
    // mark does not start one. index -1 ends the drag.
    bool SetDragMark(int32_t index, int handle);
    bool GetDragMark(int32_t* index, int* handle) const;
    // Moves the dragged glyph to the frame under column x of the prepared
    // layout: the start keeps a period's end, the end keeps its start and
    // never passes before it. False when nothing moved (no drag, a locked
    // mark, a frame taken by another mark on the channel).
    bool DragTo(int x);

private:
    void OnMarksChanged(MarkUpdateFlags& flags);
    bool LayoutMatches(const QRect& rect, const MarkStripState& state,
                       const MarkStripMetrics& metrics) const;

    TMarkViewControl& control;
    MarkGlyphSet glyphs;
    std::vector<MarkDrawItem> items;
    bool stale = true;
    QRect layoutRect;
    MarkStripState layoutState;
    QFont layoutRowFont;
    QFont layoutLabelFont;
    MarkLabelWidths widths;
    int32_t dragIndex = -1;
    int dragHandle = 1;
};
