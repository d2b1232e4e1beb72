#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Support/TestSupport.h"

namespace ts = testsupport;
using ts::Quote;

// Recording through an ALSA file device whose input is a sound made by sox
// (a private .asoundrc; no sound card is needed). The device does not keep
// time, so these check bytes and outcomes only.

namespace {

class CliRecord : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string rc =
            "pcm.tx_rec { type file slave.pcm null file \"/dev/null\" infile \"" +
            home.File("in.raw") + "\" format raw }\n";
        ASSERT_TRUE(
            ts::WriteFileBytes(home.File(".asoundrc"), std::vector<uint8_t>(rc.begin(), rc.end())));
        ASSERT_EQ(ts::Run("mkdir " + Quote(out.Path() + "/sub")).status, 0);
    }
    // The device's input: 3 s of sine at -20 dB; the samples as 16-bit.
    std::vector<int16_t> MakeInput(uint32_t rate, int channels, const std::string& synth) {
        const std::string raw = home.File("in.raw");
        EXPECT_EQ(
            ts::Run("sox -n -r " + std::to_string(rate) + " -b 16 -c " + std::to_string(channels) +
                    " -e signed -t raw " + Quote(raw) + " synth 3 " + synth)
                .status,
            0);
        const auto bytes = ts::ReadFileBytes(raw);
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }
    ts::CommandResult Record(const std::string& args, const std::string& prefix = "") {
        return ts::Run("export HOME=" + Quote(home.Path()) + "; " + prefix +
                       Quote(TESSIVOX_CLI_PATH) + " record " + args + " 2>&1");
    }
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(out.Path())) {
            const std::string name = e.path().filename().string();
            if (name.rfind("TXO", 0) == 0 || name.find(".tmp") != std::string::npos ||
                name.find("~") != std::string::npos) {
                names.push_back(e.path().string());
            }
        }
        return names;
    }

    ts::TempDir home;
    ts::TempDir out;
};

}  // namespace

TEST_F(CliRecord, RecordsTheDevicesSoundIntoAFileOfOutsType) {
    REQUIRE_TOOL("sox");
    struct Case {
        const char* name;
        const char* file;
        uint32_t rate;
        int channels;
        const char* seconds;
        size_t frames;
    };
    const Case cases[] = {
        {"RIFF WAVE, mono 16 kHz, 1 s", "sub/a.wav", 16000, 1, "1", 16000},
        {"AIFF, stereo 48 kHz, part of a buffer", "b.aif", 48000, 2, "0.3001", 14404},
        {"AU, mono 8 kHz", "c.au", 8000, 1, "0.5", 4000},
        {"headerless", "d.pcm", 16000, 1, "0.25", 4000},
    };
    for (const Case& c : cases) {
        const auto input = MakeInput(c.rate, c.channels, "sine 1000 vol -20dB");
        const std::string path = out.File(c.file);
        const auto r = Record(Quote(path) + " --device tx_rec --seconds " + c.seconds + " --rate " +
                              std::to_string(c.rate) + " --channels " + std::to_string(c.channels));
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.out;
        const std::string readAs =
            std::string(c.file).ends_with(".pcm")
                ? "-t raw -r " + std::to_string(c.rate) + " -b 16 -c 1 -e signed -L"
                : "";
        const auto got = ts::SoxSamples16(path, readAs);
        const std::vector<int16_t> expected(input.begin(), input.begin() + c.frames * c.channels);
        EXPECT_EQ(got, expected) << c.name;
        // The level of a -20 dB sine, as the recording dialog shows it.
        EXPECT_NE(r.out.find("22.0"), std::string::npos) << c.name << ": " << r.out;
        EXPECT_EQ(Leftovers(), std::vector<std::string>{}) << c.name;
    }
}

