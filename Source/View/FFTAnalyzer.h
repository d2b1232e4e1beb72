#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Analysis/SpectrumAnalyzer.h"
#include "View/ViewPaint.h"

class QPainter;
class QWidget;
class TFFTAnalyzerDefault;
class Wave;

// The FFT analyzer preference group as the short-time spectrum uses it.
struct FFTAnalyzerOptions {
    WindowType windowType = WindowType::Hanning;
    double preEmphasis = 0.98;
    uint32_t pointCount = 2048;
    uint32_t windowMs = 20;
    bool envelopeVisible = true;
    double envelopeQuefrencyMs = 2.0;
};
FFTAnalyzerOptions FFTAnalyzerOptionsFromSettings(const TFFTAnalyzerDefault& settings);

// What the plot shows: the frequency and power ranges and the scale.
struct SpectrumPlotRange {
    double minHz = 0.0;
    double maxHz = 8000.0;
    double minDb = 0.0;
    double maxDb = 120.0;
    bool logScale = false;
    bool vertical = false;  // frequency up the vertical axis, power along
};

// The short-time spectrum of the sound at a position with its cepstral
// envelope, and their plot. The document is borrowed.
class TFFTAnalyzer {
public:
    explicit TFFTAnalyzer(Wave* document);

    void SetOptions(const FFTAnalyzerOptions& value) { options = value; }
    const FFTAnalyzerOptions& GetOptions() const { return options; }
    void SetEnvelopeVisible(bool value) { options.envelopeVisible = value; }
    void SetEnvelopeQuefrencyMs(double value) { options.envelopeQuefrencyMs = value; }

    // The spectrum and, when the envelope is shown, the envelope of the frame
    // centred on `position` of the active channel. Both curves are emptied
    // first; false when nothing can be computed: N below the window, a
    // position at or past the end, a stereo sound without one channel
    // chosen, or a failed read.
    bool Compute(uint32_t position);

    // Draws the plot into `client` (axes, grid, envelope in red, spectrum in
    // blue, the frame around `plot`). Remembers nothing.
    void Render(QPainter& painter, const QRect& client, const QRect& plot,
                const SpectrumPlotRange& range, const ViewPaintStyle& style) const;
    // Draws into the kept bitmap, the size of the paint box, and onto the
    // paint box; nothing when maxHz <= minHz or the bitmap cannot be made.
    bool Analyze(QWidget* paintBox, const QRect& plot, const SpectrumPlotRange& range);
    const QImage& Bitmap() const { return bitmap; }

    // The whole Hz and dB under a point of the plot, truncated; false
    // outside the plot rectangle.
    static bool ReadOut(const QPoint& point, const QRect& plot, const SpectrumPlotRange& range,
                        int& hz, int& db);

    const std::vector<float>& Spectrum() const { return spectrum; }
    const std::vector<float>& Envelope() const { return envelope; }
    uint32_t GetBinCount() const { return binCount; }
    uint32_t GetSampleRate() const { return sampleRate; }
    Wave* GetDocument() const { return document; }
    // The frequency bin k stands for, (fs / 2) x k / binCount in whole Hz.
    uint32_t BinFrequency(uint32_t k) const;
    // The lifter order of the last envelope: quefrency bins 0 .. n - 1.
    uint32_t GetLifterOrder() const { return lifterOrder; }

private:
    Wave* document;
    FFTAnalyzerOptions options;
    SpectrumAnalyzer analyzer;
    CepstralEnvelope envelopeTransform;
    std::vector<float> spectrum;
    std::vector<float> envelope;
    uint32_t binCount = 0;
    uint32_t sampleRate = 0;
    uint32_t lifterOrder = 0;
    QImage bitmap;
};
