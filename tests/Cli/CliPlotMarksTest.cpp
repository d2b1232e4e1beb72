#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Mark/ColorTable.h"
#include "Support/TestSupport.h"
#include "View/ViewColor.h"

namespace ts = testsupport;
using ts::Quote;

namespace {

const std::string kSpeech = TESSIVOX_EXAMPLES_DIR "/speech.wav";  // 138551 frames, 22050 Hz

ts::CommandResult Plot(const std::string& out, const std::string& options) {
    return ts::Run("env -u DISPLAY -u WAYLAND_DISPLAY " + Quote(TESSIVOX_CLI_PATH) + " plot " +
                   Quote(kSpeech) + " " + Quote(out) + " " + options + " 2>&1");
}

}  // namespace

// The marks of a label file stand where the time axis puts them: a point
// at 2 s and a period from 3 s to 4 s over a plot of 1000 columns right of
// the 43-pixel amplitude axis.
TEST(CliPlotMarks, DrawsTheMarkStripWithTheWaveform) {
    ts::TempDir dir;
    const std::string labels = dir.File("speech.lab");
    const std::string text = "20000000 20000000 point\n30000000 40000000 period\n";
    ASSERT_TRUE(ts::WriteFileBytes(labels, std::vector<uint8_t>(text.begin(), text.end())));
    const std::string out = dir.File("marks.png");
    const auto r = Plot(out, "--width 1043 --height 300 --marks " + Quote(labels));
    ASSERT_EQ(r.status, 0) << r.out;
    QImage image(QString::fromStdString(out));
    ASSERT_FALSE(image.isNull());
    const ColorTable colors;
    const QRgb pen = ColorFromBgr(colors.FindColor(0)->GetDarkColor()).rgb();
    // Far below the trace, only the marks' lines have the pen colour.
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, 297) == pen) {
            columns.push_back(x);
        }
    }
    const auto column = [](long long frame) { return int(43 + frame * 1000 / 138551); };
    EXPECT_EQ(columns, (std::vector<int>{column(44100), column(66150), column(88200)}));
    // The period's band is the pen colour over white at low opacity.
    const QRgb band = image.pixel(column(77000), 297);
    EXPECT_NE(band, qRgb(255, 255, 255));
    EXPECT_GT(qRed(band), 200);
    // Without --marks the same rows are white.
    const std::string plain = dir.File("plain.png");
    ASSERT_EQ(Plot(plain, "--width 1043 --height 300").status, 0);
    EXPECT_EQ(QImage(QString::fromStdString(plain)).pixel(column(44100), 297), qRgb(255, 255, 255));
}

TEST(CliPlotMarks, RefusesWhatItCannotDraw) {
    ts::TempDir dir;
    struct Case {
        const char* name;
        std::string options;
        const char* message;
    };
    const Case cases[] = {
        {"missing file", "--marks " + Quote(dir.File("none.xk3")), "none.xk3"},
        {"other view", "--view nb --marks " + Quote(dir.File("none.xk3")), "wave view only"},
    };
    for (const Case& c : cases) {
        const auto r = Plot(dir.File("x.png"), c.options);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.name << ": " << r.out;
        EXPECT_FALSE(std::filesystem::exists(dir.File("x.png"))) << c.name;
    }
}
