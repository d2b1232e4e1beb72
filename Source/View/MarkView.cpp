#include "View/MarkView.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>

#include "Engine/Mark/MarkControl.h"
#include "View/ViewColor.h"
#include "View/ViewPaint.h"

namespace {

// Gaps between a mark's line and its label, as the strip has always had.
constexpr int kLabelGap = 6;
constexpr int kNarrowPeriodSlack = 12;
// A period's label box is never narrower than three "a" widths, so a very
// short period still shows the start of its label and the ellipsis.
constexpr int kMinLabelAs = 3;
constexpr int kSecondRowGap = 3;
// A period narrower than this many pixels shows no band.
constexpr int kMinBandWidth = 2;
constexpr int kBandAlpha = 32;
constexpr uint32_t kDragLineBgr = 0x000888;

QString CleanLabel(const std::string& label) {
    QString text = QString::fromStdString(label);
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\t'));
    text.remove(QLatin1Char('\r'));
    return text;
}

bool ReachesIntoDisplay(const MarkItem& mark, const Scope& display) {
    return mark.GetEnd() >= display.GetStart() && mark.GetPosition() < display.GetEnd();
}

int ClampColumn(int64_t x) {
    constexpr int64_t kFar = 1 << 28;  // well outside any device, inside int
    return static_cast<int>(std::clamp<int64_t>(x, -kFar, kFar));
}

// Where labels of one group of channels last ended, for the choice of row.
struct RowTracker {
    int right = -1;
    bool lastSecond = false;
};

// Which vertical stretch of the rectangle a mark's line covers.
void ItemSpan(const QRect& rect, const MarkItem& mark, bool split, int& top, int& bottom) {
    top = rect.top();
    bottom = rect.top() + rect.height();
    if (!split) {
        return;
    }
    const int middle = rect.top() + rect.height() / 2;
    if (mark.GetChannel() == 1) {
        bottom = middle;
    } else if (mark.GetChannel() == 2) {
        top = middle;
    }
}

// Labels are opaque boxes drawn in layout order, and the labels of one row
// share their top and height: walking each row backwards, a label whose
// columns later labels already cover would be painted over entirely. With
// thousands of marks in view most labels are.
void HideCoveredLabels(std::vector<MarkDrawItem>& items) {
    std::map<int, std::map<int, int>> coveredByRow;  // row top -> [left, right) runs
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->text.isEmpty() || it->label.width() <= 0) {
            continue;
        }
        std::map<int, int>& covered = coveredByRow[it->label.top()];
        int left = it->label.left();
        int right = it->label.left() + it->label.width();
        auto next = covered.upper_bound(left);
        if (next != covered.begin()) {
            auto before = std::prev(next);
            if (before->second >= right) {
                it->labelHidden = true;
                continue;
            }
            if (before->second >= left) {
                left = before->first;
                next = covered.erase(before);
            }
        }
        while (next != covered.end() && next->first <= right) {
            right = std::max(right, next->second);
            next = covered.erase(next);
        }
        covered.emplace(left, right);
    }
}

}  // namespace

MarkStripMetrics MarkStripMetrics::Screen(int labelFontSize) {
    MarkStripMetrics metrics;
    metrics.rowFont = QApplication::font();
    metrics.rowFont.setPointSize(8);
    metrics.labelFont = QApplication::font();
    metrics.labelFont.setPointSize(std::max(1, labelFontSize));
    const QPalette palette = QApplication::palette();
    metrics.windowColour = palette.color(QPalette::Base);
    metrics.highlightColour = palette.color(QPalette::Highlight);
    metrics.highlightedTextColour = palette.color(QPalette::HighlightedText);
    return metrics;
}

void MarkLabelWidths::UseFont(const QFont& font) {
    const QString key = font.key();
    if (key != fontKey) {
        Clear();
        fontKey = key;
    }
}

QStaticText MarkLabelWidths::Prepared(const QFont& font, const QString& text) {
    UseFont(font);
    const auto found = prepared.constFind(text);
    if (found != prepared.constEnd()) {
        return found.value();
    }
    QStaticText laidOut(text);
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.prepare(QTransform(), font);
    prepared.insert(text, laidOut);
    return laidOut;
}

int MarkLabelWidths::Width(const QFont& font, const QString& text) {
    UseFont(font);
    const auto found = widths.constFind(text);
    if (found != widths.constEnd()) {
        return found.value();
    }
    const int width = QFontMetrics(font).horizontalAdvance(text);
    widths.insert(text, width);
    return width;
}

