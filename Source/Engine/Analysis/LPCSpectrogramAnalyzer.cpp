#include "Engine/Analysis/LPCSpectrogramAnalyzer.h"

#include <algorithm>
#include <string>

#include "Engine/Analysis/LinearPrediction.h"
#include "Engine/Convert/ConvertSound.h"
#include "Engine/Stream/SoundPartStream.h"
#include "Platform/Dsp/SignalLibrary.h"

namespace {

class EnvelopeKernel : public SpectrogramAnalyzer::FrameKernel {
public:
    EnvelopeKernel(const dsp::RealFftPlan* plan_, uint32_t N_, uint32_t order_, double preEmphasis_,
                   double lagBandwidth_, double rate_)
        : plan(plan_),
          N(N_),
          order(order_),
          preEmphasis(preEmphasis_),
          lagBandwidth(lagBandwidth_),
          rate(rate_) {}

    uint32_t Order() const override { return order; }

    void ComputeRow(double* windowed, uint32_t L, FrameScratch& scratch,
                    float* row) const override {
        double* r = scratch.correlation;
        double* a = scratch.coefficients;
        PreEmphasiseFrame(windowed, L, preEmphasis);
        NormalisedAutocorrelation(windowed, r, order, L);
        LagWindow(order, r, lagBandwidth, rate);
        LevinsonDurbin(r, a, order);
        // A(z) zero-padded to N points: its transform samples A(e^jw).
        double* input = scratch.work;
        std::copy(a, a + order + 1, input);
        std::fill(input + order + 1, input + N, 0.0);
        dsp::ExecuteRealForwardFft(plan, input, scratch.spectrum);
        const uint32_t bins = N / 2;
        dsp::PowerSpectrumDb(scratch.spectrum, scratch.levels, bins);
        for (uint32_t k = 0; k < bins; ++k) {
            row[k] = static_cast<float>(-scratch.levels[k]);
        }
    }

private:
    const dsp::RealFftPlan* plan;
    uint32_t N;
    uint32_t order;
    double preEmphasis;
    double lagBandwidth;
    double rate;
};

}  // namespace

bool LPCSpectrogramAnalyzer::Analyze(SoundStream* stream, uint32_t start, uint32_t length,
                                     SpectrogramSink& sink) {
    cancelled = false;
    if (stream == nullptr) {
        return false;
    }
    const uint32_t rate = stream->GetFormat().GetSamplingRate();
    if (AnalysisRateFor(rate) == rate) {
        return AnalyzeAtRate(*stream, rate, start, length, sink);
    }
    // Only the range is converted: the copy starts at the range's start.
    const uint32_t streamLength = stream->GetLength();
    if (start >= streamLength) {
        return false;
    }
    if (length == 0 || uint64_t{start} + length > streamLength) {
        length = streamLength - start;
    }
    SoundPartStream range(stream, false, start, length, 0);
    if (!range.IsValid()) {
        return false;
    }
    SoundFormat target = stream->GetFormat();
    target.SetSamplingRate(kAnalysisRate);
    ConvertSoundOptions options;
    options.cancel = &cancelled;
    std::string error;
    std::unique_ptr<SoundMemoryStream> copy = ConvertToMemory(range, target, options, error);
    if (copy == nullptr || cancelled) {
        return false;
    }
    return AnalyzeAtRate(*copy, rate, 0, length, sink);
}

bool LPCSpectrogramAnalyzer::AnalyzeCopy(SoundStream& copy, uint32_t sourceRate, uint32_t start,
                                         uint32_t length, SpectrogramSink& sink) {
    cancelled = false;
    if (sourceRate == 0 || copy.GetFormat().GetSamplingRate() != AnalysisRateFor(sourceRate)) {
        return false;
    }
    return AnalyzeAtRate(copy, sourceRate, start, length, sink);
}

bool LPCSpectrogramAnalyzer::AnalyzeAtRate(SoundStream& analysed, uint32_t sourceRate,
                                           uint32_t start, uint32_t length, SpectrogramSink& sink) {
    const uint32_t rate = analysed.GetFormat().GetSamplingRate();
    if (rate == 0 || sourceRate < rate || order + 1 > pointCount) {
        return false;
    }
    // The source range in samples of the analysis rate: its start truncated
    // and its end rounded up, so the range is covered.
    const uint32_t analysedStart = static_cast<uint32_t>(uint64_t{start} * rate / sourceRate);
    const uint32_t analysedLength =
        length == 0
            ? 0
            : static_cast<uint32_t>((uint64_t{start + uint64_t{length}} * rate + sourceRate - 1) /
                                        sourceRate -
                                    analysedStart);
    Framing framing = FramingAt(rate, sourceRate);
    // A shift of a few source samples at a high rate truncates to 0 here;
    // one sample is the finest the analysis rate has.
    framing.shift = std::max<uint32_t>(framing.shift, 1);
    SpectrogramLayout layout;
    const dsp::RealFftPlan* plan = PrepareTransform(rate, layout);
    if (plan == nullptr) {
        return false;
    }
    layout.frameShift = static_cast<uint32_t>(uint64_t{framing.shift} * sourceRate / rate);
    layout.frameStep = static_cast<double>(framing.shift) * sourceRate / rate;
    const EnvelopeKernel kernel(plan, pointCount, order, preEmphasis, lagBandwidth, rate);
    return RunFrames(analysed, analysedStart, analysedLength, framing, layout, kernel, sink);
}
