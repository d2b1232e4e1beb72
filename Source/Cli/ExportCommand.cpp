#include "Cli/ExportCommand.h"

#include <QApplication>
#include <QPainter>

#include <charconv>
#include <memory>
#include <optional>
#include <vector>

#include "Cli/CliApplication.h"
#include "Cli/CliOptions.h"
#include "Cli/CliSound.h"
#include "Cli/Commands.h"
#include "Engine/Analysis/FZeroPlotObject.h"
#include "Engine/Mark/MarkFiles.h"
#include "Engine/Mark/MarkObject.h"
#include "Engine/Wave/Wave.h"
#include "Platform/Graphics/PlotFileWriter.h"
#include "Settings/PreferenceGroups.h"
#include "View/ExportContents.h"
#include "View/FormantPlot.h"
#include "View/PowerAnalyze.h"
#include "View/Spectrogram.h"
#include "View/SpectrogramPage.h"
#include "View/WaveControl.h"

namespace {

// The views a page stacks, by the names --view takes.
struct ExportView {
    const char* name;
    ExportContentKind kind;
    std::optional<SpectrogramViewKind> spectrogram;
};

constexpr ExportView kExportViews[] = {
    {"wave", ExportContentKind::Wave, std::nullopt},
    {"nb", ExportContentKind::NarrowBand, SpectrogramViewKind::NarrowBand},
    {"wb", ExportContentKind::WideBand, SpectrogramViewKind::WideBand},
    {"lpc", ExportContentKind::WideBand, SpectrogramViewKind::Lpc},
    {"f0", ExportContentKind::FZero, std::nullopt},
    {"formant", ExportContentKind::Formant, std::nullopt},
    {"power", ExportContentKind::Power, std::nullopt},
};

const ExportView* FindExportView(const std::string& name) {
    for (const ExportView& view : kExportViews) {
        if (name == view.name) {
            return &view;
        }
    }
    return nullptr;
}

std::vector<std::string> SplitNames(const std::string& list) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const size_t end = comma == std::string::npos ? list.size() : comma;
        names.push_back(list.substr(start, end - start));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return names;
}

