#include <gtest/gtest.h>

#include <cstdlib>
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
    std::string out;
    std::string err;
};

CliResult Cli(const std::string& arguments, const ts::TempDir& dir) {
    const std::string errPath = dir.File("stderr.txt");
    const auto r = ts::Run(Quote(kCli) + " " + arguments + " 2>" + Quote(errPath));
    const auto err = ts::ReadFileBytes(errPath);
    return {r.status, r.out, std::string(err.begin(), err.end())};
}

// Interleaved samples of a file as sox decodes them.
std::vector<int16_t> Sox(const std::string& path, const std::string& effect = "") {
    const std::string raw = path + ".raw";
    ts::Run("sox -V1 -D " + Quote(path) + " -t raw -e signed -b 16 -L " + Quote(raw) + " " +
            effect);
    const auto bytes = ts::ReadFileBytes(raw);
    std::vector<int16_t> s(bytes.size() / 2);
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return s;
}

int MaxDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    if (a.size() != b.size()) {
        return 1 << 30;
    }
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        worst = std::max(worst, std::abs(a[i] - b[i]));
    }
    return worst;
}

class CliProcess : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ts::HaveTool("sox")) {
            GTEST_SKIP() << "sox is not installed";
        }
        stereo = dir.File("stereo.wav");
        ASSERT_EQ(ts::Run("sox -D -n -r 8000 -b 16 -c 2 " + Quote(stereo) +
                          " synth 0.5 sine 300 sine 1200 gain -3 2>/dev/null")
                      .status,
                  0);
    }
    ts::TempDir dir;
    std::string stereo;
};

// The command-line operations against sox's effects of the same meaning on
// a stereo sound: both channels, one channel, part of the sound.
TEST_F(CliProcess, OperationsAgreeWithSoxEffects) {
    struct Case {
        const char* name;
        const char* arguments;
        const char* soxEffect;  // on the whole input, both channels
        int tolerance;
    };
    const Case kCases[] = {
        {"reverse", "--op reverse", "reverse", 0},
        {"multiply", "--op multiply --factor 0.5", "vol 0.5", 1},
        {"pre-emphasis", "--op pre-emphasis --factor 0.97", "biquad 1 -0.97 0 1 0 0", 1},
        {"de-emphasis", "--op de-emphasis --factor 0.5", "biquad 1 0 0 1 -0.5 0", 1},
        {"silence", "--op silence", "vol 0", 0},
    };
    for (const Case& c : kCases) {
        const std::string out = dir.File(std::string(c.name) + ".wav");
        const CliResult r =
            Cli("process " + Quote(stereo) + " " + Quote(out) + " " + c.arguments, dir);
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_LE(MaxDifference(Sox(out), Sox(stereo, c.soxEffect)), c.tolerance) << c.name;
    }
}

TEST_F(CliProcess, ChannelAndRangeLimitTheChange) {
    const std::vector<int16_t> before = Sox(stereo);
    const std::string out = dir.File("right.wav");
    ASSERT_EQ(Cli("process " + Quote(stereo) + " " + Quote(out) +
                      " --op silence --channel 2 --from 1000 --to 3000",
                  dir)
                  .status,
              0);
    const std::vector<int16_t> after = Sox(out);
    ASSERT_EQ(after.size(), before.size());
    for (size_t frame = 0; frame < before.size() / 2; ++frame) {
        EXPECT_EQ(after[2 * frame], before[2 * frame]) << "left " << frame;
        const bool inside = frame >= 1000 && frame < 3000;
        EXPECT_EQ(after[2 * frame + 1], inside ? 0 : before[2 * frame + 1]) << "right " << frame;
    }
}

TEST_F(CliProcess, GeneratorsPauseAndResampleChangeTheLengthAndRate) {
    struct Case {
        const char* arguments;
        const char* soxiLength;  // soxi -s
        const char* soxiRate;    // soxi -r
    };
    const Case kCases[] = {
        {"--op sine --ms 250 --hz 440 --db 80 --from 100", "6000", "8000"},
        {"--op noise --ms 125", "5000", "8000"},
        {"--op pause --ms 10 --from 0", "4080", "8000"},
        {"--op resample --rate 16000", "8000", "16000"},
        {"--op resample --rate 11025 --cutoff 90 --ripple 0.1 --gain 80", "5512", "11025"},
    };
    for (const Case& c : kCases) {
        const std::string out = dir.File("generated.wav");
        const CliResult r =
            Cli("process " + Quote(stereo) + " " + Quote(out) + " " + c.arguments, dir);
        ASSERT_EQ(r.status, 0) << c.arguments << ": " << r.err;
        EXPECT_EQ(ts::Run("soxi -s " + Quote(out)).out, std::string(c.soxiLength) + "\n")
            << c.arguments;
        EXPECT_EQ(ts::Run("soxi -r " + Quote(out)).out, std::string(c.soxiRate) + "\n")
            << c.arguments;
    }
}

// Refusals carry the dialogs' messages, and no output file is written.
TEST_F(CliProcess, BadParametersAreRefusedWithTheDialogsMessages) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case kCases[] = {
        {"--op divide --factor 0", "0 で割ることは出来ません。"},
        {"--op lowpass --cutoff 1000 --edge 1000",
         "カットオフとエッジに同じ周波数が指定されています。"},
        {"--op highpass --cutoff 4500", "１Hz～ナイキスト周波数以下の値を設定してください。"},
        {"--op sine --hz 4001", "１Hz～ナイキスト周波数以下の値を設定してください。"},
        {"--op normalize --percent 5", "--percent must lie within 10 ... 100"},
        {"--op add", "--op add needs --value"},
        {"--op add --value 1.5", "--value needs a whole number"},
        {"--op add --value x", "--value needs a number"},
        {"--op moving-average --window GAUSS", "--window must be one of"},
        {"--op taper --function Cosine", "--function must be one of"},
        {"--op reverse --width 3", "--width does not apply to --op reverse"},
        {"--op resample --rate 8000", "--rate must be one of"},
        {"--op wobble", "unknown operation \"wobble\""},
        {"--op fade-in --from 10 --to 5", "--to must not lie before --from"},
        {"--op fade-in --to 999999", "--to needs a whole number from 0 to 4000"},
    };
    for (const Case& c : kCases) {
        const std::string out = dir.File("refused.wav");
        const CliResult r =
            Cli("process " + Quote(stereo) + " " + Quote(out) + " " + c.arguments, dir);
        EXPECT_EQ(r.status, 1) << c.arguments;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.arguments << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.arguments;
    }
}

TEST_F(CliProcess, HelpListsEveryOperationWithItsOptions) {
    const CliResult r = Cli("process --help", dir);
    ASSERT_EQ(r.status, 0);
    for (const char* op :
         {"fade-in",   "fade-out", "taper",        "add",         "subtract", "multiply",
          "divide",    "reverse",  "silence",      "normalize",   "rectify",  "moving-average",
          "lowpass",   "highpass", "pre-emphasis", "de-emphasis", "pause",    "sine",
          "rectangle", "triangle", "sawtooth",     "pulse",       "noise",    "resample"}) {
        EXPECT_NE(r.out.find(std::string("  ") + op + ": "), std::string::npos) << op;
    }
    for (const char* option :
         {"--value", "--factor", "--percent", "--window", "--width", "--cutoff", "--edge",
          "--ripple", "--gain", "--ms", "--db", "--hz", "--rate", "--function", "--head-ms"}) {
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    }
}

}  // namespace
