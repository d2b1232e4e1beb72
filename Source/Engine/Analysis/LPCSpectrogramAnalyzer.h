#pragma once

#include "Engine/Analysis/SpectrogramAnalyzer.h"

// The all-pole envelope spectrogram: each frame, windowed and pre-emphasised,
// gives its normalised autocorrelation, optionally lag-windowed, and the
// Levinson-Durbin prediction coefficients a[0..p]; the row is
// -10*log10|A(e^jw)|^2 over N/2 bins, the envelope without its gain (a
// silent frame gives 0 dB). Sounds above 11025 Hz are analysed at 11025 Hz,
// where the formants of speech lie; the result's frames are placed on the
// source's time axis (frameShift and frameStep in source samples) and its
// band ends at 5512 Hz.
class LPCSpectrogramAnalyzer : public SpectrogramAnalyzer {
public:
    static constexpr uint32_t kAnalysisRate = 11025;

    void SetLagBandwidth(double hz) { lagBandwidth = hz; }
    void SetOrder(uint32_t p) { order = p; }

    // Converts [start, start + length) to 11025 Hz first when the stream's
    // rate is higher (the conversion is released afterwards), then analyses
    // it. Fails as the FFT analysis does, also when p + 1 > N or the
    // conversion fails.
    bool Analyze(SoundStream* stream, uint32_t start, uint32_t length,
                 SpectrogramSink& sink) override;
    using SpectrogramAnalyzer::Analyze;

    // The same over `copy`, the whole source already at the analysis rate
    // (see AnalysisRateCopy), so repeated runs over one document convert it
    // once. start and length are samples of the source, whose rate is
    // sourceRate; shift and window counts are scaled from it in whole
    // samples, the shift to at least 1.
    bool AnalyzeCopy(SoundStream& copy, uint32_t sourceRate, uint32_t start, uint32_t length,
                     SpectrogramSink& sink);

    // The rate a source of `sourceRate` is analysed at.
    static uint32_t AnalysisRateFor(uint32_t sourceRate) {
        return sourceRate > kAnalysisRate ? kAnalysisRate : sourceRate;
    }

private:
    bool AnalyzeAtRate(SoundStream& analysed, uint32_t sourceRate, uint32_t start, uint32_t length,
                       SpectrogramSink& sink);

    double lagBandwidth = 0.0;
    uint32_t order = 16;
};