int64_t MarkColumnOf(int64_t position, const Scope& display, int left, int width) {
    if (display.GetLength() == 0) {
        return left;
    }
    return left + (position - int64_t{display.GetStart()}) * width / int64_t{display.GetLength()};
}

uint32_t MarkFrameAt(int x, const Scope& display, int left, int width) {
    if (width <= 0) {
        return display.GetStart();
    }
    const int64_t offset = int64_t{x - left} * int64_t{display.GetLength()} / width;
    const int64_t frame = int64_t{display.GetStart()} + offset;
    return static_cast<uint32_t>(std::clamp<int64_t>(frame, 0, display.GetEnd()));
}

std::vector<MarkDrawItem> LayoutMarks(const MarkObject& marks, const QRect& rect,
                                      const MarkStripState& state, const MarkStripMetrics& metrics,
                                      bool withGlyphs, MarkLabelWidths* widths) {
    std::vector<MarkDrawItem> items;
    const Scope& display = state.display;
    // A new sound of no frames with a mark file read into it: nothing to
    // place the marks on.
    if (display.GetLength() == 0 || rect.width() <= 0 || marks.Count() == 0) {
        return items;
    }
    const QFontMetrics rowMetrics(metrics.rowFont);
    const QFontMetrics labelMetrics(metrics.labelFont);
    const int rowHeight = rowMetrics.height();
    const int aWidth = labelMetrics.horizontalAdvance(QLatin1Char('a'));
    const int labelHeight = labelMetrics.height();
    const int rectBottom = rect.top() + rect.height();
    RowTracker trackers[2];  // 0: channel 2 marks, 1: all others
    MarkLabelWidths local;
    MarkLabelWidths& measured = widths != nullptr ? *widths : local;

    for (int32_t i = 0; i < marks.Count(); ++i) {
        const MarkItem& mark = *marks.Item(i);
        if (!mark.IsVisible() || !ReachesIntoDisplay(mark, display)) {
            continue;
        }
        MarkDrawItem item;
        item.index = i;
        item.x = ClampColumn(MarkColumnOf(mark.GetPosition(), display, rect.left(), rect.width()));
        const bool period = mark.GetLength() > 0;
        item.xEnd = period ? ClampColumn(MarkColumnOf(static_cast<int64_t>(mark.GetEnd()), display,
                                                      rect.left(), rect.width()))
                           : -1;
        if (!withGlyphs) {
            items.push_back(std::move(item));
            continue;
        }
        const bool second = mark.GetChannel() == 2;
        const int glyphTop =
            second ? rectBottom - state.baseline + 1 : rect.top() + state.baseline - kMarkGlyphSize;
        const int half = kMarkGlyphSize / 2;
        item.startGlyph = QRect(item.x - half, glyphTop, kMarkGlyphSize, kMarkGlyphSize);
        if (period) {
            item.endGlyph = QRect(item.xEnd - half, glyphTop, kMarkGlyphSize, kMarkGlyphSize);
        }

        item.text = CleanLabel(mark.GetLabel());
        int width = item.text.isEmpty() ? 0 : measured.Width(metrics.labelFont, item.text);
        int labelLeft = 0;
        int rowEdge = 0;
        if (!period) {
            labelLeft = item.x - width - kLabelGap;
            item.underlineFrom = labelLeft - 1;
            item.underlineTo = item.x;
            rowEdge = labelLeft;
        } else {
            labelLeft = item.x + kLabelGap;
            if (item.xEnd < item.x + width + kNarrowPeriodSlack) {
                width = std::max(item.xEnd - labelLeft - kLabelGap, kMinLabelAs * aWidth);
            }
            item.underlineFrom = item.x;
            item.underlineTo = labelLeft + width + 1;
            rowEdge = item.x;
        }
        RowTracker& tracker = trackers[second ? 0 : 1];
        const bool secondRow = tracker.right >= 0 && tracker.right > rowEdge && !tracker.lastSecond;
        tracker.lastSecond = secondRow;
        if (!item.text.isEmpty()) {
            tracker.right = std::max(period ? item.xEnd : item.x, labelLeft + width);
        }
        const int r = secondRow ? rowHeight + labelHeight + kSecondRowGap : rowHeight;
        const int labelTop = second ? rectBottom + r - state.baseline
                                    : rect.top() + state.baseline - r - labelHeight;
        item.label = QRect(labelLeft, labelTop, width, labelHeight);
        items.push_back(std::move(item));
    }
    HideCoveredLabels(items);
    for (MarkDrawItem& item : items) {
        if (!item.text.isEmpty() && !item.labelHidden) {
            const bool fits = measured.Width(metrics.labelFont, item.text) <= item.label.width();
            item.shown = measured.Prepared(
                metrics.labelFont,
                fits ? item.text
                     : labelMetrics.elidedText(item.text, Qt::ElideRight, item.label.width()));
        }
    }
    return items;
}

