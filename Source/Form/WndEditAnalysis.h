#pragma once

#include <memory>

#include "Engine/Analysis/FormantAnalyze.h"
#include "View/FFTAnalyzer.h"
#include "View/FZeroPlot.h"
#include "View/PowerAnalyze.h"
#include "View/Spectrogram.h"

class Wave;

// The analyses of one editor's document: the narrow-band and wide-band
// spectrograms, the power contour, the F0 track and the formant tracks,
// and the short-time spectrum at the cursor. The editor's analysis commands
// run them; the analysis pages draw them.
struct EditorAnalyses {
    enum Page { NarrowBand = 0, WideBand = 1, Power = 2, FZero = 3, Formant = 4 };

    explicit EditorAnalyses(Wave& wave);

    Wave& wave;
    std::unique_ptr<TSpectrogram> narrowBand;
    std::unique_ptr<TSpectrogram> wideBand;
    TPowerAnalyze power;
    FZeroPlot fzero;
    TFormantAnalyze formants;
    TFFTAnalyzer spectrum;
    int activePage = NarrowBand;
    // The page each command last ran, for tests and the page tabs.
    bool ran[5] = {false, false, false, false, false};
};
