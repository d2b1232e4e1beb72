#include "Engine/File/WaveFormatRecord.h"

#include <cstring>
#include <limits>

#include "Engine/File/ChunkFileTool.h"

namespace {

// The sub-format GUIDs of an extensible "fmt " share these 12 bytes after
// the 4-byte format tag.
constexpr uint8_t kSubFormatTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                        0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

bool IsDecodedEncoding(SoundEncoding e) {
    return e == SoundEncoding::LinearPCM || e == SoundEncoding::UnsignedPCM ||
           e == SoundEncoding::Float || e == SoundEncoding::MuLaw || e == SoundEncoding::ALaw;
}

}  // namespace

WaveFormatEx ParseWaveFormatRecord(const uint8_t* p, uint32_t bytes) {
    WaveFormatEx w;
    w.wFormatTag = LoadU16(p + 0, false);
    w.nChannels = LoadU16(p + 2, false);
    w.nSamplesPerSec = LoadU32(p + 4, false);
    w.nAvgBytesPerSec = LoadU32(p + 8, false);
    w.nBlockAlign = LoadU16(p + 12, false);
    w.wBitsPerSample = LoadU16(p + 14, false);
    w.cbSize = bytes >= 18 ? LoadU16(p + 16, false) : 0;
    if (w.wFormatTag == kWaveFormatExtensible && bytes >= kWaveExtensibleFormatBytes &&
        w.cbSize >= 22 && std::memcmp(p + 28, kSubFormatTail, sizeof kSubFormatTail) == 0) {
        const uint32_t subFormat = LoadU32(p + 24, false);
        if (subFormat == kWaveFormatPCM || subFormat == kWaveFormatIEEEFloat) {
            w.wFormatTag = static_cast<uint16_t>(subFormat);
        }
    }
    return w;
}

bool WaveRecordToFormat(const WaveFormatEx& record, SoundFormat& format, const char*& why) {
    SoundFormat f;
    f.FromWaveFormat(record);
    if (record.nBlockAlign == 0) {
        why = "gives a block alignment of 0";
    } else if (f.GetSamplingRate() == 0) {
        why = "gives a sampling rate of 0";
    } else if (f.GetChannels() == 0) {
        why = "gives 0 channels";
    } else if (f.GetBitsPerSample() == 0) {
        why = "gives 0 bits per sample";
    } else if (uint64_t{f.GetChannels()} * f.GetBitsPerSample() / 8 >
               std::numeric_limits<uint16_t>::max()) {
        why = "gives more bytes per frame than a sound can have";
    } else if (IsDecodedEncoding(f.GetEncoding()) && record.nBlockAlign != f.GetBlockAlign()) {
        why = "gives a block alignment that disagrees with its channels and sample width";
    } else {
        format = f;
        return true;
    }
    return false;
}

void WriteWaveHeader(uint8_t (&header)[kWaveHeaderBytes], const SoundFormat& format,
                     uint32_t dataBytes) {
    WaveFormatEx w;
    format.ToWaveFormat(w);
    std::memcpy(header + 0, "RIFF", 4);
    StoreU32(header + 4, 38 + dataBytes + (dataBytes & 1), false);
    std::memcpy(header + 8, "WAVE", 4);
    std::memcpy(header + 12, "fmt ", 4);
    StoreU32(header + 16, 18, false);
    StoreU16(header + 20, w.wFormatTag, false);
    StoreU16(header + 22, w.nChannels, false);
    StoreU32(header + 24, w.nSamplesPerSec, false);
    StoreU32(header + 28, w.nAvgBytesPerSec, false);
    StoreU16(header + 32, w.nBlockAlign, false);
    StoreU16(header + 34, w.wBitsPerSample, false);
    StoreU16(header + 36, 0, false);
    std::memcpy(header + 38, "data", 4);
    StoreU32(header + 42, dataBytes, false);
}
