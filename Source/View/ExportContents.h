#pragma once

#include "View/ExportPlot.h"
#include "View/FormantPlot.h"

class FZeroPlotObject;
class MarkObject;
class TFormantAnalyze;
class TPowerAnalyze;
class TSpectrogram;
class TWaveDrawer;
class Wave;

// The contents of a plot page, each drawing one of the editor's views into
// its rectangle at the page's resolution: the axis title and axis in the
// strip at the left, the plot to the right over the chosen range. The
// objects drawn from are borrowed and must outlive the content.

// The frequency axis of the analysis contents: ticks from the band's low to
// its high end, labelled so that labels never crowd the strip.
struct ExportFrequencyTick {
    double hz = 0.0;
    bool major = false;
    std::string label;  // empty for an unlabelled tick
};
struct ExportFrequencyAxis {
    bool kHz = false;  // labels (and the title) in kilohertz
    std::vector<ExportFrequencyTick> ticks;
};
// Linear bands step by the first of 10, 20, 50, 100, 200, 500 and 1000 Hz
// that is at least a tenth of the band (else 1000) and label every n-th
// tick, n = max(1, ceil(band / step / (strip height / text height x 2/3)));
// logarithmic bands tick at 1 to 9 times the powers of ten and label every
// fifth tick. Labels are in kHz ("%d" for whole kilohertz, else "%.1f") when
// the band reaches 1000 Hz and the page is not for the printer, else in Hz.
ExportFrequencyAxis LayoutExportFrequencyAxis(double lowHz, double highHz, bool logScale,
                                              double stripHeight, double textHeight,
                                              ExportMode mode);

// The waveform with its amplitude axis, titled "振幅" / "Amplitude", and
// its marks when asked for.
class ExpWaveContent : public ExportContent {
public:
    ExpWaveContent(Wave& wave, TWaveDrawer& drawer);
    bool Draw(QPainter& painter, const QRect& rect, const ExportDrawContext& context,
              std::string& error) override;
    // The marks drawn over the waveform (the "マーク" option); none: null.
    void SetMarks(const MarkObject* value) { marks = value; }

private:
    void DrawMarks(QPainter& painter, const QRect& plot, const ExportDrawContext& context) const;

    Wave& wave;
    TWaveDrawer& drawer;
    const MarkObject* marks = nullptr;
};

// A spectrogram analysed anew for the plot's size, over its frequency axis
// titled in Hz or kHz.
class ExpAnalyzeContent : public ExportContent {
public:
    ExpAnalyzeContent(ExportContentKind kind, TSpectrogram& spectrogram);
    bool Draw(QPainter& painter, const QRect& rect, const ExportDrawContext& context,
              std::string& error) override;

private:
    TSpectrogram& spectrogram;
};

// The F0 points of an analysed track over the F0 band's frequency axis,
// each a dot of 1 mm; frames without an F0 are left out.
class ExpFZeroContent : public ExportContent {
public:
    struct Band {
        double lowHz = 60.0;
        double highHz = 450.0;
        bool logScale = false;
    };
    // With an underlay, the kind is the F0 over the narrow-band
    // spectrogram and the spectrogram replaces the grid.
    ExpFZeroContent(const FZeroPlotObject& track, Band band, double samplingRate,
                    TSpectrogram* underlay = nullptr);
    bool Draw(QPainter& painter, const QRect& rect, const ExportDrawContext& context,
              std::string& error) override;

private:
    const FZeroPlotObject& track;
    Band band;
    double samplingRate;
    TSpectrogram* underlay;
};

// The formant dots of an analysed range over the formant band's frequency
// axis, each 1 mm large; with an underlay (the wide-band spectrogram), the
// kind is the formants over the spectrogram.
class ExpFormantContent : public ExportContent {
public:
    ExpFormantContent(const TFormantAnalyze& formants, const FormantDotStyle& style,
                      double samplingRate, TSpectrogram* underlay = nullptr);
    bool Draw(QPainter& painter, const QRect& rect, const ExportDrawContext& context,
              std::string& error) override;

private:
    const TFormantAnalyze& formants;
    FormantDotStyle style;
    double samplingRate;
    TSpectrogram* underlay;
};

// The power curve of the range, analysed at the plot's width, over its
// axis up to `dispMaxDb`, titled "パワー(dB)" / "Power(dB)".
class ExpPowerContent : public ExportContent {
public:
    ExpPowerContent(TPowerAnalyze& power, double dispMaxDb);
    bool Draw(QPainter& painter, const QRect& rect, const ExportDrawContext& context,
              std::string& error) override;

private:
    TPowerAnalyze& power;
    double dispMaxDb;
};

// The time axis of the range, 10 mm high, titled "時間(ms)" / "Time(ms)" or
// "時間(s)" / "Time(s)" with the same switch as its labels.
class ExpTimeRulerContent : public ExportContent {
public:
    explicit ExpTimeRulerContent(double samplingRate);
    bool Draw(QPainter& painter, const QRect& rect, const ExportDrawContext& context,
              std::string& error) override;

private:
    double samplingRate;
};
