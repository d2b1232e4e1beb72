#include "Engine/Wave/FilterKernels.h"

#include <new>
#include <vector>

#include "Engine/Convert/FIRFilter.h"

namespace {

bool FilterWithDesign(int32_t type, int16_t* samples, uint32_t count,
                      const FilterKernelParams& params,
                      const Callback<ProgressCallbackParams>* progress) {
    if (samples == nullptr || params.samplingRate == 0) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    FIRFilterCoefficients taps(type, static_cast<double>(params.samplingRate), params.cutoffHz,
                               params.edgeHz, params.rippleDb, params.gainDb);
    if (taps.Count() == 0) {
        return false;
    }
    // The output goes to its own array so that a failure leaves the samples
    // as they were.
    std::vector<int16_t> filtered;
    try {
        filtered.resize(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    FIRFilter filter;
    filter.SetCoefficients(taps);
    if (progress != nullptr) {
        filter.AddProgressCallback(*progress);
    }
    if (!filter.Apply(count, samples, filtered.data())) {
        return false;
    }
    std::copy(filtered.begin(), filtered.end(), samples);
    return true;
}

}  // namespace

bool FilterLowpass(int16_t* samples, uint32_t count, const FilterKernelParams& params,
                   const Callback<ProgressCallbackParams>* progress) {
    return FilterWithDesign(FIRFilterCoefficients::LowPass, samples, count, params, progress);
}

bool FilterHighpass(int16_t* samples, uint32_t count, const FilterKernelParams& params,
                    const Callback<ProgressCallbackParams>* progress) {
    return FilterWithDesign(FIRFilterCoefficients::HighPass, samples, count, params, progress);
}
