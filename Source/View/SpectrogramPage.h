#pragma once

#include <QRect>

#include <cstdint>
#include <memory>
#include <string>

#include "Engine/Wave/Scope.h"
#include "View/Spectrogram.h"
#include "View/ViewPaint.h"
#include "View/WavePage.h"

class QPainter;
class TFormantDefault;
class TSpectrogramDefault;
class Wave;

// The spectrogram pages and what their settings make of a display.
enum class SpectrogramViewKind { NarrowBand, WideBand, Lpc };

// Everything a spectrogram display takes from the preference groups, as
// plain values: the owner copies them when settings are applied.
struct SpectrogramSettings {
    SpectrogramViewKind kind = SpectrogramViewKind::NarrowBand;
    uint32_t windowMs = 20;
    uint32_t frameShift = 50;  // samples of the document's rate
    uint32_t pointCount = 1024;
    double preEmphasis = 0.98;
    std::string windowName = "HAMMING";
    uint32_t minHz = 0;
    uint32_t maxHz = 8000;
    double cutoffDb = 45.0;
    bool squareMode = true;
    int colorMode = 0;
    uint32_t order = 16;        // LPC only
    double lagBandwidth = 0.0;  // LPC only, Hz
};

// The narrow-band and wide-band pages take the spectrogram group; the LPC
// display takes the formant group's analysis settings (its frame shift value
// counted in samples, as the spectrogram's is) and band, with the
// spectrogram group's N and look. The band ends at half of `rate`.
SpectrogramSettings SpectrogramSettingsFor(SpectrogramViewKind kind,
                                           const TSpectrogramDefault& spectrogram,
                                           const TFormantDefault& formant, uint32_t rate);

// A display of the kind for the document, configured with the settings.
std::unique_ptr<TSpectrogram> CreateSpectrogramView(Wave* document,
                                                    const SpectrogramSettings& settings);
void ApplySpectrogramSettings(TSpectrogram& view, const SpectrogramSettings& settings);

// A spectrogram page laid out as the waveform page of one channel: the
// frequency axis strip on the left, the time ruler above the spectrogram.
WavePageLayout LayoutSpectrogramPage(const QRect& rect);
// Analyses the display for the page's band rectangle (one frame per column
// when the view is automatic) and draws the page. False when the
// spectrogram could not be analysed; the axis and ruler are drawn anyway.
bool DrawSpectrogramPage(QPainter& painter, const WavePageLayout& layout, TSpectrogram& view,
                         const Scope& display, double samplingRate, const ViewPaintStyle& style);
