// Sound files whose headers claim far more samples than the file holds,
// opened as the editor opens them (converted into memory) in a child whose
// address space is limited: the reader must size everything by the data
// present, not by the claim.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Engine/File/SndFileType.h"
#include "Engine/File/SoundFileStreamFactory.h"
#include "Engine/Wave/Wave.h"
#include "Support/MemoryLimitSupport.h"
#include "Support/TestSupport.h"

namespace {

namespace ts = testsupport;

constexpr uint32_t kFramesWritten = 400;

// A field to overwrite: `offset` bytes after the first `tag` in the file
// (after the start of the file for an empty tag).
struct Lie {
    const char* tag;
    size_t offset;
    uint32_t value;
    bool bigEndian;
};

struct Case {
    const char* name;
    int type;
    const char* extension;
    std::vector<Lie> lies;
};

const Case kCases[] = {
    {"WAV",
     kFileTypeWave,
     "wav",
     {{"RIFF", 4, 0xFFFFFFF0u, false}, {"data", 4, 0xFFFFFFF0u, false}}},
    {"AIFF",
     kFileTypeAiff,
     "aiff",
     {{"FORM", 4, 0xFFFFFFF0u, true},
      {"COMM", 10, 0x7FFFFFFFu, true},
      {"SSND", 4, 0xFFFFFFF0u, true}}},
    {"AU", kFileTypeAU, "au", {{"", 8, 0xFFFFFFF0u, true}}},
    {"NSP",
     kFileTypeNsp,
     "nsp",
     {{"FORM", 4, 0xFFFFFFF0u, false},
      {"HEDR", 8 + 24, 0x7FFFFFFFu, false},
      {"SDA_", 4, 0xFFFFFFF0u, false}}},
};

bool WriteSound(const std::string& path, int type) {
    const auto stream = SoundFileStreamFactory::Create(type, path, WorkingFormat(1, 16000),
                                                       SoundFileStream::kWrite);
    if (!stream || !stream->IsOpen()) {
        return false;
    }
    std::vector<int16_t> samples(kFramesWritten);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(i * 37);
    }
    int32_t written = 0;
    return stream->Write(samples.data(), kFramesWritten, &written) &&
           written == static_cast<int32_t>(kFramesWritten) && stream->Close();
}

bool Tell(std::vector<uint8_t>& bytes, const Lie& lie) {
    size_t at = 0;
    if (*lie.tag != '\0') {
        const size_t length = std::strlen(lie.tag);
        for (at = 0; at + length <= bytes.size(); ++at) {
            if (std::memcmp(bytes.data() + at, lie.tag, length) == 0) {
                break;
            }
        }
        if (at + length > bytes.size()) {
            return false;
        }
    }
    if (at + lie.offset + 4 > bytes.size()) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        const int shift = lie.bigEndian ? 24 - 8 * i : 8 * i;
        bytes[at + lie.offset + i] = static_cast<uint8_t>(lie.value >> shift);
    }
    return true;
}

TEST(LyingHeaderMemory, SoundsLoadWithinMemoryBoundedByTheirData) {
    if (!ts::kCanLimitAddressSpace) {
        GTEST_SKIP() << "the sanitizers' shadow memory rules out an address space limit";
    }
    ts::TempDir dir;
    for (const Case& c : kCases) {
        const std::string path = dir.File(std::string("lying.") + c.extension);
        ASSERT_TRUE(WriteSound(path, c.type)) << c.name;
        std::vector<uint8_t> bytes = ts::ReadFileBytes(path);
        for (const Lie& lie : c.lies) {
            ASSERT_TRUE(Tell(bytes, lie)) << c.name << ": no " << lie.tag;
        }
        ASSERT_TRUE(ts::WriteFileBytes(path, bytes)) << c.name;
        const std::string end = ts::RunWithMemoryLimit([&] {
            Wave wave;
            if (!wave.OpenFile(path, c.type, WorkingFormat(1, 16000), false)) {
                return true;  // refusing the file is as good as reading what is there
            }
            return wave.FrameCount() <= kFramesWritten;
        });
        EXPECT_EQ(end, "ok") << c.name;
    }
}

}  // namespace