bool ParseNumber(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// --size-mm W:H in millimetres.
bool ParsePageSize(const std::string& text, double& width, double& height) {
    const size_t colon = text.find(':');
    return colon != std::string::npos && ParseNumber(text.substr(0, colon), width) &&
           ParseNumber(text.substr(colon + 1), height);
}

// What the page is drawn from: the loaded document and the analysis
// objects its contents borrow.
struct ExportSources {
    TWaveControl control;
    std::vector<std::unique_ptr<TSpectrogram>> spectrograms;
    std::unique_ptr<TPowerAnalyze> power;
    std::unique_ptr<FZeroPlotObject> fzero;
    std::unique_ptr<MarkObject> marks;
    std::unique_ptr<TFormantAnalyze> formants;
};

// The formants of the range with the formant group's defaults.
bool AnalyseFormants(ExportSources& sources, const Scope& range, std::string& error) {
    if (sources.formants) {
        return true;
    }
    const TFormantDefault settings(SettingsKey::kFormant);
    sources.formants = std::make_unique<TFormantAnalyze>(&sources.control.GetWave());
    sources.formants->SetOptions(FormantOptionsFromSettings(settings));
    if (!sources.formants->Analyze(range, 0, true)) {
        error = sources.formants->GetErrorText();
        return false;
    }
    return true;
}

// The F0 track of the range, analysed as the F0 page's command does, with
// the F0 group's defaults.
bool AnalyseFZero(ExportSources& sources, const Scope& range, std::string& error) {
    if (sources.fzero) {
        return true;
    }
    sources.fzero = std::make_unique<FZeroPlotObject>();
    float largest = 0.0f;
    const FZeroRunStatus status = sources.fzero->AnalyzeAll(
        sources.control.GetWave(), FZeroAnalysisSettings(), range, nullptr, largest);
    if (status != FZeroRunStatus::Done) {
        error = status == FZeroRunStatus::Failed ? sources.fzero->GetErrorText()
                                                 : "the F0 analysis failed";
        return false;
    }
    return true;
}

std::shared_ptr<ExportContent> MakeContent(const ExportView& view, ExportSources& sources) {
    Wave& wave = sources.control.GetWave();
    if (view.spectrogram) {
        const uint32_t rate = wave.GetWorkingFormat().GetSamplingRate();
        const SpectrogramSettings settings = SpectrogramSettingsFor(
            *view.spectrogram, TSpectrogramDefault(SettingsKey::kSpectrogram),
            TFormantDefault(SettingsKey::kFormant), rate);  // never loaded: defaults
        sources.spectrograms.push_back(CreateSpectrogramView(&wave, settings));
        sources.spectrograms.back()->SetAutomatic(true);
        return std::make_shared<ExpAnalyzeContent>(view.kind, *sources.spectrograms.back());
    }
    if (view.kind == ExportContentKind::Power) {
        const TPowerDefault defaults(SettingsKey::kPower);
        if (!sources.power) {
            sources.power = std::make_unique<TPowerAnalyze>(&wave);
            sources.power->SetSettings(
                PowerSettings{defaults.FrameShift, defaults.WindowWidth, defaults.WindowType});
        }
        return std::make_shared<ExpPowerContent>(*sources.power, defaults.DispMaxdb);
    }
    if (view.kind == ExportContentKind::FZero) {
        const TFzeroDefault defaults(SettingsKey::kF0);
        const ExpFZeroContent::Band band{static_cast<double>(defaults.DispMinHz),
                                         static_cast<double>(defaults.DispMaxHz),
                                         defaults.IndepIsLogScale};
        return std::make_shared<ExpFZeroContent>(*sources.fzero, band,
                                                 wave.GetWorkingFormat().GetSamplingRate());
    }
    if (view.kind == ExportContentKind::Formant) {
        return std::make_shared<ExpFormantContent>(
            *sources.formants, FormantDotStyleFromSettings(TFormantDefault(SettingsKey::kFormant)),
            wave.GetWorkingFormat().GetSamplingRate());
    }
    auto content = std::make_shared<ExpWaveContent>(wave, sources.control.GetDrawer());
    content->SetMarks(sources.marks.get());
    return content;
}

std::string ExportViewNames() {
    std::string names;
    for (const ExportView& view : kExportViews) {
        names += (names.empty() ? "" : ", ") + std::string(view.name);
    }
    return names;
}

}  // namespace

std::set<std::string> ExportValueOptions() {
    return {"--size-mm", "--dpi", "--marks"};
}

bool IsExportRequest(const CliOptions& options, const std::string& outPath) {
    PlotFileType type = PlotFileType::Png;
    const bool known = PlotFileTypeForPath(outPath, type);
    return (known && type != PlotFileType::Png) || options.Has("--size-mm") ||
           options.Has("--dpi") ||
           options.Value("--view").value_or("").find(',') != std::string::npos;
}

