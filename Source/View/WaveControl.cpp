#include "View/WaveControl.h"

#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "Engine/Convert/ConvertSound.h"
#include "Engine/Convert/ResampleConvert.h"
#include "Engine/File/RawFileStream.h"
#include "Engine/Stream/SoundMemoryStream.h"
#include "Engine/Stream/SoundStream.h"
#include "Engine/Wave/WaveObject.h"
#include "Settings/PreferenceGroups.h"

namespace {

constexpr int kPlayCursorIntervalMs = 20;
constexpr int kClickPixels = 3;
constexpr int kClickMs = 500;

}  // namespace

TWaveControl::TWaveControl(QWidget* parent)
    : QWidget(parent),
      wave(std::make_unique<Wave>()),
      editor(std::make_unique<TWaveEditor>(*wave)),
      drawer(std::make_unique<TWaveDrawer>(*wave)),
      audio(std::make_unique<TWaveAudio>(*wave)),
      style(ViewPaintStyle::Screen()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    wave->AddObserver(
        CallbackMethod<TWaveControl, WaveEventType>(this, &TWaveControl::OnWaveEvent));
    drawer->PeakCache().SetProgressCallback(
        [this](TWavePeakCache::Stage stage, uint64_t value, bool background) {
            if (!background) {
                return;
            }
            // On the worker thread: hand the news to the user interface
            // thread without waiting for it.
            QMetaObject::invokeMethod(
                this,
                [this, stage, value] {
                    if (stage == TWavePeakCache::Stage::End) {
                        backBufferValid = false;
                        update();
                    }
                    emit peakCacheProgress(static_cast<int>(stage), value);
                },
                Qt::QueuedConnection);
        });
    playCursorTimer.setInterval(kPlayCursorIntervalMs);
    connect(&playCursorTimer, &QTimer::timeout, this, &TWaveControl::UpdatePlayCursor);
}

TWaveControl::~TWaveControl() {
    playCursorTimer.stop();
    wave->RemoveObserver(
        CallbackMethod<TWaveControl, WaveEventType>(this, &TWaveControl::OnWaveEvent));
    editor.reset();
    drawer.reset();
    audio.reset();
    wave.reset();
}

void TWaveControl::OnWaveEvent(WaveEventType& type) {
    switch (type) {
        case WaveEventType::DataChanged:
            backBufferValid = false;
            update();
            emit dataChanged();
            break;
        case WaveEventType::DisplayChanged:
            backBufferValid = false;
            update();
            emit displayChanged();
            break;
        case WaveEventType::SelectionChanged:
            update();
            emit selectionChanged();
            break;
        default:
            break;
    }
}

void TWaveControl::Report(const std::string& text, int code) {
    if (errorReporter) {
        errorReporter(text, code);
        return;
    }
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, "\n\nErrorCode=%u", static_cast<unsigned>(code));
    QMessageBox::critical(this, QString(), QString::fromStdString(text + suffix));
}

bool TWaveControl::OpenSound(const std::string& fileName, int fileType, const SoundFormat& hint,
                             bool readOnly) {
    bool ok = false;
    {
        auto suspension = editor->SuspendUndo();
        ok = wave->OpenFile(fileName, fileType, hint, readOnly);
    }
    if (!ok) {
        Report("ファイルの読み込みに失敗しました。", wave->GetErrorCode());
        return false;
    }
    ApplyDisplaySize();
    if (!drawer->PeakCache().IsRunning() && !drawer->PeakCache().IsComplete()) {
        drawer->PeakCache().Build(*wave, true);
    }
    return true;
}

bool TWaveControl::SaveSound(const std::string& fileName, int fileType, const SoundFormat& target) {
    bool ok = false;
    {
        auto suspension = editor->SuspendUndo();
        ok = wave->SaveFile(fileName, fileType, target);
    }
    if (!ok) {
        Report("ファイルの保存に失敗しました。", wave->GetErrorCode());
    }
    return ok;
}

bool TWaveControl::NewSound(const SoundFormat& format) {
    if (!wave->NewSound(format)) {
        return false;
    }
    wave->GetData().SetFormats(format);
    ApplyDisplaySize();
    return true;
}

bool TWaveControl::ExportSelection(const std::string& fileName, int fileType,
                                   const SoundFormat& target) {
    const Scope& selection = wave->SelectionScope();
    if (!wave->WriteFile(fileName, fileType, target,
                         Scope(selection.GetStart(), selection.GetLength()),
                         wave->GetActiveChannel())) {
        Report("ファイルの出力に失敗しました。", wave->GetErrorCode());
        return false;
    }
    return true;
}

