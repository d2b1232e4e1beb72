#include <gtest/gtest.h>

#include <string>

#include "Support/TestSupport.h"

namespace ts = testsupport;
using ts::Quote;

namespace {

const std::string kCli = TESSIVOX_CLI_PATH;

ts::CommandResult Cli(const std::string& arguments) {
    return ts::Run(Quote(kCli) + " " + arguments + " 2>&1");
}

std::string MakeTone(const ts::TempDir& dir) {
    const std::string tone = dir.File("tone.wav");
    ts::Run("sox -n -r 16000 -b 16 -c 2 " + Quote(tone) + " synth 0.2 sine 440 sine 700 vol 0.7");
    return tone;
}

}  // namespace

// Every encoding the file types deliver reaches the working format as sox
// decodes it (within one step where 24-bit and float are requantised).
TEST(CliDump, EveryTypeAndEncodingAgreesWithSox) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    const std::string tone = MakeTone(dir);
    struct Case {
        const char* name;
        const char* file;
        std::string soxOptions;  // how sox writes it from the tone
        std::string ourOptions;  // how we are told to read it
        std::string soxReads;    // how sox reads it back, for headerless files
        int tolerance;
    };
    const Case cases[] = {
        {"wav u8", "a.wav", "-e unsigned -b 8", "", "", 0},
        {"wav mu-law", "b.wav", "-e u-law", "", "", 0},
        {"wav a-law", "c.wav", "-e a-law", "", "", 0},
        {"wav 24 extensible", "d.wav", "-b 24", "", "", 1},
        {"wav 32", "e.wav", "-b 32", "", "", 1},
        {"wav float", "f.wav", "-e floating-point -b 32", "", "", 1},
        {"aiff 16", "g.aiff", "-b 16", "", "", 0},
        {"aiff 8", "h.aiff", "-b 8", "", "", 0},
        {"au mu-law", "i.au", "-e u-law", "", "", 0},
        {"au 16", "j.au", "-b 16", "", "", 0},
        {"raw big-endian", "k.raw", "-t raw -e signed -b 16 -B -c 1 -r 8000",
         "--raw-format 1 --raw-rate 8000", "-t raw -e signed -b 16 -B -c 1 -r 8000", 0},
        {"raw mu-law stereo", "l.pcm", "-t raw -e u-law -c 2 -r 16000",
         "--raw-format 3 --raw-channels 2 --raw-rate 16000", "-t raw -e u-law -c 2 -r 16000", 0},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File(c.file);
        ASSERT_EQ(ts::Run("sox " + Quote(tone) + " " + c.soxOptions + " " + Quote(path)).status, 0)
            << c.name;
        const auto ours = Cli("dump " + c.ourOptions + " " + Quote(path));
        ASSERT_EQ(ours.status, 0) << c.name << ": " << ours.out;
        const auto expected = ts::SoxSamples16(path, c.soxReads);
        ASSERT_EQ(ours.out.size(), expected.size() * 2) << c.name;
        const auto* got = reinterpret_cast<const int16_t*>(ours.out.data());
        int worst = 0;
        for (size_t i = 0; i < expected.size(); ++i)
            worst = std::max(worst, std::abs(got[i] - expected[i]));
        EXPECT_LE(worst, c.tolerance) << c.name;
    }
}

