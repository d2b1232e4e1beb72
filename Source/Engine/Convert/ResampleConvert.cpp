#include "Engine/Convert/ResampleConvert.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <numeric>

namespace {

constexpr uint32_t Kind(uint16_t bits, SoundEncoding encoding) {
    return uint32_t{bits} << 16 | static_cast<uint32_t>(encoding);
}
constexpr uint32_t kLinear16 = Kind(16, SoundEncoding::LinearPCM);
constexpr uint32_t kLinear32 = Kind(32, SoundEncoding::LinearPCM);
constexpr uint32_t kFloat32 = Kind(32, SoundEncoding::Float);

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define RESAMPLE_KERNEL_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define RESAMPLE_KERNEL_CLONES
#endif

// Two sums of x[m] * h[m] over n terms, n a multiple of kLaneBlock, for two
// outputs at once: their eight chains of partial sums are independent, so
// the processor keeps its multipliers busy instead of waiting for each sum.
// Samples and taps are single precision, so eight fit a vector and the
// phase table takes half the cache; the partial sums (each of n / 32
// products) are added in double precision. Built for wide vectors where the
// machine has them.
using FloatLanes = float __attribute__((vector_size(32)));
using DoubleLanes = double __attribute__((vector_size(32)));
constexpr int32_t kLaneBlock = 32;

// One output's four vectors of partial sums, added up in double precision.
#define RESAMPLE_SUM_LANES(s0, s1, s2, s3, y)                                                 \
    do {                                                                                      \
        const FloatLanes t = ((s0) + (s1)) + ((s2) + (s3));                                   \
        const DoubleLanes u =                                                                 \
            __builtin_convertvector(__builtin_shufflevector(t, t, 0, 1, 2, 3), DoubleLanes) + \
            __builtin_convertvector(__builtin_shufflevector(t, t, 4, 5, 6, 7), DoubleLanes);  \
        (y) = (u[0] + u[1]) + (u[2] + u[3]);                                                  \
    } while (0)

RESAMPLE_KERNEL_CLONES
void DotProducts(const float* xa, const float* ha, const float* xb, const float* hb, int32_t n,
                 double& ya, double& yb) {
    FloatLanes a0 = {}, a1 = {}, a2 = {}, a3 = {};
    FloatLanes b0 = {}, b1 = {}, b2 = {}, b3 = {};
    for (int32_t m = 0; m < n; m += kLaneBlock) {
        FloatLanes x0, x1, x2, x3, h0, h1, h2, h3;
        std::memcpy(&x0, xa + m, sizeof x0);
        std::memcpy(&x1, xa + m + 8, sizeof x1);
        std::memcpy(&x2, xa + m + 16, sizeof x2);
        std::memcpy(&x3, xa + m + 24, sizeof x3);
        std::memcpy(&h0, ha + m, sizeof h0);
        std::memcpy(&h1, ha + m + 8, sizeof h1);
        std::memcpy(&h2, ha + m + 16, sizeof h2);
        std::memcpy(&h3, ha + m + 24, sizeof h3);
        a0 += x0 * h0;
        a1 += x1 * h1;
        a2 += x2 * h2;
        a3 += x3 * h3;
        std::memcpy(&x0, xb + m, sizeof x0);
        std::memcpy(&x1, xb + m + 8, sizeof x1);
        std::memcpy(&x2, xb + m + 16, sizeof x2);
        std::memcpy(&x3, xb + m + 24, sizeof x3);
        std::memcpy(&h0, hb + m, sizeof h0);
        std::memcpy(&h1, hb + m + 8, sizeof h1);
        std::memcpy(&h2, hb + m + 16, sizeof h2);
        std::memcpy(&h3, hb + m + 24, sizeof h3);
        b0 += x0 * h0;
        b1 += x1 * h1;
        b2 += x2 * h2;
        b3 += x3 * h3;
    }
    RESAMPLE_SUM_LANES(a0, a1, a2, a3, ya);
    RESAMPLE_SUM_LANES(b0, b1, b2, b3, yb);
}

#undef RESAMPLE_SUM_LANES

template <typename T>
T ClampTruncate(double y) {
    constexpr double low = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double high = static_cast<double>(std::numeric_limits<T>::max());
    if (!(y > low)) {
        return y <= low ? std::numeric_limits<T>::min() : T{0};
    }
    if (y >= high) {
        return std::numeric_limits<T>::max();
    }
    return static_cast<T>(y);
}

}  // namespace

