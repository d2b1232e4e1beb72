#include "Engine/Stream/SoundStream.h"

#include <limits>

int64_t SoundStream::SeekTarget(int32_t offset, int origin, uint32_t position, uint32_t length) {
    switch (origin) {
        case FromStart:
            return offset;
        case FromCurrent:
            return int64_t{position} + offset;
        case FromEnd:
            return int64_t{length} + offset;
        default:
            return -1;
    }
}

void SoundStream::Report(int32_t* out, uint64_t frames) {
    if (out != nullptr) {
        constexpr uint64_t kMax = std::numeric_limits<int32_t>::max();
        *out = static_cast<int32_t>(frames < kMax ? frames : kMax);
    }
}
