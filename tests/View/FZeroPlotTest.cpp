#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <vector>

#include "Engine/Wave/Wave.h"
#include "View/FZeroPlot.h"
#include "View/ViewTestSupport.h"

namespace {

// A plot of 1000 x 200 pixels showing 0 to 1000 ms and 0 to 500 Hz, over a
// one-second sound at 11025 Hz.
struct PlotFixture {
    Wave wave;
    FZeroPlot plot{&wave};
    explicit PlotFixture(const std::vector<int16_t>& samples = std::vector<int16_t>(11025, 0)) {
        viewtest::SetSamples(wave, 1, 11025, samples);
        plot.SetBand(0, 500, false);
        plot.SetTimeSpan(0, 1000);
        plot.SetPlotSize(1000, 200);
        plot.SetLastFrameMs(990);
        plot.EnsureLayout(false);
    }
    void Drag(int x0, int y0, int x1, int y1) {
        plot.MouseDown(x0, y0);
        plot.MouseMove(true, (x0 + x1) / 2, (y0 + y1) / 2);
        plot.MouseUp(x1, y1);
    }
};

std::vector<int16_t> Tone(double f0, double seconds) {
    std::vector<int16_t> s;
    for (int i = 0; i < static_cast<int>(11025 * seconds); ++i) {
        double v = 0;
        for (int h = 1; h * f0 < 1000; ++h) {
            v += std::sin(2 * M_PI * h * f0 * i / 11025) / h;
        }
        s.push_back(static_cast<int16_t>(v * 6000));
    }
    return s;
}

}  // namespace

// The rectangle from 25 to 49 ms covers frames 2, 3 and 4 at 10 ms; its
// band is read off the scale at its edges.
TEST(FZeroPlot, RectangleRangesAndFlags) {
    PlotFixture f;
    f.Drag(49, 150, 25, 50);
    ASSERT_TRUE(f.plot.IsSelectionActive());
    EXPECT_EQ(f.plot.SelStartMs(), 25);
    EXPECT_EQ(f.plot.SelEndMs(), 49);
    EXPECT_EQ(f.plot.SelHighHz(), 375);
    EXPECT_EQ(f.plot.SelLowHz(), 125);
    ASSERT_TRUE(f.plot.SetFlag(FZeroFlag::OneBand));
    const FZeroRecords& r = f.plot.Document().ActiveRecords();
    for (int j = 0; j < 7; ++j) {
        EXPECT_EQ(r[j].flag, j >= 2 && j <= 4 ? 3 : -1) << "frame " << j;
    }
    EXPECT_TRUE(f.plot.Document().IsModified());

    // A logarithmic scale starting at 0 starts at 1 Hz: 1 to 500 Hz.
    f.plot.SetBand(0, 500, true);
    f.Drag(0, 0, 10, 200);
    EXPECT_EQ(f.plot.SelHighHz(), 500);
    EXPECT_EQ(f.plot.SelLowHz(), 1);
}

TEST(FZeroPlot, HandlesEmptyRectanglesAndTheLastFrame) {
    PlotFixture f;
    f.Drag(100, 50, 200, 150);
    // A press on the corner drags it on; the anchor stays.
    EXPECT_EQ(f.plot.MouseMove(false, 205, 146), FZeroPlotControl::Cursor::SizeDiagonal);
    EXPECT_EQ(f.plot.MouseMove(false, 150, 100), FZeroPlotControl::Cursor::Cross);
    f.Drag(205, 146, 300, 160);
    EXPECT_EQ(f.plot.GetAnchor().x, 100);
    EXPECT_EQ(f.plot.GetCorner().x, 300);
    // A press on the anchor makes the old corner the anchor.
    f.Drag(96, 54, 50, 40);
    EXPECT_EQ(f.plot.GetAnchor().x, 300);
    EXPECT_EQ(f.plot.GetCorner().x, 50);
    EXPECT_TRUE(f.plot.IsSelectionActive());
    // A click without a rectangle clears the selection.
    f.Drag(600, 100, 600, 100);
    EXPECT_FALSE(f.plot.IsSelectionActive());
    EXPECT_FALSE(f.plot.CanEdit());
    EXPECT_FALSE(f.plot.SetFlag(FZeroFlag::Voiced));
    // The rectangle stops at the last frame (990 ms, pixel 990).
    f.Drag(900, 10, 1000, 20);
    EXPECT_EQ(f.plot.GetCorner().x, 990);
    EXPECT_EQ(f.plot.SelEndMs(), 990);
    // A zero-height rectangle still selects frames.
    f.Drag(100, 80, 130, 80);
    EXPECT_TRUE(f.plot.IsSelectionActive());
    f.plot.Document().SetReadOnly(true);
    EXPECT_FALSE(f.plot.CanEdit());
}

