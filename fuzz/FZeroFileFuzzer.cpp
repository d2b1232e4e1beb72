// The F0 file readers: binary (".xf0") or text, chosen at build time. The
// text reader is given a sound whose length the first two bytes pick (up to
// about 8 s at 16 kHz), as the program gives it the open sound.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Engine/Analysis/FZeroFile.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FZeroFileContents contents;
    std::string error;
#if defined(FUZZ_FZERO_TEXT)
    if (size < 2) {
        return 0;
    }
    const uint32_t soundSamples = (uint32_t{data[0]} | uint32_t{data[1]} << 8) * 2;
    data += 2;
    size -= 2;
    const fuzz::MemoryFile file(data, size);
    if (!file.IsOpen() || !ReadFZeroText(file.Path(), 16000, soundSamples, contents, error)) {
        return 0;
    }
#else
    const fuzz::MemoryFile file(data, size);
    if (!file.IsOpen() || !ReadFZeroBinary(file.Path(), contents, error)) {
        return 0;
    }
#endif
    // What was read must format again, as the save of a loaded track does.
    volatile size_t length = FormatFZeroText(contents).size();
    (void)length;
    volatile int channel = ActiveChannelOfContents(contents);
    (void)channel;
    return 0;
}
