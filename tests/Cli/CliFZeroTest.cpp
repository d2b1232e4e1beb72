#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Support/TestSupport.h"

namespace ts = testsupport;
using ts::Quote;

namespace {

struct Line {
    int ms;
    double f0;
    int flag;
};

std::vector<Line> ParseLines(const std::string& text, bool& wellFormed) {
    static const std::regex kLine(R"(^-?[0-9]+\t[0-9]+\.[0-9]{3}\t-?[0-9]$)");
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string line;
    wellFormed = true;
    while (std::getline(in, line)) {
        wellFormed = wellFormed && std::regex_match(line, kLine);
        Line l{};
        std::istringstream fields(line);
        fields >> l.ms >> l.f0 >> l.flag;
        lines.push_back(l);
    }
    return lines;
}

// 0.3 s of silence, 0.6 s of a 150 Hz buzz, 0.3 s of silence at 11025 Hz.
std::string MakeBurst(const ts::TempDir& dir, const char* channels = "1") {
    const std::string path = dir.File(std::string("burst") + channels + ".wav");
    const auto r = ts::Run(
        "sox -D -r 11025 -n -b 16 -c " + std::string(channels) + " " + Quote(path) +
        " synth 1.2 sawtooth 150 lowpass 900 gain -8 trim 0 1.2 "
        "pad 0 0 && sox " +
        Quote(path) + " " + Quote(path + ".tmp.wav") + " trim 0 6615s pad 3307s 3308s && mv " +
        Quote(path + ".tmp.wav") + " " + Quote(path));
    EXPECT_EQ(r.status, 0);
    return path;
}

}  // namespace

TEST(CliFZero, TextOutputOfAToneBurst) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    const std::string burst = MakeBurst(dir);
    const auto r = ts::Run(Quote(TESSIVOX_CLI_PATH) + " f0 " + Quote(burst));
    ASSERT_EQ(r.status, 0);
    bool wellFormed = false;
    const auto lines = ParseLines(r.out, wellFormed);
    EXPECT_TRUE(wellFormed) << r.out.substr(0, 200);
    ASSERT_EQ(lines.size(), 120u);
    for (size_t j = 0; j < lines.size(); ++j) {
        EXPECT_EQ(lines[j].ms, static_cast<int>(j) * 10);
        if (j >= 33 && j < 87) {
            EXPECT_EQ(lines[j].flag, 1) << j;
            EXPECT_NEAR(lines[j].f0, 150, 2) << j;
        }
        if (j < 25 || j >= 95) {
            // Silence is never analysed: unknown, written as 0 Hz.
            EXPECT_EQ(lines[j].flag, -1) << j;
            EXPECT_EQ(lines[j].f0, 0.0) << j;
        }
    }
    // A range leaves the frames outside it unknown; a shift of 5 ms.
    const auto ranged = ts::Run(Quote(TESSIVOX_CLI_PATH) + " f0 " + Quote(burst) +
                                " --from 5512 --to 7718 --shift-ms 5");
    const auto part = ParseLines(ranged.out, wellFormed);
    ASSERT_EQ(part.size(), 240u);
    EXPECT_EQ(part[99].flag, -1);
    EXPECT_EQ(part[100].flag, 1);
    EXPECT_EQ(part[100].ms, 500);
    EXPECT_EQ(part[140].flag, -1);
    const auto json = ts::Run(Quote(TESSIVOX_CLI_PATH) + " f0 " + Quote(burst) + " --json");
    const std::string first = "[\n  {\"time_ms\": 0, \"f0_hz\": 0.000, \"flag\": -1},\n";
    EXPECT_EQ(json.out.substr(0, first.size()), first);
}

// Both files of the same track convert into each other without loss.
TEST(CliFZero, FilesAndConversion) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    const std::string burst = MakeBurst(dir);
    const std::string cli = Quote(TESSIVOX_CLI_PATH);
    const auto text = ts::Run(cli + " f0 " + Quote(burst));
    ASSERT_EQ(ts::Run(cli + " f0 " + Quote(burst) + " -o " + Quote(dir.File("a.xf0"))).status, 0);
    ASSERT_EQ(ts::Run(cli + " f0 " + Quote(burst) + " -o " + Quote(dir.File("a.txt"))).status, 0);
    const auto bytes = ts::ReadFileBytes(dir.File("a.txt"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text.out);
    EXPECT_EQ(ts::ReadFileBytes(dir.File("a.xf0")).size(), 16u + 120 * 12);
    ASSERT_EQ(ts::Run(cli + " f0 --convert " + Quote(dir.File("a.xf0")) + " " +
                      Quote(dir.File("b.txt")) + " --sound " + Quote(burst))
                  .status,
              0);
    const auto converted = ts::ReadFileBytes(dir.File("b.txt"));
    EXPECT_EQ(std::string(converted.begin(), converted.end()), text.out);
    // Text back to binary keeps the flags; the F0 of unvoiced frames is 0
    // in the text, so the binary files agree on every voiced frame.
    ASSERT_EQ(ts::Run(cli + " f0 --convert " + Quote(dir.File("b.txt")) + " " +
                      Quote(dir.File("c.xf0")) + " --sound " + Quote(burst))
                  .status,
              0);
    ASSERT_EQ(ts::Run(cli + " f0 --convert " + Quote(dir.File("c.xf0")) + " " +
                      Quote(dir.File("d.txt")) + " --sound " + Quote(burst))
                  .status,
              0);
    const auto again = ts::ReadFileBytes(dir.File("d.txt"));
    EXPECT_EQ(std::string(again.begin(), again.end()), text.out);
}

