#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Engine/File/WaveTestFiles.h"
#include "Support/TestSupport.h"

namespace ts = testsupport;
using ts::Quote;

namespace {

const std::string kCli = TESSIVOX_CLI_PATH;
const std::string kSpeech = TESSIVOX_EXAMPLES_DIR "/speech.wav";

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

int Lines(const std::string& text) {
    int n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

}  // namespace

TEST(CliInfo, PlainAndJson) {
    ts::TempDir dir;
    const auto plain = Cli("info " + Quote(kSpeech), dir);
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(plain.out.find("type: wav\n"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("encoding: pcm-signed\n"), std::string::npos);
    EXPECT_NE(plain.out.find("rate: 22050\n"), std::string::npos);
    EXPECT_NE(plain.out.find("bits: 16\n"), std::string::npos);

    // Options may follow the file names; two files give two objects.
    const auto json = Cli("info " + Quote(kSpeech) + " " + Quote(kSpeech) + " --json", dir);
    ASSERT_EQ(json.status, 0) << json.err;
    const std::string check =
        "import json,sys; a=json.load(sys.stdin); assert len(a)==2, a; o=a[0]; "
        "assert set(o)=={'path','type','encoding','byte_order','channels','rate','bits','frames',"
        "'seconds'}, o; assert o['type']=='wav' and o['channels']==1 and o['rate']==22050; "
        "assert abs(o['seconds']-o['frames']/22050)<1e-6";
    const std::string jsonPath = dir.File("info.json");
    ASSERT_TRUE(
        ts::WriteFileBytes(jsonPath, std::vector<uint8_t>(json.out.begin(), json.out.end())));
    EXPECT_EQ(ts::Run("/usr/bin/python3 -c " + Quote(check) + " < " + Quote(jsonPath)).status, 0)
        << json.out;
}

TEST(CliInfo, FramesAgreeWithSox) {
    REQUIRE_TOOL("soxi");
    ts::TempDir dir;
    const auto info = Cli("info " + Quote(kSpeech), dir);
    const auto soxi = ts::Run("soxi -s " + Quote(kSpeech));
    EXPECT_NE(info.out.find("frames: " + soxi.out), std::string::npos) << info.out << soxi.out;
}

TEST(CliDump, EqualsSoxDecoding) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    const std::string stereo = dir.File("stereo.wav");
    ASSERT_EQ(
        ts::Run("sox -n -r 44100 -b 16 -c 2 " + Quote(stereo) + " synth 0.5 sine 300 sine 500")
            .status,
        0);
    for (const std::string& path : {kSpeech, stereo}) {
        const auto dump = Cli("dump " + Quote(path), dir);
        ASSERT_EQ(dump.status, 0) << dump.err;
        const auto sox = ts::Run("sox -D " + Quote(path) + " -t raw -e signed -b 16 -L -");
        EXPECT_TRUE(dump.out == sox.out)
            << path << ": " << dump.out.size() << " vs " << sox.out.size();
    }
}

TEST(CliConvert, WritesAFileOtherToolsRead) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    const std::string out = dir.File("copy.WAV");  // the extension is matched without case
    const auto r = Cli("convert " + Quote(kSpeech) + " " + Quote(out), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ts::SoxSamples16(out), ts::SoxSamples16(kSpeech));
    if (ts::HaveTool("sndfile-info")) {
        const auto info = ts::Run("sndfile-info " + Quote(out) + " 2>&1");
        EXPECT_EQ(info.out.find("arning"), std::string::npos) << info.out;
    }
}

TEST(CliErrors, OneLineNamingTheFileAndNothingLeftBehind) {
    ts::TempDir dir;
    WaveImage zeroRate;
    zeroRate.rate = 0;
    zeroRate.samples.assign(100, 0);
    const std::string bad = dir.File("zero-rate.wav");
    ASSERT_TRUE(ts::WriteFileBytes(bad, zeroRate.Bytes()));
    const std::string notWave = dir.File("text.wav");
    ASSERT_TRUE(ts::WriteFileBytes(notWave, {'h', 'e', 'l', 'l', 'o'}));
    const std::string noExt = dir.File("sound");
    ASSERT_TRUE(ts::WriteFileBytes(noExt, zeroRate.Bytes()));
    const std::string out = dir.File("out.wav");
    struct Case {
        const char* name;
        std::string arguments;
        std::string mentions;
    };
    const Case cases[] = {
        {"missing file", "info " + Quote(dir.File("none.wav")), "none.wav"},
        {"zero rate", "info " + Quote(bad), "sampling rate of 0"},
        {"not a wave file", "dump " + Quote(notWave), "not a RIFF WAVE"},
        {"unknown extension", "info " + Quote(noExt), "wav, aiff, au, nsp, pcm"},
        {"unknown type", "info --type ogg " + Quote(kSpeech), "ogg"},
        {"unknown option", "info --loud " + Quote(kSpeech), "--loud"},
        {"bad rate", "convert " + Quote(kSpeech) + " " + Quote(out) + " --rate 0", "--rate"},
        {"type cannot hold", "convert " + Quote(kSpeech) + " " + Quote(out) + " --byte-order big",
         "cannot hold"},
        {"convert of a bad file", "convert " + Quote(bad) + " " + Quote(out), "zero-rate.wav"},
        {"unknown command", "frobnicate " + Quote(kSpeech), "frobnicate"},
    };
    for (const Case& c : cases) {
        const auto r = Cli(c.arguments, dir);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(Lines(r.err), 1) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.name << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.name;
    }
    // No temporary file was left in the folder either.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_EQ(entry.path().filename().string().rfind(".out.wav", 0), std::string::npos)
            << entry.path();
    }
}

TEST(CliErrors, AFailedConvertKeepsTheExistingOutput) {
    ts::TempDir dir;
    const std::string out = dir.File("keep.wav");
    ASSERT_TRUE(ts::WriteFileBytes(out, {'o', 'l', 'd'}));
    const auto r = Cli("convert " + Quote(dir.File("missing.wav")) + " " + Quote(out), dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(ts::ReadFileBytes(out), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

TEST(CliHelp, EveryCommandHasHelp) {
    ts::TempDir dir;
    for (const char* command : {"info", "dump", "convert"}) {
        const auto r = Cli(std::string(command) + " --help", dir);
        EXPECT_EQ(r.status, 0) << command;
        EXPECT_NE(r.out.find("usage: tessivox-cli " + std::string(command)), std::string::npos)
            << command;
    }
    EXPECT_EQ(Cli("--help", dir).status, 0);
}
