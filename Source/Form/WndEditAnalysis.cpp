// The editor window's analysis commands: the spectrograms, power, F0 and
// formants with the main window's progress display and Esc, the F0 and
// formant file commands, the short-time spectrum window, and the F8 key's
// dispatcher.
#include "Form/WndEditAnalysis.h"

#include <QAction>
#include <QFileDialog>
#include <algorithm>

#include <QApplication>

#include "Engine/Analysis/AnalysisProgress.h"
#include "Form/AnalysisPanel.h"
#include "Form/EditorHost.h"
#include "Form/FormantFileDialogs.h"
#include "Form/FrmAnalyzer.h"
#include "Form/WndEdit.h"
#include "Platform/Desktop/MessageService.h"
#include "Settings/AppDefault.h"
#include "View/FormantPlot.h"
#include "View/SpectrogramPage.h"
#include "View/WaveControl.h"

namespace {

constexpr const char* kFormantLoadFailed = QT_TRANSLATE_NOOP(
    "TfrmEdit", "ファイルの読み込みに失敗しました。\nファイルが正しいか確認してください。");
// The progress bar's scale: positions of any size map onto it.
constexpr int kProgressSteps = 1000;

int ProgressStep(uint64_t position, uint64_t maximum) {
    if (maximum == 0)
        return 0;
    return int(std::min<uint64_t>(position, maximum) * kProgressSteps / maximum);
}

// The analyses' progress over the host's display: false from Update once
// the user pressed Esc.
class HostProgress : public AnalysisProgress {
public:
    explicit HostProgress(EditorHost& host_) : host(host_) {}
    void Show(const std::string& caption_, uint64_t maximum_) override {
        caption = QString::fromStdString(caption_);
        maximum = maximum_;
        host.UpdateProgress(caption, 0, 0, kProgressSteps);
    }
    bool Update(uint64_t position) override {
        return host.UpdateProgress(caption, 0, ProgressStep(position, maximum), kProgressSteps);
    }
    void Hide() override { host.UpdateProgress({}, 0, 0, 0); }

private:
    EditorHost& host;
    QString caption;
    uint64_t maximum = 0;
};

// The F0 file commands' dialogs and boxes over the editor's host and
// message service.
class EditorFZeroPrompter : public FZeroFilePrompter {
public:
    EditorFZeroPrompter(EditorHost& host_, MessageService& messages_, QWidget* parent_)
        : host(host_), messages(messages_), parent(parent_) {}

