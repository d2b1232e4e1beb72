#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

#include "Platform/Dsp/NumpyOracle.h"
#include "Platform/Dsp/SignalLibrary.h"

namespace {

std::vector<double> RandomValues(size_t n, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> value(-1000.0, 1000.0);
    std::vector<double> v(n);
    for (auto& x : v)
        x = value(generator);
    return v;
}

struct VectorDeleter {
    void operator()(void* p) const { dsp::FreeVector(p); }
};

}  // namespace

// The transform is the unscaled forward DFT for every size the analyses use
// (and others FFTW plans too), checked against numpy's FFT on the same data.
TEST(SignalLibrary, ForwardFftMatchesNumpy) {
    REQUIRE_NUMPY();
    for (uint32_t size : {1u, 2u, 8u, 512u, 1024u, 2048u, 4096u, 8192u, 1000u}) {
        SCOPED_TRACE("size " + std::to_string(size));
        const auto re = RandomValues(size, size);
        const auto im = RandomValues(size, size + 1);
        const auto expected = oracle::Numpy(
            "X = np.fft.fft(inputs[0] + 1j * inputs[1])\nout = np.stack([X.real, X.imag], 1)",
            {re, im});
        ASSERT_EQ(expected.size(), 2u * size);

        std::unique_ptr<Complex, VectorDeleter> data(dsp::AllocComplex(size));
        dsp::BuildComplex(re.data(), im.data(), data.get(), size);
        const dsp::FftPlan* plan = dsp::PrepareForwardFft(size);
        ASSERT_NE(plan, nullptr);
        EXPECT_EQ(dsp::FftSize(plan), size);
        dsp::ExecuteForwardFft(plan, data.get());

        // Rounding grows with the magnitude of the sums: |X| up to ~1000 N.
        const double tolerance = 1e-12 * 1000.0 * size;
        for (uint32_t k = 0; k < size; ++k) {
            ASSERT_NEAR(data.get()[k].re, expected[2 * k], tolerance) << "bin " << k;
            ASSERT_NEAR(data.get()[k].im, expected[2 * k + 1], tolerance) << "bin " << k;
        }
    }
}

TEST(SignalLibrary, UnalignedVectorTransformsLikeAnAlignedOne) {
    const uint32_t size = 1024;
    const auto re = RandomValues(size, 7);
    std::unique_ptr<Complex, VectorDeleter> aligned(dsp::AllocComplex(size));
    // One double past an aligned address: no longer on a 16-byte boundary.
    std::unique_ptr<double, VectorDeleter> raw(dsp::AllocReal(2 * size + 1));
    auto* shifted = reinterpret_cast<Complex*>(raw.get() + 1);
    dsp::BuildComplex(re.data(), nullptr, aligned.get(), size);
    dsp::BuildComplex(re.data(), nullptr, shifted, size);
    const dsp::FftPlan* plan = dsp::PrepareForwardFft(size);
    dsp::ExecuteForwardFft(plan, aligned.get());
    dsp::ExecuteForwardFft(plan, shifted);
    for (uint32_t k = 0; k < size; ++k) {
        ASSERT_NEAR(shifted[k].re, aligned.get()[k].re, 1e-7) << k;
        ASSERT_NEAR(shifted[k].im, aligned.get()[k].im, 1e-7) << k;
    }
}

TEST(SignalLibrary, PlansAreSharedPerSizeAndSizeZeroIsRefused) {
    EXPECT_EQ(dsp::PrepareForwardFft(256), dsp::PrepareForwardFft(256));
    EXPECT_NE(dsp::PrepareForwardFft(256), dsp::PrepareForwardFft(512));
    EXPECT_EQ(dsp::PrepareForwardFft(0), nullptr);
}

TEST(SignalLibrary, ZeroPowerHasOneFiniteFloor) {
    EXPECT_TRUE(std::isfinite(dsp::kZeroPowerDb));
    EXPECT_NEAR(dsp::kZeroPowerDb, -3076.526555685888, 1e-9);
    struct Case {
        const char* name;
        double power;
        double db;
    };
    const Case cases[] = {
        {"zero", 0.0, dsp::kZeroPowerDb},
        {"subnormal", DBL_MIN / 4, dsp::kZeroPowerDb},
        {"smallest normal", DBL_MIN, dsp::kZeroPowerDb},
        {"one", 1.0, 0.0},
        {"16-bit full scale squared", 32768.0 * 32768.0, 90.30899869919435},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(dsp::PowerToDb(c.power), c.db, 1e-9) << c.name;
        double v = c.power;
        dsp::Log10InPlace(&v, 1);
        EXPECT_NEAR(10.0 * v, c.db, 1e-9) << c.name;
    }
    const Complex silent[2] = {{0.0, 0.0}, {0.0, 0.0}};
    double db[2];
    dsp::PowerSpectrumDb(silent, db, 2);
    EXPECT_EQ(db[0], dsp::kZeroPowerDb);
    EXPECT_EQ(db[1], dsp::kZeroPowerDb);
}

