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
#include "Engine/File/RawFileStream.h"
#include "Engine/Mark/MarkControl.h"
#include "Engine/Stream/SoundStream.h"
#include "Engine/Wave/WaveObject.h"
#include "Engine/Wave/WaveOperations.h"
#include "Settings/PreferenceGroups.h"
#include "View/AnalysisPages.h"
#include "View/MarkStripLayer.h"
#include "View/MarkView.h"

namespace {

constexpr int kPlayCursorIntervalMs = 20;
// Edge scrolling moves 0.02 or 0.05 s a tick: at 50 ms a tick that is
// 0.4 or 1 second of sound per second.
constexpr int kScrollIntervalMs = 50;

}  // namespace

TWaveControl::TWaveControl(QWidget* parent)
    : QWidget(parent),
      wave(std::make_unique<Wave>()),
      editor(std::make_unique<TWaveEditor>(*wave)),
      drawer(std::make_unique<TWaveDrawer>(*wave)),
      audio(std::make_unique<TWaveAudio>(*wave)),
      style(ViewPaintStyle::Screen()) {
    PageSources sources;
    sources.wave = wave.get();
    sources.drawer = drawer.get();
    sources.markLayer = [this](bool waveView) {
        auto layer = std::make_unique<TMarkStripLayer>(waveView);
        markLayer = layer.get();
        return layer;
    };
    page = std::make_unique<ViewPage>(AnalysisPageKind::Wave, sources);
    TCursorEventLayer& events = *page->CursorEvents();
    events.AddObserver(TCursorEventLayer::Kind::Down,
                       [this](const TCursorEventLayer::Event& e) { OnPointerDown(e); });
    events.AddObserver(TCursorEventLayer::Kind::Move,
                       [this](const TCursorEventLayer::Event& e) { OnPointerMove(e); });
    events.AddObserver(TCursorEventLayer::Kind::Up,
                       [this](const TCursorEventLayer::Event& e) { OnPointerUp(e); });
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
    scrollTimer.setInterval(kScrollIntervalMs);
    connect(&scrollTimer, &QTimer::timeout, this, &TWaveControl::EdgeScrollTick);
    setMouseTracking(true);
}

TWaveControl::~TWaveControl() {
    // Nobody hears of the marks going now: the pages may be gone already.
    blockSignals(true);
    AttachMarks(nullptr);
    playCursorTimer.stop();
    page.reset();
    scrollTimer.stop();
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
            // The sound's own change is now the one undo takes back.
            markMove.valid = false;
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
        Report(tr("ファイルの読み込みに失敗しました。").toStdString(), wave->GetErrorCode());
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
        Report(tr("ファイルの保存に失敗しました。").toStdString(), wave->GetErrorCode());
    }
    return ok;
}

bool TWaveControl::NewSound(const SoundFormat& format) {
    {
        // A new document has nothing to go back to.
        auto suspension = editor->SuspendUndo();
        if (!wave->NewSound(format)) {
            return false;
        }
    }
    wave->GetData().SetFormats(format);
    wave->SelectionScope().Assign(Scope(0, 0));
    wave->DisplayScope().Assign(Scope(0, wave->DisplayScope().GetLength()));
    ApplyDisplaySize();
    return true;
}

bool TWaveControl::ExportSelection(const std::string& fileName, int fileType,
                                   const SoundFormat& target) {
    const Scope& selection = wave->SelectionScope();
    if (!wave->WriteFile(fileName, fileType, target,
                         Scope(selection.GetStart(), selection.GetLength()),
                         wave->GetActiveChannel())) {
        Report(tr("ファイルの出力に失敗しました。").toStdString(), wave->GetErrorCode());
        return false;
    }
    return true;
}

