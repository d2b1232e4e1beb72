#pragma once

#include <cstdint>
#include <memory>

#include "Engine/Convert/NibbleCodes.h"
#include "Engine/Convert/SoundConvertComponent.h"

// The IMA ADPCM quantizer: a predicted sample and an index into the table
// of 89 step sizes, adapted after every 4-bit code.
class ImaAdpcmCodec {
public:
    void Reset() {
        predicted = 0;
        stepIndex = 0;
    }
    int Encode(int16_t sample);
    int16_t Decode(int code);

private:
    // Moves the predictor and the step index as a decoder does for `code`.
    void Apply(int code);

    int16_t predicted = 0;
    uint8_t stepIndex = 0;
};

// Converts 16-bit little-endian linear mono samples to and from IMA ADPCM
// codes at the same rate, as one continuous stream without block headers,
// two codes a byte, the first in the high nibble. The codec runs on from
// call to call; Prepare and Finish reset it.
class ImaAdpcmConvert : public SoundConvertComponent {
public:
    ImaAdpcmConvert() = default;

    bool CanConvert(const SoundFormat& in, const SoundFormat& out) const override;
    std::unique_ptr<SoundConvertComponent> Clone() const override;
    // The output maximum is the input maximum plus one, for a code carried
    // over from an odd call.
    bool Prepare(const SoundFormat& in, const SoundFormat& out, uint32_t maxFrames,
                 uint32_t& outMaxFrames) override;
    // Encoding reports twice the complete bytes written, a half-filled byte
    // being carried to the next call. Decoding n codes reads ceil(n / 2)
    // bytes; after an odd count the low nibble of the last byte is kept and
    // decoded first by the next call.
    bool Convert(const void* in, uint32_t frames, void* out, uint32_t& outFrames) override;
    // Writes a carried code as a full byte whose second code is 0 (two
    // frames, so a file keeps it), then resets the codec.
    bool Finish(void* out, uint32_t& outFrames) override;

private:
    ImaAdpcmCodec codec;
    bool prepared = false;
    bool encoding = false;
    NibblePacker packer{true};  // the first code of a byte in its high nibble
    uint8_t carriedCode = 0;    // the decoder's code kept for the next call
    bool carried = false;
    uint32_t maxFrames = 0;
};
