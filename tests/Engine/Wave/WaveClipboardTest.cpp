#include <gtest/gtest.h>

#include "Engine/Wave/WaveClipboard.h"
#include "Engine/Wave/WaveEditor.h"
#include "Engine/Wave/WaveTestDoubles.h"
#include "Support/TestSupport.h"

namespace ts = testsupport;

TEST(WaveClipboard, ImagesArePaddedAndReadableByOthers) {
    MemoryClipboard clip;
    WaveClipboard board(clip);
    const int16_t mono[3] = {1, -2, 3};
    ASSERT_TRUE(board.WriteWave(WorkingFormat(1, 8000), mono, 3));
    EXPECT_EQ(clip.image.size(), 52u);
    EXPECT_EQ(ts::GetLE(clip.image, 42, 4), 6u);
    const SoundFormat u8(SoundEncoding::UnsignedPCM, ByteOrder::LittleEndian, 1, 8000, 8);
    const uint8_t bytes[3] = {1, 2, 3};
    ASSERT_TRUE(board.WriteWave(u8, bytes, 3));
    ASSERT_EQ(clip.image.size(), 50u);
    EXPECT_EQ(ts::GetLE(clip.image, 42, 4), 3u);
    EXPECT_EQ(ts::GetLE(clip.image, 4, 4), 42u);
    if (ts::HaveTool("sndfile-info")) {
        ts::TempDir dir;
        ASSERT_TRUE(ts::WriteFileBytes(dir.File("clip.wav"), clip.image));
        const auto info = ts::Run("sndfile-info " + ts::Quote(dir.File("clip.wav")) + " 2>&1");
        EXPECT_NE(info.out.find("Frames      : 3"), std::string::npos) << info.out;
        EXPECT_EQ(info.out.find("arning"), std::string::npos) << info.out;
    }
}

TEST(WaveClipboard, MalformedImagesAreRefused) {
    std::vector<uint8_t> good;
    ASSERT_TRUE(
        WaveClipboard::BuildImage(WorkingFormat(2, 8000), std::vector<int16_t>(8).data(), 4, good));
    struct Case {
        const char* name;
        size_t offset;  // byte to change
        uint32_t value;
        int width;
    };
    const Case cases[] = {
        {"fmt shorter than 16", 16, 14, 4}, {"block alignment 0", 32, 0, 2},
        {"channels 0", 22, 0, 2},           {"fmt larger than the image", 16, 1000, 4},
        {"not WAVE", 8, 0x45564157 ^ 1, 4},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image = good;
        for (int i = 0; i < c.width; ++i)
            image[c.offset + i] = static_cast<uint8_t>(c.value >> (8 * i));
        SoundFormat f;
        uint32_t frames = 0;
        EXPECT_FALSE(WaveClipboard::ParseFormat(image, f, frames)) << c.name;
    }
    SoundFormat f;
    uint32_t frames = 0;
    ASSERT_TRUE(WaveClipboard::ParseFormat(good, f, frames));
    EXPECT_EQ(frames, 4u);
    good.resize(30);
    EXPECT_FALSE(WaveClipboard::ParseFormat(good, f, frames)) << "truncated";
}

