#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Support/TestSupport.h"

namespace ts = testsupport;
using ts::Quote;

namespace {

const std::string kCli = TESSIVOX_CLI_PATH;

struct CliResult {
    int status;
    std::string err;
};

CliResult Cli(const std::string& arguments, const ts::TempDir& dir) {
    const std::string errPath = dir.File("stderr.txt");
    const auto r = ts::Run(Quote(kCli) + " " + arguments + " >/dev/null 2>" + Quote(errPath));
    const auto err = ts::ReadFileBytes(errPath);
    return {r.status, std::string(err.begin(), err.end())};
}

// The RMS level in dB of each channel, as sox's stats report it.
std::vector<double> Levels(const std::string& path) {
    const auto r = ts::Run("sox " + Quote(path) + " -n stats 2>&1");
    std::vector<double> levels;
    const size_t at = r.out.find("RMS lev dB");
    if (at == std::string::npos) {
        return levels;
    }
    const std::string line = r.out.substr(at + 10, r.out.find('\n', at) - at - 10);
    char* p = const_cast<char*>(line.c_str());
    for (;;) {
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        if (end == p) {
            break;
        }
        levels.push_back(v);
        p = end;
    }
    return levels;
}

}  // namespace

// The left channel holds 1 kHz, the right 6 kHz; a change of rate keeps
// both at sox's levels with the automatic design, and the dialog's design
// with a 50 % cut-off puts 6 kHz at the middle of its transition band.
TEST(CliConvertRate, LevelsAgainstSoxAndTheDialogDesign) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    const std::string in = dir.File("in.wav");
    ASSERT_EQ(ts::Run("sox -D -n -r 44100 -b 16 -c 2 " + Quote(in) +
                      " synth 2 sine 1000 sine 6000 gain -3 2>/dev/null")
                  .status,
              0);
    const std::string ref = dir.File("ref.wav");
    ASSERT_EQ(ts::Run("sox -D " + Quote(in) + " " + Quote(ref) + " rate -h 16000").status, 0);
    const std::vector<double> theirs = Levels(ref);

    struct Case {
        const char* name;
        std::string options;
        double rightOffsetDb;  // expected right-channel level against sox's
        double tolerance;
    };
    const Case cases[] = {
        {"automatic design", "--rate 16000", 0.0, 0.1},
        {"dialog defaults", "--rate 16000 --gain 60", 0.0, 0.1},
        {"cut-off 50 %", "--rate 16000 --cutoff 50 --ripple 0.01 --gain 60", -6.02, 0.3},
    };
    for (const Case& c : cases) {
        const std::string out = dir.File("out.wav");
        const auto r = Cli("convert " + Quote(in) + " " + Quote(out) + " " + c.options, dir);
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
        const auto info = ts::Run("soxi -s " + Quote(out));
        EXPECT_EQ(std::stol(info.out), 32000) << c.name;
        const std::vector<double> ours = Levels(out);
        ASSERT_EQ(ours.size(), 3u) << c.name;
        ASSERT_EQ(theirs.size(), 3u);
        EXPECT_NEAR(ours[1], theirs[1], 0.1) << c.name << ": left";
        EXPECT_NEAR(ours[2], theirs[2] + c.rightOffsetDb, c.tolerance) << c.name << ": right";
    }
}

TEST(CliConvertRate, RefusalsSayWhy) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    const std::string in = dir.File("in.wav");
    ASSERT_EQ(ts::Run("sox -D -n -r 44100 -b 16 -c 1 " + Quote(in) + " synth 0.1 sine 500").status,
              0);
    struct Case {
        const char* name;
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"IMA ADPCM", "--encoding ima", "IMA ADPCM cannot be written"},
        {"IMA ADPCM headerless", "--type pcm --encoding ima", "IMA ADPCM cannot be written"},
        {"G.721 outside AU", "--type pcm --encoding g721", "only to AU"},
        {"stereo G.721", "--type au --encoding g721 --channels 2", "mono"},
        {"cut-off out of range", "--rate 16000 --cutoff 100", "--cutoff takes a number"},
        {"ripple not a number", "--rate 16000 --ripple x", "--ripple takes a number"},
        {"gain of 0", "--rate 16000 --gain 0", "--gain takes a number"},
        {"a filter table too large", "--rate 150001", "MiB"},
    };
    for (const Case& c : cases) {
        const std::string out = dir.File("out.snd");
        const auto r =
            Cli("convert " + Quote(in) + " " + Quote(out) + " --type wav " + c.arguments, dir);
        EXPECT_NE(r.status, 0) << c.name;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.name;
    }
}

// G.721 written into AU reads back in sox as we decode it, and an odd
// number of samples keeps its last code.
TEST(CliConvertRate, G721IntoAu) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    for (const char* samples : {"8001", "5"}) {
        const std::string in = dir.File("in.wav");
        ASSERT_EQ(ts::Run("sox -D -r 8000 -n -r 8000 -b 16 -c 1 " + Quote(in) + " synth " +
                          samples + "s sine 440 gain -6 trim 0 " + samples + "s")
                      .status,
                  0);
        const std::string au = dir.File("g.au");
        const auto r = Cli("convert " + Quote(in) + " " + Quote(au) + " --encoding g721", dir);
        ASSERT_EQ(r.status, 0) << samples << ": " << r.err;
        const auto bytes = ts::ReadFileBytes(au);
        const size_t n = std::stoul(ts::Run("soxi -s " + Quote(in)).out);
        EXPECT_EQ(n, std::stoul(samples));
        EXPECT_EQ(bytes.size(), 28 + (n + 1) / 2) << samples;
        const std::vector<int16_t> theirs = ts::SoxSamples16(au);
        const std::string back = dir.File("back.wav");
        const auto b =
            Cli("convert " + Quote(au) + " " + Quote(back) + " --encoding pcm-signed", dir);
        ASSERT_EQ(b.status, 0) << samples << ": " << b.err;
        EXPECT_EQ(ts::SoxSamples16(back), theirs) << samples;
        EXPECT_EQ(theirs.size(), (n + 1) / 2 * 2) << samples;
    }
}
