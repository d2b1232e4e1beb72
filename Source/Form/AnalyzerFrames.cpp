#include "Form/AnalyzerFrames.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "Settings/AppDefault.h"
#include "View/FormantPlot.h"
#include "View/SpectrogramPage.h"
#include "View/WaveControl.h"
#include "View/WavePage.h"

// The editor's drag feedback over a plot: inverted columns and the mark
// view's drag line, both overlays over the cached drawing.
class TAnalyzerFrame::DragFeedbackLayer : public TViewLayer {
public:
    int invertLeft = -1;
    int invertRight = -1;
    int dragLineX = -1;

    void DrawOverlay(QPainter& canvas, const QRect& rect, const ViewContext& context) override {
        canvas.setRenderHint(QPainter::Antialiasing, false);
        if (invertLeft >= 0 && invertRight >= 0) {
            const int left = std::min(invertLeft, invertRight);
            const int right = std::max(invertLeft, invertRight);
            const QRect band(rect.left() + left, rect.top(), right - left, rect.height());
            if (context.rasterOps) {
                canvas.setCompositionMode(QPainter::RasterOp_NotDestination);
                canvas.fillRect(band, Qt::black);
            } else {
                canvas.fillRect(band, QColor(0, 0, 0, 64));
            }
        }
        if (dragLineX >= 0) {
            if (context.rasterOps) {
                canvas.setCompositionMode(QPainter::RasterOp_NotDestination);
            }
            canvas.setPen(QPen(Qt::black, 1));
            canvas.drawLine(rect.left() + dragLineX, rect.top(), rect.left() + dragLineX,
                            rect.top() + rect.height() - 1);
        }
    }
};

TAnalyzerFrame::TAnalyzerFrame(AnalysisPageKind kind_, const QString& plotName,
                               const QString& axisName, QWidget* parent)
    : QWidget(parent), kind(kind_), plotBox(new TViewPaintBox), axisBox(new TViewPaintBox) {
    plotBox->setObjectName(plotName);
    axisBox->setObjectName(axisName);
    axisBox->setFixedWidth(WavePageLayout::kAxisStripWidth);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(axisBox);
    layout->addWidget(plotBox, 1);
}

TAnalyzerFrame::~TAnalyzerFrame() {
    plotBox->SetControl(nullptr);
    axisBox->SetControl(nullptr);
}

Wave* TAnalyzerFrame::CurrentWave() const {
    return control != nullptr ? &control->GetWave() : nullptr;
}

QSize TAnalyzerFrame::PlotSize() const {
    return plotBox->size();
}

void TAnalyzerFrame::Rebuild() {
    plotBox->SetControl(nullptr);
    axisBox->SetControl(nullptr);
    page.reset();
    feedback = nullptr;
    if (control == nullptr) {
        return;
    }
    PageSources sources = Sources();
    sources.markLayer = markLayer;
    page = std::make_unique<ViewPage>(kind, sources, plotBox, axisBox);
    auto layer = std::make_unique<DragFeedbackLayer>();
    feedback = layer.get();
    page->Plot().AddLayer(std::move(layer));
    plotBox->SetControl(&page->Plot());
    axisBox->SetControl(&page->Axis());
}

void TAnalyzerFrame::AttachDocument(TWaveControl* value) {
    control = value;
    Wave* wave = CurrentWave();
    if (wave != attachedWave) {
        CreateAnalysis(wave);
        attachedWave = wave;
    }
    Rebuild();
    if (isVisible()) {
        Analyze(false);
    }
    RefreshView();
}

void TAnalyzerFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The new plot size may need a new picture; one pass after the layout
    // settles, however many resizes came before it.
    if (!resizePending) {
        resizePending = true;
        QTimer::singleShot(0, this, [this] {
            resizePending = false;
            if (isVisible()) {
                UpdateView();
            }
        });
    }
}

void TAnalyzerFrame::UpdateView() {
    if (NeedsAnalysis()) {
        AnalyzeDisplay(false);
    }
    RefreshView();
}