TEST(TWaveEditorClipboard, CopyCutPasteAcrossChannels) {
    MemoryClipboard clip;
    ScriptedPrompter prompter;
    Wave stereo;
    FillRamp(stereo, 2, 100);
    TWaveEditor stereoEditor(stereo);
    stereo.SetActiveChannel(2);
    stereo.SelectionScope().SetStart(10);
    stereo.SelectionScope().SetLength(3);
    ASSERT_TRUE(stereoEditor.Copy(clip));
    SoundFormat f;
    uint32_t frames = 0;
    ASSERT_TRUE(WaveClipboard::ParseFormat(clip.image, f, frames));
    EXPECT_EQ(f.GetChannels(), 1);  // one channel of a stereo sound
    EXPECT_EQ(frames, 3u);

    // Into a mono sound of the same rate: no question, inserted at the cursor
    // and selected.
    Wave mono;
    FillRamp(mono, 1, 20);
    TWaveEditor monoEditor(mono);
    mono.SelectionScope().SetStart(5);
    ASSERT_TRUE(monoEditor.Paste(clip, prompter));
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_EQ(mono.FrameCount(), 23u);
    EXPECT_EQ(mono.SelectionScope().GetLength(), 3u);
    auto s = Samples(mono);
    EXPECT_EQ(s[5], -1010);
    EXPECT_EQ(s[7], -1012);
    EXPECT_EQ(s[8], 1005);
    ASSERT_TRUE(monoEditor.Undo());
    EXPECT_EQ(mono.FrameCount(), 20u);

    // A stereo image pasted into the left channel asks, converts and
    // replaces only the left channel of the selection.
    stereo.SetActiveChannel(0);
    stereo.SelectionScope().SetStart(50);
    stereo.SelectionScope().SetLength(4);
    ASSERT_TRUE(stereoEditor.Copy(clip));
    stereo.SetActiveChannel(1);
    stereo.SelectionScope().SetStart(0);
    stereo.SelectionScope().SetLength(4);
    ASSERT_TRUE(stereoEditor.Paste(clip, prompter));
    ASSERT_EQ(prompter.questions.size(), 1u);
    s = Samples(stereo);
    EXPECT_EQ(stereo.FrameCount(), 100u);
    EXPECT_EQ(s[0], 0);      // (1050 + -1050) / 2 through the default mix
    EXPECT_EQ(s[1], -1000);  // right channel kept

    // Cut puts the selection on the clipboard and only then removes it.
    stereo.SetActiveChannel(0);
    stereo.SelectionScope().SetStart(90);
    stereo.SelectionScope().SetLength(10);
    ASSERT_TRUE(stereoEditor.Cut(clip));
    EXPECT_EQ(stereo.FrameCount(), 90u);
    ASSERT_TRUE(WaveClipboard::ParseFormat(clip.image, f, frames));
    EXPECT_EQ(frames, 10u);
}

TEST(TWaveEditorClipboard, DeclinedOrRefusedPasteCostsNothing) {
    MemoryClipboard clip;
    ScriptedPrompter prompter;
    Wave wave;
    FillRamp(wave, 1, 100);
    TWaveEditor editor(wave);
    wave.SelectionScope().SetLength(10);
    ASSERT_TRUE(editor.Delete());
    wave.SetModified(false);

    // Another rate needs a resampler; either a question or an error, never a change.
    ASSERT_TRUE(
        WaveClipboard(clip).WriteWave(WorkingFormat(1, 44100), std::vector<int16_t>(5).data(), 5));
    prompter.answer = false;
    EXPECT_FALSE(editor.Paste(clip, prompter));
    EXPECT_EQ(prompter.errors.size() + prompter.questions.size(), 1u);
    EXPECT_FALSE(wave.IsModified());
    EXPECT_TRUE(editor.CanUndo());  // the earlier delete can still be undone
    EXPECT_EQ(wave.FrameCount(), 90u);

    // Stereo into mono, declined.
    ASSERT_TRUE(
        WaveClipboard(clip).WriteWave(WorkingFormat(2, 8000), std::vector<int16_t>(10).data(), 5));
    prompter.errors.clear();
    prompter.questions.clear();
    EXPECT_FALSE(editor.Paste(clip, prompter));
    EXPECT_EQ(prompter.questions.size(), 1u);
    EXPECT_FALSE(wave.IsModified());
    EXPECT_TRUE(editor.CanUndo());

    wave.SetReadOnly(true);
    EXPECT_FALSE(editor.Paste(clip, prompter));
}

TEST(TWaveEditorClipboard, ASoxImagePastes) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    const std::string path = dir.File("s.wav");
    ts::Run("sox -n -r 8000 -b 16 -c 1 " + ts::Quote(path) + " synth 0.01 sine 300");
    MemoryClipboard clip;
    clip.image = ts::ReadFileBytes(path);
    clip.has = true;
    ScriptedPrompter prompter;
    Wave wave;
    FillRamp(wave, 1, 10);
    TWaveEditor editor(wave);
    ASSERT_TRUE(editor.Paste(clip, prompter));
    EXPECT_EQ(wave.FrameCount(), 90u);
    const auto s = Samples(wave);
    EXPECT_EQ(std::vector<int16_t>(s.begin(), s.begin() + 80), ts::SoxSamples16(path));
}

