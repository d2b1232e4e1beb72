#include "Engine/Convert/ConvertSound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "ConvertTestUtil.h"
#include "Support/TestSupport.h"

using namespace converttest;
using testsupport::Quote;

namespace {

std::vector<uint8_t> SoxRaw(const std::string& command) {
    const auto r = testsupport::Run(command + " 2>/dev/null");
    return std::vector<uint8_t>(r.out.begin(), r.out.end());
}

}  // namespace

// Sound in the encodings files deliver reaches the working format as sox
// reads it: exactly for the companded codes and 16-bit, within the last
// step for wider samples (we truncate, sox rounds).
TEST(ConvertSound, ToTheWorkingFormatAsSoxReadsIt) {
    REQUIRE_TOOL("sox");
    testsupport::TempDir dir;
    const std::string wav = dir.File("s.wav");
    ASSERT_EQ(testsupport::Run("sox -D -n -r 8000 -c 2 -b 16 " + Quote(wav) +
                               " synth 0.3 sine 300 sine 2000 gain -1 2>/dev/null")
                  .status,
              0);
    struct Case {
        const char* name;
        std::string soxEncode;  // sox options of the raw source
        SoundFormat format;
        int tolerance;
    };
    const Case cases[] = {
        {"mu-law", "-e u-law -b 8", Fmt(kMuLaw, 8, kLE, 2), 0},
        {"A-law", "-e a-law -b 8", Fmt(kALaw, 8, kLE, 2), 0},
        {"16-bit big-endian", "-e signed -b 16 -B", Fmt(kLinear, 16, kBE, 2), 0},
        {"unsigned 8-bit", "-e unsigned -b 8", Fmt(kUnsigned, 8, kLE, 2), 0},
        {"24-bit big-endian", "-e signed -b 24 -B", Fmt(kLinear, 24, kBE, 2), 1},
        {"32-bit", "-e signed -b 32 -L", Fmt(kLinear, 32, kLE, 2), 1},
        {"float big-endian", "-e floating-point -b 32 -B", Fmt(kFloat, 32, kBE, 2), 1},
    };
    for (const Case& c : cases) {
        const std::string raw = dir.File("x.raw");
        ASSERT_EQ(testsupport::Run("sox -D " + Quote(wav) + " -t raw " + c.soxEncode + " " +
                                   Quote(raw) + " 2>/dev/null")
                      .status,
                  0)
            << c.name;
        std::vector<uint8_t> bytes = testsupport::ReadFileBytes(raw);
        const auto oracle =
            Values<int16_t>(SoxRaw("sox -D -t raw -r 8000 -c 2 " + c.soxEncode + " " + Quote(raw) +
                                   " -t raw -e signed -b 16 -L -"));
        ASSERT_FALSE(oracle.empty()) << c.name;
        SoundMemoryStream source(
            bytes.data(), static_cast<uint32_t>(c.format.BytesToFrames(bytes.size())), c.format);
        std::string error;
        ConvertSoundOptions options;
        auto memory = ConvertToMemory(source, WorkingFormat(2, 8000), options, error);
        ASSERT_TRUE(memory) << c.name << ": " << error;
        const uint8_t* p = memory->GetBuffer();
        const auto got = Values<int16_t>(
            std::vector<uint8_t>(p, p + memory->GetFormat().FramesToBytes(memory->GetLength())));
        ASSERT_EQ(got.size(), oracle.size()) << c.name;
        int worst = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            worst = std::max(worst, std::abs(int{got[i]} - int{oracle[i]}));
        }
        EXPECT_LE(worst, c.tolerance) << c.name;
    }
}

// And back: the working format written as sox's encodings reads back in sox
// within one quantisation step of the law.
TEST(ConvertSound, FromTheWorkingFormatReadsBackInSox) {
    REQUIRE_TOOL("sox");
    testsupport::TempDir dir;
    std::vector<int16_t> samples;
    for (int i = 0; i < 4000; ++i) {
        samples.push_back(static_cast<int16_t>((i * 977) % 65536 - 32768));
    }
    SoundMemoryStream source(samples.data(), 4000, WorkingFormat(1, 8000));
    SoundMemoryStream sink(Fmt(kLinear, 24, kBE, 1));
    std::string error;
    ASSERT_TRUE(ConvertSound(source, sink, ConvertSoundOptions{}, error)) << error;
    const std::string raw = dir.File("out.s24");
    const uint8_t* p = sink.GetBuffer();
    testsupport::WriteFileBytes(raw, std::vector<uint8_t>(p, p + 3 * sink.GetLength()));
    const auto back = Values<int16_t>(SoxRaw("sox -D -t raw -r 8000 -c 1 -e signed -b 24 -B " +
                                             Quote(raw) + " -t raw -e signed -b 16 -L -"));
    EXPECT_EQ(back, samples);
}

TEST(ConvertSound, ReportsWhatCannotBeConverted) {
    std::vector<int16_t> samples(100);
    // Two rates with a common divisor of 1 would need a phase table of
    // more than 64 MiB.
    SoundMemoryStream source(samples.data(), 100, WorkingFormat(1, 96000));
    SoundMemoryStream sink(WorkingFormat(1, 150001));
    std::string error;
    EXPECT_FALSE(ConvertSound(source, sink, ConvertSoundOptions{}, error));
    EXPECT_NE(error.find("sampling-rate"), std::string::npos) << error;
}

TEST(ConvertSound, ProgressAndCancel) {
    std::vector<int16_t> samples(10000);
    SoundMemoryStream source(samples.data(), 10000, WorkingFormat(1, 8000));
    std::atomic<bool> cancel{false};
    int calls = 0;
    ConvertSoundOptions options;
    options.chunkFrames = 1000;
    options.cancel = &cancel;
    options.progress = [&](const ProgressCallbackParams& p) {
        ++calls;
        EXPECT_EQ(p.total, 10000u);
        if (p.done >= 3000) {
            cancel = true;
        }
    };
    SoundMemoryStream sink(Fmt(kMuLaw, 8));
    std::string error;
    EXPECT_FALSE(ConvertSound(source, sink, options, error));
    EXPECT_NE(error.find("cancelled"), std::string::npos) << error;
    EXPECT_EQ(sink.GetLength(), 3000u);
    EXPECT_EQ(calls, 4);
}
