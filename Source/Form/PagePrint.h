#pragma once

#include <QRect>
#include <QSizeF>

#include <cstdint>
#include <functional>
#include <string>

class ExportPlot;
class QPainter;
class QPrinter;
class QWidget;
class MessageService;
class Scope;

// The application's one printer: the prints and the page set-up share it,
// so a choice made in the set-up dialog holds for the next print. Start-up
// turns it to landscape.
QPrinter& AppPrinter();
void SetUpAppPrinterAtStartup();

// The printable area and resolution of a printer, as the page frame needs
// them (dots).
struct PrinterPage {
    int printableWidth = 0;
    int printableHeight = 0;
    int dotsPerInchX = 0;
    int dotsPerInchY = 0;
    static PrinterPage Of(QPrinter& printer);
};

// A page of one print: header and footer bands and margins in inches,
// around a body the subclasses draw.
class TPagePrint {
public:
    virtual ~TPagePrint() = default;

    bool hasHeader = false;
    bool hasFooter = false;
    double headerHeight = 1.0;  // inches
    double footerHeight = 1.0;
    double marginLeft = 0.0, marginTop = 0.0, marginRight = 0.0, marginBottom = 0.0;
    bool colourPrinter = false;

    // The page rectangle inside the margins, in dots.
    QRect PageRect(const PrinterPage& page) const;

    // Prints one page on `printer`: begins the job, draws the page, ends
    // the job, or aborts it when a part fails. False with the reason.
    bool Print(QPrinter& printer, std::string& error);

    // The header band, the body and the footer band of the page rectangle,
    // each drawn in turn; the first that fails stops the page.
    virtual bool PrintPage(QPainter& canvas, const QRect& page, int dotsPerInchY);
    virtual bool PrintBody(QPainter& canvas, const QRect& rect) = 0;
    virtual bool PrintHeader(QPainter&, const QRect&) { return true; }
    virtual bool PrintFooter(QPainter&, const QRect&) { return true; }

protected:
    std::string failure;       // what a failing part says
    int printDotsPerInch = 0;  // the resolution of the page being printed
};

// Lines of header text, font size 9, from 0.2 inch right of and below the
// band's corner, one line under the other.
void PrintHeaderLines(QPainter& canvas, const QRect& band, const std::string& text,
                      int dotsPerInch);

// The extended print: the laid-out page of the export wizard under its
// header text, on one page with no margins.
class TTXPrintEx : public TPagePrint {
public:
    static constexpr double kHeaderInches = 0.7;

    TTXPrintEx(ExportPlot& plot, const Scope& range);
    bool PrintHeader(QPainter& canvas, const QRect& rect) override;
    bool PrintBody(QPainter& canvas, const QRect& rect) override;

    // The page the wizard lays out for a printer: the printable area in
    // whole millimetres, the header band taken off its height; drawn at the
    // printer's resolution below the band.
    static void FitPlotToPrinter(ExportPlot& plot, const PrinterPage& page);

private:
    ExportPlot& plot;
    const Scope& range;
};

// The simple print: the editor's waveform and analysis page stacked on one
// page under a header of file names and settings, 0.2 inch margins.
class TTXPrint : public TPagePrint {
public:
    static constexpr double kHeaderInches = 0.75;

    TTXPrint(ExportPlot& plot, const Scope& range, std::string header);
    bool PrintHeader(QPainter& canvas, const QRect& rect) override;
    bool PrintBody(QPainter& canvas, const QRect& rect) override;

private:
    ExportPlot& plot;
    const Scope& range;
    std::string header;
};

// What the simple print's header names: the files, the display's start
// and, when a spectrogram is printed, its analysis settings.
struct SimplePrintHeaderFields {
    std::string waveFile;  // without its folder
    std::string markFile;  // empty when the mark set has no file
    double offsetSeconds = 0.0;
    bool spectrogram = false;
    int channels = 1;
    int activeChannel = 1;
    uint32_t windowMs = 0;
    std::string windowName;
    uint32_t frameShift = 0;
    double preEmphasis = 0.0;
};
std::string SimplePrintHeaderText(const SimplePrintHeaderFields& fields);

// Where a print goes when no printer is installed: asks for a PDF file
// (empty: the user cancelled).
using PdfTargetChooser = std::function<std::string()>;

// Prints `page` on the application's printer, or into a PDF file the
// chooser names when the system has no printer; reports a failure through
// `messages`. False when nothing was printed.
bool PrintWithFallback(TPagePrint& page, QPrinter& printer, MessageService& messages,
                       const PdfTargetChooser& choosePdf);
