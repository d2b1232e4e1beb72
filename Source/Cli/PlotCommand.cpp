#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Cli/CliApplication.h"
#include "Cli/CliBatch.h"
#include "Cli/CliOptions.h"
#include "Cli/CliSound.h"
#include "Cli/Commands.h"
#include "Cli/PlotAnalysisViews.h"
#include "Engine/Wave/Wave.h"
#include "Platform/System/SafeSave.h"
#include "Settings/PreferenceGroups.h"
#include "View/SpectrogramPage.h"
#include "View/WaveControl.h"

namespace {

constexpr const char* kHelp =
    "usage: tessivox-cli plot IN OUT.png [--view wave|nb|wb|lpc] [--width PX] [--height PX]\n"
    "                         [--from FRAME] [--to FRAME] [--channel 1|2] [raw input options]\n"
    "       tessivox-cli plot IN OUT.png --view formant [--from FRAME] [--to FRAME]\n"
    "                         [--shift-ms MS] [--order P] [--channel 1|2] [...]\n"
    "       tessivox-cli plot IN OUT.png --view spectrum --at SECONDS [--points N]\n"
    "                         [--window NAME] [--channel 1|2] [...]\n"
    "Draws a page as the editor shows it into a PNG image (default 1000 x 300 pixels, the\n"
    "whole sound; TO exclusive), with the preference groups' defaults. No display is needed.\n"
    "  wave      the waveform with its time ruler and amplitude axis\n"
    "  nb        the narrow-band spectrogram with its frequency axis and time ruler\n"
    "  wb        the wide-band spectrogram, likewise\n"
    "  lpc       the LPC spectrogram of the formant view's settings, likewise\n"
    "  formant   the formants F1 to F3 of the formant defaults as dots on the frequency\n"
    "            and time axes\n"
    "  spectrum  the short-time spectrum (blue) and its cepstral envelope (red) at a time,\n"
    "            as the spectrum window shows them (600 x 400)\n"
    "A spectrogram of a stereo sound needs --channel.\n";

// What every view is drawn from: the loaded document and the image size.
struct PlotContext {
    TWaveControl& control;
    Scope display;
    int width;
    int height;
};

using PlotDraw = bool (*)(PlotContext& context, QImage& image, std::string& error);

bool DrawWaveView(PlotContext& context, QImage& image, std::string& error) {
    context.control.GetDrawer().PeakCache().Finish();  // every column from the finished overview
    image = context.control.GrabFrame();
    if (image.isNull()) {
        error = "cannot draw the waveform";
        return false;
    }
    return true;
}

bool DrawSpectrogramView(SpectrogramViewKind kind, PlotContext& context, QImage& image,
                         std::string& error) {
    Wave& wave = context.control.GetWave();
    if (wave.GetWorkingFormat().GetChannels() > 1 && wave.GetActiveChannel() == 0) {
        error = "a spectrogram of a stereo sound needs --channel 1 or 2";
        return false;
    }
    const uint32_t rate = wave.GetWorkingFormat().GetSamplingRate();
    const SpectrogramSettings settings = SpectrogramSettingsFor(
        kind, TSpectrogramDefault(SettingsKey::kSpectrogram),  // never loaded: defaults
        TFormantDefault(SettingsKey::kFormant), rate);
    std::unique_ptr<TSpectrogram> view = CreateSpectrogramView(&wave, settings);
    view->SetAutomatic(true);  // as a redraw of the editor's page
    image = QImage(context.width, context.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const ViewPaintStyle style;
    if (!DrawSpectrogramPage(painter, LayoutSpectrogramPage(image.rect()), *view, context.display,
                             rate, style)) {
        error = "cannot analyse the spectrogram of this range";
        return false;
    }
    return true;
}

bool DrawNarrowBandView(PlotContext& c, QImage& image, std::string& error) {
    return DrawSpectrogramView(SpectrogramViewKind::NarrowBand, c, image, error);
}
bool DrawWideBandView(PlotContext& c, QImage& image, std::string& error) {
    return DrawSpectrogramView(SpectrogramViewKind::WideBand, c, image, error);
}
bool DrawLpcView(PlotContext& c, QImage& image, std::string& error) {
    return DrawSpectrogramView(SpectrogramViewKind::Lpc, c, image, error);
}

// The pages the command draws, by the name --view takes.
struct PlotView {
    const char* name;
    PlotDraw draw;
};

constexpr PlotView kViews[] = {
    {"wave", DrawWaveView},
    {"nb", DrawNarrowBandView},
    {"wb", DrawWideBandView},
    {"lpc", DrawLpcView},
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

// Draws the view of one sound into a PNG image; the exit status, with any
// failure reported.
int PlotFile(CliOptions& options, const std::string& inPath, const std::string& outPath) {
    if (options.Value("--view") == "formant") {
        return PlotFormantView(options, inPath, outPath);
    }
    if (options.Value("--view") == "spectrum") {
        return PlotSpectrumView(options, inPath, outPath);
    }
    const std::string viewName = options.Value("--view").value_or("wave");
    const PlotView* view = FindView(viewName);
    if (view == nullptr) {
        return ReportFailure("plot", "the views are " + ViewNames() +
                                         ", formant and spectrum, not \"" + viewName + "\"");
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
    PlotContext context{control, Scope(), static_cast<int>(width.value_or(1000)),
                        static_cast<int>(height.value_or(300))};
    control.resize(context.width, context.height);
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
    QImage image;
    if (!view->draw(context, image, error)) {
        return ReportFailure(inPath, error);
    }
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

}  // namespace

int RunPlotCommand(int argc, char** argv, int first) {
    std::set<std::string> valueOptions = InputValueOptions();
    valueOptions.insert({"--view", "--width", "--height", "--from", "--to", "--channel"});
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
