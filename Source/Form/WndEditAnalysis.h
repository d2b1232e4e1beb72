#pragma once

#include "View/FFTAnalyzer.h"

class FZeroPlot;
class TAnalysisPanel;
class TFFTSpectrogram;
class TFormantAnalyze;
class TPowerAnalyze;
class TframeSpectrogram;
class Wave;

// The analyses of one editor's document as its commands reach them. Each
// analysis page of the panel owns the analysis it shows (the narrow-band
// and wide-band spectrograms, the power contour, the F0 track, the formant
// tracks), so a command and the page always work on one object; only the
// short-time spectrum at the cursor, which has no page, is owned here.
struct EditorAnalyses {
    enum Page { NarrowBand = 0, WideBand = 1, Power = 2, FZero = 3, Formant = 4 };

    EditorAnalyses(Wave& wave, TAnalysisPanel& panel);

    // The spectrogram page of NarrowBand or WideBand, and its analysis.
    TframeSpectrogram& SpectrogramPage(int page) const;
    TFFTSpectrogram& Spectrogram(int page) const;
    TPowerAnalyze& PowerAnalysis() const;
    FZeroPlot& FZeroTrack() const;
    TFormantAnalyze& Formants() const;
    // The page the panel shows.
    int ActivePage() const;

    Wave& wave;
    TAnalysisPanel& panel;
    TFFTAnalyzer spectrum;
    // The page each command last ran, for tests and the page tabs.
    bool ran[5] = {false, false, false, false, false};
};