FIRFilterCoefficients ResampleConvert::Design(uint32_t inRate_, uint32_t outRate_) const {
    if (inRate_ == 0 || outRate_ == 0 || inRate_ == outRate_) {
        return {};
    }
    const uint32_t g = std::gcd(inRate_, outRate_);
    const double fs = static_cast<double>(uint64_t{outRate_ / g} * inRate_);
    const uint32_t half = std::min(inRate_, outRate_) / 2;
    return FIRFilterCoefficients(FIRFilterCoefficients::LowPass, fs, half * passFactor,
                                 half * stopFactor, rippleDb, attenuationDb);
}

namespace {

// Each phase is padded with zero taps to whole blocks of the kernel.
uint32_t PaddedPhaseTaps(uint64_t taps) {
    return static_cast<uint32_t>((taps + kLaneBlock - 1) / kLaneBlock * kLaneBlock);
}

}  // namespace

uint64_t ResampleConvert::PhaseTableBytes(uint32_t inRate_, uint32_t outRate_) const {
    if (inRate_ == 0 || outRate_ == 0 || inRate_ == outRate_) {
        return 0;
    }
    const uint32_t g = std::gcd(inRate_, outRate_);
    const uint64_t upsampling = outRate_ / g;
    const double fs = static_cast<double>(upsampling * inRate_);
    const uint32_t half = std::min(inRate_, outRate_) / 2;
    const int64_t N = FIRFilterCoefficients::EstimateLength(
        fs, half * passFactor, half * stopFactor, rippleDb, attenuationDb);
    if (N <= 0) {
        return 0;
    }
    const uint64_t taps = (static_cast<uint64_t>(N) + upsampling - 1) / upsampling;
    return upsampling * PaddedPhaseTaps(taps) * sizeof(PhaseTap);
}

std::string ResampleConvert::DesignProblem(uint32_t inRate_, uint32_t outRate_) const {
    const std::string pair = std::to_string(inRate_) + " Hz to " + std::to_string(outRate_) + " Hz";
    if (inRate_ == 0 || outRate_ == 0) {
        return "a sampling rate of 0 Hz cannot be converted";
    }
    if (inRate_ == outRate_) {
        return "the sampling rates are equal";
    }
    const uint64_t tableBytes = PhaseTableBytes(inRate_, outRate_);
    if (tableBytes == 0) {
        return "no anti-aliasing filter can be designed for " + pair +
               " with these cut-off, ripple and attenuation values";
    }
    if (tableBytes > kMaxPhaseTableBytes) {
        return "converting " + pair + " needs a filter table of " +
               std::to_string((tableBytes + (uint64_t{1} << 20) - 1) >> 20) +
               " MiB, more than the " + std::to_string(kMaxPhaseTableBytes >> 20) +
               " MiB allowed; the two rates have too small a common divisor";
    }
    return {};
}

bool ResampleConvert::FormatAccepted(const SoundFormat& f) const {
    const uint32_t kind = Kind(f.GetBitsPerSample(), f.GetEncoding());
    return (kind == kLinear16 || kind == kLinear32 || kind == kFloat32) &&
           f.GetByteOrder() == ByteOrder::LittleEndian && f.GetChannels() == 1 &&
           f.GetSamplingRate() > 0 && f.GetFramesPerBlock() == 1;
}

