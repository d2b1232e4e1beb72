#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Engine/Analysis/Fft.h"
#include "Engine/Analysis/Window.h"
#include "Platform/Dsp/NumpyOracle.h"

// The spectrum convention of the analyses: a windowed frame of L samples
// zero-padded to N, transformed forward, 10*log10 |X[k]|^2 for k < N/2,
// checked against numpy on the same frame.
TEST(Fft, PowerSpectrumDbMatchesNumpy) {
    REQUIRE_NUMPY();
    struct Case {
        uint32_t L;
        uint32_t N;
    };
    for (const auto& c :
         {Case{441, 512}, Case{1024, 1024}, Case{882, 2048}, Case{1100, 4096}, Case{2205, 8192}}) {
        const std::string name = "L=" + std::to_string(c.L) + " N=" + std::to_string(c.N);
        std::mt19937 generator(c.L);
        std::uniform_int_distribution<int> sample(-32768, 32767);
        std::vector<double> frame(c.L);
        for (auto& v : frame)
            v = sample(generator);
        std::vector<double> window(c.L);
        FillWindow(WindowType::Hamming, window.data(), c.L);
        for (uint32_t i = 0; i < c.L; ++i)
            frame[i] *= window[i];

        const auto expected = oracle::Numpy("X = np.fft.fft(inputs[0], " + std::to_string(c.N) +
                                                ")[:" + std::to_string(c.N / 2) +
                                                "]\nout = 10 * np.log10(np.abs(X) ** 2)",
                                            {frame});
        ASSERT_EQ(expected.size(), c.N / 2) << name;

        FFT_nsp fft;
        ASSERT_TRUE(fft.Prepare(c.N));
        FFTComplexArray_nsp array(c.N);
        ASSERT_TRUE(array.IsValid());
        ASSERT_TRUE(array.Load(frame.data(), nullptr, c.L));
        ASSERT_TRUE(fft.Transform(array, FFT_nsp::Forward));
        std::vector<double> db(c.N / 2);
        ASSERT_TRUE(array.PowerDb(db.data(), c.N / 2));
        for (uint32_t k = 0; k < c.N / 2; ++k) {
            ASSERT_NEAR(db[k], expected[k], 1e-9) << name << " bin " << k;
        }
    }
}

// A sine on an exact bin of a rectangular frame: |X[k]| = A N / 2 there.
TEST(Fft, SineOnABinAndTheIgnoredDirection) {
    const uint32_t N = 1024;
    const uint32_t bin = 37;
    std::vector<double> x(N);
    for (uint32_t n = 0; n < N; ++n)
        x[n] = 1000.0 * std::cos(2 * M_PI * bin * n / N);
    FFT_nsp fft;
    ASSERT_TRUE(fft.Prepare(N));
    EXPECT_EQ(fft.GetOrder(), 10u);
    FFTComplexArray_nsp forward(N);
    FFTComplexArray_nsp inverse(N);
    forward.Load(x.data(), nullptr, N);
    inverse.Load(x.data(), nullptr, N);
    fft.Transform(forward, FFT_nsp::Forward);
    fft.Transform(inverse, FFT_nsp::Inverse);  // still the forward transform
    EXPECT_NEAR(forward[bin].re, 1000.0 * N / 2, 1e-6);
    EXPECT_NEAR(forward[N - bin].re, 1000.0 * N / 2, 1e-6);
    for (uint32_t k = 0; k < N; ++k) {
        EXPECT_EQ(forward[k].re, inverse[k].re) << k;
        EXPECT_EQ(forward[k].im, inverse[k].im) << k;
    }
}

TEST(Fft, SilenceGivesTheFiniteFloor) {
    FFT_nsp fft;
    ASSERT_TRUE(fft.Prepare(512));
    FFTComplexArray_nsp array(512);
    std::vector<double> zeros(400, 0.0);
    array.Load(zeros.data(), nullptr, 400);
    fft.Transform(array);
    std::vector<double> db(256);
    array.PowerDb(db.data(), 256);
    for (double v : db) {
        ASSERT_EQ(v, dsp::kZeroPowerDb);
    }
}

TEST(Fft, RefusesWhatDoesNotFit) {
    FFTComplexArray_nsp array(8);
    const double re[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const double im[9] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    EXPECT_FALSE(array.Load(re, im, 9));
    ASSERT_TRUE(array.Load(re, im, 3));
    EXPECT_EQ(array[2].re, 3.0);
    EXPECT_EQ(array[2].im, 7.0);
    EXPECT_EQ(array[3].re, 0.0);
    EXPECT_EQ(array[7].im, 0.0);
    double out[9];
    EXPECT_FALSE(array.PowerDb(out, 9));

    FFT_nsp fft;
    EXPECT_FALSE(fft.Transform(array));  // not prepared
    ASSERT_TRUE(fft.Prepare(16));
    EXPECT_FALSE(fft.Transform(array));  // array shorter than the transform
    EXPECT_TRUE(fft.Release());
    EXPECT_EQ(fft.GetSize(), 0u);
    EXPECT_EQ(fft.GetOrder(), 0u);
    EXPECT_FALSE(fft.Prepare(0));
}
