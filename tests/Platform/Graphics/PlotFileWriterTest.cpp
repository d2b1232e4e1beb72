#include "Platform/Graphics/PlotFileWriter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdio>

#include "Platform/Desktop/QtAppSupport.h"
#include "Support/TestSupport.h"

namespace {

using testsupport::GetLE;

const PlotPageSize k80mmAt300dpi{80.0, 80.0, 300};

bool DrawFramedText(QPainter& painter, const QRect& page, std::string&) {
    painter.fillRect(page, Qt::white);
    painter.setPen(QPen(Qt::black, 4));
    painter.drawRect(page.adjusted(10, 10, -10, -10));
    QFont font("Noto Sans CJK JP");
    font.setPointSize(12);
    painter.setFont(font);
    painter.drawText(QPointF(60, 200), "周波数 Frequency");
    return true;
}

TEST(PlotFileWriter, TypeFollowsTheExtension) {
    struct Case {
        const char* path;
        bool known;
        PlotFileType type;
    };
    const Case kCases[] = {
        {"/tmp/a.emf", true, PlotFileType::Emf},    {"b.BMP", true, PlotFileType::Bmp},
        {"c.svg", true, PlotFileType::Svg},         {"d.Pdf", true, PlotFileType::Pdf},
        {"e.png", true, PlotFileType::Png},         {"f.jpg", false, PlotFileType::Emf},
        {"dir.emf/plot", false, PlotFileType::Emf}, {"noextension", false, PlotFileType::Emf},
    };
    for (const Case& c : kCases) {
        PlotFileType type = PlotFileType::Emf;
        EXPECT_EQ(PlotFileTypeForPath(c.path, type), c.known) << c.path;
        if (c.known) {
            EXPECT_EQ(type, c.type) << c.path;
        }
    }
}

TEST(PlotFileWriter, PixelsAndResolutionFollowMillimetresAndDotsPerInch) {
    EXPECT_EQ(k80mmAt300dpi.Pixels(), QSize(944, 944));
    EXPECT_EQ(k80mmAt300dpi.DotsPerMetre(), 11811);
    EXPECT_EQ((PlotPageSize{25.4, 1.0, 600}.Pixels()), QSize(600, 23));
}

// Each file type read back by a reader of its own.
TEST(PlotFileWriter, EveryTypeIsReadBackAtItsSize) {
    testsupport::App();
    testsupport::TempDir dir;
    std::string error;
    for (const char* name : {"p.bmp", "p.png", "p.emf", "p.svg", "p.pdf"}) {
        PlotFileType type;
        ASSERT_TRUE(PlotFileTypeForPath(name, type));
        EXPECT_TRUE(WritePlotFile(dir.File(name), type, k80mmAt300dpi, DrawFramedText, error))
            << name << ": " << error;
    }
    const std::vector<uint8_t> bmp = testsupport::ReadFileBytes(dir.File("p.bmp"));
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(GetLE(bmp, 0, 2), 0x4D42u);
    EXPECT_EQ(GetLE(bmp, 18, 4), 944u);
    EXPECT_EQ(GetLE(bmp, 22, 4), 944u);
    EXPECT_EQ(GetLE(bmp, 38, 4), 11811u);
    EXPECT_EQ(GetLE(bmp, 42, 4), 11811u);

    const QImage png(QString::fromStdString(dir.File("p.png")));
    EXPECT_EQ(png.size(), QSize(944, 944));
    EXPECT_EQ(png.dotsPerMeterX(), 11811);

    const std::vector<uint8_t> emf = testsupport::ReadFileBytes(dir.File("p.emf"));
    ASSERT_GT(emf.size(), 108u);
    EXPECT_EQ(GetLE(emf, 32, 4), 8000u);
    EXPECT_EQ(GetLE(emf, 72, 4), 944u);

    if (testsupport::HaveTool("rsvg-convert")) {
        ASSERT_EQ(testsupport::Run("rsvg-convert -d 300 -p 300 " + dir.File("p.svg") + " -o " +
                                   dir.File("svg.png"))
                      .status,
                  0);
        EXPECT_EQ(QImage(QString::fromStdString(dir.File("svg.png"))).size(), QSize(944, 944));
    }
    if (testsupport::HaveTool("pdfinfo")) {
        // The page is 80 mm (226.77 points) square; the writer keeps whole
        // points.
        const auto info = testsupport::Run(
            "pdfinfo " + dir.File("p.pdf") +
            " | sed -n 's/^Page size: *\\([0-9.]*\\) x \\([0-9.]*\\).*/\\1 \\2/p'");
        double width = 0, height = 0;
        ASSERT_EQ(std::sscanf(info.out.c_str(), "%lf %lf", &width, &height), 2) << info.out;
        EXPECT_NEAR(width, 226.77, 0.5);
        EXPECT_NEAR(height, 226.77, 0.5);
        const auto text = testsupport::Run("pdftotext " + dir.File("p.pdf") + " -");
        EXPECT_NE(text.out.find("周波数 Frequency"), std::string::npos) << text.out;
    }
}

TEST(PlotFileWriter, AFailedDrawingOrFolderLeavesThePreviousFileAndSaysWhy) {
    testsupport::App();
    testsupport::TempDir dir;
    const std::string target = dir.File("old.png");
    ASSERT_TRUE(testsupport::WriteFileBytes(target, {'o', 'l', 'd'}));
    const PlotPainter failing = [](QPainter&, const QRect&, std::string& error) {
        error = "no analysis";
        return false;
    };
    std::string error;
    for (PlotFileType type :
         {PlotFileType::Png, PlotFileType::Emf, PlotFileType::Svg, PlotFileType::Pdf}) {
        error.clear();
        EXPECT_FALSE(WritePlotFile(target, type, k80mmAt300dpi, failing, error));
        EXPECT_EQ(error, "no analysis");
        EXPECT_EQ(testsupport::ReadFileBytes(target), (std::vector<uint8_t>{'o', 'l', 'd'}));
    }
    EXPECT_FALSE(WritePlotFile(dir.File("missing/p.bmp"), PlotFileType::Bmp, k80mmAt300dpi,
                               DrawFramedText, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(WritePlotFile(dir.File("tiny.bmp"), PlotFileType::Bmp, PlotPageSize{0.05, 10, 1},
                               DrawFramedText, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
