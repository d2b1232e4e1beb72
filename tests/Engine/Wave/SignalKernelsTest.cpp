#include "Engine/Wave/SignalKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "Engine/Analysis/Window.h"

using namespace SignalKernel;

namespace {

using Samples = std::vector<int16_t>;

// The small cases the operations have always been described by, bit-exact.
TEST(SignalKernels, KnownSmallCases) {
    struct Case {
        const char* name;
        Samples in;
        void (*run)(Samples&);
        Samples expected;
    };
    const Case kCases[] = {
        {"fade in",
         {1000, 1000, 1000, 1000},
         [](Samples& s) { FadeIn(s.data(), 4); },
         {0, 250, 500, 750}},
        {"fade out",
         {1000, 1000, 1000, 1000},
         [](Samples& s) { FadeOut(s.data(), 4); },
         {1000, 750, 500, 250}},
        {"normalise a peak of 16384",
         {16384, 8000, -100},
         [](Samples& s) { Normalize(s.data(), 3, 32767); },
         {32767, 15999, -199}},
        {"normalise silence",
         {0, 0, 0},
         [](Samples& s) { Normalize(s.data(), 3, 32767); },
         {0, 0, 0}},
        {"normalise counts -32768 as 32768",
         {-32768, 16384},
         [](Samples& s) { Normalize(s.data(), 2, 16384); },
         {-16384, 8192}},
        {"pre-emphasis 0.5",
         {100, 100, 100},
         [](Samples& s) { PreEmphasis(s.data(), 3, 0.5); },
         {100, 50, 50}},
        {"de-emphasis 0.5",
         {100, 0, 0},
         [](Samples& s) { DeEmphasis(s.data(), 3, 0.5); },
         {100, 50, 25}},
        {"rectify", {-5, 0, 7, -32768}, [](Samples& s) { Rectify(s.data(), 4); }, {0, 0, 7, 0}},
        {"reverse", {1, 2, 3, 4, 5}, [](Samples& s) { Reverse(s.data(), 5); }, {5, 4, 3, 2, 1}},
        {"silence", {1, -2, 3}, [](Samples& s) { Silence(s.data(), 3); }, {0, 0, 0}},
        {"divide truncates toward zero",
         {7, -7},
         [](Samples& s) { Divide(s.data(), 2, 2.0); },
         {3, -3}},
        {"moving average of 1 point is the identity",
         {5, -9, 32767},
         [](Samples& s) { MovingAverage(s.data(), 3, "HANNING", 1); },
         {5, -9, 32767}},
        {"rectangular average of 3",
         {300, 0, 0, 300},
         [](Samples& s) { MovingAverage(s.data(), 4, "RECTANGULAR", 3); },
         {100, 100, 100, 100}},
    };
    for (const Case& c : kCases) {
        Samples s = c.in;
        c.run(s);
        EXPECT_EQ(s, c.expected) << c.name;
    }
}

// Results beyond 16 bits clip at full scale with their own sign; before,
// the low 16 bits were stored and 32000 + 1000 became -32536.
TEST(SignalKernels, OverloadsSaturateInsteadOfWrapping) {
    struct Case {
        const char* name;
        Samples in;
        void (*run)(Samples&);
        Samples expected;
    };
    const Case kCases[] = {
        {"add",
         {32000, -32000, 100},
         [](Samples& s) { Add(s.data(), 3, 1000); },
         {32767, -31000, 1100}},
        {"subtract",
         {-32000, 32000},
         [](Samples& s) { Subtract(s.data(), 2, 32767); },
         {-32768, -767}},
        {"multiply",
         {20000, -20000, 3},
         [](Samples& s) { Multiply(s.data(), 3, 10.0); },
         {32767, -32768, 30}},
        {"divide by a small factor",
         {20000, -20000},
         [](Samples& s) { Divide(s.data(), 2, 0.001); },
         {32767, -32768}},
        {"taper top factor above 1",
         {30000, -30000, 30000, -30000},
         [](Samples& s) {
             Taper(s.data(), 4, {"Linear", 1.0, 1.0, 10.0, 0, 0});
         },
         {32767, -32768, 32767, -32768}},
        {"pre-emphasis of an alternating full-scale signal",
         {32767, -32768, 32767},
         [](Samples& s) { PreEmphasis(s.data(), 3, 1.0); },
         {32767, -32768, 32767}},
        {"de-emphasis of 1.00 stays bounded", Samples(50000, 30000),
         [](Samples& s) { DeEmphasis(s.data(), 50000, 1.0); },
         [] {
             Samples e(50000, 32767);
             e[0] = 30000;
             return e;
         }()},
        {"de-emphasis of 1.00 on negative samples",
         {-20000, -20000, -20000},
         [](Samples& s) { DeEmphasis(s.data(), 3, 1.0); },
         {-20000, -32768, -32768}},
    };
    for (const Case& c : kCases) {
        Samples s = c.in;
        c.run(s);
        EXPECT_EQ(s, c.expected) << c.name;
    }
    EXPECT_EQ(Store(1e300), 32767);
    EXPECT_EQ(Store(-1e300), -32768);
    EXPECT_EQ(Store(std::nan("")), 0);
    EXPECT_EQ(Store(int64_t{1} << 40), 32767);
}

TEST(SignalKernels, DivideByZeroLeavesTheSamplesAsTheyWere) {
    Samples s{1, 2, 3};
    EXPECT_FALSE(Divide(s.data(), 3, 0.0));
    EXPECT_EQ(s, (Samples{1, 2, 3}));
}

// A window of 1 or 2 points, or one whose coefficients sum to 0, still
// gives finite weights: every output stays a weighted mean of its inputs.
TEST(SignalKernels, MovingAverageWeightsAreFiniteForEveryWindowAndShortWidth) {
    for (const char* window :
         {"HANNING", "HAMMING", "RECTANGULAR", "BLACKMAN", "BARTLETT", "SINC"}) {
        for (uint32_t width : {1u, 2u, 3u}) {
            std::vector<double> w(width);
            ASSERT_TRUE(FillNormalisedWindow(NameToWindowType(window), width, w.data()));
            double sum = 0.0;
            for (double v : w) {
                ASSERT_TRUE(std::isfinite(v)) << window << " " << width;
                sum += v;
            }
            EXPECT_NEAR(sum, 1.0, 1e-12) << window << " " << width;
            Samples s(16, 1000);
            ASSERT_TRUE(MovingAverage(s.data(), 16, window, width));
            // Away from the edges a constant stays (within truncation) constant.
            EXPECT_NEAR(s[8], 1000, 1) << window << " " << width;
        }
    }
}

TEST(SignalKernels, MovingAverageStopsWhenCancelledAndKeepsTheSamples) {
    Samples s(200000);
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] = static_cast<int16_t>(i % 1000);
    }
    const Samples before = s;
    std::atomic<bool> cancel{true};
    EXPECT_FALSE(MovingAverage(s.data(), 200000, "HAMMING", 33, &cancel));
    EXPECT_EQ(s, before);
    EXPECT_FALSE(MovingAverage(s.data(), 3, "HAMMING", 0));
}