TEST(CliInfo, EveryTypeIsNamed) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    const std::string tone = MakeTone(dir);
    struct Case {
        const char* file;
        const char* expected;  // the type, encoding and byte order lines
    };
    const Case cases[] = {
        {"x.aiff", "type: aiff\nencoding: pcm-signed\nbyte_order: big\n"},
        {"x.AU", "type: au\nencoding: pcm-signed\nbyte_order: big\n"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File(c.file);
        ts::Run("sox " + Quote(tone) + " -b 16 -t " +
                (std::string(c.file).find("aiff") != std::string::npos ? "aiff " : "au ") +
                Quote(path));
        const auto r = Cli("info " + Quote(path));
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.file << ":\n" << r.out;
    }
    const std::string raw = dir.File("x.bin");
    ts::Run("sox " + Quote(tone) + " -t raw -e signed -b 16 -L " + Quote(raw));
    const auto r = Cli("info --raw-channels 2 --raw-rate 16000 " + Quote(raw));
    EXPECT_NE(r.out.find("type: pcm\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("frames: 3200\n"), std::string::npos) << r.out;
}

TEST(CliConvert, BetweenTypesAsSoxReadsThem) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    const std::string tone = MakeTone(dir);
    const auto reference = ts::SoxSamples16(tone);
    struct Case {
        const char* out;
        std::string options;
        bool exact;
    };
    const Case cases[] = {
        {"a.aiff", "", true},
        {"b.au", "--encoding mulaw", false},
        {"c.wav", "--encoding float", true},
        {"d.wav", "--bits 24", true},
        {"e.aif", "--bits 8", false},
        {"f.nsp", "", true},
    };
    for (const Case& c : cases) {
        const std::string out = dir.File(c.out);
        const auto r = Cli("convert " + Quote(tone) + " " + Quote(out) + " " + c.options);
        ASSERT_EQ(r.status, 0) << c.out << ": " << r.out;
        const auto back = Cli("dump " + Quote(out));
        ASSERT_EQ(back.out.size(), reference.size() * 2) << c.out;
        const auto* got = reinterpret_cast<const int16_t*>(back.out.data());
        int worst = 0;
        for (size_t i = 0; i < reference.size(); ++i)
            worst = std::max(worst, std::abs(got[i] - reference[i]));
        EXPECT_LE(worst, c.exact ? 0 : 1200) << c.out;  // 8-bit codes keep only the top bits
        if (std::string(c.out).find(".nsp") == std::string::npos) {
            EXPECT_EQ(ts::SoxSamples16(out).size(), reference.size()) << c.out;
        }
    }
    const auto refused =
        Cli("convert " + Quote(tone) + " " + Quote(dir.File("g.aiff")) + " --encoding alaw");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("cannot hold"), std::string::npos) << refused.out;
}

TEST(CliEdit, PerChannelEditsMatchSoxBuiltExpectations) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    const std::string tone = MakeTone(dir);  // 3200 stereo frames
    const auto original = ts::SoxSamples16(tone);
    const std::string out = dir.File("edited.wav");

    // Both channels: the same as sox trimming frames 1000 to 1500 away.
    ASSERT_EQ(Cli("edit " + Quote(tone) + " " + Quote(out) + " --delete 1000:1500").status, 0);
    const std::string soxCut = dir.File("soxcut.wav");
    const std::string head = dir.File("head.wav"), tail = dir.File("tail.wav");
    ts::Run("sox " + Quote(tone) + " " + Quote(head) + " trim 0 1000s");
    ts::Run("sox " + Quote(tone) + " " + Quote(tail) + " trim 1500s");
    ts::Run("sox " + Quote(head) + " " + Quote(tail) + " " + Quote(soxCut));
    ASSERT_EQ(ts::SoxSamples16(soxCut).size(), original.size() - 1000);
    EXPECT_EQ(ts::SoxSamples16(out), ts::SoxSamples16(soxCut));

    // The right channel only: the left channel is untouched, the right one
    // moves up and ends in silence; the length stays.
    ASSERT_EQ(
        Cli("edit " + Quote(tone) + " " + Quote(out) + " --delete 1000:1500 --channel 2").status,
        0);
    auto s = ts::SoxSamples16(out);
    ASSERT_EQ(s.size(), original.size());
    EXPECT_EQ(s[2 * 1200], original[2 * 1200]);
    EXPECT_EQ(s[2 * 1000 + 1], original[2 * 1500 + 1]);
    EXPECT_EQ(s[2 * 3199 + 1], 0);

    // Silence inserted in the left channel at 100.
    ASSERT_EQ(Cli("edit " + Quote(tone) + " " + Quote(out) + " --insert-silence 100:50 --channel 1")
                  .status,
              0);
    s = ts::SoxSamples16(out);
    ASSERT_EQ(s.size(), original.size() + 100);
    EXPECT_EQ(s[2 * 100], 0);
    EXPECT_EQ(s[2 * 150], original[2 * 100]);
    EXPECT_EQ(s[2 * 150 + 1], original[2 * 150 + 1]);
    EXPECT_EQ(s[2 * 3249 + 1], 0);

    const auto past = Cli("edit " + Quote(tone) + " " + Quote(out) + " --delete 3000:3300");
    EXPECT_EQ(past.status, 1);
    EXPECT_NE(past.out.find("past the end"), std::string::npos) << past.out;
}

