#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"
#include "Platform/Desktop/MessageService.h"
#include "View/Spectrogram.h"
#include "View/SpectrogramPage.h"
#include "View/SpectrogramRender.h"
#include "ViewTestSupport.h"

namespace {

// Records the information boxes.
class MessageLog : public MessageService {
public:
    void ShowError(const std::string& text, int) override { shown.push_back(text); }
    void ShowInternalError(const std::string& unit, const std::string&, unsigned, int) override {
        shown.push_back(unit);
    }
    void ShowInformation(const std::string& text) override { shown.push_back(text); }
    void ShowWarning(const std::string& text) override { shown.push_back(text); }
    bool AskYesNo(const std::string&) override { return true; }
    Answer AskYesNoCancel(const std::string&) override { return Answer::Yes; }
    std::vector<std::string> shown;
};

uint32_t Pixel(const QImage& image, int x, int yFromBottom) {
    return image.pixel(x, image.height() - 1 - yFromBottom) & 0xFFFFFF;
}

// Four frames of three bins, one sample apart, up to 3 Hz: bin j is [j, j + 1) Hz.
SpectrogramResult SmallResult() {
    SpectrogramResult result;
    result.frameShift = 1;
    result.frameStep = 1.0;
    result.frameCount = 4;
    result.binCount = 3;
    result.maxFrequency = 3;
    result.values = {10, 20, 30, 40, 50, 60, 0, 10, 20, 30, 30, 30};
    return result;
}

std::vector<int16_t> Noise(uint32_t n, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> sample(-8000, 8000);
    std::vector<int16_t> v(n);
    for (auto& x : v)
        x = static_cast<int16_t>(sample(generator));
    return v;
}

class SpectrogramView : public ::testing::Test {
protected:
    void SetUp() override { viewtest::EnsureApplication(); }
};

}  // namespace

TEST(SpectrogramColorTable, RampsThroughTheFiveColours) {
    const auto table = BuildSpectrogramColorTable();
    struct Case {
        int index;
        uint32_t rgb;
    };
    const Case kCases[] = {{0, 0x000000},   {1, 0x000000},   {5, 0x000014},   {51, 0x0000FF},
                           {52, 0x0000FF},  {63, 0x0038FF},  {102, 0x00FFFF}, {103, 0x00FFFF},
                           {153, 0x00FF00}, {154, 0x00FF00}, {204, 0xFFFF00}, {205, 0xFFFF00},
                           {249, 0xFF1E00}, {255, 0xFF0000}};
    for (const Case& c : kCases) {
        EXPECT_EQ(table[c.index], c.rgb) << "entry " << c.index;
    }
}

// The small result into a 3 x 2 bitmap. Column x covers frames
// [4x/3, 4(x+1)/3), row y (from the bottom) bins [1.5y, 1.5(y+1)); the peak
// is 60. With a 40 dB range the floor is 20 and the means are
//   y=1: 34.1667 36.6667 26.6667   ->  A = 90 106 42  (squared: 32 44 7)
//   y=0: 20.8333 23.3333 23.3333   ->  A =  5  21 21  (squared:  0  1 1)
// e.g. x=1, y=0: (2/3 (40 + 50/2) + 2/3 (0 + 10/2)) / (4/3 * 3/2) = 23.333,
// t = 3.333 / 40, A = trunc(256 t) = 21. With a 100 dB range the peak is
// below it, the floor is 0, and A = trunc(256 mean / 100).
TEST_F(SpectrogramView, RendersTheAreaWeightedMeanInEveryMode) {
    struct Case {
        const char* name;
        int colorMode;
        bool square;
        double cutoffDb;
        uint32_t pixels[2][3];  // [y from the bottom][x]
    };
    const Case kCases[] = {
        {"grey", 0, false, 40, {{0xFAFAFA, 0xEAEAEA, 0xEAEAEA}, {0xA5A5A5, 0x959595, 0xD5D5D5}}},
        {"grey squared",
         0,
         true,
         40,
         {{0xFFFFFF, 0xFEFEFE, 0xFEFEFE}, {0xDFDFDF, 0xD3D3D3, 0xF8F8F8}}},
        {"colour", 1, false, 40, {{0x000014, 0x000066, 0x000066}, {0x00C1FF, 0x00FFEF, 0x0000D1}}},
        {"banded", 2, false, 40, {{0x000000, 0x0038FF, 0x0038FF}, {0x00FFA3, 0x00FF60, 0x009EFF}}},
        {"peak below the range: floor 0",
         0,
         false,
         100,
         {{0xCACACA, 0xC4C4C4, 0xC4C4C4}, {0xA8A8A8, 0xA2A2A2, 0xBBBBBB}}},
    };
    const SpectrogramResult result = SmallResult();
    for (const Case& c : kCases) {
        TFFTSpectrogram view(nullptr);
        view.SetColorMode(c.colorMode);
        view.SetSquareMode(c.square);
        view.SetCutoffDb(c.cutoffDb);
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        view.RenderToBitmap(result, 0, image.rect(), image, 3);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                EXPECT_EQ(Pixel(image, x, y), c.pixels[y][x])
                    << c.name << " at x " << x << ", y " << y << std::hex << " got "
                    << Pixel(image, x, y);
            }
        }
    }
}