void TAnalyzerFrame::RefreshView() {
    PrepareLayers();
    if (page) {
        page->Plot().Refresh();
        page->Axis().Refresh();
    }
}

void TAnalyzerFrame::InvertColumn(int left, int right) {
    if (feedback != nullptr) {
        feedback->invertLeft = left;
        feedback->invertRight = right;
        page->Plot().RefreshOverlay();
    }
}

void TAnalyzerFrame::DrawDragLine(int x) {
    if (feedback != nullptr) {
        feedback->dragLineX = x;
        page->Plot().RefreshOverlay();
    }
}

void TAnalyzerFrame::ApplySettings(const TAppDefault& settings) {
    Apply(settings);
    Rebuild();
}

void TAnalyzerFrame::AnalyzeDisplay(bool forced) {
    if (control != nullptr) {
        Analyze(forced);
    }
    RefreshView();
}

// Waveform.

TframeWave::TframeWave(QWidget* parent)
    : TAnalyzerFrame(AnalysisPageKind::Wave, "pbxEdit", "pbxEditAxis", parent) {
    // Arrow keys reach the page (the editor's navigation handles them).
    PlotBox()->setFocusPolicy(Qt::StrongFocus);
}

PageSources TframeWave::Sources() {
    PageSources s;
    s.wave = CurrentWave();
    s.drawer = &control->GetDrawer();
    return s;
}

// Spectrograms.

namespace {

bool AnalysedFor(const TSpectrogramObject* view, const Wave* wave, const QSize& plot) {
    if (view == nullptr || wave == nullptr) {
        return true;
    }
    Wave& w = const_cast<Wave&>(*wave);
    // The bitmap belongs to the range shown, of the channel focused, of the
    // sound as it is now, and fits the plot: a page analysed while it had
    // no room holds no picture, and must not stay blank once it has.
    return (plot.isEmpty() || view->BitmapSize() == plot) &&
           SameRange(view->GetScope(),
                     Scope(w.DisplayScope().GetStart(), w.DisplayScope().GetLength())) &&
           view->AnalysedChannel() == w.GetActiveChannel() &&
           view->AnalysedRevision() == w.GetRevision();
}

// How long a page in scroll mode 1 waits for the display to settle before
// its full analysis.
constexpr int kFullAnalysisDelayMs = 150;

// The settings are taken with no rate limit on the band.
constexpr uint32_t kAnyRate = UINT32_MAX;

// The quick pass of a redraw: automatic, no messages, no progress.
void AnalyzeQuick(TSpectrogramObject& view, Wave& wave, const QSize& plot) {
    view.SetAutomatic(true);
    view.Analyze(Scope(wave.DisplayScope().GetStart(), wave.DisplayScope().GetLength()),
                 plot.width(), plot.height());
}

// The band the settings ask for, limited to half the rate the sound has
// now: the settings are taken before a sound is open and a rate
// conversion keeps the document.
void ApplyAtRate(TSpectrogram& view, SpectrogramSettings settings, const Wave& wave) {
    settings.maxHz = std::min(settings.maxHz, wave.GetWorkingFormat().GetSamplingRate() / 2);
    ApplySpectrogramSettings(view, settings);
}

}  // namespace

TframeSpectrogram::TframeSpectrogram(bool narrow_, QWidget* parent)
    : TAnalyzerFrame(narrow_ ? AnalysisPageKind::NarrowBand : AnalysisPageKind::WideBand,
                     narrow_ ? "pbxNB" : "pbxWB", narrow_ ? "pbxNBAxis" : "pbxWBAxis", parent),
      narrow(narrow_) {}

void TframeSpectrogram::CreateAnalysis(Wave* wave) {
    spectrogram = wave != nullptr ? std::make_unique<TFFTSpectrogram>(wave) : nullptr;
    if (spectrogram) {
        ApplyAtRate(*spectrogram, settings, *wave);
    }
}

PageSources TframeSpectrogram::Sources() {
    PageSources s;
    s.wave = CurrentWave();
    s.spectrogram = spectrogram.get();
    return s;
}

