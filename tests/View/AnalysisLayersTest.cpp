#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/Analysis/FZeroPlotObject.h"
#include "Engine/Analysis/FormantAnalyze.h"
#include "Engine/Wave/Wave.h"
#include "Support/TestSupport.h"
#include "View/AnalysisPages.h"
#include "View/FZeroPlot.h"
#include "View/FormantPoints.h"
#include "View/PowerAnalyze.h"
#include "View/PowerCurve.h"
#include "View/ViewTestSupport.h"
#include "View/WaveDrawer.h"

namespace ts = testsupport;
using ts::Quote;

namespace {

constexpr QRgb kRed = 0xFFFF0000;   // voiced
constexpr QRgb kBlue = 0xFF0000FF;  // the power curve

// The F0 page of a sound with its plot drawn off-screen.
struct FZeroPageFixture {
    Wave wave;
    FZeroPlot plot{&wave};
    TWaveDrawer drawer{wave};
    FZeroPointStyle style;
    ViewMetrics metrics;
    std::unique_ptr<ViewPage> page;

    explicit FZeroPageFixture(const std::vector<int16_t>& samples, uint32_t rate = 11025) {
        viewtest::EnsureApplication();
        viewtest::SetSamples(wave, 1, rate, samples);
        wave.DisplayScope().Assign(Scope(0, wave.FrameCount()));
        plot.EnsureLayout(true);
        style.lowHz = 60;
        style.highHz = 450;
        Build();
    }
    void Build() {
        PageSources sources;
        sources.wave = &wave;
        sources.drawer = &drawer;
        sources.fzero = &plot;
        sources.fzeroStyle = style;
        page = std::make_unique<ViewPage>(AnalysisPageKind::FZero, sources);
    }
    // The plot alone, as its paint box shows it.
    QImage RenderPlot(int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        QPainter painter(&image);
        const QRect rect = image.rect();
        ViewContext context = page->Plot().Context();
        page->Plot().Prepare(rect, context);
        page->Plot().Render(painter, rect, context);
        return image;
    }
    FZeroRecords& Records() { return plot.Document().ActiveRecords(); }
};

// The rows of a column holding a colour, first and last.
std::pair<int, int> RowsOf(const QImage& image, int x, QRgb colour) {
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixel(x, y) == colour) {
            first = first < 0 ? y : first;
            last = y;
        }
    }
    return {first, last};
}

}  // namespace

