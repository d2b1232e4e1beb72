#include "Engine/File/SoundFileStreamFactory.h"

#include <gtest/gtest.h>

#include "Engine/File/SndFileType.h"
#include "Engine/File/SoundFileTestSupport.h"
#include "Support/TestSupport.h"

using testsupport::TempDir;

namespace {

// Every type's enabled save choice writes a file the same type reads back
// with the format written: the save flow's choices never lead to a refusal.
TEST(SoundFileStreamFactory, EveryEnabledSaveChoiceCanBeWrittenAndReadBack) {
    TempDir dir;
    const SoundFormat document(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, 8000, 16);
    for (int index = 0; index < GetSupportFormats().Count(); ++index) {
        const SndFileType& type = *GetSupportFormats().At(index);
        const SaveFormatChoices choices = SaveChoicesForType(type.GetId());
        for (int choice = 0; choice < kSaveChoiceCount; ++choice) {
            if (!choices.enabled[choice] && choice != choices.checked) {
                continue;
            }
            const std::string name = type.GetName() + " choice " + std::to_string(choice);
            const SoundFormat target = SaveFormatFor(type.GetId(), choice, document);
            const std::string path = dir.File("out." + std::string(type.GetExtension(0)));
            const std::vector<uint8_t> samples(target.FramesToBytes(300), 0x40);
            SoundFormat written;
            {
                auto stream = SoundFileStreamFactory::Create(type.GetId(), path, target,
                                                             SoundFileStream::kWrite);
                ASSERT_NE(nullptr, stream) << name;
                ASSERT_TRUE(stream->IsOpen()) << name << ": " << stream->GetErrorText();
                ASSERT_TRUE(stream->Write(samples.data(), 300, nullptr)) << name;
                written = stream->GetFormat();
                EXPECT_TRUE(stream->Close()) << name;
            }
            // Opened for editing as the editor does, with the headerless
            // format at hand.
            auto back =
                SoundFileStreamFactory::Create(type.GetId(), path, target, SoundFileStream::kRead);
            ASSERT_TRUE(back->IsOpen()) << name << ": " << back->GetErrorText();
            EXPECT_EQ(written, back->GetFormat()) << name;
            EXPECT_EQ(300u, back->GetLength()) << name;
            EXPECT_TRUE(filetest::ReadAll(*back) == samples) << name;
        }
    }
}

TEST(SoundFileStreamFactory, UnknownIdsGiveNoStream) {
    const SoundFormat f(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, 8000, 16);
    for (int id : {0, 6, -1, 100}) {
        EXPECT_EQ(nullptr, SoundFileStreamFactory::Create(id, "/tmp/x", f, 1)) << id;
    }
}

TEST(SoundFileStreamFactory, AFileThatCannotBeOpenedStillGivesAStream) {
    const SoundFormat f(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, 8000, 16);
    for (int id = 1; id <= 5; ++id) {
        auto stream = SoundFileStreamFactory::Create(id, "/nonexistent/dir/x", f, 1);
        ASSERT_NE(nullptr, stream) << id;
        EXPECT_FALSE(stream->IsOpen()) << id;
        EXPECT_NE(std::string::npos, stream->GetErrorText().find("/nonexistent/dir/x")) << id;
    }
}

}  // namespace
