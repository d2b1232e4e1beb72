#include "Engine/File/WaveFormatRecord.h"

#include <cstring>
#include <limits>

#include "Engine/File/ChunkFileTool.h"

namespace {

// The sub-format GUIDs of an extensible "fmt " share everything after the
// 4-byte format tag: two 16-bit fields, stored in the file's byte order,
// and these eight bytes.
constexpr uint16_t kSubFormatData2 = 0x0000;
constexpr uint16_t kSubFormatData3 = 0x0010;
constexpr uint8_t kSubFormatData4[8] = {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

bool HasStandardSubFormat(const uint8_t* guid, bool bigEndian) {
    return LoadU16(guid + 4, bigEndian) == kSubFormatData2 &&
           LoadU16(guid + 6, bigEndian) == kSubFormatData3 &&
           std::memcmp(guid + 8, kSubFormatData4, sizeof kSubFormatData4) == 0;
}

bool IsDecodedEncoding(SoundEncoding e) {
    return e == SoundEncoding::LinearPCM || e == SoundEncoding::UnsignedPCM ||
           e == SoundEncoding::Float || e == SoundEncoding::MuLaw || e == SoundEncoding::ALaw;
}

}  // namespace

WaveFormatEx ParseWaveFormatRecord(const uint8_t* p, uint32_t bytes, bool bigEndian) {
    WaveFormatEx w;
    w.wFormatTag = LoadU16(p + 0, bigEndian);
    w.nChannels = LoadU16(p + 2, bigEndian);
    w.nSamplesPerSec = LoadU32(p + 4, bigEndian);
    w.nAvgBytesPerSec = LoadU32(p + 8, bigEndian);
    w.nBlockAlign = LoadU16(p + 12, bigEndian);
    w.wBitsPerSample = LoadU16(p + 14, bigEndian);
    w.cbSize = bytes >= 18 ? LoadU16(p + 16, bigEndian) : 0;
    if (w.wFormatTag == kWaveFormatExtensible && bytes >= kWaveExtensibleFormatBytes &&
        w.cbSize >= 22 && HasStandardSubFormat(p + 24, bigEndian)) {
        const uint32_t subFormat = LoadU32(p + 24, bigEndian);
        if (subFormat == kWaveFormatPCM || subFormat == kWaveFormatIEEEFloat) {
            w.wFormatTag = static_cast<uint16_t>(subFormat);
        }
    }
    return w;
}

namespace {

// Samples of a width that is not a whole number of bytes (12 bits, 20 bits)
// sit left-justified in containers of the next whole byte, with the low
// bits zero; they read exactly as samples of the container's width. A
// record whose block alignment does not match such containers is left as
// it is, for the check below to refuse.
WaveFormatEx WithContainerWidth(const WaveFormatEx& record) {
    const uint16_t bits = record.wBitsPerSample;
    if (record.wFormatTag != kWaveFormatPCM || bits % 8 == 0) {
        return record;
    }
    const uint32_t containerBits = (uint32_t{bits} + 7) / 8 * 8;
    if (uint64_t{record.nChannels} * containerBits / 8 != record.nBlockAlign) {
        return record;
    }
    WaveFormatEx widened = record;
    widened.wBitsPerSample = static_cast<uint16_t>(containerBits);
    return widened;
}

}  // namespace

bool WaveRecordToFormat(const WaveFormatEx& stated, SoundFormat& format, const char*& why) {
    const WaveFormatEx record = WithContainerWidth(stated);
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