bool ResampleConvert::CanConvert(const SoundFormat& in, const SoundFormat& out) const {
    return FormatAccepted(in) && FormatAccepted(out) && in.GetEncoding() == out.GetEncoding() &&
           in.GetBitsPerSample() == out.GetBitsPerSample() &&
           in.GetSamplingRate() != out.GetSamplingRate() &&
           DesignProblem(in.GetSamplingRate(), out.GetSamplingRate()).empty();
}

std::unique_ptr<SoundConvertComponent> ResampleConvert::Clone() const {
    auto copy = std::make_unique<ResampleConvert>();
    copy->passFactor = passFactor;
    copy->stopFactor = stopFactor;
    copy->rippleDb = rippleDb;
    copy->attenuationDb = attenuationDb;
    return copy;
}

void ResampleConvert::Release() {
    prepared = false;
    finishing = false;
    schedule = {};
    phaseTable = {};
    input = {};
    leftover = 0;
    tapsPerPhase = 0;
    stride = 0;
}

bool ResampleConvert::Prepare(const SoundFormat& in, const SoundFormat& out, uint32_t maxFrames_,
                              uint32_t& outMaxFrames) {
    Release();
    if (!CanConvert(in, out)) {
        return false;
    }
    sampleKind = Kind(in.GetBitsPerSample(), in.GetEncoding());
    inRate = in.GetSamplingRate();
    outRate = out.GetSamplingRate();
    gcd = std::gcd(inRate, outRate);
    M = inRate / gcd;
    L = outRate / gcd;
    const uint64_t q = (uint64_t{maxFrames_} + M - 1) / M;
    const uint64_t outputs = (q + 1) * L;
    if (outputs > std::numeric_limits<uint32_t>::max()) {
        return false;
    }

    const FIRFilterCoefficients design = Design(inRate, outRate);
    const int32_t N = design.Count();
    if (N == 0) {
        return false;
    }
    tapsPerPhase = static_cast<int32_t>((int64_t{N} + L - 1) / L);
    stride = static_cast<int32_t>(PaddedPhaseTaps(static_cast<uint64_t>(tapsPerPhase)));
    const size_t P = static_cast<size_t>(stride);
    // An output reads the `stride` inputs up to its newest, so that many
    // less one are kept from before each call; at the start they are the
    // silence before the sound.
    historyFrames = static_cast<uint32_t>(P - 1);
    try {
        input.assign(historyFrames + static_cast<size_t>(uint64_t{M} * (q + 1)), 0.0f);
        phaseTable.assign(size_t{L} * P, 0.0f);
        schedule.resize(L);
    } catch (const std::bad_alloc&) {
        Release();
        return false;
    }

    // Phase j holds every L-th tap from j on, scaled by L for the gain the
    // zeros of the upsampling take away, in reverse: its last entry meets
    // the newest input, and the padding meets the oldest.
    const double* h = design.Taps();
    for (size_t j = 0; j < L; ++j) {
        for (size_t k = 0; k < P; ++k) {
            const size_t tap = j + k * L;
            if (tap < static_cast<size_t>(N)) {
                phaseTable[j * P + (P - 1 - k)] =
                    static_cast<PhaseTap>(static_cast<double>(L) * h[tap]);
            }
        }
    }

    // In upsampled time t, input i arrives at t = i L and output k is due
    // at t = (k + 1) M - 1; its phase is t mod L, and its newest input the
    // (t / L)-th of the period.
    for (uint32_t k = 0; k < L; ++k) {
        const uint64_t t = (uint64_t{k} + 1) * M - 1;
        schedule[k].newest = static_cast<uint32_t>(t / L);
        schedule[k].offset = static_cast<uint32_t>(t % L * P);
    }

    delayOutputs = ((int64_t{N} - 1) / 2 - int64_t{M} + 1) / int64_t{M};
    framesIn = 0;
    framesOut = 0;
    expectedOut = 0;
    maxFrames = maxFrames_;
    outMax = static_cast<uint32_t>(outputs);
    outMaxFrames = outMax;
    prepared = true;
    return true;
}

