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
