#include "Engine/Convert/ResampleConvert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "ConvertTestUtil.h"
#include "Engine/Convert/ConvertSound.h"
#include "Engine/Convert/MultiChannelConvert.h"
#include "Engine/Stream/SoundMemoryStream.h"
#include "Platform/Dsp/NumpyOracle.h"
#include "Support/TestSupport.h"

using namespace converttest;
using testsupport::Quote;

namespace {

SoundFormat Mono(SoundEncoding e, uint16_t bits, uint32_t rate) {
    return Fmt(e, bits, kLE, 1, rate);
}

// Feeds `x` to a fresh clone in calls of the given sizes (cycled), then
// finishes it; the outputs as doubles.
template <typename T>
std::vector<double> Resample(const ResampleConvert& prototype, const std::vector<T>& x,
                             const SoundFormat& in, const SoundFormat& out,
                             const std::vector<uint32_t>& calls, uint32_t maxFrames) {
    auto c = prototype.Clone();
    uint32_t outMax = 0;
    EXPECT_TRUE(c->Prepare(in, out, maxFrames, outMax));
    std::vector<T> buffer(outMax);
    std::vector<double> y;
    size_t call = 0;
    for (size_t done = 0; done < x.size();) {
        const uint32_t k =
            static_cast<uint32_t>(std::min<size_t>(calls[call++ % calls.size()], x.size() - done));
        uint32_t produced = 0;
        EXPECT_TRUE(c->Convert(x.data() + done, k, buffer.data(), produced));
        EXPECT_LE(produced, outMax);
        y.insert(y.end(), buffer.begin(), buffer.begin() + produced);
        done += k;
    }
    for (int guard = 0; guard < 100000; ++guard) {
        uint32_t produced = 0;
        EXPECT_TRUE(c->Finish(buffer.data(), produced));
        EXPECT_LE(produced, outMax);
        if (produced == 0) {
            break;
        }
        y.insert(y.end(), buffer.begin(), buffer.begin() + produced);
    }
    return y;
}

std::vector<int16_t> Tone(size_t n, double hz, uint32_t rate, double amplitude) {
    std::vector<int16_t> x(n);
    for (size_t i = 0; i < n; ++i) {
        x[i] = static_cast<int16_t>(
            std::lround(amplitude * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate)));
    }
    return x;
}

std::vector<int16_t> Noise(size_t n, uint32_t seed) {
    std::vector<int16_t> x(n);
    for (auto& v : x) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<int16_t>(static_cast<int32_t>(seed >> 16) - 32768);
    }
    return x;
}

double RmsDb(const std::vector<int16_t>& x, size_t skip) {
    double sum = 0.0;
    size_t n = 0;
    for (size_t i = skip; i + skip < x.size(); ++i, ++n) {
        sum += double(x[i]) * x[i];
    }
    return 10.0 * std::log10(std::max(sum / std::max<size_t>(n, 1), 1e-30) / (32768.0 * 32768.0));
}

}  // namespace

TEST(ResampleConvert, AcceptsTheWidthsItHasRoutinesFor) {
    struct Case {
        const char* name;
        SoundFormat in, out;
        bool accepted;
    };
    const Case cases[] = {
        {"16-bit", Mono(kLinear, 16, 44100), Mono(kLinear, 16, 16000), true},
        {"32-bit", Mono(kLinear, 32, 8000), Mono(kLinear, 32, 16000), true},
        {"float", Mono(kFloat, 32, 22050), Mono(kFloat, 32, 44100), true},
        {"8-bit", Mono(kLinear, 8, 16000), Mono(kLinear, 8, 8000), false},
        {"24-bit", Mono(kLinear, 24, 16000), Mono(kLinear, 24, 8000), false},
        {"unsigned 8-bit", Mono(kUnsigned, 8, 16000), Mono(kUnsigned, 8, 8000), false},
        {"big-endian", Fmt(kLinear, 16, kBE, 1, 16000), Fmt(kLinear, 16, kBE, 1, 8000), false},
        {"stereo", Fmt(kLinear, 16, kLE, 2, 16000), Fmt(kLinear, 16, kLE, 2, 8000), false},
        {"widths differ", Mono(kLinear, 16, 16000), Mono(kLinear, 32, 8000), false},
        {"equal rates", Mono(kLinear, 16, 16000), Mono(kLinear, 16, 16000), false},
        {"rate 0", Mono(kLinear, 16, 0), Mono(kLinear, 16, 16000), false},
        {"table over 64 MiB", Mono(kLinear, 16, 96000), Mono(kLinear, 16, 150001), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResampleConvert().CanConvert(c.in, c.out), c.accepted) << c.name;
        uint32_t outMax = 0;
        EXPECT_EQ(ResampleConvert().Prepare(c.in, c.out, 1024, outMax), c.accepted) << c.name;
    }
    const std::string why = ResampleConvert().DesignProblem(96000, 150001);
    EXPECT_NE(why.find("MiB"), std::string::npos) << why;
    EXPECT_TRUE(ResampleConvert().DesignProblem(44100, 48000).empty());
    ResampleConvert noTaps;
    noTaps.SetRippleDb(0.0);
    EXPECT_FALSE(noTaps.CanConvert(Mono(kLinear, 16, 16000), Mono(kLinear, 16, 8000)));
}

