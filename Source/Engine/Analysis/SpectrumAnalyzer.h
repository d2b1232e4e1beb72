#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Analysis/Fft.h"
#include "Engine/Analysis/Window.h"
#include "Engine/Stream/SoundStream.h"

// The power spectrum of one frame: binCount = N / 2 values in dB, bin k at
// k x maxFrequency / binCount.
struct ShortTimeSpectrum {
    uint32_t binCount = 0;
    double maxFrequency = 0.0;  // fs / 2
    std::vector<float> db;
};

// The spectrum of one frame centred on a chosen sample: L samples, windowed,
// then pre-emphasised, zero-padded to N points, transformed, in dB.
class SpectrumAnalyzer {
public:
    static constexpr double kDefaultWindowSeconds = 0.02;
    static constexpr uint32_t kDefaultPointCount = 1024;
    static constexpr double kDefaultPreEmphasis = 0.98;

    SpectrumAnalyzer() = default;
    SpectrumAnalyzer(const SpectrumAnalyzer&) = delete;
    SpectrumAnalyzer& operator=(const SpectrumAnalyzer&) = delete;

    void SetWindowSeconds(double value) { windowSeconds = value; }
    void SetPointCount(uint32_t value) { pointCount = value; }
    void SetPreEmphasis(double value) { preEmphasis = value; }
    void SetWindowType(WindowType value) { windowType = value; }
    uint32_t GetPointCount() const { return pointCount; }
    // L, once prepared.
    uint32_t GetWindowSamples() const { return windowSamples; }

    // Takes the stream (one channel, 16-bit or float samples; borrowed) and
    // makes the buffers, the window and the transform. False for another
    // format, a window of 0 samples or longer than N, or N not a power of two.
    bool Prepare(SoundStream* stream);
    // The spectrum of the frame centred on `position`; null when unprepared
    // or when the stream fails to read.
    std::unique_ptr<ShortTimeSpectrum> AnalyzeAt(uint32_t position);
    void Release();

private:
    bool ReadFrame(uint32_t position);

    double windowSeconds = kDefaultWindowSeconds;
    uint32_t pointCount = kDefaultPointCount;
    double preEmphasis = kDefaultPreEmphasis;
    WindowType windowType = WindowType::Hanning;

    SoundStream* stream = nullptr;
    bool floatSamples = false;
    uint32_t windowSamples = 0;
    FFT_nsp fft;
    std::unique_ptr<FFTComplexArray_nsp> spectrumBuffer;
    std::vector<uint8_t> rawBuffer;
    std::vector<double> frameBuffer;
    std::vector<double> windowCoefficients;
    std::vector<double> powerBuffer;
};

// The smooth envelope of a dB spectrum by low-pass liftering of its real
// cepstrum. The K values are extended half-sample symmetrically to M = 2K
// points, transformed, the quefrencies below n (and their mirror images, the
// negative quefrencies) kept, and transformed back with a single 1/M scaling,
// so a spectrum made only of cosines below n comes back unchanged. The
// transform and its buffer are kept while K stays the same.
class CepstralEnvelope {
public:
    // n is limited to 1..K. False when the transform cannot be made.
    bool Compute(const double* spectrumDb, uint32_t K, uint32_t n, std::vector<double>& envelope);
    // The same for the stored single-precision curves.
    bool Compute(const float* spectrumDb, uint32_t K, uint32_t n, std::vector<float>& envelope);
    uint32_t GetSize() const { return fft.GetSize(); }

private:
    FFT_nsp fft;
    std::unique_ptr<FFTComplexArray_nsp> buffer;
};
