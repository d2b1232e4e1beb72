#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/Convert/FIRFilter.h"
#include "Engine/Wave/FilterKernels.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"
#include "Engine/Wave/WaveOperations.h"
#include "Platform/Dsp/NumpyOracle.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kRate = 16000;

// The gain of the kernel at a frequency, in dB, from the RMS of a filtered
// tone over its middle half (away from the zeros outside the array).
double MeasuredGainDb(bool lowpass, const FilterKernelParams& p, double hz) {
    const uint32_t n = 32000;
    std::vector<int16_t> s(n);
    std::vector<double> x(n);
    for (uint32_t i = 0; i < n; ++i) {
        x[i] = 20000.0 * std::sin(2.0 * kPi * hz * i / kRate);
        s[i] = static_cast<int16_t>(x[i]);
    }
    if (!(lowpass ? FilterLowpass(s.data(), n, p) : FilterHighpass(s.data(), n, p))) {
        return std::nan("");
    }
    double in = 0.0, out = 0.0;
    for (uint32_t i = n / 4; i < 3 * n / 4; ++i) {
        in += x[i] * x[i];
        out += static_cast<double>(s[i]) * s[i];
    }
    return 10.0 * std::log10((out + 1e-9) / in);
}

// The response of the editor's filters, measured with tones, against scipy's
// freqz of the same Kaiser design computed in numpy: the dialog's defaults
// (2000 and 1000 Hz, 3 dB ripple, 60 dB gain) and a sharper pair.
TEST(FilterResponse, KernelsFollowFreqzOfTheSameTaps) {
    REQUIRE_NUMPY();
    struct Case {
        const char* name;
        bool lowpass;
        FilterKernelParams params;
    };
    const Case kCases[] = {
        {"low-pass defaults", true, {kRate, 2000.0, 1000.0, 3.0, 60.0}},
        {"high-pass defaults", false, {kRate, 2000.0, 1000.0, 3.0, 60.0}},
        {"sharp low-pass", true, {kRate, 3000.0, 3200.0, 0.1, 80.0}},
    };
    const std::vector<double> tones = {100, 400, 900, 1500, 1900, 2500, 3100, 3400, 5000, 7000};
    for (const Case& c : kCases) {
        const FilterKernelParams& p = c.params;
        const std::vector<double> want = oracle::Numpy(
            R"PY(
fs, fp, fst, ripple, att, kind = inputs[0]
rg = 10 ** (ripple / 20); dp = (rg - 1) / (rg + 1); ds = 10 ** (-att / 20)
A = -20 * np.log10(min(dp, ds))
D = (A - 7.95) / 14.36 if A > 21 else 0.9222
N = int(np.ceil(fs / abs(fst - fp) * D + 1)); N += 1 - N % 2
m = np.arange(N) - (N - 1) // 2; fc = (fp + fst) / 2
h = 2 * fc / fs * np.sinc(2 * fc / fs * m)
if kind == 2:
    h = np.sinc(m) - h
beta = 0.1102 * (att - 8.7) if att > 50 else (0.5842 * (att - 21) ** 0.4 + 0.07886 * (att - 21) if att > 21 else 0)
h = h * np.kaiser(N, beta)
w, H = scipy.signal.freqz(h, worN=inputs[1], fs=fs)
out = 20 * np.log10(np.abs(H) + 1e-12)
)PY",
            {{double(p.samplingRate), p.cutoffHz, p.edgeHz, p.rippleDb, p.gainDb,
              c.lowpass ? 1.0 : 2.0},
             tones});
        ASSERT_EQ(want.size(), tones.size()) << c.name;
        for (size_t i = 0; i < tones.size(); ++i) {
            const double got = MeasuredGainDb(c.lowpass, p, tones[i]);
            if (want[i] > -40.0) {
                EXPECT_NEAR(got, want[i], 0.05) << c.name << " at " << tones[i] << " Hz";
            } else {
                // Deep in the stop band the 16-bit output rounds to a few
                // units; it must stay far down.
                EXPECT_LT(got, -40.0) << c.name << " at " << tones[i] << " Hz";
            }
        }
    }
}

