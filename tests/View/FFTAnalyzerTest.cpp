#include "View/FFTAnalyzer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <sstream>

#include "Engine/Analysis/FormantTestSupport.h"
#include "Engine/File/SndFileType.h"
#include "Engine/Wave/Wave.h"
#include "Settings/PreferenceGroups.h"
#include "View/ViewTestSupport.h"

namespace {

namespace ts = testsupport;

std::vector<int16_t> Tone(uint32_t fs, double hz, uint32_t n) {
    std::vector<int16_t> s(n);
    for (uint32_t i = 0; i < n; ++i) {
        s[i] = static_cast<int16_t>(std::lround(8000 * std::sin(2 * M_PI * hz * i / fs)));
    }
    return s;
}

TEST(FFTAnalyzerTest, ComputeFollowsTheSettingsAndRefusesWhatItCannotDo) {
    Wave wave;
    viewtest::SetSamples(wave, 1, 11025, Tone(11025, 1000, 11025));
    TFFTAnalyzer analyzer(&wave);
    FFTAnalyzerOptions options = FFTAnalyzerOptionsFromSettings(TFFTAnalyzerDefault("x"));
    EXPECT_EQ(options.pointCount, 2048u);
    EXPECT_EQ(options.windowType, WindowType::Hanning);
    analyzer.SetOptions(options);
    ASSERT_TRUE(analyzer.Compute(5000));
    EXPECT_EQ(analyzer.GetBinCount(), 1024u);
    EXPECT_EQ(analyzer.Spectrum().size(), 1024u);
    EXPECT_EQ(analyzer.Envelope().size(), 1024u);
    EXPECT_EQ(analyzer.GetLifterOrder(), 22u);      // 2 ms at 11025 Hz
    EXPECT_EQ(analyzer.BinFrequency(1024), 5512u);  // whole Hz of fs / 2
    const auto peak = std::max_element(analyzer.Spectrum().begin(), analyzer.Spectrum().end());
    EXPECT_NEAR(analyzer.BinFrequency(uint32_t(peak - analyzer.Spectrum().begin())), 1000, 6);

    analyzer.SetEnvelopeVisible(false);
    ASSERT_TRUE(analyzer.Compute(5000));
    EXPECT_TRUE(analyzer.Envelope().empty());

    struct Case {
        const char* name;
        uint32_t points;
        uint32_t windowMs;
        uint32_t position;
    };
    // N = 512 against a 50 ms window of 551 samples; a position at the end.
    for (const Case& c :
         {Case{"N below the window", 512, 50, 100}, Case{"position at the end", 2048, 20, 11025}}) {
        FFTAnalyzerOptions bad = options;
        bad.pointCount = c.points;
        bad.windowMs = c.windowMs;
        analyzer.SetOptions(bad);
        EXPECT_FALSE(analyzer.Compute(c.position)) << c.name;
        EXPECT_TRUE(analyzer.Spectrum().empty()) << c.name;
        EXPECT_TRUE(analyzer.Envelope().empty()) << c.name;
    }
    // Stereo needs one channel chosen.
    Wave stereo;
    viewtest::SetSamples(stereo, 2, 11025, Tone(11025, 500, 4000));
    TFFTAnalyzer two(&stereo);
    two.SetOptions(options);
    EXPECT_FALSE(two.Compute(1000));
    stereo.SetActiveChannel(1);
    EXPECT_TRUE(two.Compute(1000));
}

TEST(FFTAnalyzerTest, DrawsEnvelopeRedUnderSpectrumBlueAndReadsOutPoints) {
    viewtest::EnsureApplication();
    Wave wave;
    viewtest::SetSamples(wave, 1, 11025, Tone(11025, 1000, 11025));
    TFFTAnalyzer analyzer(&wave);
    analyzer.SetOptions(FFTAnalyzerOptionsFromSettings(TFFTAnalyzerDefault("x")));
    ASSERT_TRUE(analyzer.Compute(5000));
    const QRect plot(35, 10, 445, 254);
    for (bool vertical : {false, true}) {
        SpectrumPlotRange range;
        range.maxHz = 5512;
        range.vertical = vertical;
        QImage image(500, 300, QImage::Format_RGB32);
        {
            QPainter painter(&image);
            analyzer.Render(painter, image.rect(), plot, range, ViewPaintStyle());
        }
        image.save(QString::fromStdString(
            viewtest::ArtefactPath(vertical ? "spectrum_vertical.png" : "spectrum.png")));
        int red = 0, blue = 0;
        for (int y = plot.top() + 2; y < plot.bottom() - 1; ++y) {
            for (int x = plot.left() + 2; x < plot.right() - 1; ++x) {
                const QColor c = image.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 120 && c.blue() < 120;
                blue += c.blue() > 200 && c.red() < 120 && c.green() < 120;
            }
        }
        EXPECT_GT(red, 50) << vertical;
        EXPECT_GT(blue, 200) << vertical;
        // The 1000 Hz peak stands near 1000 / 5512 of the frequency axis.
        int peakAt = -1;
        if (!vertical) {
            for (int y = plot.top() + 2; y < plot.bottom() && peakAt < 0; ++y) {
                for (int x = plot.left() + 2; x < plot.right() - 1; ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.blue() > 200 && c.red() < 120) {
                        peakAt = x;
                        break;
                    }
                }
            }
            EXPECT_NEAR(peakAt, plot.left() + 1000.0 / 5512 * (plot.width() - 1), 4);
        }
    }
    // Read-out: the far corner is maxHz and maxDb; a log axis reads decades.
    SpectrumPlotRange range;
    range.maxHz = 5000;
    range.maxDb = 100;
    int hz = 0, db = 0;
    ASSERT_TRUE(TFFTAnalyzer::ReadOut(QPoint(plot.right(), plot.top()), plot, range, hz, db));
    EXPECT_EQ(hz, 5000);
    EXPECT_EQ(db, 100);
    range.logScale = true;
    range.minHz = 10;
    range.maxHz = 1000;
    ASSERT_TRUE(TFFTAnalyzer::ReadOut(QPoint(plot.left() + (plot.width() - 1) / 2, plot.bottom()),
                                      plot, range, hz, db));
    EXPECT_NEAR(hz, 100, 1);
    EXPECT_EQ(db, 0);
    EXPECT_FALSE(TFFTAnalyzer::ReadOut(QPoint(0, 0), plot, range, hz, db));
}