bool TWaveControl::ReplaceSelectionWithRaw(const std::string& fileName) {
    if (wave->IsReadOnly() || !wave->GetData().IsEditable()) {
        return false;
    }
    const int channel = wave->GetActiveChannel();
    RawFileStream raw(fileName, wave->ChannelFormat(channel), SoundFileStream::kRead);
    if (!raw.IsOpen()) {
        return false;
    }
    const Scope selection(wave->SelectionScope().GetStart(), wave->SelectionScope().GetLength());
    const uint32_t inserted = raw.GetLength();
    bool ok = true;
    wave->BeginUpdate();
    if (selection.GetLength() > 0) {
        ok = wave->GetData().DeleteRange(selection, channel);
    }
    if (ok && inserted > 0) {
        ok = wave->GetData().InsertFrom(raw, selection.GetStart(), channel);
    }
    wave->EndUpdate();
    if (ok) {
        wave->SelectionScope().Assign(Scope(selection.GetStart(), inserted));
    }
    return ok;
}

bool TWaveControl::Resample(uint32_t newRate, double cutoffPercent, double rippleDb,
                            double gainDb) {
    const uint32_t oldRate = wave->GetWorkingFormat().GetSamplingRate();
    if (wave->IsReadOnly() || !wave->GetData().IsEditable() || newRate == 0 || oldRate == 0 ||
        newRate == oldRate) {
        return false;
    }
    ResampleConvert resampler;
    resampler.SetPassFactor(cutoffPercent * 0.01);
    resampler.SetStopFactor(1.0);
    resampler.SetRippleDb(rippleDb);
    resampler.SetAttenuationDb(gainDb);
    const std::string problem = resampler.DesignProblem(oldRate, newRate);
    if (!problem.empty()) {
        Report(problem, 0);
        return false;
    }
    // The converted sound is made first, so a failure or Esc leaves the
    // document as it was; the change itself is one bracket.
    const SoundFormat target = WorkingFormat(wave->GetWorkingFormat().GetChannels(), newRate);
    std::unique_ptr<SoundStream> whole =
        wave->GetData().OpenReadStream(Scope(0, wave->FrameCount()), 0);
    ConvertSoundOptions options = wave->LongOperationOptions(1 << 16);
    options.resampler = &resampler;
    wave->ClearCancel();
    std::string error;
    std::unique_ptr<SoundMemoryStream> converted = ConvertToMemory(*whole, target, options, error);
    whole.reset();
    if (!converted) {
        Report(error, 0);
        return false;
    }
    SoundFormat fileFormat = wave->GetFileFormat();
    fileFormat.SetSamplingRate(newRate);
    auto replacement = std::make_unique<WaveEditableObject>(*wave);
    replacement->SetFormats(fileFormat);
    replacement->SetFile(wave->GetData().GetFileName(), wave->GetData().GetFileType());
    const auto scale = [&](uint32_t v) {
        return static_cast<uint32_t>(uint64_t{v} * newRate / oldRate);
    };
    const Scope display(scale(wave->DisplayScope().GetStart()),
                        scale(wave->DisplayScope().GetLength()));
    const Scope selection(scale(wave->SelectionScope().GetStart()),
                          scale(wave->SelectionScope().GetLength()));
    wave->BeginUpdate();
    const bool ok = replacement->InsertFrom(*converted, 0, 0);
    if (ok) {
        wave->SwapData(std::move(replacement));
        wave->DisplayScope().Assign(display);
        wave->SelectionScope().Assign(selection);
    }
    wave->EndUpdate();
    if (!ok) {
        Report(wave->GetErrorText(), wave->GetErrorCode());
    }
    return ok;
}

void TWaveControl::ApplyDisplaySize() {
    wave->DisplayScope().SetLength(SecondsToFrames(defaultDisplaySize));
}

