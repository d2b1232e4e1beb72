#pragma once

#include <QFont>
#include <QLine>
#include <QRect>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QPainter;

// One tick of an axis as it will be drawn: its value, its position along the
// axis, its line and, for a labelled tick, its label and where it goes (an
// empty rectangle when the label is hidden).
struct AxisTick {
    double value = 0.0;
    int position = 0;
    int length = 0;
    bool major = false;
    std::string label;
    QLine line;
    QRect labelRect;
};

// One grid line: its value, its position along the axis and its line.
struct AxisGridLine {
    double value = 0.0;
    int position = 0;
    bool dotted = false;
    QLine line;
};

// Draws a value axis (ticks, labels and title) or the matching grid into a
// rectangle, on a linear or logarithmic scale. Configured through setters;
// settings that cannot be drawn (a step of 0, a logarithmic range that is
// not positive and increasing, a base of 1 or less) draw nothing.
class AxisDrawer {
public:
    // Where the ticks stand: 0 horizontal, hanging from the top edge; 1
    // horizontal, rising from the bottom edge; 2 vertical, pointing left from
    // the right edge; 3 vertical, pointing right from the left edge.
    enum Position : uint8_t { Top = 0, Bottom = 1, Right = 2, Left = 3 };
    using Formatter = std::function<std::string(const AxisDrawer&, double)>;

    void SetLog(bool value) { log = value; }
    void SetMin(double value) { min = value; }
    void SetMax(double value) { max = value; }
    void SetRange(double low, double high) {
        min = low;
        max = high;
    }
    void SetPosition(uint8_t value) { position = value; }
    // Linear: tick spacing in value units. Logarithmic: the base.
    void SetStep(double value) { step = value; }
    void SetLabelEvery(int value) { labelEvery = value; }
    void SetMinorLength(int value) { minorLength = value; }
    void SetMajorLength(int value) { majorLength = value; }
    void SetLabelGap(int value) { labelGap = value; }
    void SetReversed(bool value) { reversed = value; }
    void SetTitle(const std::string& value) { title = value; }
    void SetTitleMargin(int value) { titleMargin = value; }
    void SetPenWidth(int value) { penWidth = value; }
    void SetFontSize(int value) { fontSize = value; }
    void SetHideClippedLabels(bool value) { hideClippedLabels = value; }
    void SetFormatter(Formatter value) { formatter = std::move(value); }
    void SetPenColour(uint32_t bgr) { penColour = bgr; }
    void SetGridColour(uint32_t bgr) { gridColour = bgr; }
    void SetEdgeOffset(int value) { edgeOffset = value; }
    // The label font: its family, and the device pixels of one point.
    void SetFont(const QFont& family, double pixelsPerPoint);

    bool IsLog() const { return log; }
    double GetMin() const { return min; }
    double GetMax() const { return max; }
    double GetStep() const { return step; }
    int GetLabelEvery() const { return labelEvery; }

    // True when the settings describe a drawable axis.
    bool CanDraw() const;
    // The ticks of the axis in the rectangle, in the order they are drawn.
    std::vector<AxisTick> Ticks(const QRect& rect) const;
    // The lines of the grid in the rectangle.
    std::vector<AxisGridLine> GridLines(const QRect& rect) const;

    void DrawAxis(QPainter& painter, const QRect& rect) const;
    void DrawGrid(QPainter& painter, const QRect& rect) const;

private:
    struct TickValue {
        double value;
        bool major;
    };
    std::vector<TickValue> TickValues() const;
    bool Vertical() const { return position == Right || position == Left; }
    bool FarEdge() const { return position == Bottom || position == Right; }
    int AlongPosition(const QRect& rect, double value) const;
    QFont LabelFont() const;
    std::string Label(double value) const;

    bool log = false;
    double min = 0.0;
    double max = 0.0;
    uint8_t position = Top;
    double step = 1.0;
    int labelEvery = 1;
    int minorLength = 1;
    int majorLength = 1;
    int labelGap = 0;
    bool reversed = false;
    std::string title;
    int titleMargin = 10;
    int penWidth = 1;
    int fontSize = 10;
    bool hideClippedLabels = false;
    Formatter formatter;
    uint32_t penColour = 0;
    uint32_t gridColour = 0xC0C0C0;
    int edgeOffset = 0;
    QFont fontFamily;
    double pixelsPerPoint = 96.0 / 72.0;
};
