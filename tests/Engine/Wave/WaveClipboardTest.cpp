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