bool TframeSpectrogram::NeedsAnalysis() const {
    return !AnalysedFor(spectrogram.get(), CurrentWave(), PlotSize());
}

void TframeSpectrogram::Analyze(bool forced) {
    Wave* wave = CurrentWave();
    if (!spectrogram || wave == nullptr) {
        return;
    }
    // A picture of this sound and channel after a scroll, zoom or jump: the
    // scroll mode decides, 0 the quick pass, 1 the full analysis with the
    // owner's progress display, 2 the page as it is. Anything else (a new
    // sound, channel or size, a forced pass) takes the quick pass.
    const bool rangeMoved = spectrogram->GetScope().GetLength() > 0 &&
                            spectrogram->AnalysedChannel() == wave->GetActiveChannel() &&
                            spectrogram->AnalysedRevision() == wave->GetRevision() &&
                            spectrogram->BitmapSize() == PlotSize();
    if (!forced && rangeMoved && scrollMode == 2) {
        return;
    }
    if (!forced && rangeMoved && scrollMode == 1) {
        // Once the steps have settled: once for a run of them, never inside
        // the command or load that moved the display, and never while the
        // window it opened is still being activated.
        if (!fullAnalysisPending) {
            fullAnalysisPending = true;
            QTimer::singleShot(kFullAnalysisDelayMs, this, [this] {
                fullAnalysisPending = false;
                if (isVisible() && NeedsAnalysis()) {
                    AnalyzeRequested();
                }
            });
        }
        return;
    }
    ApplyAtRate(*spectrogram, settings, *wave);
    AnalyzeQuick(*spectrogram, *wave, PlotSize());
}

bool TframeSpectrogram::AnalyzeRequested() {
    Wave* wave = CurrentWave();
    if (!spectrogram || wave == nullptr) {
        return false;
    }
    ApplyAtRate(*spectrogram, settings, *wave);
    spectrogram->SetAutomatic(false);
    const bool analysed = spectrogram->Analyze(
        Scope(wave->DisplayScope().GetStart(), wave->DisplayScope().GetLength()),
        PlotSize().width(), PlotSize().height());
    RefreshView();
    return analysed;
}

uint32_t TframeSpectrogram::DisplayWidthHz() const {
    const Wave* wave = CurrentWave();
    const uint32_t half = wave != nullptr ? wave->GetWorkingFormat().GetSamplingRate() / 2 : 0;
    return std::min(settings.maxHz, half);
}

void TframeSpectrogram::SetDisplayWidthHz(uint32_t hz) {
    settings.maxHz = hz;
    if (spectrogram && CurrentWave() != nullptr) {
        ApplyAtRate(*spectrogram, settings, *CurrentWave());
    }
}

void TframeSpectrogram::Apply(const TAppDefault& s) {
    // The band as set; each analysis limits it to the sound's rate.
    settings = SpectrogramSettingsFor(
        narrow ? SpectrogramViewKind::NarrowBand : SpectrogramViewKind::WideBand, s.Spectrogram,
        s.Formant, kAnyRate);
    scrollMode = s.Spectrogram.ScrollMode;
    if (spectrogram && CurrentWave() != nullptr) {
        ApplyAtRate(*spectrogram, settings, *CurrentWave());
    }
}

// Power.

TframePower::TframePower(QWidget* parent)
    : TAnalyzerFrame(AnalysisPageKind::Power, "pbxPower", "pbxPowerAxis", parent) {}

void TframePower::CreateAnalysis(Wave* wave) {
    const PowerSettings kept = power ? power->GetSettings() : PowerSettings{};
    power = wave != nullptr ? std::make_unique<TPowerAnalyze>(wave) : nullptr;
    if (power) {
        power->SetSettings(kept);
    }
}

PageSources TframePower::Sources() {
    PageSources s;
    s.wave = CurrentWave();
    s.power = power.get();
    s.dispMaxDb = dispMaxDb;
    return s;
}

