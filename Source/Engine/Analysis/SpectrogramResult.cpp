#include "Engine/Analysis/SpectrogramResult.h"

#include <algorithm>
#include <new>

std::unique_ptr<SpectrogramResult> SpectrogramResult::Create(const SpectrogramLayout& layout) {
    const uint64_t count = uint64_t{layout.frameCount} * layout.binCount;
    if (count > std::vector<float>().max_size()) {
        return nullptr;
    }
    auto result = std::unique_ptr<SpectrogramResult>(new (std::nothrow) SpectrogramResult);
    if (result == nullptr) {
        return nullptr;
    }
    static_cast<SpectrogramLayout&>(*result) = layout;
    try {
        result->values.assign(static_cast<size_t>(count), 0.0f);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return result;
}

bool SpectrogramResultSink::Begin(const SpectrogramLayout& layout) {
    result = SpectrogramResult::Create(layout);
    return result != nullptr;
}

void SpectrogramResultSink::Rows(uint32_t first, uint32_t count, const float* values) {
    std::copy(values, values + size_t{count} * result->binCount, result->Row(first));
}