int32_t NearestMarkItem(const std::vector<MarkDrawItem>& items, int x, int tolerance) {
    int32_t nearest = -1;
    int best = tolerance + 1;
    for (const MarkDrawItem& item : items) {
        int distance = std::abs(item.x - x);
        if (item.xEnd >= 0) {
            distance = std::min(distance, std::abs(item.xEnd - x));
        }
        if (distance < best) {
            best = distance;
            nearest = item.index;
        }
    }
    return nearest;
}

QColor MarkColourOf(const ColorTable& colors, int32_t colorIndex, bool selected) {
    const ColorItem* group = colors.FindColor(colorIndex);
    if (group == nullptr) {
        group = colors.FindColor(0);
    }
    if (group == nullptr && colors.Count() > 0) {
        group = colors.Get(0);
    }
    if (group == nullptr) {
        return Qt::black;
    }
    return ColorFromBgr(selected ? group->GetColor() : group->GetDarkColor());
}

namespace {

// The lines of one colour, drawn in one call: thousands of marks in view
// would otherwise change the pen thousands of times.
class LineBatches {
public:
    void Add(const QColor& colour, int x1, int y1, int x2, int y2) {
        for (auto& [c, lines] : batches) {
            if (c == colour) {
                lines.emplace_back(x1, y1, x2, y2);
                return;
            }
        }
        batches.push_back({colour, {QLine(x1, y1, x2, y2)}});
    }
    // Vertical and horizontal lines are filled as rectangles one line
    // wide, which the raster engine fills far faster than it strokes.
    void Draw(QPainter& painter, int width) const {
        const int before = (width - 1) / 2;
        for (const auto& [colour, lines] : batches) {
            for (const QLine& line : lines) {
                if (line.x1() == line.x2()) {
                    const int top = std::min(line.y1(), line.y2());
                    painter.fillRect(line.x1() - before, top, width,
                                     std::abs(line.y2() - line.y1()) + 1, colour);
                } else {
                    const int left = std::min(line.x1(), line.x2());
                    painter.fillRect(left, line.y1() - before, std::abs(line.x2() - line.x1()) + 1,
                                     width, colour);
                }
            }
        }
    }

private:
    std::vector<std::pair<QColor, std::vector<QLine>>> batches;
};

struct ItemColours {
    const MarkItem* mark;
    QColor pen;
};

// Each item's mark and pen colour, in layout order.
std::vector<ItemColours> ColoursOf(const std::vector<MarkDrawItem>& items,
                                   const MarkObject& marks) {
    std::vector<ItemColours> out;
    out.reserve(items.size());
    const ColorTable& colors = marks.GetColorTable();
    for (const MarkDrawItem& item : items) {
        const MarkItem* mark = marks.Item(item.index);
        out.push_back({mark, mark == nullptr ? QColor()
                                             : MarkColourOf(colors, mark->GetColorIndex(),
                                                            mark->IsSelected())});
    }
    return out;
}

// Bands under everything, then the lines: a period narrower than a few
// pixels shows its lines only, and print mode shows no bands.
void DrawBandsAndLines(QPainter& painter, const QRect& rect, const std::vector<MarkDrawItem>& items,
                       const std::vector<ItemColours>& colours, bool split, int32_t channel,
                       const MarkStripMetrics& metrics) {
    // Lines are opaque and drawn in layout order: of the lines in one
    // column only the last over each half of the rectangle shows, so the
    // walk goes backwards and skips what later lines cover.
    struct Line {
        int x;
        int top;
        int bottom;
        const QColor* pen;
    };
    std::vector<Line> ordered;
    ordered.reserve(items.size() * 2);
    for (size_t i = 0; i < items.size(); ++i) {
        const MarkDrawItem& item = items[i];
        const MarkItem* mark = colours[i].mark;
        if (mark == nullptr ||
            (channel != 0 && mark->GetChannel() != 0 && mark->GetChannel() != channel)) {
            continue;
        }
        int top = 0;
        int bottom = 0;
        ItemSpan(rect, *mark, split, top, bottom);
        const QColor& pen = colours[i].pen;
        if (item.xEnd >= 0 && item.xEnd > item.x + kMinBandWidth) {
            if (!metrics.printMode) {
                QColor band = pen;
                band.setAlpha(kBandAlpha);
                painter.fillRect(QRect(item.x, top, item.xEnd - item.x, bottom - top) & rect, band);
            }
            ordered.push_back({item.xEnd, top, bottom, &pen});
        }
        ordered.push_back({item.x, top, bottom, &pen});
    }
    if (metrics.lineWidth != 1) {
        // Wide lines of neighbouring columns overlap: keep the order.
        for (const Line& line : ordered) {
            painter.setPen(QPen(*line.pen, metrics.lineWidth));
            painter.drawLine(line.x, line.top, line.x, line.bottom - 1);
        }
        return;
    }
    const int middle = rect.top() + rect.height() / 2;
    std::vector<uint8_t> covered(static_cast<size_t>(rect.width()), 0);
    LineBatches lines;
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        const int64_t column = int64_t{it->x} - rect.left();
        if (column < 0 || column >= rect.width()) {
            continue;  // outside the rectangle: clipped anyway
        }
        uint8_t& seen = covered[static_cast<size_t>(column)];
        // What is left of the line once later lines are taken away; the
        // lines kept never overlap, so they may be drawn in any order.
        int top = it->top;
        int bottom = it->bottom;
        if (top < middle && (seen & 1) != 0)
            top = std::max(top, middle);
        if (bottom > middle && (seen & 2) != 0)
            bottom = std::min(bottom, middle);
        if (top >= bottom) {
            continue;
        }
        seen |= (it->top < middle ? 1 : 0) | (it->bottom > middle ? 2 : 0);
        lines.Add(*it->pen, it->x, top, it->x, bottom - 1);
    }
    lines.Draw(painter, metrics.lineWidth);
}

