#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Engine/Analysis/AnalysisRateCopy.h"
#include "Engine/Analysis/Fft.h"
#include "Engine/Analysis/LPCSpectrogramAnalyzer.h"
#include "Engine/Analysis/NumericUtil.h"
#include "Engine/Analysis/SoundStreamWindowing.h"
#include "Engine/Analysis/SpectrogramAnalyzer.h"
#include "Engine/Stream/SoundMemoryStream.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<int16_t> Quantise(const std::vector<double>& x, unsigned seed) {
    // Rectangular dither of one step keeps the fixtures from being exactly
    // periodic integers (an undithered tone can make the prediction unstable).
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> dither(-0.5, 0.5);
    std::vector<int16_t> out(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        out[i] = static_cast<int16_t>(
            std::clamp(std::lround(x[i] + dither(generator)), -32768L, 32767L));
    }
    return out;
}

std::vector<int16_t> Tone(uint32_t rate, uint32_t n, double hz, double amplitude) {
    std::vector<double> x(n);
    for (uint32_t i = 0; i < n; ++i) {
        x[i] = amplitude * std::sin(2 * kPi * hz * i / rate);
    }
    return Quantise(x, 1);
}

// A vowel-like sound: an impulse train at f0 through second-order
// resonators at the given formants.
std::vector<int16_t> Vowel(uint32_t rate, uint32_t n, double f0,
                           const std::vector<std::pair<double, double>>& formants) {
    std::vector<double> x(n, 0.0);
    for (double t = 0; t < n; t += rate / f0) {
        x[static_cast<size_t>(t)] = 1000.0;
    }
    for (const auto& [frequency, bandwidth] : formants) {
        const double r = std::exp(-kPi * bandwidth / rate);
        const double b1 = 2 * r * std::cos(2 * kPi * frequency / rate);
        const double b2 = -r * r;
        double y1 = 0, y2 = 0;
        for (auto& v : x) {
            const double y = v + b1 * y1 + b2 * y2;
            y2 = y1;
            y1 = y;
            v = y;
        }
    }
    double peak = 0;
    for (double v : x)
        peak = std::max(peak, std::fabs(v));
    for (auto& v : x)
        v *= 20000.0 / peak;
    return Quantise(x, 2);
}

SoundFormat Mono16(uint32_t rate) {
    return SoundFormat(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, rate, 16);
}

uint32_t PeakBin(const float* row, uint32_t lo, uint32_t hi) {
    return static_cast<uint32_t>(std::max_element(row + lo, row + hi) - row);
}

// The frames as the frame cutter and the complex transform make them, one
// by one: the independent path the parallel analysis must agree with.
std::vector<double> ReferenceRows(std::vector<int16_t>& samples, uint32_t rate, uint32_t shift,
                                  uint32_t L, uint32_t N, double c, uint32_t start, uint32_t length,
                                  uint32_t& frames) {
    SoundMemoryStream stream(samples.data(), static_cast<uint32_t>(samples.size()), Mono16(rate));
    SoundStreamWindowing windowing(&stream);
    windowing.SetFrameShift(shift);
    windowing.SetFrameLength(L);
    windowing.SetWindowType(WindowType::Hanning);
    EXPECT_TRUE(windowing.Begin(start, length, frames));
    FFT_nsp fft;
    fft.Prepare(N);
    FFTComplexArray_nsp array(N);
    std::vector<double> work(L), rows(size_t{frames} * N / 2);
    for (uint32_t i = 0; i < frames; ++i) {
        const double* frame = nullptr;
        EXPECT_TRUE(windowing.NextFrame(frame));
        PreEmphasis(frame, work.data(), c, L);
        array.Load(work.data(), nullptr, L);
        fft.Transform(array);
        array.PowerDb(rows.data() + size_t{i} * N / 2, N / 2);
    }
    return rows;
}

}  // namespace

