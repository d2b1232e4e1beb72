#include "Engine/Convert/SoundConvertSelector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConvertTestUtil.h"
#include "Engine/Convert/ChainConvert.h"
#include "Engine/Convert/ChannelConvert.h"
#include "Engine/Convert/G726Convert.h"
#include "Engine/Convert/ImaAdpcmConvert.h"
#include "Engine/Convert/MultiChannelConvert.h"
#include "Engine/Convert/NullConvert.h"
#include "Engine/Convert/PCMConvert.h"
#include "Engine/Convert/ResampleConvert.h"
#include "FakeComponents.h"

using namespace converttest;

namespace {

std::string KindOf(const SoundConvertComponent* c) {
    if (c == nullptr) {
        return "none";
    }
    if (dynamic_cast<const NullConvert*>(c)) {
        return "null";
    }
    if (dynamic_cast<const PCMConvert*>(c)) {
        return "pcm";
    }
    if (dynamic_cast<const ChannelConvert*>(c)) {
        return "channel";
    }
    if (dynamic_cast<const MultiChannelConvert*>(c)) {
        return "multi";
    }
    if (dynamic_cast<const FakeResampler*>(c)) {
        return "resample";
    }
    if (dynamic_cast<const ResampleConvert*>(c)) {
        return "rate";
    }
    if (dynamic_cast<const G726Convert*>(c)) {
        return "g721";
    }
    if (dynamic_cast<const ImaAdpcmConvert*>(c)) {
        return "ima";
    }
    if (const auto* chain = dynamic_cast<const ChainConvert*>(c)) {
        std::string text = "chain(";
        for (size_t i = 0; i < chain->Count(); ++i) {
            text += (i ? " " : "") + KindOf(chain->Item(i).component);
        }
        return text + ")";
    }
    return "other";
}

}  // namespace

TEST(SoundConvertSelector, Choices) {
    struct Case {
        const char* name;
        SoundFormat in;
        SoundFormat out;
        bool withResampler;
        std::string expected;
        std::string reasonPart;
    };
    const SoundFormat s16m = Fmt(kLinear, 16, kLE, 1);
    const Case cases[] = {
        {"equal formats", s16m, s16m, false, "null", ""},
        {"encoding only", Fmt(kMuLaw, 8), s16m, false, "pcm", ""},
        {"byte order only", Fmt(kLinear, 16, kBE, 2), Fmt(kLinear, 16, kLE, 2), false, "pcm", ""},
        {"mono to stereo", s16m, Fmt(kLinear, 16, kLE, 2), false, "channel", ""},
        {"mu-law mono to 16-bit stereo", Fmt(kMuLaw, 8), Fmt(kLinear, 16, kLE, 2), false,
         "chain(pcm channel)", ""},
        {"mu-law stereo to mu-law mono", Fmt(kMuLaw, 8, kLE, 2), Fmt(kMuLaw, 8, kLE, 1), false,
         "chain(pcm channel pcm)", ""},
        {"24-bit stereo to 32-bit mono goes through float", Fmt(kLinear, 24, kLE, 2),
         Fmt(kLinear, 32, kLE, 1), false, "chain(pcm channel pcm)", ""},
        {"16-bit big-endian stereo to A-law mono", Fmt(kLinear, 16, kBE, 2), Fmt(kALaw, 8), false,
         "chain(pcm channel pcm)", ""},
        {"rate change with the built-in resampler", Fmt(kLinear, 16, kLE, 1, 44100),
         Fmt(kLinear, 16, kLE, 1, 22050), false, "rate", ""},
        {"stereo rate change with the built-in resampler", Fmt(kLinear, 16, kLE, 2, 44100),
         Fmt(kLinear, 16, kLE, 2, 16000), false, "multi", ""},
        {"mu-law 8 kHz mono to 16-bit stereo 16 kHz with the built-in resampler", Fmt(kMuLaw, 8),
         Fmt(kLinear, 16, kLE, 2, 16000), false, "chain(pcm rate channel)", ""},
        {"8-bit rate change goes through 16 bits", Fmt(kLinear, 8, kLE, 1, 16000),
         Fmt(kLinear, 8, kLE, 1, 8000), false, "chain(pcm rate pcm)", ""},
        {"24-bit rate change goes through 16 bits", Fmt(kLinear, 24, kLE, 1, 16000),
         Fmt(kLinear, 16, kLE, 1, 8000), false, "chain(pcm rate)", ""},
        {"big-endian 16-bit rate change swaps first", Fmt(kLinear, 16, kBE, 1, 16000),
         Fmt(kLinear, 16, kBE, 1, 8000), false, "chain(pcm rate pcm)", ""},
        {"rates whose filter table is too large", Fmt(kLinear, 16, kLE, 1, 96000),
         Fmt(kLinear, 16, kLE, 1, 150001), false, "none", "sampling-rate"},
        {"G.721 mono to 16-bit", Fmt(SoundEncoding::G721ADPCM, 4), s16m, false, "g721", ""},
        {"16-bit to IMA mono", s16m, Fmt(SoundEncoding::IMAADPCM, 4), false, "ima", ""},
        {"big-endian G.721 codes to big-endian 16-bit", Fmt(SoundEncoding::G721ADPCM, 4, kBE),
         Fmt(kLinear, 16, kBE), false, "chain(g721 pcm)", ""},
        {"stereo G.721 is refused", Fmt(SoundEncoding::G721ADPCM, 4, kBE, 2),
         Fmt(kLinear, 16, kLE, 2), false, "none", "encoding"},
        {"to stereo IMA is refused", Fmt(kLinear, 16, kLE, 2),
         Fmt(SoundEncoding::IMAADPCM, 4, kLE, 2), false, "none", "encoding"},
        {"rate change, mono", Fmt(kLinear, 16, kLE, 1, 44100), Fmt(kLinear, 16, kLE, 1, 22050),
         true, "resample", ""},
        {"rate change, stereo", Fmt(kLinear, 16, kLE, 2, 44100), Fmt(kLinear, 16, kLE, 2, 22050),
         true, "multi", ""},
        {"mu-law 8 kHz mono to 16-bit stereo 16 kHz", Fmt(kMuLaw, 8),
         Fmt(kLinear, 16, kLE, 2, 16000), true, "chain(pcm resample channel)", ""},
        {"three channels to one", Fmt(kLinear, 16, kLE, 3), s16m, false, "none", "channel"},
        {"12-bit linear is chosen but cannot be prepared", Fmt(kLinear, 12), s16m, false, "pcm",
         ""},
    };
    for (const Case& c : cases) {
        SoundConvertSelector selector;
        if (c.withResampler) {
            selector.SetResampler(FakeResampler());
        }
        const auto component = selector.Select(c.in, c.out);
        EXPECT_EQ(KindOf(component.get()), c.expected) << c.name;
        if (component) {
            EXPECT_TRUE(component->CanConvert(c.in, c.out)) << c.name;
        } else {
            EXPECT_NE(selector.Reason().find(c.reasonPart), std::string::npos)
                << c.name << ": " << selector.Reason();
        }
    }
}