TEST(FZeroPlot, ClearAsksFirst) {
    PlotFixture f;
    f.Drag(0, 0, 500, 200);
    f.plot.SetFlag(FZeroFlag::Voiced);
    std::string asked;
    EXPECT_FALSE(f.plot.Clear([&](const std::string& q) {
        asked = q;
        return false;
    }));
    EXPECT_EQ(asked, "f0分析結果をクリアしますか？");
    EXPECT_EQ(f.plot.Document().ActiveRecords()[10].flag, 1);
    EXPECT_TRUE(f.plot.Clear([](const std::string&) { return true; }));
    EXPECT_EQ(f.plot.Document().ActiveRecords()[10].flag, -1);
}

// The analysis of a selection shows the selection afterwards and widens
// the F0 band for an F0 above it; a rectangle's recalculation widens the
// spectrogram widths instead.
TEST(FZeroPlot, AnalysisAndRecalculation) {
    PlotFixture f(Tone(300, 1.0));
    f.wave.SelectionScope().Assign(Scope(2205, 4410));
    int32_t dispMaxHz = 250;
    ASSERT_EQ(f.plot.AnalyzeAll(dispMaxHz), FZeroRunStatus::Done);
    EXPECT_EQ(dispMaxHz, 1000);
    EXPECT_EQ(f.wave.DisplayScope().GetStart(), 2205u);
    EXPECT_EQ(f.wave.DisplayScope().GetLength(), 4410u);
    const FZeroRecords& r = f.plot.Document().ActiveRecords();
    EXPECT_EQ(r[10].flag, -1);  // before the selection
    EXPECT_NEAR(r[40].f0, 300, 3);
    // Search 100 to 200 Hz over frames 30 to 40: the octave below.
    f.Drag(300, 120, 400, 160);  // 200 Hz to 100 Hz
    EXPECT_EQ(f.plot.SelHighHz(), 200);
    EXPECT_EQ(f.plot.SelLowHz(), 100);
    int32_t nb = 8000, wb = 8000;
    ASSERT_EQ(f.plot.Recalculate(nb, wb), FZeroRunStatus::Done);
    EXPECT_NEAR(r[35].f0, 150, 2);
    EXPECT_NEAR(r[41].f0, 300, 3);
    EXPECT_EQ(nb, 8000);
    EXPECT_EQ(wb, 8000);
}

TEST(FZeroPlot, DrawsTheRubberBandAndTheCornerSquares) {
    viewtest::EnsureApplication();
    PlotFixture f;
    QImage image(1000, 200, QImage::Format_RGB32);
    auto draw = [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        f.plot.DrawSelection(painter, QRect(0, 0, 1000, 200));
    };
    f.plot.MouseDown(100, 50);
    f.plot.MouseMove(true, 200, 150);
    draw();
    int dotted = 0;  // the dotted top edge
    for (int x = 100; x <= 200; ++x) {
        dotted += image.pixel(x, 50) != qRgb(255, 255, 255);
    }
    EXPECT_GT(dotted, 20);
    f.plot.MouseUp(200, 150);
    draw();
    EXPECT_EQ(image.pixel(100, 50), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(202, 152), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(150, 50), qRgb(255, 255, 255));
}

namespace {

// Confirms every dialog with a fixed path and filter; answers No.
struct FixedPrompter : FZeroFilePrompter {
    std::string path;
    int filter = kBinaryFilter;
    int errors = 0;
    bool AskOpenPath(const std::string&, const std::string&, const std::string&, std::string& p,
                     int& f) override {
        p = path;
        f = filter;
        return true;
    }
    bool AskSavePath(const std::string&, const std::string&, std::string& p, int& f) override {
        p = path;
        f = filter;
        return true;
    }
    void Inform(const std::string&) override {}
    void ShowError(const std::string&) override { ++errors; }
    Answer AskYesNoCancel(const std::string&) override { return Answer::No; }
};

}  // namespace

// The file commands load with the frame shift of the settings, and closing
// drops the document so that the next use starts a new one.
TEST(FZeroPlot, FileCommandsUseTheSettingsShift) {
    PlotFixture f;
    const std::string path = viewtest::ArtefactPath("f0plot-shift5.xf0");
    FZeroAnalysisSettings five;
    five.plotWidthMs = 5;
    f.plot.SetSettings(five);
    f.plot.EnsureLayout(false);
    f.plot.Document().SetModified(true);
    FixedPrompter prompter;
    prompter.path = path;
    ASSERT_EQ(f.plot.ExportFileAs(prompter), FZeroExportResult::Written);
    EXPECT_TRUE(f.plot.CloseFile(prompter));
    EXPECT_FALSE(f.plot.HasDocument());
    // At 10 ms the file does not fit; at 5 ms it loads.
    f.plot.SetSettings(FZeroAnalysisSettings{});
    EXPECT_FALSE(f.plot.ImportFile(prompter));
    EXPECT_EQ(prompter.errors, 1);
    f.plot.SetSettings(five);
    EXPECT_TRUE(f.plot.ImportFile(prompter));
    EXPECT_EQ(f.plot.Document().ActiveRecords().size(), 200u);
    EXPECT_EQ(f.plot.Document().GetFileName(), path);
}