bool TframePower::NeedsAnalysis() const {
    Wave* wave = CurrentWave();
    return power && wave != nullptr &&
           (!SameRange(power->DisplayScope(),
                       Scope(wave->DisplayScope().GetStart(), wave->DisplayScope().GetLength())) ||
            power->AnalysedChannel() != wave->GetActiveChannel() ||
            power->AnalysedRevision() != wave->GetRevision());
}

void TframePower::Analyze(bool forced) {
    // With ScrollMode 2 the page waits for an explicit analysis.
    if (power && CurrentWave() != nullptr && (forced || scrollMode != 2)) {
        Wave& wave = *CurrentWave();
        power->Analyze(Scope(wave.DisplayScope().GetStart(), wave.DisplayScope().GetLength()),
                       PlotSize().width(), true);
    }
}

void TframePower::Apply(const TAppDefault& s) {
    dispMaxDb = s.Power.DispMaxdb;
    scrollMode = s.Power.ScrollMode;
    if (power) {
        power->SetSettings({s.Power.FrameShift, s.Power.WindowWidth, s.Power.WindowType});
    }
}

// F0.

TframeFzero::TframeFzero(QWidget* parent)
    : TAnalyzerFrame(AnalysisPageKind::FZero, "pbxF0", "pbxF0Axis", parent),
      actSpectroShow(new QAction(tr("スペクトログラムを重ねて表示"), this)) {
    actSpectroShow->setObjectName("actF0_SpectroShow");
    actSpectroShow->setCheckable(true);
    connect(actSpectroShow, &QAction::triggered, this,
            [this](bool checked) { SetUnderlayShown(checked); });
    // The pop-up menu opens on the right button, which the F0 layer leaves.
    PlotBox()->setContextMenuPolicy(Qt::ActionsContextMenu);
    PlotBox()->addAction(actSpectroShow);
}

void TframeFzero::SetUnderlayShown(bool shown) {
    underlay = shown && !logScale;
    actSpectroShow->setChecked(underlay);
    AnalyzeDisplay(false);
    emit displayFlagsChanged();
}

void TframeFzero::StoreDisplayFlags(TAppDefault& s) const {
    s.F0.SpectrogramVisibled = underlay;
}

void TframeFormant::StoreDisplayFlags(TAppDefault& s) const {
    s.Formant.FormantVisibled = formantsShown;
    s.Formant.SpectrogramVisibled = spectrogramShown;
    s.Formant.VoiceSpectrogramVisibled = voiceOnly;
    s.Formant.UnvoiceFormantVisibled = formants != nullptr && formants->showUnvoicedFormants;
}

void TframeFzero::CreateAnalysis(Wave* wave) {
    const FZeroAnalysisSettings kept = plot ? plot->GetSettings() : FZeroAnalysisSettings{};
    plot = wave != nullptr ? std::make_unique<FZeroPlot>(wave) : nullptr;
    spectrogram = wave != nullptr ? std::make_unique<TFFTSpectrogram>(wave) : nullptr;
    if (plot) {
        plot->SetSettings(kept);
        plot->onChanged = [this] {
            if (Page() != nullptr) {
                Page()->Plot().RefreshOverlay();
            }
        };
    }
    if (spectrogram) {
        ApplyAtRate(*spectrogram, underlaySettings, *wave);
    }
}

PageSources TframeFzero::Sources() {
    PageSources s;
    s.wave = CurrentWave();
    s.fzero = plot.get();
    s.spectrogram = spectrogram.get();
    s.fzeroStyle = style;
    return s;
}

bool TframeFzero::UnderlayStale() const {
    return underlay && !AnalysedFor(spectrogram.get(), CurrentWave(), PlotSize());
}

bool TframeFzero::NeedsAnalysis() const {
    // Every update checks the track's layout against the sound as well.
    return plot != nullptr || UnderlayStale();
}

void TframeFzero::Analyze(bool forced) {
    if (CurrentWave() == nullptr) {
        return;
    }
    // The track follows the sound (a new length or channel layout).
    if (plot) {
        plot->EnsureLayout(false);
    }
    if (underlay && spectrogram && (forced || UnderlayStale())) {
        ApplyAtRate(*spectrogram, underlaySettings, *CurrentWave());
        AnalyzeQuick(*spectrogram, *CurrentWave(), PlotSize());
    }
}

