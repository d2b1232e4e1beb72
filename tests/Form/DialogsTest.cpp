#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "Engine/File/SndFileType.h"
#include "Form/DlgFiletype.h"
#include "Form/DlgSoundFile.h"
#include "Platform/Desktop/QtAppSupport.h"

TEST(FiletypeDialogTest, RateFromListTypedOrEmpty) {
    testsupport::App();
    TfrmFiletypeDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "波形ファイルのフォーマット設定");
    struct Case {
        const char* text;
        uint32_t rate;
    };
    const Case cases[] = {{"44100", 44100}, {"", 16000}, {"12345.9", 12345}, {"abc", 0}, {"0", 0}};
    for (const Case& c : cases) {
        dialog.SamplingRateBox()->setEditText(c.text);
        EXPECT_EQ(dialog.GetSamplingRate(), c.rate) << c.text;
    }
    dialog.SetSamplingRate(22050);
    EXPECT_EQ(dialog.SamplingRateBox()->currentIndex(),
              dialog.SamplingRateBox()->findText("22050"));
    dialog.SetSamplingRate(7000);
    EXPECT_EQ(dialog.SamplingRateBox()->currentText(), "7000");
    dialog.SetChannels(2);
    EXPECT_EQ(dialog.GetChannels(), 2);
    dialog.SetChannels(5);
    EXPECT_EQ(dialog.GetChannels(), 1);
    dialog.SetDataFormat(3);
    EXPECT_EQ(dialog.GetDataFormat(), 3);
}

TEST(OpenDialogTest, HeaderlessControlsOnlyForHeaderlessAndAllFiles) {
    testsupport::App();
    TSoundOpenDialog dialog;
    const int count = GetSupportFormats().Count();
    for (int index = 1; index <= count + 1; ++index) {
        dialog.SetFilterIndex(index);
        EXPECT_EQ(dialog.GetFilterIndex(), index);
        EXPECT_EQ(dialog.HeaderlessControlsEnabled(),
                  FileTypeIdFromFilterIndex(index) == kFileTypeRaw)
            << index;
    }
    // Preview waits for playback.
    EXPECT_FALSE(dialog.PlayButton()->isEnabled());
    EXPECT_FALSE(dialog.StopButton()->isEnabled());
    EXPECT_TRUE(dialog.FileDialog()->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.FileDialog()->fileMode(), QFileDialog::ExistingFiles);
}

TEST(SaveDialogTest, ChoicesAndExtensionFollowTheType) {
    testsupport::App();
    struct Case {
        int filterIndex;
        bool enabled[4];
        int checked;
        const char* name;  // the typed name after choosing the filter
    };
    // Filters: WAVE, AIFF, AU, NSP, PCM, all files.
    const Case cases[] = {
        {1, {true, false, true, true}, 0, "voice.wav"},
        {2, {false, true, true, true}, 1, "voice.aif"},
        {3, {false, true, true, true}, 1, "voice.au"},
        {4, {false, false, false, false}, 0, "voice.nsp"},
        {5, {true, true, true, true}, 0, "voice.pcm"},
        {6, {true, true, true, true}, 0, "voice.pcm"},
    };
    TSoundSaveDialog dialog;
    dialog.FileDialog()->SetTypedName("voice.wav");
    for (const Case& c : cases) {
        dialog.SetFilterIndex(c.filterIndex);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dialog.ChoiceEnabled(i), c.enabled[i]) << c.filterIndex << " choice " << i;
        EXPECT_EQ(dialog.GetChoice(), c.checked) << c.filterIndex;
        EXPECT_EQ(dialog.FileDialog()->TypedName().toStdString(), c.name) << c.filterIndex;
    }
}

TEST(SaveDialogTest, PresetFromTheDocument) {
    testsupport::App();
    TSoundSaveDialog dialog;
    dialog.Preset("/tmp/song.aif", kFileTypeAiff,
                  SoundFormat(SoundEncoding::MuLaw, ByteOrder::None, 1, 8000, 8));
    EXPECT_EQ(dialog.GetTypeId(), kFileTypeAiff);
    EXPECT_EQ(dialog.GetChoice(), 3);
    dialog.Preset("/tmp/take.wav", kFileTypeNone, WorkingFormat(2, 44100));
    EXPECT_EQ(dialog.GetTypeId(), kFileTypeWave);
    EXPECT_EQ(dialog.GetChoice(), 0);
}
