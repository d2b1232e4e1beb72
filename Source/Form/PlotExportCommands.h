#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Form/FrmPlotExport.h"
#include "Form/PagePrint.h"

class MessageService;
class QWidget;

// The editor window's export and print commands, each over the objects of
// the editor it is given, for the editor to bind to its menu:
// "印刷用イメージファイルを出力(&G)...", "高機能印刷(&H)...", "印刷(&P)" and
// "ページ設定(&U)...". `run` shows a dialog modally and returns its result
// (tests answer it instead).
using DialogRunner = std::function<int(QDialog&)>;
int ExecDialog(QDialog& dialog);

// What the editor shows, for the contents checked when the wizard opens.
struct PlotPrecheck {
    bool analysisShown = false;
    int page = 0;  // 0 narrow band, 1 wide band, 2 power, 3 F0, 4 formants
    bool fzeroSpectrogramVisible = false;
    bool formantSpectrogramVisible = false;
};
// Checks "波形", "マーク" when there is a mark set, and the content of the
// analysis page shown.
void PrecheckContents(TfrmPlotExport& wizard, const PlotExportSources& sources,
                      const PlotPrecheck& shown);

// Runs the export wizard; true when a file was written.
bool RunPlotExportCommand(const PlotExportSources& sources, const PlotPrecheck& shown,
                          MessageService& messages, QWidget* parent,
                          const DialogRunner& run = ExecDialog);
// Runs the wizard in print mode on a page of the application printer's
// size and prints the laid-out page; true when it was printed.
bool RunExtendedPrintCommand(const PlotExportSources& sources, const PlotPrecheck& shown,
                             MessageService& messages, QWidget* parent,
                             const PdfTargetChooser& choosePdf,
                             const DialogRunner& run = ExecDialog);
// Prints the contents (the waveform and the analysis page shown) at once
// under the simple print's header.
bool RunSimplePrintCommand(std::vector<std::shared_ptr<ExportContent>> contents, const Scope& range,
                           const std::string& header, MessageService& messages,
                           const PdfTargetChooser& choosePdf);
// The platform's printer set-up dialog over the application printer.
void RunPageSetupCommand(QWidget* parent, const DialogRunner& run = ExecDialog);
// Asks for a PDF file to print into, where the system has no printer.
std::string ChoosePdfByDialog(QWidget* parent);