TEST(SoundConvertSelector, ChainStepsChangeEncodingRateChannelsEncoding) {
    SoundConvertSelector selector;
    selector.SetResampler(FakeResampler());
    const auto component =
        selector.Select(Fmt(kMuLaw, 8, kLE, 1, 8000), Fmt(kLinear, 16, kLE, 2, 16000));
    const auto* chain = dynamic_cast<const ChainConvert*>(component.get());
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->Count(), 3u);
    EXPECT_EQ(chain->Item(0).outFormat, Fmt(kLinear, 16, kLE, 1, 8000));
    EXPECT_EQ(chain->Item(1).outFormat, Fmt(kLinear, 16, kLE, 1, 16000));
    EXPECT_EQ(chain->Item(2).outFormat, Fmt(kLinear, 16, kLE, 2, 16000));

    const auto wide = selector.Select(Fmt(kLinear, 24, kLE, 2), Fmt(kLinear, 32, kLE, 1));
    const auto* wideChain = dynamic_cast<const ChainConvert*>(wide.get());
    ASSERT_NE(wideChain, nullptr);
    EXPECT_EQ(wideChain->Item(0).outFormat, Fmt(kFloat, 32, kLE, 2));
    EXPECT_EQ(wideChain->Item(1).outFormat, Fmt(kFloat, 32, kLE, 1));
}

TEST(SoundConvertSelector, CodecsAreTriedBeforeTheChannelConverter) {
    SoundConvertSelector selector;
    // A stand-in codec that also accepts mono to stereo 16-bit.
    struct AnyCodec : FakeResampler {
        bool CanConvert(const SoundFormat& in, const SoundFormat& out) const override {
            return in.GetChannels() == 1 && out.GetChannels() == 2;
        }
        std::unique_ptr<SoundConvertComponent> Clone() const override {
            return std::make_unique<AnyCodec>();
        }
    };
    selector.AddCodec(AnyCodec());
    const auto c = selector.Select(Fmt(kLinear, 16, kLE, 1), Fmt(kLinear, 16, kLE, 2));
    EXPECT_NE(dynamic_cast<const AnyCodec*>(c.get()), nullptr);
    const auto pcm = selector.Select(Fmt(kMuLaw, 8), Fmt(kLinear, 16));
    EXPECT_NE(dynamic_cast<const PCMConvert*>(pcm.get()), nullptr);
}
