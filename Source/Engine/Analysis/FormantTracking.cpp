#include "Engine/Analysis/FormantTracking.h"

#include <algorithm>
#include <cmath>

#include "Engine/Analysis/LinearPrediction.h"
#include "Engine/Analysis/NumericUtil.h"
#include "Engine/Analysis/SoundStreamWindowing.h"

void FormantTracking::AnalyzeFrame(const double* windowed, uint32_t length, double fs,
                                   std::vector<double>& work, FormantFrame& frame) const {
    const uint32_t p = order;
    const uint32_t formants = p / 2;
    frame.coefficients.assign(p + 1, 0.0);
    frame.frequencies.assign(formants, 0.0);
    frame.bandwidths.assign(formants, 0.0);
    frame.error = 0.0;
    frame.rootsFailed = false;

    // work: the pre-emphasised frame, then r[0..p], then p frequencies and p
    // bandwidths of the roots.
    work.resize(size_t{length} + (p + 1) + 2 * size_t{p});
    double* emphasised = work.data();
    double* r = emphasised + length;
    double* rootFrequencies = r + (p + 1);
    double* rootBandwidths = rootFrequencies + p;

    PreEmphasisAutocorrelation(windowed, emphasised, r, preEmphasis, p, length);
    LagWindow(p, r, lagBandwidth, fs);
    frame.error = LevinsonDurbin(r, frame.coefficients.data(), p);
    if (frame.error == 0.0) {
        return;  // a silent or degenerate frame: no formants
    }
    if (!FormantsFromCoefficients(fs, p, frame.coefficients.data(), rootFrequencies,
                                  rootBandwidths)) {
        frame.rootsFailed = true;
        return;
    }
    // The pairs are sorted by frequency and every resonance appears once for
    // each root of its conjugate pair, so the even indexes hold one of each.
    uint32_t kept = 0;
    for (uint32_t i = 0; i + 1 < p && kept < formants; i += 2) {
        const double f = rootFrequencies[i];
        const double b = rootBandwidths[i];
        if (f > kMinResonanceHz && b > kMinResonanceHz && b < maxBandwidth) {
            frame.frequencies[kept] = f;
            frame.bandwidths[kept] = b;
            ++kept;
        }
    }
}

std::unique_ptr<FormantTrackingResult> FormantTracking::Analyze(SoundStream& stream, uint32_t start,
                                                                uint32_t length) {
    cancelled = false;
    const double fs = stream.GetFormat().GetSamplingRate();
    const uint32_t shift = SecondsToWholeSamples(fs, frameShiftSeconds);
    const uint32_t windowSamples = SecondsToWholeSamples(fs, windowSeconds);
    SoundStreamWindowing windowing(&stream);
    windowing.SetFrameShift(shift);
    windowing.SetFrameLength(windowSamples);
    windowing.SetWindowType(windowType);
    uint32_t frames = 0;
    if (shift == 0 || windowSamples == 0 || !windowing.Begin(start, length, frames)) {
        return nullptr;
    }
    const uint32_t p = order;
    auto result = std::make_unique<FormantTrackingResult>();
    result->frameCount = frames;
    result->coefficientCount = p + 1;
    result->formantCount = p / 2;
    try {
        result->coefficients.assign(size_t{frames} * (p + 1), 0.0f);
        result->frequencies.assign(size_t{frames} * (p / 2), 0.0f);
        result->bandwidths.assign(size_t{frames} * (p / 2), 0.0f);
        result->errors.assign(frames, 0.0f);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }

    ProgressCallbackParams params;
    params.total = frames;
    std::vector<double> work;
    FormantFrame frame;
    for (uint32_t k = 0; k < frames; ++k) {
        params.done = start / shift + k;
        progress.Fire(params);
        if (cancelled) {
            return nullptr;
        }
        const double* samples = nullptr;
        if (!windowing.NextFrame(samples)) {
            return nullptr;
        }
        AnalyzeFrame(samples, windowSamples, fs, work, frame);
        std::copy(frame.coefficients.begin(), frame.coefficients.end(),
                  result->coefficients.begin() + size_t{k} * (p + 1));
        std::copy(frame.frequencies.begin(), frame.frequencies.end(),
                  result->frequencies.begin() + size_t{k} * (p / 2));
        std::copy(frame.bandwidths.begin(), frame.bandwidths.end(),
                  result->bandwidths.begin() + size_t{k} * (p / 2));
        result->errors[k] = static_cast<float>(frame.error);
    }
    params.done = start / shift + frames;
    progress.Fire(params);
    return result;
}