void TframeFzero::Apply(const TAppDefault& s) {
    style = FZeroPointStyle::FromSettings(s.F0);
    // A logarithmic F0 axis never shows the underlay; the editor stores
    // UnderlayShown() back into SpectrogramVisibled.
    logScale = s.F0.IndepIsLogScale;
    underlay = s.F0.SpectrogramVisibled && !logScale;
    actSpectroShow->setChecked(underlay);
    actSpectroShow->setEnabled(!logScale);
    FZeroAnalysisSettings a;
    a.calcMinHz = s.F0.CalcMinHz;
    a.calcMaxHz = s.F0.CalcMaxHz;
    a.dataLevelDb = s.F0.F0DataLevel;
    a.uvThreshold = s.F0.UVThreshold;
    a.plotWidthMs = s.F0.PlotWidth;
    if (plot) {
        plot->SetSettings(a);
    }
    underlaySettings =
        SpectrogramSettingsFor(SpectrogramViewKind::NarrowBand, s.Spectrogram, s.Formant, kAnyRate);
    underlaySettings.minHz = static_cast<uint32_t>(std::max(0, s.F0.DispMinHz));
    underlaySettings.maxHz = static_cast<uint32_t>(std::max(0, s.F0.DispMaxHz));
    if (spectrogram && CurrentWave() != nullptr) {
        ApplyAtRate(*spectrogram, underlaySettings, *CurrentWave());
    }
}

void TframeFzero::PrepareLayers() {
    if (Page() != nullptr && Page()->FZeroLayer() != nullptr) {
        Page()->FZeroLayer()->SetSpectrogramVisible(underlay);
    }
}

// Formants.

TframeFormant::TframeFormant(QWidget* parent)
    : TAnalyzerFrame(AnalysisPageKind::Formant, "pbxFormant", "pbxFormantAxis", parent) {
    MakeActions();
}

void TframeFormant::MakeActions() {
    struct Command {
        const char* name;
        const char* caption;
        std::function<void(bool)> run;
    };
    const Command commands[] = {
        {"actFormant_ShowFormant", QT_TRANSLATE_NOOP("TframeFormant", "フォルマントを表示する"),
         [this](bool on) { SetFormantsShown(on); }},
        {"actFormant_ShowUnvoiceFormant",
         QT_TRANSLATE_NOOP("TframeFormant", "子音部分のフォルマントを表示する"),
         [this](bool on) {
             ForEachTrack([on](TFormantAnalyze& t) { t.showUnvoicedFormants = on; });
             RefreshView();
         }},
        {"actFormant_ShowSpectrogram",
         QT_TRANSLATE_NOOP("TframeFormant", "スペクトログラムを表示する"),
         [this](bool on) { SetSpectrogramShown(on); }},
        {"actFormant_ShowVoiceSpectrogram",
         QT_TRANSLATE_NOOP("TframeFormant", "母音部分のスペクトログラムを表示する"),
         [this](bool on) {
             voiceOnly = on;
             UpdateActions();
             AnalyzeDisplay(true);
         }},
        {"actFormant_NBSpectrogram", QT_TRANSLATE_NOOP("TframeFormant", "狭帯域スペクトログラム"),
         [this](bool) { SetUnderlay(Underlay::NarrowBand); }},
        {"actFormant_WBSpectrogram", QT_TRANSLATE_NOOP("TframeFormant", "広帯域スペクトログラム"),
         [this](bool) { SetUnderlay(Underlay::WideBand); }},
        {"actFormant_LPCSpectrogram", QT_TRANSLATE_NOOP("TframeFormant", "LPCスペクトログラム"),
         [this](bool) { SetUnderlay(Underlay::Lpc); }},
    };
    PlotBox()->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const Command& c : commands) {
        auto* action = new QAction(tr(c.caption), this);
        action->setObjectName(c.name);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, c.run);
        connect(action, &QAction::triggered, this, &TAnalyzerFrame::displayFlagsChanged);
        PlotBox()->addAction(action);
        actions.push_back(action);
    }
    UpdateActions();
}

