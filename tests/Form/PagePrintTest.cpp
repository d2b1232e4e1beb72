#include "Form/PagePrint.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QPrinterInfo>

#include <cstdio>
#include <memory>

#include "Engine/File/SndFileType.h"
#include "Platform/Desktop/QtAppSupport.h"
#include "Platform/Desktop/ScriptedMessageService.h"
#include "Settings/PreferenceGroups.h"
#include "Support/TestSupport.h"
#include "View/ExportContents.h"
#include "View/WaveControl.h"

namespace {

const std::string kSpeech = TESSIVOX_EXAMPLES_DIR "/speech.wav";

// The example speech loaded, with a page of its waveform over the time
// ruler.
class PagePrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::App();
        control = std::make_unique<TWaveControl>();
        control->ApplyWaveViewSettings(TWaveViewDefault(SettingsKey::kWaveView));
        control->SetErrorReporter([](const std::string& text, int) { ADD_FAILURE() << text; });
        ASSERT_TRUE(control->OpenSound(kSpeech, kFileTypeWave, SoundFormat(), false));
        control->GetDrawer().PeakCache().Finish();
        range = Scope(0, control->GetWave().FrameCount());
        plot.SetContents(
            {std::make_shared<ExpWaveContent>(control->GetWave(), control->GetDrawer()),
             std::make_shared<ExpTimeRulerContent>(22050.0)});
    }

    std::unique_ptr<QPrinter> PdfPrinter(const std::string& path) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(path));
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setPageOrientation(QPageLayout::Landscape);
        printer->setPageMargins(QMarginsF(0, 0, 0, 0));
        return printer;
    }

    static std::string PdfText(const std::string& path) {
        return testsupport::Run("pdftotext -layout " + testsupport::Quote(path) + " -").out;
    }

    std::unique_ptr<TWaveControl> control;
    Scope range;
    ExportPlot plot;
    testsupport::TempDir dir;
};

TEST(PagePrint, ExtendedPrintPageComesFromThePrintableAreaLessTheHeader) {
    ExportPlot plot;
    TTXPrintEx::FitPlotToPrinter(plot, PrinterPage{4800, 6800, 600, 600});
    EXPECT_DOUBLE_EQ(plot.width, 203.0);
    EXPECT_DOUBLE_EQ(plot.height, 270.0);  // 287.87 mm less the 17.78-mm band
    EXPECT_EQ(plot.resolution, 600);
    EXPECT_EQ(plot.mode, ExportMode::Printer);
    EXPECT_DOUBLE_EQ(plot.offsetY, 17.78);
}

TEST(PagePrint, PageRectangleKeepsTheMargins) {
    struct Case {
        double margin;
        PrinterPage page;
        QRect expected;
    };
    const Case kCases[] = {
        {0.0, {4800, 6800, 600, 600}, QRect(0, 0, 4800, 6800)},
        {0.2, {4800, 6800, 600, 600}, QRect(120, 120, 4560, 6560)},
        {0.2, {1000, 800, 300, 300}, QRect(60, 60, 880, 680)},
    };
    for (const Case& c : kCases) {
        ExportPlot plot;
        const Scope none;
        TTXPrintEx page(plot, none);
        page.marginLeft = page.marginTop = page.marginRight = page.marginBottom = c.margin;
        EXPECT_EQ(page.PageRect(c.page), c.expected) << c.margin;
    }
}

TEST(PagePrint, SimplePrintHeaderNamesFilesOffsetAndSettings) {
    SimplePrintHeaderFields fields;
    fields.waveFile = "a.wav";
    fields.markFile = "a.xk3";
    fields.offsetSeconds = 1.5;
    fields.spectrogram = true;
    fields.channels = 2;
    fields.activeChannel = 2;
    fields.windowMs = 30;
    fields.windowName = "HAMMING";
    fields.frameShift = 50;
    fields.preEmphasis = 0.98;
    EXPECT_EQ(SimplePrintHeaderText(fields),
              "波形ファイル名：a.wav    マークファイル名：a.xk3\nオフセット：1.500 秒\n"
              "分析設定：対象: 右チャンネル 窓幅:30 窓タイプ:HAMMING フレームシフト:50 "
              "プリエンファシス:0.980000");
    fields.channels = 1;
    fields.markFile.clear();
    fields.spectrogram = false;
    EXPECT_EQ(SimplePrintHeaderText(fields), "波形ファイル名：a.wav\nオフセット：1.500 秒");
}

