#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Mark/MarkControl.h"
#include "Engine/Mark/MarkTestSupport.h"
#include "View/MarkGlyphs.h"
#include "View/MarkView.h"
#include "View/ViewColor.h"
#include "View/ViewTestSupport.h"

namespace {

using marktest::QuietPrompter;

using marktest::Format;

// Fonts pinned to one face and pixel size, so the layout relations hold
// on every machine.
MarkStripMetrics PinnedMetrics() {
    MarkStripMetrics metrics;
    metrics.rowFont = QFont(QStringLiteral("DejaVu Sans"));
    metrics.rowFont.setPixelSize(11);
    metrics.labelFont = metrics.rowFont;
    metrics.windowColour = Qt::white;
    return metrics;
}

class MarkViewFixture : public ::testing::Test {
protected:
    void SetUp() override {
        viewtest::EnsureApplication();
        Make(1);
    }
    void Make(uint16_t channels) {
        view.reset();
        control = std::make_unique<TMarkViewControl>();
        ASSERT_TRUE(control->Create(Format(channels), prompter));
        view = std::make_unique<TMarkView>(*control);
    }
    MarkObject& Marks() { return *control->GetMarks(); }
    MarkItem* Add(int32_t channel, uint32_t position, const std::string& label, uint32_t length = 0,
                  int32_t color = 0, bool locked = false) {
        MarkItem* mark = Marks().AddMark(channel, position, label, color, locked);
        if (mark != nullptr && length > 0) {
            mark->SetLength(length);
        }
        return mark;
    }
    MarkStripState State(uint32_t start, uint32_t length, int baseline = 30) const {
        MarkStripState state;
        state.display = Scope(start, length);
        state.baseline = baseline;
        return state;
    }
    void Prepare(const MarkStripState& state) { view->Prepare(rect, state, metrics); }
    QImage Render(const MarkStripState& state) {
        QImage image(rect.size() + QSize(rect.left(), rect.top()), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        view->Draw(painter, rect, state, metrics);
        return image;
    }

    QuietPrompter prompter;
    std::unique_ptr<TMarkViewControl> control;
    std::unique_ptr<TMarkView> view;
    MarkStripMetrics metrics = PinnedMetrics();
    QRect rect = QRect(0, 0, 1000, 120);
};

QRgb Expected(char code, QRgb colour, QRgb background) {
    switch (code) {
        case 'K':
            return qRgb(0, 0, 0);
        case 'R':
            return colour;
        case 'G':
            return qRgb(0xF7, 0xF7, 0xF7);
        default:
            return background;
    }
}

}  // namespace

TEST(MarkGlyphs, EveryEntryMatchesItsMapInAnyColour) {
    viewtest::EnsureApplication();
    for (const uint32_t bgr : {0x0000FFu, 0x00C000u, 0x123456u}) {
        const QRgb colour = ColorFromBgr(bgr).rgb();
        for (int entry = 0; entry < kMarkGlyphEntries; ++entry) {
            const QImage glyph = MakeMarkGlyph(entry, bgr);
            ASSERT_EQ(glyph.size(), QSize(11, 11));
            const auto& map = MarkGlyphMap(entry);
            for (int y = 0; y < 11; ++y) {
                for (int x = 0; x < 11; ++x) {
                    const QRgb pixel = glyph.pixel(x, y);
                    if (map[y][x] == '.') {
                        EXPECT_EQ(qAlpha(pixel), 0) << "entry " << entry << " at " << x << "," << y;
                    } else {
                        EXPECT_EQ(pixel, Expected(map[y][x], colour, 0))
                            << "entry " << entry << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(MarkGlyphs, EntriesFollowLockSelectionAndChannel) {
    MarkObject marks(Format(2));
    struct Case {
        int32_t channel;
        bool locked;
        bool selected;
        int entry;
    };
    const Case cases[] = {{0, false, false, 0}, {1, false, false, 0}, {2, false, false, 1},
                          {0, true, false, 2},  {2, true, false, 2},  {0, false, true, 3},
                          {2, false, true, 3},  {0, true, true, 4},   {2, true, true, 4}};
    uint32_t position = 0;
    for (const Case& c : cases) {
        MarkItem* mark = marks.AddMark(c.channel, position += 10, "", 0, c.locked);
        ASSERT_NE(mark, nullptr);
        mark->SetSelected(c.selected);
        EXPECT_EQ(MarkGlyphEntryOf(*mark), c.entry)
            << "channel " << c.channel << " locked " << c.locked << " selected " << c.selected;
    }
}

TEST(MarkGlyphs, AColourIndexWithoutAGroupFallsBackToTheFirstGroup) {
    viewtest::EnsureApplication();
    ColorTable colors;
    const MarkGlyphSet glyphs(colors);
    for (const int32_t index : {7, 9, -3, 1000000}) {
        for (int entry = 0; entry < kMarkGlyphEntries; ++entry) {
            EXPECT_EQ(glyphs.Glyph(index, entry), glyphs.Glyph(0, entry)) << index;
        }
        EXPECT_EQ(MarkColourOf(colors, index, true), MarkColourOf(colors, 0, true));
    }
    EXPECT_NE(glyphs.Glyph(1, 0), glyphs.Glyph(0, 0));
    // The plain glyph is in the group's dark colour, the selected one in
    // its colour.
    EXPECT_EQ(glyphs.Glyph(3, 0).pixel(5, 6),
              ColorFromBgr(colors.FindColor(3)->GetDarkColor()).rgb());
    EXPECT_EQ(glyphs.Glyph(3, 3).pixel(5, 5), ColorFromBgr(colors.FindColor(3)->GetColor()).rgb());
}

TEST_F(MarkViewFixture, DrawnGlyphsMatchTheirMapsOnTheStrip) {
    Make(2);
    Add(0, 1000, "");
    Add(2, 5000, "", 0, 4);
    MarkItem* selected = Add(0, 8000, "");
    selected->SetSelected(true);
    const MarkStripState state = State(0, 10000, 30);
    const QImage image = Render(state);
    Prepare(state);
    const ColorTable& colors = Marks().GetColorTable();
    for (const MarkDrawItem& item : view->Layout()) {
        const MarkItem& mark = *Marks().Item(item.index);
        const int entry = MarkGlyphEntryOf(mark);
        const QColor colour = MarkColourOf(colors, mark.GetColorIndex(), mark.IsSelected());
        const auto& map = MarkGlyphMap(entry);
        for (int y = 0; y < 11; ++y) {
            for (int x = 0; x < 11; ++x) {
                const QPoint at = item.startGlyph.topLeft() + QPoint(x, y);
                if (map[y][x] == '.') {
                    continue;  // the line shows through
                }
                EXPECT_EQ(image.pixel(at), Expected(map[y][x], colour.rgb(), 0))
                    << "mark " << item.index << " at " << x << "," << y;
            }
        }
    }
    // The second channel's glyph hangs from the bottom edge.
    const MarkDrawItem& second = view->Layout()[1];
    EXPECT_EQ(second.startGlyph.top(), rect.bottom() + 1 - 30 + 1);
    EXPECT_EQ(view->Layout()[0].startGlyph.bottom() + 1, rect.top() + 30);
}

TEST_F(MarkViewFixture, ColumnsComeFromSixtyFourBitProducts) {
    struct Case {
        uint32_t start;
        uint32_t length;
        uint32_t position;
        int width;
        int64_t x;
    };
    const Case cases[] = {
        {0, 10000, 2500, 1000, 250},
        {0, 4294967295u, 4294967000u, 1600, 1599},  // wraps in 32 bits
        {4000000000u, 200000000u, 4100000000u, 1600, 800},
        {1000, 1000, 0, 1000, -1000},  // before the display: left of the rectangle
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MarkColumnOf(c.position, Scope(c.start, c.length), 0, c.width), c.x)
            << c.position;
    }
    EXPECT_EQ(MarkFrameAt(500, Scope(4000000000u, 200000000u), 0, 1000), 4100000000u);
    EXPECT_EQ(MarkFrameAt(-50, Scope(10, 100), 0, 100), 0u);
}

TEST_F(MarkViewFixture, ASoundOfNoFramesDrawsNoMarks) {
    Add(0, 0, "a");
    Add(0, 500, "b", 100);
    const MarkStripState state = State(0, 0);
    Prepare(state);
    EXPECT_TRUE(view->Layout().empty());
    const QImage image = Render(state);
    EXPECT_EQ(viewtest::CountColumnsWithColour(image, 0, 1000, 0, 120, qRgb(255, 255, 255)), 1000);
    EXPECT_EQ(view->HitTestGlyph(QPoint(0, 25), nullptr, nullptr), -1);
}

TEST_F(MarkViewFixture, OnlyMarksReachingIntoTheDisplayAreLaidOut) {
    Add(0, 999, "before");       // ends before the display
    Add(0, 500, "period", 600);  // starts before, ends inside
    Add(0, 2000, "at the end");  // exactly the display end
    Add(0, 1500, "inside");
    MarkItem* hidden = Add(0, 1600, "hidden");
    hidden->SetVisible(false);
    Prepare(State(1000, 1000));
    std::vector<std::string> laidOut;
    for (const MarkDrawItem& item : view->Layout()) {
        laidOut.push_back(Marks().Item(item.index)->GetLabel());
    }
    EXPECT_EQ(laidOut, (std::vector<std::string>{"period", "inside"}));
    const MarkDrawItem& period = view->Layout()[0];
    EXPECT_EQ(period.x, -500);
    EXPECT_EQ(period.xEnd, 100);
}

TEST_F(MarkViewFixture, OverlappingLabelsAlternateBetweenTheTwoRows) {
    Add(0, 1000, "first label");
    Add(0, 1100, "second label");
    Add(0, 1200, "third label");
    Add(0, 9000, "far away");
    Prepare(State(0, 10000));
    const auto& items = view->Layout();
    ASSERT_EQ(items.size(), 4u);
    const int rowHeight = QFontMetrics(metrics.rowFont).height();
    const int labelHeight = QFontMetrics(metrics.labelFont).height();
    const int firstTop = 30 - rowHeight - labelHeight;
    const int secondTop = 30 - (rowHeight + labelHeight + 3) - labelHeight;
    EXPECT_EQ(items[0].label.top(), firstTop);
    EXPECT_EQ(items[1].label.top(), secondTop);
    EXPECT_EQ(items[2].label.top(), firstTop);
    EXPECT_EQ(items[3].label.top(), firstTop);
    // A point mark's label ends six pixels left of its line; the underline
    // runs from just before the label to the line.
    for (const MarkDrawItem& item : items) {
        EXPECT_EQ(item.label.left() + item.label.width(), item.x - 6);
        EXPECT_EQ(item.underlineFrom, item.label.left() - 1);
        EXPECT_EQ(item.underlineTo, item.x);
    }
}

TEST_F(MarkViewFixture, ANarrowPeriodShortensItsLabelToTheBand) {
    Add(0, 1000, "a rather long label\nwith a break", 300);  // 30 pixels wide
    Add(0, 5000, "wide", 3000);
    Prepare(State(0, 10000));
    const auto& items = view->Layout();
    ASSERT_EQ(items.size(), 2u);
    const QFontMetrics fm(metrics.labelFont);
    const MarkDrawItem& narrow = items[0];
    EXPECT_EQ(narrow.text, QStringLiteral("a rather long labelwith a break"));
    EXPECT_EQ(narrow.label.left(), narrow.x + 6);
    EXPECT_EQ(narrow.label.width(),
              std::max(narrow.xEnd - (narrow.x + 6) - 6, 3 * fm.horizontalAdvance('a')));
    const MarkDrawItem& wide = items[1];
    EXPECT_EQ(wide.label.width(), fm.horizontalAdvance(QStringLiteral("wide")));
    EXPECT_EQ(wide.underlineFrom, wide.x);
    EXPECT_EQ(wide.underlineTo, wide.label.left() + wide.label.width() + 1);
}

TEST_F(MarkViewFixture, BandsAreTranslucentOnScreenAndAbsentInPrint) {
    Add(0, 2000, "", 4000, 0);
    const MarkStripState state = State(0, 10000, -1);  // lines and bands only
    const QImage screen = Render(state);
    const QColor pen = MarkColourOf(Marks().GetColorTable(), 0, false);
    const QRgb inside = screen.pixel(400, 60);
    // White under the pen colour at 32/255.
    EXPECT_NEAR(qRed(inside), 255 + (pen.red() - 255) * 32 / 255, 2);
    EXPECT_NEAR(qBlue(inside), 255 + (pen.blue() - 255) * 32 / 255, 2);
    EXPECT_EQ(screen.pixel(200, 60), pen.rgb());  // the start line
    EXPECT_EQ(screen.pixel(600, 60), pen.rgb());  // the end line
    metrics.printMode = true;
    const QImage print = Render(state);
    EXPECT_EQ(print.pixel(400, 60), qRgb(255, 255, 255));
    EXPECT_EQ(print.pixel(200, 60), pen.rgb());
}

TEST_F(MarkViewFixture, LinesOnlyFollowTheChannelFilter) {
    Make(2);
    Add(0, 1000, "");
    Add(1, 3000, "");
    Add(2, 5000, "");
    struct Case {
        int32_t channel;
        std::vector<int> columns;
    };
    const Case cases[] = {{0, {100, 300, 500}}, {1, {100, 300}}, {2, {100, 500}}};
    for (const Case& c : cases) {
        QImage image(1000, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        view->DrawLines(painter, rect, State(0, 10000), metrics, c.channel);
        painter.end();
        std::vector<int> columns;
        for (int x = 0; x < 1000; ++x) {
            if (image.pixel(x, 60) != qRgb(255, 255, 255)) {
                columns.push_back(x);
            }
        }
        EXPECT_EQ(columns, c.columns) << "channel " << c.channel;
    }
}

TEST_F(MarkViewFixture, DrawingChangesNeitherTheMarksNorThePreparedLayout) {
    Add(0, 1000, "one");
    Add(0, 3000, "two", 500);
    Prepare(State(0, 10000));
    const std::vector<MarkDrawItem> before = view->Layout();
    // Another range and another rectangle: drawn from a layout of its own.
    QImage image(500, 80, QImage::Format_RGB32);
    QPainter painter(&image);
    view->Draw(painter, QRect(0, 0, 500, 80), State(500, 2000), metrics);
    painter.end();
    ASSERT_EQ(view->Layout().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(view->Layout()[i].x, before[i].x);
        EXPECT_EQ(view->Layout()[i].label, before[i].label);
    }
    EXPECT_EQ(Marks().Count(), 2);
}

TEST_F(MarkViewFixture, HitTestsAndCursorsFollowTheGlyphs) {
    Add(0, 1000, "point");               // x 100
    Add(0, 3000, "period", 2000);        // x 300 .. 500
    Add(0, 7000, "locked", 0, 0, true);  // x 700
    Prepare(State(0, 10000, 30));
    const int glyphY = 30 - 5;
    struct Case {
        QPoint point;
        int32_t mark;  // index, -1 for none
        int handle;
        Qt::CursorShape cursor;
    };
    const Case cases[] = {
        {{100, glyphY}, 0, 1, Qt::SizeHorCursor},
        {{95, glyphY}, 0, 1, Qt::SizeHorCursor},   // the glyph's left column
        {{106, glyphY}, -1, 0, Qt::ArrowCursor},   // one past its right column
        {{100, 60}, -1, 0, Qt::ArrowCursor},       // on the line, below the glyphs
        {{300, glyphY}, 1, 1, Qt::SizeHorCursor},  // the period's start
        {{500, glyphY}, 1, 0, Qt::SizeHorCursor},  // and its end
        {{700, glyphY}, 2, 1, Qt::ArrowCursor},    // locked: found, but not movable
    };
    for (const Case& c : cases) {
        int handle = -7;
        QRect hit;
        const int32_t index = view->HitTestGlyph(c.point, &hit, &handle);
        EXPECT_EQ(index, c.mark) << c.point.x() << "," << c.point.y();
        if (c.mark >= 0) {
            EXPECT_EQ(handle, c.handle) << c.point.x();
            EXPECT_TRUE(hit.contains(c.point));
        }
        EXPECT_EQ(view->CursorAt(c.point), c.cursor) << c.point.x();
    }
    QRect label;
    ASSERT_TRUE(view->LabelRectOf(0, &label));
    EXPECT_EQ(view->HitTestLabel(label.center(), nullptr), 0);
    EXPECT_EQ(view->HitTestLabel(QPoint(990, 110), nullptr), -1);
    // Overlapping labels of one row: the later one is drawn on top and
    // takes the click.
    Add(0, 7050, "overlapping label");
    Add(0, 7100, "x");
    Add(0, 7150, "overlapping label too");
    Prepare(State(0, 10000, 30));
    QRect first;
    QRect third;
    ASSERT_TRUE(view->LabelRectOf(3, &first));
    ASSERT_TRUE(view->LabelRectOf(5, &third));
    ASSERT_EQ(first.top(), third.top());
    const QPoint both(first.left() + 1, first.center().y());
    ASSERT_TRUE(third.contains(both));
    EXPECT_EQ(view->HitTestLabel(both, nullptr), 5);
    EXPECT_FALSE(view->LabelRectOf(9, &label));
}

TEST_F(MarkViewFixture, DragsMoveTheDraggedGlyphAndRespectLocks) {
    struct Case {
        const char* name;
        uint32_t length;
        bool locked;
        int handle;
        int x;
        bool started;
        bool moved;
        uint32_t position;
        uint32_t markLength;
    };
    const Case cases[] = {
        {"point to the right", 0, false, 1, 250, true, true, 2500, 0},
        {"period start keeps its end", 2000, false, 1, 150, true, true, 1500, 2500},
        {"period start stops before its end", 2000, false, 1, 600, true, true, 3999, 1},
        {"period end keeps its start", 2000, false, 0, 700, true, true, 2000, 5000},
        {"period end stops after its start", 2000, false, 0, 50, true, true, 2000, 1},
        {"onto the other mark", 0, false, 1, 800, true, false, 2000, 0},
        {"locked mark", 0, true, 1, 250, false, false, 2000, 0},
        {"end of a point mark", 0, false, 0, 250, false, false, 2000, 0},
    };
    for (const Case& c : cases) {
        Make(1);
        MarkItem* mark = Add(0, 2000, "m", c.length, 0, c.locked);
        Add(0, 8000, "other");
        Prepare(State(0, 10000));
        EXPECT_EQ(view->SetDragMark(mark->GetIndex(), c.handle), c.started) << c.name;
        EXPECT_EQ(view->DragTo(c.x), c.moved) << c.name;
        EXPECT_EQ(mark->GetPosition(), c.position) << c.name;
        EXPECT_EQ(mark->GetLength(), c.markLength) << c.name;
        int32_t index = -1;
        int handle = -1;
        EXPECT_EQ(view->GetDragMark(&index, &handle), c.started) << c.name;
        if (c.started) {
            EXPECT_EQ(index, mark->GetIndex()) << c.name;  // follows the mark through the sort
        }
        view->SetDragMark(-1, 1);
        EXPECT_FALSE(view->GetDragMark(nullptr, nullptr));
    }
}

TEST_F(MarkViewFixture, ADragPastAnotherMarkKeepsFollowingIt) {
    MarkItem* mark = Add(0, 1000, "moving");
    Add(0, 5000, "still");
    Prepare(State(0, 10000));
    ASSERT_TRUE(view->SetDragMark(0, 1));
    ASSERT_TRUE(view->DragTo(700));
    int32_t index = -1;
    ASSERT_TRUE(view->GetDragMark(&index, nullptr));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(Marks().Item(index), mark);
    Prepare(State(0, 10000));
    ASSERT_TRUE(view->DragTo(800));
    EXPECT_EQ(mark->GetPosition(), 8000u);
}

TEST_F(MarkViewFixture, SelectInRangeTakesOverlappingMarksOfTheActiveChannel) {
    Make(2);
    Add(0, 100, "all");
    Add(1, 200, "left");
    Add(2, 300, "right");
    Add(1, 50, "period", 60);  // 50 .. 110
    MarkItem* hidden = Add(0, 250, "hidden");
    hidden->SetVisible(false);
    struct Case {
        uint32_t from;
        uint32_t to;
        int32_t channel;
        std::vector<std::string> selected;
    };
    const Case cases[] = {
        {0, 1000, 0, {"period", "all", "left", "right"}},
        {0, 1000, 1, {"period", "all", "left"}},
        {0, 1000, 2, {"all", "right"}},
        {110, 200, 0, {"period"}},  // reaches exactly to the start; 200 is outside
        {101, 300, 0, {"period", "left"}},
    };
    for (const Case& c : cases) {
        const int32_t count = view->SelectInRange(c.from, c.to, c.channel);
        std::vector<std::string> selected;
        for (int32_t i = 0; i < Marks().Count(); ++i) {
            if (Marks().Item(i)->IsSelected()) {
                selected.push_back(Marks().Item(i)->GetLabel());
            }
        }
        EXPECT_EQ(selected, c.selected) << c.from << ".." << c.to << " channel " << c.channel;
        EXPECT_EQ(count, static_cast<int32_t>(c.selected.size()));
    }
}

TEST_F(MarkViewFixture, TheDragLineIsExclusiveNorOnImages) {
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter black(&image);
        black.fillRect(QRect(60, 0, 40, 50), Qt::black);  // the inverted selection
    }
    QPainter painter(&image);
    DrawMarkDragLine(painter, QRect(0, 10, 100, 30), 40);
    DrawMarkDragLine(painter, QRect(0, 10, 100, 30), 70);
    painter.end();
    // 0x000888 as blue-green-red: dark red on white, its inverse on black.
    EXPECT_EQ(image.pixel(40, 20), qRgb(0x88, 0x08, 0x00));
    EXPECT_EQ(image.pixel(70, 20), qRgb(0xFF ^ 0x88, 0xFF ^ 0x08, 0xFF));
    EXPECT_EQ(image.pixel(40, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(41, 20), qRgb(255, 255, 255));
    // Drawn again, the line is gone.
    QPainter again(&image);
    DrawMarkDragLine(again, QRect(0, 10, 100, 30), 40);
    DrawMarkDragLine(again, QRect(0, 10, 100, 30), 70);
    again.end();
    EXPECT_EQ(image.pixel(40, 20), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(70, 20), qRgb(0, 0, 0));
}

TEST_F(MarkViewFixture, LaterLinesInAColumnCoverEarlierOnes) {
    Make(2);
    // Sorted by position, then channel: all channels, then the first, then
    // the second, all at column 100; the first channel's line is the upper
    // half, the second's the lower.
    Add(0, 1000, "", 0, 1);
    Add(1, 1000, "", 0, 2);
    Add(2, 3000, "", 0, 3);
    Add(0, 3000, "", 0, 4);
    MarkStripState state = State(0, 10000, -1);
    state.splitChannels = true;
    const QImage image = Render(state);
    const ColorTable& colors = Marks().GetColorTable();
    const auto dark = [&](int32_t group) { return MarkColourOf(colors, group, false).rgb(); };
    EXPECT_EQ(image.pixel(100, 10), dark(2));   // the later upper line
    EXPECT_EQ(image.pixel(100, 110), dark(1));  // the all-channel line below
    // Channel 2 sorts after channel 0: its lower line covers the full
    // line below the middle only.
    EXPECT_EQ(image.pixel(300, 10), dark(4));
    EXPECT_EQ(image.pixel(300, 110), dark(3));
}
