#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include "Engine/File/SndFileType.h"
#include "Engine/Stream/SoundStream.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"
#include "Settings/PreferenceGroups.h"
#include "Support/TestSupport.h"
#include "View/AnalysisPages.h"
#include "View/ViewAxes.h"
#include "View/ViewTestSupport.h"
#include "View/WaveControl.h"
#include "View/WavePage.h"

namespace {

using testsupport::Quote;

// A player whose clock the test drives.
class FakePlayer : public WavePlayer {
public:
    bool Start(std::unique_ptr<SoundStream> s, const std::string& device, double ratio) override {
        stream = std::move(s);
        deviceName = device;
        speedRatio = ratio;
        playing = true;
        played = 0;
        ++starts;
        return true;
    }
    void Stop() override {
        if (playing) {
            ++stops;
        }
        playing = false;
        stream.reset();
    }
    bool IsPlaying() const override { return playing; }
    uint32_t PlayedFrames() const override { return played; }

    std::unique_ptr<SoundStream> stream;
    std::string deviceName;
    double speedRatio = 0;
    bool playing = false;
    uint32_t played = 0;
    int starts = 0;
    int stops = 0;
};

class WaveControlTest : public ::testing::Test {
protected:
    void SetUp() override { viewtest::EnsureApplication(); }

    void Open(TWaveControl& control, const std::string& path) {
        control.SetErrorReporter([](const std::string& text, int code) {
            ADD_FAILURE() << text << " (" << code << ")";
        });
        ASSERT_TRUE(control.OpenSound(path, kFileTypeWave, SoundFormat(), false));
    }

    static bool IsInk(QRgb pixel) { return (pixel & 0xFFFFFF) == 0; }

