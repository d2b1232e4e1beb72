#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Engine/Analysis/FormantAnalyze.h"
#include "Support/TestSupport.h"

namespace {

namespace ts = testsupport;

// Three frames at 10 ms with distinct values in every field.
void FillTracks(TFormantAnalyze& formants) {
    formants.SetFrameShiftMs(10);
    formants.Resize(3);
    for (uint32_t i = 0; i < 3; ++i) {
        for (uint32_t j = 0; j < 4; ++j) {
            formants.SetFormant(i, j, {500.25f * (j + 1) + i, 40.5f + 10 * j + i});
        }
        formants.SetError(i, 0.01f * (i + 1));
    }
}

void ExpectSameTracks(const TFormantAnalyze& a, const TFormantAnalyze& b, bool bandwidths) {
    ASSERT_EQ(a.GetCount(), b.GetCount());
    EXPECT_EQ(a.GetFrameShiftMs(), b.GetFrameShiftMs());
    for (uint32_t i = 0; i < a.GetCount(); ++i) {
        for (uint32_t j = 0; j < 4; ++j) {
            EXPECT_EQ(a.Track(j)[i].frequency, b.Track(j)[i].frequency) << i << " " << j;
            if (bandwidths) {
                EXPECT_EQ(a.Track(j)[i].bandwidth, b.Track(j)[i].bandwidth) << i << " " << j;
            }
        }
        if (bandwidths) {
            EXPECT_EQ(a.Errors()[i], b.Errors()[i]) << i;
        }
    }
}

std::vector<uint8_t> Binary(uint32_t version, uint32_t shift, uint32_t count,
                            const std::vector<uint32_t>& indexes) {
    std::vector<uint8_t> b;
    ts::PutText(b, "FNDT");
    ts::PutLE(b, version, 4);
    ts::PutLE(b, shift, 4);
    ts::PutLE(b, count, 4);
    for (uint32_t index : indexes) {
        ts::PutLE(b, index, 4);
        for (int f = 0; f < 9; ++f) {
            const float v = 1000.0f + index * 10 + f;
            uint32_t bits;
            std::memcpy(&bits, &v, 4);
            ts::PutLE(b, bits, 4);
        }
    }
    return b;
}

TEST(FormantFileTest, BothFileTypesRoundTrip) {
    ts::TempDir dir;
    TFormantAnalyze saved(nullptr);
    FillTracks(saved);
    const std::string binary = dir.File("f.xfn");
    ASSERT_TRUE(saved.SaveBinary(binary)) << saved.GetErrorText();
    EXPECT_EQ(saved.GetFileName(), binary);
    EXPECT_EQ(ts::ReadFileBytes(binary).size(), 16u + 3 * 40);
    TFormantAnalyze loaded(nullptr);
    ASSERT_TRUE(loaded.LoadBinary(binary)) << loaded.GetErrorText();
    EXPECT_EQ(loaded.GetFileName(), binary);
    ExpectSameTracks(saved, loaded, true);

    // Text: 8 significant digits hold a float exactly enough for these
    // values; the plain file gives bandwidth 1 and error 1 to every frame it
    // lists, the file with bandwidths gives them back.
    const std::string text = dir.File("f.txt");
    ASSERT_TRUE(saved.SaveText(text));
    const auto bytes = ts::ReadFileBytes(text);
    const std::string written(bytes.begin(), bytes.end());
    EXPECT_EQ(written.substr(0, 57),
              "FrameShift = 10\nCount = 3\n----\nmsec\tF1\tF2\tF3\tF4\n0\t500.25\t");
    TFormantAnalyze plain(nullptr);
    ASSERT_TRUE(plain.LoadText(text)) << plain.GetErrorText();
    ExpectSameTracks(saved, plain, false);
    EXPECT_EQ(plain.Track(2)[1].bandwidth, 1.0f);
    EXPECT_EQ(plain.Errors()[2], 1.0f);

    const std::string full = dir.File("b.txt");
    ASSERT_TRUE(saved.SaveText(full, true));
    TFormantAnalyze withBandwidths(nullptr);
    ASSERT_TRUE(withBandwidths.LoadText(full));
    ExpectSameTracks(saved, withBandwidths, true);
}

TEST(FormantFileTest, BinaryLoadsCheckTheHeaderAgainstTheFile) {
    ts::TempDir dir;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool loads;
        uint32_t count;
    };
    std::vector<uint8_t> wrongMagic = Binary(0x100, 5, 1, {0});
    wrongMagic[0] = 'X';
    const Case kCases[] = {
        {"version 0x0105 is accepted", Binary(0x0105, 5, 2, {0, 1}), true, 2},
        {"version 0x0200 is refused", Binary(0x0200, 5, 2, {0, 1}), false, 0},
        {"wrong magic", wrongMagic, false, 0},
        {"frame shift 0", Binary(0x100, 0, 2, {0, 1}), false, 0},
        {"count beyond the records present", Binary(0x100, 5, 3, {0, 1}), false, 0},
        {"count of 4e9 in a small file", Binary(0x100, 5, 4000000000u, {0}), false, 0},
        {"header only", Binary(0x100, 5, 0, {}), true, 0},
        {"shorter than a header", std::vector<uint8_t>{'F', 'N', 'D', 'T', 0, 1}, false, 0},
        {"an index outside the tracks drops its record", Binary(0x100, 5, 2, {0, 7}), true, 2},
    };
    for (const Case& c : kCases) {
        const std::string path = dir.File("c.xfn");
        ASSERT_TRUE(ts::WriteFileBytes(path, c.bytes));
        TFormantAnalyze formants(nullptr);
        FillTracks(formants);
        formants.SetFileName("before.xfn");
        EXPECT_EQ(formants.LoadBinary(path), c.loads) << c.name;
        if (c.loads) {
            EXPECT_EQ(formants.GetCount(), c.count) << c.name;
            EXPECT_EQ(formants.GetFrameShiftMs(), 5u) << c.name;
        } else {
            // A refused file changes nothing: the tracks, the shift and the name stay.
            EXPECT_FALSE(formants.GetErrorText().empty()) << c.name;
            EXPECT_EQ(formants.GetCount(), 3u) << c.name;
            EXPECT_EQ(formants.GetFrameShiftMs(), 10u) << c.name;
            EXPECT_EQ(formants.Track(0)[1].frequency, 501.25f) << c.name;
            EXPECT_EQ(formants.GetFileName(), "before.xfn") << c.name;
        }
    }
    // The record with the index out of range left its frame empty.
    TFormantAnalyze dropped(nullptr);
    ASSERT_TRUE(ts::WriteFileBytes(dir.File("d.xfn"), Binary(0x100, 5, 2, {0, 7})));
    ASSERT_TRUE(dropped.LoadBinary(dir.File("d.xfn")));
    EXPECT_EQ(dropped.Track(0)[0].frequency, 1000.0f);
    EXPECT_EQ(dropped.Track(0)[1].frequency, 0.0f);
    TFormantAnalyze missing(nullptr);
    EXPECT_FALSE(missing.LoadBinary(dir.File("none.xfn")));
}

