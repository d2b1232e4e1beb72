#include "Engine/Convert/G726Convert.h"

#include "Engine/Convert/NibbleCodes.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The recommendation's tables for 32 kbit/s: decision levels of the
// quantizer (log2 domain), the reconstruction levels per code, the scale
// factor multipliers and the rate-of-change weights.
constexpr int kQuantizerLevels[7] = {-124, 80, 178, 246, 300, 349, 400};
constexpr int kReconstruct[16] = {-2048, 4,   135, 213, 273, 323, 373, 425,
                                  425,   373, 323, 273, 213, 135, 4,   -2048};
constexpr int kScaleMultiplier[16] = {-12,  18,  41,  64,  112, 198, 355, 1122,
                                      1122, 355, 198, 112, 64,  41,  18,  -12};
constexpr int kRateWeight[16] = {0,     0,     0,     0x200, 0x200, 0x200, 0x600, 0xE00,
                                 0xE00, 0x600, 0x200, 0x200, 0x200, 0,     0,     0};

constexpr int kPowers[15] = {1,     2,     4,     8,     0x10,   0x20,   0x40,  0x80,
                             0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x4000};

// The index of the first table entry above val, or the table size.
int Quan(int val, const int* table, int size) {
    int i = 0;
    while (i < size && val >= table[i]) {
        ++i;
    }
    return i;
}

int Word(int value) {
    return static_cast<int16_t>(value);
}

int Exponent(int magnitude) {
    return Quan(magnitude, kPowers, 15);
}

// The product of a predictor coefficient (an) and a value in the codec's
// floating form (srn: sign, 4-bit exponent, 6-bit mantissa).
int FloatMultiply(int an, int srn) {
    const int anmag = an > 0 ? an : ((-an) & 0x1FFF);
    const int anexp = Exponent(anmag) - 6;
    const int anmant = anmag == 0 ? 32 : anexp >= 0 ? anmag >> anexp : anmag << -anexp;
    const int wanexp = anexp + ((srn >> 6) & 0xF) - 13;
    const int wanmant = (anmant * (srn & 077) + 0x30) >> 4;
    const int product = wanexp >= 0 ? ((wanmant << wanexp) & 0x7FFF) : (wanmant >> -wanexp);
    return (an ^ srn) < 0 ? -product : product;
}

// The quantizer: the difference in the log2 domain, less the scale factor,
// against the decision levels; negative differences take the complement.
int Quantize(int d, int y) {
    const int dqm = std::abs(d);
    const int exp = Exponent(dqm >> 1);
    const int mant = ((dqm << 7) >> exp) & 0x7F;
    const int dl = (exp << 7) + mant;
    const int dln = dl - (y >> 2);
    const int i = Quan(dln, kQuantizerLevels, 7);
    if (d < 0) {
        return 15 - i;
    }
    return i == 0 ? 15 : i;
}

// The quantized difference, in sign-magnitude form (sign in bit 15 of a
// negative int), from its log2 level and the scale factor.
int Reconstruct(bool negative, int dqln, int y) {
    const int dql = dqln + (y >> 2);
    if (dql < 0) {
        return negative ? -0x8000 : 0;
    }
    const int dex = (dql >> 7) & 15;
    const int dqt = 128 + (dql & 127);
    const int dq = (dqt << 7) >> (14 - dex);
    return negative ? dq - 0x8000 : dq;
}

int16_t FloatForm(int magnitude, bool negative) {
    if (magnitude == 0) {
        return static_cast<int16_t>(negative ? 0xFC20 : 0x20);
    }
    const int exp = Exponent(magnitude);
    const int value = (exp << 6) + ((magnitude << 6) >> exp);
    return static_cast<int16_t>(negative ? value - 0x400 : value);
}

}  // namespace

void G721Codec::Reset() {
    yl = 34816;
    yu = 544;
    dms = 0;
    dml = 0;
    ap = 0;
    std::fill(std::begin(a), std::end(a), int16_t{0});
    std::fill(std::begin(b), std::end(b), int16_t{0});
    std::fill(std::begin(pk), std::end(pk), int16_t{0});
    std::fill(std::begin(dq), std::end(dq), int16_t{32});
    std::fill(std::begin(sr), std::end(sr), int16_t{32});
    td = false;
}

