#include "Form/PagePrint.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>

#include <algorithm>
#include <charconv>

#include "Platform/Desktop/MessageService.h"
#include "View/ExportPlot.h"

namespace {

// A text of the printed page and its messages in the user's language.
std::string Tr(const char* text) {
    return QCoreApplication::translate("TPagePrint", text).toStdString();
}

constexpr double kMmPerInch = 25.4;
constexpr double kHeaderTextInset = 0.2;  // inches
constexpr int kHeaderFontPoints = 9;

int InchesToDots(double inches, int dotsPerInch) {
    return static_cast<int>(inches * dotsPerInch);
}

// The busy cursor while a page is drawn.
class BusyCursor {
public:
    BusyCursor() {
        if (qApp != nullptr) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    }
    ~BusyCursor() {
        if (qApp != nullptr) {
            QApplication::restoreOverrideCursor();
        }
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Lays the plot out over `rect` of a printer canvas and draws it there.
bool DrawPlotInto(QPainter& canvas, const QRect& rect, ExportPlot& plot, const Scope& range,
                  int dotsPerInch, std::string& error) {
    canvas.save();
    canvas.translate(rect.left(),
                     rect.top() - static_cast<int>(plot.offsetY / kMmPerInch * dotsPerInch));
    const bool drawn = plot.Draw(canvas, range, error);
    canvas.restore();
    return drawn;
}

}  // namespace

QPrinter& AppPrinter() {
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

void SetUpAppPrinterAtStartup() {
    AppPrinter().setPageOrientation(QPageLayout::Landscape);
}

PrinterPage PrinterPage::Of(QPrinter& printer) {
    PrinterPage page;
    const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
    page.printableWidth = paint.width();
    page.printableHeight = paint.height();
    page.dotsPerInchX = printer.resolution();
    page.dotsPerInchY = printer.resolution();
    return page;
}

QRect TPagePrint::PageRect(const PrinterPage& page) const {
    const int left = InchesToDots(marginLeft, page.dotsPerInchX);
    const int top = InchesToDots(marginTop, page.dotsPerInchY);
    const int right = page.printableWidth - InchesToDots(marginRight, page.dotsPerInchX);
    const int bottom = page.printableHeight - InchesToDots(marginBottom, page.dotsPerInchY);
    return QRect(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
}

bool TPagePrint::Print(QPrinter& printer, std::string& error) {
    colourPrinter = printer.colorMode() == QPrinter::Color;
    const PrinterPage page = PrinterPage::Of(printer);
    if (page.dotsPerInchX <= 0 || page.dotsPerInchY <= 0 || page.printableWidth <= 0 ||
        page.printableHeight <= 0) {
        error = Tr(QT_TRANSLATE_NOOP("TPagePrint", "プリンタの用紙の大きさが取得できません。"));
        return false;
    }
    QPainter canvas;
    if (!canvas.begin(&printer)) {
        error = Tr(QT_TRANSLATE_NOOP("TPagePrint", "印刷を開始できませんでした。"));
        return false;
    }
    failure.clear();
    if (!PrintPage(canvas, PageRect(page), page.dotsPerInchY)) {
        printer.abort();
        canvas.end();
        error =
            failure.empty() ? Tr(QT_TRANSLATE_NOOP("TPagePrint", "印刷に失敗しました。")) : failure;
        return false;
    }
    if (!canvas.end()) {
        error = Tr(QT_TRANSLATE_NOOP("TPagePrint", "印刷を終了できませんでした。"));
        return false;
    }
    return true;
}

bool TPagePrint::PrintPage(QPainter& canvas, const QRect& page, int dotsPerInchY) {
    BusyCursor busy;
    printDotsPerInch = dotsPerInchY;
    const int header = hasHeader ? InchesToDots(headerHeight, dotsPerInchY) : 0;
    const int footer = hasFooter ? InchesToDots(footerHeight, dotsPerInchY) : 0;
    const QRect headerBand(page.left(), page.top(), page.width(), header);
    const QRect body(page.left(), page.top() + header, page.width(),
                     std::max(page.height() - header - footer, 0));
    const QRect footerBand(page.left(), body.top() + body.height(), page.width(), footer);
    return (!hasHeader || PrintHeader(canvas, headerBand)) && PrintBody(canvas, body) &&
           (!hasFooter || PrintFooter(canvas, footerBand));
}

void PrintHeaderLines(QPainter& canvas, const QRect& band, const std::string& text,
                      int dotsPerInch) {
    canvas.save();
    QFont font = canvas.font();
    font.setPointSize(kHeaderFontPoints);
    canvas.setFont(font);
    canvas.setPen(Qt::black);
    const QFontMetrics metrics(font, canvas.device());
    const int inset = InchesToDots(kHeaderTextInset, dotsPerInch);
    int y = band.top() + inset;
    // Lines are split on "\n" only; a line is never broken inside, so no
    // character is cut in two.
    for (const QString& line : QString::fromStdString(text).split('\n')) {
        canvas.drawText(QPoint(band.left() + inset, y + metrics.ascent()), line);
        y += metrics.height();
    }
    canvas.restore();
}

TTXPrintEx::TTXPrintEx(ExportPlot& plot, const Scope& range) : plot(plot), range(range) {
    hasHeader = true;
    headerHeight = kHeaderInches;
}

void TTXPrintEx::FitPlotToPrinter(ExportPlot& plot, const PrinterPage& page) {
    const int dpiX = std::max(page.dotsPerInchX, 1);
    const int dpiY = std::max(page.dotsPerInchY, 1);
    plot.width = static_cast<int>(page.printableWidth * kMmPerInch / dpiX);
    plot.height =
        static_cast<int>(page.printableHeight * kMmPerInch / dpiY - kHeaderInches * kMmPerInch);
    plot.mode = ExportMode::Printer;
    plot.resolution = dpiY;
    plot.offsetY = kHeaderInches * kMmPerInch;
}

bool TTXPrintEx::PrintHeader(QPainter& canvas, const QRect& rect) {
    PrintHeaderLines(canvas, rect, plot.headerText, printDotsPerInch);
    return true;
}

bool TTXPrintEx::PrintBody(QPainter& canvas, const QRect& rect) {
    // The plot's vertical offset already places it below the header band;
    // the body's own top is not added a second time.
    canvas.save();
    canvas.translate(rect.left(), 0);
    const bool drawn = plot.Draw(canvas, range, failure);
    canvas.restore();
    return drawn;
}

TTXPrint::TTXPrint(ExportPlot& plot, const Scope& range, std::string header)
    : plot(plot), range(range), header(std::move(header)) {
    hasHeader = true;
    headerHeight = kHeaderInches;
    marginLeft = marginTop = marginRight = marginBottom = 0.2;
}

bool TTXPrint::PrintHeader(QPainter& canvas, const QRect& rect) {
    PrintHeaderLines(canvas, rect, header, printDotsPerInch);
    return true;
}

bool TTXPrint::PrintBody(QPainter& canvas, const QRect& rect) {
    const int dpi = std::max(printDotsPerInch, 1);
    plot.resolution = dpi;
    plot.mode = ExportMode::Printer;
    plot.width = rect.width() * kMmPerInch / dpi;
    plot.height = rect.height() * kMmPerInch / dpi;
    plot.offsetX = plot.offsetY = 0.0;
    plot.Layout();
    return DrawPlotInto(canvas, rect, plot, range, dpi, failure);
}

namespace {

std::string Fixed(double value, int digits) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string SimplePrintHeaderText(const SimplePrintHeaderFields& f) {
    std::string text = Tr(QT_TRANSLATE_NOOP("TPagePrint", "波形ファイル名：")) + f.waveFile;
    if (!f.markFile.empty()) {
        text += Tr(QT_TRANSLATE_NOOP("TPagePrint", "    マークファイル名：")) + f.markFile;
    }
    text += Tr(QT_TRANSLATE_NOOP("TPagePrint", "\nオフセット：")) + Fixed(f.offsetSeconds, 3) +
            Tr(QT_TRANSLATE_NOOP("TPagePrint", " 秒"));
    if (f.spectrogram) {
        text += Tr(QT_TRANSLATE_NOOP("TPagePrint", "\n分析設定："));
        if (f.channels == 2) {
            text += std::string(Tr(QT_TRANSLATE_NOOP("TPagePrint", "対象: "))) +
                    (f.activeChannel == 2 ? Tr(QT_TRANSLATE_NOOP("TPagePrint", "右チャンネル"))
                                          : Tr(QT_TRANSLATE_NOOP("TPagePrint", "左チャンネル"))) +
                    " ";
        }
        text += Tr(QT_TRANSLATE_NOOP("TPagePrint", "窓幅:")) + std::to_string(f.windowMs) +
                Tr(QT_TRANSLATE_NOOP("TPagePrint", " 窓タイプ:")) + f.windowName +
                Tr(QT_TRANSLATE_NOOP("TPagePrint", " フレームシフト:")) +
                std::to_string(f.frameShift) +
                Tr(QT_TRANSLATE_NOOP("TPagePrint", " プリエンファシス:")) + Fixed(f.preEmphasis, 6);
    }
    return text;
}

bool PrintWithFallback(TPagePrint& page, QPrinter& printer, MessageService& messages,
                       const PdfTargetChooser& choosePdf) {
    const bool toFile =
        printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    if (!toFile && QPrinterInfo::availablePrinters().isEmpty()) {
        // Without a printer Qt would print into nothing; a PDF file is the
        // print the user can still have.
        const std::string path = choosePdf ? choosePdf() : std::string();
        if (path.empty()) {
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
    }
    std::string error;
    if (!page.Print(printer, error)) {
        messages.ShowError(Tr(QT_TRANSLATE_NOOP("TPagePrint", "印刷に失敗しました。\n")) + error,
                           0);
        return false;
    }
    return true;
}
