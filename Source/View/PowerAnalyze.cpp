#include "View/PowerAnalyze.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

#include "Engine/Analysis/AutoSegment.h"
#include "Engine/Analysis/FrameGrid.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"

namespace {

constexpr char kCaption[] = QT_TRANSLATE_NOOP("TPowerAnalyze", "パワー分析");

}  // namespace

void TPowerAnalyze::AlignRange(const Scope& range, uint32_t shift, uint32_t soundLength,
                               uint32_t& start, uint32_t& end) {
    start = end = 0;
    if (shift == 0) {
        return;
    }
    const uint64_t f = shift;
    uint64_t s = (uint64_t{range.GetStart()} + f - 1) / f * f;
    // One frame before the range, so the curve reaches the left edge; a
    // start inside the first frame steps back to frame 0 as well.
    if (s >= f) {
        s -= f;
    }
    // The first grid point at or past the range's end (with the frame that
    // follows it), so the curve reaches the right edge.
    const uint64_t last = range.GetEnd() + f - 1;
    uint64_t e = static_cast<uint64_t>(std::ceil(static_cast<double>(last) / f)) * f;
    e = std::min<uint64_t>(e, soundLength);
    start = static_cast<uint32_t>(std::min<uint64_t>(s, soundLength));
    end = static_cast<uint32_t>(e);
}

double TPowerAnalyze::DisplayLevel(float value) {
    return std::isfinite(value) ? value + kSixteenBitFullScaleDb : 0.0;
}

bool TPowerAnalyze::Analyze(const Scope& range, int /*width*/, bool quiet_) {
    values.clear();
    quiet = quiet_;
    if (document == nullptr || settings.frameShiftMs <= 0 || settings.windowWidthMs <= 0) {
        return false;
    }
    analysedChannel = document->GetActiveChannel();
    analysedRevision = document->GetRevision();
    const SoundFormat& format = document->GetWorkingFormat();
    const uint32_t rate = format.GetSamplingRate();
    const uint32_t f = WholeSamples(rate, settings.frameShiftMs * 0.001);
    uint32_t s = 0, e = 0;
    AlignRange(range, f, document->FrameCount(), s, e);
    if (s >= e) {
        return false;
    }
    // A stereo sound is measured on the channel selected; with both
    // selected the one-channel analysis has nothing to measure.
    const int channel = format.GetChannels() > 1 ? document->GetActiveChannel() : 0;
    if (format.GetChannels() > 1 && channel == 0) {
        return false;
    }
    std::unique_ptr<SoundStream> stream =
        document->GetData().OpenReadStream(Scope(0, document->FrameCount()), channel);
    if (!stream) {
        return false;
    }
    const bool showProgress = !quiet && progressDisplay != nullptr;
    if (showProgress) {
        progressDisplay->Show(QCoreApplication::translate("TPowerAnalyze", kCaption).toStdString(),
                              (uint64_t{e - s} + f - 1) / f);
    }
    analyzer.SetFrameShift(settings.frameShiftMs * 0.001);
    analyzer.SetWindowLength(settings.windowWidthMs * 0.001);
    analyzer.SetWindowType(NameToWindowType(settings.windowType));
    analyzer.AddProgressCallback(progressObserver);
    std::unique_ptr<PowerResult> result = analyzer.Analyze(stream.get(), s, e - s);
    analyzer.RemoveProgressCallback(progressObserver);
    if (showProgress) {
        progressDisplay->Hide();
    }
    if (!result) {
        return false;
    }
    values = std::move(result->values);
    frameShiftMs = static_cast<uint32_t>(settings.frameShiftMs);
    frameShiftSamples = f;
    firstFrameSample = s;
    displayScope.Assign(range);
    return true;
}

void TPowerAnalyze::OnProgress(ProgressCallbackParams& params) {
    if (!quiet && progressDisplay != nullptr && !progressDisplay->Update(params.done)) {
        analyzer.Cancel();
    }
}
