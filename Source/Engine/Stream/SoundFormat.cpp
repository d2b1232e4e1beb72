#include "Engine/Stream/SoundFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

SoundFormat::SoundFormat(SoundEncoding encoding_, ByteOrder byteOrder_, uint16_t channels_,
                         uint32_t samplingRate_, uint16_t bitsPerSample_)
    : encoding(encoding_),
      byteOrder(byteOrder_),
      channels(channels_),
      samplingRate(samplingRate_),
      bitsPerSample(bitsPerSample_) {
    UpdateDerived();
}

void SoundFormat::SetChannels(uint16_t value) {
    channels = value;
    UpdateDerived();
}

void SoundFormat::SetSamplingRate(uint32_t value) {
    samplingRate = value;
    UpdateDerived();
}

void SoundFormat::SetBitsPerSample(uint16_t value) {
    bitsPerSample = value;
    UpdateDerived();
}

void SoundFormat::UpdateDerived() {
    const uint64_t bitsPerFrame = uint64_t{channels} * bitsPerSample;
    blockAlign = static_cast<uint16_t>(bitsPerFrame / 8);
    bytesPerSecond = static_cast<uint32_t>(bitsPerFrame * samplingRate / 8);
}

uint64_t SoundFormat::FramesToBytes(uint64_t frames) const {
    const uint64_t bitsPerFrame = uint64_t{channels} * bitsPerSample;
    // Split to keep the product inside 64 bits for any 32-bit frame count.
    return frames / 8 * bitsPerFrame + frames % 8 * bitsPerFrame / 8;
}

uint64_t SoundFormat::BytesToFrames(uint64_t bytes) const {
    // Up to 65535 channels of up to 65535 bits: 32 bits hold the product.
    const uint32_t bitsPerFrame = uint32_t{channels} * bitsPerSample;
    if (bitsPerFrame == 0) {
        return 0;
    }
    return bytes / bitsPerFrame * 8 + bytes % bitsPerFrame * 8 / bitsPerFrame;
}

long double SoundFormat::FramesToSeconds(uint64_t frames) const {
    if (samplingRate == 0) {
        return 0;
    }
    return static_cast<long double>(frames) / samplingRate;
}

uint64_t SecondsToFrames(double seconds, uint64_t perSecond) {
    // Far more than any product's rounding error (about 1e-16 of it), far
    // less than the 1/1000 frame by which a millisecond time can fall short
    // of the next frame.
    constexpr double kToleranceFrames = 1e-6;
    const double frames = seconds * static_cast<double>(perSecond) + kToleranceFrames;
    if (!(frames >= 1.0)) {  // also catches NaN
        return 0;
    }
    // 2^64 is exact in double; anything at or above it saturates.
    if (frames >= 18446744073709551616.0) {
        return std::numeric_limits<uint64_t>::max();
    }
    return static_cast<uint64_t>(frames);
}

uint32_t SoundFormat::SecondsToFrames(double seconds) const {
    return static_cast<uint32_t>(
        std::min<uint64_t>(::SecondsToFrames(seconds, samplingRate), UINT32_MAX));
}

uint64_t SoundFormat::SecondsToBytes(double seconds) const {
    return ::SecondsToFrames(seconds, bytesPerSecond);
}

void SoundFormat::FromWaveFormat(const WaveFormatEx& w) {
    switch (w.wFormatTag) {
        case kWaveFormatPCM:
            encoding =
                w.wBitsPerSample == 8 ? SoundEncoding::UnsignedPCM : SoundEncoding::LinearPCM;
            break;
        case kWaveFormatIEEEFloat:
            encoding = SoundEncoding::Float;
            break;
        case kWaveFormatALaw:
            encoding = SoundEncoding::ALaw;
            break;
        case kWaveFormatMuLaw:
            encoding = SoundEncoding::MuLaw;
            break;
        default:
            encoding = SoundEncoding::Unknown;
            break;
    }
    byteOrder = ByteOrder::LittleEndian;
    channels = w.nChannels;
    samplingRate = w.nSamplesPerSec;
    bitsPerSample = w.wBitsPerSample;
    UpdateDerived();
}

void SoundFormat::ToWaveFormat(WaveFormatEx& w) const {
    switch (encoding) {
        case SoundEncoding::Float:
            w.wFormatTag = kWaveFormatIEEEFloat;
            break;
        case SoundEncoding::MuLaw:
            w.wFormatTag = kWaveFormatMuLaw;
            break;
        case SoundEncoding::ALaw:
            w.wFormatTag = kWaveFormatALaw;
            break;
        default:
            w.wFormatTag = kWaveFormatPCM;
            break;
    }
    w.nChannels = channels;
    w.nSamplesPerSec = samplingRate;
    w.nAvgBytesPerSec = bytesPerSecond;
    w.nBlockAlign = blockAlign;
    w.wBitsPerSample = bitsPerSample;
    w.cbSize = 0;
}

bool SoundFormat::operator==(const SoundFormat& other) const {
    return bitsPerSample == other.bitsPerSample && channels == other.channels &&
           samplingRate == other.samplingRate && encoding == other.encoding &&
           byteOrder == other.byteOrder && framesPerBlock == other.framesPerBlock;
}

SoundFormat WorkingFormat(uint16_t channels, uint32_t samplingRate) {
    return SoundFormat(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, channels, samplingRate,
                       16);
}

const char* EncodingName(SoundEncoding encoding) {
    switch (encoding) {
        case SoundEncoding::LinearPCM:
            return "pcm-signed";
        case SoundEncoding::UnsignedPCM:
            return "pcm-unsigned";
        case SoundEncoding::Float:
            return "float";
        case SoundEncoding::MuLaw:
            return "mulaw";
        case SoundEncoding::ALaw:
            return "alaw";
        case SoundEncoding::G721ADPCM:
            return "g721";
        case SoundEncoding::IMAADPCM:
            return "ima";
        default:
            return "unknown";
    }
}

const char* ByteOrderName(ByteOrder order) {
    return order == ByteOrder::BigEndian ? "big" : "little";
}
