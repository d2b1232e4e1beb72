#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ConvertTestUtil.h"
#include "Engine/Convert/ConvertSound.h"
#include "Engine/Convert/G726Convert.h"
#include "Engine/Convert/ImaAdpcmConvert.h"
#include "Engine/File/AUFileStream.h"
#include "Engine/Stream/SoundMemoryStream.h"
#include "Support/TestSupport.h"

using namespace converttest;
using testsupport::Quote;

namespace {

const SoundFormat kPcm8k = Fmt(kLinear, 16, kLE, 1, 8000);
const SoundFormat kG721 = Fmt(SoundEncoding::G721ADPCM, 4, kLE, 1, 8000);
const SoundFormat kIma = Fmt(SoundEncoding::IMAADPCM, 4, kLE, 1, 8000);

// A speech-like test signal: two partials under a slow envelope, with a
// burst of pseudo-random noise, so that the codecs adapt up and down.
std::vector<int16_t> TestSignal(size_t n, double peak = 20000.0) {
    std::vector<int16_t> x(n);
    uint32_t seed = 12345;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / 8000.0;
        const double envelope = 0.5 - 0.5 * std::cos(2.0 * M_PI * 1.3 * t);
        double v =
            peak * envelope *
            (0.6 * std::sin(2.0 * M_PI * 310.0 * t) + 0.3 * std::sin(2.0 * M_PI * 1870.0 * t));
        seed = seed * 1664525u + 1013904223u;
        if (i % 4000 < 600) {
            v += (static_cast<double>(seed >> 16) - 32768.0) * 0.25;
        }
        x[i] = static_cast<int16_t>(std::lround(std::fmax(-32768.0, std::fmin(32767.0, v))));
    }
    return x;
}

// Runs a fresh clone over `in` in calls of `chunk` frames, then finishes it.
std::vector<uint8_t> RunCodec(const SoundConvertComponent& prototype, const SoundFormat& inFormat,
                              const SoundFormat& outFormat, const std::vector<uint8_t>& in,
                              uint32_t frames, uint32_t chunk, uint32_t* framesOut = nullptr) {
    auto c = prototype.Clone();
    uint32_t outMax = 0;
    EXPECT_TRUE(c->Prepare(inFormat, outFormat, chunk, outMax));
    std::vector<uint8_t> result;
    std::vector<uint8_t> buffer(outFormat.FramesToBytes(outMax) + 1);
    uint32_t total = 0;
    for (uint32_t done = 0; done < frames; done += chunk) {
        const uint32_t k = std::min(chunk, frames - done);
        uint32_t produced = 0;
        EXPECT_TRUE(
            c->Convert(in.data() + inFormat.FramesToBytes(done), k, buffer.data(), produced));
        EXPECT_LE(produced, outMax);
        result.insert(result.end(), buffer.begin(),
                      buffer.begin() + static_cast<long>(outFormat.FramesToBytes(produced)));
        total += produced;
    }
    for (;;) {
        uint32_t produced = 0;
        EXPECT_TRUE(c->Finish(buffer.data(), produced));
        if (produced == 0) {
            break;
        }
        result.insert(result.end(), buffer.begin(),
                      buffer.begin() + static_cast<long>(outFormat.FramesToBytes(produced)));
        total += produced;
    }
    if (framesOut != nullptr) {
        *framesOut = total;
    }
    return result;
}

double SnrDb(const std::vector<int16_t>& reference, const std::vector<int16_t>& test) {
    double signal = 0.0, noise = 0.0;
    for (size_t i = 0; i < reference.size() && i < test.size(); ++i) {
        signal += double(reference[i]) * reference[i];
        const double e = double(reference[i]) - test[i];
        noise += e * e;
    }
    return 10.0 * std::log10(signal / std::max(noise, 1.0));
}

// An AU file of G.721 codes (encoding 23), as other tools write it.
std::vector<uint8_t> G721AuFile(const std::vector<uint8_t>& codes, uint32_t channels = 1) {
    std::vector<uint8_t> file;
    testsupport::PutText(file, ".snd");
    testsupport::PutBE(file, 28, 4);
    testsupport::PutBE(file, codes.size(), 4);
    testsupport::PutBE(file, 23, 4);
    testsupport::PutBE(file, 8000, 4);
    testsupport::PutBE(file, channels, 4);
    testsupport::PutBE(file, 0, 4);
    file.insert(file.end(), codes.begin(), codes.end());
    return file;
}

