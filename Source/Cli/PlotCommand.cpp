#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "Cli/CliApplication.h"
#include "Cli/CliBatch.h"
#include "Cli/CliOptions.h"
#include "Cli/CliSound.h"
#include "Cli/Commands.h"
#include "Cli/PlotAnalysisViews.h"
#include "Cli/PlotMarks.h"
#include "Engine/Analysis/FormantAnalyze.h"
#include "Engine/Wave/Wave.h"
#include "Platform/System/SafeSave.h"
#include "Settings/PreferenceGroups.h"
#include "View/AnalysisPages.h"
#include "View/FZeroPlot.h"
#include "View/FormantPlot.h"
#include "View/PowerAnalyze.h"
#include "View/SpectrogramPage.h"
#include "View/WaveControl.h"

namespace {

constexpr const char* kHelp =
    "usage: tessivox-cli plot IN OUT.png [--view wave|nb|wb|lpc|power|f0|formant]\n"
    "                         [--width PX] [--height PX] [--from FRAME] [--to FRAME]\n"
    "                         [--channel 1|2] [--f0 FILE] [--shift-ms MS] [--order P]\n"
    "                         [raw input options]\n"
    "       tessivox-cli plot IN OUT.png --view spectrum --at SECONDS [--points N]\n"
    "                         [--window NAME] [--channel 1|2] [...]\n"
    "Draws a page as the editor shows it into a PNG image (default 1000 x 300 pixels, the\n"
    "whole sound; TO exclusive), with the preference groups' defaults. No display is needed.\n"
    "Each page is its axis strip on the left and its plot.\n"
    "  wave      the waveform with its time ruler and amplitude axis; with --marks, the\n"
    "            marks of a mark or label file (.xk3, .lab, ...) in the ruler's strip\n"
    "  nb        the narrow-band spectrogram with its frequency axis\n"
    "  wb        the wide-band spectrogram, likewise\n"
    "  lpc       the LPC spectrogram of the formant view's settings, likewise\n"
    "  power     the power curve with its dB axis\n"
    "  f0        the F0 points by voicing category over the grid, from the F0 file\n"
    "            given with --f0 (\".xf0\" binary, else text) or from an analysis of\n"
    "            the range\n"
    "  formant   the formants of the formant defaults as dots over the wide-band\n"
    "            spectrogram (--shift-ms and --order change the analysis)\n"
    "  spectrum  the short-time spectrum (blue) and its cepstral envelope (red) at a time,\n"
    "            as the spectrum window shows them (600 x 400)\n"
    "The analysis pages of a stereo sound need --channel.\n";

// What every page is drawn from: the loaded document, the range and the
// image, and the analysis objects the page's frame would own.
struct PlotContext {
    CliOptions& options;
    TWaveControl& control;
    Scope display;
    QImage image;
    ViewMetrics metrics;
    std::unique_ptr<TSpectrogram> spectrogram;
    std::unique_ptr<TPowerAnalyze> power;
    std::unique_ptr<FZeroPlot> fzero;
    std::unique_ptr<TFormantAnalyze> formants;
    std::optional<std::string> marksPath;
};

using PlotPrepare = bool (*)(PlotContext& context, PageSources& sources, std::string& error);

const TSpectrogramDefault& SpectrogramDefaults() {
    static const TSpectrogramDefault defaults(SettingsKey::kSpectrogram);  // never loaded
    return defaults;
}
const TFormantDefault& FormantDefaults() {
    static const TFormantDefault defaults(SettingsKey::kFormant);
    return defaults;
}

// The plot rectangle of the image, where analyses are made for.
QRect PlotRect(const PlotContext& context, AnalysisPageKind kind) {
    PageSources none;
    const ViewPage probe(kind, none);
    return probe.PlotRect(context.image.rect(), context.metrics);
}

bool NeedsOneChannel(PlotContext& context, std::string& error) {
    Wave& wave = context.control.GetWave();
    if (wave.GetWorkingFormat().GetChannels() > 1 && wave.GetActiveChannel() == 0) {
        error = "an analysis page of a stereo sound needs --channel 1 or 2";
        return false;
    }
    return true;
}

bool PrepareWave(PlotContext& context, PageSources&, std::string&) {
    context.control.GetDrawer().PeakCache().Finish();  // every column from the finished overview
    return true;
}

// A spectrogram of the kind analysed for the page's plot, as a redraw of
// the editor's page (automatic: one frame per column at most).
std::unique_ptr<TSpectrogram> AnalysedSpectrogram(PlotContext& context, SpectrogramViewKind kind,
                                                  const QRect& plot) {
    Wave& wave = context.control.GetWave();
    auto view = CreateSpectrogramView(
        &wave, SpectrogramSettingsFor(kind, SpectrogramDefaults(), FormantDefaults(),
                                      wave.GetWorkingFormat().GetSamplingRate()));
    view->SetAutomatic(true);
    if (!view->Analyze(context.display, plot.width(), plot.height())) {
        return nullptr;
    }
    return view;
}

bool PrepareSpectrogram(SpectrogramViewKind kind, PlotContext& context, PageSources& sources,
                        std::string& error) {
    if (!NeedsOneChannel(context, error)) {
        return false;
    }
    context.spectrogram =
        AnalysedSpectrogram(context, kind, PlotRect(context, AnalysisPageKind::NarrowBand));
    if (!context.spectrogram) {
        error = "cannot analyse the spectrogram of this range";
        return false;
    }
    sources.spectrogram = context.spectrogram.get();
    return true;
}

bool PrepareNarrowBand(PlotContext& c, PageSources& s, std::string& e) {
    return PrepareSpectrogram(SpectrogramViewKind::NarrowBand, c, s, e);
}
bool PrepareWideBand(PlotContext& c, PageSources& s, std::string& e) {
    return PrepareSpectrogram(SpectrogramViewKind::WideBand, c, s, e);
}
bool PrepareLpc(PlotContext& c, PageSources& s, std::string& e) {
    return PrepareSpectrogram(SpectrogramViewKind::Lpc, c, s, e);
}

bool PreparePower(PlotContext& context, PageSources& sources, std::string& error) {
    if (!NeedsOneChannel(context, error)) {
        return false;
    }
    const TPowerDefault defaults(SettingsKey::kPower);
    context.power = std::make_unique<TPowerAnalyze>(&context.control.GetWave());
    context.power->SetSettings({defaults.FrameShift, defaults.WindowWidth, defaults.WindowType});
    if (!context.power->Analyze(context.display, PlotRect(context, AnalysisPageKind::Power).width(),
                                true)) {
        error = "cannot analyse the power of this range";
        return false;
    }
    sources.power = context.power.get();
    sources.dispMaxDb = defaults.DispMaxdb;
    return true;
}

bool PrepareFZero(PlotContext& context, PageSources& sources, std::string& error) {
    if (!NeedsOneChannel(context, error)) {
        return false;
    }
    Wave& wave = context.control.GetWave();
    const TFzeroDefault defaults(SettingsKey::kF0);
    FZeroAnalysisSettings settings;
    settings.calcMinHz = defaults.CalcMinHz;
    settings.calcMaxHz = defaults.CalcMaxHz;
    settings.dataLevelDb = defaults.F0DataLevel;
    settings.uvThreshold = defaults.UVThreshold;
    settings.plotWidthMs = defaults.PlotWidth;
    context.fzero = std::make_unique<FZeroPlot>(&wave);
    context.fzero->SetSettings(settings);
    context.fzero->EnsureLayout(true);
    FZeroPlotObject& track = context.fzero->Document();
    if (const auto file = context.options.Value("--f0")) {
        const bool binary = file->size() > 4 && file->compare(file->size() - 4, 4, ".xf0") == 0;
        const FZeroSoundLayout layout = FZeroSoundLayout::Of(wave);
        if (!(binary ? track.LoadBinary(*file, layout) : track.LoadText(*file, layout))) {
            error = track.GetErrorText();
            return false;
        }
        track.EnsureLayout(layout, false);
    } else {
        float largest = 0;
        if (track.AnalyzeAll(wave, settings, context.display, nullptr, largest) ==
            FZeroRunStatus::Failed) {
            error = "cannot analyse the F0 of this range";
            return false;
        }
    }
    sources.fzero = context.fzero.get();
    sources.fzeroStyle = FZeroPointStyle::FromSettings(defaults);
    return true;
}

bool PrepareFormant(PlotContext& context, PageSources& sources, std::string& error) {
    if (!NeedsOneChannel(context, error)) {
        return false;
    }
    std::optional<long long> shift, order;
    if (!context.options.Number("--shift-ms", 1, TFormantAnalyze::kMaxFrameShiftMs, shift) ||
        !context.options.Number("--order", 2, 64, order)) {
        error = context.options.GetErrorText();
        return false;
    }
    Wave& wave = context.control.GetWave();
    FormantAnalysisOptions analysis = FormantOptionsFromSettings(FormantDefaults());
    analysis.frameShiftMs = shift ? static_cast<uint32_t>(*shift) : analysis.frameShiftMs;
    analysis.order =
        order ? FormantTracking::EvenOrder(static_cast<uint32_t>(*order)) : analysis.order;
    context.formants = std::make_unique<TFormantAnalyze>(&wave);
    context.formants->SetOptions(analysis);
    const QRect plot = PlotRect(context, AnalysisPageKind::Formant);
    if (!context.formants->Analyze(context.display, plot.width(), true)) {
        error = context.formants->GetErrorText();
        return false;
    }
    // The underlay starts as the wide-band spectrogram, in the formant band.
    SpectrogramSettings underlay =
        SpectrogramSettingsFor(SpectrogramViewKind::WideBand, SpectrogramDefaults(),
                               FormantDefaults(), wave.GetWorkingFormat().GetSamplingRate());
    underlay.minHz = static_cast<uint32_t>(std::max(0, FormantDefaults().DispMinHz));
    underlay.maxHz =
        std::min<uint32_t>(static_cast<uint32_t>(std::max(0, FormantDefaults().DispMaxHz)),
                           wave.GetWorkingFormat().GetSamplingRate() / 2);
    context.spectrogram = CreateSpectrogramView(&wave, underlay);
    context.spectrogram->SetAutomatic(true);
    context.spectrogram->Analyze(context.display, plot.width(), plot.height());
    sources.formants = context.formants.get();
    sources.formantFft = context.spectrogram.get();
    sources.formantStyle = FormantDotStyleFromSettings(FormantDefaults());
    return true;
}

// The pages the command draws, by the name --view takes.
struct PlotView {
    const char* name;
    AnalysisPageKind kind;
    PlotPrepare prepare;
};

constexpr PlotView kViews[] = {
    {"wave", AnalysisPageKind::Wave, PrepareWave},
    {"nb", AnalysisPageKind::NarrowBand, PrepareNarrowBand},
    {"wb", AnalysisPageKind::WideBand, PrepareWideBand},
    {"lpc", AnalysisPageKind::NarrowBand, PrepareLpc},
    {"power", AnalysisPageKind::Power, PreparePower},
    {"f0", AnalysisPageKind::FZero, PrepareFZero},
    {"formant", AnalysisPageKind::Formant, PrepareFormant},
};

const PlotView* FindView(const std::string& name) {
    for (const PlotView& view : kViews) {
        if (name == view.name) {
            return &view;
        }
    }
    return nullptr;
}

std::string ViewNames() {
    std::string names;
    for (const PlotView& view : kViews) {
        names += (names.empty() ? "" : ", ") + std::string(view.name);
    }
    return names;
}

int SavePng(const QImage& image, const std::string& outPath) {
    SafeSave save(outPath);
    if (!save.Begin()) {
        return ReportFailure(outPath, save.GetErrorText());
    }
    if (image.isNull() || !image.save(QString::fromStdString(save.TemporaryPath()), "PNG")) {
        return ReportFailure(outPath, "cannot write the image");
    }
    if (!save.Commit()) {
        return ReportFailure(outPath, save.GetErrorText());
    }
    return 0;
}

// Draws the view of one sound into a PNG image; the exit status, with any
// failure reported.
int PlotFile(CliOptions& options, const std::string& inPath, const std::string& outPath) {
    if (options.Value("--view") == "spectrum") {
        return PlotSpectrumView(options, inPath, outPath);
    }
    const std::string viewName = options.Value("--view").value_or("wave");
    const PlotView* view = FindView(viewName);
    if (view == nullptr) {
        return ReportFailure(
            "plot", "the views are " + ViewNames() + " and spectrum, not \"" + viewName + "\"");
    }
    std::optional<long long> width, height, from, to, channel;
    if (!options.Number("--width", 60, 20000, width) ||
        !options.Number("--height", 40, 20000, height) ||
        !options.Number("--from", 0, 4294967295LL, from) ||
        !options.Number("--to", 0, 4294967295LL, to) ||
        !options.Number("--channel", 1, 2, channel)) {
        return ReportFailure("plot", options.GetErrorText());
    }
    std::string error;
    InputChoice choice;
    if (!ChooseInput(inPath, options, options.Value("--type"), choice, error)) {
        return ReportFailure(inPath, error);
    }
    const auto application = OffscreenApplication();

    TWaveControl control;
    std::string reported;
    control.SetErrorReporter([&](const std::string& text, int) { reported = text; });
    control.ApplyWaveViewSettings(
        TWaveViewDefault(SettingsKey::kWaveView));  // never loaded: defaults
    PlotContext context{options, control, Scope(), QImage(), ViewMetrics(),
                        {},      {},      {},      {},       options.Value("--marks")};
    if (context.marksPath && viewName != "wave") {
        return ReportFailure("plot", "--marks draws over the wave view only");
    }
    context.image = QImage(static_cast<int>(width.value_or(1000)),
                           static_cast<int>(height.value_or(300)), QImage::Format_RGB32);
    if (!control.OpenSound(inPath, choice.typeId, choice.rawFormat, false)) {
        return ReportFailure(inPath, control.GetWave().GetErrorText());
    }
    Wave& wave = control.GetWave();
    if (channel && wave.GetWorkingFormat().GetChannels() < *channel) {
        return ReportFailure(inPath, "the sound has no channel " + std::to_string(*channel));
    }
    if (channel) {
        wave.SetActiveChannel(static_cast<int>(*channel));
    }
    const uint32_t frames = wave.FrameCount();
    const uint32_t start = static_cast<uint32_t>(from.value_or(0));
    const uint32_t end = static_cast<uint32_t>(to.value_or(frames));
    if (start >= end || end > frames) {
        return ReportFailure(inPath, "the range to draw must lie within the " +
                                         std::to_string(frames) + " frames of the sound");
    }
    context.display = Scope(start, end - start);
    wave.DisplayScope().Assign(context.display);
    wave.SelectionScope().Assign(Scope(start, 0));

    PageSources sources;
    sources.wave = &wave;
    sources.drawer = &control.GetDrawer();
    if (!view->prepare(context, sources, error)) {
        return ReportFailure(inPath, error);
    }
    ViewPage page(view->kind, sources);
    if (context.marksPath) {
        page.SetRulerHeight(WavePageLayout::kRulerHeightWithMarks);
    }
    context.image.fill(context.metrics.style.faceColour);
    {
        QPainter painter(&context.image);
        page.Render(painter, context.image.rect(), context.metrics);
    }
    if (context.marksPath &&
        !DrawMarkFileOverPlot(context.image, page.PlotRect(context.image.rect(), context.metrics),
                              WavePageLayout::kRulerHeightWithMarks, wave.GetWorkingFormat(),
                              context.display, *context.marksPath, error)) {
        return ReportFailure(inPath, error);
    }
    return SavePng(context.image, outPath);
}

}  // namespace

int RunPlotCommand(int argc, char** argv, int first) {
    std::set<std::string> valueOptions = InputValueOptions();
    valueOptions.insert(
        {"--view", "--width", "--height", "--from", "--to", "--channel", "--marks", "--f0"});
    valueOptions.merge(AnalysisViewValueOptions());
    CliOptions options(valueOptions, {});
    AllowBatchOptions(options);
    if (const int status = ParseCommand(options, argc, argv, first, "plot", kHelp, 2, 2);
        status >= 0) {
        return status;
    }
    if (WantsBatch(options)) {
        // Widgets are drawn on the GUI thread only: one application for the
        // whole batch, and the files one after another.
        const auto application = OffscreenApplication();
        BatchCommand batch;
        batch.name = "plot";
        batch.extension = "png";
        batch.mainThreadOnly = true;
        batch.task = FromStatus(PlotFile);
        return RunBatch(options, argc, argv, first, batch);
    }
    return PlotFile(options, options.Files()[0], options.Files()[1]);
}