// An image with a "data" chunk before its "fmt " pastes the samples of the
// "data" chunk after it, whose size gives the frame count, as a file reads.
TEST(TWaveEditorClipboard, FramesAndSamplesComeFromTheSameDataChunk) {
    using ts::PutLE;
    using ts::PutText;
    std::vector<uint8_t> body;
    PutText(body, "WAVE");
    PutText(body, "data");  // a stray chunk of 6 header-like bytes
    PutLE(body, 6, 4);
    PutText(body, "fmt ");
    body.push_back(16);
    body.push_back(0);
    PutText(body, "fmt ");
    PutLE(body, 16, 4);
    for (const auto& [value, width] : std::vector<std::pair<uint32_t, int>>{
             {1, 2}, {1, 2}, {8000, 4}, {16000, 4}, {2, 2}, {16, 2}}) {
        PutLE(body, value, width);
    }
    const int16_t samples[3] = {111, -222, 333};
    PutText(body, "data");
    PutLE(body, sizeof samples, 4);
    for (int16_t v : samples)
        PutLE(body, static_cast<uint16_t>(v), 2);
    MemoryClipboard clip;
    PutText(clip.image, "RIFF");
    PutLE(clip.image, body.size(), 4);
    clip.image.insert(clip.image.end(), body.begin(), body.end());
    clip.has = true;

    SoundFormat f;
    uint32_t frames = 0;
    ASSERT_TRUE(WaveClipboard::ParseFormat(clip.image, f, frames));
    EXPECT_EQ(frames, 3u);
    Wave mono;
    FillRamp(mono, 1, 20);
    TWaveEditor editor(mono);
    mono.SelectionScope().SetStart(4);
    ScriptedPrompter prompter;
    ASSERT_TRUE(editor.Paste(clip, prompter));
    const auto s = Samples(mono);
    ASSERT_EQ(s.size(), 23u);
    EXPECT_EQ(s[3], 1003);
    EXPECT_EQ(s[4], 111);
    EXPECT_EQ(s[5], -222);
    EXPECT_EQ(s[6], 333);
    EXPECT_EQ(s[7], 1004);
}

// A selection reaching past the end of the sound is cut to the sound before
// a paste replaces it: nothing before it is lost and the paste is written.
TEST(TWaveEditorClipboard, PasteOverASelectionPastTheEnd) {
    struct Case {
        const char* name;
        uint32_t start;
        uint32_t length;
        uint32_t framesAfter;
        uint32_t pastedAt;
    };
    const Case cases[] = {
        {"reaching past the end", 90, 30, 100, 90},
        {"starting past the end", 150, 10, 110, 100},
        {"inside the sound", 10, 20, 90, 10},
    };
    for (const Case& c : cases) {
        MemoryClipboard clip;
        const std::vector<int16_t> ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        ASSERT_TRUE(WaveClipboard(clip).WriteWave(WorkingFormat(1, 8000), ten.data(), 10));
        Wave mono;
        FillRamp(mono, 1, 100);
        TWaveEditor editor(mono);
        mono.SelectionScope().SetStart(c.start);
        mono.SelectionScope().SetLength(c.length);
        ScriptedPrompter prompter;
        ASSERT_TRUE(editor.Paste(clip, prompter)) << c.name;
        const auto s = Samples(mono);
        ASSERT_EQ(s.size(), c.framesAfter) << c.name;
        EXPECT_EQ(s[c.pastedAt - 1], static_cast<int16_t>(1000 + c.pastedAt - 1)) << c.name;
        for (uint32_t i = 0; i < 10; ++i)
            EXPECT_EQ(s[c.pastedAt + i], ten[i]) << c.name << " frame " << i;
        EXPECT_EQ(mono.SelectionScope().GetStart(), c.pastedAt) << c.name;
        EXPECT_EQ(mono.SelectionScope().GetLength(), 10u) << c.name;
    }
}