TEST(ResampleConvert, PreparedQuantities) {
    ResampleConvert r;
    uint32_t outMax = 0;
    ASSERT_TRUE(r.Prepare(Mono(kLinear, 16, 44100), Mono(kLinear, 16, 16000), 2048, outMax));
    EXPECT_EQ(r.GetM(), 441u);
    EXPECT_EQ(r.GetL(), 160u);
    EXPECT_EQ(r.GetTapsPerPhase(), 277);  // ceil(44255 / 160)
    EXPECT_EQ(r.GetDelayOutputs(), (44254 / 2 - 441 + 1) / 441);
    EXPECT_EQ(outMax, (2048 / 441 + 1 + 1) * 160u);
    ASSERT_TRUE(r.Prepare(Mono(kLinear, 16, 16000), Mono(kLinear, 16, 8000), 100, outMax));
    EXPECT_EQ(r.GetM(), 2u);
    EXPECT_EQ(r.GetL(), 1u);
}

// The converter computes the textbook definition: zero-stuff by L, filter
// with L times the design, keep every M-th sample, drop the delay. Every
// frame the input accounts for comes out, the tail included.
TEST(ResampleConvert, MatchesTheNumpyDefinition) {
    REQUIRE_NUMPY();
    struct Case {
        const char* name;
        uint32_t inRate, outRate;
        size_t n;
        std::vector<uint32_t> calls;
    };
    const Case cases[] = {
        {"44100 to 16000", 44100, 16000, 3000, {1000}},
        {"16000 to 8000, odd calls", 16000, 8000, 2001, {1, 7, 300}},
        {"8000 to 16000", 8000, 16000, 1500, {512}},
        {"22050 to 44100", 22050, 44100, 1200, {1000, 3}},
        {"44100 to 11025", 44100, 11025, 2500, {1000}},
        {"48000 to 44100", 48000, 44100, 2000, {160, 1000}},
        {"a short input, 44100 to 11025", 44100, 11025, 100, {1000}},
    };
    for (const Case& c : cases) {
        const ResampleConvert design;
        const FIRFilterCoefficients h = design.Design(c.inRate, c.outRate);
        ASSERT_GT(h.Count(), 0) << c.name;
        const std::vector<int16_t> x = Noise(c.n, 17);
        const auto y = Resample(design, x, Mono(kLinear, 16, c.inRate),
                                Mono(kLinear, 16, c.outRate), c.calls, 1000);
        const uint32_t g = std::gcd(c.inRate, c.outRate);
        const uint32_t L = c.outRate / g, M = c.inRate / g;
        EXPECT_EQ(y.size(), c.n * L / M) << c.name;

        const std::vector<double> xd(x.begin(), x.end());
        const std::vector<double> hd(h.Taps(), h.Taps() + h.Count());
        const int64_t delay = ((h.Count() - 1) / 2 - int64_t{M} + 1) / int64_t{M};
        const auto expected =
            oracle::Numpy("x, h = inputs\nL, M, D = " + std::to_string(L) + ", " +
                              std::to_string(M) + ", " + std::to_string(delay) +
                              "\nu = np.zeros(len(x) * L)\nu[::L] = x\n"
                              "y = scipy.signal.oaconvolve(u, L * h)[M - 1::M][D:]\n"
                              "out = np.clip(np.trunc(y[:len(x) * L // M]), -32768, 32767)",
                          {xd, hd});
        ASSERT_EQ(expected.size(), y.size()) << c.name;
        double worst = 0.0;
        for (size_t i = 0; i < y.size(); ++i) {
            worst = std::max(worst, std::fabs(y[i] - expected[i]));
        }
        EXPECT_LE(worst, 1.0) << c.name;
    }
}