bool TWaveControl::ReplaceSelectionWithRaw(const std::string& fileName) {
    if (wave->IsReadOnly() || !wave->GetData().IsEditable()) {
        return false;
    }
    // The recording holds every channel in the working format, whichever
    // channel is being worked on; it replaces the selection in all of them.
    const int channel = 0;
    RawFileStream raw(fileName, wave->GetWorkingFormat(), SoundFileStream::kRead);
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
    // The conversion lives with the other editing operations, so the command
    // line runs the same code.
    if (!ResampleWave(*wave, newRate, cutoffPercent, rippleDb, gainDb)) {
        Report(wave->GetErrorText(), wave->GetErrorCode());
        return false;
    }
    return true;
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
    return Finish(audio->PlaySelection());
}

bool TWaveControl::PlayAll() {
    return Finish(audio->PlayAll());
}

bool TWaveControl::PlayDisplay() {
    return Finish(audio->PlayDisplay());
}

bool TWaveControl::Finish(bool started) {
    if (!started) {
        // Nothing to play is no failure; a player that refused is.
        const std::string reason = audio->LastError();
        if (!reason.empty()) {
            emit playbackFailed(QString::fromStdString(reason));
        }
        return false;
    }
    StartPlayCursor(true);
    return true;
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
        // A playback that came to its end lets go of the device.
        audio->Stop();
        playCursorTimer.stop();
        playCursorX = -1;
        if (wasShown) {
            if (putBackOnPlayEnd) {
                SetDisplay({audio->SavedDisplay().GetStart(), audio->SavedDisplay().GetLength()});
                SetSelection(
                    {audio->SavedSelection().GetStart(), audio->SavedSelection().GetLength()});
            }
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
    // The cursor left the display: the display jumps to it. At the end of
    // the sound (every frame played, the player not stopped yet) there is
    // no frame to show from there, so the display stays where it is.
    const bool left = position < display.GetStart() || position >= display.GetEnd();
    if (left && position < wave->FrameCount()) {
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
    // The page's layers in layout pixels; the waveform layer draws one
    // column per device pixel at the painter's scale.
    painter.scale(ratio, ratio);
    ViewMetrics metrics;
    metrics.style = style;
    metrics.devicePixelRatio = ratio;
    page->SetRulerHeight(rulerHeight);
    page->Render(painter, rect(), metrics, false);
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
    if (dragLineX >= 0) {
        DrawMarkDragLine(painter, DeviceRect(PageLayout().band, DevicePixelRatio()),
                         static_cast<int>(std::lround(dragLineX * DevicePixelRatio())));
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
    const Scope& display = wave->DisplayScope();
    const uint32_t frameIndex = ViewNavigator::FrameAtPixel(
        {display.GetStart(), display.GetLength()}, x - band.left(), band.width());
    return std::min(frameIndex, wave->FrameCount());
}

void TWaveControl::focusOutEvent(QFocusEvent* event) {
    // A drag ends with the focus; the selection stays as it was drawn.
    if (input.Dragging()) {
        input.Cancel();
        EndDrag();
    }
    QWidget::focusOutEvent(event);
}

void TWaveControl::EdgeScrollTick() {
    const QRect band = PageLayout().band;
    const double seconds =
        WaveformInput::EdgeScrollSeconds(lastPointerX, band.left(), band.left() + band.width());
    if (!input.Dragging() || seconds == 0.0) {
        scrollTimer.stop();
        return;
    }
    const NavigationState state = Navigation();
    const uint32_t step = std::max<uint32_t>(SecondsToFrames(std::fabs(seconds)), 1);
    const uint32_t maxStart = ViewNavigator::ScrollBarFor(state).maxStart;
    const uint64_t start = state.display.start;
    // Never back past the start when scrolling forward from beyond the
    // scroll range.
    const uint64_t moved = seconds < 0
                               ? (start > step ? start - step : 0)
                               : std::max(start, std::min<uint64_t>(start + step, maxStart));
    SetDisplayStart(static_cast<uint32_t>(moved));
    // The selection follows to the frame now under the pointer, snapped
    // while Ctrl is held.
    ShiftState held;
    held.ctrl = lastCtrl;
    ApplyOutcome(input.Move(PointerAt(lastPointerX, 0, held)));
}

bool TWaveControl::MoveCursorByArrow(ViewNavigator::ArrowDirection direction,
                                     Qt::KeyboardModifiers mods) {
    const NavigationState state = Navigation();
    const bool extend = mods.testFlag(Qt::ShiftModifier);
    if (extend && state.frames == 0) {
        return true;
    }
    FrameRange selection;
    uint32_t moving = 0;
    if (mods.testFlag(Qt::ControlModifier) && !extend) {
        // To the previous or next mark; with no marks, to the sound's ends.
        moving = WaveformInput::NeighbourMark(MarkStops(false), state.selection.start,
                                              direction == ViewNavigator::ArrowDirection::Right,
                                              state.frames);
        selection = {moving, 0};
        input.SetAnchor(moving);
    } else {
        const uint32_t step = ViewNavigator::ArrowStepFrames(
            cursorMoveMs, wave->GetWorkingFormat().GetSamplingRate());
        const ViewNavigator::ArrowStep result =
            ViewNavigator::ArrowMove(state, direction, step, extend, input.Anchor());
        selection = result.selection;
        moving = result.moving;
        input.SetAnchor(result.anchor);
    }
    SetSelection(selection);
    // The cursor moved away from the chosen marks: none stays chosen.
    if (MarkObject* marks = markControl != nullptr ? markControl->GetMarks() : nullptr;
        marks != nullptr && marks->SelectionCount() > 0) {
        MarkBracket bracket(*marks);
        marks->ClearSelection();
    }
    NavigationState moved = state;
    moved.selection = selection;
    SetDisplayStart(ViewNavigator::ScrollToward(moved, moving, SecondsToFrames(0.02)));
    return true;
}

void TWaveControl::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    switch (event->key()) {
        case Qt::Key_Left:
            MoveCursorByArrow(ViewNavigator::ArrowDirection::Left, mods);
            return;
        case Qt::Key_Right:
            MoveCursorByArrow(ViewNavigator::ArrowDirection::Right, mods);
            return;
        case Qt::Key_Escape:
            if (input.Mode() == WaveformInput::DragMode::MovingMark) {
                // The mark stays where it was; the button's release does
                // nothing more.
                input.Cancel();
                EndDrag();
                return;
            }
            break;
        case Qt::Key_Space:
            if (!event->isAutoRepeat()) {
                emit playToggleRequested();
            }
            return;
        case Qt::Key_Control:
            if (input.Mode() == WaveformInput::DragMode::Selecting) {
                // Ctrl changes where the pointer lands (snapping to marks).
                ShiftState held;
                held.ctrl = lastCtrl = true;
                ApplyOutcome(input.Move(PointerAt(lastPointerX, 0, held)));
            }
            break;
        default:
            break;
    }
    QWidget::keyPressEvent(event);
}

void TWaveControl::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Control && input.Mode() == WaveformInput::DragMode::Selecting) {
        lastCtrl = false;
        ApplyOutcome(input.Move(PointerAt(lastPointerX, 0, {})));
    }
    QWidget::keyReleaseEvent(event);
}

NavigationState TWaveControl::Navigation() const {
    const Scope& display = wave->DisplayScope();
    const Scope& selection = wave->SelectionScope();
    return {{display.GetStart(), display.GetLength()},
            {selection.GetStart(), selection.GetLength()},
            wave->FrameCount()};
}

void TWaveControl::SetDisplay(const FrameRange& range) {
    const Scope& display = wave->DisplayScope();
    if (display.GetStart() != range.start || display.GetLength() != range.length) {
        wave->DisplayScope().Assign(Scope(range.start, range.length));
    }
}

void TWaveControl::SetDisplayStart(uint32_t start) {
    SetDisplay({start, wave->DisplayScope().GetLength()});
}

void TWaveControl::SetSelection(const FrameRange& range) {
    const Scope& selection = wave->SelectionScope();
    if (selection.GetStart() != range.start || selection.GetLength() != range.length) {
        wave->SelectionScope().Assign(Scope(range.start, range.length));
    }
}

void TWaveControl::ApplyNavigation(const NavigationState& state) {
    SetDisplay(state.display);
    SetSelection(state.selection);
}
