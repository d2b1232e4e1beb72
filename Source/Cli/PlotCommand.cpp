#include <QApplication>
#include <QImage>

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
#include "Platform/System/SafeSave.h"
#include "Settings/PreferenceGroups.h"
#include "View/WaveControl.h"

namespace {

constexpr const char* kHelp =
    "usage: tessivox-cli plot IN OUT.png --view wave [--width PX] [--height PX]\n"
    "                         [--from FRAME] [--to FRAME] [raw input options]\n"
    "       tessivox-cli plot IN OUT.png --view formant [--from FRAME] [--to FRAME]\n"
    "                         [--shift-ms MS] [--order P] [--channel 1|2] [...]\n"
    "       tessivox-cli plot IN OUT.png --view spectrum --at SECONDS [--points N]\n"
    "                         [--window NAME] [--channel 1|2] [...]\n"
    "Draws the waveform with its time ruler and amplitude axis, as the editor shows it,\n"
    "into a PNG image (default 1000 x 300 pixels, the whole sound; TO exclusive). No display\n"
    "is needed. The formant view draws the formants F1 to F3 of the formant defaults as dots\n"
    "on the frequency and time axes; the spectrum view draws the short-time spectrum (blue)\n"
    "and its cepstral envelope (red) at a time, as the spectrum window shows them (600 x 400).\n";

// Draws the view of one sound into a PNG image; the exit status, with any
// failure reported.
int PlotFile(CliOptions& options, const std::string& inPath, const std::string& outPath) {
    if (options.Value("--view") == "formant") {
        return PlotFormantView(options, inPath, outPath);
    }
    if (options.Value("--view") == "spectrum") {
        return PlotSpectrumView(options, inPath, outPath);
    }
    if (options.Value("--view").value_or("wave") != "wave") {
        return ReportFailure("plot", "the views are wave, formant and spectrum, not \"" +
                                         *options.Value("--view") + "\"");
    }
    std::optional<long long> width, height, from, to;
    if (!options.Number("--width", 60, 20000, width) ||
        !options.Number("--height", 40, 20000, height) ||
        !options.Number("--from", 0, 4294967295LL, from) ||
        !options.Number("--to", 0, 4294967295LL, to)) {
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
    control.resize(static_cast<int>(width.value_or(1000)), static_cast<int>(height.value_or(300)));
    if (!control.OpenSound(inPath, choice.typeId, choice.rawFormat, false)) {
        return ReportFailure(inPath, control.GetWave().GetErrorText());
    }
    const uint32_t frames = control.GetWave().FrameCount();
    const uint32_t start = static_cast<uint32_t>(from.value_or(0));
    const uint32_t end = static_cast<uint32_t>(to.value_or(frames));
    if (start >= end || end > frames) {
        return ReportFailure(inPath, "the range to draw must lie within the " +
                                         std::to_string(frames) + " frames of the sound");
    }
    control.GetWave().DisplayScope().Assign(Scope(start, end - start));
    control.GetDrawer().PeakCache().Finish();  // every column from the finished overview
    const QImage image = control.GrabFrame();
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
    valueOptions.insert({"--view", "--width", "--height", "--from", "--to"});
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
        batch.task = [](CliOptions& own, const std::string& in, const std::string& out,
                        std::string& error) {
            error.clear();  // reported by the view
            return PlotFile(own, in, out) == 0;
        };
        return RunBatch(options, argc, argv, first, batch);
    }
    return PlotFile(options, options.Files()[0], options.Files()[1]);
}