TEST(SpectrogramPixel, BandedColourStepsOfEight) {
    const auto table = BuildSpectrogramColorTable();
    SpectrogramLook look;
    look.colorMode = 2;
    look.squareMode = false;
    look.cutoffDb = 256;
    for (int a = 0; a < 8; ++a) {
        EXPECT_EQ(SpectrogramPixel(a + 0.5, 0.0, look, table), table[0]) << "A " << a;
    }
    EXPECT_EQ(SpectrogramPixel(255.5, 0.0, look, table), table[249]);
    EXPECT_EQ(SpectrogramPixel(-1.0, 0.0, look, table), table[0]) << "below the floor";
    look.colorMode = 0;
    EXPECT_EQ(SpectrogramPixel(300.0, 0.0, look, table), 0x000000u) << "A is at most 255";
}

// Rows summed into columns as they arrive give the pixels of the stored
// result: a long requested run never needs to keep its frames.
TEST_F(SpectrogramView, RequestedRunGivesThePixelsOfTheStoredResult) {
    Wave wave;
    viewtest::SetSamples(wave, 1, 11025, Noise(22050, 5));
    TFFTSpectrogram view(&wave);
    view.SetAutomatic(false);
    view.SetWindowMs(20);
    view.SetFrameShift(37);
    view.SetBand(0, 5000);
    view.SetColorMode(1);
    ASSERT_TRUE(view.Analyze(Scope(1000, 20000), 150, 60));
    EXPECT_EQ(view.GetEffectiveShift(), 37u);
    const QImage streamed = view.Bitmap();

    std::unique_ptr<SoundStream> stream = wave.GetData().OpenReadStream(Scope(1000, 20000), 0);
    SpectrogramAnalyzer& analyzer = view.GetAnalyzer();
    auto result = analyzer.Analyze(stream.get(), 0, 0);
    ASSERT_NE(result, nullptr);
    QImage stored(150, 60, QImage::Format_RGB32);
    view.RenderToBitmap(*result, 0, stored.rect(), stored, 5000);
    ASSERT_EQ(streamed.size(), stored.size());
    int differing = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 150; ++x)
            differing += streamed.pixel(x, y) != stored.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

// One frame per column when drawn automatically, the configured shift when
// requested; zero sizes analyse nothing; refusals explain themselves only
// when the user asked.
TEST_F(SpectrogramView, ShiftSizesAndRefusals) {
    Wave wave;
    viewtest::SetSamples(wave, 1, 11025, Noise(11025, 6));
    MessageLog messages;
    TFFTSpectrogram view(&wave);
    view.SetMessageService(&messages);
    view.SetFrameShift(50);
    view.SetAutomatic(true);
    ASSERT_TRUE(view.Analyze(Scope(0, 11025), 100, 40));
    EXPECT_EQ(view.GetEffectiveShift(), 110u);
    view.SetAutomatic(false);
    ASSERT_TRUE(view.Analyze(Scope(0, 11025), 100, 40));
    EXPECT_EQ(view.GetEffectiveShift(), 50u);

    for (auto [w, h] : {std::pair{0, 40}, std::pair{100, 0}}) {
        EXPECT_FALSE(view.Analyze(Scope(0, 11025), w, h));
        EXPECT_TRUE(view.Bitmap().isNull());
        EXPECT_EQ(view.GetScope().GetLength(), 0u);
    }

    view.SetPointCount(512);
    view.SetWindowMs(50);  // 551 samples
    EXPECT_FALSE(view.Analyze(Scope(0, 11025), 100, 40));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], kSpectrogramPointsMessage);
    view.SetPointCount(1024);
    EXPECT_FALSE(view.Analyze(Scope(0, 500), 100, 40));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1], kSpectrogramRangeMessage);
    view.SetAutomatic(true);
    EXPECT_FALSE(view.Analyze(Scope(0, 500), 100, 40));
    EXPECT_EQ(messages.shown.size(), 2u) << "automatic redraws show no box";
    // Every refusal leaves a blank bitmap and no scope.
    const QImage blank = view.Bitmap();
    ASSERT_FALSE(blank.isNull());
    EXPECT_EQ(blank.pixel(50, 20) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(view.GetScope().GetLength(), 0u);
}