// Split into blocks over the worker pool, the rows are those of the frame
// cutter and the complex transform frame by frame, over ranges that start
// and end inside the sound, overlapping and gapped frames alike.
TEST(SpectrogramAnalyzer, RowsMatchTheFrameByFrameTransform) {
    struct Case {
        const char* name;
        uint32_t shift, L, N, start, length;
    };
    const Case kCases[] = {
        {"overlapping, many batches", 7, 220, 256, 100, 20000},
        {"gapped frames", 500, 220, 512, 0, 0},
        {"window = N, range to the end", 110, 512, 512, 3000, 0},
        {"one frame", 64, 64, 64, 5, 10},
    };
    std::mt19937 generator(3);
    std::uniform_int_distribution<int> sample(-20000, 20000);
    std::vector<int16_t> samples(40000);
    for (auto& s : samples)
        s = static_cast<int16_t>(sample(generator));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        uint32_t frames = 0;
        const auto expected =
            ReferenceRows(samples, 11025, c.shift, c.L, c.N, 0.97, c.start, c.length, frames);
        SoundMemoryStream stream(samples.data(), static_cast<uint32_t>(samples.size()),
                                 Mono16(11025));
        SpectrogramAnalyzer analyzer;
        analyzer.SetFrameShiftSamples(c.shift);
        analyzer.SetWindowSamples(c.L);
        analyzer.SetPointCount(c.N);
        analyzer.SetPreEmphasis(0.97);
        auto result = analyzer.Analyze(&stream, c.start, c.length);
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->frameCount, frames);
        EXPECT_EQ(result->frameShift, c.shift);
        EXPECT_EQ(result->binCount, c.N / 2);
        EXPECT_EQ(result->maxFrequency, 5512u);
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_NEAR(result->values[i], expected[i],
                        1e-3 * std::max(1.0, std::fabs(expected[i])))
                << "value " << i;
        }
    }
}

// A tone on bin 93 of 1024 at 11025 Hz (1001.29 Hz) peaks at the analytic
// level: 20 log10(A sum(w) / 2) plus the pre-emphasis gain at that frequency.
TEST(SpectrogramAnalyzer, ToneOnABinPeaksAtTheAnalyticLevel) {
    const uint32_t rate = 11025, N = 1024;
    const double hz = 93.0 * rate / N, amplitude = 16000.0;
    auto samples = Tone(rate, rate, hz, amplitude);
    for (double c : {0.0, 0.98}) {
        SCOPED_TRACE("pre-emphasis " + std::to_string(c));
        SoundMemoryStream stream(samples.data(), rate, Mono16(rate));
        SpectrogramAnalyzer analyzer;
        analyzer.SetFrameShiftSamples(1000);
        analyzer.SetWindowSamples(N);
        analyzer.SetPointCount(N);
        analyzer.SetPreEmphasis(c);
        auto result = analyzer.Analyze(&stream, 2000, 6000);
        ASSERT_NE(result, nullptr);
        std::vector<double> w(N);
        FillWindow(WindowType::Hanning, w.data(), N);
        double sum = 0;
        for (double v : w)
            sum += v;
        const double omega = 2 * kPi * 93 / N;
        const double expected = 20 * std::log10(amplitude * sum / 2) +
                                10 * std::log10(1 + c * c - 2 * c * std::cos(omega));
        for (uint32_t i = 0; i < result->frameCount; ++i) {
            const float* row = result->Row(i);
            EXPECT_EQ(PeakBin(row, 0, N / 2), 93u) << "frame " << i;
            EXPECT_NEAR(row[93], expected, 0.01) << "frame " << i;
        }
    }
}

// A linear sweep from 100 to 5000 Hz: every frame's strongest bin lies
// within one bin of the frequency at the frame's centre.
TEST(SpectrogramAnalyzer, SweepRidgeFollowsTheFrequency) {
    const uint32_t rate = 11025, n = 2 * rate, N = 1024;
    const double f0 = 100, f1 = 5000, seconds = 2.0;
    std::vector<double> x(n);
    for (uint32_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        x[i] = 16000 * std::sin(2 * kPi * (f0 * t + (f1 - f0) * t * t / (2 * seconds)));
    }
    auto samples = Quantise(x, 4);
    SoundMemoryStream stream(samples.data(), n, Mono16(rate));
    SpectrogramAnalyzer analyzer;
    analyzer.SetFrameShiftSamples(110);
    analyzer.SetWindowSamples(256);
    analyzer.SetPointCount(N);
    // Without the pre-emphasis tilt, which moves a low ridge up by a bin.
    analyzer.SetPreEmphasis(0.0);
    auto result = analyzer.Analyze(&stream, 0, 0);
    ASSERT_NE(result, nullptr);
    // Frames whose window lies wholly inside the sound.
    for (uint32_t i = 2; i + 2 < result->frameCount; ++i) {
        const double t = double(i) * 110 / rate;
        const double hz = f0 + (f1 - f0) * t / seconds;
        const double expectedBin = hz * N / rate;
        const uint32_t peak = PeakBin(result->Row(i), 0, N / 2);
        EXPECT_NEAR(peak, expectedBin, 1.0) << "frame " << i << " at " << hz << " Hz";
    }
}