std::vector<uint8_t> PseudoRandomBytes(size_t n, uint32_t seed) {
    std::vector<uint8_t> bytes(n);
    for (auto& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 23);
    }
    return bytes;
}

}  // namespace

TEST(AdpcmConvert, AcceptsOnlyMono16BitLinearAgainstItsCode) {
    struct Case {
        const char* name;
        SoundFormat in, out;
        bool g726, ima;
    };
    const Case cases[] = {
        {"linear to G.721", kPcm8k, kG721, true, false},
        {"G.721 to linear", kG721, kPcm8k, true, false},
        {"G.721 codes in a big-endian file", Fmt(SoundEncoding::G721ADPCM, 4, kBE), kPcm8k, true,
         false},
        {"linear to IMA", kPcm8k, kIma, false, true},
        {"IMA to linear", kIma, kPcm8k, false, true},
        {"big-endian 16-bit", Fmt(kLinear, 16, kBE), kG721, false, false},
        {"8-bit linear", Fmt(kLinear, 8), kG721, false, false},
        {"rates differ", Fmt(kLinear, 16, kLE, 1, 16000), kG721, false, false},
        {"stereo G.721", Fmt(SoundEncoding::G721ADPCM, 4, kLE, 2), Fmt(kLinear, 16, kLE, 2), false,
         false},
        {"stereo to IMA", Fmt(kLinear, 16, kLE, 2), Fmt(SoundEncoding::IMAADPCM, 4, kLE, 2), false,
         false},
        {"G.721 to IMA", kG721, kIma, false, false},
        {"3-bit G.721", Fmt(SoundEncoding::G721ADPCM, 3), kPcm8k, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(G726Convert().CanConvert(c.in, c.out), c.g726) << c.name;
        EXPECT_EQ(ImaAdpcmConvert().CanConvert(c.in, c.out), c.ima) << c.name;
    }
}

TEST(AdpcmConvert, NibbleOrderOfEachCodec) {
    const std::vector<uint8_t> bytes = {0x12, 0x34};
    bool ok = false;
    const auto g = Values<int16_t>(ConvertAll(G726Convert(), kG721, kPcm8k, bytes, ok));
    ASSERT_TRUE(ok);
    G721Codec g721;
    std::vector<int16_t> expectedG;
    for (int code : {2, 1, 4, 3}) {
        expectedG.push_back(static_cast<int16_t>(g721.Decode(code) * 4));
    }
    EXPECT_EQ(g, expectedG);

    const auto i = Values<int16_t>(ConvertAll(ImaAdpcmConvert(), kIma, kPcm8k, bytes, ok));
    ASSERT_TRUE(ok);
    ImaAdpcmCodec ima;
    std::vector<int16_t> expectedI;
    for (int code : {1, 2, 3, 4}) {
        expectedI.push_back(ima.Decode(code));
    }
    EXPECT_EQ(i, expectedI);
}

TEST(AdpcmConvert, OddCountsAndTheCarriedCode) {
    // Three samples: one full byte (two codes) now, and on Finish a second
    // byte holding the third code and a zero code, reported as two frames
    // so that a file writer stores the byte.
    for (const SoundConvertComponent* codec :
         {static_cast<const SoundConvertComponent*>(new ImaAdpcmConvert),
          static_cast<const SoundConvertComponent*>(new G726Convert)}) {
        const bool ima = dynamic_cast<const ImaAdpcmConvert*>(codec) != nullptr;
        const char* name = ima ? "IMA" : "G.721";
        const SoundFormat coded = ima ? kIma : kG721;
        auto c = codec->Clone();
        uint32_t outMax = 0;
        ASSERT_TRUE(c->Prepare(kPcm8k, coded, 3, outMax)) << name;
        const std::vector<int16_t> samples = {1000, -2000, 3000};
        uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        uint32_t produced = 0;
        ASSERT_TRUE(c->Convert(samples.data(), 3, out, produced)) << name;
        EXPECT_EQ(produced, 2u) << name;
        EXPECT_EQ(out[1], 0xAA) << name;
        ASSERT_TRUE(c->Finish(out + 1, produced)) << name;
        EXPECT_EQ(produced, 2u) << name;
        EXPECT_EQ(ima ? (out[1] & 0x0F) : (out[1] & 0xF0), 0) << name;
        ASSERT_TRUE(c->Finish(out + 2, produced)) << name;
        EXPECT_EQ(produced, 0u) << name;
        delete codec;
    }

    // Five G.721 codes decode to five samples, the last from the low nibble
    // of the third byte.
    const std::vector<uint8_t> bytes = {0x12, 0x34, 0x56};
    auto g = G726Convert().Clone();
    uint32_t outMax = 0;
    ASSERT_TRUE(g->Prepare(kG721, kPcm8k, 5, outMax));
    int16_t decoded[6] = {};
    uint32_t produced = 0;
    ASSERT_TRUE(g->Convert(bytes.data(), 5, decoded, produced));
    EXPECT_EQ(produced, 5u);
    G721Codec reference;
    for (int code : {2, 1, 4, 3, 6}) {
        reference.Decode(code);
    }
    G721Codec again;
    int last = 0;
    for (int code : {2, 1, 4, 3, 6}) {
        last = again.Decode(code);
    }
    EXPECT_EQ(decoded[4], static_cast<int16_t>(last * 4));

    // IMA keeps the second nibble of an odd call's last byte for the next.
    const std::vector<uint8_t> imaBytes = {0x12, 0x34};
    auto split = ImaAdpcmConvert().Clone();
    ASSERT_TRUE(split->Prepare(kIma, kPcm8k, 3, outMax));
    std::vector<int16_t> pieces(8);
    ASSERT_TRUE(split->Convert(imaBytes.data(), 3, pieces.data(), produced));
    ASSERT_EQ(produced, 3u);
    uint32_t more = 0;
    const uint8_t next[1] = {0x56};
    ASSERT_TRUE(split->Convert(next, 1, pieces.data() + 3, more));
    ASSERT_EQ(more, 2u);
    bool ok = false;
    const auto whole = Values<int16_t>(
        ConvertAll(ImaAdpcmConvert(), kIma, kPcm8k, std::vector<uint8_t>{0x12, 0x34, 0x56}, ok));
    ASSERT_TRUE(ok);
    EXPECT_EQ(std::vector<int16_t>(pieces.begin(), pieces.begin() + 5),
              std::vector<int16_t>(whole.begin(), whole.begin() + 5));
}

// sox decodes AU files of G.721 codes with the recommendation's reset state
// and the same nibble order: our decoding must agree sample for sample.
// Arbitrary codes can drive the reconstruction times 4 past 16 bits, which
// sox lets wrap and we clip; such streams are compared up to that point.
TEST(AdpcmConvert, G721DecodingMatchesSoxBitForBit) {
    REQUIRE_TOOL("sox");
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        std::vector<uint8_t> codes;
        size_t minCompared;
        size_t allowedSteps;  // samples allowed one 14-bit step (4) apart
    };
    // Codes of real signals, from our encoder, and arbitrary codes, which
    // drive the predictor to its limits.
    const std::vector<int16_t> signal = TestSignal(12000);
    const std::vector<int16_t> loud = TestSignal(12000, 32000.0);
    const Case cases[] = {
        {"encoded speech-like signal",
         RunCodec(G726Convert(), kPcm8k, kG721, Bytes(signal), 12000, 2048), 12000, 0},
        {"encoded loud signal", RunCodec(G726Convert(), kPcm8k, kG721, Bytes(loud), 12000, 2048),
         1000, 2},
        {"pseudo-random codes", PseudoRandomBytes(6000, 7), 40, 0},
        {"all-zero codes", std::vector<uint8_t>(500, 0x00), 1000, 0},
        {"largest codes", std::vector<uint8_t>(500, 0x77), 10, 0},
    };
    for (const Case& c : cases) {
        const std::string au = dir.File("g.au");
        ASSERT_TRUE(testsupport::WriteFileBytes(au, G721AuFile(c.codes))) << c.name;
        const std::vector<int16_t> oracle = testsupport::SoxSamples16(au);
        ASSERT_EQ(oracle.size(), c.codes.size() * 2) << c.name;

        // The road a document takes: the AU stream, the selector's chain.
        AUFileStream file(au, SoundFileStream::kRead);
        ASSERT_TRUE(file.IsOpen()) << c.name << ": " << file.GetErrorText();
        std::string error;
        const auto memory = ConvertToMemory(file, WorkingFormat(1, 8000), {}, error);
        ASSERT_NE(memory, nullptr) << c.name << ": " << error;
        ASSERT_EQ(memory->GetLength(), oracle.size()) << c.name;
        const auto* ours = reinterpret_cast<const int16_t*>(memory->GetBuffer());
        size_t mismatches = 0, first = 0, compared = 0, steps = 0;
        for (; compared < oracle.size(); ++compared) {
            const size_t i = compared;
            if (ours[i] == 32767 || ours[i] == -32768) {
                break;
            }
            if (ours[i] == oracle[i]) {
                continue;
            }
            if (std::abs(ours[i] - oracle[i]) == 4 && steps < c.allowedSteps) {
                ++steps;
            } else if (mismatches++ == 0) {
                first = i;
            }
        }
        EXPECT_GE(compared, c.minCompared) << c.name;
        EXPECT_EQ(mismatches, 0u) << c.name << ": first at " << first << " ours " << ours[first]
                                  << " sox " << oracle[first];
    }
}