TEST(SignalKernels, TaperRampsMeetTheirEndPoints) {
    struct Case {
        const char* function;
        double atHalf;  // the ramp from 1 to 0 over L = 8 at x = 4
    };
    const Case kCases[] = {
        {"Linear", 0.5},
        {"parabola", 0.25},  // any case
        {"Sine", 1.0 - std::sin(3.141592653589793 / 4.0)},
        {"Sinc", 1.0 - 2.0 / 3.141592653589793},
        {"Unknown", 0.5},
    };
    for (const Case& c : kCases) {
        EXPECT_NEAR(TaperRamp(c.function, 1.0, 0.0, 8.0, 0.0), 1.0, 1e-12) << c.function;
        EXPECT_NEAR(TaperRamp(c.function, 1.0, 0.0, 8.0, 8.0), 0.0, 1e-12) << c.function;
        EXPECT_NEAR(TaperRamp(c.function, 1.0, 0.0, 8.0, 4.0), c.atHalf, 1e-12) << c.function;
    }
}

// Head and tail longer than the array together: the overlap gets both
// ramps and no middle part is scaled.
TEST(SignalKernels, OverlappingTaperProcessesTheOverlapTwice) {
    Samples s(6, 1000);
    Taper(s.data(), 6, {"Linear", 0.0, 0.0, 1.0, 4, 4});
    // Head w = x / 4 on samples 0..3, then the tail w = x / 4 on samples
    // 5, 4, 3, 2: samples 2 and 3 are scaled by both.
    EXPECT_EQ(s, (Samples{0, 250, 375, 375, 250, 0}));
}