// Shift counts reach the analysis as counts: no count comes back one short
// through seconds, and a window longer than N, an odd N or another sample
// type fails cleanly.
TEST(SpectrogramAnalyzer, CountsStayCountsAndBadSettingsFail) {
    std::vector<int16_t> samples(44100, 0);
    for (uint32_t rate : {11025u, 44100u}) {
        for (uint32_t shift : {15u, 23u, 30u, 46u}) {
            SoundMemoryStream stream(samples.data(), 44100, Mono16(rate));
            SpectrogramAnalyzer analyzer;
            analyzer.SetFrameShiftSamples(shift);
            analyzer.SetWindowSamples(64);
            auto result = analyzer.Analyze(&stream, 0, 0);
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(result->frameShift, shift) << rate << " Hz";
            EXPECT_EQ(result->frameCount, (44100 + shift - 1) / shift) << rate << " Hz";
            // A silent sound gives the finite floor, never NaN.
            EXPECT_TRUE(std::isfinite(result->values[0]));
        }
    }
    SoundMemoryStream stream(samples.data(), 44100, Mono16(11025));
    SpectrogramAnalyzer analyzer;
    analyzer.SetWindowSamples(600);
    analyzer.SetPointCount(512);
    EXPECT_EQ(analyzer.Analyze(&stream, 0, 0), nullptr) << "window longer than N";
    analyzer.SetWindowSamples(100);
    analyzer.SetPointCount(511);
    EXPECT_EQ(analyzer.Analyze(&stream, 0, 0), nullptr) << "odd N";
    analyzer.SetPointCount(512);
    analyzer.SetFrameShiftSamples(0);
    EXPECT_EQ(analyzer.Analyze(&stream, 0, 0), nullptr) << "shift 0";
    analyzer.SetFrameShiftSamples(10);
    EXPECT_EQ(analyzer.Analyze(&stream, 44100, 0), nullptr) << "start at the end";
    SoundMemoryStream stereo(
        samples.data(), 22050,
        SoundFormat(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 2, 11025, 16));
    EXPECT_EQ(analyzer.Analyze(&stereo, 0, 0), nullptr) << "two channels";
}

// Progress counts frames up to the total; Cancel from an observer ends the
// run with no result, and the next run starts afresh.
TEST(SpectrogramAnalyzer, ProgressAndCancel) {
    struct Observer {
        SpectrogramAnalyzer* analyzer = nullptr;
        std::vector<uint64_t> done;
        uint64_t total = 0;
        bool cancelAt = false;
        void On(ProgressCallbackParams& p) {
            done.push_back(p.done);
            total = p.total;
            if (cancelAt && p.done > 0)
                analyzer->Cancel();
        }
    };
    std::vector<int16_t> samples(200000, 1);
    SoundMemoryStream stream(samples.data(), 200000, Mono16(11025));
    SpectrogramAnalyzer analyzer;
    analyzer.SetFrameShiftSamples(5);
    Observer observer{&analyzer};
    analyzer.AddProgressCallback(
        CallbackMethod<Observer, ProgressCallbackParams>(&observer, &Observer::On));
    ASSERT_NE(analyzer.Analyze(&stream, 0, 0), nullptr);
    EXPECT_EQ(observer.total, 40000u);
    ASSERT_FALSE(observer.done.empty());
    EXPECT_EQ(observer.done.front(), 0u);
    EXPECT_EQ(observer.done.back(), 40000u);
    EXPECT_TRUE(std::is_sorted(observer.done.begin(), observer.done.end()));

    observer.cancelAt = true;
    EXPECT_EQ(analyzer.Analyze(&stream, 0, 0), nullptr);
    EXPECT_TRUE(analyzer.IsCancelled());
    observer.cancelAt = false;
    EXPECT_NE(analyzer.Analyze(&stream, 0, 0), nullptr);
    analyzer.ClearProgressCallbacks();
    observer.done.clear();
    EXPECT_NE(analyzer.Analyze(&stream, 0, 0), nullptr);
    EXPECT_TRUE(observer.done.empty());
}

