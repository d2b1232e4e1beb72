#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <string>
#include <vector>

#include "View/AxisDrawer.h"
#include "View/ViewAxes.h"
#include "View/ViewScale.h"
#include "View/ViewTestSupport.h"

namespace {

struct ScaleCase {
    const char* name;
    bool log;
    double min, max;
    int pixels;
    double value;
    int pixel;
};

const ScaleCase kScaleCases[] = {
    {"linear middle", false, 0, 100, 200, 50, 100},
    {"linear rounds half up", false, 0, 3, 10, 1, 3},  // 3.33 + 0.5
    {"linear below range truncates toward zero", false, 10, 20, 100, 5, -49},
    {"linear empty range maps to 0", false, 7, 7, 100, 7, 0},
    {"log decade middle", true, 10, 1000, 200, 100, 100},
    {"log lower end", true, 60, 450, 300, 60, 0},
    {"log upper end", true, 60, 450, 300, 450, 300},
    {"log min equal max maps to 0", true, 100, 100, 300, 100, 0},
    {"log min 0 maps to 0", true, 0, 100, 300, 10, 0},
    {"log value 0 maps to 0", true, 1, 100, 300, 0, 0},
};

TEST(ViewScaleTest, ValueToPixelTable) {
    for (const ScaleCase& c : kScaleCases) {
        ViewLinearScale linear;
        ViewLogScale logScale;
        ViewScale& scale = c.log ? static_cast<ViewScale&>(logScale) : linear;
        scale.SetMin(c.min);
        scale.SetMax(c.max);
        scale.SetPixels(c.pixels);
        EXPECT_EQ(scale.ValueToPixel(c.value), c.pixel) << c.name;
    }
}

TEST(ViewScaleTest, PixelToValueInvertsValueToPixel) {
    ViewLogScale logScale;
    logScale.SetMin(60);
    logScale.SetMax(4000);
    logScale.SetPixels(250);
    ViewLinearScale linear;
    linear.SetMin(-32768);
    linear.SetMax(32767);
    linear.SetPixels(400);
    for (int p = 0; p <= 250; p += 10) {
        EXPECT_EQ(logScale.ValueToPixel(logScale.PixelToValue(p)), p) << "log pixel " << p;
    }
    for (int p = 0; p <= 400; p += 10) {
        EXPECT_EQ(linear.ValueToPixel(linear.PixelToValue(p)), p) << "linear pixel " << p;
    }
}

struct TickExpect {
    double value;
    int length;
    std::string label;  // "" for an unlabelled tick
};

struct AxisCase {
    const char* name;
    double low, high, rate;
    bool log;
    std::vector<TickExpect> ticks;  // in drawing order
};

// The F0 and formant axis in a strip of 43 × 300 pixels.
const AxisCase kAxisCases[] = {
    {"linear F0 60..450 Hz",
     60,
     450,
     16000,
     false,
     {{100, 4, ""}, {200, 3, "200"}, {300, 4, ""}, {400, 3, "400"}}},
    {"log F0 60..450 Hz",
     60,
     450,
     16000,
     true,
     {{90, 4, ""},
      {80, 4, ""},
      {70, 4, ""},
      {100, 3, "100"},
      {200, 4, ""},
      {300, 4, ""},
      {400, 4, ""}}},
    // Inside one decade: of the values below the first decade (1000 Hz)
    // only those below the maximum are ticks; 500 … 900 are not.
    {"log band inside one decade 150..450 Hz",
     150,
     450,
     16000,
     true,
     {{400, 4, ""}, {300, 4, ""}, {200, 4, ""}}},
    {"log 60..1200 Hz labels 100 and 500",
     60,
     1200,
     16000,
     true,
     {{90, 4, ""},
      {80, 4, ""},
      {70, 4, ""},
      {100, 3, "100"},
      {200, 4, ""},
      {300, 4, ""},
      {400, 4, ""},
      {500, 3, "500"},
      {600, 4, ""},
      {700, 4, ""},
      {800, 4, ""},
      {900, 4, ""},
      {1000, 3, "1000"}}},
    {"log from 0 starts at 1 Hz, 1 has no label",
     0,
     25,
     16000,
     true,
     {{1, 3, ""},
      {2, 4, ""},
      {3, 4, ""},
      {4, 4, ""},
      {5, 3, "5"},
      {6, 4, ""},
      {7, 4, ""},
      {8, 4, ""},
      {9, 4, ""},
      {10, 3, "10"},
      {20, 4, ""}}},
    {"linear wide band steps 500",
     0,
     3000,
     16000,
     false,
     {{0, 3, ""},
      {500, 4, ""},
      {1000, 3, "1000"},
      {1500, 4, ""},
      {2000, 3, "2000"},
      {2500, 4, ""}}},
    {"formant 4500 Hz at 8 kHz ends at 4000",
     0,
     4500,
     8000,
     false,
     {{0, 3, ""},
      {500, 4, ""},
      {1000, 3, "1000"},
      {1500, 4, ""},
      {2000, 3, "2000"},
      {2500, 4, ""},
      {3000, 3, "3000"},
      {3500, 4, ""}}},
    {"equal ends draw nothing", 500, 500, 16000, false, {}},
    {"equal log ends draw nothing", 500, 500, 16000, true, {}},
};

TEST(AxisDrawerTest, FrequencyAxisTickTable) {
    viewtest::EnsureApplication();
    const QRect rect(0, 0, 43, 300);
    for (const AxisCase& c : kAxisCases) {
        const AxisDrawer axis = FrequencyAxisDrawer(c.low, c.high, c.rate, c.log, ViewPaintStyle());
        const std::vector<AxisTick> ticks = axis.Ticks(rect);
        ASSERT_EQ(ticks.size(), c.ticks.size()) << c.name;
        for (size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_NEAR(ticks[i].value, c.ticks[i].value, 1e-6) << c.name << " tick " << i;
            EXPECT_EQ(ticks[i].length, c.ticks[i].length) << c.name << " tick " << i;
            EXPECT_EQ(ticks[i].label, c.ticks[i].label) << c.name << " tick " << i;
            // Reversed vertical axis: values grow upwards from the bottom,
            // less the pen width; the ticks point left from 3 pixels inside
            // the right edge.
            ViewLinearScale linear;
            ViewLogScale logScale;
            ViewScale& scale = c.log ? static_cast<ViewScale&>(logScale) : linear;
            scale.SetMin(axis.GetMin());
            scale.SetMax(axis.GetMax());
            scale.SetPixels(300);
            EXPECT_EQ(ticks[i].position, 300 - scale.ValueToPixel(c.ticks[i].value) - 1)
                << c.name << " tick " << i;
            EXPECT_EQ(ticks[i].line.y1(), ticks[i].position) << c.name;
            EXPECT_EQ(ticks[i].line.x2(), 43 - 3 - 1) << c.name;
            EXPECT_EQ(ticks[i].line.x1(), 43 - 3 - ticks[i].length) << c.name;
        }
    }
}

struct SettingsCase {
    const char* name;
    bool log;
    double min, max, step;
};

const SettingsCase kUndrawable[] = {
    {"linear step 0", false, 0, 100, 0},
    {"linear negative step", false, 0, 100, -5},
    {"log minimum 0", true, 0, 100, 10},
    {"log negative minimum", true, -10, 100, 10},
    {"log base 1", true, 1, 100, 1},
    {"log base below 1", true, 1, 100, 0.5},
    {"log minimum equals maximum", true, 100, 100, 10},
    {"inverted range", false, 100, 0, 10},
};

TEST(AxisDrawerTest, UndrawableSettingsDrawNothingAndReturn) {
    viewtest::EnsureApplication();
    QImage image(200, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (const SettingsCase& c : kUndrawable) {
        AxisDrawer axis;
        axis.SetLog(c.log);
        axis.SetRange(c.min, c.max);
        axis.SetStep(c.step);
        axis.SetTitle("title");
        EXPECT_FALSE(axis.CanDraw()) << c.name;
        EXPECT_TRUE(axis.Ticks(image.rect()).empty()) << c.name;
        EXPECT_TRUE(axis.GridLines(image.rect()).empty()) << c.name;
        QPainter painter(&image);
        axis.DrawAxis(painter, image.rect());
        axis.DrawGrid(painter, image.rect());
    }
    EXPECT_EQ(image.pixel(100, 25) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(AxisDrawerTest, LinearTicksSkipMaximumAndCountFromZero) {
    viewtest::EnsureApplication();
    AxisDrawer axis;
    axis.SetRange(-250, 300);
    axis.SetStep(100);
    axis.SetLabelEvery(2);
    axis.SetMinorLength(2);
    axis.SetMajorLength(6);
    const std::vector<AxisTick> ticks = axis.Ticks(QRect(0, 0, 550, 30));
    const std::vector<std::pair<double, std::string>> expected = {
        {-200, "-200"}, {-100, ""}, {0, "0"}, {100, ""}, {200, "200"}};
    ASSERT_EQ(ticks.size(), expected.size());
    for (size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i].value, expected[i].first);
        EXPECT_EQ(ticks[i].label, expected[i].second);
        EXPECT_EQ(ticks[i].position, static_cast<int>(ticks[i].value + 250));
        // Position 0: hanging from the top edge.
        EXPECT_EQ(ticks[i].line.y1(), 0);
        EXPECT_EQ(ticks[i].line.y2(), ticks[i].length - 1);
    }
}

TEST(AxisDrawerTest, HiddenClippedLabelsKeepTheirTicks) {
    viewtest::EnsureApplication();
    AxisDrawer axis;
    axis.SetRange(0, 1000);
    axis.SetStep(100);
    axis.SetLabelEvery(1);
    axis.SetHideClippedLabels(true);
    axis.SetPosition(AxisDrawer::Bottom);
    const std::vector<AxisTick> ticks = axis.Ticks(QRect(0, 0, 200, 40));
    ASSERT_EQ(ticks.size(), 10u);
    EXPECT_TRUE(ticks[0].labelRect.isNull()) << "label of 0 would start left of the rectangle";
    EXPECT_FALSE(ticks[5].labelRect.isNull());
    for (const AxisTick& tick : ticks) {
        if (!tick.labelRect.isNull()) {
            EXPECT_GE(tick.labelRect.left(), 0);
            EXPECT_LT(tick.labelRect.left() + tick.labelRect.width(), 200);
            // Far edge: the label stands above the tick.
            EXPECT_LE(tick.labelRect.bottom(), 40 - tick.length - 1);
        }
    }
}

struct GridCase {
    const char* name;
    bool log;
    double min, max, step;
    int labelEvery;
    std::vector<std::pair<double, bool>> lines;  // value, dotted
};

const GridCase kGridCases[] = {
    {"linear F0 grid 60..450", false, 60, 450, 100, 2, {{200, false}, {400, false}}},
    {"linear grid skips the minimum", false, 0, 450, 100, 2, {{200, false}, {400, false}}},
    {"log F0 grid 60..450",
     true,
     60,
     450,
     10,
     5,
     {{90, true}, {80, true}, {70, true}, {100, false}, {200, true}, {300, true}, {400, true}}},
    {"log grid skips a decade equal to the minimum",
     true,
     100,
     2500,
     10,
     5,
     {{1000, false}, {2000, true}}},
    {"log grid inside one decade", true, 150, 450, 10, 5, {{400, true}, {300, true}, {200, true}}},
};

TEST(AxisDrawerTest, GridTable) {
    viewtest::EnsureApplication();
    for (const GridCase& c : kGridCases) {
        AxisDrawer axis;
        axis.SetLog(c.log);
        axis.SetRange(c.min, c.max);
        axis.SetStep(c.step);
        axis.SetLabelEvery(c.labelEvery);
        axis.SetPosition(AxisDrawer::Right);
        axis.SetReversed(true);
        const std::vector<AxisGridLine> lines = axis.GridLines(QRect(0, 0, 500, 300));
        ASSERT_EQ(lines.size(), c.lines.size()) << c.name;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_NEAR(lines[i].value, c.lines[i].first, 1e-6) << c.name << " line " << i;
            EXPECT_EQ(lines[i].dotted, c.lines[i].second) << c.name << " line " << i;
            EXPECT_EQ(lines[i].line.x1(), 1) << c.name;
            EXPECT_EQ(lines[i].line.x2(), 500 - 2) << c.name;
        }
    }
}

struct RulerCase {
    const char* name;
    double displayMs;
    bool drawn;
    bool milliseconds;
    double stepMs;
    int tickCount;
    std::vector<std::string> labels;
};

const RulerCase kRulerCases[] = {
    {"1000 ms",
     1000,
     true,
     true,
     10,
     99,
     {"100", "200", "300", "400", "500", "600", "700", "800", "900"}},
    {"1300 ms", 1300, true, false, 100, 12, {"1"}},
    {"50 ms", 50, true, true, 1, 49, {"10", "20", "30", "40"}},
    {"1200 ms stays in milliseconds",
     1200,
     true,
     true,
     10,
     119,
     {"100", "200", "300", "400", "500", "600", "700", "800", "900", "1000", "1100"}},
    {"one hour", 3600000, true, false, 100000, 35, {"1000", "2000", "3000"}},
    {"below 1 ms: background only", 0.5, false, false, 0, 0, {}},
};

TEST(TimeRulerTest, LayoutTable) {
    for (const RulerCase& c : kRulerCases) {
        const TimeRulerLayout layout = LayoutTimeRuler(c.displayMs, 0, 1000);
        EXPECT_EQ(layout.drawn, c.drawn) << c.name;
        if (!c.drawn) {
            EXPECT_TRUE(layout.ticks.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(layout.milliseconds, c.milliseconds) << c.name;
        EXPECT_EQ(layout.unit, c.milliseconds ? "(ミリ秒)" : "(秒)") << c.name;
        EXPECT_DOUBLE_EQ(layout.stepMs, c.stepMs) << c.name;
        ASSERT_EQ(static_cast<int>(layout.ticks.size()), c.tickCount) << c.name;
        std::vector<std::string> labels;
        for (const TimeRulerTick& tick : layout.ticks) {
            EXPECT_EQ(tick.length, tick.index % 10 == 0 ? 8 : 5) << c.name;
            if (!tick.label.empty()) {
                labels.push_back(tick.label);
            }
        }
        EXPECT_EQ(labels, c.labels) << c.name;
    }
}

TEST(TimeRulerTest, TickPositionsAccumulateTheSpacing) {
    const TimeRulerLayout layout = LayoutTimeRuler(1000, 43, 997);
    ASSERT_EQ(layout.ticks.size(), 99u);
    double x = 43;
    for (const TimeRulerTick& tick : layout.ticks) {
        x += 997.0 * 10 / 1000;
        EXPECT_EQ(tick.x, static_cast<int>(x)) << "tick " << tick.index;
    }
}

// Columns of a strip's text rows that hold any pixel other than the face.
int InkedColumns(const QImage& image, int left, int right, QRgb face) {
    int inked = 0;
    for (int x = std::max(0, left); x < right; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != face) {
                ++inked;
                break;
            }
        }
    }
    return inked;
}

TEST(TimeRulerTest, NoLabelRunsIntoTheUnitAtTheRightEnd) {
    viewtest::EnsureApplication();
    // Widths and spans where the last labelled tick falls just left of the
    // unit: 1100 ms of 1150 shown, 6 s of 6.28, and the same at other widths.
    const struct {
        double displayMs;
        int width;
    } cases[] = {{1150, 470}, {1190, 700}, {6283, 470}, {6100, 300}, {1000, 400}};
    ViewPaintStyle style;
    for (const auto& c : cases) {
        QImage image(c.width, 24, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            DrawTimeRuler(painter, image.rect(), c.displayMs, false, style);
        }
        const QFontMetrics metrics(style.Font(8));
        const TimeRulerLayout layout = LayoutTimeRuler(c.displayMs, 0, c.width);
        const int unitLeft =
            c.width - metrics.horizontalAdvance(QString::fromStdString(layout.unit));
        // The text rows only (below the ticks' reach of 3 + 8 pixels), in
        // the gap of a space before the unit: nothing drawn.
        const QImage text = image.copy(0, 12, c.width, 12);
        const int gap = metrics.horizontalAdvance(' ');
        EXPECT_EQ(InkedColumns(text, unitLeft - gap, unitLeft - 1, style.faceColour.rgb()), 0)
            << c.displayMs << " ms over " << c.width << " pixels";
        // The labels further left are still drawn.
        EXPECT_GT(InkedColumns(text, 0, unitLeft - gap, style.faceColour.rgb()), 0)
            << c.displayMs << " ms over " << c.width << " pixels";
    }
}

struct AmplitudeCase {
    const char* name;
    int height;
    int channels;
    int top, bottom;
    std::vector<std::string> labels;  // per channel, top to bottom order of generation
    int unlabelled;
};

const AmplitudeCase kAmplitudeCases[] = {
    {"90-pixel band: only 0", 90, 1, 32767, -32768, {"0"}, 0},
    {"100-pixel band",
     100,
     1,
     32767,
     -32768,
     {"0", "10000", "-10000", "20000", "-20000", "30000", "-30000"},
     6},
    {"two channels of 96 pixels: only 0 twice", 192, 2, 32767, -32768, {"0", "0"}, 0},
    {"equal limits: nothing", 200, 1, 1000, 1000, {}, 0},
    {"inverted limits: nothing", 200, 1, -1000, 1000, {}, 0},
};

TEST(AmplitudeAxisTest, LayoutTable) {
    for (const AmplitudeCase& c : kAmplitudeCases) {
        const auto ticks =
            LayoutAmplitudeAxis(QRect(0, 16, 43, c.height), c.channels, c.top, c.bottom);
        std::vector<std::string> labels;
        int unlabelled = 0;
        for (const AmplitudeTick& tick : ticks) {
            if (tick.label.empty()) {
                ++unlabelled;
            } else {
                labels.push_back(tick.label);
            }
        }
        EXPECT_EQ(labels, c.labels) << c.name;
        EXPECT_EQ(unlabelled, c.unlabelled) << c.name;
    }
}

TEST(AmplitudeAxisTest, TicksMapValuesLikeTheBand) {
    const QRect rect(0, 16, 43, 400);
    const auto ticks = LayoutAmplitudeAxis(rect, 1, 32767, -32767);
    for (const AmplitudeTick& tick : ticks) {
        if (tick.label == "30000") {
            // 30000 of 32767 above the middle of a 400-pixel band.
            EXPECT_NEAR(tick.y, 16 + 200 - 30000.0 * 200 / 32767, 1.0);
        }
        if (tick.label == "-30000") {
            EXPECT_NEAR(tick.y, 16 + 200 + 30000.0 * 200 / 32767, 1.0);
        }
    }
}

struct PowerCase {
    const char* name;
    double maxDb;
    std::vector<int> values;
};

const PowerCase kPowerCases[] = {
    {"90 dB", 90, {20, 40, 60, 80}},
    {"100 dB: no 100 label", 100, {20, 40, 60, 80}},
    {"0 dB: nothing", 0, {}},
};

TEST(PowerAxisTest, LayoutTable) {
    for (const PowerCase& c : kPowerCases) {
        std::vector<int> values;
        for (const PowerTick& tick : LayoutPowerAxis(200, c.maxDb)) {
            values.push_back(tick.value);
            EXPECT_EQ(tick.y, static_cast<int>(200 - tick.value * 200 / c.maxDb)) << c.name;
        }
        EXPECT_EQ(values, c.values) << c.name;
    }
}

}  // namespace