// Long arrays are split into blocks over the worker pool; the result must
// be the plain serial definition, also for one channel of interleaved
// stereo (stride 2) with the other channel untouched.
TEST(SignalKernels, LongArraysSplitAcrossThePoolGiveTheSerialResult) {
    const uint32_t n = 700001;  // several blocks and a ragged end
    Samples x(n);
    uint32_t seed = 12345;
    for (uint32_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        x[i] = static_cast<int16_t>((seed >> 8) & 0xffff);
    }
    const auto serial = [](const char* name, const Samples& v) {
        const size_t count = v.size();
        Samples e(count);
        const std::string op = name;
        int32_t peak = 0;
        for (int16_t s : v) {
            peak = std::max(peak, std::abs(int32_t{s}));
        }
        double running = 0.0;
        std::vector<double> w(5);
        FillNormalisedWindow(WindowType::Hamming, 5, w.data());
        for (size_t i = 0; i < count; ++i) {
            double y = 0.0;
            if (op == "fade-in") {
                y = v[i] * (i * (1.0 / count));
            } else if (op == "multiply") {
                y = v[i] * 1.7;
            } else if (op == "pre-emphasis") {
                y = v[i] - 0.97 * (i > 0 ? v[i - 1] : 0);
            } else if (op == "normalize") {
                y = v[i] * (30000.0 / peak);
            } else if (op == "de-emphasis") {
                running = running + v[i];
                y = running;
            } else if (op == "reverse") {
                y = v[count - 1 - i];
            } else if (op == "moving-average") {
                for (int m = 0; m < 5; ++m) {
                    const int64_t at = static_cast<int64_t>(i) + 2 - m;
                    y += at >= 0 && at < int64_t(count) ? v[size_t(at)] * w[size_t(m)] : 0.0;
                }
                y = static_cast<float>(y);
            }
            e[i] = static_cast<int16_t>(std::clamp(std::trunc(y), -32768.0, 32767.0));
        }
        return e;
    };
    struct Case {
        const char* name;
        void (*run)(int16_t*, uint32_t, uint32_t);
    };
    const Case kCases[] = {
        {"fade-in", [](int16_t* s, uint32_t c, uint32_t st) { FadeIn(s, c, st); }},
        {"multiply", [](int16_t* s, uint32_t c, uint32_t st) { Multiply(s, c, 1.7, st); }},
        {"pre-emphasis", [](int16_t* s, uint32_t c, uint32_t st) { PreEmphasis(s, c, 0.97, st); }},
        {"normalize", [](int16_t* s, uint32_t c, uint32_t st) { Normalize(s, c, 30000, st); }},
        {"reverse", [](int16_t* s, uint32_t c, uint32_t st) { Reverse(s, c, st); }},
        // With a factor of 1 the carried sums are whole numbers, exact in
        // double, so the split run equals the serial one bit for bit.
        {"de-emphasis", [](int16_t* s, uint32_t c, uint32_t st) { DeEmphasis(s, c, 1.0, st); }},
        {"moving-average", [](int16_t* s, uint32_t c,
                              uint32_t st) { MovingAverage(s, c, "HAMMING", 5, nullptr, st); }},
    };
    for (const Case& c : kCases) {
        const Samples want = serial(c.name, x);
        Samples mono = x;
        c.run(mono.data(), n, 1);
        EXPECT_EQ(mono, want) << c.name << ", mono";
        Samples stereo(2 * size_t{n});
        for (uint32_t i = 0; i < n; ++i) {
            stereo[2 * i] = static_cast<int16_t>(i);
            stereo[2 * i + 1] = x[i];
        }
        c.run(stereo.data() + 1, n, 2);
        bool same = true, otherKept = true;
        for (uint32_t i = 0; i < n; ++i) {
            same = same && stereo[2 * i + 1] == want[i];
            otherKept = otherKept && stereo[2 * i] == static_cast<int16_t>(i);
        }
        EXPECT_TRUE(same) << c.name << ", right channel of stereo";
        EXPECT_TRUE(otherKept) << c.name << ", left channel changed";
    }
}

}  // namespace