void DrawGlyphs(QPainter& painter, const std::vector<MarkDrawItem>& items,
                const std::vector<ItemColours>& colours, const MarkGlyphSet& glyphs) {
    for (size_t i = 0; i < items.size(); ++i) {
        const MarkItem* mark = colours[i].mark;
        if (mark == nullptr) {
            continue;
        }
        const QImage& glyph = glyphs.Glyph(mark->GetColorIndex(), MarkGlyphEntryOf(*mark));
        if (glyph.isNull()) {
            continue;
        }
        if (items[i].x >= 0) {
            painter.drawImage(items[i].startGlyph.topLeft(), glyph);
        }
        if (items[i].xEnd >= 0) {
            painter.drawImage(items[i].endGlyph.topLeft(), glyph);
        }
    }
}

// Labels on the window colour in the pen colour, selected ones (outside
// print mode) highlighted; each underlined.
void DrawLabels(QPainter& painter, const std::vector<MarkDrawItem>& items,
                const std::vector<ItemColours>& colours, const MarkStripMetrics& metrics) {
    LineBatches underlines;
    painter.setFont(metrics.labelFont);
    for (size_t i = 0; i < items.size(); ++i) {
        const MarkDrawItem& item = items[i];
        const MarkItem* mark = colours[i].mark;
        if (mark == nullptr || item.text.isEmpty()) {
            continue;
        }
        const int y = item.label.top() + item.label.height();
        underlines.Add(colours[i].pen, item.underlineFrom, y, item.underlineTo, y);
        if (item.labelHidden) {
            continue;
        }
        const bool highlighted = mark->IsSelected() && !metrics.printMode;
        painter.fillRect(item.label, highlighted ? metrics.highlightColour : metrics.windowColour);
        painter.setPen(highlighted ? metrics.highlightedTextColour : colours[i].pen);
        painter.drawStaticText(item.label.topLeft(), item.shown);
    }
    underlines.Draw(painter, metrics.lineWidth);
}

}  // namespace

void DrawMarkItems(QPainter& painter, const QRect& rect, const std::vector<MarkDrawItem>& items,
                   const MarkObject& marks, const MarkGlyphSet& glyphs, const MarkStripState& state,
                   const MarkStripMetrics& metrics) {
    if (items.empty()) {
        return;
    }
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    const std::vector<ItemColours> colours = ColoursOf(items, marks);
    DrawBandsAndLines(painter, rect, items, colours, state.splitChannels, 0, metrics);
    if (state.baseline >= 0) {
        DrawGlyphs(painter, items, colours, glyphs);
        DrawLabels(painter, items, colours, metrics);
    }
    painter.restore();
}

