#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Analysis/NumericUtil.h"
#include "Engine/Analysis/Window.h"
#include "Platform/Dsp/NumpyOracle.h"

namespace {

struct Shape {
    WindowType type;
    const char* scipyName;
};

constexpr Shape kShapes[] = {
    {WindowType::Hanning, "hann"},      {WindowType::Hamming, "hamming"},
    {WindowType::Blackman, "blackman"}, {WindowType::Bartlett, "bartlett"},
    {WindowType::Sinc, "lanczos"},
};

constexpr size_t kLengths[] = {1, 2, 3, 4, 5, 16, 255, 256, 1024, 2205};

}  // namespace

// Both forms of every window against scipy's symmetric windows.
TEST(Window, ShapesMatchScipy) {
    REQUIRE_NUMPY();
    for (const auto& shape : kShapes) {
        for (size_t N : kLengths) {
            const std::string name = std::string(shape.scipyName) + " N=" + std::to_string(N);
            const auto expected =
                oracle::Numpy("out = scipy.signal.get_window('" + std::string(shape.scipyName) +
                              "', " + std::to_string(N) + ", fftbins=False)");
            ASSERT_EQ(expected.size(), N) << name;
            std::vector<double> filled(N, -7.0);
            ASSERT_TRUE(FillWindow(shape.type, filled.data(), N)) << name;
            for (size_t n = 0; n < N; ++n) {
                ASSERT_NEAR(filled[n], expected[n], 1e-12) << name << " n=" << n;
                // The per-sample form gives the very same coefficients.
                ASSERT_EQ(WindowValue(shape.type, static_cast<int64_t>(n), static_cast<int64_t>(N)),
                          filled[n])
                    << name << " n=" << n;
            }
            EXPECT_EQ(WindowValue(shape.type, -1, static_cast<int64_t>(N)), 0.0) << name;
            EXPECT_EQ(WindowValue(shape.type, static_cast<int64_t>(N), static_cast<int64_t>(N)),
                      0.0)
                << name;
        }
    }
}

TEST(Window, KaiserMatchesScipy) {
    REQUIRE_NUMPY();
    for (double attenuation : {10.0, 21.0, 30.0, 45.0, 50.0, 60.0, 90.0}) {
        for (int64_t N : {1, 2, 7, 64, 301}) {
            const std::string name = "A=" + std::to_string(attenuation) + " N=" + std::to_string(N);
            const auto expected = oracle::Numpy("out = scipy.signal.windows.kaiser(" +
                                                std::to_string(N) + ", scipy.signal.kaiser_beta(" +
                                                std::to_string(attenuation) + "), sym=True)");
            ASSERT_EQ(expected.size(), static_cast<size_t>(N)) << name;
            for (int64_t n = 0; n < N; ++n) {
                // I0 is summed to 19 terms: good to about 1e-11 at these betas.
                ASSERT_NEAR(KaiserValue(n, N, attenuation), expected[n], 1e-10)
                    << name << " n=" << n;
            }
        }
    }
}

TEST(Window, EdgeCases) {
    struct Case {
        const char* name;
        WindowType type;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"Bartlett N=5", WindowType::Bartlett, {0, 0.5, 1, 0.5, 0}},
        {"Bartlett N=4", WindowType::Bartlett, {0, 2.0 / 3, 2.0 / 3, 0}},
        {"Hann N=1", WindowType::Hanning, {1}},
        {"Sinc N=1", WindowType::Sinc, {1}},
        {"Bartlett N=1", WindowType::Bartlett, {1}},
    };
    for (const auto& c : cases) {
        const auto N = static_cast<int64_t>(c.expected.size());
        for (int64_t n = 0; n < N; ++n) {
            EXPECT_NEAR(WindowValue(c.type, n, N), c.expected[n], 1e-15) << c.name << " " << n;
        }
    }
    // Sinc of odd length peaks at exactly 1; its ends are sin(-pi)/(-pi).
    EXPECT_EQ(WindowValue(WindowType::Sinc, 5, 11), 1.0);
    EXPECT_NEAR(WindowValue(WindowType::Sinc, 0, 11), 0.0, 1e-15);
    for (int64_t N : {2, 3, 4, 7, 100}) {
        for (int64_t n = 0; n < N; ++n) {
            EXPECT_GE(WindowValue(WindowType::Bartlett, n, N), 0.0) << N << " " << n;
        }
    }
    for (int64_t n = 0; n < 9; ++n) {
        EXPECT_EQ(KaiserValue(n, 9, 20.0), 1.0) << n;
    }
    EXPECT_EQ(WindowValue(WindowType::Rectangular, 0, 4), 0.0);
    double buffer[3] = {5, 5, 5};
    EXPECT_FALSE(FillWindow(WindowType::Rectangular, buffer, 3));
    EXPECT_FALSE(FillWindow(static_cast<WindowType>(9), buffer, 3));
    EXPECT_EQ(buffer[0], 5.0);
}

