#include "Engine/Wave/WaveOperations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Engine/Wave/EditLimits.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveEditor.h"
#include "Engine/Wave/WaveObject.h"
#include "Platform/Dsp/NumpyOracle.h"

namespace {

using Samples = std::vector<int16_t>;
constexpr uint32_t kRate = 8000;
constexpr uint32_t kFrames = 240;
constexpr double kPi = 3.141592653589793;

// Two tones near full scale with a few samples at the limits, so the
// arithmetic cases overload.
Samples LeftFixture() {
    Samples s(kFrames);
    for (uint32_t i = 0; i < kFrames; ++i) {
        const double v = 20000.0 * std::sin(2 * kPi * 440.0 * i / kRate) +
                         9000.0 * std::sin(2 * kPi * 2900.0 * i / kRate + 1.0);
        s[i] = static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
    }
    s[17] = 32767;
    s[18] = -32768;
    return s;
}

Samples RightFixture() {
    Samples s(kFrames);
    for (uint32_t i = 0; i < kFrames; ++i) {
        s[i] = static_cast<int16_t>(-12000.0 * std::cos(2 * kPi * 250.0 * i / kRate) +
                                    ((i * 7919) % 2001) - 1000);
    }
    return s;
}

void Fill(Wave& wave, const Samples& left, const Samples* right) {
    const uint16_t channels = right != nullptr ? 2 : 1;
    wave.NewSound(WorkingFormat(channels, kRate));
    wave.GetData().InsertSilence(0, 0, static_cast<uint32_t>(left.size()));
    auto* s =
        reinterpret_cast<int16_t*>(static_cast<WaveEditableObject&>(wave.GetData()).Samples());
    for (size_t i = 0; i < left.size(); ++i) {
        s[i * channels] = left[i];
        if (right != nullptr) {
            s[i * 2 + 1] = (*right)[i];
        }
    }
}

Samples Channel(Wave& wave, int channel) {
    auto stream = wave.GetData().OpenReadStream(Scope(0, wave.FrameCount()), channel);
    Samples out(size_t{stream->GetLength()} * stream->GetFormat().GetChannels());
    int32_t got = 0;
    stream->Read(out.data(), stream->GetLength(), &got);
    return out;
}

struct OperationCase {
    const char* name;
    EditOperation operation;
    EditParams params;
    int tolerance;  // in units of the last place, for sums whose order may differ
};

EditParams With(void (*set)(EditParams&)) {
    EditParams p;
    set(p);
    return p;
}

const OperationCase kOperations[] = {
    {"fade-in", EditOperation::FadeIn, {}, 0},
    {"fade-out", EditOperation::FadeOut, {}, 0},
    {"taper-linear", EditOperation::Taper, With([](EditParams& p) {
         p = {.taperFunction = "Linear",
              .startFactor = 0.2,
              .endFactor = 0.1,
              .topFactor = 1.5,
              .headMs = 5,
              .tailMs = 3};
     }),
     1},
    {"taper-parabola", EditOperation::Taper, With([](EditParams& p) {
         p = {.taperFunction = "Parabola",
              .startFactor = 0.0,
              .endFactor = 0.3,
              .topFactor = 0.8,
              .headMs = 4,
              .tailMs = 6};
     }),
     1},
    {"taper-sine", EditOperation::Taper, With([](EditParams& p) {
         p = {.taperFunction = "Sine",
              .startFactor = 0.0,
              .endFactor = 0.0,
              .topFactor = 1.0,
              .headMs = 5,
              .tailMs = 5};
     }),
     1},
    {"taper-sinc", EditOperation::Taper, With([](EditParams& p) {
         p = {.taperFunction = "Sinc",
              .startFactor = 1.0,
              .endFactor = 1.0,
              .topFactor = 0.5,
              .headMs = 2,
              .tailMs = 2};
     }),
     1},
    {"add", EditOperation::Add, With([](EditParams& p) { p.constant = 1000; }), 0},
    {"subtract", EditOperation::Subtract, With([](EditParams& p) { p.constant = 2500; }), 0},
    {"multiply", EditOperation::Multiply, With([](EditParams& p) { p.factor = 1.375; }), 0},
    {"divide", EditOperation::Divide, With([](EditParams& p) { p.factor = 0.7; }), 0},
    {"reverse", EditOperation::Reverse, {}, 0},
    {"silence", EditOperation::Silence, {}, 0},
    {"normalize", EditOperation::Normalize, With([](EditParams& p) { p.percent = 90; }), 0},
    {"rectify", EditOperation::Rectify, {}, 0},
    {"moving-average-hanning-5", EditOperation::MovingAverage,
     With([](EditParams& p) { p = {.window = "HANNING", .width = 5}; }), 1},
    {"moving-average-hamming-4", EditOperation::MovingAverage,
     With([](EditParams& p) { p = {.window = "HAMMING", .width = 4}; }), 1},
    {"moving-average-rectangular-7", EditOperation::MovingAverage,
     With([](EditParams& p) { p = {.window = "RECTANGULAR", .width = 7}; }), 1},
    {"moving-average-blackman-9", EditOperation::MovingAverage,
     With([](EditParams& p) { p = {.window = "BLACKMAN", .width = 9}; }), 1},
    {"moving-average-bartlett-6", EditOperation::MovingAverage,
     With([](EditParams& p) { p = {.window = "BARTLETT", .width = 6}; }), 1},
    {"moving-average-sinc-11", EditOperation::MovingAverage,
     With([](EditParams& p) { p = {.window = "SINC", .width = 11}; }), 1},
    {"moving-average-hanning-2", EditOperation::MovingAverage,
     With([](EditParams& p) { p = {.window = "HANNING", .width = 2}; }), 1},
    // 37 taps, summed directly.
    {"lowpass", EditOperation::Lowpass, With([](EditParams& p) {
         p = {.cutoffHz = 1500, .edgeHz = 1000, .rippleDb = 3, .gainDb = 40};
     }),
     1},
    // 291 taps, through the FFT.
    {"highpass", EditOperation::Highpass, With([](EditParams& p) {
         p = {.cutoffHz = 1100, .edgeHz = 1000, .rippleDb = 1, .gainDb = 60};
     }),
     1},
    {"pre-emphasis", EditOperation::PreEmphasis, With([](EditParams& p) { p.factor = 0.97; }), 0},
    {"de-emphasis", EditOperation::DeEmphasis, With([](EditParams& p) { p.factor = 0.9; }), 0},
    {"de-emphasis-1.00", EditOperation::DeEmphasis, With([](EditParams& p) { p.factor = 1.0; }), 0},
};

// The same operations written from their definitions in numpy: `x` is one
// channel's selection, `rate` the sampling rate, `p` the parameters.
constexpr const char* kNumpyOperations = R"PY(
def store(y):
    return np.clip(np.trunc(y), -32768, 32767)

def ramp(f, a, b, L, x):
    if f.lower() == 'parabola':
        return b + (a - b) * ((x - L) / L) ** 2
    if f == 'Sine':
        return a + np.sin(x * 1.5707963267948966 / L) * (b - a)
    if f == 'Sinc':
        y = x * (np.pi / L)
        with np.errstate(divide='ignore', invalid='ignore'):
            r = a + np.sin(y + np.pi) * (b - a) / (y - np.pi)
        return np.where(x == L, b, r)
    return a + ((b - a) / L) * x

def taper(x, f, s, e, t, H, T):
    n = len(x); y = x.copy()
    h = int(np.trunc(rate * H * 0.001)); k = int(np.trunc(rate * T * 0.001))
    xs = np.arange(min(n, h)); w = ramp(f, s, t, h, xs)
    y[:len(xs)] = np.where(w > 0, store(y[:len(xs)] * w), 0)
    xs = np.arange(min(n, k)); w = ramp(f, e, t, k, xs); idx = n - 1 - xs
    y[idx] = np.where(w > 0, store(y[idx] * w), 0)
    if h + k < n:
        y[h:n - k] = store(y[h:n - k] * t)
    return y

def window(name, N):
    i = np.arange(N)
    if N == 1:
        w = np.ones(1)
    elif name == 'HANNING':
        w = 0.5 - 0.5 * np.cos(2 * np.pi * i / (N - 1))
    elif name == 'HAMMING':
        w = 0.54 - 0.46 * np.cos(2 * np.pi * i / (N - 1))
    elif name == 'BLACKMAN':
        w = np.blackman(N)
    elif name == 'BARTLETT':
        w = np.bartlett(N)
    elif name == 'SINC':
        w = np.sinc(2.0 * i / (N - 1) - 1.0)
    else:
        w = np.ones(N)
    return w / w.sum() if w.sum() != 0 else np.full(N, 1.0 / N)

def average(x, name, N):
    y = np.convolve(x, window(name, N))[N // 2: N // 2 + len(x)]
    return store(y.astype(np.float32).astype(np.float64))

def kaiser_taps(kind, fs, fp, fst, ripple, att):
    rg = 10 ** (ripple / 20); dp = (rg - 1) / (rg + 1); ds = 10 ** (-att / 20)
    A = -20 * np.log10(min(dp, ds))
    D = (A - 7.95) / 14.36 if A > 21 else 0.9222
    N = int(np.ceil(fs / abs(fst - fp) * D + 1)); N += 1 - N % 2
    K = (N - 1) // 2; m = np.arange(N) - K; fc = (fp + fst) / 2
    h = 2 * fc / fs * np.sinc(2 * fc / fs * m)
    if kind == 2:
        h = np.sinc(m) - h
    beta = 0.1102 * (att - 8.7) if att > 50 else (0.5842 * (att - 21) ** 0.4 + 0.07886 * (att - 21) if att > 21 else 0)
    return h * np.kaiser(N, beta)

def fir(x, h):
    K = (len(h) - 1) // 2
    return store(np.convolve(x, h)[K:K + len(x)])

def emphasis(x, a):
    return store(x - a * np.concatenate(([0.0], x[:-1])))

def deemphasis(x, a):
    return store(scipy.signal.lfilter([1.0], [1.0, -a], x))

def normalize(x, percent):
    T = np.trunc(percent * 0.01 * 32767); peak = np.max(np.abs(x))
    return x if peak == 0 or T / peak == 1 else store(x * (T / peak))

rate = 8000
ops = [
    lambda x: store(x * (np.arange(len(x)) * (1.0 / len(x)))),
    lambda x: np.where(1 - np.arange(len(x)) * (1.0 / len(x)) > 0, store(x * (1 - np.arange(len(x)) * (1.0 / len(x)))), 0),
    lambda x: taper(x, 'Linear', 0.2, 0.1, 1.5, 5, 3),
    lambda x: taper(x, 'Parabola', 0.0, 0.3, 0.8, 4, 6),
    lambda x: taper(x, 'Sine', 0.0, 0.0, 1.0, 5, 5),
    lambda x: taper(x, 'Sinc', 1.0, 1.0, 0.5, 2, 2),
    lambda x: store(x + 1000),
    lambda x: store(x - 2500),
    lambda x: store(1.375 * x),
    lambda x: store(x / 0.7),
    lambda x: x[::-1],
    lambda x: np.zeros(len(x)),
    lambda x: normalize(x, 90),
    lambda x: np.maximum(x, 0),
    lambda x: average(x, 'HANNING', 5),
    lambda x: average(x, 'HAMMING', 4),
    lambda x: average(x, 'RECTANGULAR', 7),
    lambda x: average(x, 'BLACKMAN', 9),
    lambda x: average(x, 'BARTLETT', 6),
    lambda x: average(x, 'SINC', 11),
    lambda x: average(x, 'HANNING', 2),
    lambda x: fir(x, kaiser_taps(1, rate, 1500, 1000, 3, 40)),
    lambda x: fir(x, kaiser_taps(2, rate, 1100, 1000, 1, 60)),
    lambda x: emphasis(x, 0.97),
    lambda x: deemphasis(x, 0.9),
    lambda x: deemphasis(x, 1.0),
]
out = np.concatenate([op(x) for op in ops for x in inputs])
)PY";

// How the document is laid out and which part of it the operation works on.
struct Layout {
    const char* name;
    bool stereo;
    int activeChannel;
    uint32_t selectionStart, selectionLength;  // length 0: the whole sound
};

const Layout kLayouts[] = {
    {"mono, empty selection", false, 0, 0, 0},
    {"stereo, left", true, 1, 0, 0},
    {"stereo, right", true, 2, 0, 0},
    {"stereo, both", true, 0, 0, 0},
    {"mono, selection in the middle", false, 0, 60, 100},
};

bool Near(const Samples& got, const std::vector<double>& want, size_t offset, int tolerance,
          std::string& where) {
    for (size_t i = 0; i < got.size(); ++i) {
        if (std::abs(got[i] - want[offset + i]) > tolerance) {
            where = "sample " + std::to_string(i) + ": " + std::to_string(got[i]) + " instead of " +
                    std::to_string(want[offset + i]);
            return false;
        }
    }
    return true;
}

TEST(WaveOperations, EveryOperationMatchesNumpyOnEveryLayout) {
    REQUIRE_NUMPY();
    const Samples left = LeftFixture();
    const Samples right = RightFixture();
    const Samples middle(left.begin() + 60, left.begin() + 160);
    const auto toDoubles = [](const Samples& s) { return std::vector<double>(s.begin(), s.end()); };
    // One run of the oracle: every operation over the three arrays.
    const std::vector<double> want =
        oracle::Numpy(kNumpyOperations, {toDoubles(left), toDoubles(right), toDoubles(middle)});
    ASSERT_EQ(want.size(), std::size(kOperations) * (2 * kFrames + middle.size()));
    const auto offsetOf = [&](size_t op, int array) {
        size_t offset = op * (2 * kFrames + middle.size());
        return offset + (array >= 1 ? kFrames : 0) + (array >= 2 ? kFrames : 0);
    };

    for (size_t op = 0; op < std::size(kOperations); ++op) {
        const OperationCase& c = kOperations[op];
        for (const Layout& layout : kLayouts) {
            Wave wave;
            TWaveEditor editor(wave);
            Fill(wave, left, layout.stereo ? &right : nullptr);
            wave.SetActiveChannel(layout.activeChannel);
            wave.SelectionScope().Assign(Scope(layout.selectionStart, layout.selectionLength));
            const std::string label = std::string(c.name) + ", " + layout.name;
            ASSERT_TRUE(ApplyEditOperation(wave, c.operation, c.params))
                << label << ": " << wave.GetErrorText();
            std::string where;
            if (!layout.stereo) {
                const Samples got = Channel(wave, 0);
                if (layout.selectionLength == 0) {
                    EXPECT_EQ(wave.SelectionScope().GetLength(), kFrames) << label;
                    EXPECT_TRUE(Near(got, want, offsetOf(op, 0), c.tolerance, where))
                        << label << ", " << where;
                } else {
                    const Samples inside(got.begin() + 60, got.begin() + 160);
                    EXPECT_TRUE(Near(inside, want, offsetOf(op, 2), c.tolerance, where))
                        << label << ", " << where;
                    EXPECT_TRUE(std::equal(got.begin(), got.begin() + 60, left.begin()) &&
                                std::equal(got.begin() + 160, got.end(), left.begin() + 160))
                        << label << ": samples outside the selection changed";
                }
            } else {
                const Samples gotLeft = Channel(wave, 1);
                const Samples gotRight = Channel(wave, 2);
                if (layout.activeChannel == 2) {
                    EXPECT_EQ(gotLeft, left) << label << ": the left channel changed";
                } else {
                    EXPECT_TRUE(Near(gotLeft, want, offsetOf(op, 0), c.tolerance, where))
                        << label << ", left " << where;
                }
                if (layout.activeChannel == 1) {
                    EXPECT_EQ(gotRight, right) << label << ": the right channel changed";
                } else {
                    EXPECT_TRUE(Near(gotRight, want, offsetOf(op, 1), c.tolerance, where))
                        << label << ", right " << where;
                }
                EXPECT_EQ(wave.GetActiveChannel(), layout.activeChannel) << label;
            }
            EXPECT_TRUE(wave.IsModified()) << label;
            // One bracket, one snapshot: a single undo brings the sound back.
            ASSERT_TRUE(editor.Undo()) << label;
            EXPECT_EQ(Channel(wave, layout.stereo ? 1 : 0), left) << label << ": after undo";
            EXPECT_FALSE(editor.CanUndo()) << label;
        }
    }
}

// Parameters an operation cannot use are refused with the dialog's message
// before anything changes: no snapshot, not modified.
TEST(WaveOperations, UnusableParametersChangeNothing) {
    struct Case {
        const char* name;
        EditOperation operation;
        EditParams params;
        const char* message;
    };
    const Case kCases[] = {
        {"divide by 0", EditOperation::Divide, With([](EditParams& p) { p.factor = 0.0; }),
         EditLimits::k17DivideByZero},
        {"equal cutoff and edge", EditOperation::Lowpass,
         With([](EditParams& p) { p = {.cutoffHz = 1000, .edgeHz = 1000}; }),
         EditLimits::k19SameFrequency},
        {"cutoff above the Nyquist frequency", EditOperation::Highpass,
         With([](EditParams& p) { p = {.cutoffHz = 4001, .edgeHz = 1000}; }),
         EditLimits::kFilterFrequencyRange},
        {"edge below 1 Hz", EditOperation::Lowpass,
         With([](EditParams& p) { p = {.cutoffHz = 1000, .edgeHz = 0.5}; }),
         EditLimits::kFilterFrequencyRange},
    };
    for (const Case& c : kCases) {
        Wave wave;
        const Samples left = LeftFixture();
        Fill(wave, left, nullptr);
        wave.SetModified(false);
        TWaveEditor editor(wave);
        EXPECT_FALSE(ApplyEditOperation(wave, c.operation, c.params)) << c.name;
        EXPECT_EQ(wave.GetErrorText(), c.message) << c.name;
        EXPECT_EQ(Channel(wave, 0), left) << c.name;
        EXPECT_FALSE(wave.IsModified()) << c.name;
        EXPECT_FALSE(editor.CanUndo()) << c.name;
    }
}

TEST(WaveOperations, ACutoffBelowTheEdgeIsSwapped) {
    double cutoff = 1000, edge = 2000;
    EXPECT_EQ(EditLimits::CheckFilterEdges(cutoff, edge, 8000), nullptr);
    EXPECT_EQ(cutoff, 2000);
    EXPECT_EQ(edge, 1000);
}

TEST(WaveOperations, ReadOnlyDocumentsAreRefused) {
    Wave wave;
    Fill(wave, LeftFixture(), nullptr);
    wave.SetReadOnly(true);
    EXPECT_FALSE(ApplyEditOperation(wave, EditOperation::Reverse, {}));
    EXPECT_EQ(Channel(wave, 0), LeftFixture());
}

TEST(WaveOperations, AnEmptySoundIsLeftAlone) {
    Wave wave;
    wave.NewSound(WorkingFormat(1, kRate));
    EXPECT_TRUE(ApplyEditOperation(wave, EditOperation::FadeIn, {}));
    EXPECT_EQ(wave.FrameCount(), 0u);
}

// Undoing a conversion of the sampling rate brings back the samples, the
// rate, the selection and the displayed range, and tells the owner so it
// can put the marks back.
TEST(WaveOperations, UndoingAResamplingRestoresTheScopesAndTellsTheOwner) {
    Wave wave;
    const Samples left = LeftFixture();
    const Samples right = RightFixture();
    Fill(wave, left, &right);
    wave.SelectionScope().Assign(Scope(40, 100));
    wave.DisplayScope().Assign(Scope(20, 200));
    TWaveEditor editor(wave);
    std::vector<std::pair<uint32_t, uint32_t>> told;
    editor.SetRateRestoredHook([&](uint32_t from, uint32_t to) { told.emplace_back(from, to); });
    ASSERT_TRUE(ResampleWave(wave, 16000, 80.0, 0.01, 60.0)) << wave.GetErrorText();
    EXPECT_EQ(wave.GetWorkingFormat().GetSamplingRate(), 16000u);
    EXPECT_EQ(wave.GetFileFormat().GetSamplingRate(), 16000u);
    EXPECT_EQ(wave.FrameCount(), 2 * kFrames);
    EXPECT_TRUE(wave.SelectionScope().Equals(Scope(80, 200)));
    EXPECT_TRUE(wave.DisplayScope().Equals(Scope(40, 400)));
    EXPECT_TRUE(told.empty());

    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(wave.GetWorkingFormat().GetSamplingRate(), kRate);
    EXPECT_EQ(Channel(wave, 1), left);
    EXPECT_EQ(Channel(wave, 2), right);
    EXPECT_TRUE(wave.SelectionScope().Equals(Scope(40, 100)));
    EXPECT_TRUE(wave.DisplayScope().Equals(Scope(20, 200)));
    EXPECT_EQ(told, (std::vector<std::pair<uint32_t, uint32_t>>{{16000, kRate}}));

    // An ordinary edit's undo leaves the selection where it is, as before.
    ASSERT_TRUE(ApplyEditOperation(wave, EditOperation::Reverse, {}));
    wave.SelectionScope().Assign(Scope(1, 2));
    ASSERT_TRUE(editor.Undo());
    EXPECT_TRUE(wave.SelectionScope().Equals(Scope(1, 2)));
    EXPECT_EQ(told.size(), 1u);
}

TEST(WaveOperations, AnImpossibleResamplingChangesNothing) {
    Wave wave;
    Fill(wave, LeftFixture(), nullptr);
    wave.SetModified(false);
    EXPECT_FALSE(ResampleWave(wave, kRate, 80.0, 0.01, 60.0));
    EXPECT_FALSE(ResampleWave(wave, 16000, 80.0, 0.0, 60.0));
    EXPECT_FALSE(wave.GetErrorText().empty());
    EXPECT_FALSE(wave.IsModified());
    EXPECT_EQ(Channel(wave, 0), LeftFixture());
}

TEST(WaveOperations, TheNamesOfTheCommandLineRoundTrip) {
    for (const OperationCase& c : kOperations) {
        EditOperation back{};
        ASSERT_TRUE(EditOperationFromName(EditOperationName(c.operation), back)) << c.name;
        EXPECT_EQ(back, c.operation) << c.name;
    }
    EditOperation unused{};
    EXPECT_FALSE(EditOperationFromName("fade", unused));
}

}  // namespace
