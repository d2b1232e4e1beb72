#include "Cli/PlotAnalysisViews.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <memory>
#include <optional>

#include "Cli/CliApplication.h"
#include "Cli/CliOptions.h"
#include "Cli/CliSound.h"
#include "Cli/Commands.h"
#include "Cli/SpectrumInput.h"
#include "Engine/Analysis/FormantAnalyze.h"
#include "Engine/Wave/Wave.h"
#include "Platform/System/SafeSave.h"
#include "Settings/PreferenceGroups.h"
#include "View/FFTAnalyzer.h"
#include "View/FormantPlot.h"

namespace {

// The margins of the short-time spectrum window's plot inside its paint box;
// the bottom one leaves room for a horizontal scroll bar as well.
constexpr int kSpectrumLeft = 35;
constexpr int kSpectrumTop = 10;
constexpr int kSpectrumRight = 20;
constexpr int kSpectrumBottom = 20 + 16;

int SaveImage(const QImage& image, const std::string& outPath) {
    SafeSave save(outPath);
    if (!save.Begin()) {
        return ReportFailure(outPath, save.GetErrorText());
    }
    if (image.isNull() || !image.save(QString::fromStdString(save.TemporaryPath()), "PNG")) {
        return ReportFailure(outPath, "cannot write the image");
    }
    return save.Commit() ? 0 : ReportFailure(outPath, save.GetErrorText());
}

bool ImageSize(CliOptions& options, int defaultWidth, int defaultHeight, QSize& size) {
    std::optional<long long> width, height;
    if (!options.Number("--width", 60, 20000, width) ||
        !options.Number("--height", 40, 20000, height)) {
        return false;
    }
    size = QSize(static_cast<int>(width.value_or(defaultWidth)),
                 static_cast<int>(height.value_or(defaultHeight)));
    return true;
}

}  // namespace

std::set<std::string> AnalysisViewValueOptions() {
    std::set<std::string> names = SpectrumInputValueOptions();
    names.insert({"--shift-ms", "--order"});
    return names;
}

int PlotFormantView(CliOptions& options, const std::string& inPath, const std::string& outPath) {
    QSize size;
    std::optional<long long> from, to, channel, shift, order;
    if (!ImageSize(options, 1000, 300, size) || !options.Number("--from", 0, 4294967295LL, from) ||
        !options.Number("--to", 0, 4294967295LL, to) ||
        !options.Number("--channel", 1, 2, channel) ||
        !options.Number("--shift-ms", 1, TFormantAnalyze::kMaxFrameShiftMs, shift) ||
        !options.Number("--order", 2, 64, order)) {
        return ReportFailure("plot", options.GetErrorText());
    }
    std::string error;
    InputChoice choice;
    if (!ChooseInput(inPath, options, options.Value("--type"), choice, error)) {
        return ReportFailure(inPath, error);
    }
    Wave wave;
    if (!wave.OpenFile(inPath, choice.typeId, choice.rawFormat, false)) {
        return ReportFailure(inPath, wave.GetErrorText());
    }
    const bool stereo = wave.GetWorkingFormat().GetChannels() > 1;
    if (stereo && !channel) {
        return ReportFailure(inPath, "the sound is stereo; give --channel 1 or 2");
    }
    wave.SetActiveChannel(stereo ? static_cast<int>(*channel) : 0);
    const uint32_t frames = wave.FrameCount();
    const uint32_t start = static_cast<uint32_t>(from.value_or(0));
    const uint32_t end = static_cast<uint32_t>(to.value_or(frames));
    if (start >= end || end > frames) {
        return ReportFailure(inPath, "the range to draw must lie within the " +
                                         std::to_string(frames) + " frames of the sound");
    }

    const TFormantDefault settings(SettingsKey::kFormant);  // never loaded: defaults
    FormantAnalysisOptions analysis = FormantOptionsFromSettings(settings);
    analysis.frameShiftMs = shift ? static_cast<uint32_t>(*shift) : analysis.frameShiftMs;
    analysis.order =
        order ? FormantTracking::EvenOrder(static_cast<uint32_t>(*order)) : analysis.order;
    TFormantAnalyze formants(&wave);
    formants.SetOptions(analysis);
    if (!formants.Analyze(Scope(start, end - start), size.width(), true)) {
        return ReportFailure(inPath, formants.GetErrorText());
    }

    auto application = OffscreenApplication();
    const double rate = wave.GetWorkingFormat().GetSamplingRate();
    FormantDotStyle style = FormantDotStyleFromSettings(settings);
    style.startMs = start * 1000.0 / rate;
    style.lengthMs = (end - start) * 1000.0 / rate;
    QImage image(size, QImage::Format_RGB32);
    const ViewPaintStyle paintStyle;
    image.fill(paintStyle.faceColour);
    {
        QPainter painter(&image);
        // The spectrogram under the dots comes with the spectrogram views;
        // until then the plot is white.
        DrawFormantPage(painter, LayoutFormantPage(image.rect()), formants, style, rate,
                        paintStyle);
    }
    return SaveImage(image, outPath);
}

int PlotSpectrumView(CliOptions& options, const std::string& inPath, const std::string& outPath) {
    QSize size;
    if (!ImageSize(options, 600, 400, size)) {
        return ReportFailure("plot", options.GetErrorText());
    }
    Wave wave;
    SpectrumInput input;
    std::string error;
    if (!ReadSpectrumInput(options, inPath, wave, input, error)) {
        return ReportFailure(inPath, error);
    }
    TFFTAnalyzer analyzer(&wave);
    analyzer.SetOptions(input.options);
    if (!analyzer.Compute(input.position)) {
        return ReportFailure(inPath, "no spectrum at that time");
    }
    const TFFTAnalyzerDefault settings(SettingsKey::kFFTAnalyzer);  // never loaded: defaults
    SpectrumPlotRange range;
    range.minHz = settings.DispMinHz;
    range.maxHz = std::min<double>(settings.DispMaxHz, analyzer.GetSampleRate() / 2.0);
    range.minDb = settings.DispMinPower;
    range.maxDb = settings.DispMaxPower;
    range.logScale = settings.LogScale;

    auto application = OffscreenApplication();
    QImage image(size, QImage::Format_RGB32);
    const QRect plot(kSpectrumLeft, kSpectrumTop, size.width() - kSpectrumLeft - kSpectrumRight,
                     size.height() - kSpectrumTop - kSpectrumBottom);
    {
        QPainter painter(&image);
        analyzer.Render(painter, image.rect(), plot, range, ViewPaintStyle());
    }
    return SaveImage(image, outPath);
}
