#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "Support/TestSupport.h"

namespace ts = testsupport;
using ts::Quote;

// Playing through an ALSA file device (a private .asoundrc; no sound card is
// needed) writes the samples of the range played, then the one silent frame
// that ends every playback; half and double speed change the length.
TEST(CliPlay, PlaysTheRangeThroughAnAlsaDevice) {
    REQUIRE_TOOL("sox");
    ts::TempDir home;
    const std::string captured = home.File("out.raw");
    ASSERT_TRUE(ts::WriteFileBytes(home.File(".asoundrc"), [&] {
        const std::string rc =
            "pcm.capturefile { type file slave.pcm null file \"" + captured + "\" format raw }\n";
        return std::vector<uint8_t>(rc.begin(), rc.end());
    }()));
    const std::string speech = TESSIVOX_EXAMPLES_DIR "/speech.wav";
    const std::string cli = "HOME=" + Quote(home.Path()) + " " + Quote(TESSIVOX_CLI_PATH);
    const auto played = ts::Run(cli + " play " + Quote(speech) +
                                " --device capturefile --from 1000 --to 23050 2>&1");
    ASSERT_EQ(played.status, 0) << played.out;
    const auto bytes = ts::ReadFileBytes(captured);
    const auto expected = ts::SoxSamples16(speech);
    ASSERT_EQ(bytes.size(), 22050u * 2 + 2);
    EXPECT_EQ(0, std::memcmp(bytes.data(), expected.data() + 1000, 22050 * 2));
    EXPECT_EQ(bytes[44100], 0);

    for (const auto& [percent, factor] : {std::pair{"50", 2.0}, std::pair{"200", 0.5}}) {
        ASSERT_EQ(ts::Run(cli + " play " + Quote(speech) + " --device capturefile --to 22050 " +
                          "--speech-rate " + percent + " 2>&1")
                      .status,
                  0)
            << percent;
        const double frames = static_cast<double>(ts::ReadFileBytes(captured).size() / 2);
        EXPECT_NEAR(frames, 22050 * factor, 22050 * factor * 0.05) << percent;
    }
    const auto devices = ts::Run(cli + " devices");
    EXPECT_EQ(devices.status, 0);
    EXPECT_NE(devices.out.find("output:\n  default"), std::string::npos) << devices.out;
    const auto outside = ts::Run(cli + " play " + Quote(speech) + " --to 99999999 2>&1");
    EXPECT_EQ(outside.status, 1);
}
