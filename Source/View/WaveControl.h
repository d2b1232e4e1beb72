#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Stream/SoundFormat.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveEditor.h"
#include "View/PointerShapes.h"
#include "View/ViewNavigator.h"
#include "View/ViewPaint.h"
#include "View/WaveAudio.h"
#include "View/WaveDrawer.h"
#include "View/WaveLayers.h"
#include "View/WavePage.h"
#include "View/WaveformInput.h"

class TMarkStripLayer;
class TMarkView;
class TMarkViewControl;
class TWaveViewDefault;
class ViewPage;
struct MarkUpdateFlags;

// The wave view control of an editor window: owns a sound document with its
// editor, drawer and playback front end, and shows the document's display
// range as the waveform page (amplitude axis, time ruler, waveform, the
// marks of an attached mark set) with the selection and the moving play
// cursor. The pointer reaches it through the page's event layer.
class TWaveControl : public QWidget {
    Q_OBJECT

public:
    // Shows `text` with the system error code in an error box; the window
    // that embeds the control passes its message service.
    using ErrorReporter = std::function<void(const std::string& text, int errorCode)>;

    explicit TWaveControl(QWidget* parent = nullptr);
    ~TWaveControl() override;

    Wave& GetWave() { return *wave; }
    TWaveEditor& GetEditor() { return *editor; }
    TWaveDrawer& GetDrawer() { return *drawer; }
    TWaveAudio& GetAudio() { return *audio; }

    bool OpenSound(const std::string& fileName, int fileType, const SoundFormat& hint,
                   bool readOnly);
    bool SaveSound(const std::string& fileName, int fileType, const SoundFormat& target);
    // Replaces the sound by an empty one of this format, with no undo
    // snapshot, and shows the default display width.
    bool NewSound(const SoundFormat& format);
    // Writes the selection of the active channel into a new file.
    bool ExportSelection(const std::string& fileName, int fileType, const SoundFormat& target);
    // Replaces the selection by the frames of a headerless file in the
    // working format (a recording), in one change; the selection then
    // covers them.
    bool ReplaceSelectionWithRaw(const std::string& fileName);
    void ApplyDisplaySize();
    void SetDefaultDisplaySize(double seconds) { defaultDisplaySize = seconds; }
    double GetDefaultDisplaySize() const { return defaultDisplaySize; }
    // Moves the cursor to the nearest sign change of the active channel
    // within the window after (direction > 0) or before it; refused for a
    // stereo sound with both channels active.
    bool FindZeroCross(int direction, double windowSeconds);
    // Converts the whole sound to `newRate` with the conversion dialog's
    // design (cutoff in percent of the lower Nyquist frequency, pass-band
    // ripple and stop-band attenuation in dB), in one undoable change; the
    // displayed range and the selection are scaled with it. False, with the
    // sound unchanged, when the design is impossible, the conversion fails
    // or it is cancelled.
    bool Resample(uint32_t newRate, double cutoffPercent, double rippleDb, double gainDb);

    double FramesToSeconds(uint32_t frames) const;
    double FramesToMilliseconds(uint32_t frames) const;
    uint32_t SecondsToFrames(double seconds) const;
    uint32_t MillisecondsToFrames(double ms) const;
    // Display-relative conversions over `width` pixels of plot.
    int PixelFromFrame(uint32_t frame, int width) const;
    uint32_t FrameFromPixel(int pixel, int width) const;

    // MaxAmplitude, MinAmplitude and the channel colours of the WaveView
    // preferences.
    void ApplyWaveViewSettings(const TWaveViewDefault& settings);
    void SetRulerHeight(int pixels);
    int GetRulerHeight() const { return rulerHeight; }
    void SetErrorReporter(ErrorReporter reporter) { errorReporter = std::move(reporter); }
    // Off when the editor window handles the pointer itself.
    void SetMouseSelection(bool enabled) { mouseSelection = enabled; }
    // Milliseconds an arrow key moves the cursor (`CursorMoveSize`).
    void SetCursorMoveSize(int32_t ms) { cursorMoveMs = ms; }
    // After playback the display and the selection return to what they
    // were when it started (`PutBackDispOnPlayEnd`).
    void SetPutBackOnPlayEnd(bool putBack) { putBackOnPlayEnd = putBack; }
    bool GetPutBackOnPlayEnd() const { return putBackOnPlayEnd; }

    // The display range, selection and frame count as the navigation
    // arithmetic takes them, and the way back: each scope that changed is
    // set in one event.
    NavigationState Navigation() const;
    void ApplyNavigation(const NavigationState& state);
    void SetDisplayStart(uint32_t start);
    void SetDisplay(const FrameRange& display);
    void SetSelection(const FrameRange& selection);
    // 1 while the pointer selects, 2 while it moves a mark, 0 otherwise.
    int DragMode() const { return static_cast<int>(input.Mode()); }

