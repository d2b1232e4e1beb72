#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Support/TestSupport.h"

namespace {

namespace ts = testsupport;
using ts::Quote;

const std::string kSpeech = TESSIVOX_EXAMPLES_DIR "/speech.wav";

ts::CommandResult Cli(const std::string& arguments, const std::string& environment = "") {
    return ts::Run(environment + Quote(TESSIVOX_CLI_PATH) + " " + arguments);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(CliFormant, WritesTheTextFileToStdoutAndEitherFileType) {
    const auto r = Cli("formant " + Quote(kSpeech));
    ASSERT_EQ(r.status, 0);
    const auto lines = Lines(r.out);
    ASSERT_GT(lines.size(), 1000u);
    // 138551 frames at 22050 Hz in 5 ms frames: ceil(6283.49 / 5) = 1257.
    EXPECT_EQ(lines[0], "FrameShift = 5");
    EXPECT_EQ(lines[1], "Count = 1257");
    EXPECT_EQ(lines[2], "----");
    EXPECT_EQ(lines[3], "msec\tF1\tF2\tF3\tF4");
    EXPECT_EQ(lines.size(), 4u + 1257u);
    EXPECT_EQ(lines.back().substr(0, 5), "6280\t");
    // A voiced frame of the first vowel: F1 and F2 of an open vowel.
    const std::string row = lines[4 + 100];  // 500 ms
    std::istringstream fields(row);
    double ms = 0, f1 = 0, f2 = 0;
    fields >> ms >> f1 >> f2;
    EXPECT_EQ(ms, 500);
    EXPECT_NEAR(f1, 670, 60) << row;
    EXPECT_NEAR(f2, 1215, 80) << row;

    // The same figures under a locale that writes decimal commas (where the
    // machine has it).
    const auto german = Cli("formant " + Quote(kSpeech), "LC_ALL=de_DE.UTF-8 ");
    EXPECT_EQ(german.out, r.out);

    // Rows of a range, with the bandwidth section.
    const auto part = Cli("formant " + Quote(kSpeech) + " --from 22050 --to 22491 --bandwidths");
    const auto partLines = Lines(part.out);
    ASSERT_EQ(partLines.size(), 4u + 4 + 2 + 4) << part.out;  // 1000 .. 1015 ms
    EXPECT_EQ(partLines[4].substr(0, 5), "1000\t");
    EXPECT_EQ(partLines[8], "----");
    EXPECT_EQ(partLines[9], "msec\tB1\tB2\tB3\tB4\tError");

    ts::TempDir dir;
    ASSERT_EQ(Cli("formant " + Quote(kSpeech) + " -o " + Quote(dir.File("f.xfn"))).status, 0);
    const auto binary = ts::ReadFileBytes(dir.File("f.xfn"));
    ASSERT_EQ(binary.size(), 16u + 1257u * 40);
    EXPECT_EQ(std::string(binary.begin(), binary.begin() + 4), "FNDT");
    EXPECT_EQ(ts::GetLE(binary, 4, 4), 0x100u);
    EXPECT_EQ(ts::GetLE(binary, 8, 4), 5u);
    EXPECT_EQ(ts::GetLE(binary, 12, 4), 1257u);
    ASSERT_EQ(Cli("formant " + Quote(kSpeech) + " -o " + Quote(dir.File("f.txt"))).status, 0);
    const auto text = ts::ReadFileBytes(dir.File("f.txt"));
    EXPECT_EQ(std::string(text.begin(), text.end()), r.out);

    // JSON that python reads, with the frames asked for.
    const auto json = Cli("formant " + Quote(kSpeech) + " --json --shift-ms 10 --order 12");
    const auto parsed =
        ts::Run("/usr/bin/python3 -c " +
                Quote("import json,sys; d=json.load(sys.stdin); f=d['frames'];"
                      "print(d['frame_shift_ms'], d['count'], len(f), len(f[50]['frequencies']))") +
                " <<'EOF'\n" + json.out + "\nEOF");
    EXPECT_EQ(parsed.out, "10 629 629 4\n");
}

TEST(CliFormant, RefusesBadArguments) {
    ts::TempDir dir;
    const std::string stereo = dir.File("s.wav");
    ts::Run("sox -n -r 11025 -c 2 -b 16 " + Quote(stereo) + " synth 0.2 sine 300");
    const std::string wide = dir.File("w.wav");  // 20 ms are 960 samples
    ts::Run("sox -n -r 48000 -b 16 " + Quote(wide) + " synth 0.2 sine 300");
    struct Case {
        const char* name;
        std::string arguments;
        const char* message;
    };
    const Case kCases[] = {
        {"stereo without a channel", "formant " + Quote(stereo), "--channel"},
        {"shift of 0", "formant " + Quote(kSpeech) + " --shift-ms 0", "--shift-ms"},
        {"no such file", "formant " + Quote(dir.File("none.wav")), "none.wav"},
        {"spectrum past the end", "spectrum " + Quote(kSpeech) + " --at 7", "past the end"},
        {"spectrum without a time", "spectrum " + Quote(kSpeech), "--at"},
        {"N not a power of two", "spectrum " + Quote(kSpeech) + " --at 1 --points 1000",
         "power of two"},
        {"unknown window", "spectrum " + Quote(kSpeech) + " --at 1 --window BOX", "BOX"},
        {"N below the window", "spectrum " + Quote(wide) + " --at 0.1 --points 512", "no spectrum"},
    };
    for (const Case& c : kCases) {
        const auto r = Cli(c.arguments + " 2>&1");
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.name << ": " << r.out;
    }
}

TEST(CliSpectrum, WritesOneRowPerBinInEachFormat) {
    const auto tab = Cli("spectrum " + Quote(kSpeech) + " --at 0.5");
    ASSERT_EQ(tab.status, 0);
    const auto rows = Lines(tab.out);
    ASSERT_EQ(rows.size(), 1024u);  // N = 2048
    EXPECT_EQ(rows[0].substr(0, 2), "0\t");
    std::istringstream second(rows[1]);
    double hz = 0;
    second >> hz;
    EXPECT_DOUBLE_EQ(hz, 22050.0 / 2048);

    const auto csv = Cli("spectrum " + Quote(kSpeech) +
                         " --at 0.5 --csv --points 512 "
                         "--window HAMMING");
    ASSERT_EQ(csv.status, 0) << csv.out;
    const auto csvRows = Lines(csv.out);
    ASSERT_EQ(csvRows.size(), 1u + 256u);
    EXPECT_EQ(csvRows[0], "frequency_hz,spectrum_db,envelope_db");

    const auto json = Cli("spectrum " + Quote(kSpeech) + " --at 0.5 --json");
    const auto parsed = ts::Run("/usr/bin/python3 -c " +
                                Quote("import json,sys; d=json.load(sys.stdin); b=d['bins'];"
                                      "print(d['sampling_rate'], d['points'], len(b), len(b[3]))") +
                                " <<'EOF'\n" + json.out + "\nEOF");
    EXPECT_EQ(parsed.out, "22050 2048 1024 3\n");
}

TEST(CliPlot, DrawsTheFormantAndSpectrumViews) {
    ts::TempDir dir;
    const std::string check =
        "import sys,struct; d=open(sys.argv[1],'rb').read(); assert "
        "d[:8]==b'\\x89PNG\\r\\n\\x1a\\n';"
        "w,h=struct.unpack('>II',d[16:24]); print(w,h)";
    struct Case {
        const char* name;
        std::string options;
        const char* size;
    };
    const Case kCases[] = {
        {"formant", "--view formant --from 11025 --to 66150", "1000 300\n"},
        {"spectrum", "--view spectrum --at 0.5 --width 500 --height 350", "500 350\n"},
    };
    for (const Case& c : kCases) {
        const std::string out = dir.File(std::string(c.name) + ".png");
        const auto r = Cli("plot " + Quote(kSpeech) + " " + Quote(out) + " " + c.options + " 2>&1",
                           "env -u DISPLAY -u WAYLAND_DISPLAY ");
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.out;
        EXPECT_EQ(ts::Run("/usr/bin/python3 -c " + Quote(check) + " " + Quote(out)).out, c.size)
            << c.name;
    }
    const auto bad =
        Cli("plot " + Quote(kSpeech) + " " + Quote(dir.File("x.png")) + " --view spectrum 2>&1");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("--at"), std::string::npos) << bad.out;
}

}  // namespace
