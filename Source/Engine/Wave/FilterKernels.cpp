#include "Engine/Wave/FilterKernels.h"

#include <memory>
#include <new>
#include <vector>

#include "Engine/Convert/FIRFilter.h"

namespace {

// Turns a raised cancel flag into a cancel request of the running filter
// at each of its progress reports.
class CancelWatch : public Callback<ProgressCallbackParams> {
public:
    CancelWatch(FIRFilter& filter_, const std::atomic<bool>& flag_)
        : filter(filter_), flag(flag_) {}
    void Invoke(ProgressCallbackParams&) override {
        if (flag.load()) {
            filter.Cancel();
        }
    }
    bool Equals(const Callback<ProgressCallbackParams>& other) const override {
        return &other == this;
    }
    std::unique_ptr<Callback<ProgressCallbackParams>> Clone() const override {
        return std::make_unique<CancelWatch>(filter, flag);
    }

private:
    FIRFilter& filter;
    const std::atomic<bool>& flag;
};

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
    if (params.cancel != nullptr) {
        filter.AddProgressCallback(CancelWatch(filter, *params.cancel));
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
