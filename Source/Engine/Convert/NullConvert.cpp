#include "Engine/Convert/NullConvert.h"

#include <cstring>

std::unique_ptr<SoundConvertComponent> NullConvert::Clone() const {
    return std::make_unique<NullConvert>();
}

bool NullConvert::Prepare(const SoundFormat& in, const SoundFormat& out, uint32_t maxFrames_,
                          uint32_t& outMaxFrames) {
    prepared = CanConvert(in, out);
    if (!prepared) {
        return false;
    }
    format = in;
    maxFrames = maxFrames_;
    outMaxFrames = maxFrames_;
    return true;
}

bool NullConvert::Convert(const void* in, uint32_t frames, void* out, uint32_t& outFrames) {
    if (!prepared || frames > maxFrames) {
        return false;
    }
    const uint64_t bytes = format.FramesToBytes(frames);
    if (bytes > 0) {
        std::memcpy(out, in, static_cast<size_t>(bytes));
    }
    outFrames = frames;
    return true;
}

bool NullConvert::Finish(void*, uint32_t& outFrames) {
    outFrames = 0;
    return true;
}
