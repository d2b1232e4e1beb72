#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Support/TestSupport.h"

namespace ts = testsupport;
using ts::Quote;

namespace {

constexpr const char* kPython = "/usr/bin/python3";

std::string Cli() {
    return Quote(TESSIVOX_CLI_PATH);
}

// Runs a numpy check over the files; the script prints "ok" or why not.
ts::CommandResult Check(const std::string& script, const std::string& args) {
    return ts::Run(std::string(kPython) + " -c " + Quote(script) + " " + args + " 2>&1");
}

}  // namespace

// The issue's own tone: 1001.29 Hz at 11025 Hz is bin 93 of 1024. The peak
// matches 20 log10(A sum(w) / 2) plus the pre-emphasis gain at the bin
// within 0.01 dB, A fitted to the file by least squares.
TEST(CliSpectrogram, ToneOnABinPeaksAtTheAnalyticLevel) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    const std::string wav = dir.File("t.wav"), csv = dir.File("t.csv");
    ASSERT_EQ(ts::Run("sox -n -r 11025 -b 16 " + Quote(wav) + " synth 1 sine 1001.29").status, 0);
    const auto r = ts::Run(Cli() + " spectrogram " + Quote(wav) +
                           " --window-ms 92.88 --window HANNING --points 1024 --shift-ms 50"
                           " --csv > " +
                           Quote(csv));
    ASSERT_EQ(r.status, 0) << r.out;
    const char* script = R"(
import sys, numpy as np
d = np.fromfile(sys.argv[1], dtype='<i2')[22:].astype(float)
n = np.arange(len(d)); f = 1001.29
basis = np.stack([np.sin(2*np.pi*f*n/11025), np.cos(2*np.pi*f*n/11025)], 1)
A = np.hypot(*np.linalg.lstsq(basis, d, rcond=None)[0])
head = open(sys.argv[2]).readline().strip().split(',')
assert head[0] == 'time_s' and len(head) == 513, head[:3]
assert abs(float(head[94]) - 93 * 5512 / 512) < 1e-9, head[94]
rows = np.loadtxt(sys.argv[2], delimiter=',', skiprows=1)
assert abs(rows[1, 0] - 551 / 11025) < 1e-12, rows[1, 0]
inner = rows[2:-2, 1:]
N = 1024; w = 0.5 - 0.5*np.cos(2*np.pi*np.arange(N)/(N-1)); c = 0.98; om = 2*np.pi*93/N
level = 20*np.log10(A*w.sum()/2) + 10*np.log10(1 + c*c - 2*c*np.cos(om))
assert (inner.argmax(1) == 93).all(), inner.argmax(1)
err = np.abs(inner[:, 93] - level).max()
print('ok' if err < 0.01 else 'off by %g dB' % err)
)";
    const auto check = Check(script, Quote(wav) + " " + Quote(csv));
    EXPECT_EQ(check.out, "ok\n");
}

