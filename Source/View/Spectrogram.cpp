#include "View/Spectrogram.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>

#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"
#include "Platform/Desktop/MessageService.h"
#include "View/ViewAxes.h"

namespace {

// Samples of `ms` milliseconds at `rate`, truncated, in whole numbers so no
// count is lost to rounding.
uint32_t MsToSamples(uint32_t rate, uint32_t ms) {
    return static_cast<uint32_t>(uint64_t{rate} * ms / 1000);
}

// The progress caption in the user's language.
std::string ProgressCaption() {
    return QCoreApplication::translate("TSpectrogramObject", kSpectrogramProgressCaption)
        .toStdString();
}

// Hands the analyzer's progress to the owner's display and cancels the
// run when the owner reports Escape.
struct ProgressRelay {
    TSpectrogramControl* control;
    SpectrogramAnalyzer* analyzer;
    void On(ProgressCallbackParams& params) {
        if (control->OnProgress &&
            !control->OnProgress(ProgressCaption(), params.done, params.total)) {
            analyzer->Cancel();
        }
    }
};

}  // namespace

// --- TSpectrogramObject -----------------------------------------------------

TSpectrogramObject::TSpectrogramObject(Wave* document_,
                                       std::unique_ptr<SpectrogramAnalyzer> analyzer_)
    : colorTable(BuildSpectrogramColorTable()),
      document(document_),
      analyzer(std::move(analyzer_)) {
    if (document != nullptr) {
        format = document->GetWorkingFormat();
        channel = document->GetActiveChannel();
    }
}

TSpectrogramObject::~TSpectrogramObject() = default;

SpectrogramLook TSpectrogramObject::Look() const {
    SpectrogramLook look;
    look.cutoffDb = cutoffDb;
    look.squareMode = squareMode;
    look.colorMode = colorMode;
    look.logScale = logScale;
    return look;
}

void TSpectrogramObject::RenderToBitmap(const SpectrogramResult& result, uint32_t minHz,
                                        const QRect& rect, QImage& target, uint32_t maxHz) {
    if (rect.isEmpty()) {
        return;
    }
    // The columns span the stored scope; without one, the result's frames.
    const uint32_t range = scope.GetLength() > 0
                               ? scope.GetLength()
                               : static_cast<uint32_t>(result.frameCount * result.frameStep);
    SpectrogramColumns columns(static_cast<uint32_t>(rect.width()), range);
    if (!columns.Begin(result)) {
        return;
    }
    columns.Rows(0, result.frameCount, result.values.data());
    RenderSpectrogramColumns(columns, minHz, maxHz, Look(), colorTable, rect, target);
}

void TSpectrogramObject::Paint(QPainter& canvas, const QRect& rect) {
    std::lock_guard<std::mutex> guard(lock);
    if (bitmap != nullptr && !bitmap->isNull()) {
        // Stretched pixel for pixel, never smoothed: the cells stay sharp.
        canvas.save();
        canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
        canvas.drawImage(rect, *bitmap);
        canvas.restore();
    }
}

void TSpectrogramObject::DrawAxisFrequency(QPainter& canvas, const QRect& rect, uint32_t maxHz,
                                           uint32_t minHz, bool logScale,
                                           const ViewPaintStyle& style) {
    // The band has already been limited to half the rate by the owner.
    DrawFrequencyAxis(canvas, rect, rect, minHz, maxHz, 0.0, logScale, style);
}

QImage TSpectrogramObject::Bitmap() const {
    std::lock_guard<std::mutex> guard(lock);
    return bitmap == nullptr ? QImage() : bitmap->copy();
}

QSize TSpectrogramObject::BitmapSize() const {
    std::lock_guard<std::mutex> guard(lock);
    return bitmap == nullptr ? QSize() : bitmap->size();
}

void TSpectrogramObject::ClearBitmap(int width, int height) {
    std::lock_guard<std::mutex> guard(lock);
    scope = Scope();
    if (width <= 0 || height <= 0) {
        bitmap.reset();
        return;
    }
    bitmap = std::make_unique<QImage>(width, height, QImage::Format_RGB32);
    if (bitmap->isNull()) {
        bitmap.reset();
        return;
    }
    bitmap->fill(Qt::white);
}

