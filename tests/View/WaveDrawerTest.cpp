#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "Engine/Wave/Wave.h"
#include "View/ViewColor.h"
#include "View/ViewTestSupport.h"
#include "View/WaveDrawer.h"

namespace {

std::vector<int16_t> Noise(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(-30000, 30000);
    std::vector<int16_t> samples(count);
    for (auto& s : samples) {
        s = static_cast<int16_t>(value(random));
    }
    return samples;
}

ColumnPair DirectExtremes(const std::vector<int16_t>& mono, uint64_t first, uint64_t last) {
    ColumnPair pair{mono[first], mono[first]};
    for (uint64_t f = first; f < last; ++f) {
        pair.min = std::min<int32_t>(pair.min, mono[f]);
        pair.max = std::max<int32_t>(pair.max, mono[f]);
    }
    return pair;
}

struct ColumnCase {
    const char* name;
    uint32_t start, length;
    int width;
    bool fromPeaks;
};

const ColumnCase kColumnCases[] = {
    {"1,000,000 frames in 1000 columns use the peaks", 0, 1000000, 1000, true},
    {"100,000 frames in 1000 columns use the samples", 0, 100000, 1000, false},
    {"256 frames per column use the samples", 1000, 256000, 1000, false},
    {"257 frames per column use the peaks", 1000, 257 * 1000, 1000, true},
    {"unaligned start, odd width, peaks", 12345, 900001, 733, true},
    {"display past the end of the sound", 1100000, 400000, 500, true},
};

TEST(WaveDrawerTest, ColumnsEqualDirectExtremesOverTheirFrames) {
    Wave wave;
    const std::vector<int16_t> samples = Noise(1200000, 11);
    viewtest::SetSamples(wave, 1, 44100, samples);
    TWaveDrawer drawer(wave);
    for (const ColumnCase& c : kColumnCases) {
        const Scope display(c.start, c.length);
        const std::vector<ColumnPair>& columns = drawer.Columns(1, display, c.width);
        const uint64_t end = std::min<uint64_t>(display.GetEnd(), samples.size());
        size_t expectedColumns = 0;
        for (int x = 0; x < c.width; ++x) {
            if (TWaveDrawer::ColumnFrames(display, c.width, x).first < end) {
                ++expectedColumns;
            }
        }
        ASSERT_EQ(columns.size(), expectedColumns) << c.name;
        for (size_t x = 0; x < columns.size(); ++x) {
            auto [first, last] = TWaveDrawer::ColumnFrames(display, c.width, static_cast<int>(x));
            last = std::min(last, end);
            if (c.fromPeaks) {
                // Whole blocks of the cache cover the column.
                first = first / 64 * 64;
                last = std::min<uint64_t>((last + 63) / 64 * 64, samples.size());
            }
            const ColumnPair want = DirectExtremes(samples, first, last);
            ASSERT_EQ(columns[x].min, want.min) << c.name << " column " << x;
            ASSERT_EQ(columns[x].max, want.max) << c.name << " column " << x;
        }
    }
}

TEST(WaveDrawerTest, SingleSampleClicksShowAtEveryZoom) {
    // Silence with one-sample clicks at irregular places; at every zoom
    // each click must appear in the column that holds it.
    Wave wave;
    std::vector<int16_t> samples(2000000, 0);
    std::vector<uint32_t> clicks;
    for (uint32_t f = 777; f < samples.size(); f += 99991) {
        samples[f] = 25000;
        clicks.push_back(f);
    }
    viewtest::SetSamples(wave, 1, 44100, samples);
    TWaveDrawer drawer(wave);
    for (uint32_t length : {2000000u, 1000000u, 300000u, 100000u, 20000u, 3000u}) {
        const int width = 1000;
        const Scope display(0, length);
        const std::vector<ColumnPair>& columns = drawer.Columns(1, display, width);
        for (uint32_t click : clicks) {
            if (click >= length) {
                continue;
            }
            const auto x = static_cast<size_t>(uint64_t{click} * width / length);
            ASSERT_LT(x, columns.size());
            EXPECT_EQ(columns[x].max, 25000)
                << "click " << click << " at display length " << length;
        }
    }
}

struct SelectionCase {
    const char* name;
    uint32_t selStart, selLength;
    uint32_t dispStart, dispLength;
    uint32_t frames;
    int width;
    bool shown;
    int x0, x1;
};

const SelectionCase kSelectionCases[] = {
    {"cursor at the display start", 1000, 0, 1000, 1000, 10000, 500, true, 0, 0},
    {"cursor inside", 1500, 0, 1000, 1000, 10000, 500, true, 250, 250},
    {"cursor at the display end", 2000, 0, 1000, 1000, 10000, 500, true, 500, 500},
    {"cursor left of the display", 999, 0, 1000, 1000, 10000, 500, false, 0, 0},
    {"selection inside", 1200, 200, 1000, 1000, 10000, 500, true, 100, 199},
    {"selection starting left of the display", 100, 1200, 1000, 1000, 10000, 500, true, 0, 149},
    {"selection ending at the display start", 0, 1000, 1000, 1000, 10000, 500, false, 0, 0},
    {"one-frame selection is at least one column", 1500, 1, 1000, 1000, 10000, 500, true, 250, 250},
    {"selection past the sound's end is clipped", 1500, 5000, 1000, 1000, 1800, 500, true, 250,
     399},
    {"empty display", 0, 10, 0, 0, 100, 500, false, 0, 0},
    {"high frame numbers do not wrap", 4000000000u, 100000000u, 3900000000u, 200000000u,
     4294967295u, 1920, true, 960, 1919},
};

TEST(WaveDrawerTest, SelectionColumnsTable) {
    for (const SelectionCase& c : kSelectionCases) {
        const auto columns = TWaveDrawer::SelectionColumns(
            Scope(c.selStart, c.selLength), Scope(c.dispStart, c.dispLength), c.frames, c.width);
        ASSERT_EQ(columns.has_value(), c.shown) << c.name;
        if (columns) {
            EXPECT_EQ(columns->first, c.x0) << c.name;
            EXPECT_EQ(columns->second, c.x1) << c.name;
        }
    }
}

QImage Blank(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TEST(WaveDrawerTest, StereoWithSecondChannelActiveGreysTheFirst) {
    viewtest::EnsureApplication();
    Wave wave;
    viewtest::SetSamples(wave, 2, 16000, Noise(400000, 5));
    wave.SetActiveChannel(2);
    TWaveDrawer drawer(wave);
    drawer.SetLeftColour(0x0000FF);   // red
    drawer.SetRightColour(0xFF0000);  // blue
    QImage image = Blank(400, 201);
    {
        QPainter painter(&image);
        drawer.Draw(painter, image.rect(), Scope(0, 200000));
    }
    const QRgb grey = ColorFromBgr(kGreyBgr).rgb();
    const QRgb blue = ColorFromBgr(0xFF0000).rgb();
    EXPECT_EQ(viewtest::CountColumnsWithColour(image, 0, 400, 0, 100, grey), 400);
    EXPECT_EQ(viewtest::CountColumnsWithColour(image, 0, 400, 0, 100, blue), 0);
    EXPECT_EQ(viewtest::CountColumnsWithColour(image, 0, 400, 100, 201, blue), 400);
    // The lower band gets the odd pixel, and the overlays cover only it.
    EXPECT_EQ(drawer.OverlayBand(), QRect(0, 100, 400, 101));

    const QImage before = image;
    wave.SelectionScope().Assign(Scope(50000, 50000));
    {
        QPainter painter(&image);
        drawer.DrawSelectionOverlay(painter, image.rect(), Scope(0, 200000));
    }
    bool upperChanged = false;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 400; ++x) {
            upperChanged |= image.pixel(x, y) != before.pixel(x, y);
        }
    }
    EXPECT_FALSE(upperChanged);
    EXPECT_NE(image.pixel(150, 150), before.pixel(150, 150));
    // Twice removes it.
    {
        QPainter painter(&image);
        drawer.DrawSelectionOverlay(painter, image.rect(), Scope(0, 200000));
    }
    EXPECT_EQ(image, before);
}

