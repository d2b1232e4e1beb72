#include <gtest/gtest.h>

#include <string>

#include "Support/TestSupport.h"

namespace ts = testsupport;
using ts::Quote;

// Two tone bursts in silence, at 1.0-1.5 s and 2.5-2.8 s of a 16 kHz sound,
// are found with the 250 ms margin, forwards and backwards.
TEST(CliSearch, FindsToneBurstsAtTheirFrames) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    const std::string path = dir.File("bursts.wav");
    ASSERT_EQ(
        ts::Run("sox -n -r 16000 -b 16 -c 1 " + Quote(path) +
                " synth 1 sine 300 vol 0 : synth 0.5 sine 300 vol 0.5 : synth 1 sine 300 vol 0"
                " : synth 0.3 sine 500 vol 0.5 : synth 0.5 sine 300 vol 0")
            .status,
        0);
    const std::string stereo = dir.File("stereo.wav");
    ts::Run("sox " + Quote(path) + " -c 2 " + Quote(stereo));
    const std::string cli = Quote(TESSIVOX_CLI_PATH);
    struct Case {
        const char* name;
        std::string arguments;
        std::string expected;
    };
    const Case cases[] = {
        {"forward", "search " + Quote(path),
         "12000 28000 0.750000 1.750000\n36000 48800 2.250000 3.050000\n"},
        // A search from inside a burst starts there, less the margin.
        {"from inside the first", "search --from 20000 " + Quote(path),
         "16000 28000 1.000000 1.750000\n36000 48800 2.250000 3.050000\n"},
        {"backward from the end", "search " + Quote(path) + " --backward --from 52799",
         "36000 48800 2.250000 3.050000\n12000 28000 0.750000 1.750000\n"},
        {"stereo, right channel", "search --channel 2 " + Quote(stereo),
         "12000 28000 0.750000 1.750000\n36000 48800 2.250000 3.050000\n"},
        {"level above the bursts", "search --data-level 90 " + Quote(path), ""},
    };
    for (const Case& c : cases) {
        const auto r = ts::Run(cli + " " + c.arguments + " 2>&1");
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.out;
        EXPECT_EQ(r.out, c.expected) << c.name;
    }
    const auto refused = ts::Run(cli + " search " + Quote(stereo) + " 2>&1");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("--channel"), std::string::npos) << refused.out;
}