int RunExportCommand(CliOptions& options, const std::string& inPath, const std::string& outPath) {
    PlotFileType type = PlotFileType::Png;
    if (!PlotFileTypeForPath(outPath, type)) {
        return ReportFailure(outPath, "a page is written as .emf, .bmp, .svg, .pdf or .png");
    }
    std::vector<const ExportView*> views;
    for (const std::string& name : SplitNames(options.Value("--view").value_or("wave"))) {
        const ExportView* view = FindExportView(name);
        if (view == nullptr) {
            return ReportFailure(
                "plot", "the views of a page are " + ExportViewNames() + ", not \"" + name + "\"");
        }
        views.push_back(view);
    }
    ExportPlot plot;
    plot.width = plot.height = 80.0;  // the wizard's first size
    if (const auto size = options.Value("--size-mm");
        size && !ParsePageSize(*size, plot.width, plot.height)) {
        return ReportFailure("plot",
                             "--size-mm takes WIDTH:HEIGHT in millimetres, not \"" + *size + "\"");
    }
    std::optional<long long> dpi, from, to, channel;
    if (!options.Number("--dpi", 0, 1000000, dpi) ||
        !options.Number("--from", 0, 4294967295LL, from) ||
        !options.Number("--to", 0, 4294967295LL, to) ||
        !options.Number("--channel", 1, 2, channel)) {
        return ReportFailure("plot", options.GetErrorText());
    }
    plot.resolution = static_cast<int>(dpi.value_or(300));
    std::string message;
    if (!plot.CheckSize(message)) {
        return ReportFailure("plot", message);
    }
    std::string error;
    InputChoice choice;
    if (!ChooseInput(inPath, options, options.Value("--type"), choice, error)) {
        return ReportFailure(inPath, error);
    }
    // The page is drawn without a window and without any display (a batch
    // has made the application already).
    const auto application = OffscreenApplication();

    ExportSources sources;
    sources.control.ApplyWaveViewSettings(
        TWaveViewDefault(SettingsKey::kWaveView));  // never loaded: defaults
    sources.control.SetErrorReporter([](const std::string&, int) {});
    if (!sources.control.OpenSound(inPath, choice.typeId, choice.rawFormat, false)) {
        return ReportFailure(inPath, sources.control.GetWave().GetErrorText());
    }
    Wave& wave = sources.control.GetWave();
    if (channel && wave.GetWorkingFormat().GetChannels() < *channel) {
        return ReportFailure(inPath, "the sound has no channel " + std::to_string(*channel));
    }
    if (channel) {
        wave.SetActiveChannel(static_cast<int>(*channel));
        plot.channel = static_cast<int>(*channel);
    }
    const uint32_t frames = wave.FrameCount();
    const uint32_t start = static_cast<uint32_t>(from.value_or(0));
    const uint32_t end = static_cast<uint32_t>(to.value_or(frames));
    if (start >= end || end > frames) {
        return ReportFailure(inPath, "the range to draw must lie within the " +
                                         std::to_string(frames) + " frames of the sound");
    }
    const Scope range(start, end - start);
    wave.DisplayScope().Assign(range);
    sources.control.GetDrawer().PeakCache().Finish();

    if (const auto markPath = options.Value("--marks")) {
        sources.marks = std::make_unique<MarkObject>(wave.GetWorkingFormat());
        std::vector<std::string> warnings;
        if (!LoadMarkFile(*markPath, *sources.marks, error, warnings)) {
            return ReportFailure(*markPath, error);
        }
    }
    std::vector<std::shared_ptr<ExportContent>> contents;
    for (const ExportView* view : views) {
        if (view->kind != ExportContentKind::Wave) {
            if (wave.GetWorkingFormat().GetChannels() > 1 && wave.GetActiveChannel() == 0) {
                return ReportFailure(inPath, std::string("the ") + view->name +
                                                 " view of a stereo sound needs --channel 1 or 2");
            }
        }
        if (view->kind == ExportContentKind::Formant && !AnalyseFormants(sources, range, error)) {
            return ReportFailure(inPath, error);
        }
        if (view->kind == ExportContentKind::FZero && !AnalyseFZero(sources, range, error)) {
            return ReportFailure(inPath, error);
        }
        contents.push_back(MakeContent(*view, sources));
    }
    contents.push_back(
        std::make_shared<ExpTimeRulerContent>(wave.GetWorkingFormat().GetSamplingRate()));
    plot.SetContents(std::move(contents));
    plot.Layout();
    const PlotPainter draw = [&](QPainter& painter, const QRect& page, std::string& why) {
        painter.fillRect(page, Qt::white);
        return plot.Draw(painter, range, why);
    };
    if (!WritePlotFile(outPath, type, PlotPageSize{plot.width, plot.height, plot.resolution}, draw,
                       error)) {
        return ReportFailure(outPath, error);
    }
    return 0;
}
