// The editor window's print and export commands: the image export wizard,
// the extended print, the simple print of the waveform and the analysis
// page shown, and the printer set-up, each over what this editor shows.
#include <QAction>
#include <QFileInfo>
#include <algorithm>

#include "Engine/Mark/MarkObject.h"
#include "Form/AnalysisPanel.h"
#include "Form/EditorHost.h"
#include "Form/PlotExportCommands.h"
#include "Form/WndEdit.h"
#include "Form/WndEditAnalysis.h"
#include "Settings/AppDefault.h"
#include "View/ExportContents.h"
#include "View/WaveControl.h"

namespace {

Scope DisplayRangeOf(Wave& wave) {
    const WaveScope& display = wave.DisplayScope();
    return Scope(display.GetStart(), display.GetLength());
}

}  // namespace

PlotExportSources TfrmEdit::PlotSources() {
    const TAppDefault& settings = host.Settings();
    PlotExportSources sources;
    sources.wave = wave;
    sources.drawer = &waveControl->GetDrawer();
    sources.narrowBand = &analyses->Spectrogram(EditorAnalyses::NarrowBand);
    sources.wideBand = &analyses->Spectrogram(EditorAnalyses::WideBand);
    if (analyses->FZeroTrack().HasDocument())
        sources.fzero = &analyses->FZeroTrack().Document();
    sources.power = &analyses->PowerAnalysis();
    sources.formants = &analyses->Formants();
    sources.formantStyle = FormantDotStyleFromSettings(settings.Formant);
    if (MarkObject* marks = Marks()) {
        sources.marks = marks;
        sources.hasMarkSet = true;
        sources.markFileName = marks->GetFileName();
    }
    sources.fzeroLowHz = settings.F0.DispMinHz;
    sources.fzeroHighHz = settings.F0.DispMaxHz;
    sources.fzeroLogScale = settings.F0.IndepIsLogScale;
    sources.powerDispMaxDb = settings.Power.DispMaxdb;
    sources.displayRange = DisplayRangeOf(*wave);
    const TSpectrogramDefault& band = settings.Spectrogram;
    sources.narrowNote = {band.NBWindowWidth, band.WindowType, band.FrameShift, band.Preempasis};
    sources.wideNote = {band.WBWindowWidth, band.WindowType, band.FrameShift, band.Preempasis};
    return sources;
}

PlotPrecheck TfrmEdit::ShownPlot() const {
    PlotPrecheck shown;
    shown.analysisShown = analysisPanel->isVisibleTo(this);
    shown.page = analyses->ActivePage();
    return shown;
}

void TfrmEdit::BindPrintCommands() {
    const DialogRunner run = [this](QDialog& dialog) { return host.ExecDialog(dialog); };
    const PdfTargetChooser choosePdf = [this] { return ChoosePdfByDialog(this); };
    connect(ActionByName("actFile_GraphExport"), &QAction::triggered, this,
            [this, run] { RunPlotExportCommand(PlotSources(), ShownPlot(), messages, this, run); });
    connect(ActionByName("actFile_PrintEx"), &QAction::triggered, this, [this, run, choosePdf] {
        RunExtendedPrintCommand(PlotSources(), ShownPlot(), messages, this, choosePdf, run);
    });
    connect(ActionByName("actFile_PageSetup"), &QAction::triggered, this,
            [this, run] { RunPageSetupCommand(this, run); });
    connect(ActionByName("actFile_PagePrint"), &QAction::triggered, this,
            [this, choosePdf] { PrintShown(choosePdf); });
}

void TfrmEdit::PrintShown(const PdfTargetChooser& choosePdf) {
    // The waveform with its marks, then the analysis page shown, if any.
    const PlotExportSources sources = PlotSources();
    std::vector<std::shared_ptr<ExportContent>> contents;
    auto waveform = std::make_shared<ExpWaveContent>(*wave, waveControl->GetDrawer());
    waveform->SetMarks(sources.marks);
    contents.push_back(waveform);
    const PlotPrecheck shown = ShownPlot();
    const double rate = wave->GetWorkingFormat().GetSamplingRate();
    SimplePrintHeaderFields header;
    header.waveFile = QFileInfo(FilePath()).fileName().toStdString();
    if (!sources.markFileName.empty())
        header.markFile =
            QFileInfo(QString::fromStdString(sources.markFileName)).fileName().toStdString();
    header.offsetSeconds = rate > 0 ? sources.displayRange.GetStart() / rate : 0.0;
    header.channels = wave->GetWorkingFormat().GetChannels();
    header.activeChannel = wave->GetActiveChannel();
    if (shown.analysisShown) {
        switch (shown.page) {
            case EditorAnalyses::NarrowBand:
            case EditorAnalyses::WideBand: {
                TSpectrogram* spectrogram = shown.page == EditorAnalyses::NarrowBand
                                                ? sources.narrowBand
                                                : sources.wideBand;
                if (spectrogram != nullptr) {
                    contents.push_back(std::make_shared<ExpAnalyzeContent>(
                        shown.page == EditorAnalyses::NarrowBand ? ExportContentKind::NarrowBand
                                                                 : ExportContentKind::WideBand,
                        *spectrogram));
                    const auto& note = shown.page == EditorAnalyses::NarrowBand ? sources.narrowNote
                                                                                : sources.wideNote;
                    header.spectrogram = true;
                    header.windowMs = uint32_t(std::max(0, note.windowMs));
                    header.windowName = note.windowName;
                    header.frameShift = uint32_t(std::max(0, note.frameShift));
                    header.preEmphasis = note.preEmphasis;
                }
                break;
            }
            case EditorAnalyses::Power:
                contents.push_back(std::make_shared<ExpPowerContent>(analyses->PowerAnalysis(),
                                                                     sources.powerDispMaxDb));
                break;
            case EditorAnalyses::FZero:
                if (sources.fzero != nullptr)
                    contents.push_back(std::make_shared<ExpFZeroContent>(
                        *sources.fzero,
                        ExpFZeroContent::Band{sources.fzeroLowHz, sources.fzeroHighHz,
                                              sources.fzeroLogScale},
                        rate));
                break;
            case EditorAnalyses::Formant:
                contents.push_back(std::make_shared<ExpFormantContent>(analyses->Formants(),
                                                                       sources.formantStyle, rate));
                break;
            default:
                break;
        }
    }
    contents.push_back(std::make_shared<ExpTimeRulerContent>(rate));
    RunSimplePrintCommand(std::move(contents), sources.displayRange, SimplePrintHeaderText(header),
                          messages, choosePdf);
}