bool TWaveControl::FindZeroCross(int direction, double windowSeconds) {
    const int channels = wave->GetWorkingFormat().GetChannels();
    const int active = wave->GetActiveChannel();
    if (channels == 2 && active == 0) {
        return false;
    }
    const uint32_t frames = wave->FrameCount();
    const uint32_t cursor = std::min(wave->SelectionScope().GetStart(), frames);
    const uint64_t window = SecondsToFrames(windowSeconds);
    if (frames < 2 || window == 0) {
        return false;
    }
    // The range read holds the cursor and the window on the searched side.
    const uint64_t first = direction > 0 ? cursor : (cursor > window ? cursor - window : 0);
    const uint64_t last = direction > 0 ? std::min<uint64_t>(uint64_t{cursor} + window, frames - 1)
                                        : std::min<uint32_t>(cursor, frames - 1);
    if (last <= first) {
        return false;
    }
    const int streamChannel = channels == 2 ? active : 0;
    std::unique_ptr<SoundStream> stream = wave->GetData().OpenReadStream(
        Scope(static_cast<uint32_t>(first), static_cast<uint32_t>(last - first + 1)),
        streamChannel);
    if (!stream) {
        return false;
    }
    std::vector<int16_t> samples(static_cast<size_t>(last - first + 1));
    uint64_t done = 0;
    while (done < samples.size()) {
        int32_t got = 0;
        if (!stream->Read(samples.data() + done, static_cast<uint32_t>(samples.size() - done),
                          &got) ||
            got <= 0) {
            return false;
        }
        done += static_cast<uint32_t>(got);
    }
    // A sign change lies between two frames, one negative and the other not;
    // the cursor goes to the second of them.
    auto crossesAt = [&](size_t i) { return (samples[i - 1] < 0) != (samples[i] < 0); };
    const size_t origin = cursor - first;
    std::optional<size_t> found;
    if (direction > 0) {
        for (size_t i = origin + 1; i < samples.size(); ++i) {
            if (crossesAt(i)) {
                found = i;
                break;
            }
        }
    } else {
        for (size_t i = origin; i-- > 1;) {
            if (crossesAt(i)) {
                found = i;
                break;
            }
        }
    }
    if (!found) {
        return false;
    }
    wave->SelectionScope().Assign(Scope(static_cast<uint32_t>(first + *found), 0));
    return true;
}

double TWaveControl::FramesToSeconds(uint32_t frames) const {
    const uint32_t rate = wave->GetWorkingFormat().GetSamplingRate();
    return rate == 0 ? 0.0 : static_cast<double>(frames) / rate;
}

double TWaveControl::FramesToMilliseconds(uint32_t frames) const {
    return FramesToSeconds(frames) * 1000.0;
}

uint32_t TWaveControl::SecondsToFrames(double seconds) const {
    return wave->GetWorkingFormat().SecondsToFrames(seconds);
}

uint32_t TWaveControl::MillisecondsToFrames(double ms) const {
    return SecondsToFrames(ms * 0.001);
}

int TWaveControl::PixelFromFrame(uint32_t frameIndex, int width) const {
    const uint64_t length = wave->DisplayScope().GetLength();
    if (length == 0 || width <= 0) {
        return 0;
    }
    return static_cast<int>(uint64_t{frameIndex} * static_cast<uint64_t>(width) / length);
}

uint32_t TWaveControl::FrameFromPixel(int pixel, int width) const {
    if (width <= 0 || pixel <= 0) {
        return 0;
    }
    const uint64_t length = wave->DisplayScope().GetLength();
    return static_cast<uint32_t>(length * static_cast<uint64_t>(pixel) /
                                 static_cast<uint64_t>(width));
}

void TWaveControl::ApplyWaveViewSettings(const TWaveViewDefault& settings) {
    drawer->SetTopValue(settings.MaxAmplitude);
    drawer->SetBottomValue(settings.MinAmplitude);
    drawer->SetLeftColour(static_cast<uint32_t>(settings.LeftChannelColor));
    drawer->SetRightColour(static_cast<uint32_t>(settings.RightChannelColor));
    backBufferValid = false;
    update();
}

void TWaveControl::SetRulerHeight(int pixels) {
    if (pixels != rulerHeight) {
        rulerHeight = pixels;
        backBufferValid = false;
        update();
    }
}

bool TWaveControl::PlaySelection() {
    const bool started = audio->PlaySelection();
    StartPlayCursor(started);
    return started;
}

bool TWaveControl::PlayAll() {
    const bool started = audio->PlayAll();
    StartPlayCursor(started);
    return started;
}

bool TWaveControl::PlayDisplay() {
    const bool started = audio->PlayDisplay();
    StartPlayCursor(started);
    return started;
}

void TWaveControl::StopPlayback() {
    audio->Stop();
    UpdatePlayCursor();
}

void TWaveControl::StartPlayCursor(bool started) {
    if (!started) {
        return;
    }
    playCursorTimer.start();
    emit playbackStarted();
    UpdatePlayCursor();
}

void TWaveControl::UpdatePlayCursor() {
    if (!audio->IsPlaying()) {
        const bool wasShown = playCursorX >= 0 || playCursorTimer.isActive();
        playCursorTimer.stop();
        playCursorX = -1;
        if (wasShown) {
            update();
            emit playbackEnded();
        }
        return;
    }
    const uint32_t position = audio->CurrentPosition();
    WaveScope& display = wave->DisplayScope();
    if (display.GetLength() == 0) {
        return;
    }
    if (position < display.GetStart() || position >= display.GetEnd()) {
        // The cursor left the display: the display jumps to it.
        display.SetStart(position);
    }
    const int width = DeviceRect(PageLayout().band, DevicePixelRatio()).width();
    playCursorX = static_cast<int>(uint64_t{position - display.GetStart()} *
                                   static_cast<uint64_t>(std::max(width, 0)) / display.GetLength());
    update();
    emit playPositionChanged(position);
}

