#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Engine/Analysis/SoundStreamWindowing.h"
#include "Engine/Stream/SoundMemoryStream.h"
#include "Platform/Dsp/NumpyOracle.h"

namespace {

// Counts the samples read and the seeks made through it.
class CountingStream : public SoundStream {
public:
    explicit CountingStream(SoundStream& inner_) : inner(inner_) {
        format = inner.GetFormat();
        length = inner.GetLength();
        readable = seekable = true;
    }
    bool Read(void* buffer, uint32_t frames, int32_t* framesRead) override {
        int32_t got = 0;
        const bool ok = inner.Read(buffer, frames, &got);
        samplesRead += static_cast<uint64_t>(got);
        if (framesRead != nullptr)
            *framesRead = got;
        return ok;
    }
    bool Write(const void*, uint32_t, int32_t*) override { return false; }
    bool Seek(int32_t offset, int origin) override {
        ++seeks;
        return inner.Seek(offset, origin);
    }
    uint32_t GetPosition() override { return inner.GetPosition(); }

    uint64_t samplesRead = 0;
    int seeks = 0;

private:
    SoundStream& inner;
};

std::vector<int16_t> RandomSound(uint32_t n, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    std::vector<int16_t> v(n);
    for (auto& x : v)
        x = static_cast<int16_t>(sample(generator));
    return v;
}

struct FrameCase {
    const char* name;
    uint32_t frameLength;
    uint32_t frameShift;
    uint32_t start;
    uint32_t length;
    WindowType window;
    const char* scipyWindow;  // nullptr for none
};

// Overlaps below and above half a frame, no overlap, skips, ranges at both
// ends of the sound and ranges reaching past it.
constexpr FrameCase kFrameCases[] = {
    {"shift < L/2, start 0", 220, 50, 0, 1000, WindowType::Hamming, "hamming"},
    {"L/2 < shift < L, start 0", 220, 150, 0, 1000, WindowType::Hanning, "hann"},
    {"shift = L", 128, 128, 300, 900, WindowType::Rectangular, nullptr},
    {"shift = 2L skips", 100, 200, 0, 2000, WindowType::Blackman, "blackman"},
    {"shift > L mid sound", 99, 250, 1234, 1500, WindowType::Bartlett, "bartlett"},
    {"odd L, range to the end", 221, 110, 2500, 0, WindowType::Sinc, "lanczos"},
    {"range past the end", 300, 100, 2800, 5000, WindowType::Hamming, "hamming"},
    {"frame longer than the sound", 4000, 1000, 0, 3000, WindowType::Rectangular, nullptr},
};

constexpr uint32_t kSoundLength = 3000;

}  // namespace

TEST(SoundStreamWindowing, FramesMatchNumpySlices) {
    REQUIRE_NUMPY();
    std::vector<int16_t> samples = RandomSound(kSoundLength, 5);
    const std::vector<double> asDouble(samples.begin(), samples.end());
    for (const auto& c : kFrameCases) {
        SoundMemoryStream memory(samples.data(), kSoundLength, WorkingFormat(1, 11025));
        CountingStream stream(memory);
        SoundStreamWindowing windowing(&stream);
        windowing.SetFrameLength(c.frameLength);
        windowing.SetFrameShift(c.frameShift);
        windowing.SetWindowType(c.window);
        uint32_t frames = 0;
        ASSERT_TRUE(windowing.Begin(c.start, c.length, frames)) << c.name;

        const std::string L = std::to_string(c.frameLength);
        const std::string script =
            "x = inputs[0]; L = " + L + "; shift = " + std::to_string(c.frameShift) +
            "; start = " + std::to_string(c.start) + "; length = " + std::to_string(c.length) +
            "\nif length == 0 or start + length > len(x): length = len(x) - start\n"
            "count = (length + shift - 1) // shift\n"
            "pad = np.concatenate([np.zeros(L), x, np.zeros(L + count * shift)])\n"
            "w = " +
            (c.scipyWindow ? "scipy.signal.get_window('" + std::string(c.scipyWindow) + "', L, " +
                                 "fftbins=False)"
                           : std::string("np.ones(L)")) +
            "\nout = [pad[L + start - L // 2 + i * shift:][:L] * w for i in range(count)]";
        const auto expected = oracle::Numpy(script, {asDouble});
        ASSERT_EQ(expected.size(), size_t{frames} * c.frameLength) << c.name;

        for (uint32_t i = 0; i < frames; ++i) {
            const double* frame = nullptr;
            ASSERT_TRUE(windowing.NextFrame(frame)) << c.name << " frame " << i;
            for (uint32_t n = 0; n < c.frameLength; ++n) {
                ASSERT_NEAR(frame[n], expected[size_t{i} * c.frameLength + n], 1e-9)
                    << c.name << " frame " << i << " sample " << n;
            }
        }
        // Overlapping frames read each sample of the stream at most once.
        EXPECT_LE(stream.samplesRead, kSoundLength) << c.name;
        windowing.End();
    }
}

