#pragma once

#include <cstdint>
#include <memory>

#include "Engine/Convert/NibbleCodes.h"
#include "Engine/Convert/SoundConvertComponent.h"

// The adaptive predictor and quantizer of ITU-T G.721 (G.726 at 32 kbit/s),
// in the recommendation's fixed-point arithmetic. Samples are 14-bit linear
// values; codes are 4 bits.
class G721Codec {
public:
    G721Codec() { Reset(); }
    // The recommendation's reset state.
    void Reset();
    int Encode(int sample14);
    // The 14-bit reconstruction of a code.
    int Decode(int code);

private:
    int PredictorZero() const;
    int PredictorPole() const;
    int StepSize() const;
    void Update(int y, int wi, int fi, int dq, int sr, int dqsez);

    int32_t yl;     // slow quantizer scale factor
    int16_t yu;     // fast quantizer scale factor
    int16_t dms;    // short-term energy estimate
    int16_t dml;    // long-term energy estimate
    int16_t ap;     // linear weighting of yu and yl
    int16_t a[2];   // pole predictor coefficients
    int16_t b[6];   // zero predictor coefficients
    int16_t pk[2];  // signs of the last two partial reconstructions
    int16_t dq[6];  // last six quantized differences, in floating form
    int16_t sr[2];  // last two reconstructed signals, in floating form
    bool td;        // tone detected
};

// Converts 16-bit little-endian linear mono samples to and from G.721 codes
// at the same rate, two codes a byte, the first in the low nibble. The codec
// runs on from call to call; Prepare and Finish reset it. Encoding feeds the
// sample shifted right by 2; decoding shifts the 14-bit reconstruction left
// by 2 and clips it to 16 bits.
class G726Convert : public SoundConvertComponent {
public:
    G726Convert() = default;

    bool CanConvert(const SoundFormat& in, const SoundFormat& out) const override;
    std::unique_ptr<SoundConvertComponent> Clone() const override;
    // The output maximum is the input maximum, plus one code when encoding
    // for a code carried over from an odd call.
    bool Prepare(const SoundFormat& in, const SoundFormat& out, uint32_t maxFrames,
                 uint32_t& outMaxFrames) override;
    // Encoding reports twice the complete bytes written, a half-filled byte
    // being carried to the next call. Decoding n codes reads ceil(n / 2)
    // bytes, an odd count using only the low nibble of the last byte.
    bool Convert(const void* in, uint32_t frames, void* out, uint32_t& outFrames) override;
    // Writes a carried code as a full byte whose second code is 0 (two
    // frames, so a file keeps it), then resets the codec.
    bool Finish(void* out, uint32_t& outFrames) override;

private:
    G721Codec codec;
    bool prepared = false;
    bool encoding = false;
    NibblePacker packer{false};  // the first code of a byte in its low nibble
    uint32_t maxFrames = 0;
};
