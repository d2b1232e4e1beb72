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
#include "Engine/Wave/Wave.h"
#include "Platform/System/SafeSave.h"
#include "Settings/PreferenceGroups.h"
#include "View/FFTAnalyzer.h"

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