TEST(Window, NormalisedWindowsSumToOneAndStayFinite) {
    const WindowType types[] = {WindowType::Rectangular, WindowType::Hanning,  WindowType::Hamming,
                                WindowType::Blackman,    WindowType::Bartlett, WindowType::Sinc};
    for (WindowType type : types) {
        for (size_t N : {1u, 2u, 3u, 5u, 64u, 32767u}) {
            const std::string name = std::string(WindowTypeName(type)) + " N=" + std::to_string(N);
            std::vector<double> w(N);
            ASSERT_TRUE(FillNormalisedWindow(type, N, w.data())) << name;
            double sum = 0.0;
            for (double v : w) {
                ASSERT_TRUE(std::isfinite(v)) << name;
                sum += v;
            }
            EXPECT_NEAR(sum, 1.0, 1e-12) << name;
        }
    }
    // Two-point Hann and Bartlett weigh nothing: they become a plain average.
    for (WindowType type : {WindowType::Hanning, WindowType::Bartlett}) {
        double w[2];
        ASSERT_TRUE(FillNormalisedWindow(type, 2, w));
        EXPECT_EQ(w[0], 0.5);
        EXPECT_EQ(w[1], 0.5);
    }
    double w[1];
    ASSERT_TRUE(FillNormalisedWindow(WindowType::Hamming, 1, w));
    EXPECT_EQ(w[0], 1.0);
}

TEST(Window, NamesAreComparedExactly) {
    struct Case {
        const char* name;
        WindowType type;
    };
    const Case cases[] = {
        {"RECTANGULAR", WindowType::Rectangular}, {"HANNING", WindowType::Hanning},
        {"HAMMING", WindowType::Hamming},         {"BLACKMAN", WindowType::Blackman},
        {"BARTLETT", WindowType::Bartlett},       {"SINC", WindowType::Sinc},
        {"hamming", WindowType::Rectangular},     {"HANN", WindowType::Rectangular},
        {"Sinc", WindowType::Rectangular},        {"", WindowType::Rectangular},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameToWindowType(c.name), c.type) << '"' << c.name << '"';
    }
}

TEST(NumericUtil, PreEmphasis) {
    struct Case {
        const char* name;
        std::vector<double> in;
        double coefficient;
        std::vector<double> out;
    };
    const Case cases[] = {
        {"0.98 on ones", {1, 1, 1}, 0.98, {1, 1 - 0.98, 1 - 0.98}},
        {"zero copies", {3, -2, 5}, 0.0, {3, -2, 5}},
        {"ramp", {1, 2, 3, 4}, 0.5, {1, 1.5, 2, 2.5}},
    };
    for (const auto& c : cases) {
        std::vector<double> separate(c.in.size());
        PreEmphasis(c.in.data(), separate.data(), c.coefficient, c.in.size());
        std::vector<double> inPlace = c.in;
        PreEmphasis(inPlace.data(), inPlace.data(), c.coefficient, inPlace.size());
        for (size_t i = 0; i < c.out.size(); ++i) {
            EXPECT_NEAR(separate[i], c.out[i], 1e-15) << c.name << " " << i;
            EXPECT_NEAR(inPlace[i], c.out[i], 1e-15) << c.name << " in place " << i;
        }
    }
}

TEST(NumericUtil, RoundingGcdSinc) {
    struct RoundCase {
        double x;
        double expected;
    };
    for (const auto& c : {RoundCase{-1.5, -2}, RoundCase{-1.2, -1}, RoundCase{2.5, 3},
                          RoundCase{0.49, 0}, RoundCase{-0.5, -1}}) {
        EXPECT_EQ(RoundHalfAway(c.x), c.expected) << c.x;
    }
    EXPECT_EQ(RoundTo(-0.125, 2), -0.13);
    EXPECT_EQ(RoundTo(0.125, 2), 0.13);
    EXPECT_EQ(RoundTo(2.5, 0), 3.0);
    EXPECT_EQ(RoundTo(1234.5, -2), 1200.0);
    EXPECT_EQ(Gcd(44100, 16000), 100);
    EXPECT_EQ(Gcd(7, 0), 7);
    EXPECT_EQ(Gcd(48000, 11025), 75);
    EXPECT_EQ(Sinc(0.0), 1.0);
    EXPECT_NEAR(Sinc(M_PI / 2), 2 / M_PI, 1e-15);
}
