#include "Engine/Analysis/FrameGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

uint32_t ClampToFrames(double value) {
    if (!(value > 0.0)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<uint32_t>::max())) {
        return std::numeric_limits<uint32_t>::max();
    }
    return static_cast<uint32_t>(value);
}

}  // namespace

FrameGrid::FrameGrid(uint32_t samplingRate_, double frameShiftMs_)
    : samplingRate(samplingRate_), frameShiftMs(frameShiftMs_) {
    if (samplingRate > 0 && frameShiftMs > 0.0 && std::isfinite(frameShiftMs)) {
        samplesPerFrame = samplingRate * frameShiftMs * 0.001;
    }
}

uint32_t FrameGrid::FrameCount(uint32_t samples) const {
    if (!IsValid()) {
        return 0;
    }
    const double seconds = static_cast<double>(samples) / samplingRate;
    return ClampToFrames(std::ceil(seconds / (frameShiftMs * 0.001)));
}

uint32_t FrameGrid::FrameCentre(uint32_t j) const {
    return ClampToFrames(std::round(j * samplesPerFrame));
}

uint32_t FrameGrid::FirstFrameAtOrAfter(uint32_t sample) const {
    if (!IsValid()) {
        return 0;
    }
    uint32_t j = ClampToFrames(std::floor(sample / samplesPerFrame));
    // The rounding of the centres can put frame j on either side of the
    // sample; step to the exact answer.
    while (j > 0 && FrameCentre(j - 1) >= sample) {
        --j;
    }
    while (j < std::numeric_limits<uint32_t>::max() && FrameCentre(j) < sample) {
        ++j;
    }
    return j;
}

uint32_t FrameGrid::FrameOfSample(uint32_t sample) const {
    return IsValid() ? ClampToFrames(sample / samplesPerFrame) : 0;
}

uint32_t WholeSamples(uint32_t samplingRate, double seconds) {
    const double samples = samplingRate * seconds;
    const double nearest = std::round(samples);
    if (std::fabs(samples - nearest) <= 1e-9 * std::max(1.0, nearest)) {
        return ClampToFrames(nearest);
    }
    return ClampToFrames(samples);
}