void TSpectrogramObject::Inform(const char* text) const {
    if (!automatic && messages != nullptr) {
        messages->ShowInformation(
            QCoreApplication::translate("TSpectrogramObject", text).toStdString());
    }
}

// --- TSpectrogram -------------------------------------------------------------

void TSpectrogram::ConfigureAnalyzer(uint32_t rate) {
    analyzer->SetFrameShiftSamples(effectiveShift);
    analyzer->SetWindowSamples(MsToSamples(rate, windowMs));
    analyzer->SetPointCount(pointCount);
    analyzer->SetPreEmphasis(preEmphasis);
    analyzer->SetWindowType(NameToWindowType(windowName));
}

bool TSpectrogram::RunAnalyzer(const Scope& clamped, SpectrogramSink& sink) {
    std::unique_ptr<SoundStream> stream = document->GetData().OpenReadStream(clamped, channel);
    return stream != nullptr && analyzer->Analyze(stream.get(), 0, 0, sink);
}

bool TSpectrogram::Analyze(const Scope& requested, int width, int height) {
    if (running) {
        return false;
    }
    // A collapsed panel has nothing to show and nothing to divide by.
    if (width <= 0 || height <= 0 || document == nullptr) {
        ClearBitmap(0, 0);
        return false;
    }
    ClearBitmap(width, height);
    format = document->GetWorkingFormat();
    channel = document->GetActiveChannel();
    revision = document->GetRevision();
    const uint32_t rate = format.GetSamplingRate();
    // Both channels of a stereo sound at once have no one spectrogram.
    if (rate == 0 || (format.GetChannels() > 1 && channel == 0)) {
        return false;
    }
    const uint32_t columns = static_cast<uint32_t>(width);
    effectiveShift = std::max<uint32_t>(frameShift, 1);
    if (automatic && requested.GetLength() / columns > effectiveShift) {
        effectiveShift = requested.GetLength() / columns;  // one frame per column
    }
    const uint64_t end = std::min<uint64_t>(uint64_t{requested.GetStart()} + requested.GetLength(),
                                            document->FrameCount());
    if (requested.GetStart() >= end) {
        return false;
    }
    const Scope clamped(requested.GetStart(), static_cast<uint32_t>(end - requested.GetStart()));
    ConfigureAnalyzer(rate);

    const bool requestedByUser = !automatic;
    ProgressRelay relay{this, analyzer.get()};
    if (requestedByUser) {
        if (OnBeforeAnalyze) {
            OnBeforeAnalyze();
        }
        analyzer->AddProgressCallback(
            CallbackMethod<ProgressRelay, ProgressCallbackParams>(&relay, &ProgressRelay::On));
    }
    // The columns span the whole requested range, so a range reaching past
    // the end of the sound leaves its tail blank on the display's time axis.
    sums.Reset(columns, requested.GetLength());
    running = true;
    const bool analysed = RunAnalyzer(clamped, sums);
    running = false;
    if (requestedByUser) {
        analyzer->ClearProgressCallbacks();
        if (OnProgressEnd) {
            OnProgressEnd();
        }
    }
    if (analysed) {
        std::lock_guard<std::mutex> guard(lock);
        if (bitmap != nullptr && requested.GetLength() > 0) {
            RenderSpectrogramColumns(sums, minFrequency, maxFrequency, Look(), colorTable,
                                     QRect(0, 0, width, height), *bitmap);
            scope = requested;
        }
    } else {
        ClearBitmap(width, height);
    }
    if (requestedByUser && OnAfterAnalyze) {
        OnAfterAnalyze();
    }
    std::lock_guard<std::mutex> guard(lock);
    return analysed && scope.GetLength() > 0;
}

// --- TFFTSpectrogram ----------------------------------------------------------

TFFTSpectrogram::TFFTSpectrogram(Wave* document)
    : TSpectrogram(document, std::make_unique<SpectrogramAnalyzer>()) {}