TEST(FFTAnalyzerTest, EnvelopePeaksBesidePraatsCepstralSmoothing) {
    // praat smooths the spectrum of the 20 ms frame without pre-emphasis, so
    // the envelope here is taken without it too. Its Gaussian lifter of 300
    // Hz smooths about as much as the 2 ms cut here (at 500 Hz it pulls F2 of
    // this vowel 100 Hz towards F1); the peaks in the bands of F1 and F2 must
    // lie within 60 Hz of praat's, and F2 within 60 Hz of the vowel's own.
    REQUIRE_TOOL("praat");
    ts::TempDir dir;
    const std::string path = dir.File("a.wav");
    const double formants[4] = {700, 1220, 2600, 3500};
    ASSERT_TRUE(formanttest::PraatVowel(path, 11025, formants));
    Wave wave;
    ASSERT_TRUE(wave.OpenFile(path, kFileTypeWave, SoundFormat(), false));
    TFFTAnalyzer analyzer(&wave);
    FFTAnalyzerOptions options = FFTAnalyzerOptionsFromSettings(TFFTAnalyzerDefault("x"));
    options.preEmphasis = 0.0;
    analyzer.SetOptions(options);
    const auto praat =
        ts::Run("praat --run " +
                ts::Quote(std::string(TESSIVOX_FIXTURES_DIR) + "/formant/cepstral_peaks.praat") +
                " " + ts::Quote(path) + " 0.5 300 300 1000 1050 1600");
    std::istringstream in(praat.out);
    double praatF1 = 0, praatF2 = 0;
    ASSERT_TRUE(in >> praatF1 >> praatF2) << praat.out;
    ASSERT_TRUE(analyzer.Compute(11025 / 2));
    auto peakIn = [&](double low, double high) {
        double best = -1e9, at = 0;
        for (uint32_t k = 0; k < analyzer.GetBinCount(); ++k) {
            const double hz = analyzer.BinFrequency(k);
            if (hz >= low && hz <= high && analyzer.Envelope()[k] > best) {
                best = analyzer.Envelope()[k];
                at = hz;
            }
        }
        return at;
    };
    const double ourF1 = peakIn(300, 1000);
    const double ourF2 = peakIn(1050, 1600);
    EXPECT_NEAR(ourF1, praatF1, 60.0);
    EXPECT_NEAR(ourF2, praatF2, 60.0);
    EXPECT_NEAR(ourF2, formants[1], 60.0);
}

}  // namespace
