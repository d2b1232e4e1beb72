#include "View/ExportPlot.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

// A content that records where it was asked to draw.
class RecordingContent : public ExportContent {
public:
    explicit RecordingContent(ExportContentKind kind) : ExportContent(kind) {}
    bool Draw(QPainter&, const QRect& rect, const ExportDrawContext& context,
              std::string&) override {
        drawnAt = rect;
        metrics = context.metrics;
        return true;
    }
    QRect drawnAt;
    ExportMetrics metrics;
};

std::vector<std::shared_ptr<ExportContent>> Contents(
    std::initializer_list<ExportContentKind> kinds) {
    std::vector<std::shared_ptr<ExportContent>> contents;
    for (ExportContentKind kind : kinds) {
        contents.push_back(std::make_shared<RecordingContent>(kind));
    }
    return contents;
}

TEST(ExportPlot, PixelSizeAndMetricsFollowTheResolution) {
    ExportPlot plot;
    plot.width = plot.height = 80.0;
    plot.resolution = 300;
    EXPECT_EQ(plot.PixelSize(), QSize(944, 944));
    const ExportMetrics image = ExportMetrics::For(300, ExportMode::ImageFile);
    EXPECT_EQ(image.labelFontPixels, 23);   // 2 mm
    EXPECT_EQ(image.penPixels, 2);          // 0.25 mm
    EXPECT_EQ(image.axisStripPixels, 118);  // 10 mm
    const ExportMetrics print = ExportMetrics::For(600, ExportMode::Printer);
    EXPECT_EQ(print.labelFontPixels, 66);   // 8 points
    EXPECT_EQ(print.penPixels, 9);          // 0.4 mm
    EXPECT_EQ(print.axisStripPixels, 472);  // 20 mm
}

// The stack: gap g around and between the contents, the ruler 10 mm, the
// others sharing the rest equally.
TEST(ExportPlot, LayoutStacksTheContentsWithTheirGaps) {
    struct Case {
        ExportMode mode;
        double height;
        double flexible;  // expected height of each flexible content
    };
    const Case kCases[] = {
        {ExportMode::ImageFile, 80.0, (80.0 - 3.0 - 13.0) / 2 - 3.0},
        {ExportMode::Printer, 80.0, (80.0 - 1.0 - 11.0) / 2 - 1.0},
        {ExportMode::ImageFile, 20.0, 1.0},  // too small: clamped, never negative
    };
    for (const Case& c : kCases) {
        ExportPlot plot;
        plot.mode = c.mode;
        plot.width = 100.0;
        plot.height = c.height;
        plot.SetContents(Contents({ExportContentKind::Wave, ExportContentKind::NarrowBand,
                                   ExportContentKind::TimeRuler}));
        plot.Layout();
        const double gap = plot.GapMm();
        const auto& contents = plot.Contents();
        double y = gap;
        for (const auto& content : contents) {
            EXPECT_DOUBLE_EQ(content->x, gap);
            EXPECT_DOUBLE_EQ(content->width, 100.0 - 2 * gap);
            EXPECT_DOUBLE_EQ(content->y, y);
            EXPECT_DOUBLE_EQ(content->height, content->HasFixedHeight() ? 10.0 : c.flexible);
            y += content->height + gap;
        }
    }
}

TEST(ExportPlot, SetContentsReplacesAndDrawPlacesEachContentInDots) {
    ExportPlot plot;
    plot.width = plot.height = 80.0;
    plot.SetContents(Contents({ExportContentKind::Wave, ExportContentKind::TimeRuler}));
    plot.SetContents(Contents({ExportContentKind::Wave, ExportContentKind::TimeRuler}));
    ASSERT_EQ(plot.Contents().size(), 2u) << "going back and forth repeats nothing";
    plot.Layout();
    QImage image(plot.PixelSize(), QImage::Format_RGB32);
    QPainter painter(&image);
    std::string error;
    ASSERT_TRUE(plot.Draw(painter, Scope(0, 100), error));
    const auto& wave = static_cast<const RecordingContent&>(*plot.Contents()[0]);
    // 3 mm at 300 dpi is 35 dots; 77 mm ends at dot 909.
    EXPECT_EQ(wave.drawnAt, QRect(35, 35, 909 - 35, wave.drawnAt.height()));
    EXPECT_EQ(wave.metrics.dotsPerInch, 300);
}

TEST(ExportPlot, SizesOutsideTheBoundsAreRefusedWithAMessage) {
    struct Case {
        double width, height;
        int dpi;
        bool ok;
    };
    const Case kCases[] = {
        {80, 80, 300, true},     {1, 1, 2400, true},
        {0.9, 80, 300, false},   {80, -5, 300, false},
        {10000, 80, 300, false}, {80, 80, 0, false},
        {80, 80, 2401, false},   {9999.9, 9999.9, 1200, false},
        {200, 150, 600, true},   {1, 1, 1, false},
    };
    for (const Case& c : kCases) {
        ExportPlot plot;
        plot.width = c.width;
        plot.height = c.height;
        plot.resolution = c.dpi;
        std::string message;
        EXPECT_EQ(plot.CheckSize(message), c.ok) << c.width << " x " << c.height << " @ " << c.dpi;
        EXPECT_EQ(message.empty(), c.ok);
    }
}

}  // namespace

namespace {

// The layout editor's edits: a move restacks with the heights kept; a
// resize trades height with the neighbour across the edge, down to 1 mm.
TEST(ExportPlot, LayoutEditsMoveAndResizeInMillimetres) {
    ExportPlot plot;
    plot.width = 100.0;
    plot.height = 100.0;
    plot.SetContents(Contents({ExportContentKind::Wave, ExportContentKind::NarrowBand,
                               ExportContentKind::Power, ExportContentKind::TimeRuler}));
    plot.Layout();
    const double h = plot.Contents()[0]->height;
    plot.ResizeContent(0, false, 10.0);
    EXPECT_DOUBLE_EQ(plot.Contents()[0]->height, h + 10.0);
    EXPECT_DOUBLE_EQ(plot.Contents()[1]->height, h - 10.0);
    EXPECT_DOUBLE_EQ(plot.Contents()[1]->y, 3.0 + h + 10.0 + 3.0);
    plot.ResizeContent(1, true, -100.0);  // the top edge far up: wave keeps 1 mm
    EXPECT_DOUBLE_EQ(plot.Contents()[0]->height, 1.0);
    plot.ResizeContent(2, false, 5.0);  // the ruler below does not give
    EXPECT_DOUBLE_EQ(plot.Contents()[2]->height, h);
    plot.ResizeContent(3, true, 5.0);  // nor is it resized
    EXPECT_DOUBLE_EQ(plot.Contents()[3]->height, 10.0);

    const ExportContent* power = plot.Contents()[2].get();
    plot.MoveContent(2, 0);
    EXPECT_EQ(plot.Contents()[0].get(), power);
    EXPECT_DOUBLE_EQ(power->y, 3.0);
    EXPECT_DOUBLE_EQ(plot.Contents()[1]->y, 3.0 + h + 3.0);
    plot.MoveContent(0, 9);  // out of range: nothing
    EXPECT_EQ(plot.Contents()[0].get(), power);
}

}  // namespace