void DrawMarkLineItems(QPainter& painter, const QRect& rect, const std::vector<MarkDrawItem>& items,
                       const MarkObject& marks, int32_t channel, const MarkStripMetrics& metrics) {
    if (items.empty()) {
        return;
    }
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    DrawBandsAndLines(painter, rect, items, ColoursOf(items, marks), false, channel, metrics);
    painter.restore();
}

void DrawMarkDragLine(QPainter& painter, const QRect& band, int x) {
    painter.save();
    // Exclusive-nor: the line keeps its own dark red on the white waveform
    // (plain exclusive-or turns it a near-white cyan there) and turns light
    // on the inverted selection; drawn twice it still leaves no trace.
    if (SupportsRasterOps(painter)) {
        painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    }
    painter.setPen(QPen(ColorFromBgr(kDragLineBgr), 1));
    painter.drawLine(x, band.top(), x, band.top() + band.height() - 1);
    painter.restore();
}

TMarkView::TMarkView(TMarkViewControl& control_) : control(control_) {
    if (MarkObject* marks = control.GetMarks()) {
        glyphs.Build(marks->GetColorTable());
        marks->AddObserver(
            CallbackMethod<TMarkView, MarkUpdateFlags>(this, &TMarkView::OnMarksChanged));
    }
}

TMarkView::~TMarkView() {
    if (MarkObject* marks = control.GetMarks()) {
        marks->RemoveObserver(
            CallbackMethod<TMarkView, MarkUpdateFlags>(this, &TMarkView::OnMarksChanged));
    }
}

void TMarkView::OnMarksChanged(MarkUpdateFlags& flags) {
    stale = true;
    if (flags.Color) {
        glyphs.Build(control.GetMarks()->GetColorTable());
    }
}

bool TMarkView::LayoutMatches(const QRect& rect, const MarkStripState& state,
                              const MarkStripMetrics& metrics) const {
    return !stale && !metrics.printMode && rect == layoutRect &&
           state.display.Equals(layoutState.display) && state.baseline == layoutState.baseline &&
           metrics.rowFont == layoutRowFont && metrics.labelFont == layoutLabelFont;
}

void TMarkView::Prepare(const QRect& rect, const MarkStripState& state,
                        const MarkStripMetrics& metrics) {
    if (LayoutMatches(rect, state, metrics)) {
        layoutState.splitChannels = state.splitChannels;
        return;
    }
    MarkObject* marks = control.GetMarks();
    items = marks != nullptr ? LayoutMarks(*marks, rect, state, metrics, true, &widths)
                             : std::vector<MarkDrawItem>{};
    layoutRect = rect;
    layoutState = state;
    layoutRowFont = metrics.rowFont;
    layoutLabelFont = metrics.labelFont;
    stale = false;
}

void TMarkView::Draw(QPainter& painter, const QRect& rect, const MarkStripState& state,
                     const MarkStripMetrics& metrics) const {
    const MarkObject* marks = control.GetMarks();
    if (marks == nullptr || marks->Count() == 0) {
        return;
    }
    if (LayoutMatches(rect, state, metrics)) {
        DrawMarkItems(painter, rect, items, *marks, glyphs, state, metrics);
        return;
    }
    const std::vector<MarkDrawItem> fresh = LayoutMarks(*marks, rect, state, metrics, true);
    DrawMarkItems(painter, rect, fresh, *marks, glyphs, state, metrics);
}

void TMarkView::DrawLines(QPainter& painter, const QRect& rect, const MarkStripState& state,
                          const MarkStripMetrics& metrics, int32_t channel) const {
    const MarkObject* marks = control.GetMarks();
    if (marks == nullptr || marks->Count() == 0) {
        return;
    }
    const std::vector<MarkDrawItem> lines = LayoutMarks(*marks, rect, state, metrics, false);
    DrawMarkLineItems(painter, rect, lines, *marks, channel, metrics);
}

int32_t TMarkView::HitTestGlyph(const QPoint& point, QRect* rect, int* handle) const {
    for (const MarkDrawItem& item : items) {
        if (item.startGlyph.contains(point)) {
            if (rect != nullptr)
                *rect = item.startGlyph;
            if (handle != nullptr)
                *handle = 1;
            return item.index;
        }
        if (item.xEnd >= 0 && item.endGlyph.contains(point)) {
            if (rect != nullptr)
                *rect = item.endGlyph;
            if (handle != nullptr)
                *handle = 0;
            return item.index;
        }
    }
    return -1;
}

