#pragma once

#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Analysis/AnalysisRateCopy.h"
#include "Engine/Analysis/LPCSpectrogramAnalyzer.h"
#include "Engine/Analysis/SpectrogramAnalyzer.h"
#include "Engine/Stream/SoundFormat.h"
#include "Engine/Wave/Scope.h"
#include "View/SpectrogramRender.h"
#include "View/ViewPaint.h"

class MessageService;
class QPainter;
class Wave;

// The messages and progress caption of the spectrogram displays.
inline constexpr const char* kSpectrogramPointsMessage = QT_TRANSLATE_NOOP(
    "TSpectrogramObject",
    "分析ポイントは窓幅よりも長い値を指定してください。オプションダイアログで分析ポイント数を大きく"
    "してください。");
inline constexpr const char* kSpectrogramRangeMessage = QT_TRANSLATE_NOOP(
    "TSpectrogramObject", "分析を行う範囲は、窓幅よりも長い値を指定してください。");
inline constexpr const char* kSpectrogramProgressCaption =
    QT_TRANSLATE_NOOP("TSpectrogramObject", "スペクトログラム分析");

// The view-side state of one spectrogram display: the settings its owner
// gave it, the scope and size it last analysed, and the finished bitmap,
// which is all it keeps of an analysis. The document is borrowed and must
// outlive the object; the sampling rate and channel are read from it at
// every analysis, because a rate conversion keeps the document object.
class TSpectrogramObject {
public:
    explicit TSpectrogramObject(Wave* document, std::unique_ptr<SpectrogramAnalyzer> analyzer);
    TSpectrogramObject(const TSpectrogramObject&) = delete;
    TSpectrogramObject& operator=(const TSpectrogramObject&) = delete;
    virtual ~TSpectrogramObject();

    // Draws a stored result into `rect` of the bitmap: the columns of the
    // rectangle spread over the frames of the stored scope's length.
    virtual void RenderToBitmap(const SpectrogramResult& result, uint32_t minHz, const QRect& rect,
                                QImage& bitmap, uint32_t maxHz);
    // Analyses `scope` for a display of width x height pixels and keeps the
    // rendered bitmap. False, with no scope stored and a blank bitmap (or
    // none, for an empty size), when nothing could be drawn.
    virtual bool Analyze(const Scope& scope, int width, int height) = 0;

    // Stretches the stored bitmap onto `rect`; nothing without a bitmap.
    void Paint(QPainter& canvas, const QRect& rect);
    // The frequency axis strip beside a spectrogram of [minHz, maxHz].
    static void DrawAxisFrequency(QPainter& canvas, const QRect& rect, uint32_t maxHz,
                                  uint32_t minHz, bool logScale, const ViewPaintStyle& style);

    void SetBand(uint32_t minHz, uint32_t maxHz) {
        minFrequency = minHz;
        maxFrequency = maxHz;
    }
    void SetWindowMs(uint32_t ms) { windowMs = ms; }
    void SetFrameShift(uint32_t samples) { frameShift = samples; }
    void SetPointCount(uint32_t N) { pointCount = N; }
    void SetPreEmphasis(double coefficient) { preEmphasis = coefficient; }
    void SetWindowName(const std::string& name) { windowName = name; }
    void SetSquareMode(bool value) { squareMode = value; }
    void SetColorMode(int value) { colorMode = value; }
    void SetCutoffDb(double value) { cutoffDb = value; }
    void SetAutomatic(bool value) { automatic = value; }
    void SetLogScale(bool value) { logScale = value; }

    uint32_t GetMinFrequency() const { return minFrequency; }
    uint32_t GetMaxFrequency() const { return maxFrequency; }
    uint32_t GetEffectiveShift() const { return effectiveShift; }
    bool IsAutomatic() const { return automatic; }
    bool IsLogScale() const { return logScale; }
    // The scope of the bitmap held; empty when none is.
    const Scope& GetScope() const { return scope; }
    // The channel (0 both, 1 left, 2 right) and the document revision the
    // bitmap held was analysed from.
    int AnalysedChannel() const { return channel; }
    uint64_t AnalysedRevision() const { return revision; }
    // A copy of the bitmap held (null when none), taken under the lock.
    QImage Bitmap() const;
    // Its size; empty when none is held.
    QSize BitmapSize() const;
    SpectrogramAnalyzer& GetAnalyzer() { return *analyzer; }