// The output forms: the text header line, JSON, and the floats with their
// layout on stderr, all of one analysis; the LPC rows end at 5512 Hz.
TEST(CliSpectrogram, OutputFormsAgree) {
    ts::TempDir dir;
    const std::string speech = TESSIVOX_EXAMPLES_DIR "/speech.wav";
    const std::string range = " --from 22050 --to 33075 --wide --points 256";
    const std::string text = dir.File("s.txt"), json = dir.File("s.json"), f32 = dir.File("s.f32"),
                      info = dir.File("s.info");
    ASSERT_EQ(ts::Run(Cli() + " spectrogram " + Quote(speech) + range + " > " + Quote(text)).status,
              0);
    ASSERT_EQ(ts::Run(Cli() + " spectrogram " + Quote(speech) + range + " --json > " + Quote(json))
                  .status,
              0);
    ASSERT_EQ(ts::Run(Cli() + " spectrogram " + Quote(speech) + range + " --f32 > " + Quote(f32) +
                      " 2> " + Quote(info))
                  .status,
              0);
    const char* script = R"(
import sys, json, numpy as np
text, js, f32, info = sys.argv[1:5]
head = open(text).readline().split()
assert head[:2] == ['#', 'time_s'] and len(head) == 2 + 128, head[:4]
t = np.loadtxt(text)
j = json.load(open(js))
lay = dict(l.split() for l in open(info))
frames, bins = int(lay['frames']), int(lay['bins'])
f = np.fromfile(f32, dtype='<f4').reshape(frames, bins)
assert frames == (11025 + 49) // 50 == t.shape[0] == j['frame_count'], (frames, t.shape)
assert abs(float(lay['first_time_s']) - 1.0) < 1e-12 and abs(float(lay['frame_step_s']) - 50/22050) < 1e-12
assert np.allclose(t[:, 0], 1.0 + np.arange(frames) * 50 / 22050)
assert np.array_equal(np.array([r['db'] for r in j['frames']], dtype='<f4'), f)
assert np.array_equal(t[:, 1:].astype('<f4'), f)
assert np.isfinite(f).all()
print('ok')
)";
    EXPECT_EQ(
        Check(script, Quote(text) + " " + Quote(json) + " " + Quote(f32) + " " + Quote(info)).out,
        "ok\n");

    const auto lpc = ts::Run(Cli() + " spectrogram " + Quote(speech) + " --lpc --to 4410 --csv");
    ASSERT_EQ(lpc.status, 0);
    const std::string header = lpc.out.substr(0, lpc.out.find('\n'));
    EXPECT_EQ(header.substr(header.rfind(',') + 1), "5501.234375")
        << "bin 511 of 512 up to 5512 Hz";
}

// Bad settings are refused with a reason before any output.
TEST(CliSpectrogram, RefusesBadSettings) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    const std::string speech = TESSIVOX_EXAMPLES_DIR "/speech.wav";
    const std::string stereo = dir.File("st.wav");
    ASSERT_EQ(ts::Run("sox -n -r 8000 -b 16 -c 2 " + Quote(stereo) + " synth 0.1 sine 440").status,
              0);
    struct Case {
        const char* name;
        std::string file;
        const char* args;
        const char* reason;
    };
    const Case kCases[] = {
        {"two kinds", speech, "--wide --lpc", "one of --narrow"},
        {"two forms", speech, "--csv --f32", "one of --csv"},
        {"window name", speech, "--window hann", "no window is called"},
        {"points", speech, "--points 1000", "power of two"},
        {"window past N", speech, "--window-ms 50 --points 512", "raise --points"},
        {"shift", speech, "--shift-ms -2", "positive number"},
        {"range", speech, "--from 200000", "within the"},
        {"stereo", stereo, "", "needs --channel"},
        {"channel", speech, "--channel 2", "no channel 2"},
    };
    for (const Case& c : kCases) {
        const auto r = ts::Run(Cli() + " spectrogram " + Quote(c.file) + " " + c.args + " 2>&1");
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.out.find(c.reason), std::string::npos) << c.name << ": " << r.out;
        EXPECT_EQ(r.out.find("time_s"), std::string::npos) << c.name << " wrote rows";
    }
    EXPECT_EQ(ts::Run(Cli() + " spectrogram " + Quote(stereo) + " --channel 2 > /dev/null").status,
              0);
}

