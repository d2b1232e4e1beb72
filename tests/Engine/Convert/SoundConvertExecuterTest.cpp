#include "Engine/Convert/SoundConvertExecuter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ConvertTestUtil.h"
#include "Engine/Convert/G711.h"
#include "Engine/Convert/NullConvert.h"
#include "Engine/Convert/PCMConvert.h"
#include "Engine/Convert/PicolaConvert.h"
#include "Engine/Stream/SoundMemoryStream.h"
#include "FakeComponents.h"

using namespace converttest;

namespace {

// Counts the calls its clones receive.
struct CallCounts {
    int prepare = 0;
    int convert = 0;
    int finish = 0;
};

class CountingConvert : public NullConvert {
public:
    explicit CountingConvert(CallCounts* counts_) : counts(counts_) {}
    std::unique_ptr<SoundConvertComponent> Clone() const override {
        return std::make_unique<CountingConvert>(counts);
    }
    bool Prepare(const SoundFormat& in, const SoundFormat& out, uint32_t maxFrames,
                 uint32_t& outMax) override {
        ++counts->prepare;
        return NullConvert::Prepare(in, out, maxFrames, outMax);
    }
    bool Convert(const void* in, uint32_t frames, void* out, uint32_t& outFrames) override {
        ++counts->convert;
        return NullConvert::Convert(in, frames, out, outFrames);
    }
    bool Finish(void* out, uint32_t& outFrames) override {
        ++counts->finish;
        return NullConvert::Finish(out, outFrames);
    }

private:
    CallCounts* counts;
};

struct ProgressLog {
    std::vector<ProgressCallbackParams> calls;
    SoundConvertExecuter* cancelAfterFirstChunk = nullptr;
    void OnProgress(ProgressCallbackParams& p) {
        calls.push_back(p);
        if (cancelAfterFirstChunk && p.done > 0) {
            cancelAfterFirstChunk->Cancel();
        }
    }
    CallbackMethod<ProgressLog, ProgressCallbackParams> Binding() {
        return {this, &ProgressLog::OnProgress};
    }
};

std::unique_ptr<SoundMemoryStream> Filled(const SoundFormat& f, const std::vector<uint8_t>& bytes) {
    auto s = std::make_unique<SoundMemoryStream>(f);
    s->Write(bytes.data(), static_cast<uint32_t>(f.BytesToFrames(bytes.size())), nullptr);
    s->Seek(0, SoundStream::FromStart);
    return s;
}

std::vector<uint8_t> Contents(const SoundMemoryStream& s) {
    const uint8_t* p = s.GetBuffer();
    return std::vector<uint8_t>(p, p + s.GetFormat().FramesToBytes(s.GetLength()));
}

}  // namespace

TEST(SoundConvertExecuter, EmptySourceFinishesOnceAndWritesNothing) {
    const SoundFormat f = Fmt(kLinear, 16);
    SoundMemoryStream source(f), destination(f);
    CallCounts counts;
    SoundConvertExecuter executer;
    executer.SetConverter(CountingConvert(&counts));
    EXPECT_TRUE(executer.Execute(source, destination));
    EXPECT_EQ(counts.prepare, 1);
    EXPECT_EQ(counts.convert, 0);
    EXPECT_EQ(counts.finish, 1);
    EXPECT_EQ(destination.GetLength(), 0u);
}

TEST(SoundConvertExecuter, ConvertsInChunksAndReportsProgress) {
    std::vector<uint8_t> codes(1000);
    for (size_t i = 0; i < codes.size(); ++i) {
        codes[i] = static_cast<uint8_t>(i * 13);
    }
    auto source = Filled(Fmt(kMuLaw, 8, kLE, 2), codes);
    SoundMemoryStream destination(Fmt(kLinear, 16, kLE, 2));
    SoundConvertExecuter executer;
    executer.SetConverter(PCMConvert());
    executer.SetChunkFrames(64);
    ProgressLog log;
    executer.AddProgressCallback(log.Binding());
    ASSERT_TRUE(executer.Execute(*source, destination));

    const auto got = Values<int16_t>(Contents(destination));
    ASSERT_EQ(got.size(), codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
        ASSERT_EQ(got[i], g711::MuLawDecode(codes[i])) << i;
    }
    ASSERT_GE(log.calls.size(), 3u);
    EXPECT_EQ(log.calls.front().done, 0u);
    EXPECT_EQ(log.calls.front().total, 500u);
    EXPECT_EQ(log.calls.back().done, 500u);
    for (size_t i = 1; i < log.calls.size(); ++i) {
        EXPECT_GE(log.calls[i].done, log.calls[i - 1].done);
        EXPECT_EQ(log.calls[i].phase, 0u);
    }
}