    testsupport::TempDir dir;
};

TEST_F(WaveControlTest, SpeechRendersWithRulerAndAxis) {
    TWaveControl control;
    control.resize(1000, 300);
    Open(control, TESSIVOX_EXAMPLES_DIR "/speech.wav");
    control.GetWave().DisplayScope().Assign(Scope(0, control.GetWave().FrameCount()));
    const QImage image = control.GrabFrame();
    ASSERT_EQ(image.size(), QSize(1000, 300));
    image.save(QString::fromStdString(viewtest::ArtefactPath("speech_wave.png")));
    const WavePageLayout layout = control.PageLayout();
    EXPECT_EQ(layout.axisStrip, QRect(0, 0, 43, 300));
    EXPECT_EQ(layout.band, QRect(43, 16, 957, 284));
    // Speech: ink in most columns of the band, none in the ruler.
    const int inked = viewtest::CountColumnsWithColour(image, 43, 1000, 16, 300, qRgb(0, 0, 0));
    EXPECT_GT(inked, 900);

    // A stereo copy with a selection and the second channel active.
    const std::string stereo = dir.File("stereo.wav");
    ASSERT_EQ(testsupport::Run("sox " + Quote(TESSIVOX_EXAMPLES_DIR "/speech.wav") + " " +
                               Quote(stereo) + " remix 1 1v-0.5")
                  .status,
              0);
    TWaveControl two;
    two.resize(1000, 400);
    Open(two, stereo);
    two.GetWave().DisplayScope().Assign(Scope(20000, 60000));
    two.GetWave().SelectionScope().Assign(Scope(40000, 10000));
    two.GetWave().SetActiveChannel(2);
    two.GrabFrame().save(QString::fromStdString(viewtest::ArtefactPath("speech_stereo.png")));
}

TEST_F(WaveControlTest, ClickTrainLandsOnTheRulerTicks) {
    REQUIRE_TOOL("sox");
    const std::string clicks = dir.File("clicks.wav");
    ASSERT_EQ(testsupport::Run("sox -n -r 16000 -b 16 " + Quote(clicks) +
                               " synth 0.002 sine 1000 pad 0 0.098 repeat 19")
                  .status,
              0);
    TWaveControl control;
    control.resize(1043, 200);
    Open(control, clicks);
    control.GetWave().DisplayScope().Assign(Scope(0, 16000));  // 1000 ms
    const QImage image = control.GrabFrame();
    image.save(QString::fromStdString(viewtest::ArtefactPath("clicks.png")));
    const WavePageLayout layout = control.PageLayout();
    const QRect band = layout.band;
    const int middle = band.top() + band.height() / 2;
    // Columns with ink away from the zero line are the bursts.
    auto burst = [&](int x) {
        for (int y = band.top(); y < band.top() + band.height(); ++y) {
            if (std::abs(y - middle) > 3 && IsInk(image.pixel(x, y))) {
                return true;
            }
        }
        return false;
    };
    std::vector<int> onsets;
    for (int x = band.left() + 1; x < band.left() + band.width(); ++x) {
        if (burst(x) && !burst(x - 1)) {
            onsets.push_back(x);
        }
    }
    const TimeRulerLayout ruler = LayoutTimeRuler(1000, band.left(), band.width());
    std::vector<int> majors;
    for (const TimeRulerTick& tick : ruler.ticks) {
        if (tick.length == 8) {
            majors.push_back(tick.x);
        }
    }
    ASSERT_EQ(majors.size(), 9u);
    ASSERT_EQ(onsets.size(), 9u) << "one burst every 100 ms after the first";
    for (size_t i = 0; i < majors.size(); ++i) {
        EXPECT_LE(std::abs(onsets[i] - majors[i]), 1) << "tick " << (i + 1) * 100 << " ms";
        // And the tick is drawn there, in the ruler's grey.
        EXPECT_EQ(image.pixel(majors[i], layout.upperRuler.bottom() - 4) & 0xFFFFFF, 0x808080u);
    }
}

TEST_F(WaveControlTest, FullScaleSineReachesTheAmplitudeAxisLimits) {
    REQUIRE_TOOL("sox");
    const std::string sine = dir.File("sine.wav");
    ASSERT_EQ(
        testsupport::Run("sox -n -r 16000 -b 16 " + Quote(sine) + " synth 0.5 sine 440").status, 0);
    for (int height : {300, 301, 517}) {
        TWaveControl control;
        control.resize(800, height);
        Open(control, sine);
        TWaveViewDefault settings("test");
        control.ApplyWaveViewSettings(settings);
        control.GetWave().DisplayScope().Assign(Scope(0, 8000));
        const QImage image = control.GrabFrame();
        const WavePageLayout layout = control.PageLayout();
        int topInk = -1;
        int bottomInk = -1;
        for (int y = layout.band.top(); y < layout.band.top() + layout.band.height(); ++y) {
            for (int x = layout.band.left(); x < layout.band.left() + layout.band.width(); ++x) {
                if (IsInk(image.pixel(x, y))) {
                    if (topInk < 0) {
                        topInk = y;
                    }
                    bottomInk = y;
                    break;
                }
            }
        }
        // The axis maps the limits symmetrically about the band's centre.
        const int h = layout.axisRect.height();
        const double perUnit = (h / 2.0) / ((32767.0 + 32768.0) / 2.0);
        const double y0 = layout.axisRect.top() + h / 2;
        EXPECT_LE(std::abs(topInk - (y0 - 32767 * perUnit)), 1.0) << "height " << height;
        EXPECT_LE(std::abs(bottomInk - (y0 + 32768 * perUnit)), 1.5) << "height " << height;
    }
}

TEST_F(WaveControlTest, HighDensityDeviceDrawsOneColumnPerDevicePixel) {
    Wave wave;
    std::vector<int16_t> samples(400000);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(i % 2 == 0 ? 20000 : -20000);
    }
    viewtest::SetSamples(wave, 1, 16000, samples);
    TWaveDrawer drawer(wave);
    QImage image(1000, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    const WavePageLayout layout = LayoutWavePage(QRect(0, 0, 500, 200), 1, 16);
    {
        wave.DisplayScope().Assign(Scope(0, 400000));
        PageSources sources;
        sources.wave = &wave;
        sources.drawer = &drawer;
        ViewPage page(AnalysisPageKind::Wave, sources);
        ViewMetrics metrics;
        metrics.devicePixelRatio = 2.0;
        QPainter painter(&image);
        painter.scale(2.0, 2.0);
        page.Render(painter, QRect(0, 0, 500, 200), metrics, false);
    }
    const QRect device = DeviceRect(layout.band, 2.0);
    EXPECT_EQ(device, QRect(86, 32, 914, 368));
    EXPECT_EQ(viewtest::CountColumnsWithColour(image, device.left(), device.left() + device.width(),
                                               device.top(), device.top() + device.height(),
                                               qRgb(0, 0, 0)),
              device.width());
    EXPECT_EQ(drawer.Columns(1, Scope(0, 400000), device.width()).size(),
              static_cast<size_t>(device.width()));
}

TEST_F(WaveControlTest, PlayCursorFollowsThePlayerAndScrollsTheDisplay) {
    TWaveControl control;
    control.resize(1043, 200);
    viewtest::SetSamples(control.GetWave(), 1, 10000, std::vector<int16_t>(100000, 0));
    auto owned = std::make_unique<FakePlayer>();
    FakePlayer* player = owned.get();
    control.GetAudio().SetPlayer(std::move(owned));
    control.GetAudio().SetOutputDevice("test device");
    Wave& wave = control.GetWave();
    wave.DisplayScope().Assign(Scope(0, 10000));
    wave.SelectionScope().Assign(Scope(2000, 30000));
    int ended = 0;
    QObject::connect(&control, &TWaveControl::playbackEnded, [&] { ++ended; });

    ASSERT_TRUE(control.PlaySelection());
    EXPECT_EQ(player->deviceName, "test device");
    ASSERT_NE(player->stream, nullptr);
    EXPECT_EQ(player->stream->GetLength(), 30000u);
    EXPECT_EQ(control.GetAudio().StartFrame(), 2000u);

    player->played = 3000;  // frame 5000: half way through the display
    control.UpdatePlayCursor();
    const int width = control.PageLayout().band.width();
    EXPECT_EQ(control.PlayCursorX(), 5000 * width / 10000);
    EXPECT_EQ(wave.DisplayScope().GetStart(), 0u);
    QImage frame = control.GrabFrame();
    const int x = control.PageLayout().band.left() + control.PlayCursorX();
    // Inside the selection (inverted to black) the cursor inverts back.
    EXPECT_EQ(frame.pixel(x + 1, 60) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(frame.pixel(x, 60) & 0xFFFFFF, 0xFFFFFFu);

    player->played = 9500;  // frame 11500: beyond the display, which jumps there
    control.UpdatePlayCursor();
    EXPECT_EQ(wave.DisplayScope().GetStart(), 11500u);
    EXPECT_EQ(control.PlayCursorX(), 0);

    player->playing = false;
    control.UpdatePlayCursor();
    EXPECT_EQ(control.PlayCursorX(), -1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(control.GetAudio().SavedDisplay().GetStart(), 0u);
    EXPECT_EQ(control.GetAudio().SavedSelection().GetLength(), 30000u);
}

// The player reports every frame of a playback to the end of the sound
// played a moment before it stops: the display must not jump to the end,
// where no frame is left to show, but keep the last part it showed.
TEST_F(WaveControlTest, PlayCursorAtTheEndOfTheSoundLeavesTheDisplayOnTheSound) {
    TWaveControl control;
    control.resize(1043, 200);
    viewtest::SetSamples(control.GetWave(), 1, 16000, std::vector<int16_t>(32000, 0));
    auto owned = std::make_unique<FakePlayer>();
    FakePlayer* player = owned.get();
    control.GetAudio().SetPlayer(std::move(owned));
    Wave& wave = control.GetWave();
    wave.DisplayScope().Assign(Scope(0, 19200));
    wave.SelectionScope().Assign(Scope(0, 32000));
    ASSERT_TRUE(control.PlaySelection());

    struct Case {
        uint32_t played, displayStart;
    };
    const Case cases[] = {
        {10000, 0},      // inside the display
        {32000, 0},      // all played, still playing: nothing beyond to show
        {25000, 25000},  // a frame of the sound beyond the display: it jumps
        {32000, 25000},  // and stays there at the end
    };
    for (const Case& c : cases) {
        player->played = c.played;
        control.UpdatePlayCursor();
        EXPECT_EQ(wave.DisplayScope().GetStart(), c.displayStart) << c.played;
        EXPECT_EQ(wave.DisplayScope().GetLength(), 19200u) << c.played;
    }
    player->playing = false;
    control.UpdatePlayCursor();
    EXPECT_EQ(wave.DisplayScope().GetStart(), 25000u);
    EXPECT_EQ(control.PlayCursorX(), -1);
}

TEST_F(WaveControlTest, PlaybackStopsBeforeTheDocumentChanges) {
    TWaveControl control;
    viewtest::SetSamples(control.GetWave(), 1, 10000, std::vector<int16_t>(50000, 0));
    auto owned = std::make_unique<FakePlayer>();
    FakePlayer* player = owned.get();
    control.GetAudio().SetPlayer(std::move(owned));
    ASSERT_TRUE(control.PlayAll());
    EXPECT_EQ(control.GetWave().SelectionScope().GetLength(), 0u);
    ASSERT_TRUE(player->playing);
    control.GetWave().BeginUpdate();
    EXPECT_FALSE(player->playing);
    EXPECT_EQ(player->stream, nullptr);
    control.GetWave().EndUpdate();
}

TEST_F(WaveControlTest, EmptySelectionPlaysFromTheCursorToTheEnd) {
    TWaveControl control;
    viewtest::SetSamples(control.GetWave(), 2, 10000, std::vector<int16_t>(2 * 50000, 0));
    auto owned = std::make_unique<FakePlayer>();
    FakePlayer* player = owned.get();
    control.GetAudio().SetPlayer(std::move(owned));
    control.GetWave().SetActiveChannel(1);
    control.GetWave().SelectionScope().Assign(Scope(45000, 0));
    ASSERT_TRUE(control.PlaySelection());
    EXPECT_EQ(player->stream->GetLength(), 5000u);
    EXPECT_EQ(player->stream->GetFormat().GetChannels(), 1);
}

struct ZeroCrossCase {
    const char* name;
    uint32_t cursor;
    int direction;
    bool found;
    uint32_t at;
};

TEST_F(WaveControlTest, FindZeroCrossTable) {
    TWaveControl control;
    // Crossings (to the second frame of each pair) at 3, 5, 9.
    std::vector<int16_t> samples = {5, 5, 5, -3, -3, 4, 0, 2, 2, -1, -1, -1};
    viewtest::SetSamples(control.GetWave(), 1, 1000, samples);
    const ZeroCrossCase cases[] = {
        {"forward from the start", 0, 1, true, 3},
        {"forward from a crossing finds the next", 3, 1, true, 5},
        {"zero counts as positive", 5, 1, true, 9},
        {"forward past the last", 9, 1, false, 0},
        {"backward from the end", 11, -1, true, 9},
        {"backward from a crossing finds the previous", 5, -1, true, 3},
        {"backward before the first", 3, -1, false, 0},
    };
    for (const ZeroCrossCase& c : cases) {
        control.GetWave().SelectionScope().Assign(Scope(c.cursor, 0));
        EXPECT_EQ(control.FindZeroCross(c.direction, 0.01), c.found) << c.name;
        EXPECT_EQ(control.GetWave().SelectionScope().GetStart(), c.found ? c.at : c.cursor)
            << c.name;
    }
    // The window limits the search: 0.002 s is 2 frames.
    control.GetWave().SelectionScope().Assign(Scope(5, 0));
    EXPECT_FALSE(control.FindZeroCross(1, 0.002));
}

TEST_F(WaveControlTest, FindZeroCrossIsRefusedForBothChannels) {
    TWaveControl control;
    viewtest::SetSamples(control.GetWave(), 2, 1000, {5, 5, -5, -5, 5, 5});
    control.GetWave().SetActiveChannel(0);
    EXPECT_FALSE(control.FindZeroCross(1, 0.01));
    control.GetWave().SetActiveChannel(2);
    EXPECT_TRUE(control.FindZeroCross(1, 0.01));
    EXPECT_EQ(control.GetWave().SelectionScope().GetStart(), 1u);
}

TEST_F(WaveControlTest, ReplaceSelectionWithRawInsertsTheRecording) {
    TWaveControl control;
    viewtest::SetSamples(control.GetWave(), 1, 8000, std::vector<int16_t>(1000, 0));
    std::vector<uint8_t> raw;
    for (int i = 0; i < 100; ++i) {
        testsupport::PutLE(raw, static_cast<uint16_t>(7 + i), 2);
    }
    const std::string path = dir.File("take.raw");
    ASSERT_TRUE(testsupport::WriteFileBytes(path, raw));
    control.GetWave().SelectionScope().Assign(Scope(200, 300));
    int changed = 0;
    QObject::connect(&control, &TWaveControl::dataChanged, [&] { ++changed; });
    ASSERT_TRUE(control.ReplaceSelectionWithRaw(path));
    EXPECT_EQ(changed, 1) << "one change";
    EXPECT_EQ(control.GetWave().FrameCount(), 800u);
    const std::vector<int16_t> now = viewtest::DocumentSamples(control.GetWave(), 0);
    EXPECT_EQ(now[199], 0);
    EXPECT_EQ(now[200], 7);
    EXPECT_EQ(now[299], 106);
    EXPECT_EQ(now[300], 0);
    EXPECT_EQ(control.GetWave().SelectionScope().GetStart(), 200u);
    EXPECT_EQ(control.GetWave().SelectionScope().GetLength(), 100u);
    EXPECT_TRUE(control.GetEditor().CanUndo());
}

TEST_F(WaveControlTest, ExportSelectionWritesTheActiveChannel) {
    REQUIRE_TOOL("sox");
    TWaveControl control;
    std::vector<int16_t> samples;
    for (int i = 0; i < 2000; ++i) {
        samples.push_back(static_cast<int16_t>(i));
        samples.push_back(static_cast<int16_t>(-i));
    }
    viewtest::SetSamples(control.GetWave(), 2, 8000, samples);
    control.GetWave().SetActiveChannel(2);
    control.GetWave().SelectionScope().Assign(Scope(100, 50));
    const std::string out = dir.File("part.wav");
    ASSERT_TRUE(control.ExportSelection(out, kFileTypeWave, WorkingFormat(1, 8000)));
    const std::vector<int16_t> back = testsupport::SoxSamples16(out);
    ASSERT_EQ(back.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(back[i], -(100 + i));
    }
}

TEST_F(WaveControlTest, FailedOpenReportsTheMessage) {
    TWaveControl control;
    std::string shown;
    control.SetErrorReporter([&](const std::string& text, int) { shown = text; });
    EXPECT_FALSE(control.OpenSound(dir.File("missing.wav"), kFileTypeWave, SoundFormat(), false));
    EXPECT_EQ(shown, "ファイルの読み込みに失敗しました。");
}

struct ConversionCase {
    const char* name;
    uint32_t displayLength;
    int width;
    uint32_t frame;
    int pixel;
};

TEST_F(WaveControlTest, FramePixelConversionsTable) {
    TWaveControl control;
    viewtest::SetSamples(control.GetWave(), 1, 44100, std::vector<int16_t>(10, 0));
    const ConversionCase cases[] = {
        {"middle", 1000, 500, 500, 250},
        {"truncates", 1000, 333, 999, 332},
        {"empty display", 0, 500, 100, 0},
        {"hour-long display in 64 bits", 158760000, 1920, 158760000 - 1, 1919},
    };
    for (const ConversionCase& c : cases) {
        control.GetWave().DisplayScope().Assign(Scope(0, c.displayLength));
        EXPECT_EQ(control.PixelFromFrame(c.frame, c.width), c.pixel) << c.name;
    }
    control.GetWave().DisplayScope().Assign(Scope(0, 158760000));
    EXPECT_EQ(control.FrameFromPixel(1919, 1920), 158677312u);
    EXPECT_EQ(control.SecondsToFrames(1.2), 52920u);
    EXPECT_EQ(control.MillisecondsToFrames(1), 44u);
    control.SetDefaultDisplaySize(0.5);
    control.ApplyDisplaySize();
    EXPECT_EQ(control.GetWave().DisplayScope().GetLength(), 22050u);
}

TEST_F(WaveControlTest, MouseDragSelectsAndAClickCollapses) {
    TWaveControl control;
    control.resize(1043, 200);
    viewtest::SetSamples(control.GetWave(), 1, 10000, std::vector<int16_t>(20000, 0));
    control.GetWave().DisplayScope().Assign(Scope(0, 10000));
    const int left = control.PageLayout().band.left();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(left + 100, 50), QPointF(left + 100, 50),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, QPointF(left + 300, 50), QPointF(left + 300, 50),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(left + 300, 50),
                        QPointF(left + 300, 50), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&control, &press);
    QApplication::sendEvent(&control, &move);
    QApplication::sendEvent(&control, &release);
    EXPECT_EQ(control.GetWave().SelectionScope().GetStart(), 1000u);
    EXPECT_EQ(control.GetWave().SelectionScope().GetLength(), 2000u);
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(left + 500, 50), QPointF(left + 500, 50),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(left + 501, 50), QPointF(left + 501, 50),
                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&control, &click);
    QApplication::sendEvent(&control, &up);
    EXPECT_EQ(control.GetWave().SelectionScope().GetStart(), 5000u);
    EXPECT_EQ(control.GetWave().SelectionScope().GetLength(), 0u);
}

}  // namespace