TEST(CliFZero, StereoAndRefusals) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    const std::string stereo = MakeBurst(dir, "2");
    const std::string mono = MakeBurst(dir);
    const std::string cli = Quote(TESSIVOX_CLI_PATH);
    const auto right = ts::Run(cli + " f0 --channel 2 " + Quote(stereo));
    ASSERT_EQ(right.status, 0);
    bool wellFormed = false;
    const auto lines = ParseLines(right.out, wellFormed);
    ASSERT_EQ(lines.size(), 120u);
    EXPECT_NEAR(lines[60].f0, 150, 2);
    // An empty sound has no frames.
    const std::string empty = dir.File("empty.wav");
    ASSERT_EQ(ts::Run("sox -n -r 11025 -b 16 -c 1 " + Quote(empty) + " trim 0 0").status, 0);
    const auto none = ts::Run(cli + " f0 " + Quote(empty) + " 2>&1");
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");
    struct Case {
        const char* name;
        std::string arguments;
        const char* message;
    };
    const Case cases[] = {
        {"stereo without a channel", "f0 " + Quote(stereo), "--channel"},
        {"output of another type", "f0 " + Quote(mono) + " -o " + Quote(dir.File("x.csv")),
         ".txt or .xf0"},
        {"band upside down", "f0 " + Quote(mono) + " --min 300 --max 200", "--max"},
        {"a threshold that is no number", "f0 " + Quote(mono) + " --threshold high", "number"},
        {"convert without a sound",
         "f0 --convert " + Quote(dir.File("a.xf0")) + " " + Quote(dir.File("b.txt")), "usage"},
        {"convert of a missing file",
         "f0 --convert " + Quote(dir.File("none.xf0")) + " " + Quote(dir.File("b.txt")) +
             " --sound " + Quote(mono),
         "none.xf0"},
    };
    for (const Case& c : cases) {
        const auto r = ts::Run(cli + " " + c.arguments + " 2>&1");
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.name << ": " << r.out;
    }
}

// A vowel Praat makes from a known F0 contour (a glide from 100 to 160 Hz:
// PitchTier, pulses, phonation, formant filter) is tracked with no gross
// error, every frame voiced and a median error of a few cents.
TEST(CliFZero, SyntheticVowelOfKnownF0) {
    REQUIRE_TOOL("praat");
    ts::TempDir dir;
    struct Case {
        int rate;
        double maxMedianCents;
    };
    for (const Case& c : {Case{11025, 10.0}, Case{44100, 3.0}}) {
        const std::string wav = dir.File("vowel" + std::to_string(c.rate) + ".wav");
        ASSERT_EQ(
            ts::Run("praat --run " + Quote(std::string(TESSIVOX_FIXTURES_DIR) + "/f0/vowel.praat") +
                    " " + Quote(wav) + " " + std::to_string(c.rate) + " 1.5 100 160 700 1220 0.5")
                .status,
            0);
        const auto r = ts::Run(Quote(TESSIVOX_CLI_PATH) + " f0 " + Quote(wav));
        ASSERT_EQ(r.status, 0);
        bool wellFormed = false;
        const auto lines = ParseLines(r.out, wellFormed);
        std::vector<double> cents;
        int scored = 0, unvoiced = 0, gross = 0;
        for (const Line& l : lines) {
            const double t = l.ms / 1000.0;
            if (t < 0.02 || t > 1.48) {
                continue;
            }
            const double truth = 100 + 60 * t / 1.5;
            ++scored;
            if (l.flag != 1) {
                ++unvoiced;
                continue;
            }
            if (std::abs(l.f0 - truth) > 0.2 * truth) {
                ++gross;
            } else {
                cents.push_back(std::abs(1200 * std::log2(l.f0 / truth)));
            }
        }
        ASSERT_GT(scored, 140) << c.rate;
        EXPECT_EQ(gross, 0) << c.rate << " Hz";
        EXPECT_LE(unvoiced, scored * 2 / 100) << c.rate << " Hz";
        ASSERT_FALSE(cents.empty());
        std::nth_element(cents.begin(), cents.begin() + cents.size() / 2, cents.end());
        EXPECT_LE(cents[cents.size() / 2], c.maxMedianCents) << c.rate << " Hz";
    }
}
