#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <string>

#include "Support/TestSupport.h"

namespace ts = testsupport;
using ts::Quote;

namespace {

const std::string kSpeech = TESSIVOX_EXAMPLES_DIR "/speech.wav";

ts::CommandResult Export(const std::string& out, const std::string& arguments) {
    return ts::Run("env -u DISPLAY -u WAYLAND_DISPLAY " + Quote(TESSIVOX_CLI_PATH) + " plot " +
                   Quote(kSpeech) + " " + Quote(out) + " " + arguments + " 2>&1");
}

// The share of clearly differing pixels of two renderings of a page.
double DifferingShare(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return 1.0;
    }
    long long differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            differing += std::abs(qGray(p) - qGray(q)) > 96 ? 1 : 0;
        }
    }
    return static_cast<double>(differing) / (a.width() * a.height());
}

}  // namespace

// One page, stacked through the same layout, written as each type and read
// back by an independent reader of it.
TEST(CliExport, StacksTheViewsOnAPageOfEveryType) {
    ts::TempDir dir;
    const std::string views = "--view wave,nb,f0,formant,power --size-mm 80:80 --dpi 300";
    for (const char* name : {"p.emf", "p.bmp", "p.svg", "p.pdf", "p.png"}) {
        const auto r = Export(dir.File(name), views);
        ASSERT_EQ(r.status, 0) << name << ": " << r.out;
    }
    const std::vector<uint8_t> bmp = ts::ReadFileBytes(dir.File("p.bmp"));
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(ts::GetLE(bmp, 18, 4), 944u);
    EXPECT_EQ(ts::GetLE(bmp, 22, 4), 944u);
    EXPECT_EQ(ts::GetLE(bmp, 38, 4), 11811u);
    EXPECT_EQ(ts::GetLE(bmp, 42, 4), 11811u);

    const std::vector<uint8_t> emf = ts::ReadFileBytes(dir.File("p.emf"));
    ASSERT_GT(emf.size(), 108u);
    EXPECT_EQ(ts::GetLE(emf, 16, 4), 944u) << "bounds";
    EXPECT_EQ(ts::GetLE(emf, 32, 4), 8000u) << "frame in hundredths of a millimetre";
    EXPECT_EQ(ts::GetLE(emf, 80, 4), 80u) << "millimetres";

    if (ts::HaveTool("pdftotext")) {
        const auto text = ts::Run("pdftotext " + Quote(dir.File("p.pdf")) + " -");
        for (const char* title : {"振幅", "周波数(kHz)", "周波数(Hz)", "パワー(dB)", "時間(s)"}) {
            EXPECT_NE(text.out.find(title), std::string::npos) << title << " in " << text.out;
        }
    }
    if (ts::HaveTool("rsvg-convert")) {
        ASSERT_EQ(ts::Run("rsvg-convert -d 300 -p 300 " + Quote(dir.File("p.svg")) + " -o " +
                          Quote(dir.File("svg.png")))
                      .status,
                  0);
        EXPECT_EQ(QImage(QString::fromStdString(dir.File("svg.png"))).size(), QSize(944, 944));
    }
    // The metafile, drawn by a reader of its own, is the bitmap's page.
    if (ts::HaveTool("emf2svg-conv") && ts::HaveTool("rsvg-convert")) {
        ASSERT_EQ(ts::Run("emf2svg-conv -i " + Quote(dir.File("p.emf")) + " -o " +
                          Quote(dir.File("emf.svg")) + " && rsvg-convert -b white " +
                          Quote(dir.File("emf.svg")) + " -o " + Quote(dir.File("emf.png")))
                      .status,
                  0);
        const QImage fromEmf(QString::fromStdString(dir.File("emf.png")));
        const QImage fromBmp(QString::fromStdString(dir.File("p.bmp")));
        ASSERT_EQ(fromEmf.size(), QSize(944, 944));
        EXPECT_LT(DifferingShare(fromEmf, fromBmp), 0.05);
    }
}

// Sizes have lower bounds, resolutions a range, and a page too large for
// memory is refused with a message; nothing is written.
TEST(CliExport, RefusesSizesItCannotDrawWithAMessage) {
    ts::TempDir dir;
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case kCases[] = {
        {"--size-mm 0:80", "1 から 9999.9 mm"},
        {"--size-mm 80:0.5", "1 から 9999.9 mm"},
        {"--size-mm 80:10000", "1 から 9999.9 mm"},
        {"--dpi 0", "1 から 2400 dpi"},
        {"--dpi 2401", "1 から 2400 dpi"},
        {"--size-mm 9999:9999 --dpi 2400", "画像が大きすぎます"},
        {"--size-mm 1:1 --dpi 1", "1 ピクセルに満たない"},
        {"--size-mm 80x80", "WIDTH:HEIGHT"},
        {"--view wave,f00", "\"f00\""},
    };
    for (const Case& c : kCases) {
        const auto r = Export(dir.File("p.emf"), c.arguments);
        EXPECT_EQ(r.status, 1) << c.arguments;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.arguments << ": " << r.out;
    }
    const auto missing = Export(dir.File("no/p.pdf"), "--view wave");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(ts::Run("ls " + Quote(dir.Path())).out, "");
}

// The marks of a mark file stand over the waveform with their labels; a
// mark file that cannot be read stops the export with its reason.
TEST(CliExport, DrawsTheMarksOfAMarkFile) {
    REQUIRE_TOOL("pdftotext");
    ts::TempDir dir;
    const std::string labels = dir.File("speech.lab");
    ASSERT_TRUE(
        ts::WriteFileBytes(labels, {'5', '0', '0', '0', '0', '0', '0', ' ', '1', '0', '0', '0',
                                    '0', '0', '0', '0', ' ', 'v', 'o', 'w', 'e', 'l', '\n'}));
    const auto r = Export(dir.File("m.pdf"), "--view wave --marks " + Quote(labels));
    ASSERT_EQ(r.status, 0) << r.out;
    const auto text = ts::Run("pdftotext " + Quote(dir.File("m.pdf")) + " -");
    EXPECT_NE(text.out.find("vowel"), std::string::npos) << text.out;
    const auto missing =
        Export(dir.File("n.pdf"), "--view wave --marks " + Quote(dir.File("no.lab")));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("no.lab"), std::string::npos) << missing.out;
}
