#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Analysis/Window.h"
#include "Support/TestSupport.h"

namespace ts = testsupport;
using ts::Quote;

namespace {

struct Frame {
    double ms;
    double db;
};

std::vector<Frame> ParseFrames(const std::string& text) {
    std::vector<Frame> frames;
    std::istringstream in(text);
    std::string ms, db;
    while (std::getline(in, ms, '\t') && std::getline(in, db)) {
        frames.push_back({std::stod(ms), db == "-inf" ? -INFINITY : std::stod(db)});
    }
    return frames;
}

// The mean square of the window, the factor a steady signal's power takes.
double WindowPowerDb(WindowType type, size_t L) {
    std::vector<double> w(L, 1.0);
    if (type != WindowType::Rectangular) {
        FillWindow(type, w.data(), L);
    }
    double sum = 0;
    for (double v : w) {
        sum += v * v;
    }
    return 10 * std::log10(sum / L);
}

}  // namespace

// Steady tones made by sox lie at their analytic levels on every frame
// wholly inside the sound: a square wave of amplitude A at 20 log10(A /
// 32768) dB plus the window's mean square, a sine 3.01 dB lower. The sine
// has a whole number of periods in the 275-sample window.
TEST(CliPower, TonePlateausLieAtTheirAnalyticLevels) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    const std::string square = dir.File("square.wav"), sine = dir.File("sine.wav");
    ASSERT_EQ(
        ts::Run("sox -D -r 11025 -n -b 16 -c 1 " + Quote(square) + " synth 1 square 100").status,
        0);
    ASSERT_EQ(
        ts::Run("sox -D -r 11025 -n -b 16 -c 1 " + Quote(sine) + " synth 1 sine 1002.2727").status,
        0);
    const double amplitudeDb = 20 * std::log10(32767.0 / 32768.0);
    struct Case {
        const char* name;
        std::string file;
        const char* window;
        WindowType type;
        double signalDb;
    };
    const Case cases[] = {
        {"square, rectangular", square, "RECTANGULAR", WindowType::Rectangular, amplitudeDb},
        {"square, Hann", square, "HANNING", WindowType::Hanning, amplitudeDb},
        {"sine, rectangular", sine, "RECTANGULAR", WindowType::Rectangular, amplitudeDb - 3.0103},
        {"sine, Hann", sine, "HANNING", WindowType::Hanning, amplitudeDb - 3.0103},
    };
    const std::string cli = Quote(TESSIVOX_CLI_PATH);
    for (const Case& c : cases) {
        const auto r = ts::Run(cli + " power " + Quote(c.file) + " --window " + c.window);
        ASSERT_EQ(r.status, 0) << c.name;
        const auto frames = ParseFrames(r.out);
        ASSERT_EQ(frames.size(), 101u) << c.name;  // 0 ms to 1000 ms
        const double expected = c.signalDb + WindowPowerDb(c.type, 275);
        for (size_t i = 2; i + 2 < frames.size(); ++i) {
            EXPECT_NEAR(frames[i].db, expected, 0.01) << c.name << " at " << frames[i].ms << " ms";
        }
    }
}

// At 11025 Hz the frame at 500 ms is centred on sample 5500 and covers
// samples 5363 to 5637 with a 25 ms rectangular window: the RMS level sox
// measures on exactly those samples.
TEST(CliPower, AFrameMatchesTheRmsLevelOfItsSamples) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    const std::string noise = dir.File("noise.wav");
    ASSERT_EQ(
        ts::Run("sox -D -R -r 11025 -n -b 16 -c 1 " + Quote(noise) + " synth 1 pinknoise vol 0.3")
            .status,
        0);
    const auto r =
        ts::Run(Quote(TESSIVOX_CLI_PATH) + " power " + Quote(noise) + " --window RECTANGULAR");
    ASSERT_EQ(r.status, 0);
    const auto frames = ParseFrames(r.out);
    ASSERT_GT(frames.size(), 50u);
    EXPECT_NEAR(frames[50].ms, 5500 * 1000.0 / 11025, 0.001);
    const auto stats = ts::Run("sox " + Quote(noise) +
                               " -n trim 5363s 275s stats 2>&1 | awk '/RMS lev dB/ {print $4}'");
    ASSERT_EQ(stats.status, 0);
    EXPECT_NEAR(frames[50].db, std::stod(stats.out), 0.006);
}

TEST(CliPower, RangesSilenceAndRefusals) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    const std::string silence = dir.File("silence.wav"), stereo = dir.File("stereo.wav");
    ASSERT_EQ(ts::Run("sox -D -r 11025 -n -b 16 -c 1 " + Quote(silence) + " trim 0 0.2").status, 0);
    ASSERT_EQ(
        ts::Run("sox -D -r 11025 -n -b 16 -c 2 " + Quote(stereo) + " synth 0.2 sine 300").status,
        0);
    const std::string cli = Quote(TESSIVOX_CLI_PATH);
    // Digital silence has no level at all.
    const auto quiet = ts::Run(cli + " power " + Quote(silence));
    ASSERT_EQ(quiet.status, 0);
    for (const Frame& f : ParseFrames(quiet.out)) {
        EXPECT_TRUE(std::isinf(f.db) && f.db < 0) << f.ms;
    }
    // A range from sample 1000 starts one frame before the grid point after
    // it: ceil(1000 / 110) x 110 - 110 = 990.
    const auto ranged = ts::Run(cli + " power " + Quote(silence) + " --from 1000 --to 1500");
    ASSERT_EQ(ranged.status, 0);
    const auto frames = ParseFrames(ranged.out);
    ASSERT_FALSE(frames.empty());
    EXPECT_NEAR(frames.front().ms, 990 * 1000.0 / 11025, 0.001);
    EXPECT_GE(frames.back().ms, 1500 * 1000.0 / 11025);
    const auto json = ts::Run(cli + " power " + Quote(silence) + " --to 300 --json");
    EXPECT_EQ(json.out,
              "[\n  {\"time_ms\": 0.000, \"power_db\": null},\n"
              "  {\"time_ms\": 9.977, \"power_db\": null},\n"
              "  {\"time_ms\": 19.955, \"power_db\": null},\n"
              "  {\"time_ms\": 29.932, \"power_db\": null}\n]\n");
    const std::string empty = dir.File("empty.wav");
    ASSERT_EQ(ts::Run("sox -n -r 11025 -b 16 -c 1 " + Quote(empty) + " trim 0 0").status, 0);
    const auto none = ts::Run(cli + " power " + Quote(empty) + " 2>&1");
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");
    struct Case {
        const char* name;
        std::string arguments;
        const char* message;
    };
    const Case refusals[] = {
        {"stereo without a channel", "power " + Quote(stereo), "--channel"},
        {"unknown window", "power " + Quote(silence) + " --window KAISER", "unknown window"},
        {"empty range", "power " + Quote(silence) + " --from 500 --to 500", "empty"},
    };
    for (const Case& c : refusals) {
        const auto r = ts::Run(cli + " " + c.arguments + " 2>&1");
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.name << ": " << r.out;
    }
    const auto right =
        ts::Run(cli + " power " + Quote(stereo) + " --channel 2 --window RECTANGULAR");
    ASSERT_EQ(right.status, 0);
    EXPECT_NEAR(ParseFrames(right.out)[5].db, 20 * std::log10(32767.0 / 32768.0) - 3.0103, 0.05);
}