TEST(AdpcmConvert, StereoG721FileIsRefused) {
    testsupport::TempDir dir;
    const std::string au = dir.File("stereo.au");
    ASSERT_TRUE(testsupport::WriteFileBytes(au, G721AuFile(PseudoRandomBytes(100, 3), 2)));
    AUFileStream file(au, SoundFileStream::kRead);
    ASSERT_TRUE(file.IsOpen()) << file.GetErrorText();
    std::string error;
    EXPECT_EQ(ConvertToMemory(file, WorkingFormat(2, 8000), {}, error), nullptr);
    EXPECT_NE(error.find("cannot convert"), std::string::npos) << error;
}

// ffmpeg's G.726 encoder at 32 kbit/s packs codes as we do, but divides
// the sample by 4 toward zero and puts a difference that falls exactly on
// a decision level in the lower interval, so its codes part from ours after
// the first such sample. Both code streams, decoded by sox, must then keep
// the signal equally well; and up to the first disagreement they are equal.
TEST(AdpcmConvert, G721EncodingAgainstFfmpeg) {
    REQUIRE_TOOL("ffmpeg");
    REQUIRE_TOOL("sox");
    testsupport::TempDir dir;
    const std::vector<int16_t> signal = TestSignal(16000);
    const std::string raw = dir.File("in.raw");
    const std::string ref = dir.File("ref.g726");
    ASSERT_TRUE(testsupport::WriteFileBytes(raw, Bytes(signal)));
    ASSERT_EQ(testsupport::Run("ffmpeg -nostdin -loglevel error -y -f s16le -ar 8000 -ac 1 -i " +
                               Quote(raw) + " -c:a adpcm_g726le -b:a 32k -f g726le " + Quote(ref))
                  .status,
              0);
    const std::vector<uint8_t> theirs = testsupport::ReadFileBytes(ref);
    const std::vector<uint8_t> ours =
        RunCodec(G726Convert(), kPcm8k, kG721, Bytes(signal), 16000, 2048);
    ASSERT_EQ(ours.size(), signal.size() / 2);
    ASSERT_EQ(theirs.size(), ours.size());
    EXPECT_GT(std::mismatch(ours.begin(), ours.end(), theirs.begin()).first - ours.begin(), 8)
        << "the first codes already differ";

    const std::string oursAu = dir.File("ours.au");
    const std::string theirsAu = dir.File("theirs.au");
    ASSERT_TRUE(testsupport::WriteFileBytes(oursAu, G721AuFile(ours)));
    ASSERT_TRUE(testsupport::WriteFileBytes(theirsAu, G721AuFile(theirs)));
    const double oursSnr = SnrDb(signal, testsupport::SoxSamples16(oursAu));
    const double theirsSnr = SnrDb(signal, testsupport::SoxSamples16(theirsAu));
    EXPECT_GT(oursSnr, 20.0);
    EXPECT_NEAR(oursSnr, theirsSnr, 1.0);
}