QAction* TframeFormant::ActionByName(const QString& name) const {
    for (QAction* action : actions) {
        if (action->objectName() == name) {
            return action;
        }
    }
    return nullptr;
}

void TframeFormant::UpdateActions() {
    auto set = [this](const char* name, bool checked, bool enabled) {
        QAction* action = ActionByName(name);
        action->setChecked(checked);
        action->setEnabled(enabled);
    };
    set("actFormant_ShowFormant", formantsShown, true);
    set("actFormant_ShowUnvoiceFormant", formants && formants->showUnvoicedFormants, formantsShown);
    // A logarithmic axis never shows the spectrogram.
    set("actFormant_ShowSpectrogram", spectrogramShown, !logScale);
    set("actFormant_ShowVoiceSpectrogram", voiceOnly, spectrogramShown);
    set("actFormant_NBSpectrogram", underlay == Underlay::NarrowBand, spectrogramShown);
    set("actFormant_WBSpectrogram", underlay == Underlay::WideBand, spectrogramShown);
    set("actFormant_LPCSpectrogram", underlay == Underlay::Lpc, spectrogramShown);
}

void TframeFormant::SetFormantsShown(bool shown) {
    formantsShown = shown;
    ForEachTrack([shown](TFormantAnalyze& t) { t.showFormants = shown; });
    // Something always shows: with both hidden the spectrogram comes back.
    if (!formantsShown && !spectrogramShown && !logScale) {
        spectrogramShown = true;
    }
    UpdateActions();
    AnalyzeDisplay(false);
}

void TframeFormant::SetSpectrogramShown(bool shown) {
    spectrogramShown = shown && !logScale;
    if (!formantsShown && !spectrogramShown) {
        spectrogramShown = !logScale;
        formantsShown = logScale;
    }
    UpdateActions();
    AnalyzeDisplay(false);
}

void TframeFormant::CreateAnalysis(Wave* wave) {
    for (std::unique_ptr<TFormantAnalyze>& track : tracks) {
        const TFormantAnalyze* kept = track.get();
        auto made = wave != nullptr ? std::make_unique<TFormantAnalyze>(wave) : nullptr;
        if (made && kept != nullptr) {
            made->SetOptions(kept->GetOptions());
            made->showFormants = kept->showFormants;
            made->showUnvoicedFormants = kept->showUnvoicedFormants;
        }
        track = std::move(made);
    }
    formants = Formants();
    fft = wave != nullptr ? std::make_unique<TPartialSpectrogram>(wave) : nullptr;
    lpc = wave != nullptr ? std::make_unique<TLPCSpectrogram>(wave) : nullptr;
    if (fft) {
        ApplyUnderlays();
    }
}

void TframeFormant::ApplyUnderlays() {
    if (fft && CurrentWave() != nullptr) {
        ApplyAtRate(*fft, underlay == Underlay::NarrowBand ? nbSettings : wbSettings,
                    *CurrentWave());
        ApplyAtRate(*lpc, lpcSettings, *CurrentWave());
    }
}

TFormantAnalyze* TframeFormant::Formants() const {
    const Wave* wave = CurrentWave();
    const int channel = wave != nullptr ? std::clamp(wave->GetActiveChannel(), 0, 2) : 0;
    return tracks[size_t(channel)].get();
}

void TframeFormant::ForEachTrack(const std::function<void(TFormantAnalyze&)>& change) {
    for (const std::unique_ptr<TFormantAnalyze>& track : tracks) {
        if (track) {
            change(*track);
        }
    }
}

TSpectrogramObject* TframeFormant::Current() const {
    return underlay == Underlay::Lpc ? static_cast<TSpectrogramObject*>(lpc.get()) : fft.get();
}

PageSources TframeFormant::Sources() {
    PageSources s;
    s.wave = CurrentWave();
    s.formants = formants;
    s.formantFft = fft.get();
    s.formantLpc = lpc.get();
    s.formantStyle = style;
    return s;
}