TEST(ResampleConvert, WiderSamples) {
    // Full-scale 32-bit input stays within range; float follows the same
    // arithmetic without truncation.
    const std::vector<int32_t> top(4000, std::numeric_limits<int32_t>::max());
    const auto y = Resample(ResampleConvert(), top, Mono(kLinear, 32, 8000),
                            Mono(kLinear, 32, 16000), {1000}, 1000);
    ASSERT_EQ(y.size(), 8000u);
    for (double v : y) {
        ASSERT_LE(v, 2147483647.0);
    }
    EXPECT_GT(y[4000], 0.9999 * 2147483647.0);

    const std::vector<int16_t> tone = Tone(4000, 440.0, 16000, 10000.0);
    std::vector<float> f(tone.begin(), tone.end());
    const auto a = Resample(ResampleConvert(), tone, Mono(kLinear, 16, 16000),
                            Mono(kLinear, 16, 11025), {700}, 1000);
    const auto b = Resample(ResampleConvert(), f, Mono(kFloat, 32, 16000), Mono(kFloat, 32, 11025),
                            {700}, 1000);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_NEAR(a[i], b[i], 1.0) << i;
    }
}

TEST(ResampleConvert, FewerThanMInputsWaitForMore) {
    auto r = ResampleConvert().Clone();
    uint32_t outMax = 0;
    ASSERT_TRUE(r->Prepare(Mono(kLinear, 16, 44100), Mono(kLinear, 16, 16000), 1000, outMax));
    std::vector<int16_t> x(440, 1000), y(outMax);
    uint32_t produced = 99;
    ASSERT_TRUE(r->Convert(x.data(), 440, y.data(), produced));
    EXPECT_EQ(produced, 0u);
    // 880 samples: one period of 441 inputs, whose 160 outputs begin with
    // the filter's delay; 439 are kept.
    ASSERT_TRUE(r->Convert(x.data(), 440, y.data(), produced));
    EXPECT_EQ(produced, 160 - 49u);
    uint64_t total = produced;
    do {
        ASSERT_TRUE(r->Finish(y.data(), produced));
        total += produced;
    } while (produced > 0);
    EXPECT_EQ(total, 880u * 160 / 441);
    EXPECT_FALSE(r->Convert(x.data(), 1, y.data(), produced)) << "unprepared after the run";
}

TEST(ResampleConvert, CloneKeepsTheDesign) {
    ResampleConvert r;
    r.SetPassFactor(0.8);
    r.SetStopFactor(0.95);
    r.SetRippleDb(0.01);
    r.SetAttenuationDb(60.0);
    const auto copy = r.Clone();
    const auto* c = dynamic_cast<const ResampleConvert*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetPassFactor(), 0.8);
    EXPECT_EQ(c->GetStopFactor(), 0.95);
    EXPECT_EQ(c->GetRippleDb(), 0.01);
    EXPECT_EQ(c->GetAttenuationDb(), 60.0);
    // Through the per-channel wrapper too.
    MultiChannelConvert multi(r);
    const auto multiCopy = multi.Clone();
    uint32_t outMax = 0;
    ASSERT_TRUE(multiCopy->Prepare(Fmt(kLinear, 16, kLE, 2, 44100), Fmt(kLinear, 16, kLE, 2, 16000),
                                   1000, outMax));
    EXPECT_EQ(r.Design(44100, 16000).Count(),
              FIRFilterCoefficients(1, 7056000.0, 6400.0, 7600.0, 0.01, 60.0).Count());
}