    // The information box for refusals, when not automatic; may be null.
    void SetMessageService(MessageService* service) { messages = service; }

protected:
    SpectrogramLook Look() const;
    // Drops the stored scope and leaves a blank bitmap of the size (or none).
    void ClearBitmap(int width, int height);
    void Inform(const char* text) const;

    SoundFormat format;
    int channel = 0;
    uint64_t revision = 0;
    Scope scope;
    uint32_t minFrequency = 0;
    uint32_t maxFrequency = 8000;
    uint32_t windowMs = 20;
    uint32_t frameShift = 50;
    uint32_t effectiveShift = 50;
    uint32_t pointCount = 1024;
    double preEmphasis = 0.98;
    std::string windowName = "HAMMING";
    std::array<uint32_t, 256> colorTable;
    bool squareMode = true;
    int colorMode = 0;
    double cutoffDb = 45.0;
    std::unique_ptr<QImage> bitmap;
    bool automatic = true;
    Wave* document;
    std::unique_ptr<SpectrogramAnalyzer> analyzer;
    bool logScale = false;
    mutable std::mutex lock;
    MessageService* messages = nullptr;
};

// Adds the owner's notifications around a requested analysis and the
// progress display: Progress gets the caption and the frames done of the
// total and returns false when the user pressed Escape, which stops the run.
class TSpectrogramControl : public TSpectrogramObject {
public:
    using TSpectrogramObject::TSpectrogramObject;

    std::function<void()> OnBeforeAnalyze;
    std::function<void()> OnAfterAnalyze;
    std::function<bool(const std::string& caption, uint64_t done, uint64_t total)> OnProgress;
    std::function<void()> OnProgressEnd;
};

// The analysis of the displayed range common to both kinds.
class TSpectrogram : public TSpectrogramControl {
public:
    using TSpectrogramControl::TSpectrogramControl;

    // A call made while this view's own run is in hand (from an event the
    // progress display let through) does nothing and returns false.
    bool Analyze(const Scope& scope, int width, int height) override;
    bool IsRunning() const { return running; }

protected:
    // The window and shift of this run in samples of the document's rate.
    virtual void ConfigureAnalyzer(uint32_t rate);
    // Runs the analyzer over the clamped scope of the document's channel.
    virtual bool RunAnalyzer(const Scope& clamped, SpectrogramSink& sink);

private:
    // The pixel columns of the run in hand, kept so redraws reuse them.
    SpectrogramColumns sums{0, 0};
    // True while a run is in hand: the progress display pumps events, and a
    // paint that asks for another analysis then must not start one inside it.
    bool running = false;
};

class TFFTSpectrogram : public TSpectrogram {
public:
    explicit TFFTSpectrogram(Wave* document);

    // Refuses (with a message when not automatic) an N below the window
    // and a scope shorter than the window.
    bool Analyze(const Scope& scope, int width, int height) override;
};

// An FFT spectrogram with stretches painted out in white.
class TPartialSpectrogram : public TFFTSpectrogram {
public:
    using TFFTSpectrogram::TFFTSpectrogram;

    void RenderToBitmap(const SpectrogramResult& result, uint32_t minHz, const QRect& rect,
                        QImage& bitmap, uint32_t maxHz) override;
    bool Analyze(const Scope& scope, int width, int height) override;

    // (start ms, end ms) pairs from the start of the sound.
    std::vector<std::pair<uint32_t, uint32_t>> blankIntervals;

private:
    void PaintBlanks(const QRect& rect, QImage& bitmap) const;
};

// The all-pole envelope spectrogram. It keeps the document's channel at
// 11025 Hz per revision, so redraws never resample.
class TLPCSpectrogram : public TSpectrogram {
public:
    explicit TLPCSpectrogram(Wave* document);

    void SetLagBandwidth(double hz) { Lpc().SetLagBandwidth(hz); }
    void SetOrder(uint32_t p) { Lpc().SetOrder(p); }
    // The copy at 11025 Hz held for the document's revision.
    const AnalysisRateCopy& GetRateCopy() const { return rateCopy; }

protected:
    void ConfigureAnalyzer(uint32_t rate) override;
    bool RunAnalyzer(const Scope& clamped, SpectrogramSink& sink) override;

private:
    LPCSpectrogramAnalyzer& Lpc() { return static_cast<LPCSpectrogramAnalyzer&>(*analyzer); }
    AnalysisRateCopy rateCopy;
};
