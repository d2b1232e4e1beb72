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

// The sum of a[m] * b[m] over n terms, n a multiple of kLaneBlock, in eight
// vectors of four partial sums so that it runs as vector code; built for
// wide vectors where the machine has them.
using Lanes = double __attribute__((vector_size(32)));
constexpr int32_t kLaneBlock = 32;

RESAMPLE_KERNEL_CLONES
double DotProduct(const double* a, const double* b, int32_t n) {
    Lanes s0 = {0.0, 0.0, 0.0, 0.0};
    Lanes s1 = s0, s2 = s0, s3 = s0, s4 = s0, s5 = s0, s6 = s0, s7 = s0;
    for (int32_t m = 0; m < n; m += kLaneBlock) {
        Lanes a0, a1, a2, a3, a4, a5, a6, a7, b0, b1, b2, b3, b4, b5, b6, b7;
        std::memcpy(&a0, a + m, sizeof a0);
        std::memcpy(&a1, a + m + 4, sizeof a1);
        std::memcpy(&a2, a + m + 8, sizeof a2);
        std::memcpy(&a3, a + m + 12, sizeof a3);
        std::memcpy(&a4, a + m + 16, sizeof a4);
        std::memcpy(&a5, a + m + 20, sizeof a5);
        std::memcpy(&a6, a + m + 24, sizeof a6);
        std::memcpy(&a7, a + m + 28, sizeof a7);
        std::memcpy(&b0, b + m, sizeof b0);
        std::memcpy(&b1, b + m + 4, sizeof b1);
        std::memcpy(&b2, b + m + 8, sizeof b2);
        std::memcpy(&b3, b + m + 12, sizeof b3);
        std::memcpy(&b4, b + m + 16, sizeof b4);
        std::memcpy(&b5, b + m + 20, sizeof b5);
        std::memcpy(&b6, b + m + 24, sizeof b6);
        std::memcpy(&b7, b + m + 28, sizeof b7);
        s0 += a0 * b0;
        s1 += a1 * b1;
        s2 += a2 * b2;
        s3 += a3 * b3;
        s4 += a4 * b4;
        s5 += a5 * b5;
        s6 += a6 * b6;
        s7 += a7 * b7;
    }
    const Lanes t = ((s0 + s1) + (s2 + s3)) + ((s4 + s5) + (s6 + s7));
    return (t[0] + t[1]) + (t[2] + t[3]);
}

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
    history = {};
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
    // The ring keeps as many inputs as a padded phase has taps, the extra
    // ones meeting only zeros.
    stride = static_cast<int32_t>(PaddedPhaseTaps(static_cast<uint64_t>(tapsPerPhase)));
    const size_t P = static_cast<size_t>(stride);
    try {
        input.assign(static_cast<size_t>(uint64_t{M} * (q + 1)), 0.0);
        phaseTable.assign(size_t{L} * P, 0.0);
        history.assign(2 * P, 0.0);
        schedule.resize(L);
    } catch (const std::bad_alloc&) {
        Release();
        return false;
    }

    // Phase j holds every L-th tap from j on, scaled by L for the gain the
    // zeros of the upsampling take away.
    const double* h = design.Taps();
    for (size_t j = 0; j < L; ++j) {
        for (size_t k = 0; k < P; ++k) {
            const size_t tap = j + k * L;
            if (tap < static_cast<size_t>(N)) {
                phaseTable[j * P + k] = static_cast<double>(L) * h[tap];
            }
        }
    }
    writeIndex = stride - 1;

    // In upsampled time t, input i arrives at t = i L and output k is due
    // at t = (k + 1) M - 1; its phase is t mod L.
    uint64_t arrived = 0;
    for (uint32_t k = 0; k < L; ++k) {
        const uint64_t t = (uint64_t{k} + 1) * M - 1;
        const uint64_t total = t / L + 1;
        schedule[k].inputs = static_cast<uint32_t>(total - arrived);
        schedule[k].offset = static_cast<uint32_t>(t % L * P);
        arrived = total;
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

void ResampleConvert::RunPeriod(const double* x, void* out, uint32_t& written, uint64_t limit) {
    const int32_t P = stride;
    double* ring = history.data();
    for (const Step& step : schedule) {
        for (uint32_t i = 0; i < step.inputs; ++i) {
            ring[writeIndex] = *x;
            ring[writeIndex + P] = *x;
            ++x;
            if (--writeIndex < 0) {
                writeIndex = P - 1;
            }
        }
        if (delayOutputs > 0) {
            // The filter's delay: these outputs precede the first input.
            --delayOutputs;
            continue;
        }
        if (limit == 0) {
            continue;
        }
        const double y = DotProduct(ring + writeIndex + 1, phaseTable.data() + step.offset, P);
        Store(y, out, written++);
        --limit;
    }
}

bool ResampleConvert::Convert(const void* in, uint32_t frames, void* out, uint32_t& outFrames) {
    outFrames = 0;
    if (!prepared || finishing || frames > maxFrames || (frames > 0 && in == nullptr)) {
        return false;
    }
    double* x = input.data() + leftover;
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
        RunPeriod(input.data() + size_t{p} * M, out, written, std::numeric_limits<uint64_t>::max());
    }
    leftover = available - used;
    std::copy(input.begin() + used, input.begin() + used + leftover, input.begin());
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
        std::fill(input.begin() + leftover, input.begin() + M, 0.0);
        leftover = 0;
        RunPeriod(input.data(), out, written, expectedOut - framesOut - written);
    }
    framesOut += written;
    outFrames = written;
    if (framesOut >= expectedOut) {
        Release();
    }
    return true;
}