int G721Codec::PredictorZero() const {
    int sum = 0;
    for (int i = 0; i < 6; ++i) {
        sum += FloatMultiply(b[i] >> 2, dq[i]);
    }
    return sum;
}

int G721Codec::PredictorPole() const {
    return FloatMultiply(a[1] >> 2, sr[1]) + FloatMultiply(a[0] >> 2, sr[0]);
}

// The scale factor: yu and yl mixed by the adaptation speed ap.
int G721Codec::StepSize() const {
    if (ap >= 256) {
        return yu;
    }
    int y = yl >> 6;
    const int dif = yu - y;
    const int al = ap >> 2;
    if (dif > 0) {
        y += (dif * al) >> 6;
    } else if (dif < 0) {
        y += (dif * al + 0x3F) >> 6;
    }
    return y;
}

void G721Codec::Update(int y, int wi, int fi, int dqv, int srv, int dqsez) {
    const int pk0 = dqsez < 0 ? 1 : 0;
    const int mag = dqv & 0x7FFF;

    // Transition detector: a large difference while a tone was seen.
    const int ylint = yl >> 15;
    const int ylfrac = (yl >> 10) & 0x1F;
    const int thr1 = (32 + ylfrac) << ylint;
    const int thr2 = ylint > 9 ? 31 << 10 : thr1;
    const int dqthr = (thr2 + (thr2 >> 1)) >> 1;
    const bool tr = td && mag > dqthr;

    // Quantizer scale factor adaptation.
    int newYu = y + ((wi - y) >> 5);
    newYu = std::clamp(newYu, 544, 5120);
    yu = static_cast<int16_t>(newYu);
    yl += newYu + ((-yl) >> 6);

    int a2p = 0;
    if (tr) {
        std::fill(std::begin(a), std::end(a), int16_t{0});
        std::fill(std::begin(b), std::end(b), int16_t{0});
    } else {
        const int pks1 = pk0 ^ pk[0];
        // Second pole coefficient, limited.
        a2p = a[1] - (a[1] >> 7);
        if (dqsez != 0) {
            const int fa1 = pks1 ? a[0] : -a[0];
            if (fa1 < -8191) {
                a2p -= 0x100;
            } else if (fa1 > 8191) {
                a2p += 0xFF;
            } else {
                a2p += fa1 >> 5;
            }
            if (pk0 ^ pk[1]) {
                if (a2p <= -12160) {
                    a2p = -12288;
                } else if (a2p >= 12416) {
                    a2p = 12288;
                } else {
                    a2p -= 0x80;
                }
            } else if (a2p <= -12416) {
                a2p = -12288;
            } else if (a2p >= 12160) {
                a2p = 12288;
            } else {
                a2p += 0x80;
            }
        }
        a[1] = static_cast<int16_t>(a2p);
        // First pole coefficient, limited by the second.
        int a1 = a[0] - (a[0] >> 8);
        if (dqsez != 0) {
            a1 += pks1 == 0 ? 192 : -192;
        }
        const int a1ul = 15360 - a2p;
        a[0] = static_cast<int16_t>(std::clamp(a1, -a1ul, a1ul));
        // Zero predictor coefficients.
        for (int i = 0; i < 6; ++i) {
            int bi = b[i] - (b[i] >> 8);
            if (mag != 0) {
                bi += (dqv ^ dq[i]) >= 0 ? 128 : -128;
            }
            b[i] = static_cast<int16_t>(bi);
        }
    }

    for (int i = 5; i > 0; --i) {
        dq[i] = dq[i - 1];
    }
    dq[0] = FloatForm(mag, dqv < 0);
    sr[1] = sr[0];
    if (srv > -32768) {
        sr[0] = FloatForm(std::abs(srv), srv < 0);
    } else {
        sr[0] = static_cast<int16_t>(0xFC20);
    }
    pk[1] = pk[0];
    pk[0] = static_cast<int16_t>(pk0);

    // Tone detector.
    td = !tr && a2p < -11776;

    // Adaptation speed control.
    dms = static_cast<int16_t>(dms + ((fi - dms) >> 5));
    dml = static_cast<int16_t>(dml + (((fi << 2) - dml) >> 7));
    if (tr) {
        ap = 256;
    } else if (y < 1536 || td || std::abs((dms << 2) - dml) >= (dml >> 3)) {
        ap = static_cast<int16_t>(ap + ((0x200 - ap) >> 4));
    } else {
        ap = static_cast<int16_t>(ap + ((-ap) >> 4));
    }
}

