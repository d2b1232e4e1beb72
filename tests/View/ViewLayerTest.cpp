#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Wave/Wave.h"
#include "View/AnalysisPages.h"
#include "View/ViewColor.h"
#include "View/ViewLayer.h"
#include "View/ViewTestSupport.h"
#include "View/WaveDrawer.h"
#include "View/WaveLayers.h"

namespace {

// A layer that logs what reaches it and takes the events it is told to.
struct Log {
    std::vector<std::string> entries;
};
class RecordingLayer : public TViewLayer {
public:
    RecordingLayer(Log& log, std::string name, bool takes, bool clears = false)
        : log(log), name(std::move(name)), takes(takes), clears(clears) {}
    void Draw(QPainter&, const QRect&, const ViewContext&, bool& c) override {
        log.entries.push_back(name + ".draw");
        if (clears) {
            c = false;
        }
    }
    void DrawOverlay(QPainter&, const QRect&, const ViewContext&) override {
        log.entries.push_back(name + ".overlay");
    }
    bool MouseDown(MouseButton, const ShiftState&, const QRect&, int, int) override {
        return Note("down");
    }
    bool MouseMove(const ShiftState&, int, int, const QRect&) override { return Note("move"); }
    bool MouseUp(MouseButton, const ShiftState&, const QRect&, int, int) override {
        return Note("up");
    }
    bool Click(int, int, const QRect&) override { return Note("click"); }
    bool DblClick(int, int, const QRect&) override { return Note("dbl"); }

private:
    bool Note(const char* what) {
        log.entries.push_back(name + "." + what);
        return takes;
    }
    Log& log;
    std::string name;
    bool takes;
    bool clears;
};

std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& e : v) {
        s += (s.empty() ? "" : " ") + e;
    }
    return s;
}

struct SoundFixture {
    Wave wave;
    explicit SoundFixture(uint32_t frames = 11025, uint16_t channels = 1) {
        viewtest::EnsureApplication();
        viewtest::SetSamples(wave, channels, 11025, std::vector<int16_t>(frames * channels, 0));
        wave.DisplayScope().Assign(Scope(0, frames));
    }
};

}  // namespace

// Layers draw bottom to top, overlays after every cached layer; a layer
// that has nothing to show stops the drawing and the view is the face
// colour.
TEST(ViewLayerControl, RendersBottomToTopAndStopsOnAClearedContinue) {
    SoundFixture f;
    struct Case {
        const char* name;
        int clearing;  // index of the layer that clears, -1 none
        const char* expected;
        bool shown;
    };
    const Case kCases[] = {
        {"all drawn", -1, "a.draw b.draw c.draw a.overlay b.overlay c.overlay", true},
        {"first clears", 0, "a.draw", false},
        {"middle clears", 1, "a.draw b.draw", false},
    };
    for (const Case& c : kCases) {
        Log log;
        TViewLayerControl control(&f.wave, nullptr, false);
        for (int i = 0; i < 3; ++i) {
            control.AddLayer(std::make_unique<RecordingLayer>(log, std::string(1, char('a' + i)),
                                                              false, i == c.clearing));
        }
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        QPainter painter(&image);
        ViewContext context = control.Context();
        context.metrics.style.faceColour = QColor(1, 2, 3);
        EXPECT_EQ(control.Render(painter, image.rect(), context), c.shown) << c.name;
        painter.end();
        EXPECT_EQ(Joined(log.entries), c.expected) << c.name;
        EXPECT_EQ(image.pixel(20, 15) == QColor(1, 2, 3).rgb(), !c.shown) << c.name;
    }
}

