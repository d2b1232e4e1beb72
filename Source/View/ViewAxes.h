#pragma once

#include <QRect>
#include <string>
#include <vector>

#include "View/AxisDrawer.h"
#include "View/ViewPaint.h"

class QPainter;

// The axis strips and rulers beside and above the plots of the editor
// window. Each comes as a layout (what is drawn where, for tests and for
// other devices) and a drawing function taking the device's style.

// Time ruler: the time elapsed since the display start, in milliseconds up
// to 1200 ms of display and in seconds above.
struct TimeRulerTick {
    int index = 0;  // 1 … N − 1, counted from the left edge
    int x = 0;
    int length = 0;     // 8 at every tenth tick, else 5
    std::string label;  // at every tenth tick
};
struct TimeRulerLayout {
    bool drawn = false;  // false below 1 ms of display: background only
    bool milliseconds = false;
    double stepMs = 0.0;
    std::string unit;  // "(ミリ秒)" or "(秒)"
    std::vector<TimeRulerTick> ticks;
};
TimeRulerLayout LayoutTimeRuler(double displayMs, int left, int width);

// `upper`: the strip above the waveform, its labels at its bottom; else the
// strip below a two-channel waveform, its labels at its top.
void DrawTimeRuler(QPainter& painter, const QRect& strip, double displayMs, bool upper,
                   const ViewPaintStyle& style);

// Amplitude axis beside the waveform bands: "0" at each channel's centre and
// ticks every 5000, labelled at multiples of 10000 when a band is more than
// 96 pixels high.
struct AmplitudeTick {
    int channel = 0;
    int y = 0;
    std::string label;  // empty for unlabelled ticks
};
std::vector<AmplitudeTick> LayoutAmplitudeAxis(const QRect& rect, int channels, int topValue,
                                               int bottomValue);
// `strip` is the whole axis strip; `rect` the part beside the bands.
void DrawAmplitudeAxis(QPainter& painter, const QRect& strip, const QRect& rect, int channels,
                       int topValue, int bottomValue, const ViewPaintStyle& style);

// Power axis: labels every 20 dB below the displayed maximum.
struct PowerTick {
    int y = 0;
    int value = 0;
};
std::vector<PowerTick> LayoutPowerAxis(int height, double dispMaxDb);
void DrawPowerAxis(QPainter& painter, const QRect& strip, double dispMaxDb,
                   const ViewPaintStyle& style);

// The F0 and formant frequency axes share one configuration. The band's high
// end is lowered to half the sampling rate; a logarithmic band starting at 0
// starts at 1 Hz.
AxisDrawer FrequencyAxisDrawer(double lowHz, double highHz, double samplingRate, bool logScale,
                               const ViewPaintStyle& style);
void DrawFrequencyAxis(QPainter& painter, const QRect& strip, const QRect& rect, double lowHz,
                       double highHz, double samplingRate, bool logScale,
                       const ViewPaintStyle& style);
// The grid under the F0 points, over the plot rectangle.
AxisDrawer FZeroGridDrawer(double lowHz, double highHz, double samplingRate, bool logScale,
                           const ViewPaintStyle& style);
void DrawFZeroGrid(QPainter& painter, const QRect& plot, double lowHz, double highHz,
                   double samplingRate, bool logScale, const ViewPaintStyle& style);
