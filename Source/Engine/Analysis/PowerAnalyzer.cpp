#include "Engine/Analysis/PowerAnalyzer.h"

#include <cmath>
#include <limits>

#include "Engine/Analysis/AutoSegment.h"
#include "Engine/Analysis/FrameGrid.h"
#include "Engine/Analysis/SoundStreamWindowing.h"

float PowerLevelDb(double meanSquare, double fullScaleDb) {
    if (!(meanSquare > 0.0)) {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(10.0 * std::log10(meanSquare) - fullScaleDb);
}

std::unique_ptr<PowerResult> PowerAnalyzer::Analyze(SoundStream* stream, uint32_t start,
                                                    uint32_t length) {
    cancelled = false;
    if (stream == nullptr) {
        return nullptr;
    }
    const SoundFormat& format = stream->GetFormat();
    const uint32_t rate = format.GetSamplingRate();
    const uint32_t shift = WholeSamples(rate, frameShiftSeconds);
    const uint32_t L = WholeSamples(rate, windowSeconds);
    if (shift == 0 || L == 0) {
        return nullptr;
    }
    // Float samples are taken to be scaled to 1.0 at full scale.
    const double fullScaleDb =
        format.GetEncoding() == SoundEncoding::Float ? 0.0 : kSixteenBitFullScaleDb;
    SoundStreamWindowing frames(stream);
    frames.SetFrameShift(shift);
    frames.SetFrameLength(L);
    frames.SetWindowType(windowType);
    uint32_t count = 0;
    if (!frames.Begin(start, length, count)) {
        return nullptr;
    }
    auto result = std::make_unique<PowerResult>();
    result->frameShiftSeconds = frameShiftSeconds;
    result->values.reserve(count);
    ProgressCallbackParams params;
    params.total = count;
    for (uint32_t i = 0; i < count; ++i) {
        params.done = i;
        progress.Fire(params);
        const double* y = nullptr;
        if (cancelled || !frames.NextFrame(y)) {
            return nullptr;
        }
        double sum = 0.0;
        for (uint32_t n = 0; n < L; ++n) {
            sum += y[n] * y[n];
        }
        result->values.push_back(PowerLevelDb(sum / L, fullScaleDb));
    }
    params.done = count;
    progress.Fire(params);
    return result;
}