TEST(FormantFileTest, TextLoadsCheckTheHeaderAndParseTheSections) {
    ts::TempDir dir;
    struct Case {
        const char* name;
        std::string text;
        bool loads;
        uint32_t count;
    };
    const Case kCases[] = {
        {"no bandwidth section",
         "FrameShift = 5\nCount = 3\n----\nmsec\tF1\tF2\tF3\tF4\n5\t700\t1200\n", true, 3},
        {"line ends of CR LF", "FrameShift = 5\r\nCount = 2\r\n----\r\n0\t1\t2\t3\t4\r\n", true, 2},
        {"frame shift 0", "FrameShift = 0\nCount = 3\n----\n", false, 0},
        {"no frame shift", "Count = 3\n----\n", false, 0},
        {"negative count", "FrameShift = 5\nCount = -4\n----\n", false, 0},
        {"huge count", "FrameShift = 5\nCount = 99999999999\n----\n", false, 0},
        {"a count beyond the file's bytes", "FrameShift = 5\nCount = 86400000\n----\n", false, 0},
        {"no separator: not a formant file", "RIFF....WAVEfmt \n", false, 0},
        {"count 0", "FrameShift = 5\nCount = 0\n----\n", true, 0},
    };
    for (const Case& c : kCases) {
        const std::string path = dir.File("c.txt");
        ASSERT_TRUE(ts::WriteFileBytes(path, std::vector<uint8_t>(c.text.begin(), c.text.end())));
        TFormantAnalyze formants(nullptr);
        FillTracks(formants);
        EXPECT_EQ(formants.LoadText(path), c.loads) << c.name;
        EXPECT_EQ(formants.GetCount(), c.loads ? c.count : 3u) << c.name;
        if (!c.loads) {
            EXPECT_EQ(formants.Track(0)[1].frequency, 501.25f) << c.name;
        }
    }
    // Rows land on frame ms / shift; rows past the count, negative times and
    // short rows are handled; the bandwidth section fills bandwidths and errors.
    const std::string text =
        "FrameShift = 5\nCount = 4\n----\nmsec\tF1\tF2\tF3\tF4\n"
        "\n0\t100\t200\t300\t400\n7\t110\n-5\t999\t999\t999\t999\n20\t999\n"
        "----\nmsec\tB1\tB2\tB3\tB4\tError\n0\t10\t20\t30\t40\t0.5\n";
    const std::string path = dir.File("t.txt");
    ASSERT_TRUE(ts::WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end())));
    TFormantAnalyze formants(nullptr);
    ASSERT_TRUE(formants.LoadText(path));
    ASSERT_EQ(formants.GetCount(), 4u);
    EXPECT_EQ(formants.Track(3)[0].frequency, 400.0f);
    EXPECT_EQ(formants.Track(3)[0].bandwidth, 40.0f);
    EXPECT_EQ(formants.Errors()[0], 0.5f);
    EXPECT_EQ(formants.Track(0)[1].frequency, 110.0f);  // 7 ms is frame 1
    EXPECT_EQ(formants.Track(1)[1].frequency, 0.0f);    // padded field
    EXPECT_EQ(formants.Track(1)[1].bandwidth, 1.0f);
    EXPECT_EQ(formants.Errors()[1], 1.0f);
    EXPECT_EQ(formants.Track(0)[2].frequency, 0.0f);  // never listed
    EXPECT_EQ(formants.Errors()[2], 0.0f);
}

TEST(FormantFileTest, SavesReplaceTheFileOnlyWhenComplete) {
    ts::TempDir dir;
    TFormantAnalyze formants(nullptr);
    FillTracks(formants);
    // A folder that does not exist: the save fails and says so.
    EXPECT_FALSE(formants.SaveBinary(dir.File("no/such/f.xfn")));
    EXPECT_FALSE(formants.GetErrorText().empty());
    EXPECT_FALSE(formants.SaveText(dir.File("no/such/f.txt")));
    // Saving over a file leaves no temporary behind.
    const std::string path = dir.File("f.xfn");
    ASSERT_TRUE(ts::WriteFileBytes(path, {1, 2, 3}));
    ASSERT_TRUE(formants.SaveBinary(path));
    EXPECT_EQ(ts::ReadFileBytes(path).size(), 136u);
    EXPECT_EQ(ts::Run("ls -A " + ts::Quote(dir.Path()) + " | wc -l").out, "1\n");
}

}  // namespace