// Speech at half and double speed lasts twice and half as long.
TEST(CliConvert, SpeechRateChangesTheDuration) {
    REQUIRE_TOOL("soxi");
    ts::TempDir dir;
    const std::string speech = TESSIVOX_EXAMPLES_DIR "/speech.wav";
    const double original = std::stod(ts::Run("soxi -D " + Quote(speech)).out);
    std::string pitchScript;
    double originalF0 = 0;
    if (ts::HaveTool("praat")) {
        pitchScript = dir.File("f0.praat");
        const std::string script =
            "form F0\n  sentence file\nendform\nRead from file: file$\n"
            "To Pitch: 0, 75, 600\nm = Get mean: 0, 0, \"Hertz\"\nwriteInfoLine: fixed$(m, 2)\n";
        ts::WriteFileBytes(pitchScript, std::vector<uint8_t>(script.begin(), script.end()));
        originalF0 =
            std::stod(ts::Run("praat --run " + Quote(pitchScript) + " " + Quote(speech)).out);
    }
    for (int percent : {50, 80, 150, 200}) {
        const std::string out = dir.File("rate" + std::to_string(percent) + ".wav");
        const auto r = Cli("convert " + Quote(speech) + " " + Quote(out) + " --speech-rate " +
                           std::to_string(percent));
        ASSERT_EQ(r.status, 0) << percent << ": " << r.out;
        const double seconds = std::stod(ts::Run("soxi -D " + Quote(out)).out);
        const double expected = original * 100.0 / percent;
        EXPECT_NEAR(seconds, expected, 0.02 * expected) << percent;
        if (!pitchScript.empty()) {
            // The voice keeps its pitch: the mean F0 praat finds stays within 2 %.
            const double f0 =
                std::stod(ts::Run("praat --run " + Quote(pitchScript) + " " + Quote(out)).out);
            EXPECT_NEAR(f0, originalF0, 0.02 * originalF0) << percent;
        }
    }
    const auto refused =
        Cli("convert " + Quote(speech) + " " + Quote(dir.File("x.wav")) + " --speech-rate 300");
    EXPECT_EQ(refused.status, 1);
}

// Files other tools name .aifc and .snd open as AIFF and AU, and a sound
// written as 64-bit float reads back in sox as it was.
TEST(CliConvert, OtherExtensionsAndSixtyFourBitFloat) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    const std::string tone = MakeTone(dir);
    for (const char* name : {"t.aifc", "t.snd"}) {
        const std::string path = dir.File(name);
        ASSERT_EQ(ts::Run("sox " + Quote(tone) + " " + Quote(path)).status, 0) << name;
        const std::string copy = dir.File(std::string(name) + ".wav");
        const auto r = Cli("convert " + Quote(path) + " " + Quote(copy));
        ASSERT_EQ(r.status, 0) << name << ": " << r.out;
        EXPECT_EQ(ts::SoxSamples16(copy), ts::SoxSamples16(tone)) << name;
    }
    const std::string wide = dir.File("f64.wav");
    const auto r =
        Cli("convert " + Quote(tone) + " " + Quote(wide) + " --encoding float --bits 64");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(ts::Run("soxi " + Quote(wide)).out.find("64-bit Floating Point"), std::string::npos);
    EXPECT_EQ(ts::SoxSamples16(wide), ts::SoxSamples16(tone));
}

// A speech-rate change that cannot be made says why.
TEST(CliConvert, SpeechRateFailureNamesItsCause) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    const std::string low = dir.File("low.wav");
    ASSERT_EQ(ts::Run("sox -n -r 800 -b 16 " + Quote(low) + " synth 0.5 sine 100").status, 0);
    const auto r =
        Cli("convert " + Quote(low) + " " + Quote(dir.File("o.wav")) + " --speech-rate 150");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("a sampling rate of 800 Hz is too low"), std::string::npos) << r.out;
}