TEST_F(PagePrintTest, SimplePrintToPdfShowsTheHeaderAndThePlot) {
    REQUIRE_TOOL("pdftotext");
    const std::string pdf = dir.File("simple.pdf");
    auto printer = PdfPrinter(pdf);
    SimplePrintHeaderFields fields;
    fields.waveFile = "speech.wav";
    TTXPrint page(plot, range, SimplePrintHeaderText(fields));
    std::string error;
    ASSERT_TRUE(page.Print(*printer, error)) << error;
    const std::string text = PdfText(pdf);
    for (const char* expected : {"波形ファイル名：speech.wav", "オフセット：0.000 秒", "振幅"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
    }
    const auto info = testsupport::Run("pdfinfo " + pdf + " | grep 'Page size'");
    EXPECT_NE(info.out.find("842 x 595"), std::string::npos) << "A4 landscape: " << info.out;
}

TEST_F(PagePrintTest, ExtendedPrintToPdfPrintsTheWizardHeaderAboveThePage) {
    REQUIRE_TOOL("pdftotext");
    const std::string pdf = dir.File("extended.pdf");
    auto printer = PdfPrinter(pdf);
    TTXPrintEx::FitPlotToPrinter(plot, PrinterPage::Of(*printer));
    plot.headerText = "波形ファイル名: speech.wav\n狭帯域スペクトログラム分析設定: 窓幅: 30";
    plot.Layout();
    TTXPrintEx page(plot, range);
    std::string error;
    ASSERT_TRUE(page.Print(*printer, error)) << error;
    const std::string text = PdfText(pdf);
    for (const char* expected : {"波形ファイル名: speech.wav", "窓幅: 30", "振幅", "時間(s)"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
    }
    // The header stands above the plot.
    EXPECT_LT(text.find("speech.wav"), text.find("振幅"));
}

// A content that cannot draw.
class FailingContent : public ExportContent {
public:
    FailingContent() : ExportContent(ExportContentKind::Power) {}
    bool Draw(QPainter&, const QRect&, const ExportDrawContext&, std::string& error) override {
        error = "the power cannot be analysed";
        return false;
    }
};

TEST_F(PagePrintTest, AFailedPrintIsReportedAndWithoutPrinterAPdfIsOffered) {
    plot.SetContents({std::make_shared<FailingContent>()});
    plot.Layout();
    ScriptedMessageService messages;
    {
        auto printer = PdfPrinter(dir.File("failed.pdf"));
        TTXPrintEx page(plot, range);
        EXPECT_FALSE(PrintWithFallback(page, *printer, messages, nullptr));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].kind, "error");
        EXPECT_NE(messages.shown[0].text.find("the power cannot be analysed"), std::string::npos);
    }
    if (!QPrinterInfo::availablePrinters().isEmpty()) {
        GTEST_SKIP() << "this machine has a printer";
    }
    plot.SetContents({std::make_shared<ExpTimeRulerContent>(22050.0)});
    plot.Layout();
    QPrinter printer(QPrinter::HighResolution);
    TTXPrintEx page(plot, range);
    int asked = 0;
    EXPECT_FALSE(PrintWithFallback(page, printer, messages, [&] {
        ++asked;
        return std::string();
    })) << "cancelling the file choice prints nothing";
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(messages.shown.size(), 1u) << "and says nothing";
    const std::string pdf = dir.File("offered.pdf");
    EXPECT_TRUE(PrintWithFallback(page, printer, messages, [&] { return pdf; }));
    EXPECT_FALSE(testsupport::ReadFileBytes(pdf).empty());
}

TEST(PagePrint, TheApplicationPrinterStartsInLandscape) {
    testsupport::App();
    SetUpAppPrinterAtStartup();
    EXPECT_EQ(AppPrinter().pageLayout().orientation(), QPageLayout::Landscape);
}

}  // namespace
