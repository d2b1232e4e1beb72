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

#include "Engine/Stream/SoundFormat.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveEditor.h"
#include "View/ViewPaint.h"
#include "View/WaveAudio.h"
#include "View/WaveDrawer.h"
#include "View/WavePage.h"

class TWaveViewDefault;

// The wave view control of an editor window: owns a sound document with its
// editor, drawer and playback front end, and shows the document's display
// range as the waveform page (amplitude axis, time ruler, waveform) with the
// selection and the moving play cursor.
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
    // Start (value = total), progress and end of a background peak build.
    void peakCacheProgress(int stage, qulonglong value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnWaveEvent(WaveEventType& type);
    void Report(const std::string& text, int code);
    void EnsureBackBuffer();
    void Compose(QImage& target);
    void StartPlayCursor(bool started);
    uint32_t FrameAt(int x) const;
    double DevicePixelRatio() const;

    std::unique_ptr<Wave> wave;
    std::unique_ptr<TWaveEditor> editor;
    std::unique_ptr<TWaveDrawer> drawer;
    std::unique_ptr<TWaveAudio> audio;
    double defaultDisplaySize = 1.2;
    int rulerHeight = WavePageLayout::kRulerHeight;
    ErrorReporter errorReporter;
    ViewPaintStyle style;

    QImage backBuffer;
    bool backBufferValid = false;
    QImage frame;
    QTimer playCursorTimer;
    int playCursorX = -1;

    bool mouseSelection = true;
    bool dragging = false;
    uint32_t anchorFrame = 0;
    QPoint pressPoint;
    QElapsedTimer pressTime;
};