// The recommendation's quantities are 16-bit words: sums that pass 16 bits
// wrap, as they do in the reference arithmetic.
int G721Codec::Encode(int sample14) {
    const int sezi = Word(PredictorZero());
    const int sez = sezi >> 1;
    const int se = Word(sezi + PredictorPole()) >> 1;
    const int d = Word(sample14 - se);
    const int y = StepSize();
    const int code = Quantize(d, y);
    const int dqv = Word(Reconstruct((code & 8) != 0, kReconstruct[code], y));
    const int srv = Word(dqv < 0 ? se - (dqv & 0x3FFF) : se + dqv);
    const int dqsez = Word(srv + sez - se);
    Update(y, kScaleMultiplier[code] << 5, kRateWeight[code], dqv, srv, dqsez);
    return code;
}

int G721Codec::Decode(int code) {
    code &= 0x0F;
    const int sezi = Word(PredictorZero());
    const int sez = sezi >> 1;
    const int se = Word(sezi + PredictorPole()) >> 1;
    const int y = StepSize();
    const int dqv = Word(Reconstruct((code & 8) != 0, kReconstruct[code], y));
    const int srv = Word(dqv < 0 ? se - (dqv & 0x3FFF) : se + dqv);
    const int dqsez = Word(srv - se + sez);
    Update(y, kScaleMultiplier[code] << 5, kRateWeight[code], dqv, srv, dqsez);
    return srv;
}

bool G726Convert::CanConvert(const SoundFormat& in, const SoundFormat& out) const {
    return in.GetSamplingRate() == out.GetSamplingRate() && in.GetSamplingRate() > 0 &&
           ((IsLinear16Mono(in) && IsNibbleCodeMono(out, SoundEncoding::G721ADPCM)) ||
            (IsNibbleCodeMono(in, SoundEncoding::G721ADPCM) && IsLinear16Mono(out)));
}

std::unique_ptr<SoundConvertComponent> G726Convert::Clone() const {
    return std::make_unique<G726Convert>();
}

bool G726Convert::Prepare(const SoundFormat& in, const SoundFormat& out, uint32_t maxFrames_,
                          uint32_t& outMaxFrames) {
    prepared = false;
    codec.Reset();
    packer.Reset();
    if (!CanConvert(in, out) || maxFrames_ == UINT32_MAX) {
        return false;
    }
    encoding = in.GetEncoding() == SoundEncoding::LinearPCM;
    maxFrames = maxFrames_;
    outMaxFrames = encoding ? std::max(maxFrames_ + 1, 2u) : maxFrames_;
    prepared = true;
    return true;
}

bool G726Convert::Convert(const void* in, uint32_t frames, void* out, uint32_t& outFrames) {
    outFrames = 0;
    if (!prepared || frames > maxFrames || (frames > 0 && (in == nullptr || out == nullptr))) {
        return false;
    }
    if (encoding) {
        const auto* samples = static_cast<const int16_t*>(in);
        auto* bytes = static_cast<uint8_t*>(out);
        uint32_t written = 0;
        for (uint32_t i = 0; i < frames; ++i) {
            if (packer.Add(static_cast<uint8_t>(codec.Encode(samples[i] >> 2)), bytes[written])) {
                ++written;
            }
        }
        outFrames = written * 2;
        return true;
    }
    const auto* bytes = static_cast<const uint8_t*>(in);
    auto* samples = static_cast<int16_t*>(out);
    for (uint32_t i = 0; i < frames; ++i) {
        const uint8_t byte = bytes[i / 2];
        const int code = i % 2 == 0 ? byte & 0x0F : byte >> 4;
        samples[i] = static_cast<int16_t>(std::clamp(codec.Decode(code) * 4, -32768, 32767));
    }
    outFrames = frames;
    return true;
}

bool G726Convert::Finish(void* out, uint32_t& outFrames) {
    outFrames = 0;
    if (prepared && encoding && packer.HasPending()) {
        if (out == nullptr) {
            return false;
        }
        packer.Flush(static_cast<uint8_t*>(out)[0]);
        outFrames = 2;
    }
    packer.Reset();
    codec.Reset();
    return true;
}