// Tones converted from 44.1 kHz to 16 kHz through the selector's automatic
// design keep the level sox's converter gives in the pass band, and tones
// above the new Nyquist frequency are removed as designed.
TEST(ResampleConvert, ToneLevelsAgainstSox) {
    REQUIRE_TOOL("sox");
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        double hz;
        bool passBand;
    };
    const Case cases[] = {
        {"1 kHz", 1000.0, true},
        {"5 kHz", 5000.0, true},
        {"7 kHz", 7000.0, true},
        {"9 kHz (stop band)", 9000.0, false},
        {"12 kHz (stop band)", 12000.0, false},
        {"20 kHz (stop band)", 20000.0, false},
    };
    for (const Case& c : cases) {
        const std::vector<int16_t> x = Tone(44100, c.hz, 44100, 29000.0);
        SoundMemoryStream source(const_cast<int16_t*>(x.data()), 44100, WorkingFormat(1, 44100));
        std::string error;
        const auto memory = ConvertToMemory(source, WorkingFormat(1, 16000), {}, error);
        ASSERT_NE(memory, nullptr) << c.name << ": " << error;
        ASSERT_EQ(memory->GetLength(), 16000u) << c.name;
        const auto* p = reinterpret_cast<const int16_t*>(memory->GetBuffer());
        const std::vector<int16_t> ours(p, p + 16000);

        const std::string raw = dir.File("in.raw");
        testsupport::WriteFileBytes(raw, Bytes(x));
        const std::string ref = dir.File("ref.raw");
        ASSERT_EQ(testsupport::Run("sox -D -t raw -r 44100 -e signed -b 16 -c 1 " + Quote(raw) +
                                   " -t raw " + Quote(ref) + " rate -h 16000 2>/dev/null")
                      .status,
                  0);
        const auto theirs = Values<int16_t>(testsupport::ReadFileBytes(ref));
        ASSERT_GT(theirs.size(), 15000u) << c.name;
        const double oursDb = RmsDb(ours, 1000);
        const double theirsDb = RmsDb(theirs, 1000);
        if (c.passBand) {
            EXPECT_NEAR(oursDb, theirsDb, 0.1) << c.name;
        } else {
            // A -1.1 dBFS tone, 80 dB down, is close to the truncation noise.
            EXPECT_LT(oursDb, -1.1 - 75.0) << c.name;
        }
    }
}

// The limit on the phase table is checked against the table Prepare
// allocates, its padding included: a pair whose unpadded table would fit but
// whose allocation would not is refused.
TEST(ResampleConvert, PhaseTableLimitCountsWhatIsAllocated) {
    const ResampleConvert design;
    struct Pair {
        uint32_t in, out;
    };
    for (const Pair& p : {Pair{44100, 16000}, Pair{8000, 11025}, Pair{48000, 44100}}) {
        auto c = design.Clone();
        uint32_t outMax = 0;
        ASSERT_TRUE(c->Prepare(Mono(kLinear, 16, p.in), Mono(kLinear, 16, p.out), 1000, outMax));
        EXPECT_EQ(static_cast<ResampleConvert&>(*c).GetPhaseTableBytes(),
                  design.PhaseTableBytes(p.in, p.out))
            << p.in << " to " << p.out;
    }
    // Near the limit, with 8000 Hz in: about 101 taps per phase, padded to
    // 128, for L of 65537 or 131073.
    int refusedByPadding = 0;
    for (uint32_t out : {65537u, 65539u, 131073u, 131077u}) {
        const uint64_t bytes = design.PhaseTableBytes(8000, out);
        const uint64_t L = out / std::gcd(8000u, out);
        const uint64_t taps = (static_cast<uint64_t>(FIRFilterCoefficients::EstimateLength(
                                   8000.0 * L, 3600.0, 4000.0, ResampleConvert::kDefaultRippleDb,
                                   ResampleConvert::kDefaultAttenuationDb)) +
                               L - 1) /
                              L;
        const uint64_t padded = (taps + 31) / 32 * 32;
        ASSERT_EQ(bytes % (L * padded), 0u) << out;
        const uint64_t unpadded = L * taps * (bytes / (L * padded));
        EXPECT_EQ(design.DesignProblem(8000, out).empty(),
                  bytes <= ResampleConvert::kMaxPhaseTableBytes)
            << out;
        if (bytes > ResampleConvert::kMaxPhaseTableBytes &&
            unpadded <= ResampleConvert::kMaxPhaseTableBytes) {
            ++refusedByPadding;
        }
    }
    EXPECT_GE(refusedByPadding, 1);
}
