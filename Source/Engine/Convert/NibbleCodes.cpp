#include "Engine/Convert/NibbleCodes.h"

bool IsLinear16Mono(const SoundFormat& f) {
    return f.GetEncoding() == SoundEncoding::LinearPCM && f.GetBitsPerSample() == 16 &&
           f.GetByteOrder() == ByteOrder::LittleEndian && f.GetChannels() == 1 &&
           f.GetFramesPerBlock() == 1;
}

bool IsNibbleCodeMono(const SoundFormat& f, SoundEncoding encoding) {
    return f.GetEncoding() == encoding && f.GetBitsPerSample() == 4 && f.GetChannels() == 1 &&
           f.GetFramesPerBlock() == 1;
}