TEST(SignalLibrary, VectorOperations) {
    const std::vector<double> a = {1.0, -2.0, 3.5};
    const std::vector<double> b = {2.0, 4.0, -1.0};
    std::vector<double> v(3);
    dsp::Multiply(a.data(), b.data(), v.data(), 3);
    EXPECT_EQ(v, (std::vector<double>{2.0, -8.0, -3.5}));
    EXPECT_DOUBLE_EQ(dsp::Sum(v.data(), 3), -9.5);
    dsp::ScaleInPlace(10.0, v.data(), 3);
    EXPECT_EQ(v, (std::vector<double>{20.0, -80.0, -35.0}));
    dsp::DivideInPlace(5.0, v.data(), 3);
    EXPECT_EQ(v, (std::vector<double>{4.0, -16.0, -7.0}));
    dsp::Fill(1.0, v.data(), 3);
    EXPECT_EQ(v, (std::vector<double>{1.0, 1.0, 1.0}));
    Complex c[2];
    dsp::BuildComplex(a.data(), nullptr, c, 2);
    double power[2];
    dsp::PowerSpectrum(c, power, 2);
    EXPECT_EQ(power[0], 1.0);
    EXPECT_EQ(power[1], 4.0);
}

// Filtering in place must keep each input until the next sample has used it.
TEST(SignalLibrary, FirFilterInPlaceAndAcrossCalls) {
    const std::vector<double> x = {1.0, 2.0, 4.0, -1.0, 0.5};
    std::vector<double> expected(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        expected[i] = 0.5 * x[i] + (i >= 1 ? 0.25 * x[i - 1] : 0.0) - (i >= 2 ? x[i - 2] : 0.0);
    }
    dsp::FirFilter whole({0.5, 0.25, -1.0});
    std::vector<double> y = x;
    whole.Filter(y.data(), y.data(), y.size());
    EXPECT_EQ(y, expected);

    dsp::FirFilter split({0.5, 0.25, -1.0});
    std::vector<double> z(x.size());
    split.Filter(x.data(), z.data(), 2);
    split.Filter(x.data() + 2, z.data() + 2, 3);
    EXPECT_EQ(z, expected);
}

TEST(Complex, Arithmetic) {
    const Complex a{1.0, 2.0};
    const Complex b{3.0, -4.0};
    const Complex product = a * b;
    EXPECT_EQ(product.re, 11.0);
    EXPECT_EQ(product.im, 2.0);
    const Complex quotient = product / b;
    EXPECT_NEAR(quotient.re, 1.0, 1e-15);
    EXPECT_NEAR(quotient.im, 2.0, 1e-15);
    EXPECT_EQ((a + b).re, 4.0);
    EXPECT_EQ((a - b).im, 6.0);
    EXPECT_EQ(b.Magnitude(), 5.0);
}

// The real-input transform gives the complex transform's bins 0..N/2 for
// aligned and unaligned buffers alike; odd sizes and 0 are refused.
TEST(SignalLibrary, RealForwardFftGivesTheComplexBins) {
    EXPECT_EQ(dsp::PrepareRealForwardFft(0), nullptr);
    EXPECT_EQ(dsp::PrepareRealForwardFft(1001), nullptr);
    EXPECT_EQ(dsp::PrepareRealForwardFft(512), dsp::PrepareRealForwardFft(512));
    for (uint32_t size : {2u, 64u, 1024u, 1000u}) {
        SCOPED_TRACE("size " + std::to_string(size));
        const auto re = RandomValues(size, size + 5);
        std::unique_ptr<Complex, VectorDeleter> full(dsp::AllocComplex(size));
        dsp::BuildComplex(re.data(), nullptr, full.get(), size);
        dsp::ExecuteForwardFft(dsp::PrepareForwardFft(size), full.get());

        const dsp::RealFftPlan* plan = dsp::PrepareRealForwardFft(size);
        ASSERT_NE(plan, nullptr);
        EXPECT_EQ(dsp::RealFftSize(plan), size);
        for (bool shifted : {false, true}) {
            std::unique_ptr<double, VectorDeleter> in(dsp::AllocReal(size + 1));
            std::unique_ptr<double, VectorDeleter> out(dsp::AllocReal(size + 4));
            double* input = in.get() + (shifted ? 1 : 0);
            auto* spectrum = reinterpret_cast<Complex*>(out.get() + (shifted ? 1 : 0));
            std::copy(re.begin(), re.end(), input);
            dsp::ExecuteRealForwardFft(plan, input, spectrum);
            const double tolerance = 1e-12 * 1000.0 * size;
            for (uint32_t k = 0; k <= size / 2; ++k) {
                ASSERT_NEAR(spectrum[k].re, full.get()[k].re, tolerance) << shifted << " bin " << k;
                ASSERT_NEAR(spectrum[k].im, full.get()[k].im, tolerance) << shifted << " bin " << k;
            }
        }
    }
}