double TWaveControl::DevicePixelRatio() const {
    const double ratio = devicePixelRatioF();
    return ratio > 0 ? ratio : 1.0;
}

WavePageLayout TWaveControl::PageLayout() const {
    const int channels = wave->GetWorkingFormat().GetChannels() == 2 ? 2 : 1;
    return LayoutWavePage(rect(), channels, rulerHeight);
}

void TWaveControl::EnsureBackBuffer() {
    const double ratio = DevicePixelRatio();
    const QSize deviceSize(static_cast<int>(std::lround(width() * ratio)),
                           static_cast<int>(std::lround(height() * ratio)));
    if (backBufferValid && backBuffer.size() == deviceSize) {
        return;
    }
    if (backBuffer.size() != deviceSize) {
        backBuffer = QImage(deviceSize, QImage::Format_RGB32);
    }
    if (backBuffer.isNull()) {
        return;
    }
    backBuffer.setDevicePixelRatio(1.0);
    QPainter painter(&backBuffer);
    painter.fillRect(backBuffer.rect(), style.windowColour);
    const Scope& display = wave->DisplayScope();
    DrawWavePage(painter, PageLayout(), *wave, *drawer,
                 Scope(display.GetStart(), display.GetLength()), style, ratio);
    backBufferValid = true;
}

void TWaveControl::Compose(QImage& target) {
    EnsureBackBuffer();
    target = backBuffer;
    if (target.isNull()) {
        return;
    }
    QPainter painter(&target);
    const Scope& display = wave->DisplayScope();
    if (drawer->GetShowSelection()) {
        drawer->DrawSelectionOverlay(painter, DeviceRect(PageLayout().band, DevicePixelRatio()),
                                     Scope(display.GetStart(), display.GetLength()));
    }
    if (playCursorX >= 0) {
        drawer->DrawCursor(painter, playCursorX);
    }
}

QImage TWaveControl::GrabFrame() {
    QImage image;
    Compose(image);
    return image;
}

void TWaveControl::paintEvent(QPaintEvent* event) {
    Compose(frame);
    QPainter painter(this);
    if (frame.isNull()) {
        painter.fillRect(event->rect(), style.faceColour);
        return;
    }
    frame.setDevicePixelRatio(DevicePixelRatio());
    painter.drawImage(QPoint(0, 0), frame);
}

void TWaveControl::resizeEvent(QResizeEvent* event) {
    backBufferValid = false;
    QWidget::resizeEvent(event);
}

uint32_t TWaveControl::FrameAt(int x) const {
    const QRect band = PageLayout().band;
    const int pixel = std::clamp(x - band.left(), 0, std::max(band.width(), 0));
    const uint64_t frameIndex =
        uint64_t{wave->DisplayScope().GetStart()} + FrameFromPixel(pixel, band.width());
    return static_cast<uint32_t>(std::min<uint64_t>(frameIndex, wave->FrameCount()));
}

void TWaveControl::mousePressEvent(QMouseEvent* event) {
    if (!mouseSelection || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const uint32_t pressed = FrameAt(event->position().toPoint().x());
    const Scope& selection = wave->SelectionScope();
    if (event->modifiers() & Qt::ShiftModifier) {
        // Extends from the end of the selection away from the pointer.
        const uint64_t end = selection.GetEnd();
        anchorFrame = pressed < selection.GetStart() + selection.GetLength() / 2
                          ? static_cast<uint32_t>(end)
                          : selection.GetStart();
    } else {
        anchorFrame = pressed;
    }
    dragging = true;
    pressPoint = event->position().toPoint();
    pressTime.start();
    const uint32_t low = std::min(anchorFrame, pressed);
    wave->SelectionScope().Assign(Scope(low, std::max(anchorFrame, pressed) - low));
}

void TWaveControl::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const uint32_t at = FrameAt(event->position().toPoint().x());
    const uint32_t low = std::min(anchorFrame, at);
    wave->SelectionScope().Assign(Scope(low, std::max(anchorFrame, at) - low));
}

void TWaveControl::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    dragging = false;
    const QPoint moved = event->position().toPoint() - pressPoint;
    if (!(event->modifiers() & Qt::ShiftModifier) && std::abs(moved.x()) < kClickPixels &&
        std::abs(moved.y()) < kClickPixels && pressTime.elapsed() < kClickMs) {
        // A click: the selection collapses to the pressed frame.
        wave->SelectionScope().Assign(Scope(FrameAt(pressPoint.x()), 0));
    }
}
