#pragma once

#include <bit>
#include <cstdint>
#include <string>

static_assert(std::endian::native == std::endian::little,
              "sample buffers are exchanged in the host's little-endian order");

// How one sample is coded; the values are those stored in files and settings.
enum class SoundEncoding : uint8_t {
    Unknown = 0,
    LinearPCM = 1,    // two's-complement signed, 8/16/24/32 bits
    UnsignedPCM = 2,  // 8 bits, silence = 128
    Float = 3,        // IEEE 754 single, full scale +-1.0
    Invalid4 = 4,     // never valid; every converter rejects it
    MuLaw = 5,
    ALaw = 6,
    G721ADPCM = 52,
    IMAADPCM = 53,
};

enum class ByteOrder : uint8_t { None = 0, LittleEndian = 1, BigEndian = 2 };

// The "fmt " record of a RIFF WAVE file, field by field.
struct WaveFormatEx {
    uint16_t wFormatTag = 0;
    uint16_t nChannels = 0;
    uint32_t nSamplesPerSec = 0;
    uint32_t nAvgBytesPerSec = 0;
    uint16_t nBlockAlign = 0;
    uint16_t wBitsPerSample = 0;
    uint16_t cbSize = 0;
};

constexpr uint16_t kWaveFormatPCM = 1;
constexpr uint16_t kWaveFormatIEEEFloat = 3;
constexpr uint16_t kWaveFormatALaw = 6;
constexpr uint16_t kWaveFormatMuLaw = 7;
constexpr uint16_t kWaveFormatExtensible = 0xFFFE;

// Describes the samples of a stream. The derived fields (bytes per second,
// block alignment) follow channels, rate and width whenever one is set.
class SoundFormat {
public:
    SoundFormat() = default;
    SoundFormat(SoundEncoding encoding, ByteOrder byteOrder, uint16_t channels,
                uint32_t samplingRate, uint16_t bitsPerSample);
    virtual ~SoundFormat() = default;
    SoundFormat(const SoundFormat&) = default;
    SoundFormat& operator=(const SoundFormat&) = default;

    SoundEncoding GetEncoding() const { return encoding; }
    ByteOrder GetByteOrder() const { return byteOrder; }
    uint16_t GetChannels() const { return channels; }
    uint32_t GetSamplingRate() const { return samplingRate; }
    uint16_t GetBitsPerSample() const { return bitsPerSample; }
    uint32_t GetBytesPerSecond() const { return bytesPerSecond; }
    uint16_t GetBlockAlign() const { return blockAlign; }
    uint32_t GetFramesPerBlock() const { return framesPerBlock; }

    void SetEncoding(SoundEncoding value) { encoding = value; }
    void SetByteOrder(ByteOrder value) { byteOrder = value; }
    void SetChannels(uint16_t value);
    void SetSamplingRate(uint32_t value);
    void SetBitsPerSample(uint16_t value);
    void SetFramesPerBlock(uint32_t value) { framesPerBlock = value; }

    // Bytes of n frames, in 64 bits; a caller storing it in a 32-bit file
    // field checks that it fits.
    uint64_t FramesToBytes(uint64_t frames) const;
    // Whole frames in b bytes; 0 when channels x bits is 0.
    uint64_t BytesToFrames(uint64_t bytes) const;
    long double FramesToSeconds(uint64_t frames) const;
    // The frame a time falls in, by the rule of the free SecondsToFrames
    // below; values past the 32-bit range give its maximum.
    uint32_t SecondsToFrames(double seconds) const;
    // Whole bytes in a time, by the same rule.
    uint64_t SecondsToBytes(double seconds) const;

    void FromWaveFormat(const WaveFormatEx& w);
    void ToWaveFormat(WaveFormatEx& w) const;

    // True when the sample width needs a byte swap to reach little-endian.
    bool NeedsByteSwap() const {
        return bitsPerSample >= 16 && byteOrder != ByteOrder::LittleEndian;
    }

    bool operator==(const SoundFormat& other) const;
    bool operator!=(const SoundFormat& other) const { return !(*this == other); }

private:
    void UpdateDerived();

    SoundEncoding encoding = SoundEncoding::Unknown;
    ByteOrder byteOrder = ByteOrder::None;
    uint16_t channels = 0;
    uint32_t samplingRate = 0;
    uint16_t bitsPerSample = 0;
    uint32_t bytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint32_t framesPerBlock = 1;
};

// Whole frames (or any unit counted `perSecond` times a second) in a time,
// truncated toward zero. The product is computed in double with a tolerance
// of a millionth of a frame, so that a decimal time gives the frame its
// writer means: 0.3 s at 16000 Hz is frame 4800, although the nearest double
// of 0.3 lies just below it. Negative and not-a-number times give 0, times
// past the range its maximum. The one conversion of times to frames.
uint64_t SecondsToFrames(double seconds, uint64_t perSecond);

// The working format of documents: 16-bit signed little-endian linear PCM.
SoundFormat WorkingFormat(uint16_t channels, uint32_t samplingRate);

// Short names used by the command-line tool and in messages.
const char* EncodingName(SoundEncoding encoding);
const char* ByteOrderName(ByteOrder order);