TEST(SoundStreamWindowing, FrameCounts) {
    std::vector<int16_t> samples(5000, 1);
    SoundMemoryStream stream(samples.data(), 5000, WorkingFormat(1, 10000));
    struct Case {
        const char* name;
        uint32_t start;
        uint32_t length;
        uint32_t frames;
    };
    const Case cases[] = {
        {"1000 by 100", 0, 1000, 10},
        {"1001 by 100", 0, 1001, 11},
        {"0 means to the end", 4000, 0, 10},
        {"clamped to the end", 4500, 9000, 5},
        {"start at the end", 5000, 10, 0},
        {"start past the end", 6000, 10, 0},
        {"start far past the end", 0xFFFFFF00u, 0, 0},
    };
    for (const auto& c : cases) {
        SoundStreamWindowing windowing(&stream);
        EXPECT_EQ(windowing.GetFrameShift(), 100u) << c.name;  // 10 ms at 10 kHz
        EXPECT_EQ(windowing.GetFrameLength(), 200u) << c.name;
        uint32_t frames = 99;
        ASSERT_TRUE(windowing.Begin(c.start, c.length, frames)) << c.name;
        EXPECT_EQ(frames, c.frames) << c.name;
    }
}

// Centred on start: floor(L/2) leading zeros at start 0, for every shift.
TEST(SoundStreamWindowing, FirstFrameIsCentredOnSampleZero) {
    std::vector<int16_t> samples(1000);
    for (int i = 0; i < 1000; ++i)
        samples[i] = static_cast<int16_t>(i + 1);
    SoundMemoryStream stream(samples.data(), 1000, WorkingFormat(1, 8000));
    for (uint32_t L : {7u, 8u, 100u}) {
        for (uint32_t shift : {1u, L / 2, L / 2 + 1, L - 1, L, 2 * L + 3}) {
            if (shift == 0)
                continue;
            SoundStreamWindowing windowing(&stream);
            windowing.SetFrameLength(L);
            windowing.SetFrameShift(shift);
            uint32_t frames = 0;
            ASSERT_TRUE(windowing.Begin(0, 500, frames));
            const double* frame = nullptr;
            ASSERT_TRUE(windowing.NextFrame(frame));
            for (uint32_t n = 0; n < L / 2; ++n) {
                EXPECT_EQ(frame[n], 0.0) << "L=" << L << " shift=" << shift << " n=" << n;
            }
            EXPECT_EQ(frame[L / 2], 1.0) << "L=" << L << " shift=" << shift;
            ASSERT_TRUE(windowing.NextFrame(frame));
            EXPECT_EQ(frame[L / 2], 1.0 + shift) << "L=" << L << " shift=" << shift;
        }
    }
}

TEST(SoundStreamWindowing, FloatSamplesKeepTheirValue) {
    std::vector<float> samples = {0.25f, -0.5f, 0.125f, 1.5f, -2.0f};
    SoundMemoryStream stream(
        samples.data(), 5, SoundFormat(SoundEncoding::Float, ByteOrder::LittleEndian, 1, 8000, 32));
    SoundStreamWindowing windowing(&stream);
    windowing.SetFrameLength(4);
    windowing.SetFrameShift(2);
    uint32_t frames = 0;
    ASSERT_TRUE(windowing.Begin(0, 5, frames));
    EXPECT_EQ(frames, 3u);
    const std::vector<std::vector<double>> expected = {
        {0, 0, 0.25, -0.5}, {0.25, -0.5, 0.125, 1.5}, {0.125, 1.5, -2.0, 0}};
    for (const auto& e : expected) {
        const double* frame = nullptr;
        ASSERT_TRUE(windowing.NextFrame(frame));
        EXPECT_EQ(std::vector<double>(frame, frame + 4), e);
    }
}

TEST(SoundStreamWindowing, RefusesWhatItCannotRead) {
    struct Case {
        const char* name;
        SoundFormat format;
        uint32_t shift;
    };
    const Case cases[] = {
        {"32-bit integers",
         SoundFormat(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, 8000, 32), 80},
        {"8-bit", SoundFormat(SoundEncoding::UnsignedPCM, ByteOrder::None, 1, 8000, 8), 80},
        {"24-bit", SoundFormat(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, 8000, 24), 80},
        {"stereo", WorkingFormat(2, 8000), 80},
        {"big-endian 16-bit",
         SoundFormat(SoundEncoding::LinearPCM, ByteOrder::BigEndian, 1, 8000, 16), 80},
        {"shift 0", WorkingFormat(1, 8000), 0},
    };
    std::vector<uint8_t> bytes(64000);
    for (const auto& c : cases) {
        SoundMemoryStream stream(bytes.data(), 1000, c.format);
        SoundStreamWindowing windowing(&stream);
        windowing.SetFrameShift(c.shift);
        uint32_t frames = 7;
        EXPECT_FALSE(windowing.Begin(0, 500, frames)) << c.name;
        EXPECT_EQ(frames, 0u) << c.name;
        const double* frame = nullptr;
        EXPECT_FALSE(windowing.NextFrame(frame)) << c.name;
    }
    // Below 100 Hz the default 10 ms shift is 0 samples.
    SoundMemoryStream slow(bytes.data(), 1000, WorkingFormat(1, 99));
    SoundStreamWindowing windowing(&slow);
    uint32_t frames = 0;
    EXPECT_FALSE(windowing.Begin(0, 0, frames));
    windowing.SetWindowType(static_cast<WindowType>(12));
    windowing.SetFrameShift(10);
    windowing.SetFrameLength(20);
    EXPECT_FALSE(windowing.Begin(0, 0, frames));
}