// A long array is filtered in segments over the worker pool: the result
// agrees with the plain sum of every tap, and one channel of interleaved
// stereo gives the same as the channel on its own.
TEST(FilterResponse, SegmentedFilteringAgreesWithTheReferenceSum) {
    const uint32_t n = 1200007;
    std::vector<int16_t> x(n);
    for (uint32_t i = 0; i < n; ++i) {
        x[i] = static_cast<int16_t>(12000.0 * std::sin(0.05 * i) + 9000.0 * std::sin(1.3 * i));
    }
    const FilterKernelParams p{kRate, 2000.0, 1000.0, 3.0, 60.0};
    std::vector<int16_t> want(n);
    FIRFilter::ApplyReference(
        FIRFilterCoefficients(FIRFilterCoefficients::LowPass, kRate, 2000.0, 1000.0, 3.0, 60.0), n,
        x.data(), want.data());
    std::vector<int16_t> mono = x;
    ASSERT_TRUE(FilterLowpass(mono.data(), n, p));
    int worst = 0;
    for (uint32_t i = 0; i < n; ++i) {
        worst = std::max(worst, std::abs(mono[i] - want[i]));
    }
    EXPECT_LE(worst, 1);
    std::vector<int16_t> stereo(2 * size_t{n}, 7);
    for (uint32_t i = 0; i < n; ++i) {
        stereo[2 * i] = x[i];
    }
    ASSERT_TRUE(FilterLowpass(stereo.data(), n, p, nullptr, 2));
    bool same = true, otherKept = true;
    for (uint32_t i = 0; i < n; ++i) {
        same = same && stereo[2 * i] == mono[i];
        otherKept = otherKept && stereo[2 * i + 1] == 7;
    }
    EXPECT_TRUE(same);
    EXPECT_TRUE(otherKept);
}

// Esc during a long filter or moving average (the document's cancel, set
// from its progress observer) stops it and leaves the sound as it was.
TEST(FilterResponse, CancellingALongOperationLeavesTheSoundUnchanged) {
    struct Esc {
        Wave* wave;
        int reports = 0;
        void On(ProgressCallbackParams&) {
            ++reports;
            wave->Cancel();
        }
    };
    EditParams wide;
    wide.width = 401;
    const std::pair<EditOperation, EditParams> kCases[] = {
        {EditOperation::Lowpass, EditParams{}},
        {EditOperation::MovingAverage, wide},
    };
    for (const auto& [operation, params] : kCases) {
        Wave wave;
        wave.NewSound(WorkingFormat(2, kRate));
        wave.GetData().InsertSilence(0, 0, 2000000);
        auto* s =
            reinterpret_cast<int16_t*>(static_cast<WaveEditableObject&>(wave.GetData()).Samples());
        for (uint32_t i = 0; i < 4000000; ++i) {
            s[i] = static_cast<int16_t>(i * 31);
        }
        const std::vector<int16_t> before(s, s + 4000000);
        Esc esc{&wave};
        wave.AddProgressObserver(CallbackMethod<Esc, ProgressCallbackParams>(&esc, &Esc::On));
        const char* name = EditOperationName(operation);
        EXPECT_FALSE(ApplyEditOperation(wave, operation, params)) << name;
        EXPECT_EQ(wave.GetErrorText(), "the operation was cancelled") << name;
        EXPECT_GT(esc.reports, 0) << name;
        auto* after =
            reinterpret_cast<int16_t*>(static_cast<WaveEditableObject&>(wave.GetData()).Samples());
        EXPECT_TRUE(std::equal(before.begin(), before.end(), after)) << name;
        wave.RemoveProgressObserver(CallbackMethod<Esc, ProgressCallbackParams>(&esc, &Esc::On));
    }
}

}  // namespace
