#include "Engine/Wave/WaveClipboard.h"

#include <cstring>

#include "Engine/File/ChunkFileTool.h"
#include "Engine/File/WaveFormatRecord.h"

namespace {

struct Chunk {
    uint64_t dataOffset = 0;
    uint32_t size = 0;
};

// Walks the chunks from `offset` to `end` (whole chunks only) for `id`.
bool FindChunkIn(const std::vector<uint8_t>& image, uint64_t offset, uint64_t end, const char* id,
                 Chunk& found) {
    while (offset + 8 <= end) {
        const uint32_t size = LoadU32(&image[offset + 4], false);
        if (std::memcmp(&image[offset], id, 4) == 0) {
            if (offset + 8 + size > end) {
                return false;  // a chunk must fit in the image
            }
            found = {offset + 8, size};
            return true;
        }
        offset += 8 + uint64_t{size} + (size & 1);
    }
    return false;
}

bool FindWaveBody(const std::vector<uint8_t>& image, Chunk& riff) {
    // The RIFF size of images from other programs is not trusted beyond the
    // image itself.
    if (image.size() < 12 || std::memcmp(image.data(), "RIFF", 4) != 0 ||
        std::memcmp(&image[8], "WAVE", 4) != 0) {
        return false;
    }
    const uint64_t stated = LoadU32(&image[4], false);
    riff = {12, static_cast<uint32_t>(std::min<uint64_t>(stated, image.size() - 8) - 4)};
    return stated >= 4;
}

// The "fmt " chunk and the "data" chunk after it, as the file reader finds
// them: the frame count and the samples come from the same chunk, even in
// an image with another "data" chunk before its "fmt ".
bool FindFormatAndData(const std::vector<uint8_t>& image, Chunk& fmt, Chunk& data) {
    Chunk riff;
    if (image.size() > WaveClipboard::kMaxImageBytes || !FindWaveBody(image, riff)) {
        return false;
    }
    const uint64_t end = riff.dataOffset + riff.size;
    if (!FindChunkIn(image, riff.dataOffset, end, "fmt ", fmt) || fmt.size < kWaveMinFormatBytes) {
        return false;
    }
    const uint64_t afterFormat = fmt.dataOffset + fmt.size + (fmt.size & 1);
    return FindChunkIn(image, afterFormat, end, "data", data);
}

}  // namespace

bool WaveClipboard::ParseFormat(const std::vector<uint8_t>& image, SoundFormat& format,
                                uint32_t& frames) {
    Chunk fmt, data;
    if (!FindFormatAndData(image, fmt, data)) {
        return false;
    }
    const WaveFormatEx record = ParseWaveFormatRecord(
        &image[fmt.dataOffset], std::min<uint32_t>(fmt.size, kWaveExtensibleFormatBytes));
    const char* why = "";
    SoundFormat parsed;
    if (!WaveRecordToFormat(record, parsed, why) || parsed.GetBlockAlign() == 0) {
        return false;
    }
    format = parsed;
    frames = data.size / parsed.GetBlockAlign();
    return true;
}

bool WaveClipboard::FindData(const std::vector<uint8_t>& image, uint64_t& offset, uint32_t& size) {
    Chunk fmt, data;
    if (!FindFormatAndData(image, fmt, data)) {
        return false;
    }
    offset = data.dataOffset;
    size = data.size;
    return true;
}

bool WaveClipboard::BuildImage(const SoundFormat& format, const void* samples, uint32_t frames,
                               std::vector<uint8_t>& image) {
    const uint64_t dataBytes = format.FramesToBytes(frames);
    if (kWaveHeaderBytes + dataBytes + 1 > kMaxImageBytes) {
        return false;
    }
    image.assign(kWaveHeaderBytes + dataBytes + (dataBytes & 1), 0);
    uint8_t header[kWaveHeaderBytes];
    WriteWaveHeader(header, format, static_cast<uint32_t>(dataBytes));
    std::memcpy(image.data(), header, kWaveHeaderBytes);
    if (dataBytes > 0) {
        std::memcpy(image.data() + kWaveHeaderBytes, samples, dataBytes);
    }
    return true;
}

bool WaveClipboard::ReadFormat(SoundFormat& format, uint32_t& frames) {
    std::vector<uint8_t> image;
    return clipboard.GetWave(image) && ParseFormat(image, format, frames);
}

bool WaveClipboard::ReadSamples(void* destination, uint64_t capacity) {
    std::vector<uint8_t> image;
    uint64_t offset = 0;
    uint32_t size = 0;
    if (!clipboard.GetWave(image) || !FindData(image, offset, size)) {
        return false;
    }
    const uint64_t n = std::min<uint64_t>(size, capacity);
    if (n > 0) {
        std::memcpy(destination, image.data() + offset, n);
    }
    return true;
}

bool WaveClipboard::WriteWave(const SoundFormat& format, const void* samples, uint32_t frames) {
    std::vector<uint8_t> image;
    return BuildImage(format, samples, frames, image) && clipboard.SetWave(image);
}
