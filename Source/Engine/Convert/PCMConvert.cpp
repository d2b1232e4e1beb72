#include "Engine/Convert/PCMConvert.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "Engine/Convert/G711.h"

namespace {

enum class Kind { None, S8, U8, S16, S24, S32, S40, S48, S56, S64, F32, F64, MuLaw, ALaw };

bool IsPlainEncoding(SoundEncoding e) {
    switch (e) {
        case SoundEncoding::LinearPCM:
        case SoundEncoding::UnsignedPCM:
        case SoundEncoding::Float:
        case SoundEncoding::MuLaw:
        case SoundEncoding::ALaw:
            return true;
        default:
            return false;
    }
}

Kind KindOf(const SoundFormat& f) {
    const uint16_t bits = f.GetBitsPerSample();
    switch (f.GetEncoding()) {
        case SoundEncoding::LinearPCM:
            switch (bits) {
                case 8:
                    return Kind::S8;
                case 16:
                    return Kind::S16;
                case 24:
                    return Kind::S24;
                case 32:
                    return Kind::S32;
                case 40:
                    return Kind::S40;
                case 48:
                    return Kind::S48;
                case 56:
                    return Kind::S56;
                case 64:
                    return Kind::S64;
                default:
                    return Kind::None;
            }
        case SoundEncoding::UnsignedPCM:
            return bits == 8 ? Kind::U8 : Kind::None;
        case SoundEncoding::Float:
            return bits == 32 ? Kind::F32 : bits == 64 ? Kind::F64 : Kind::None;
        case SoundEncoding::MuLaw:
            return bits == 8 ? Kind::MuLaw : Kind::None;
        case SoundEncoding::ALaw:
            return bits == 8 ? Kind::ALaw : Kind::None;
        default:
            return Kind::None;
    }
}

// Unaligned loads and stores in host order, and byte reversal.
template <typename T>
T Load(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
void Store(uint8_t* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

inline uint16_t Swap16(uint16_t v) {
    return static_cast<uint16_t>((v >> 8) | (v << 8));
}
inline uint32_t Swap32(uint32_t v) {
    return __builtin_bswap32(v);
}
inline uint64_t Swap64(uint64_t v) {
    return __builtin_bswap64(v);
}

// The widths each encoding is converted at, for the message when a format
// has another.
const char* WidthsOf(SoundEncoding e) {
    switch (e) {
        case SoundEncoding::LinearPCM:
            return "8 to 64 bits in whole bytes";
        case SoundEncoding::Float:
            return "32 or 64 bits";
        default:
            return "8 bits";
    }
}

std::string UnsupportedWidth(const SoundFormat& f) {
    return std::to_string(f.GetBitsPerSample()) + "-bit " + EncodingName(f.GetEncoding()) +
           " samples are not supported (only " + WidthsOf(f.GetEncoding()) + ")";
}

constexpr double kTwo31 = 2147483648.0;
constexpr double kInvTwo31 = 4.656612873077393e-10;  // 2^-31, exact

// Float to full-scale int32, truncated toward zero. Values above the range
// become the maximum; every other value below the minimum, and not-a-number,
// becomes the minimum.
inline int32_t FloatToInt32(double f) {
    const double x = f * kTwo31;
    if (x > 2147483647.0) {
        return std::numeric_limits<int32_t>::max();
    }
    if (!(x >= -kTwo31)) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(x);
}

// Each sample type reads to and writes from the full-scale signed 32-bit
// intermediate. Integer divisions truncate toward zero, so for example
// int32 -1 becomes 0 in 16 bits and 128 as unsigned 8-bit.
struct SignedByte {
    static constexpr size_t kBytes = 1;
    struct Context {};
    static Context Begin() { return {}; }
    template <bool Swap>
    static int32_t Read(const Context&, const uint8_t* p) {
        return int32_t{static_cast<int8_t>(*p)} * (1 << 24);
    }
    template <bool Swap>
    static void Write(const Context&, uint8_t* p, int32_t v) {
        *p = static_cast<uint8_t>(static_cast<int8_t>(v / (1 << 24)));
    }
};

struct UnsignedByte {
    static constexpr size_t kBytes = 1;
    struct Context {};
    static Context Begin() { return {}; }
    template <bool Swap>
    static int32_t Read(const Context&, const uint8_t* p) {
        return (int32_t{*p} - 128) * (1 << 24);
    }
    template <bool Swap>
    static void Write(const Context&, uint8_t* p, int32_t v) {
        *p = static_cast<uint8_t>(v / (1 << 24) + 128);
    }
};

struct Int16 {
    static constexpr size_t kBytes = 2;
    struct Context {};
    static Context Begin() { return {}; }
    template <bool Swap>
    static int16_t Value(const uint8_t* p) {
        uint16_t u = Load<uint16_t>(p);
        if constexpr (Swap) {
            u = Swap16(u);
        }
        return static_cast<int16_t>(u);
    }
    template <bool Swap>
    static void Put(uint8_t* p, int16_t v) {
        uint16_t u = static_cast<uint16_t>(v);
        if constexpr (Swap) {
            u = Swap16(u);
        }
        Store(p, u);
    }
    template <bool Swap>
    static int32_t Read(const Context&, const uint8_t* p) {
        return int32_t{Value<Swap>(p)} * 65536;
    }
    template <bool Swap>
    static void Write(const Context&, uint8_t* p, int32_t v) {
        Put<Swap>(p, static_cast<int16_t>(v / 65536));
    }
};

struct Int24 {
    static constexpr size_t kBytes = 3;
    struct Context {};
    static Context Begin() { return {}; }
    template <bool Swap>
    static int32_t Read(const Context&, const uint8_t* p) {
        const uint32_t lo = Swap ? p[2] : p[0];
        const uint32_t hi = Swap ? p[0] : p[2];
        const uint32_t u = lo | uint32_t{p[1]} << 8 | hi << 16;
        // Sign-extend from 24 bits, then scale to full range.
        return static_cast<int32_t>(u << 8);
    }
    template <bool Swap>
    static void Write(const Context&, uint8_t* p, int32_t v) {
        const uint32_t u = static_cast<uint32_t>(v / 256);
        p[Swap ? 2 : 0] = static_cast<uint8_t>(u);
        p[1] = static_cast<uint8_t>(u >> 8);
        p[Swap ? 0 : 2] = static_cast<uint8_t>(u >> 16);
    }
};

struct Int32 {
    static constexpr size_t kBytes = 4;
    struct Context {};
    static Context Begin() { return {}; }
    template <bool Swap>
    static int32_t Read(const Context&, const uint8_t* p) {
        uint32_t u = Load<uint32_t>(p);
        if constexpr (Swap) {
            u = Swap32(u);
        }
        return static_cast<int32_t>(u);
    }
    template <bool Swap>
    static void Write(const Context&, uint8_t* p, int32_t v) {
        uint32_t u = static_cast<uint32_t>(v);
        if constexpr (Swap) {
            u = Swap32(u);
        }
        Store(p, u);
    }
};

// Signed samples wider than 32 bits keep their top 32 bits in the
// intermediate; written back, the bits below are zero.
template <size_t Bytes>
struct WideInt {
    static constexpr size_t kBytes = Bytes;
    struct Context {};
    static Context Begin() { return {}; }
    template <bool Swap>
    static int32_t Read(const Context&, const uint8_t* p) {
        // Little-endian samples end with their top bytes, big-endian ones
        // start with them.
        uint32_t u = Load<uint32_t>(Swap ? p : p + Bytes - 4);
        if constexpr (Swap) {
            u = Swap32(u);
        }
        return static_cast<int32_t>(u);
    }
    template <bool Swap>
    static void Write(const Context&, uint8_t* p, int32_t v) {
        std::memset(p, 0, Bytes);
        uint32_t u = static_cast<uint32_t>(v);
        if constexpr (Swap) {
            u = Swap32(u);
        }
        Store(Swap ? p : p + Bytes - 4, u);
    }
};

struct Float64 {
    static constexpr size_t kBytes = 8;
    struct Context {};
    static Context Begin() { return {}; }
    template <bool Swap>
    static int32_t Read(const Context&, const uint8_t* p) {
        uint64_t u = Load<uint64_t>(p);
        if constexpr (Swap) {
            u = Swap64(u);
        }
        return FloatToInt32(std::bit_cast<double>(u));
    }
    template <bool Swap>
    static void Write(const Context&, uint8_t* p, int32_t v) {
        uint64_t u = std::bit_cast<uint64_t>(v * kInvTwo31);
        if constexpr (Swap) {
            u = Swap64(u);
        }
        Store(p, u);
    }
};

struct Float32 {
    static constexpr size_t kBytes = 4;
    struct Context {};
    static Context Begin() { return {}; }
    template <bool Swap>
    static int32_t Read(const Context&, const uint8_t* p) {
        uint32_t u = Load<uint32_t>(p);
        if constexpr (Swap) {
            u = Swap32(u);
        }
        return FloatToInt32(std::bit_cast<float>(u));
    }
    template <bool Swap>
    static void Write(const Context&, uint8_t* p, int32_t v) {
        // |v| · 2^-31 never leaves [-1, 1), so no clamp is needed.
        uint32_t u = std::bit_cast<uint32_t>(static_cast<float>(v * kInvTwo31));
        if constexpr (Swap) {
            u = Swap32(u);
        }
        Store(p, u);
    }
};

// The companded codes look their values up in tables fetched once per call
// of a routine: decoding goes straight to the full-scale int32 value.
template <const int16_t* (*DecodeTable)(), const uint8_t* (*EncodeTable)()>
struct CompandedCode {
    static constexpr size_t kBytes = 1;
    struct Context {
        const int32_t* decode;
        const uint8_t* encode;
    };
    static Context Begin() {
        static const std::array<int32_t, 256> scaled = [] {
            std::array<int32_t, 256> t{};
            const int16_t* levels = DecodeTable();
            for (size_t i = 0; i < t.size(); ++i) {
                t[i] = int32_t{levels[i]} * 65536;
            }
            return t;
        }();
        return Context{scaled.data(), EncodeTable()};
    }
    template <bool Swap>
    static int32_t Read(const Context& ctx, const uint8_t* p) {
        return ctx.decode[*p];
    }
    template <bool Swap>
    static void Write(const Context& ctx, uint8_t* p, int32_t v) {
        *p = ctx.encode[static_cast<uint16_t>(v / 65536)];
    }
};

using MuLawCode = CompandedCode<&g711::MuLawDecodeTable, &g711::MuLawEncodeTable>;
using ALawCode = CompandedCode<&g711::ALawDecodeTable, &g711::ALawEncodeTable>;

template <typename In, typename Out, bool InSwap, bool OutSwap>
void Loop(const uint8_t* src, uint8_t* dst, size_t n) {
    const typename In::Context in = In::Begin();
    const typename Out::Context out = Out::Begin();
    for (size_t i = 0; i < n; ++i) {
        Out::template Write<OutSwap>(out, dst + i * Out::kBytes,
                                     In::template Read<InSwap>(in, src + i * In::kBytes));
    }
}

// Reads through the intermediate: In → int32 → Out, one sample at a time.
template <typename In, typename Out>
void Through(const uint8_t* src, bool srcSwap, uint8_t* dst, bool dstSwap, size_t n) {
    if (srcSwap) {
        dstSwap ? Loop<In, Out, true, true>(src, dst, n) : Loop<In, Out, true, false>(src, dst, n);
    } else {
        dstSwap ? Loop<In, Out, false, true>(src, dst, n)
                : Loop<In, Out, false, false>(src, dst, n);
    }
}

template <size_t Bytes>
void CopySwap(const uint8_t* src, bool srcSwap, uint8_t* dst, bool dstSwap, size_t n) {
    if (n > 0) {
        std::memcpy(dst, src, n * Bytes);
    }
    if (srcSwap == dstSwap) {
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        uint8_t* p = dst + i * Bytes;
        if constexpr (Bytes == 2) {
            Store(p, Swap16(Load<uint16_t>(p)));
        } else if constexpr (Bytes == 3) {
            std::swap(p[0], p[2]);
        } else {
            Store(p, Swap32(Load<uint32_t>(p)));
        }
    }
}

void PlainCopy(const uint8_t* src, bool, uint8_t* dst, bool, size_t n) {
    if (n > 0) {
        std::memcpy(dst, src, n);
    }
}

template <typename In>
PCMConvert::SampleRoutine ToInt32() {
    return &Through<In, Int32>;
}

template <typename Out>
PCMConvert::SampleRoutine FromInt32() {
    return &Through<Int32, Out>;
}

PCMConvert::SampleRoutine StageFrom(Kind k) {
    switch (k) {
        case Kind::S8:
            return ToInt32<SignedByte>();
        case Kind::U8:
            return ToInt32<UnsignedByte>();
        case Kind::S16:
            return ToInt32<Int16>();
        case Kind::S24:
            return ToInt32<Int24>();
        case Kind::S32:
            return ToInt32<Int32>();
        case Kind::S40:
            return ToInt32<WideInt<5>>();
        case Kind::S48:
            return ToInt32<WideInt<6>>();
        case Kind::S56:
            return ToInt32<WideInt<7>>();
        case Kind::S64:
            return ToInt32<WideInt<8>>();
        case Kind::F32:
            return ToInt32<Float32>();
        case Kind::F64:
            return ToInt32<Float64>();
        case Kind::MuLaw:
            return ToInt32<MuLawCode>();
        case Kind::ALaw:
            return ToInt32<ALawCode>();
        default:
            return nullptr;
    }
}

PCMConvert::SampleRoutine StageTo(Kind k) {
    switch (k) {
        case Kind::S8:
            return FromInt32<SignedByte>();
        case Kind::U8:
            return FromInt32<UnsignedByte>();
        case Kind::S16:
            return FromInt32<Int16>();
        case Kind::S24:
            return FromInt32<Int24>();
        case Kind::S32:
            return FromInt32<Int32>();
        case Kind::S40:
            return FromInt32<WideInt<5>>();
        case Kind::S48:
            return FromInt32<WideInt<6>>();
        case Kind::S56:
            return FromInt32<WideInt<7>>();
        case Kind::S64:
            return FromInt32<WideInt<8>>();
        case Kind::F32:
            return FromInt32<Float32>();
        case Kind::F64:
            return FromInt32<Float64>();
        case Kind::MuLaw:
            return FromInt32<MuLawCode>();
        case Kind::ALaw:
            return FromInt32<ALawCode>();
        default:
            return nullptr;
    }
}

PCMConvert::SampleRoutine Direct(Kind in, Kind out) {
    using K = Kind;
    struct Entry {
        K in;
        K out;
        PCMConvert::SampleRoutine routine;
    };
    // Each routine's rule is the two stages' rules composed; where the
    // intermediate is the input or the output, it is that stage alone.
    static const Entry kTable[] = {
        {K::S8, K::S32, &Through<SignedByte, Int32>},
        {K::S16, K::S16, &CopySwap<2>},
        {K::S16, K::S32, &Through<Int16, Int32>},
        {K::S16, K::F32, &Through<Int16, Float32>},
        {K::S24, K::S24, &CopySwap<3>},
        {K::S24, K::S32, &Through<Int24, Int32>},
        {K::S32, K::S8, &Through<Int32, SignedByte>},
        {K::S32, K::S16, &Through<Int32, Int16>},
        {K::S32, K::S24, &Through<Int32, Int24>},
        {K::S32, K::S32, &CopySwap<4>},
        {K::F32, K::F32, &CopySwap<4>},
        {K::S32, K::U8, &Through<Int32, UnsignedByte>},
        {K::S32, K::F32, &Through<Int32, Float32>},
        {K::S32, K::MuLaw, &Through<Int32, MuLawCode>},
        {K::S32, K::ALaw, &Through<Int32, ALawCode>},
        {K::U8, K::S32, &Through<UnsignedByte, Int32>},
        {K::U8, K::U8, &PlainCopy},
        {K::F32, K::S16, &Through<Float32, Int16>},
        {K::F32, K::S32, &Through<Float32, Int32>},
        {K::MuLaw, K::S32, &Through<MuLawCode, Int32>},
        {K::ALaw, K::S32, &Through<ALawCode, Int32>},
    };
    for (const Entry& e : kTable) {
        if (e.in == in && e.out == out) {
            return e.routine;
        }
    }
    return nullptr;
}

}  // namespace

bool PCMConvert::CanConvert(const SoundFormat& in, const SoundFormat& out) const {
    return IsPlainEncoding(in.GetEncoding()) && IsPlainEncoding(out.GetEncoding()) &&
           in.GetSamplingRate() == out.GetSamplingRate() && in.GetChannels() == out.GetChannels();
}

std::unique_ptr<SoundConvertComponent> PCMConvert::Clone() const {
    auto copy = std::make_unique<PCMConvert>();
    copy->inFormat = inFormat;
    copy->outFormat = outFormat;
    copy->stage1 = stage1;
    copy->stage2 = stage2;
    copy->maxFrames = maxFrames;
    // A clone has no intermediate buffer of its own: a two-stage clone must
    // be prepared before it converts.
    copy->mode = mode == Mode::TwoStages ? Mode::NotPrepared : mode;
    return copy;
}

void PCMConvert::Reset() {
    mode = Mode::NotPrepared;
    stage1 = stage2 = nullptr;
    scratch.reset();
    scratchSamples = 0;
    maxFrames = 0;
}

bool PCMConvert::Prepare(const SoundFormat& in, const SoundFormat& out, uint32_t maxFrames_,
                         uint32_t& outMaxFrames) {
    Reset();
    failure.clear();
    if (!CanConvert(in, out)) {
        return false;
    }
    inFormat = in;
    outFormat = out;
    const Kind inKind = KindOf(in);
    const Kind outKind = KindOf(out);
    if (inKind == Kind::None || outKind == Kind::None) {
        failure = UnsupportedWidth(inKind == Kind::None ? in : out);
        return false;
    }
    if (SampleRoutine routine = Direct(inKind, outKind)) {
        stage1 = routine;
        mode = Mode::Direct;
    } else {
        SampleRoutine first = StageFrom(inKind);
        SampleRoutine second = StageTo(outKind);
        if (first == nullptr || second == nullptr) {
            return false;
        }
        const uint64_t samples = uint64_t{in.GetChannels()} * maxFrames_;
        const size_t n = static_cast<size_t>(std::min<uint64_t>(samples, kPieceSamples));
        scratch.reset(new (std::nothrow) int32_t[std::max<size_t>(n, 1)]);
        if (!scratch) {
            failure = "there is not enough memory for the conversion";
            return false;
        }
        scratchSamples = n;
        stage1 = first;
        stage2 = second;
        mode = Mode::TwoStages;
    }
    maxFrames = maxFrames_;
    outMaxFrames = maxFrames_;
    return true;
}

bool PCMConvert::Convert(const void* in, uint32_t frames, void* out, uint32_t& outFrames) {
    if (mode == Mode::NotPrepared || frames > maxFrames) {
        return false;
    }
    const size_t samples = size_t{frames} * inFormat.GetChannels();
    const auto* src = static_cast<const uint8_t*>(in);
    auto* dst = static_cast<uint8_t*>(out);
    const bool inSwap = inFormat.NeedsByteSwap();
    const bool outSwap = outFormat.NeedsByteSwap();
    if (mode == Mode::Direct) {
        stage1(src, inSwap, dst, outSwap, samples);
    } else {
        const size_t inBytes = inFormat.GetBitsPerSample() / 8;
        const size_t outBytes = outFormat.GetBitsPerSample() / 8;
        auto* mid = reinterpret_cast<uint8_t*>(scratch.get());
        for (size_t done = 0; done < samples;) {
            const size_t n = std::min(samples - done, scratchSamples);
            stage1(src + done * inBytes, inSwap, mid, false, n);
            stage2(mid, false, dst + done * outBytes, outSwap, n);
            done += n;
        }
    }
    outFrames = frames;
    return true;
}

bool PCMConvert::Finish(void*, uint32_t& outFrames) {
    outFrames = 0;
    if (mode == Mode::TwoStages) {
        Reset();
    }
    return true;
}