void ResampleConvert::Store(double y, void* out, uint32_t index) const {
    switch (sampleKind) {
        case kLinear16:
            static_cast<int16_t*>(out)[index] = ClampTruncate<int16_t>(y);
            break;
        case kLinear32:
            static_cast<int32_t*>(out)[index] = ClampTruncate<int32_t>(y);
            break;
        default:
            static_cast<float*>(out)[index] = static_cast<float>(y);
            break;
    }
}

void ResampleConvert::RunPeriod(const Sample* x, void* out, uint32_t& written, uint64_t limit) {
    const int32_t P = stride;
    const PhaseTap* table = phaseTable.data();
    // Each output reads the P inputs that end at its newest.
    const Sample* window = x - historyFrames;
    const auto keep = [&](double y) {
        if (delayOutputs > 0) {
            // The filter's delay: these outputs precede the first input.
            --delayOutputs;
        } else if (limit > 0) {
            Store(y, out, written++);
            --limit;
        }
    };
    size_t k = 0;
    for (; k + 1 < schedule.size(); k += 2) {
        const Step& a = schedule[k];
        const Step& b = schedule[k + 1];
        double ya = 0.0, yb = 0.0;
        DotProducts(window + a.newest, table + a.offset, window + b.newest, table + b.offset, P, ya,
                    yb);
        keep(ya);
        keep(yb);
    }
    if (k < schedule.size()) {
        const Step& a = schedule[k];
        double ya = 0.0, unused = 0.0;
        DotProducts(window + a.newest, table + a.offset, window + a.newest, table + a.offset, P, ya,
                    unused);
        keep(ya);
    }
}

bool ResampleConvert::Convert(const void* in, uint32_t frames, void* out, uint32_t& outFrames) {
    outFrames = 0;
    if (!prepared || finishing || frames > maxFrames || (frames > 0 && in == nullptr)) {
        return false;
    }
    Sample* x = input.data() + historyFrames + leftover;
    switch (sampleKind) {
        case kLinear16: {
            const auto* s = static_cast<const int16_t*>(in);
            std::copy(s, s + frames, x);
            break;
        }
        case kLinear32: {
            const auto* s = static_cast<const int32_t*>(in);
            std::copy(s, s + frames, x);
            break;
        }
        default: {
            const auto* s = static_cast<const float*>(in);
            std::copy(s, s + frames, x);
            break;
        }
    }
    const uint32_t available = leftover + frames;
    const uint32_t periods = available / M;
    const uint32_t used = periods * M;
    framesIn += used;
    uint32_t written = 0;
    for (uint32_t p = 0; p < periods; ++p) {
        RunPeriod(input.data() + historyFrames + size_t{p} * M, out, written,
                  std::numeric_limits<uint64_t>::max());
    }
    leftover = available - used;
    // The inputs the next outputs still reach, and those not yet used, move
    // to the front.
    std::copy(input.begin() + used, input.begin() + used + historyFrames + leftover, input.begin());
    framesOut += written;
    outFrames = written;
    return true;
}

bool ResampleConvert::Finish(void* out, uint32_t& outFrames) {
    outFrames = 0;
    if (!prepared) {
        return true;
    }
    if (!finishing) {
        finishing = true;
        expectedOut = (framesIn + leftover) * L / M;
    }
    // The filter still holds about delayOutputs outputs after the last
    // input; zero periods push them out.
    uint32_t written = 0;
    while (framesOut + written < expectedOut && written + L <= outMax) {
        Sample* period = input.data() + historyFrames;
        std::fill(period + leftover, period + M, 0.0f);
        leftover = 0;
        RunPeriod(period, out, written, expectedOut - framesOut - written);
        std::copy(input.begin() + M, input.begin() + M + historyFrames, input.begin());
    }
    framesOut += written;
    outFrames = written;
    if (framesOut >= expectedOut) {
        Release();
    }
    return true;
}
