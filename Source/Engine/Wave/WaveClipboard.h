#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Stream/SoundFormat.h"
#include "Engine/Wave/SoundClipboard.h"

// Reads and writes the RIFF WAVE image of sound on the clipboard.
class WaveClipboard {
public:
    // Images of 4 GiB or more do not fit the RIFF size fields.
    static constexpr uint64_t kMaxImageBytes = 0xFFFFFFFFull;

    explicit WaveClipboard(SoundClipboard& clipboard_) : clipboard(clipboard_) {}

    bool HasWave() { return clipboard.HasWave(); }
    // The image's format and frame count; false for anything malformed,
    // including a block alignment of 0.
    bool ReadFormat(SoundFormat& format, uint32_t& frames);
    // Copies the samples of the image's data chunk (at most `capacity` bytes).
    bool ReadSamples(void* destination, uint64_t capacity);
    bool WriteWave(const SoundFormat& format, const void* samples, uint32_t frames);

    // The image parsing on its own, for tests and other readers of images.
    static bool ParseFormat(const std::vector<uint8_t>& image, SoundFormat& format,
                            uint32_t& frames);
    static bool FindData(const std::vector<uint8_t>& image, uint64_t& offset, uint32_t& size);
    static bool BuildImage(const SoundFormat& format, const void* samples, uint32_t frames,
                           std::vector<uint8_t>& image);

private:
    SoundClipboard& clipboard;
};