// Escape through the progress display stops a requested run: the scope is
// dropped and the bitmap left blank, so no later paint shows old pixels.
TEST_F(SpectrogramView, EscapeClearsTheScopeAndTheBitmap) {
    Wave wave;
    viewtest::SetSamples(wave, 1, 11025, Noise(110250, 7));
    TFFTSpectrogram view(&wave);
    view.SetAutomatic(false);
    view.SetFrameShift(1);
    ASSERT_TRUE(view.Analyze(Scope(0, 110250), 200, 50));
    int before = 0, after = 0, steps = 0;
    view.OnBeforeAnalyze = [&] { ++before; };
    view.OnAfterAnalyze = [&] { ++after; };
    bool nested = true;
    view.OnProgress = [&](const std::string& caption, uint64_t, uint64_t) {
        EXPECT_EQ(caption, kSpectrogramProgressCaption);
        // A paint let through by the progress display asks again: refused.
        nested = nested && !view.Analyze(Scope(0, 1000), 10, 10);
        return ++steps < 2;  // Escape at the second report
    };
    EXPECT_FALSE(view.Analyze(Scope(0, 110250), 200, 50));
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(nested) << "no analysis inside the running one";
    EXPECT_EQ(view.GetScope().GetLength(), 0u);
    const QImage image = view.Bitmap();
    ASSERT_EQ(image.size(), QSize(200, 50));
    for (int x = 0; x < 200; x += 7)
        ASSERT_EQ(image.pixel(x, 25) & 0xFFFFFF, 0xFFFFFFu) << x;
}

// The rate is the document's at each analysis: after the sound becomes
// 16000 Hz, a 20 ms window (320 samples) no longer fits 256 points. Both
// channels of a stereo sound show nothing.
TEST_F(SpectrogramView, ReadsRateAndChannelAtEachAnalysis) {
    Wave wave;
    viewtest::SetSamples(wave, 1, 8000, Noise(8000, 8));
    TFFTSpectrogram view(&wave);
    view.SetPointCount(256);
    view.SetWindowMs(20);
    EXPECT_TRUE(view.Analyze(Scope(0, 8000), 50, 20));
    viewtest::SetSamples(wave, 1, 16000, Noise(16000, 8));
    EXPECT_FALSE(view.Analyze(Scope(0, 16000), 50, 20));

    viewtest::SetSamples(wave, 2, 8000, Noise(16000, 9));
    view.SetPointCount(1024);
    wave.SetActiveChannel(0);
    EXPECT_FALSE(view.Analyze(Scope(0, 8000), 50, 20));
    wave.SetActiveChannel(2);
    EXPECT_TRUE(view.Analyze(Scope(0, 8000), 50, 20));
}