TEST_F(CliRecord, FullDiskKeepsWhatWasWrittenAndSaysSo) {
    REQUIRE_TOOL("sox");
    REQUIRE_TOOL("prlimit");
    const auto input = MakeInput(16000, 1, "sine 1000 vol -20dB");
    const std::vector<uint8_t> inputBytes(
        reinterpret_cast<const uint8_t*>(input.data()),
        reinterpret_cast<const uint8_t*>(input.data()) + input.size() * 2);
    const auto prefix = [&](size_t bytes) {
        return std::vector<uint8_t>(inputBytes.begin(), inputBytes.begin() + bytes);
    };
    // Files may grow to 20001 bytes; a signal would end the program instead
    // of the write failing, so it is ignored as a full disk gives none.
    const std::string limited = "trap '' XFSZ; prlimit --fsize=20001 ";

    // Headerless OUT fits in the same room: it keeps every whole frame written.
    const std::string pcm = out.File("full.pcm");
    auto r = Record(Quote(pcm) + " --device tx_rec --seconds 2", limited);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("recording stopped early"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("kept in " + pcm), std::string::npos) << r.out;
    EXPECT_EQ(ts::ReadFileBytes(pcm), prefix(20000));
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});

    // A RIFF WAVE OUT does not fit: the headerless recording stays and is named.
    const std::string wav = out.File("full.wav");
    r = Record(Quote(wav) + " --device tx_rec --seconds 2", limited);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_FALSE(std::filesystem::exists(wav));
    const auto kept = Leftovers();
    ASSERT_EQ(kept.size(), 1u) << r.out;
    EXPECT_NE(r.out.find("kept in " + kept[0] +
                         " (headerless 16-bit signed little-endian, "
                         "16000 Hz, 1 channel(s))"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(ts::ReadFileBytes(kept[0]), prefix(20000));
}

TEST_F(CliRecord, CtrlCKeepsTheRecordingAndSucceeds) {
    REQUIRE_TOOL("sox");
    const auto input = MakeInput(8000, 1, "sine 440 vol -6dB");
    const std::string path = out.File("stopped.wav");
    // However far it got before the signal, what it recorded is kept. The
    // signal comes late enough for a sanitizer build on a loaded machine to
    // have started and set its handler, and the recording is long enough
    // that the file device (faster than real time) is still running then:
    // a recording that ended by itself would meet the signal while exiting.
    const auto r = Record(Quote(path) + " --device tx_rec --seconds 20000 --rate 8000",
                          "timeout -s INT --preserve-status 1 ");
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
    const auto got = ts::SoxSamples16(path);
    ASSERT_GT(got.size(), 0u) << r.out;
    const size_t n = std::min(got.size(), input.size());
    EXPECT_EQ(std::vector<int16_t>(got.begin(), got.begin() + n),
              std::vector<int16_t>(input.begin(), input.begin() + n));
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

TEST_F(CliRecord, RefusesBadArgumentsAndDevicesWithoutLeavingFiles) {
    struct Case {
        const char* name;
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"no --seconds", "x.wav --device tx_rec", "usage: tessivox-cli record"},
        {"zero seconds", "x.wav --seconds 0", "--seconds takes a number above 0"},
        {"four GiB or more", "x.wav --seconds 200000 --rate 48000 --channels 2",
         "--seconds takes a number above 0 and up to 22369"},
        {"three channels", "x.wav --seconds 1 --channels 3", "--channels"},
        {"unknown type", "x.xyz --seconds 1", "x.xyz"},
        {"no such device", "x.wav --seconds 1 --device tx_missing", "tx_missing"},
    };
    for (const Case& c : cases) {
        const auto r = ts::Run("cd " + Quote(out.Path()) + " && HOME=" + Quote(home.Path()) + " " +
                               Quote(TESSIVOX_CLI_PATH) + " record " + c.args + " 2>&1");
        EXPECT_EQ(r.status, 1) << c.name << ": " << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.name << ": " << r.out;
        EXPECT_FALSE(std::filesystem::exists(out.File("x.wav"))) << c.name;
        EXPECT_EQ(Leftovers(), std::vector<std::string>{}) << c.name;
    }
}
