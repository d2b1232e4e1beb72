#include <gtest/gtest.h>

#include <QClipboard>
#include <QMimeData>

#include "Engine/Wave/WaveClipboard.h"
#include "Platform/Desktop/QtAppSupport.h"
#include "Platform/Desktop/QtSoundClipboard.h"

namespace {

std::vector<uint8_t> SmallImage() {
    const int16_t samples[] = {0, 1000, -1000, 32767};
    std::vector<uint8_t> image;
    EXPECT_TRUE(WaveClipboard::BuildImage(WorkingFormat(1, 16000), samples, 4, image));
    return image;
}

}  // namespace

TEST(QtSoundClipboardTest, PlacesTheImageUnderBothTypesAndReadsItBack) {
    testsupport::App();
    QtSoundClipboard clipboard;
    const std::vector<uint8_t> image = SmallImage();
    ASSERT_TRUE(clipboard.SetWave(image));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat("audio/wav"));
    EXPECT_TRUE(data->hasFormat("audio/x-wav"));
    EXPECT_TRUE(clipboard.HasWave());
    std::vector<uint8_t> back;
    ASSERT_TRUE(clipboard.GetWave(back));
    EXPECT_EQ(back, image);
    WaveClipboard wave(clipboard);
    SoundFormat format;
    uint32_t frames = 0;
    ASSERT_TRUE(wave.ReadFormat(format, frames));
    EXPECT_EQ(frames, 4u);
    EXPECT_EQ(format.GetSamplingRate(), 16000u);
}

TEST(QtSoundClipboardTest, TakesSoundOtherProgramsOfferAsXWavAndIgnoresText) {
    testsupport::App();
    QtSoundClipboard clipboard;
    const std::vector<uint8_t> image = SmallImage();
    auto* other = new QMimeData;
    other->setData("audio/x-wav", QByteArray(reinterpret_cast<const char*>(image.data()),
                                             qsizetype(image.size())));
    QGuiApplication::clipboard()->setMimeData(other);
    std::vector<uint8_t> back;
    ASSERT_TRUE(clipboard.GetWave(back));
    EXPECT_EQ(back, image);

    QGuiApplication::clipboard()->setText("no sound here");
    EXPECT_FALSE(clipboard.HasWave());
    EXPECT_FALSE(clipboard.GetWave(back));
}
