#include "Engine/Wave/FilterKernels.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "Engine/Convert/FIRFilter.h"
#include "Platform/System/WorkerPool.h"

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

// The whole array through one filter, with its progress reports and cancel.
bool FilterWhole(const FIRFilterCoefficients& taps, int16_t* samples, uint32_t count,
                 const FilterKernelParams& params,
                 const Callback<ProgressCallbackParams>* progress) {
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

// Outputs per segment of a long array; fixed, so the split depends on the
// count alone.
constexpr uint32_t kSegmentFrames = uint32_t{1} << 19;

bool Cancelled(const FilterKernelParams& params) {
    return params.cancel != nullptr && params.cancel->load();
}

// Filters outputs [begin, end) of the array into result[begin ... end): the
// inputs within half a filter length around them are gathered into a plain
// slice (zeros beyond the array, as the filter treats them anyway).
bool FilterSegment(const FIRFilterCoefficients& taps, const int16_t* samples, uint32_t count,
                   uint32_t stride, uint32_t begin, uint32_t end, int16_t* result) {
    const uint32_t K = static_cast<uint32_t>(taps.HalfLength());
    const uint32_t from = begin > K ? begin - K : 0;
    const uint32_t to = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{end} + K, count));
    std::vector<int16_t> slice, out;
    try {
        slice.resize(to - from);
        out.resize(to - from);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (uint32_t i = from; i < to; ++i) {
        slice[i - from] = samples[size_t{i} * stride];
    }
    FIRFilter filter;
    filter.SetCoefficients(taps);
    if (!filter.Apply(to - from, slice.data(), out.data())) {
        return false;
    }
    std::copy(out.begin() + (begin - from), out.begin() + (end - from), result + begin);
    return true;
}

bool FilterWithDesign(int32_t type, int16_t* samples, uint32_t count,
                      const FilterKernelParams& params,
                      const Callback<ProgressCallbackParams>* progress, uint32_t stride) {
    if (samples == nullptr || params.samplingRate == 0 || stride == 0) {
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
    if (stride == 1 && count <= kSegmentFrames) {
        return FilterWhole(taps, samples, count, params, progress);
    }
    // The output goes to its own array so that every segment reads the
    // samples as they were, and a failure leaves them unchanged.
    std::unique_ptr<int16_t[]> result(new (std::nothrow) int16_t[count]);
    if (!result) {
        return false;
    }
    const size_t segments = WorkerPool::PartCount(count, kSegmentFrames);
    const std::unique_ptr<Callback<ProgressCallbackParams>> report =
        progress != nullptr ? progress->Clone() : nullptr;
    std::atomic<bool> failed{false};
    const bool finished = WorkerPool::Shared().ParallelFor(
        segments,
        [&](size_t segment) {
            const auto begin =
                static_cast<uint32_t>(WorkerPool::PartBegin(segment, kSegmentFrames));
            const auto end =
                static_cast<uint32_t>(WorkerPool::PartEnd(segment, count, kSegmentFrames));
            if (!FilterSegment(taps, samples, count, stride, begin, end, result.get())) {
                failed = true;
            }
        },
        [&](size_t done, size_t total) {
            if (report) {
                ProgressCallbackParams params;
                params.total = count;
                params.done = done == total ? count : uint64_t{done} * kSegmentFrames;
                report->Invoke(params);
            }
            return !Cancelled(params);
        });
    if (!finished || failed || Cancelled(params)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        samples[size_t{i} * stride] = result[i];
    }
    return true;
}

}  // namespace

bool FilterLowpass(int16_t* samples, uint32_t count, const FilterKernelParams& params,
                   const Callback<ProgressCallbackParams>* progress, uint32_t stride) {
    return FilterWithDesign(FIRFilterCoefficients::LowPass, samples, count, params, progress,
                            stride);
}

bool FilterHighpass(int16_t* samples, uint32_t count, const FilterKernelParams& params,
                    const Callback<ProgressCallbackParams>* progress, uint32_t stride) {
    return FilterWithDesign(FIRFilterCoefficients::HighPass, samples, count, params, progress,
                            stride);
}
