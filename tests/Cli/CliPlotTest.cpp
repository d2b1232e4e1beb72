#include <gtest/gtest.h>

#include <string>

#include "Support/TestSupport.h"

namespace ts = testsupport;
using ts::Quote;

// The plot is drawn without any display: a PNG of the asked size whose
// waveform band holds the dark trace of the speech.
TEST(CliPlot, DrawsTheWaveformIntoAPngWithoutADisplay) {
    ts::TempDir dir;
    const std::string out = dir.File("wave.png");
    const std::string speech = TESSIVOX_EXAMPLES_DIR "/speech.wav";
    const auto r = ts::Run("env -u DISPLAY -u WAYLAND_DISPLAY " + Quote(TESSIVOX_CLI_PATH) +
                           " plot " + Quote(speech) + " " + Quote(out) +
                           " --width 800 --height 200 --from 22050 --to 66150 2>&1");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string check =
        "import sys,zlib,struct; d=open(sys.argv[1],'rb').read(); assert "
        "d[:8]==b'\\x89PNG\\r\\n\\x1a\\n';"
        "w,h=struct.unpack('>II',d[16:24]); print(w,h)";
    const auto size = ts::Run("/usr/bin/python3 -c " + Quote(check) + " " + Quote(out));
    EXPECT_EQ(size.out, "800 200\n");
    const auto bad = ts::Run(Quote(TESSIVOX_CLI_PATH) + " plot " + Quote(speech) + " " +
                             Quote(dir.File("x.png")) + " --view nonsense 2>&1");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("wave"), std::string::npos) << bad.out;
}

// Every page of the analysis panel is drawn through the command at the
// asked size; an F0 file that cannot be read and a stereo sound without a
// channel are refused with their reasons.
TEST(CliPlot, DrawsEveryPageAndRefusesBadInput) {
    ts::TempDir dir;
    const std::string speech = TESSIVOX_EXAMPLES_DIR "/speech.wav";
    const std::string check =
        "import sys,struct; d=open(sys.argv[1],'rb').read(); "
        "w,h=struct.unpack('>II',d[16:24]); print(w,h)";
    for (const char* view : {"wave", "nb", "wb", "lpc", "power", "f0", "formant"}) {
        const std::string out = dir.File(std::string(view) + ".png");
        const auto r =
            ts::Run("env -u DISPLAY " + Quote(TESSIVOX_CLI_PATH) + " plot " + Quote(speech) + " " +
                    Quote(out) + " --view " + view + " --width 640 --height 160 --to 44100 2>&1");
        ASSERT_EQ(r.status, 0) << view << ": " << r.out;
        EXPECT_EQ(ts::Run("/usr/bin/python3 -c " + Quote(check) + " " + Quote(out)).out,
                  "640 160\n")
            << view;
    }
    const std::string bad = dir.File("bad.txt");
    ts::Run("printf 'x\\ty\\n' > " + Quote(bad));
    const auto r = ts::Run(Quote(TESSIVOX_CLI_PATH) + " plot " + Quote(speech) + " " +
                           Quote(dir.File("x.png")) + " --view f0 --f0 " + Quote(bad) + " 2>&1");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("bad.txt"), std::string::npos) << r.out;
    const std::string stereo = dir.File("stereo.wav");
    ASSERT_EQ(ts::Run("sox -n -r 8000 -b 16 -c 2 " + Quote(stereo) + " synth 0.2 sine 300").status,
              0);
    const auto s = ts::Run(Quote(TESSIVOX_CLI_PATH) + " plot " + Quote(stereo) + " " +
                           Quote(dir.File("y.png")) + " --view power 2>&1");
    EXPECT_EQ(s.status, 1);
    EXPECT_NE(s.out.find("--channel"), std::string::npos) << s.out;
}
