#include "Form/PlotExportCommands.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "Platform/Desktop/MessageService.h"

int ExecDialog(QDialog& dialog) {
    return dialog.exec();
}

void PrecheckContents(TfrmPlotExport& wizard, const PlotExportSources& sources,
                      const PlotPrecheck& shown) {
    wizard.SetChecked(TfrmPlotExport::kCheckWave, true);
    if (sources.hasMarkSet) {
        wizard.SetChecked(TfrmPlotExport::kCheckMarks, true);
    }
    if (!shown.analysisShown) {
        return;
    }
    switch (shown.page) {
        case 0:
            wizard.SetChecked(TfrmPlotExport::kCheckNarrowBand, true);
            break;
        case 1:
            wizard.SetChecked(TfrmPlotExport::kCheckWideBand, true);
            break;
        case 2:
            if (sources.power != nullptr) {
                wizard.SetChecked(TfrmPlotExport::kCheckPower, true);
            }
            break;
        case 3:
            wizard.SetChecked(shown.fzeroSpectrogramVisible ? TfrmPlotExport::kCheckFZeroNarrowBand
                                                            : TfrmPlotExport::kCheckFZero,
                              true);
            break;
        case 4:
            wizard.SetChecked(shown.formantSpectrogramVisible
                                  ? TfrmPlotExport::kCheckFormantWideBand
                                  : TfrmPlotExport::kCheckFormant,
                              true);
            break;
        default:
            break;
    }
}

bool RunPlotExportCommand(const PlotExportSources& sources, const PlotPrecheck& shown,
                          MessageService& messages, QWidget* parent, const DialogRunner& run) {
    TfrmPlotExport wizard(sources, ExportMode::ImageFile, messages, parent);
    PrecheckContents(wizard, sources, shown);
    return run(wizard) == QDialog::Accepted;
}

bool RunExtendedPrintCommand(const PlotExportSources& sources, const PlotPrecheck& shown,
                             MessageService& messages, QWidget* parent,
                             const PdfTargetChooser& choosePdf, const DialogRunner& run) {
    TfrmPlotExport wizard(sources, ExportMode::Printer, messages, parent);
    PrecheckContents(wizard, sources, shown);
    TTXPrintEx::FitPlotToPrinter(wizard.Plot(), PrinterPage::Of(AppPrinter()));
    if (run(wizard) != QDialog::Accepted) {
        return false;
    }
    const Scope range = wizard.Range();
    TTXPrintEx page(wizard.Plot(), range);
    return PrintWithFallback(page, AppPrinter(), messages, choosePdf);
}

bool RunSimplePrintCommand(std::vector<std::shared_ptr<ExportContent>> contents, const Scope& range,
                           const std::string& header, MessageService& messages,
                           const PdfTargetChooser& choosePdf) {
    ExportPlot plot;
    plot.SetContents(std::move(contents));
    TTXPrint page(plot, range, header);
    return PrintWithFallback(page, AppPrinter(), messages, choosePdf);
}

void RunPageSetupCommand(QWidget* parent, const DialogRunner& run) {
    // Set-up only: the choice stays in the application printer for the
    // next print.
    QPrintDialog dialog(&AppPrinter(), parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    run(dialog);
}

std::string ChoosePdfByDialog(QWidget* parent) {
    QFileDialog dialog(parent,
                       QCoreApplication::translate("PlotExportCommands", "印刷先の PDF ファイル"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter("PDF (*.pdf)");
    dialog.setDefaultSuffix("pdf");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().first().toStdString();
}