TEST(SoundConvertExecuter, WritesWhatTheComponentHoldsAtTheEnd) {
    const SoundFormat f = Fmt(kLinear, 16);
    auto source = Filled(f, Bytes(std::vector<int16_t>{1, 2, 3, 4, 5}));
    SoundMemoryStream destination(f);
    SoundConvertExecuter executer;
    executer.SetConverter(DelayConvert(3));
    executer.SetChunkFrames(4);
    ASSERT_TRUE(executer.Execute(*source, destination));
    EXPECT_EQ(Values<int16_t>(Contents(destination)),
              (std::vector<int16_t>{0, 0, 0, 1, 2, 3, 4, 5}));
}

TEST(SoundConvertExecuter, CancelStopsAfterTheChunkInHand) {
    const SoundFormat f = Fmt(kLinear, 16);
    auto source = Filled(f, Bytes(std::vector<int16_t>(100, 7)));
    SoundMemoryStream destination(f);
    SoundConvertExecuter executer;
    executer.SetConverter(NullConvert());
    executer.SetChunkFrames(10);
    ProgressLog log;
    log.cancelAfterFirstChunk = &executer;
    executer.AddProgressCallback(log.Binding());
    EXPECT_FALSE(executer.Execute(*source, destination));
    EXPECT_TRUE(executer.WasCancelled());
    EXPECT_EQ(destination.GetLength(), 10u);

    // The next run starts afresh.
    executer.RemoveProgressCallback(log.Binding());
    ASSERT_TRUE(source->Seek(0, SoundStream::FromStart));
    SoundMemoryStream again(f);
    EXPECT_TRUE(executer.Execute(*source, again));
    EXPECT_EQ(again.GetLength(), 100u);
}

TEST(SoundConvertExecuter, Failures) {
    const SoundFormat s16 = Fmt(kLinear, 16);
    struct Case {
        const char* name;
        SoundFormat in;
        SoundFormat out;
        bool withComponent;
        const char* message;  // part of the reason given
    };
    const Case cases[] = {
        {"no component", s16, s16, false, "no converter"},
        {"component refuses the pair", s16, Fmt(kLinear, 16, kLE, 2), true, "does not take"},
        {"12-bit samples", Fmt(kLinear, 12), s16, true,
         "12-bit pcm-signed samples are not supported"},
        {"16-bit float", Fmt(kFloat, 16), s16, true, "16-bit float samples are not supported"},
        {"16-bit mu-law out", s16, Fmt(kMuLaw, 16), true, "16-bit mulaw samples are not supported"},
        {"source rate 0", Fmt(kLinear, 16, kLE, 1, 0), Fmt(kLinear, 16, kLE, 1, 0), true, "0 Hz"},
    };
    for (const Case& c : cases) {
        auto source = Filled(c.in, std::vector<uint8_t>(40, 1));
        SoundMemoryStream destination(c.out);
        SoundConvertExecuter executer;
        if (c.withComponent) {
            executer.SetConverter(PCMConvert());
        }
        EXPECT_FALSE(executer.Execute(*source, destination)) << c.name;
        EXPECT_EQ(destination.GetLength(), 0u) << c.name;
        EXPECT_NE(executer.GetErrorText().find(c.message), std::string::npos)
            << c.name << ": " << executer.GetErrorText();
    }
}

// The speech-rate converter says why it cannot start, and the reason
// reaches the executer's caller.
TEST(SoundConvertExecuter, PassesOnWhyTheSpeechRateCannotChange) {
    const SoundFormat low = WorkingFormat(1, 500);
    auto source = Filled(low, Bytes(std::vector<int16_t>(100, 3)));
    SoundMemoryStream destination(low);
    PicolaConvert picola;
    picola.SetRatio(0.5);
    SoundConvertExecuter executer;
    executer.SetConverter(picola);
    EXPECT_FALSE(executer.Execute(*source, destination));
    EXPECT_EQ(executer.GetErrorText(),
              "a sampling rate of 500 Hz is too low (1000 Hz or more is needed)");
}

TEST(SoundConvertExecuter, ShortWriteIsAFailure) {
    const SoundFormat f = Fmt(kLinear, 16);
    auto source = Filled(f, Bytes(std::vector<int16_t>(50, 3)));
    std::vector<int16_t> room(20);
    SoundMemoryStream destination(room.data(), 20, f);
    SoundConvertExecuter executer;
    executer.SetConverter(NullConvert());
    EXPECT_FALSE(executer.Execute(*source, destination));
}

TEST(SoundConvertExecuter, TotalIsComputedIn64Bits) {
    // 100000 frames at 48000 Hz: 48000 × 100000 passes 2^32.
    const SoundFormat in = Fmt(kLinear, 16, kLE, 1, 48000);
    std::vector<uint8_t> silence(200000);
    auto source = Filled(in, silence);
    SoundMemoryStream destination(in);
    SoundConvertExecuter executer;
    executer.SetConverter(NullConvert());
    executer.SetChunkFrames(100000);
    ProgressLog log;
    executer.AddProgressCallback(log.Binding());
    ASSERT_TRUE(executer.Execute(*source, destination));
    EXPECT_EQ(log.calls.front().total, 100000u);
}