    // Shows the marks of `control` on the waveform and lets the pointer
    // move, select and snap to them; null detaches them (before the mark
    // set goes). The control stays the caller's.
    void AttachMarks(TMarkViewControl* control);
    TMarkView* GetMarkView() const { return markView.get(); }
    void SetMarkLabelFontSize(int points);
    int MarkLabelFontSize() const;
    // The last change a mark drag made, taken back: one level, like the
    // sound's undo; gone once the marks change otherwise.
    bool CanUndoMarkMove() const { return markMove.valid; }
    bool UndoMarkMove();
    // The waveform page's event layer: every press, move and release of
    // the pointer passes it, and observers added here hear them after the
    // waveform's own handling.
    TCursorEventLayer& PointerEvents();
    // Layers for the analysis pages: the lines and bands of the marks this
    // waveform shows, whichever set is attached.
    MarkLayerFactory AnalysisMarkLayers();
    // The pointer's shape over the waveform as last set.
    PointerShapes::Shape PointerShape() const { return pointerShape; }
    // The marks' positions the pointer snaps to and Ctrl+arrows move
    // between: visible marks on the focused channel, ascending; with the
    // ends of periods when `withEnds`.
    std::vector<uint32_t> MarkStops(bool withEnds) const;
    // One tick of the edge-scroll timer (the timer calls it).
    void EdgeScrollTick();
    bool EdgeScrolling() const { return scrollTimer.isActive(); }
    void SetScrollInterval(int ms) { scrollTimer.setInterval(ms); }

    bool PlaySelection();
    bool PlayAll();
    bool PlayDisplay();
    void StopPlayback();
    void SetPlayCursorInterval(int ms) { playCursorTimer.setInterval(ms); }
    // The play cursor's column in the plot, in device pixels; -1 for none.
    int PlayCursorX() const { return playCursorX; }
    // One tick of the play cursor timer (the timer calls it).
    void UpdatePlayCursor();

    // The control as it is shown, in device pixels.
    QImage GrabFrame();
    WavePageLayout PageLayout() const;
    QSize sizeHint() const override { return {640, 240}; }

signals:
    void dataChanged();
    void selectionChanged();
    void displayChanged();
    void playbackStarted();
    void playbackEnded();
    void playPositionChanged(quint32 frame);
    // Playback could not start; the reason is for the error box.
    void playbackFailed(const QString& reason);
    // The frame under the pointer while it moves over the waveform.
    void pointerFrameChanged(quint32 frame);
    // Asks the editor to play the selection (Ctrl+press inside it) or to
    // start or stop playback (Space): playback goes through the editor's
    // command, which chooses the device.
    void playSelectionRequested();
    void playToggleRequested();
    void dragModeChanged(int mode);
    // The right button on the mark strip chose a mark (selected alone):
    // the mark pop-up menu goes to this place on the screen.
    void markMenuRequested(const QPoint& globalPosition);
    // The marks shown changed (or another set was attached): pages that
    // draw them redraw.
    void marksChanged();
    // Start (value = total), progress and end of a background peak build.
    void peakCacheProgress(int stage, qulonglong value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    void OnWaveEvent(WaveEventType& type);
    void Report(const std::string& text, int code);
    void EnsureBackBuffer();
    void Compose(QImage& target);
    void StartPlayCursor(bool started);
    uint32_t FrameAt(int x) const;
    WaveformInput::Pointer PointerAt(int x, int y, const ShiftState& shift) const;
    WaveformInput::Pointer PointerOf(const QMouseEvent& event) const;
    // The pointer handling, fed by the page's event layer.
    void OnPointerDown(const TCursorEventLayer::Event& event);
    void OnPointerMove(const TCursorEventLayer::Event& event);
    void OnPointerUp(const TCursorEventLayer::Event& event);
    void RoutePointer(QMouseEvent& event);
    void ApplyOutcome(const WaveformInput::Outcome& outcome);
    void ApplyMarkOutcome(const WaveformInput::Outcome& outcome);
    void DropMark(int32_t index, int x);
    void SetPointerShape(PointerShapes::Shape shape);
    void UpdateHoverShape(int x, int y);
    void OnMarksChanged(MarkUpdateFlags& flags);
    // The mark the right button chose on the strip, or -1.
    int32_t StripMarkAt(const QPoint& at) const;
    bool ShowMarkMenu(const QPoint& at, const QPoint& global);
    void EndDrag();
    bool MoveCursorByArrow(ViewNavigator::ArrowDirection direction, Qt::KeyboardModifiers mods);
    bool Finish(bool started);
    double DevicePixelRatio() const;

    std::unique_ptr<Wave> wave;
    std::unique_ptr<TWaveEditor> editor;
    std::unique_ptr<TWaveDrawer> drawer;
    std::unique_ptr<TWaveAudio> audio;
    double defaultDisplaySize = 1.2;
    int rulerHeight = WavePageLayout::kRulerHeight;
    ErrorReporter errorReporter;
    ViewPaintStyle style;

    // The waveform page's layers, drawn into the back buffer.
    std::unique_ptr<ViewPage> page;
    QImage backBuffer;
    bool backBufferValid = false;
    QImage frame;
    QTimer playCursorTimer;
    int playCursorX = -1;

    bool mouseSelection = true;
    // The time of the mouse event being routed through the layers.
    int64_t eventTimeMs = 0;
    WaveformInput input;
    TMarkStripLayer* markLayer = nullptr;
    std::unique_ptr<TMarkView> markView;
    TMarkViewControl* markControl = nullptr;
    int dragLineX = -1;
    PointerShapes::Shape pointerShape = PointerShapes::Shape::Arrow;
    // What the last mark drag changed, to take it back.
    struct MarkMove {
        bool valid = false;
        int32_t channel = 0;
        uint32_t position = 0;
        uint32_t length = 0;
        uint32_t oldPosition = 0;
        uint32_t oldLength = 0;
    };
    MarkMove markMove;
    bool movingMarkNow = false;
    QTimer scrollTimer;
    int lastPointerX = 0;
    bool lastCtrl = false;  // held at the last pointer move or Ctrl key
    bool lastShift = false;
    int32_t cursorMoveMs = 1;
    bool putBackOnPlayEnd = false;
};