bool TframeFormant::NeedsAnalysis() const {
    return Formants() != formants ||
           (spectrogramShown && !AnalysedFor(Current(), CurrentWave(), PlotSize()));
}

void TframeFormant::Analyze(bool forced) {
    // Another channel focused: the page draws that channel's tracks.
    if (Formants() != formants) {
        formants = Formants();
        Rebuild();
    }
    if (!spectrogramShown || Current() == nullptr || CurrentWave() == nullptr) {
        return;
    }
    if (fft) {
        fft->blankIntervals = voiceOnly && formants != nullptr
                                  ? UnvoicedIntervals(formants->VowelIntervals(), *CurrentWave())
                                  : std::vector<std::pair<uint32_t, uint32_t>>{};
    }
    if (forced || NeedsAnalysis()) {
        ApplyUnderlays();
        AnalyzeQuick(*Current(), *CurrentWave(), PlotSize());
    }
}

std::vector<std::pair<uint32_t, uint32_t>> UnvoicedIntervals(
    const std::vector<std::pair<uint32_t, uint32_t>>& voiced, const Wave& wave) {
    std::vector<std::pair<uint32_t, uint32_t>> blanks;
    if (voiced.empty()) {
        return blanks;  // no vowel stretches known: nothing is blanked
    }
    const uint32_t rate = wave.GetWorkingFormat().GetSamplingRate();
    const auto soundMs =
        rate == 0 ? 0u : static_cast<uint32_t>(uint64_t{wave.FrameCount()} * 1000 / rate);
    std::vector<std::pair<uint32_t, uint32_t>> sorted = voiced;
    std::sort(sorted.begin(), sorted.end());
    uint32_t from = 0;
    for (const auto& [start, end] : sorted) {
        if (start > from) {
            blanks.emplace_back(from, start);
        }
        from = std::max(from, end);
    }
    if (from < soundMs) {
        blanks.emplace_back(from, soundMs);
    }
    return blanks;
}

void TframeFormant::SetUnderlay(Underlay value) {
    underlay = value;
    UpdateActions();
    ApplyUnderlays();
    AnalyzeDisplay(true);
}

void TframeFormant::Apply(const TAppDefault& s) {
    style = FormantDotStyleFromSettings(s.Formant);
    logScale = s.Formant.IndepIsLogScale;
    voiceOnly = s.Formant.VoiceSpectrogramVisibled;
    spectrogramShown = s.Formant.SpectrogramVisibled && !logScale;
    formantsShown = s.Formant.FormantVisibled;
    ForEachTrack([&s, this](TFormantAnalyze& t) {
        t.SetOptions(FormantOptionsFromSettings(s.Formant));
        t.showFormants = formantsShown;
        t.showUnvoicedFormants = s.Formant.UnvoiceFormantVisibled;
    });
    // The underlays in the formant band.
    for (auto [kind, target] : {std::pair{SpectrogramViewKind::NarrowBand, &nbSettings},
                                std::pair{SpectrogramViewKind::WideBand, &wbSettings},
                                std::pair{SpectrogramViewKind::Lpc, &lpcSettings}}) {
        *target = SpectrogramSettingsFor(kind, s.Spectrogram, s.Formant, kAnyRate);
        target->minHz = static_cast<uint32_t>(std::max(0, s.Formant.DispMinHz));
        target->maxHz = static_cast<uint32_t>(std::max(0, s.Formant.DispMaxHz));
    }
    ApplyUnderlays();
    UpdateActions();
}

void TframeFormant::PrepareLayers() {
    ViewPage* page = Page();
    if (page == nullptr || page->FormantFftLayer() == nullptr) {
        return;
    }
    // Which underlay shows is decided before the drawing, never in it.
    page->FormantFftLayer()->SetVisible(spectrogramShown && underlay != Underlay::Lpc);
    page->FormantLpcLayer()->SetVisible(spectrogramShown && underlay == Underlay::Lpc);
    page->FormantLayer()->SetVisible(formantsShown);
}