// An F0 file Praat writes from its own pitch track of a synthetic vowel
// (time in ms on the 10 ms grid, F0, flag) is drawn with each voiced dot
// where the linear scale over 60..450 Hz puts it, within a pixel.
TEST(TFZeroLayer, PraatF0FileDotsLieOnTheScale) {
    REQUIRE_TOOL("praat");
    ts::TempDir dir;
    const std::string wav = dir.File("vowel.wav");
    ASSERT_EQ(
        ts::Run("praat --run " + Quote(std::string(TESSIVOX_FIXTURES_DIR) + "/f0/vowel.praat") +
                " " + Quote(wav) + " 11025 1.5 100 300 700 1220 0.5")
            .status,
        0);
    const std::string script = dir.File("pitch.praat");
    {
        std::ofstream out(script);
        out << "form F0\n sentence in vowel.wav\n sentence out f0.txt\nendform\n"
               "Read from file: in$\nTo Pitch: 0.01, 75, 600\n"
               "dur = Get end time\nn = round (dur / 0.01)\nwriteFile: out$, \"\"\n"
               "for k from 0 to n - 1\n"
               "  f = Get value at time: k * 0.01, \"Hertz\", \"linear\"\n"
               "  if f = undefined\n"
               "    appendFileLine: out$, k * 10, tab$, \"0.000\", tab$, 0\n"
               "  else\n"
               "    appendFileLine: out$, k * 10, tab$, fixed$ (f, 3), tab$, 1\n"
               "  endif\nendfor\n";
    }
    const std::string f0Text = dir.File("f0.txt");
    ASSERT_EQ(
        ts::Run("praat --run " + Quote(script) + " " + Quote(wav) + " " + Quote(f0Text)).status, 0);
    FZeroPageFixture f(ts::SoxSamples16(wav));
    FZeroPlotObject& track = f.plot.Document();
    ASSERT_TRUE(track.LoadText(f0Text, FZeroSoundLayout::Of(f.wave))) << track.GetErrorText();
    const QImage image = f.RenderPlot(1600, 300);
    image.save(QString::fromStdString(viewtest::ArtefactPath("f0-praat.png")));
    const double lengthMs = std::trunc(f.wave.FrameCount() * 1000.0 / 11025);
    int checked = 0;
    for (const FZeroRecordType& r : f.Records()) {
        if (r.flag != 1 || !(r.f0 > 0) || r.timeMs < 30 || r.timeMs > lengthMs - 30) {
            continue;
        }
        // Independently of the drawing code: the pixel of the time and of
        // the frequency on the linear scale, rounded as the scale rounds.
        const int x = static_cast<int>(r.timeMs / lengthMs * 1600);
        const int y = 300 - static_cast<int>((r.f0 - 60) / (450 - 60) * 300 + 0.5);
        const auto [top, bottom] = RowsOf(image, x, kRed);
        ASSERT_GE(top, 0) << "no dot at " << r.timeMs << " ms";
        const double centre = (top + bottom) / 2.0;
        EXPECT_LE(std::abs(centre - (y - 0.5)), 1.0) << r.timeMs << " ms, " << r.f0 << " Hz";
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

// The rubber band dragged through the plot's layer control selects the
// frames whose 10 ms overlaps the band's time span, and a flag command then
// changes exactly those.
TEST(TFZeroLayer, RubberBandSelectsTheFramesItCovers) {
    FZeroPageFixture f(std::vector<int16_t>(11025, 0));  // one second, 100 frames
    for (size_t i = 0; i < f.Records().size(); ++i) {
        f.Records()[i].f0 = 200;
        f.Records()[i].flag = 1;
    }
    TViewLayerControl& control = f.page->Plot();
    (void)f.RenderPlot(1000, 200);  // one pixel per ms
    struct Case {
        int x0, x1;
        uint32_t first, last;
    };
    for (const Case& c : {Case{15, 47, 1, 4}, Case{300, 200, 20, 30}, Case{0, 999, 0, 99}}) {
        ShiftState held;
        held.left = true;
        control.MouseDown(MouseButton::Left, held, c.x0, 40);
        control.MouseMove(held, (c.x0 + c.x1) / 2, 80);
        control.MouseUp(MouseButton::Left, {}, c.x1, 120);
        ASSERT_TRUE(f.plot.IsSelectionActive()) << c.x0;
        EXPECT_EQ(f.plot.FirstSelectedFrame(), c.first) << c.x0;
        EXPECT_EQ(f.plot.LastSelectedFrame(), c.last) << c.x0;
        ASSERT_TRUE(f.plot.SetFlag(FZeroFlag::OneBand));
        for (uint32_t i = 0; i < f.Records().size(); ++i) {
            EXPECT_EQ(f.Records()[i].flag == 3, i >= c.first && i <= c.last) << i;
            f.Records()[i].flag = 1;
        }
    }
}

// Point read-outs and cursors of the F0 page: over a dot the hint shows its
// F0 and the arrow; elsewhere no hint and the cross; with the button held
// the frequency under the pointer.
TEST(TFZeroLayer, ReadoutsAndCursorsByPointerPosition) {
    FZeroPageFixture f(std::vector<int16_t>(11025, 0));
    f.Records()[50].f0 = 255;  // at 500 ms: x 500, y 200 - 100 = 100
    f.Records()[50].flag = 1;
    TViewLayerControl& control = f.page->Plot();
    (void)f.RenderPlot(1000, 200);
    struct Case {
        const char* name;
        int x, y;
        bool left;
        bool hint;
        const char* text;
        Qt::CursorShape cursor;
    };
    const Case kCases[] = {
        {"on the dot", 500, 100, false, true, "500[ms]  255.000[Hz]", Qt::ArrowCursor},
        {"within tolerance", 504, 94, false, true, "500[ms]  255.000[Hz]", Qt::ArrowCursor},
        {"too far up", 500, 80, false, false, "", Qt::CrossCursor},
        {"between frames", 550, 100, false, false, "", Qt::CrossCursor},
        {"button held", 300, 100, true, true, "300[ms]  255.000[Hz]", Qt::CrossCursor},
    };
    for (const Case& c : kCases) {
        control.HideHint();
        ShiftState shift;
        shift.left = c.left;
        control.MouseMove(shift, c.x, c.y);
        EXPECT_EQ(control.Hint().visible, c.hint) << c.name;
        if (c.hint) {
            EXPECT_EQ(control.Hint().text.toStdString(), c.text) << c.name;
        }
        EXPECT_EQ(control.CursorShape(), c.cursor) << c.name;
    }
}

// Dot shapes and lines: size 2 without lines is a 2-pixel square, with
// lines 3 pixels and a circle for DotType 1; a voiced, an unvoiced and a
// voiced point are not joined; a PlotWidth of 0 draws nothing.
TEST(FZeroPoints, ShapesLinesAndAZeroFrameShift) {
    FZeroRecords records(5);
    for (int i = 0; i < 5; ++i) {
        records[i].timeMs = i * 10;
        records[i].f0 = 200;
        records[i].flag = i == 2 ? 0 : 1;
    }
    const QRect plot(0, 0, 50, 100);
    FZeroPointStyle style;
    style.lowHz = 0;
    style.highHz = 400;
    style.shown = {true, true, true, true, true};
    style.dotSize = 2;
    style.dotType = 1;
    EXPECT_EQ(style.AdjustedDotSize(), 2);
    EXPECT_FALSE(style.Circles());
    style.lines = true;
    EXPECT_EQ(style.AdjustedDotSize(), 3);
    EXPECT_TRUE(style.Circles());
    const FZeroPointLayout layout = LayoutFZeroPoints(&records, 0, 50, plot, style);
    ASSERT_EQ(layout.points.size(), 5u);
    ASSERT_EQ(layout.lines.size(), 2u);  // 0-1 and 3-4 only
    EXPECT_EQ(layout.lines[0], QLine(0, 50, 10, 50));
    EXPECT_EQ(layout.lines[1], QLine(30, 50, 40, 50));
    style.plotWidthMs = 0;
    EXPECT_TRUE(LayoutFZeroPoints(&records, 0, 50, plot, style).points.empty());
    EXPECT_FALSE(LayoutFZeroCursorGuide(&records, 10, 0, 50, plot, style).has_value());
    EXPECT_EQ(FZeroCategoryBgr(7), FZeroCategoryBgr(-1));  // unknown codes take entry 0
    EXPECT_EQ(ReadoutTolerance(20), 8);
    EXPECT_EQ(ReadoutTolerance(90), 20);
}

// Power plateaus of two sox-made tones 20 dB apart lie at the heights of
// their levels: the values (rectangular window) agree with sox's RMS level
// plus the 16-bit offset, and the curve's top row with the level's pixel.
TEST(TPowerLayer, PlateausOfSoxTonesAtTheirLevels) {
    REQUIRE_TOOL("sox");
    viewtest::EnsureApplication();
    ts::TempDir dir;
    const std::string loud = dir.File("loud.wav"), soft = dir.File("soft.wav"),
                      both = dir.File("both.wav");
    ASSERT_EQ(ts::Run("sox -n -r 11025 -b 16 " + Quote(loud) +
                      " synth 0.5 sine 440 vol 0.5 && "
                      "sox -n -r 11025 -b 16 " +
                      Quote(soft) +
                      " synth 0.5 sine 440 vol 0.05 && "
                      "sox " +
                      Quote(loud) + " " + Quote(soft) + " " + Quote(both))
                  .status,
              0);
    auto rmsDb = [&](const std::string& file) {
        const auto r = ts::Run("sox " + Quote(file) +
                               " -n trim 0.1 0.3 stats 2>&1 | "
                               "awk '/RMS lev dB/ {print $4}'");
        return std::stod(r.out);
    };
    const double offset = 20 * std::log10(32768.0);
    const double loudLevel = rmsDb(loud) + offset, softLevel = rmsDb(soft) + offset;
    Wave wave;
    viewtest::SetSamples(wave, 1, 11025, ts::SoxSamples16(both));
    wave.DisplayScope().Assign(Scope(0, wave.FrameCount()));
    // A rectangular window measures the plain mean square that sox reports.
    TPowerAnalyze power(&wave);
    power.SetSettings({10, 25, "RECTANGULAR"});
    ASSERT_TRUE(power.Analyze(Scope(0, wave.FrameCount()), 1000, true));
    TWaveDrawer drawer(wave);
    PageSources sources;
    sources.wave = &wave;
    sources.drawer = &drawer;
    sources.power = &power;
    sources.dispMaxDb = 90;
    ViewPage page(AnalysisPageKind::Power, sources);
    QImage image(1000, 300, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        page.Plot().Render(painter, image.rect(), page.Plot().Context());
    }
    image.save(QString::fromStdString(viewtest::ArtefactPath("power-plateaus.png")));
    struct Case {
        int x;  // the middle of a plateau
        double level;
    };
    for (const Case& c : {Case{250, loudLevel}, Case{750, softLevel}}) {
        const long long frame =
            PowerFrameAt(TPowerLayer(&power, 90).Input(ViewState::Of(wave)), c.x * 11.025);
        ASSERT_GE(frame, 0);
        EXPECT_NEAR(TPowerAnalyze::DisplayLevel(power.Values()[frame]), c.level, 0.1) << c.x;
        const int expected = static_cast<int>(300 - c.level / 90 * 300);
        const int top = RowsOf(image, c.x, kBlue).first;
        EXPECT_LE(std::abs(top - expected), 1) << c.x;
    }
    EXPECT_NEAR(loudLevel - softLevel, 20.0, 0.05);
}

// A DispMaxdb of 0 or an empty plot draws no curve; a frame at 0 dBFS is
// clamped to the top and read out at 90.309 dB.
TEST(PowerCurve, GuardsAndTheFullScaleFrame) {
    std::vector<float> values = {0.0f, -20.0f, -20.0f};
    PowerCurveInput input;
    input.values = &values;
    input.frameShiftSamples = 100;
    input.display = Scope(0, 300);
    input.soundFrames = 300;
    input.dispMaxDb = 0;
    EXPECT_TRUE(LayoutPowerCurve(input, QRect(0, 0, 300, 90)).polyline.empty());
    input.dispMaxDb = 90;
    EXPECT_TRUE(LayoutPowerCurve(input, QRect(0, 0, 0, 90)).polyline.empty());
    const PowerCurveLayout layout = LayoutPowerCurve(input, QRect(0, 0, 300, 90));
    ASSERT_EQ(layout.polyline.size(), 3u);
    EXPECT_EQ(layout.polyline[0].y(), 0);
    EXPECT_EQ(PowerLevelY(TPowerAnalyze::DisplayLevel(0.0f), QRect(0, 0, 300, 90), 90), 0);
    EXPECT_NEAR(TPowerAnalyze::DisplayLevel(0.0f), 90.309, 0.001);
    EXPECT_EQ(PowerFrameAt(input, 149), 1);
    EXPECT_EQ(PowerFrameAt(input, 400), -1);
}

// Formant points: a frame without the formant breaks the line, a point
// above the band neither draws nor breaks it, and the frames run two past
// the range's end.
TEST(FormantPoints, LinesBreaksAndTheRange) {
    TFormantAnalyze formants(nullptr);
    formants.SetFrameShiftMs(10);
    formants.Resize(20);
    const float f1[] = {500, 500, 0,   500, 500, 9000, 500, 500, 500, 500,
                        500, 500, 500, 500, 500, 500,  500, 500, 500, 500};
    for (uint32_t i = 0; i < 20; ++i) {
        formants.SetFormant(i, 0, {f1[i], 50});
    }
    FormantDotStyle style;
    style.lowHz = 0;
    style.highHz = 1000;
    style.maxFormant = 1;
    style.lines = true;
    style.startMs = 0;
    style.lengthMs = 100;
    // 100 ms at 1000 Hz over 100 pixels: one pixel per sample.
    const FormantPointLayout layout =
        LayoutFormantPoints(formants, QRect(0, 0, 100, 100), style, Scope(0, 100), 1000);
    std::vector<int> xs;
    for (const FormantPoint& p : layout.points) {
        xs.push_back(p.x);
        EXPECT_EQ(p.y, 50);
    }
    // Frames 0..11 are visited (ceil(100 / 10) + 2); 10 and 11 lie past the
    // right edge; frame 2 has no F1 and frame 5 is above the band.
    EXPECT_EQ(xs, (std::vector<int>{0, 10, 30, 40, 60, 70, 80, 90, 100}));
    std::vector<std::pair<int, int>> joined;
    for (const FormantPointLine& l : layout.lines) {
        joined.emplace_back(l.line.x1(), l.line.x2());
    }
    EXPECT_EQ(joined, (std::vector<std::pair<int, int>>{
                          {0, 10}, {30, 40}, {40, 60}, {60, 70}, {70, 80}, {80, 90}, {90, 100}}));
    formants.SetFrameShiftMs(0);
    EXPECT_TRUE(LayoutFormantPoints(formants, QRect(0, 0, 100, 100), style, Scope(0, 100), 1000)
                    .points.empty());
}

// Formant tags: each keeps its leader to its true height, and a tag that
// would overlap the one below is pushed up above it; values below 0.01 Hz
// and values outside the strip have no tag.
TEST(FormantTags, HigherTagsArePushedAboveTheOnesBelow) {
    viewtest::EnsureApplication();
    const QFont font = ViewPaintStyle().Font(9);
    const QFontMetrics metrics(font);
    const QRect strip(0, 0, 43, 300);
    const std::vector<std::pair<double, uint32_t>> values = {
        {500, 0x0000FF}, {520, 0xFF0000}, {0.0, 0x008000}, {4000, 0x00FFFF}, {9000, 0x00FFFF}};
    const auto tags = LayoutFormantTags(values, strip, 0, 4500, false, metrics);
    ASSERT_EQ(tags.size(), 3u);
    const int h = metrics.height();
    for (size_t i = 0; i < tags.size(); ++i) {
        const double hz = i == 0 ? 500 : i == 1 ? 520 : 4000;
        const int ty = 300 - static_cast<int>(hz / 4500 * 300 + 0.5) + 1;
        EXPECT_EQ(tags[i].leader.y2(), ty) << i;  // the leader ends at the true height
        EXPECT_EQ(tags[i].leader.x2(), 42) << i;
    }
    EXPECT_EQ(tags[0].text, "500Hz");
    // 520 Hz lies a pixel above 500 Hz: its tag goes right above the first.
    EXPECT_EQ(tags[1].leader.y1(), tags[0].leader.y1() - h - 2);
    EXPECT_LE(tags[1].box.bottom(), tags[0].box.top());
    // 4000 Hz is far above: it keeps its own height.
    EXPECT_EQ(tags[2].leader.y1(), tags[2].leader.y2());
}

// Settings files are outside input: a PlotWidth of 0 or a DispMaxdb of 0
// draws no points and no curve, and divides nothing, in the page and in
// its read-outs.
TEST(AnalysisPages, ZeroFrameShiftAndZeroRangeDrawNothing) {
    std::vector<int16_t> tone(11025);
    for (size_t i = 0; i < tone.size(); ++i) {
        tone[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 200 * i / 11025.0));
    }
    FZeroPageFixture f(tone);
    for (auto& r : f.Records()) {
        r.f0 = 200;
        r.flag = 1;
    }
    f.style.plotWidthMs = 0;
    f.Build();
    const QImage f0 = f.RenderPlot(500, 200);
    EXPECT_EQ(viewtest::CountColumnsWithColour(f0, 0, 500, 0, 200, kRed), 0);
    f.page->Plot().MouseMove({}, 250, 100);  // the point read-out
    EXPECT_FALSE(f.page->Plot().Hint().visible);

    TPowerAnalyze power(&f.wave);
    ASSERT_TRUE(power.Analyze(Scope(0, f.wave.FrameCount()), 500, true));
    PageSources sources;
    sources.wave = &f.wave;
    sources.drawer = &f.drawer;
    sources.power = &power;
    sources.dispMaxDb = 0;
    ViewPage page(AnalysisPageKind::Power, sources);
    QImage image(543, 200, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        page.Render(painter, image.rect(), ViewMetrics());
    }
    EXPECT_EQ(viewtest::CountColumnsWithColour(image, 43, 543, 0, 200, kBlue), 0);
    page.Plot().SetClientRect(QRect(0, 0, 500, 200));
    page.Plot().MouseMove({}, 250, 100);
    page.Plot().MouseDown(MouseButton::Left, {}, 250, 100);
    EXPECT_EQ(page.Plot().Hint().text.toStdString(), "500[ms]  0[db]");
}