// The envelope of a synthetic vowel peaks within 30 Hz of each formant, at
// the sound's own rate and after the conversion of a 22050 Hz sound to
// 11025 Hz, whose frames then lie on the source's time axis.
TEST(LPCSpectrogramAnalyzer, EnvelopePeaksAtTheFormants) {
    const std::vector<std::pair<double, double>> formants = {
        {700, 80}, {1220, 90}, {2600, 120}, {3500, 150}};
    for (uint32_t rate : {11025u, 22050u}) {
        SCOPED_TRACE(std::to_string(rate) + " Hz");
        auto samples = Vowel(rate, rate / 2, 110, formants);
        SoundMemoryStream stream(samples.data(), rate / 2, Mono16(rate));
        LPCSpectrogramAnalyzer analyzer;
        analyzer.SetFrameShiftSamples(rate / 100);
        analyzer.SetWindowSamples(rate * 3 / 100);
        analyzer.SetPointCount(1024);
        analyzer.SetOrder(12);
        analyzer.SetWindowSamples(rate * 40 / 1000);
        analyzer.SetWindowType(WindowType::Hamming);
        // The all-pole model then sees the resonators themselves, not their
        // spectrum tilted up by 6 dB per octave.
        analyzer.SetPreEmphasis(0.0);
        auto result = analyzer.Analyze(&stream, 0, 0);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->maxFrequency, 5512u);
        EXPECT_EQ(result->frameShift, rate / 100);
        EXPECT_DOUBLE_EQ(result->frameStep, rate / 100);
        EXPECT_EQ(result->frameCount, (rate / 2 + rate / 100 - 1) / (rate / 100));
        const float* row = result->Row(25);
        const double binHz = 5512.0 / 512;
        for (const auto& [frequency, bandwidth] : formants) {
            const uint32_t centre = static_cast<uint32_t>(frequency / binHz);
            const uint32_t peak = PeakBin(row, centre - 15, centre + 15);
            EXPECT_GT(row[peak], row[peak - 1]);
            EXPECT_GT(row[peak], row[peak + 1]);
            EXPECT_NEAR(peak * binHz, frequency, 30.0) << "formant " << frequency;
        }
    }
}

// Above 55125 Hz a shift of 5 source samples is less than one sample at
// 11025 Hz: the analysis still steps by one sample instead of dividing by
// zero. A silent frame's envelope is flat at 0 dB.
TEST(LPCSpectrogramAnalyzer, ShiftOfAtLeastOneSampleAndFlatSilence) {
    std::vector<int16_t> samples(9600, 0);
    SoundMemoryStream stream(samples.data(), 9600, Mono16(96000));
    LPCSpectrogramAnalyzer analyzer;
    analyzer.SetFrameShiftSamples(5);
    analyzer.SetWindowSamples(960);
    auto result = analyzer.Analyze(&stream, 0, 0);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->frameShift, 8u);  // one sample of 11025 Hz in 96000 Hz samples
    EXPECT_NEAR(result->frameStep, 96000.0 / 11025, 1e-9);
    EXPECT_NEAR(result->frameCount, 1102.5, 1.0);  // one frame per sample of 9600 / 96000 s
    for (float v : result->values) {
        ASSERT_EQ(v, 0.0f);
    }
    analyzer.SetOrder(1024);
    EXPECT_EQ(analyzer.Analyze(&stream, 0, 0), nullptr) << "order + 1 above N";
}

// The copy at the analysis rate is converted once per revision: the same
// key returns the held copy, a new revision or channel converts again.
TEST(AnalysisRateCopy, ConvertsOncePerKey) {
    auto samples = Tone(44100, 44100, 440, 10000);
    SoundMemoryStream source(samples.data(), 44100, Mono16(44100));
    AnalysisRateCopy cache;
    int conversions = 0;
    ConvertSoundOptions options;
    options.progress = [&](const ProgressCallbackParams& p) {
        if (p.done == 0)
            ++conversions;
    };
    std::string error;
    SoundMemoryStream* first = cache.Get(source, 1, 11025, 7, options, error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_EQ(first->GetFormat().GetSamplingRate(), 11025u);
    EXPECT_NEAR(first->GetLength(), 11025.0, 2.0);
    const int afterFirst = conversions;
    EXPECT_EQ(cache.Get(source, 1, 11025, 7, options, error), first);
    EXPECT_EQ(conversions, afterFirst) << "same key converts nothing";
    ASSERT_NE(cache.Get(source, 1, 11025, 8, options, error), nullptr);
    EXPECT_NE(cache.Get(source, 2, 11025, 8, options, error), nullptr);

    // A source at or below the target is copied at its own rate.
    SoundMemoryStream low(samples.data(), 8000, Mono16(8000));
    SoundMemoryStream* same = cache.Get(low, 1, 11025, 1, options, error);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->GetFormat().GetSamplingRate(), 8000u);
    EXPECT_EQ(same->GetLength(), 8000u);

    std::atomic<bool> cancel{true};
    options.cancel = &cancel;
    EXPECT_EQ(cache.Get(source, 1, 11025, 9, options, error), nullptr);
    EXPECT_EQ(cache.Held(), nullptr) << "a failed conversion holds nothing";
}