// Converting the sampling rate changes the whole sound in one undoable step:
// half as many frames at half the rate, the tone at the same frequency, and
// the selection and display scaled with it.
TEST_F(WaveControlTest, ResampleKeepsTheToneAndUndoesInOneStep) {
    TWaveControl control;
    std::string shown;
    control.SetErrorReporter([&](const std::string& text, int) { shown = text; });
    std::vector<int16_t> samples(2 * 16000);
    for (size_t i = 0; i < 16000; ++i) {
        const auto v = static_cast<int16_t>(10000 * std::sin(2 * M_PI * 440.0 * i / 16000));
        samples[2 * i] = v;
        samples[2 * i + 1] = static_cast<int16_t>(-v);
    }
    viewtest::SetSamples(control.GetWave(), 2, 16000, samples);
    Wave& wave = control.GetWave();
    wave.SelectionScope().Assign(Scope(4000, 2000));
    wave.DisplayScope().Assign(Scope(0, 16000));
    ASSERT_TRUE(control.Resample(8000, 80.0, 0.01, 60.0)) << shown;
    EXPECT_EQ(wave.GetWorkingFormat().GetSamplingRate(), 8000u);
    EXPECT_EQ(wave.GetFileFormat().GetSamplingRate(), 8000u);
    EXPECT_NEAR(static_cast<double>(wave.FrameCount()), 8000.0, 1.0);
    EXPECT_EQ(wave.SelectionScope().GetStart(), 2000u);
    EXPECT_EQ(wave.SelectionScope().GetLength(), 1000u);
    EXPECT_EQ(wave.DisplayScope().GetLength(), 8000u);
    // Rising zero crossings of the left channel, away from the filter's edges.
    auto stream = wave.GetData().OpenReadStream(Scope(0, wave.FrameCount()), 1);
    std::vector<int16_t> left(stream->GetLength());
    int32_t got = 0;
    ASSERT_TRUE(stream->Read(left.data(), stream->GetLength(), &got));
    int crossings = 0;
    for (size_t i = 1000; i + 1 < 7000; ++i)
        crossings += left[i] < 0 && left[i + 1] >= 0;
    EXPECT_NEAR(crossings, 440 * 6000 / 8000, 1);
    ASSERT_TRUE(control.GetEditor().Undo());
    EXPECT_EQ(wave.GetWorkingFormat().GetSamplingRate(), 16000u);
    EXPECT_EQ(wave.FrameCount(), 16000u);
    // An impossible design is refused with its reason and changes nothing.
    EXPECT_FALSE(control.Resample(8000, 100.0, 0.01, 60.0));  // no transition band
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(wave.FrameCount(), 16000u);
}