// MouseDown goes bottom up, the other events top down; the first layer
// that takes one ends the offer; an event layer takes everything alone.
TEST(ViewLayerControl, RoutesMouseEventsByTheirOwnOrder) {
    SoundFixture f;
    struct Case {
        const char* name;
        bool takes[3];
        bool eventLayer;
        const char* expected;
    };
    const Case kCases[] = {
        {"none takes",
         {false, false, false},
         false,
         "a.down b.down c.down c.move b.move a.move c.click b.click a.click c.up b.up a.up "
         "c.dbl b.dbl a.dbl"},
        {"middle takes",
         {false, true, false},
         false,
         "a.down b.down c.move b.move c.click b.click c.up b.up c.dbl b.dbl"},
        {"bottom takes",
         {true, false, false},
         false,
         "a.down c.move b.move a.move c.click b.click a.click c.up b.up a.up c.dbl b.dbl a.dbl"},
        {"event layer", {false, false, false}, true, "e.down e.move e.click e.up e.dbl"},
    };
    for (const Case& c : kCases) {
        Log log;
        TViewLayerControl control(&f.wave, nullptr, false);
        for (int i = 0; i < 3; ++i) {
            control.AddLayer(
                std::make_unique<RecordingLayer>(log, std::string(1, char('a' + i)), c.takes[i]));
        }
        if (c.eventLayer) {
            control.SetEventLayer(
                control.AddLayer(std::make_unique<RecordingLayer>(log, "e", false)));
        }
        control.SetClientRect(QRect(0, 0, 100, 50));
        control.MouseDown(MouseButton::Left, {}, 5, 5);
        control.MouseMove({}, 6, 6);
        control.Click(6, 6);
        control.MouseUp(MouseButton::Left, {}, 6, 6);
        control.DblClick(6, 6);
        EXPECT_EQ(Joined(log.entries), c.expected) << c.name;
    }
}

// The hint's time comes from x over the display (in 64 bits: a long
// display times a wide box), is rounded, and nothing is shown beyond the
// end of the sound.
TEST(ViewLayerControl, HintTimeFromThePointerAndNoneBeyondTheSound) {
    SoundFixture f(11025);
    TViewLayerControl control(&f.wave, nullptr, false);
    control.SetClientRect(QRect(0, 0, 1000, 100));
    struct Case {
        const char* name;
        Scope display;
        int x;
        double timeMs;
        bool shown;
        const char* text;
    };
    const Case kCases[] = {
        {"from x", Scope(0, 11025), 500, -1, true, "500[ms]  t"},
        {"rounded", Scope(0, 11025), 1, -1, true, "1[ms]  t"},
        {"given time", Scope(0, 11025), 500, 123.5, true, "124[ms]  t"},
        {"beyond the end", Scope(5512, 11025), 600, -1, false, ""},
    };
    for (const Case& c : kCases) {
        control.HideHint();
        f.wave.DisplayScope().Assign(c.display);
        control.ShowHint("t", c.x, c.timeMs, Qt::yellow, true, 0);
        EXPECT_EQ(control.Hint().visible, c.shown) << c.name;
        if (c.shown) {
            EXPECT_EQ(control.Hint().text.toStdString(), c.text) << c.name;
        }
    }
}

// Positions of a sound of no frames place nothing (a mark set loaded for
// another sound), an empty display places nothing, and the products of
// long sounds and wide plots do not wrap.
TEST(PositionPixel, GuardsEmptySoundsAndComputesIn64Bits) {
    struct Case {
        const char* name;
        uint32_t position;
        Scope display;
        uint32_t frames;
        int width;
        std::optional<int> expected;
    };
    const uint32_t tenMinutes = 48000u * 600;
    const Case kCases[] = {
        {"no frames", 100, Scope(0, 1000), 0, 500, std::nullopt},
        {"empty display", 100, Scope(0, 0), 1000, 500, std::nullopt},
        {"no width", 100, Scope(0, 1000), 1000, 0, std::nullopt},
        {"middle", 500, Scope(0, 1000), 1000, 500, 250},
        {"left of the display", 0, Scope(100, 1000), 2000, 1000, -100},
        {"ten minutes", tenMinutes - 1, Scope(0, tenMinutes), tenMinutes, 3000, 2999},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(PositionPixel(c.position, c.display, c.frames, c.width), c.expected) << c.name;
    }
}

TEST(ViewColor, IndexesOutsideTheTableTakeEntryZero) {
    const uint32_t table[] = {0x111111, 0x222222, 0x333333};
    EXPECT_EQ(ColorAt(table, 2), 0x333333u);
    EXPECT_EQ(ColorAt(table, 3), 0x111111u);
    EXPECT_EQ(ColorAt(table, -1), 0x111111u);
    EXPECT_EQ(ColorAt(table, 1LL << 40), 0x111111u);
}