    bool AskOpenPath(const std::string& title, const std::string& filter,
                     const std::string& defaultExtension, std::string& path,
                     int& filterIndex) override {
        QFileDialog dialog(parent, QString::fromStdString(title));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters(QtFileFilters(filter));
        dialog.setDefaultSuffix(QString::fromStdString(defaultExtension));
        return Run(dialog, path, filterIndex);
    }
    bool AskSavePath(const std::string& title, const std::string& filter, std::string& path,
                     int& filterIndex) override {
        QFileDialog dialog(parent, QString::fromStdString(title));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        const QStringList filters = QtFileFilters(filter);
        dialog.setNameFilters(filters);
        if (filterIndex >= 0 && filterIndex < filters.size())
            dialog.selectNameFilter(filters[filterIndex]);
        dialog.selectFile(QString::fromStdString(path));
        return Run(dialog, path, filterIndex);
    }
    void Inform(const std::string& text) override { messages.ShowInformation(text); }
    void ShowError(const std::string& text) override { messages.ShowError(text, 0); }
    Answer AskYesNoCancel(const std::string& text) override {
        switch (messages.AskYesNoCancel(text)) {
            case MessageService::Answer::Yes:
                return Answer::Yes;
            case MessageService::Answer::No:
                return Answer::No;
            case MessageService::Answer::Cancel:
                break;
        }
        return Answer::Cancel;
    }

private:
    bool Run(QFileDialog& dialog, std::string& path, int& filterIndex) {
        if (host.ExecDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        path = dialog.selectedFiles().first().toStdString();
        filterIndex =
            int(std::max<qsizetype>(0, dialog.nameFilters().indexOf(dialog.selectedNameFilter())));
        return true;
    }

    EditorHost& host;
    MessageService& messages;
    QWidget* parent;
};

FZeroAnalysisSettings FZeroSettingsOf(const TFzeroDefault& f0) {
    FZeroAnalysisSettings settings;
    settings.calcMinHz = f0.CalcMinHz;
    settings.calcMaxHz = f0.CalcMaxHz;
    settings.dataLevelDb = f0.F0DataLevel;
    settings.uvThreshold = f0.UVThreshold;
    settings.plotWidthMs = f0.PlotWidth;
    return settings;
}

PowerSettings PowerSettingsOf(const TPowerDefault& power) {
    PowerSettings settings;
    settings.frameShiftMs = power.FrameShift;
    settings.windowWidthMs = power.WindowWidth;
    settings.windowType = power.WindowType;
    return settings;
}

}  // namespace

EditorAnalyses::EditorAnalyses(Wave& wave_, TAnalysisPanel& panel_)
    : wave(wave_), panel(panel_), spectrum(&wave_) {}

TframeSpectrogram& EditorAnalyses::SpectrogramPage(int page) const {
    if (page == WideBand)
        return *panel.WideBand();
    return *panel.NarrowBand();
}

TFFTSpectrogram& EditorAnalyses::Spectrogram(int page) const {
    return *SpectrogramPage(page).Spectrogram();
}

TPowerAnalyze& EditorAnalyses::PowerAnalysis() const {
    return *panel.PowerPage()->Power();
}

FZeroPlot& EditorAnalyses::FZeroTrack() const {
    return *panel.FZeroPage()->Plot();
}

TFormantAnalyze& EditorAnalyses::Formants() const {
    return *panel.FormantPage()->Formants();
}

int EditorAnalyses::ActivePage() const {
    return panel.currentIndex();
}

void TfrmEdit::BindAnalysisCommands() {
    analyses = std::make_unique<EditorAnalyses>(*wave, *analysisPanel);
    // A requested spectrogram analysis, and with scroll mode 1 the one
    // after a scroll, runs with the progress display and its messages.
    for (int page : {EditorAnalyses::NarrowBand, EditorAnalyses::WideBand}) {
        TFFTSpectrogram& view = analyses->Spectrogram(page);
        view.SetMessageService(&messages);
        view.OnProgress = [this](const std::string& caption, uint64_t done, uint64_t total) {
            return host.UpdateProgress(QString::fromStdString(caption), 0,
                                       ProgressStep(done, total), kProgressSteps);
        };
        view.OnProgressEnd = [this] { host.UpdateProgress({}, 0, 0, 0); };
    }
    connect(ActionByName("actAnalysis_NSpectrogram"), &QAction::triggered, this,
            [this] { RunSpectrogram(EditorAnalyses::NarrowBand); });
    connect(ActionByName("actAnalysis_WSpectrogram"), &QAction::triggered, this,
            [this] { RunSpectrogram(EditorAnalyses::WideBand); });
    const std::pair<const char*, void (TfrmEdit::*)()> handlers[] = {
        {"act_PowerAnalyze", &TfrmEdit::RunPower},
        {"actF0_Analyze", &TfrmEdit::RunFZero},
        {"actFormant_Analyze", &TfrmEdit::RunFormant},
        {"act_FFTAnalyzer", &TfrmEdit::ShowShortTimeSpectrum},
        {"actTool_PlayStop", &TfrmEdit::StopPlayback},
    };
    for (const auto& [name, handler] : handlers)
        connect(ActionByName(name), &QAction::triggered, this, handler);

    const auto f0Command = [this](auto run) {
        return [this, run] {
            EditorFZeroPrompter prompter(host, messages, this);
            FZeroPlot& track = analyses->FZeroTrack();
            track.SetSettings(FZeroSettingsOf(host.Settings().F0));
            run(track, prompter);
            analysisPanel->UpdateView();
            UpdateActions();
        };
    };
    connect(ActionByName("actFile_OpenF0File"), &QAction::triggered, this,
            f0Command([](FZeroPlot& plot, FZeroFilePrompter& p) { plot.ImportFile(p); }));
    connect(ActionByName("actFile_SaveF0File"), &QAction::triggered, this,
            f0Command([](FZeroPlot& plot, FZeroFilePrompter& p) { plot.ExportFile(p); }));
    connect(ActionByName("actFile_SaveAsF0File"), &QAction::triggered, this,
            f0Command([](FZeroPlot& plot, FZeroFilePrompter& p) { plot.ExportFileAs(p); }));
    connect(ActionByName("actFile_CloseF0File"), &QAction::triggered, this,
            f0Command([](FZeroPlot& plot, FZeroFilePrompter& p) { plot.CloseFile(p); }));
    connect(ActionByName("actFile_LoadFormant"), &QAction::triggered, this, [this] {
        std::unique_ptr<QFileDialog> dialog = MakeFormantImportDialog(this);
        if (host.ExecDialog(*dialog) != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return;
        const std::string path = dialog->selectedFiles().first().toStdString();
        if (!ImportFormantFile(analyses->Formants(), path, SelectedFormantKind(*dialog)))
            messages.ShowError(tr(kFormantLoadFailed).toStdString(), 0);
        analysisPanel->FormantPage()->AnalyzeDisplay(true);
        analysisPanel->UpdateView();
        UpdateActions();
    });

    // The analysis panel shows or hides on its check, and every analysis
    // command brings up its page.
    QAction* panelCheck = ActionByName("actView_SpectrogramPanel");
    panelCheck->setChecked(!analysisPanel->isHidden());
    connect(panelCheck, &QAction::toggled, this, [this](bool shown) {
        analysisPanel->setVisible(shown);
        host.Settings().WindowSize.WorkPanelVisible = shown;
        if (shown)
            analysisPanel->UpdateView();
        UpdateActions();
    });
    // The page shown first is the one shown last; choosing a tab keeps it.
    analysisPanel->setCurrentIndex(
        std::clamp<int>(host.Settings().Spectrogram.ActiveBand, 0, analysisPanel->count() - 1));
    connect(analysisPanel, &QTabWidget::currentChanged, this, [this](int page) {
        host.Settings().Spectrogram.ActiveBand = page;
        UpdateActions();
    });
    connect(ActionByName("actSpectroExpand"), &QAction::triggered, this,
            [this] { ChangeSpectrogramRange(int(kSpectrogramRangeStepHz)); });
    connect(ActionByName("actSpectroCut"), &QAction::triggered, this,
            [this] { ChangeSpectrogramRange(-int(kSpectrogramRangeStepHz)); });

    // The one key for stopping and for the formants.
    f8Dispatcher = new QAction(this);
    f8Dispatcher->setObjectName("actKey_F8");
    f8Dispatcher->setShortcut(QKeySequence(Qt::Key_F8));
    f8Dispatcher->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(f8Dispatcher);
    connect(f8Dispatcher, &QAction::triggered, this, &TfrmEdit::DispatchF8);
    // The spectrum window follows the cursor and the playback position.
    connect(waveControl, &TWaveControl::selectionChanged, this, &TfrmEdit::FollowCursorInAnalyzer);
    connect(waveControl, &TWaveControl::playPositionChanged, this, [this](quint32 frame) {
        if (analyzerWindow != nullptr)
            analyzerWindow->FollowPlayback(frame);
    });
}

void TfrmEdit::ShowAnalysisPage(int page) {
    ActionByName("actView_SpectrogramPanel")->setChecked(true);
    analysisPanel->setCurrentIndex(page);
    // The page's size is its laid-out one before anything is analysed for it.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void TfrmEdit::FillAnalysisState(EditorState& state) const {
    if (!analyses)
        return;
    FZeroPlot& f0 = analyses->FZeroTrack();
    state.f0HasDocument = f0.HasDocument();
    state.f0CanImport = state.loaded && wave->FrameCount() > 0;
    // A track loaded from a file, or one an analysis or an edit changed.
    state.f0CanExport =
        f0.HasDocument() && (f0.Document().GetFrameCount() > 0 || f0.Document().IsModified());
    state.formantCanImport = CanImportFormants(*wave);
    state.analysisPanelVisible = !analysisPanel->isHidden();
    const int page = analyses->ActivePage();
    if (page == EditorAnalyses::NarrowBand || page == EditorAnalyses::WideBand)
        state.spectrogramRangeHz = analyses->SpectrogramPage(page).DisplayWidthHz();
    state.halfRateHz = wave->GetWorkingFormat().GetSamplingRate() / 2;
}

void TfrmEdit::ChangeSpectrogramRange(int deltaHz) {
    const int page = analyses->ActivePage();
    if (page != EditorAnalyses::NarrowBand && page != EditorAnalyses::WideBand)
        return;
    TframeSpectrogram& frame = analyses->SpectrogramPage(page);
    // The width within half the rate, then the step.
    const int64_t width = int64_t{frame.DisplayWidthHz()} + deltaHz;
    if (width <= 0)
        return;
    TSpectrogramDefault& group = host.Settings().Spectrogram;
    (page == EditorAnalyses::NarrowBand ? group.NBDisplayWidth : group.WBDisplayWidth) =
        int32_t(width);
    frame.SetDisplayWidthHz(uint32_t(width));
    // A wider band always takes the quick pass; a narrower one follows the
    // scroll mode, where the mode that leaves the page alone still redraws
    // it, since only the picture of the old band is kept.
    if (deltaHz < 0 && group.ScrollMode == 1)
        frame.AnalyzeRequested();
    else
        frame.AnalyzeDisplay(true);
    UpdateActions();
}

void TfrmEdit::DispatchF8() {
    if (waveControl->GetAudio().IsPlaying()) {
        StopPlayback();
        return;
    }
    if (ActionByName("actFormant_Analyze")->isEnabled())
        RunFormant();
}

namespace {

// The width the analyses lay their frames over: the waveform's plot.
int AnalysisWidth(TWaveControl& control) {
    return std::max(1, control.PageLayout().band.width());
}

}  // namespace

void TfrmEdit::RunSpectrogram(int page) {
    StopPlayback();
    // A selection becomes the display, and zoom-out returns from it.
    const Scope& selection = wave->SelectionScope();
    if (selection.GetLength() > 0) {
        const NavigationState state = waveControl->Navigation();
        zoomHistory = state.display;
        waveControl->SetDisplay(state.selection);
    }
    ShowAnalysisPage(page);
    analyses->ran[page] = analyses->SpectrogramPage(page).AnalyzeRequested();
    AfterEdit(false);
}

void TfrmEdit::RunPower() {
    StopPlayback();
    ShowAnalysisPage(EditorAnalyses::Power);
    HostProgress progress(host);
    TPowerAnalyze& power = analyses->PowerAnalysis();
    power.SetSettings(PowerSettingsOf(host.Settings().Power));
    power.SetProgress(&progress);
    const Scope display(wave->DisplayScope().GetStart(), wave->DisplayScope().GetLength());
    analyses->ran[EditorAnalyses::Power] =
        power.Analyze(display, AnalysisWidth(*waveControl), false);
    power.SetProgress(nullptr);
    analysisPanel->PowerPage()->RefreshView();
    AfterEdit(false);
}

void TfrmEdit::RunFZero() {
    StopPlayback();
    HostProgress progress(host);
    FZeroPlot& plot = analyses->FZeroTrack();
    plot.SetSettings(FZeroSettingsOf(host.Settings().F0));
    plot.SetProgress(&progress);
    zoomHistory = waveControl->Navigation().display;
    int32_t dispMaxHz = host.Settings().F0.DispMaxHz;
    const FZeroRunStatus status = plot.AnalyzeAll(dispMaxHz);
    host.Settings().F0.DispMaxHz = dispMaxHz;
    plot.SetProgress(nullptr);
    progress.Hide();
    analyses->ran[EditorAnalyses::FZero] = status == FZeroRunStatus::Done;
    // The analysed selection is now the display.
    waveControl->SetDisplay(
        {wave->DisplayScope().GetStart(), std::max<uint32_t>(wave->DisplayScope().GetLength(), 1)});
    ShowAnalysisPage(EditorAnalyses::FZero);
    analysisPanel->UpdateView();
    AfterEdit(false);
}

void TfrmEdit::RunFormant() {
    StopPlayback();
    TFormantAnalyze& formants = analyses->Formants();
    formants.SetOptions(FormantOptionsFromSettings(host.Settings().Formant));
    formants.SetProgress([this](uint64_t done, uint64_t total) {
        return host.UpdateProgress(tr("フォルマント分析"), 0, ProgressStep(done, total),
                                   kProgressSteps);
    });
    const Scope display(wave->DisplayScope().GetStart(), wave->DisplayScope().GetLength());
    analyses->ran[EditorAnalyses::Formant] =
        formants.Analyze(display, AnalysisWidth(*waveControl), false);
    formants.SetProgress(nullptr);
    host.UpdateProgress({}, 0, 0, 0);
    ShowAnalysisPage(EditorAnalyses::Formant);
    // The underlay blanks what the new tracks find unvoiced.
    analysisPanel->FormantPage()->AnalyzeDisplay(true);
    analysisPanel->UpdateView();
    AfterEdit(false);
}

void TfrmEdit::ShowShortTimeSpectrum() {
    if (analyzerWindow == nullptr) {
        analyzerWindow = new TfrmAnalyzer(host.Settings().FFTAnalyzer, this);
        analyzerWindow->setWindowFlag(Qt::Tool);
        analyzerWindow->Attach(&analyses->spectrum);
    }
    analyses->spectrum.SetOptions(FFTAnalyzerOptionsFromSettings(host.Settings().FFTAnalyzer));
    // Centred on the editor.
    const QPoint centre = mapToGlobal(rect().center());
    analyzerWindow->move(centre -
                         QPoint(analyzerWindow->width() / 2, analyzerWindow->height() / 2));
    analyzerWindow->show();
    analyzerWindow->raise();
    analyzerWindow->ShowAt(wave->SelectionScope().GetStart());
}

void TfrmEdit::FollowCursorInAnalyzer() {
    // Not while the pointer is still selecting.
    if (analyzerWindow == nullptr || !analyzerWindow->isVisible() || waveControl->DragMode() == 1)
        return;
    analyzerWindow->ShowAt(wave->SelectionScope().GetStart());
}