TEST(AdpcmConvert, RoundTripsKeepTheSignal) {
    struct Case {
        const char* name;
        const SoundConvertComponent* codec;
        SoundFormat coded;
        double minSnrDb;
    };
    const G726Convert g726;
    const ImaAdpcmConvert ima;
    const Case cases[] = {
        {"G.721", &g726, kG721, 20.0},
        {"IMA", &ima, kIma, 20.0},
    };
    const std::vector<int16_t> signal = TestSignal(16000);
    for (const Case& c : cases) {
        for (uint32_t chunk : {1u, 3u, 2048u}) {
            const auto codes = RunCodec(*c.codec, kPcm8k, c.coded, Bytes(signal), 16000, chunk);
            EXPECT_EQ(codes.size(), signal.size() / 2) << c.name << " chunk " << chunk;
            const auto back = Values<int16_t>(RunCodec(
                *c.codec, c.coded, kPcm8k, codes, 2 * static_cast<uint32_t>(codes.size()), 2048));
            EXPECT_EQ(back.size(), signal.size()) << c.name << " chunk " << chunk;
            EXPECT_GT(SnrDb(signal, back), c.minSnrDb) << c.name << " chunk " << chunk;
        }
    }
}

// ffmpeg's headerless IMA variant (the one behind its "kvag" container)
// packs the first code in the high nibble and starts from 0/0 as we do.
TEST(AdpcmConvert, ImaAgainstFfmpeg) {
    REQUIRE_TOOL("ffmpeg");
    testsupport::TempDir dir;
    const std::vector<int16_t> signal = TestSignal(16000);
    const std::string raw = dir.File("in.raw");
    const std::string vag = dir.File("ref.vag");
    ASSERT_TRUE(testsupport::WriteFileBytes(raw, Bytes(signal)));
    ASSERT_EQ(testsupport::Run("ffmpeg -nostdin -loglevel error -y -f s16le -ar 8000 -ac 1 -i " +
                               Quote(raw) + " -c:a adpcm_ima_ssi -f kvag " + Quote(vag))
                  .status,
              0);
    std::vector<uint8_t> oracle = testsupport::ReadFileBytes(vag);
    ASSERT_GT(oracle.size(), 14u);
    oracle.erase(oracle.begin(), oracle.begin() + 14);
    const std::vector<uint8_t> ours =
        RunCodec(ImaAdpcmConvert(), kPcm8k, kIma, Bytes(signal), 16000, 2048);
    size_t mismatches = 0;
    for (size_t i = 0; i < std::min(ours.size(), oracle.size()); ++i) {
        mismatches += ours[i] != oracle[i];
    }
    EXPECT_EQ(mismatches, 0u) << "of " << std::min(ours.size(), oracle.size()) << " bytes";

    // ffmpeg decodes our codes as we do.
    const std::string ourVag = dir.File("ours.vag");
    std::vector<uint8_t> file = testsupport::ReadFileBytes(vag);
    file.resize(14);
    file.insert(file.end(), ours.begin(), ours.end());
    ASSERT_TRUE(testsupport::WriteFileBytes(ourVag, file));
    const auto decoded =
        testsupport::Run("ffmpeg -nostdin -loglevel error -i " + Quote(ourVag) + " -f s16le -");
    std::vector<int16_t> theirs(decoded.out.size() / 2);
    std::memcpy(theirs.data(), decoded.out.data(), theirs.size() * 2);
    const auto back = Values<int16_t>(RunCodec(ImaAdpcmConvert(), kIma, kPcm8k, ours,
                                               2 * static_cast<uint32_t>(ours.size()), 2048));
    ASSERT_EQ(theirs.size(), back.size());
    int worst = 0;
    for (size_t i = 0; i < back.size(); ++i) {
        worst = std::max(worst, std::abs(theirs[i] - back[i]));
    }
    EXPECT_EQ(worst, 0);
}
