#include "Engine/Analysis/SpectrumAnalyzer.h"

#include <algorithm>
#include <cstring>

#include "Engine/Analysis/NumericUtil.h"

namespace {

bool IsPowerOfTwo(uint32_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}

}  // namespace

bool SpectrumAnalyzer::Prepare(SoundStream* source) {
    Release();
    if (source == nullptr) {
        return false;
    }
    const SoundFormat& format = source->GetFormat();
    if (format.GetChannels() != 1 || format.NeedsByteSwap()) {
        return false;
    }
    if (format.GetBitsPerSample() == 16 && format.GetEncoding() == SoundEncoding::LinearPCM) {
        floatSamples = false;
    } else if (format.GetBitsPerSample() == 32 && format.GetEncoding() == SoundEncoding::Float) {
        floatSamples = true;
    } else {
        return false;
    }
    const uint32_t L = SecondsToWholeSamples(format.GetSamplingRate(), windowSeconds);
    if (L == 0 || L > pointCount || !IsPowerOfTwo(pointCount) || !fft.Prepare(pointCount)) {
        return false;
    }
    spectrumBuffer = std::make_unique<FFTComplexArray_nsp>(pointCount);
    if (!spectrumBuffer->IsValid()) {
        Release();
        return false;
    }
    windowSamples = L;
    rawBuffer.assign(size_t{L} * (floatSamples ? 4 : 2), 0);
    frameBuffer.assign(L, 0.0);
    windowCoefficients.assign(L, 1.0);
    for (uint32_t i = 0; i < L && windowType != WindowType::Rectangular; ++i) {
        windowCoefficients[i] = WindowValue(windowType, i, L);
    }
    powerBuffer.assign(pointCount / 2, 0.0);
    stream = source;
    return true;
}

void SpectrumAnalyzer::Release() {
    stream = nullptr;
    windowSamples = 0;
    spectrumBuffer.reset();
    fft.Release();
    rawBuffer = {};
    frameBuffer = {};
    windowCoefficients = {};
    powerBuffer = {};
}

bool SpectrumAnalyzer::ReadFrame(uint32_t position) {
    // A frame centred near the start begins with the zeros before sample 0.
    const uint32_t L = windowSamples;
    const uint32_t half = L / 2;
    const uint32_t zeros = position > half ? 0 : half - position;
    const uint32_t first = position > half ? position - half : 0;
    std::fill(frameBuffer.begin(), frameBuffer.end(), 0.0);
    const uint32_t wanted = L - zeros;
    if (first >= stream->GetLength()) {
        return true;  // past the end: all zeros
    }
    int32_t read = 0;
    if (!stream->Seek(static_cast<int32_t>(first), 0) ||
        !stream->Read(rawBuffer.data(), wanted, &read) || read < 0) {
        return false;
    }
    for (int32_t i = 0; i < read; ++i) {
        double value = 0.0;
        if (floatSamples) {
            float f = 0.0f;
            std::memcpy(&f, rawBuffer.data() + size_t(i) * 4, 4);
            value = f;
        } else {
            int16_t s = 0;
            std::memcpy(&s, rawBuffer.data() + size_t(i) * 2, 2);
            value = s;
        }
        frameBuffer[zeros + static_cast<uint32_t>(i)] = value;
    }
    return true;
}

std::unique_ptr<ShortTimeSpectrum> SpectrumAnalyzer::AnalyzeAt(uint32_t position) {
    if (stream == nullptr || !ReadFrame(position)) {
        return nullptr;
    }
    for (uint32_t i = 0; i < windowSamples; ++i) {
        frameBuffer[i] *= windowCoefficients[i];
    }
    PreEmphasis(frameBuffer.data(), frameBuffer.data(), preEmphasis, windowSamples);
    const uint32_t bins = pointCount / 2;
    if (!spectrumBuffer->Load(frameBuffer.data(), nullptr, windowSamples) ||
        !fft.Transform(*spectrumBuffer) || !spectrumBuffer->PowerDb(powerBuffer.data(), bins)) {
        return nullptr;
    }
    auto result = std::make_unique<ShortTimeSpectrum>();
    result->binCount = bins;
    result->maxFrequency = stream->GetFormat().GetSamplingRate() / 2.0;
    result->db.assign(powerBuffer.begin(), powerBuffer.end());
    return result;
}

bool CepstralEnvelope::Compute(const float* s, uint32_t K, uint32_t n,
                               std::vector<float>& envelope) {
    const std::vector<double> values(s, s + K);
    std::vector<double> smooth;
    const bool computed = Compute(values.data(), K, n, smooth);
    envelope.assign(smooth.begin(), smooth.end());
    return computed;
}

bool CepstralEnvelope::Compute(const double* s, uint32_t K, uint32_t n,
                               std::vector<double>& envelope) {
    envelope.clear();
    if (K == 0) {
        return false;
    }
    const uint32_t M = 2 * K;
    if (fft.GetSize() != M) {
        buffer.reset();
        if (!fft.Prepare(M)) {
            return false;
        }
        buffer = std::make_unique<FFTComplexArray_nsp>(M);
        if (!buffer->IsValid()) {
            buffer.reset();
            fft.Release();
            return false;
        }
    }
    n = std::clamp<uint32_t>(n, 1, K);
    Complex* c = buffer->GetData();
    for (uint32_t i = 0; i < K; ++i) {
        c[i] = {s[i], 0.0};
        c[M - 1 - i] = {s[i], 0.0};
    }
    fft.Transform(*buffer);
    // The lifter keeps quefrencies -(n-1) .. n-1: bins 0..n-1 and M-n+1..M-1.
    // The inverse transform is the forward one of the conjugate, conjugated.
    for (uint32_t k = 0; k < M; ++k) {
        const bool kept = k < n || k > M - n;
        c[k] = kept ? Complex{c[k].re, -c[k].im} : Complex{0.0, 0.0};
    }
    fft.Transform(*buffer);
    envelope.resize(K);
    for (uint32_t i = 0; i < K; ++i) {
        envelope[i] = c[i].re / M;
    }
    return true;
}