// Praat's spectrogram of the example speech as a shape peer: in the loud
// frames, the strongest frequency of ours (its pre-emphasis tilt taken off)
// and Praat's agree within one of Praat's 43 Hz bins in most frames; the
// rest are frames with two formants of nearly equal level.
TEST(CliSpectrogram, RidgesFollowPraat) {
    REQUIRE_TOOL("praat");
    ts::TempDir dir;
    const std::string speech = TESSIVOX_EXAMPLES_DIR "/speech.wav";
    const std::string praatOut = dir.File("praat.txt"), f32 = dir.File("ours.f32"),
                      info = dir.File("ours.txt");
    const auto praat =
        ts::Run("praat --run " + Quote(TESSIVOX_EXAMPLES_DIR "/../bench/praat_spectrogram.praat") +
                " " + Quote(speech) + " " + Quote(praatOut) + " 2>&1");
    ASSERT_EQ(praat.status, 0) << praat.out;
    ASSERT_EQ(
        ts::Run(Cli() + " spectrogram " + Quote(speech) +
                " --wide --window-ms 5 --shift-ms 2 --f32 > " + Quote(f32) + " 2> " + Quote(info))
            .status,
        0);
    const auto compare =
        ts::Run(std::string(kPython) + " " +
                Quote(TESSIVOX_EXAMPLES_DIR "/../bench/spectrogram_ridges.py") + " " + Quote(f32) +
                " " + Quote(info) + " " + Quote(praatOut + ".matrix") + " 22050 2>&1");
    ASSERT_EQ(compare.status, 0) << compare.out;
    double within = 0, median = 0;
    ASSERT_EQ(std::sscanf(compare.out.c_str(), "%*d frames, within one bin %lf, median %lf",
                          &within, &median),
              2)
        << compare.out;
    EXPECT_GE(within, 0.75) << compare.out;
    EXPECT_LE(median, 43.1) << compare.out;
}

// The spectrogram pages drawn as PNGs without a display; a stereo sound
// needs its channel named.
TEST(CliSpectrogram, PlotsTheSpectrogramPages) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    const std::string speech = TESSIVOX_EXAMPLES_DIR "/speech.wav";
    const char* script = R"(
import sys, struct
d = open(sys.argv[1], 'rb').read()
assert d[:8] == b'\x89PNG\r\n\x1a\n'
print(*struct.unpack('>II', d[16:24]))
)";
    for (const char* view : {"nb", "wb", "lpc"}) {
        const std::string out = dir.File(std::string(view) + ".png");
        const auto r = ts::Run("env -u DISPLAY -u WAYLAND_DISPLAY " + Cli() + " plot " +
                               Quote(speech) + " " + Quote(out) + " --view " + view +
                               " --width 600 --height 200 --from 11025 --to 88200 2>&1");
        ASSERT_EQ(r.status, 0) << view << ": " << r.out;
        EXPECT_EQ(Check(script, Quote(out)).out, "600 200\n") << view;
    }
    const std::string stereo = dir.File("st.wav");
    ASSERT_EQ(ts::Run("sox -n -r 8000 -b 16 -c 2 " + Quote(stereo) + " synth 0.5 sine 440").status,
              0);
    const auto both = ts::Run(Cli() + " plot " + Quote(stereo) + " " + Quote(dir.File("s.png")) +
                              " --view nb 2>&1");
    EXPECT_EQ(both.status, 1);
    EXPECT_NE(both.out.find("--channel"), std::string::npos) << both.out;
    EXPECT_EQ(ts::Run(Cli() + " plot " + Quote(stereo) + " " + Quote(dir.File("s.png")) +
                      " --view nb --channel 2 2>&1")
                  .status,
              0);
}

// The frames are split by a rule of the data alone: one worker and many
// give the same bytes.
TEST(CliSpectrogram, SameBytesWithOneWorkerOrMany) {
    ts::TempDir dir;
    const std::string speech = TESSIVOX_EXAMPLES_DIR "/speech.wav";
    for (const char* kind : {"--wide", "--lpc"}) {
        const std::string args = std::string(" spectrogram ") + Quote(speech) + " " + kind +
                                 " --shift-ms 1 --f32 2>/dev/null > ";
        const std::string one = dir.File("one.f32"), many = dir.File("many.f32");
        ASSERT_EQ(ts::Run("TESSIVOX_WORKERS=1 " + Cli() + args + Quote(one)).status, 0);
        ASSERT_EQ(ts::Run("TESSIVOX_WORKERS=7 " + Cli() + args + Quote(many)).status, 0);
        const auto a = ts::ReadFileBytes(one), b = ts::ReadFileBytes(many);
        EXPECT_GT(a.size(), 1000000u) << kind;
        EXPECT_TRUE(a == b) << kind;
    }
}