int32_t TMarkView::HitTestLabel(const QPoint& point, QRect* rect) const {
    // Later labels are drawn over earlier ones: the one on top answers.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const MarkDrawItem& item = *it;
        if (!item.text.isEmpty() && item.label.contains(point)) {
            if (rect != nullptr)
                *rect = item.label;
            return item.index;
        }
    }
    return -1;
}

bool TMarkView::LabelRectOf(int32_t index, QRect* rect) const {
    for (const MarkDrawItem& item : items) {
        if (item.index == index) {
            if (rect != nullptr)
                *rect = item.label;
            return true;
        }
    }
    return false;
}

Qt::CursorShape TMarkView::CursorAt(const QPoint& point) const {
    const int32_t index = HitTestGlyph(point, nullptr, nullptr);
    const MarkItem* mark = index >= 0 ? control.GetMarks()->Item(index) : nullptr;
    return mark != nullptr && !mark->IsLocked() ? Qt::SizeHorCursor : Qt::ArrowCursor;
}

int32_t TMarkView::SelectInRange(uint32_t from, uint32_t to, int32_t activeChannel) {
    MarkObject& marks = *control.GetMarks();
    const bool oneChannel = marks.GetFormat().GetChannels() == 2 && activeChannel != 0;
    int32_t selected = 0;
    MarkBracket bracket(marks);
    marks.ClearSelection();
    for (int32_t i = 0; i < marks.Count(); ++i) {
        MarkItem& mark = *marks.Item(i);
        if (!mark.IsVisible() || mark.GetEnd() < from || mark.GetPosition() >= to) {
            continue;
        }
        if (oneChannel && mark.GetChannel() != 0 && mark.GetChannel() != activeChannel) {
            continue;
        }
        mark.SetSelected(true);
        ++selected;
    }
    return selected;
}

bool TMarkView::SetDragMark(int32_t index, int handle) {
    if (index < 0) {
        dragIndex = -1;
        return true;
    }
    const MarkItem* mark = control.GetMarks()->Item(index);
    if (mark == nullptr || mark->IsLocked() || (handle == 0 && mark->GetLength() == 0)) {
        dragIndex = -1;
        return false;
    }
    dragIndex = index;
    dragHandle = handle == 0 ? 0 : 1;
    return true;
}

bool TMarkView::GetDragMark(int32_t* index, int* handle) const {
    if (index != nullptr)
        *index = dragIndex;
    if (handle != nullptr)
        *handle = dragHandle;
    return dragIndex >= 0;
}

bool TMarkView::DragTo(int x) {
    MarkObject& marks = *control.GetMarks();
    MarkItem* mark = marks.Item(dragIndex);
    if (mark == nullptr || mark->IsLocked() || layoutState.display.GetLength() == 0) {
        return false;
    }
    const uint32_t frame =
        MarkFrameAt(x, layoutState.display, layoutRect.left(), layoutRect.width());
    bool moved = false;
    {
        MarkBracket bracket(marks);
        if (dragHandle == 0) {
            // A period stays a period: its end stops a frame after its start.
            const uint64_t end = std::max<uint64_t>(frame, uint64_t{mark->GetPosition()} + 1);
            const auto length =
                static_cast<uint32_t>(std::min<uint64_t>(end - mark->GetPosition(), UINT32_MAX));
            moved = length != mark->GetLength();
            mark->SetLength(length);
        } else if (mark->GetLength() == 0) {
            moved = frame != mark->GetPosition() && mark->SetPosition(frame);
        } else {
            // The start moves, the end stays; the start stops a frame
            // before the end and the length must still fit in 32 bits.
            const uint64_t end = mark->GetEnd();
            const uint64_t lowest = end > UINT32_MAX ? end - UINT32_MAX : 0;
            const uint32_t start =
                static_cast<uint32_t>(std::clamp<uint64_t>(frame, lowest, end - 1));
            if (start != mark->GetPosition() && mark->SetPosition(start)) {
                mark->SetLength(static_cast<uint32_t>(end - start));
                moved = true;
            }
        }
    }
    // The set sorted itself when the bracket closed: follow the mark.
    dragIndex = mark->GetIndex();
    return moved;
}