bool TFFTSpectrogram::Analyze(const Scope& requested, int width, int height) {
    if (IsRunning()) {
        return false;
    }
    const uint32_t rate = document == nullptr ? 0 : document->GetWorkingFormat().GetSamplingRate();
    const uint32_t windowSamples = MsToSamples(rate, windowMs);
    if (pointCount < windowSamples) {
        Inform(kSpectrogramPointsMessage);
        ClearBitmap(width, height);
        return false;
    }
    if (requested.GetLength() < windowSamples) {
        Inform(kSpectrogramRangeMessage);
        ClearBitmap(width, height);
        return false;
    }
    return TSpectrogram::Analyze(requested, width, height);
}

// --- TPartialSpectrogram ------------------------------------------------------

void TPartialSpectrogram::RenderToBitmap(const SpectrogramResult& result, uint32_t minHz,
                                         const QRect& rect, QImage& target, uint32_t maxHz) {
    TFFTSpectrogram::RenderToBitmap(result, minHz, rect, target, maxHz);
    PaintBlanks(rect, target);
}

bool TPartialSpectrogram::Analyze(const Scope& requested, int width, int height) {
    if (IsRunning()) {
        return false;
    }
    if (!TFFTSpectrogram::Analyze(requested, width, height)) {
        return false;
    }
    std::lock_guard<std::mutex> guard(lock);
    PaintBlanks(QRect(0, 0, width, height), *bitmap);
    return true;
}

void TPartialSpectrogram::PaintBlanks(const QRect& rect, QImage& target) const {
    const uint64_t rate = format.GetSamplingRate();
    const uint64_t length = scope.GetLength();
    if (length == 0 || rate == 0) {
        return;
    }
    QPainter painter(&target);
    auto column = [&](uint32_t ms) {
        const int64_t sample = static_cast<int64_t>(rate * ms / 1000) - scope.GetStart();
        return rect.left() + sample * rect.width() / static_cast<int64_t>(length);
    };
    for (const auto& [startMs, endMs] : blankIntervals) {
        const int64_t x0 = std::clamp<int64_t>(column(startMs), rect.left(), rect.right() + 1);
        const int64_t x1 = std::clamp<int64_t>(column(endMs), rect.left(), rect.right() + 1);
        if (x1 > x0) {
            painter.fillRect(
                QRect(static_cast<int>(x0), rect.top(), static_cast<int>(x1 - x0), rect.height()),
                Qt::white);
        }
    }
}

// --- TLPCSpectrogram ----------------------------------------------------------

TLPCSpectrogram::TLPCSpectrogram(Wave* document)
    : TSpectrogram(document, std::make_unique<LPCSpectrogramAnalyzer>()) {
    windowMs = 25;
    frameShift = 5;
}

void TLPCSpectrogram::ConfigureAnalyzer(uint32_t rate) {
    // Counts in samples of the document; the analyzer scales them to its
    // rate in whole samples, the shift to at least one.
    TSpectrogram::ConfigureAnalyzer(rate);
}

bool TLPCSpectrogram::RunAnalyzer(const Scope& clamped, SpectrogramSink& sink) {
    std::unique_ptr<SoundStream> whole =
        document->GetData().OpenReadStream(Scope(0, document->FrameCount()), channel);
    if (whole == nullptr) {
        return false;
    }
    std::atomic<bool> stop{false};
    ConvertSoundOptions options;
    options.cancel = &stop;
    if (!automatic && OnProgress) {
        options.progress = [&](const ProgressCallbackParams& p) {
            if (!OnProgress(ProgressCaption(), p.done, p.total)) {
                stop = true;
            }
        };
    }
    std::string error;
    SoundMemoryStream* copy = rateCopy.Get(*whole, channel, LPCSpectrogramAnalyzer::kAnalysisRate,
                                           document->GetRevision(), options, error);
    if (copy == nullptr) {
        return false;
    }
    return Lpc().AnalyzeCopy(*copy, format.GetSamplingRate(), clamped.GetStart(),
                             clamped.GetLength(), sink);
}