// The LPC display of a 44100 Hz sound: one conversion to 11025 Hz per
// revision, a band up to 5512 Hz, and frames on the FFT display's axis (a
// click half-way through shows in the same columns of both).
TEST_F(SpectrogramView, LpcKeepsItsCopyPerRevisionAndLinesUpWithFft) {
    Wave wave;
    std::vector<int16_t> samples(44100, 0);
    std::mt19937 generator(10);
    std::normal_distribution<double> noise(0, 3000);
    // 100 ms of noise through a resonance at 1000 Hz, from 0.5 s: the
    // envelope has a peak where white noise would be as flat as silence.
    const double r = 0.98, b1 = 2 * r * std::cos(2 * 3.14159265358979 * 1000 / 44100);
    double y1 = 0, y2 = 0;
    for (uint32_t i = 22050; i < 26460; ++i) {
        const double y = noise(generator) * 0.05 + b1 * y1 - r * r * y2;
        y2 = y1;
        y1 = y;
        samples[i] = static_cast<int16_t>(std::clamp(y, -32000.0, 32000.0));
    }
    viewtest::SetSamples(wave, 1, 44100, samples);
    TLPCSpectrogram lpc(&wave);
    lpc.SetBand(0, 5512);
    ASSERT_TRUE(lpc.Analyze(Scope(0, 44100), 100, 40));
    const SoundMemoryStream* copy = lpc.GetRateCopy().Held();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetFormat().GetSamplingRate(), 11025u);
    ASSERT_TRUE(lpc.Analyze(Scope(0, 22050), 100, 40));
    EXPECT_EQ(lpc.GetRateCopy().Held(), copy) << "same revision, same copy";
    const QImage lpcImage = [&] {
        EXPECT_TRUE(lpc.Analyze(Scope(0, 44100), 100, 40));
        return lpc.Bitmap();
    }();

    TFFTSpectrogram fft(&wave);
    fft.SetBand(0, 5512);
    ASSERT_TRUE(fft.Analyze(Scope(0, 44100), 100, 40));
    const QImage fftImage = fft.Bitmap();
    // Silence: white in both (the LPC envelope of silence is 0 dB, its peak
    // region is the noise). The noise spans columns 50 to 60.
    auto dark = [](const QImage& image, int x) {
        for (int y = 0; y < image.height(); ++y)
            if ((image.pixel(x, y) & 0xFF) < 0xF0)
                return true;
        return false;
    };
    for (int x : {20, 40, 70, 90}) {
        EXPECT_FALSE(dark(fftImage, x)) << "fft " << x;
        EXPECT_FALSE(dark(lpcImage, x)) << "lpc " << x;
    }
    for (int x : {52, 55, 58}) {
        EXPECT_TRUE(dark(fftImage, x)) << "fft " << x;
        EXPECT_TRUE(dark(lpcImage, x)) << "lpc " << x;
    }

    viewtest::SetSamples(wave, 1, 44100, samples);  // a new revision
    ASSERT_TRUE(lpc.Analyze(Scope(0, 44100), 100, 40));
    EXPECT_NE(lpc.GetRateCopy().Held(), nullptr);
}

// Intervals painted out by the partial display are white over the full
// height, mapped through the scope.
TEST_F(SpectrogramView, PartialSpectrogramBlanksItsIntervals) {
    Wave wave;
    viewtest::SetSamples(wave, 1, 10000, Noise(10000, 11));
    TPartialSpectrogram view(&wave);
    view.SetBand(0, 5000);
    view.SetCutoffDb(200);               // every pixel darker than white
    view.blankIntervals = {{250, 500}};  // samples 2500 to 5000
    ASSERT_TRUE(view.Analyze(Scope(0, 10000), 100, 30));
    const QImage image = view.Bitmap();
    for (int y : {0, 15, 29}) {
        EXPECT_NE(image.pixel(20, y) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(image.pixel(25, y) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(image.pixel(49, y) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_NE(image.pixel(50, y) & 0xFFFFFF, 0xFFFFFFu);
    }
}

// The page of the plot: axis strip, ruler and spectrogram, drawn for a
// log band too.
TEST_F(SpectrogramView, PageDrawsWithItsAxisAndRuler) {
    Wave wave;
    viewtest::SetSamples(wave, 1, 16000, Noise(16000, 12));
    for (bool log : {false, true}) {
        auto view = CreateSpectrogramView(&wave, SpectrogramSettings{});
        view->SetLogScale(log);
        QImage image(400, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        const WavePageLayout layout = LayoutSpectrogramPage(image.rect());
        EXPECT_TRUE(
            DrawSpectrogramPage(painter, layout, *view, Scope(0, 16000), 16000, ViewPaintStyle()));
        painter.end();
        image.save(QString::fromStdString(
            viewtest::ArtefactPath(log ? "spectrogram-log.png" : "spectrogram.png")));
        EXPECT_NE(image.pixel(layout.band.center()) & 0xFFFFFF, 0xFFFFFFu) << log;
        EXPECT_EQ(image.pixel(layout.axisStrip.left() + 2, layout.axisStrip.top() + 2) & 0xFFFFFF,
                  ViewPaintStyle().faceColour.rgb() & 0xFFFFFF);
    }
}

// Digital silence is the DSP layer's finite floor in every bin: the peak
// stays 0, the floor 0, and every pixel is the floor's colour, never the
// result of a NaN.
TEST_F(SpectrogramView, SilenceDrawsTheFloorColour) {
    Wave wave;
    viewtest::SetSamples(wave, 1, 8000, std::vector<int16_t>(8000, 0));
    for (int mode : {0, 1, 2}) {
        TFFTSpectrogram view(&wave);
        view.SetColorMode(mode);
        view.SetBand(0, 4000);
        ASSERT_TRUE(view.Analyze(Scope(0, 8000), 40, 20)) << mode;
        const QImage image = view.Bitmap();
        const uint32_t floorColour = mode == 0 ? 0xFFFFFF : 0x000000;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, floorColour)
                    << mode << " " << x << "," << y;
    }
}