TEST(WaveDrawerTest, CursorAtTheDisplayStartIsOneInvertedLineAtTheLeftEdge) {
    viewtest::EnsureApplication();
    Wave wave;
    viewtest::SetSamples(wave, 1, 16000, std::vector<int16_t>(5000, 0));
    TWaveDrawer drawer(wave);
    QImage image = Blank(300, 100);
    {
        QPainter painter(&image);
        drawer.Draw(painter, image.rect(), Scope(1000, 3000));
    }
    const QImage before = image;
    wave.SelectionScope().Assign(Scope(1000, 0));
    {
        QPainter painter(&image);
        drawer.DrawSelectionOverlay(painter, image.rect(), Scope(1000, 3000));
    }
    for (int x = 0; x < 300; ++x) {
        for (int y = 0; y < 100; y += 7) {
            const bool changed = image.pixel(x, y) != before.pixel(x, y);
            EXPECT_EQ(changed, x == 0) << x << "," << y;
        }
    }
}

TEST(WaveDrawerTest, PlayCursorInvertsOneColumn) {
    viewtest::EnsureApplication();
    Wave wave;
    viewtest::SetSamples(wave, 1, 16000, Noise(50000, 9));
    TWaveDrawer drawer(wave);
    QImage image = Blank(200, 80);
    {
        QPainter painter(&image);
        drawer.Draw(painter, image.rect(), Scope(0, 50000));
    }
    const QImage before = image;
    {
        QPainter painter(&image);
        drawer.DrawCursor(painter, 42);
    }
    EXPECT_EQ(drawer.CursorX(), 42);
    for (int y = 0; y < 80; ++y) {
        EXPECT_EQ(image.pixel(42, y) & 0xFFFFFF, ~before.pixel(42, y) & 0xFFFFFF) << y;
        EXPECT_EQ(image.pixel(41, y), before.pixel(41, y));
    }
}