TEST(TruncToInt, SaturatesAndMapsNaNToZero) {
    EXPECT_EQ(TruncToInt(-2.7), -2);
    EXPECT_EQ(TruncToInt(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(TruncToInt(-1e300), std::numeric_limits<int>::min());
    EXPECT_EQ(TruncToInt(std::nan("")), 0);
}

// The cursor layer: the selection's columns of a long display (positions x
// width past 2^32), the cursor line, and the active channel's half in the
// waveform view.
TEST(TCursorLayer, SelectionColumnsAndBands) {
    struct Case {
        const char* name;
        Scope display;
        Scope selection;
        int channels;
        int active;
        bool waveView;
        std::optional<TCursorLayer::Geometry> expected;
    };
    const uint32_t big = 48000u * 600;
    const Case kCases[] = {
        {"selection", Scope(0, 1000), Scope(250, 500), 1, 0, false,
         TCursorLayer::Geometry{16, 100, 250, 749, false}},
        {"cursor", Scope(0, 1000), Scope(100, 0), 1, 0, false,
         TCursorLayer::Geometry{16, 100, 100, 100, true}},
        {"past the display end", Scope(0, 1000), Scope(900, 500), 1, 0, false,
         TCursorLayer::Geometry{16, 100, 900, 999, false}},
        {"outside", Scope(0, 1000), Scope(2000, 5), 1, 0, false, std::nullopt},
        {"long display", Scope(0, big), Scope(big / 2, big / 4), 1, 0, false,
         TCursorLayer::Geometry{16, 100, 500, 749, false}},
        {"stereo, channel 2", Scope(0, 1000), Scope(0, 1000), 2, 2, true,
         TCursorLayer::Geometry{50, 84, 0, 999, false}},
    };
    for (const Case& c : kCases) {
        ViewContext context;
        context.state.display = c.display;
        context.state.selection = c.selection;
        context.state.channels = c.channels;
        context.state.activeChannel = c.active;
        context.rulerHeight = 16;
        context.waveView = c.waveView;
        const auto g = TCursorLayer::Layout(QRect(0, 0, 1000, 100), context);
        ASSERT_EQ(g.has_value(), c.expected.has_value()) << c.name;
        if (g) {
            EXPECT_EQ(g->top, c.expected->top) << c.name;
            EXPECT_EQ(g->bottom, c.expected->bottom) << c.name;
            EXPECT_EQ(g->left, c.expected->left) << c.name;
            EXPECT_EQ(g->right, c.expected->right) << c.name;
            EXPECT_EQ(g->cursor, c.expected->cursor) << c.name;
        }
    }
}

// A page of a stereo sound with both channels selected shows the face
// colour on every analysis page, while the waveform page shows both
// channels; a 0-width page draws nothing and does not fail.
TEST(ViewPage, StereoWithBothChannelsIsFaceColouredOnAnalysisPages) {
    SoundFixture f(11025, 2);
    f.wave.SetActiveChannel(0);
    TWaveDrawer drawer(f.wave);
    PageSources sources;
    sources.wave = &f.wave;
    sources.drawer = &drawer;
    ViewMetrics metrics;
    metrics.style.faceColour = QColor(10, 20, 30);
    for (AnalysisPageKind kind : {AnalysisPageKind::NarrowBand, AnalysisPageKind::Power,
                                  AnalysisPageKind::FZero, AnalysisPageKind::Formant}) {
        ViewPage page(kind, sources);
        QImage image(300, 100, QImage::Format_RGB32);
        QPainter painter(&image);
        page.Render(painter, image.rect(), metrics);
        painter.end();
        EXPECT_EQ(image.pixel(200, 50), QColor(10, 20, 30).rgb()) << int(kind);
        QImage empty(43, 100, QImage::Format_RGB32);
        QPainter p2(&empty);
        page.Render(p2, empty.rect(), metrics);
    }
    ViewPage wave(AnalysisPageKind::Wave, sources);
    QImage image(300, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    wave.Render(painter, image.rect(), metrics);
    painter.end();
    EXPECT_NE(image.pixel(200, 50), QColor(10, 20, 30).rgb());
}
