#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Engine/Mark/MarkObject.h"
#include "Support/TestSupport.h"

namespace ts = testsupport;
using ts::Quote;

// The command cuts as the wizard does and prints each file; sox reads
// every file back with the frames of its stretch.
TEST(CliCut, CutsPrintsAndDryRuns) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    const std::string sound = dir.File("take.wav");
    ASSERT_EQ(ts::Run("sox -r 16000 -n -b 16 -c 2 " + Quote(sound) +
                      " synth 16000s sine 300 sine 500 vol 0.5")
                  .status,
              0);
    MarkObject marks(SoundFormat(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 2, 16000, 16));
    marks.AddMark(2, 1000, "", 0, false)->SetLength(3000);
    marks.AddMark(2, 8000, "", 0, false);
    marks.AddMark(1, 9000, "", 0, false);
    const std::string markFile = dir.File("take.xk3");
    marks.SetFileName(markFile);
    ASSERT_TRUE(marks.SaveXK3());
    const std::string out = dir.File("cuts");
    std::filesystem::create_directory(out);
    const std::string cli = Quote(TESSIVOX_CLI_PATH) + " cut ";
    const std::string args = Quote(sound) + " " + Quote(markFile) + " " + Quote(out);

    const auto dry = ts::Run(cli + "--channel 2 --dry-run " + args);
    EXPECT_EQ(dry.status, 0);
    // The estimate counts both channels of the sound and a 48-byte header
    // per file, as the wizard's does: (7000 + 8000) x 4 + 2 x 48.
    EXPECT_EQ(
        dry.out.substr(0, dry.out.find("needed, ") + 8),
        out + "/take_001.wav\n" + out + "/take_002.wav\n" + "2 file(s), 60096 bytes needed, ");
    EXPECT_TRUE(std::filesystem::is_empty(out));

    struct Case {
        const char* name;
        std::string options;
        std::vector<std::string> frames;
    };
    const Case cases[] = {
        {"every mark of the right channel", "--channel 2", {"7000", "8000"}},
        {"periods with a margin of 100 ms", "--mode periods --margin 100 --base p", {"5600"}},
        {"pairs as big-endian raw", "--mode pairs --type raw-be --channel 2 --base r", {}},
    };
    for (const Case& c : cases) {
        const auto r = ts::Run(cli + c.options + " " + args + " 2>&1");
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.out;
        for (size_t k = 0; k < c.frames.size(); ++k) {
            const std::string base = c.options.find("--base p") != std::string::npos ? "p" : "take";
            const std::string file = out + "/" + base + "_00" + std::to_string(k + 1) + ".wav";
            EXPECT_NE(r.out.find(file), std::string::npos) << c.name;
            EXPECT_EQ(ts::Run("soxi -s " + Quote(file)).out, c.frames[k] + "\n") << c.name;
        }
    }
    EXPECT_EQ(std::filesystem::file_size(out + "/r_001.pcm"), 7000u * 2);
    const auto refused = ts::Run(cli + "--channel 2 --base a/b " + args + " 2>&1");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("\"/\""), std::string::npos) << refused.out;
}