TEST(WaveDrawerTest, FewerFramesThanPixelsDrawALineThroughEverySample) {
    viewtest::EnsureApplication();
    Wave wave;
    // A rising ramp of 600 frames; 500 frames into 1000 pixels.
    std::vector<int16_t> ramp(600);
    for (size_t i = 0; i < ramp.size(); ++i) {
        ramp[i] = static_cast<int16_t>(i * 50 - 15000);
    }
    viewtest::SetSamples(wave, 1, 16000, ramp);
    TWaveDrawer drawer(wave);
    drawer.SetTopValue(32767);
    drawer.SetBottomValue(-32767);
    QImage image = Blank(1000, 200);
    {
        QPainter painter(&image);
        drawer.Draw(painter, image.rect(), Scope(0, 500));
    }
    // Sample i sits at x = trunc(i · 2 + 0.5) = 2i; the line reaches the
    // right edge through sample 500.
    for (int i = 0; i <= 500; i += 25) {
        const int x = std::min(2 * i, 999);
        const int y = static_cast<int>(std::trunc((ramp[i] - 32767.0) / (-65534.0) * 200 + 0.5));
        EXPECT_EQ(image.pixel(x, std::min(y, 199)) & 0xFFFFFF, 0u) << "sample " << i;
    }
}

struct NothingCase {
    const char* name;
    int top, bottom;
    QRect rect;
    Scope display;
    bool empty;
};

TEST(WaveDrawerTest, UndrawableCasesDrawNothing) {
    viewtest::EnsureApplication();
    const NothingCase cases[] = {
        {"equal limits", 1000, 1000, QRect(0, 0, 100, 50), Scope(0, 1000), false},
        {"inverted limits", -1000, 1000, QRect(0, 0, 100, 50), Scope(0, 1000), false},
        {"zero-width view", 32767, -32767, QRect(0, 0, 0, 50), Scope(0, 1000), false},
        {"empty display", 32767, -32767, QRect(0, 0, 100, 50), Scope(0, 0), false},
        {"display beyond the end", 32767, -32767, QRect(0, 0, 100, 50), Scope(5000, 1000), false},
        {"empty document", 32767, -32767, QRect(0, 0, 100, 50), Scope(0, 1000), true},
    };
    for (const NothingCase& c : cases) {
        Wave wave;
        viewtest::SetSamples(wave, 1, 16000, c.empty ? std::vector<int16_t>{} : Noise(3000, 1));
        TWaveDrawer drawer(wave);
        drawer.SetTopValue(c.top);
        drawer.SetBottomValue(c.bottom);
        QImage image = Blank(100, 50);
        const QImage before = image;
        {
            QPainter painter(&image);
            drawer.Draw(painter, c.rect, c.display, {1, false, true});
        }
        EXPECT_EQ(image, before) << c.name;
    }
}

TEST(WaveDrawerTest, PolygonsAndSpansCoverTheSameColumns) {
    viewtest::EnsureApplication();
    Wave wave;
    viewtest::SetSamples(wave, 1, 16000, Noise(400000, 4));
    TWaveDrawer drawer(wave);
    QImage spans = Blank(300, 100);
    QImage polygon = Blank(300, 100);
    {
        QPainter painter(&spans);
        drawer.Draw(painter, spans.rect(), Scope(0, 400000));
    }
    {
        QPainter painter(&polygon);
        drawer.Draw(painter, polygon.rect(), Scope(0, 400000), {1, true, false});
    }
    EXPECT_EQ(viewtest::CountColumnsWithColour(spans, 0, 300, 0, 100, qRgb(0, 0, 0)), 300);
    EXPECT_EQ(viewtest::CountColumnsWithColour(polygon, 0, 300, 0, 100, qRgb(0, 0, 0)), 300);
}

}  // namespace
