#include "Engine/File/SndFileType.h"

#include <gtest/gtest.h>

namespace {

TEST(SupportFormats, ListsTheFiveTypesInDialogOrder) {
    const SupportFormats& formats = GetSupportFormats();
    ASSERT_EQ(5, formats.Count());
    const struct {
        int id;
        const char* name;
        std::vector<std::string> extensions;
        std::vector<int> encodings;
        ByteOrder byteOrder;
    } rows[] = {
        {2, "WAVEファイル", {"wav"}, {1, 2, 5}, ByteOrder::LittleEndian},
        {3, "AIFFファイル", {"aif", "aiff", "afc"}, {1, 2, 5}, ByteOrder::BigEndian},
        {4, "AUファイル", {"au"}, {1, 2, 5}, ByteOrder::BigEndian},
        {5, "NSPファイル", {"nsp"}, {1}, ByteOrder::LittleEndian},
        {1, "PCMファイル", {"pcm"}, {1, 2, 5}, ByteOrder::None},
    };
    for (int i = 0; i < 5; ++i) {
        const SndFileType* t = formats.At(i);
        ASSERT_NE(nullptr, t) << i;
        EXPECT_EQ(rows[i].id, t->GetId()) << i;
        EXPECT_EQ(rows[i].name, t->GetName()) << i;
        ASSERT_EQ(static_cast<int>(rows[i].extensions.size()), t->GetExtensionCount()) << i;
        for (int e = 0; e < t->GetExtensionCount(); ++e) {
            EXPECT_EQ(rows[i].extensions[static_cast<size_t>(e)], t->GetExtension(e)) << i;
        }
        EXPECT_EQ(nullptr, t->GetExtension(t->GetExtensionCount())) << i;
        ASSERT_EQ(static_cast<int>(rows[i].encodings.size()), t->GetEncodingCount()) << i;
        for (int e = 0; e < t->GetEncodingCount(); ++e) {
            EXPECT_EQ(rows[i].encodings[static_cast<size_t>(e)], t->GetEncoding(e)) << i;
        }
        EXPECT_EQ(0, t->GetEncoding(-1)) << i;
        EXPECT_EQ(rows[i].byteOrder, t->GetByteOrder()) << i;
    }
}

TEST(SupportFormats, Lookups) {
    const SupportFormats& formats = GetSupportFormats();
    EXPECT_EQ(nullptr, formats.At(5));
    EXPECT_EQ(nullptr, formats.At(-1));
    EXPECT_EQ(3, formats.IndexOfId(5));
    EXPECT_EQ(4, formats.IndexOfId(1));
    EXPECT_EQ(-1, formats.IndexOfId(6));
    EXPECT_EQ(nullptr, formats.FindById(0));
    EXPECT_EQ(std::string("AUファイル"), formats.FindById(4)->GetName());
    const struct {
        const char* extension;
        int id;
    } cases[] = {{"aiff", 3}, {"aif", 3}, {"afc", 3},  {"wav", 2}, {"WAV", 0}, {"pcm", 1},
                 {"au", 4},   {"nsp", 5}, {"aifc", 0}, {"snd", 0}, {"", 0},    {".wav", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.id, formats.FindIdByExtension(c.extension)) << c.extension;
    }
}

TEST(SndFileType, SettersCutListsToTheirCapacity) {
    SndFileType t(9);
    const char* extensions[] = {"a", "bbbbbb", "c", "d"};
    t.SetExtensions(4, extensions);
    ASSERT_EQ(3, t.GetExtensionCount());
    EXPECT_STREQ("bbbb", t.GetExtension(1));
    std::vector<int> encodings(40, 1);
    t.SetEncodings(40, encodings.data());
    EXPECT_EQ(32, t.GetEncodingCount());
    t.SetName(std::string(100, 'x'));
    EXPECT_EQ(63u, t.GetName().size());
}

TEST(SupportFormats, FilterStrings) {
    EXPECT_EQ("AIFFファイル (*.aif;*.aiff;*.afc)|*.aif;*.aiff;*.afc",
              BuildFilter(*GetSupportFormats().FindById(kFileTypeAiff)));
    EXPECT_EQ(
        "WAVEファイル (*.wav)|*.wav|AIFFファイル (*.aif;*.aiff;*.afc)|*.aif;*.aiff;*.afc|"
        "AUファイル (*.au)|*.au|NSPファイル (*.nsp)|*.nsp|PCMファイル (*.pcm)|*.pcm|"
        "全てのファイル (*.*)|*.*",
        BuildSoundFileFilter());
    const std::vector<std::string> expected = {
        "WAVEファイル (*.wav)", "AIFFファイル (*.aif *.aiff *.afc)",
        "AUファイル (*.au)",    "NSPファイル (*.nsp)",
        "PCMファイル (*.pcm)",  "全てのファイル (*)"};
    EXPECT_EQ(expected, SoundFileNameFilters());
}

TEST(FileTypeChoice, OpenDialogFilterIndex) {
    const int expected[] = {0, 2, 3, 4, 5, 1, 1, 0};  // index 0 to 7
    for (int index = 0; index < 8; ++index) {
        EXPECT_EQ(expected[index], FileTypeIdFromFilterIndex(index)) << index;
    }
    EXPECT_EQ(0, FileTypeIdFromFilterIndex(-1));
}

TEST(FileTypeChoice, SaveDialogPreselectsTheDocumentsType) {
    const struct {
        int typeId;
        int filterIndex;
    } cases[] = {{1, 5}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {0, 1}, {42, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.filterIndex, SaveFilterIndexForType(c.typeId)) << c.typeId;
    }
}

TEST(FileTypeChoice, TypeOfAPathByItsExtension) {
    const struct {
        const char* path;
        int id;
        bool needsRawFormat;
    } cases[] = {
        {"/data/a.wav", 2, false},  {"/data/A.WAV", 2, false}, {"/data/voice.AiFf", 3, false},
        {"b.aif", 3, false},        {"c.afc", 3, false},       {"/x/y.au", 4, false},
        {"/x/y.NSP", 5, false},     {"/x/y.pcm", 1, true},     {"/x/y.raw", 0, true},
        {"/x/y.aifc", 3, false},    {"/x/Y.AIFC", 3, false},   {"/x/y.snd", 4, false},
        {"/x/noext", 0, true},      {"/x.wav/noext", 0, true}, {"/x/.wav", 0, true},
        {"/x/a.tar.wav", 2, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.id, FileTypeIdFromPath(c.path)) << c.path;
        EXPECT_EQ(c.needsRawFormat, NeedsRawFormat(FileTypeIdFromPath(c.path))) << c.path;
    }
}

TEST(FileTypeChoice, ShortNamesOfTheCommandLine) {
    const struct {
        const char* key;
        int id;
    } cases[] = {{"wav", 2}, {"WAV", 2}, {"aiff", 3}, {"aif", 3}, {"AFC", 3}, {"au", 4},
                 {"nsp", 5}, {"pcm", 1}, {"Pcm", 1},  {"raw", 0}, {"", 0},    {"flac", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.id, FileTypeIdFromKey(c.key)) << c.key;
    }
    for (int id = 1; id <= 5; ++id) {
        ASSERT_NE(nullptr, FileTypeKey(id)) << id;
        EXPECT_EQ(id, FileTypeIdFromKey(FileTypeKey(id))) << id;
    }
    EXPECT_EQ(nullptr, FileTypeKey(0));
    EXPECT_EQ("wav, aiff, au, nsp, pcm", FileTypeKeyList());
}

TEST(FileTypeChoice, ExtensionsFollowTheChosenType) {
    const struct {
        const char* path;
        int typeId;
        const char* replaced;
        const char* appended;
    } cases[] = {
        {"/d/voice.wav", 3, "/d/voice.aif", "/d/voice.wav"},
        {"/d/voice", 4, "/d/voice.au", "/d/voice.au"},
        {"/d.x/voice", 5, "/d.x/voice.nsp", "/d.x/voice.nsp"},
        {"/d/a.b.c", 1, "/d/a.b.pcm", "/d/a.b.c"},
        {"/d/voice", 0, "/d/voice", "/d/voice"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.replaced, ReplaceExtensionForType(c.path, c.typeId)) << c.path;
        EXPECT_EQ(c.appended, WithExtensionForType(c.path, c.typeId)) << c.path;
    }
}

TEST(SaveFormatChoice, ChoicesEnabledAndCheckedPerType) {
    const struct {
        int typeId;
        bool enabled[4];
        int checked;
    } cases[] = {
        {kFileTypeWave, {true, false, true, true}, 0},
        {kFileTypeAiff, {false, true, true, true}, 1},
        {kFileTypeAU, {false, true, true, true}, 1},
        // One encoding: shown chosen, nothing to choose.
        {kFileTypeNsp, {false, false, false, false}, 0},
        {kFileTypeRaw, {true, true, true, true}, 0},
        {kFileTypeNone, {false, false, false, false}, -1},
    };
    for (const auto& c : cases) {
        const SaveFormatChoices choices = SaveChoicesForType(c.typeId);
        for (int i = 0; i < kSaveChoiceCount; ++i) {
            EXPECT_EQ(c.enabled[i], choices.enabled[i]) << "type " << c.typeId << " choice " << i;
        }
        EXPECT_EQ(c.checked, choices.checked) << "type " << c.typeId;
    }
}

TEST(SaveFormatChoice, ChoicePresetFromTheDocumentsFormat) {
    const struct {
        SoundFormat format;
        int choice;
    } cases[] = {
        {{SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 2, 44100, 16}, 0},
        {{SoundEncoding::LinearPCM, ByteOrder::BigEndian, 1, 44100, 16}, 1},
        {{SoundEncoding::UnsignedPCM, ByteOrder::LittleEndian, 1, 8000, 8}, 2},
        {{SoundEncoding::LinearPCM, ByteOrder::BigEndian, 1, 8000, 8}, 2},
        {{SoundEncoding::MuLaw, ByteOrder::BigEndian, 1, 8000, 8}, 3},
        {{SoundEncoding::ALaw, ByteOrder::BigEndian, 1, 8000, 8}, -1},
        {{SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, 8000, 24}, -1},
        {{SoundEncoding::Float, ByteOrder::LittleEndian, 1, 8000, 32}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.choice, SaveChoiceForFormat(c.format))
            << EncodingName(c.format.GetEncoding()) << " " << c.format.GetBitsPerSample();
    }
}

TEST(SaveFormatChoice, FormatForATypeAndAChoice) {
    const SoundFormat document(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 2, 22050, 16);
    const struct {
        int typeId;
        int choice;
        SoundEncoding encoding;
        ByteOrder byteOrder;
        uint16_t bits;
    } cases[] = {
        {kFileTypeWave, 0, SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 16},
        {kFileTypeWave, 2, SoundEncoding::UnsignedPCM, ByteOrder::LittleEndian, 8},
        {kFileTypeWave, 3, SoundEncoding::MuLaw, ByteOrder::LittleEndian, 8},
        {kFileTypeAiff, 1, SoundEncoding::LinearPCM, ByteOrder::BigEndian, 16},
        {kFileTypeAiff, 2, SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 8},
        {kFileTypeAU, 2, SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 8},
        {kFileTypeAU, 3, SoundEncoding::MuLaw, ByteOrder::LittleEndian, 8},
        {kFileTypeRaw, 1, SoundEncoding::LinearPCM, ByteOrder::BigEndian, 16},
        {kFileTypeRaw, 2, SoundEncoding::UnsignedPCM, ByteOrder::LittleEndian, 8},
        {kFileTypeRaw, -1, SoundEncoding::MuLaw, ByteOrder::LittleEndian, 8},
        {kFileTypeNsp, 3, SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 16},
        {kFileTypeNsp, -1, SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 16},
    };
    for (const auto& c : cases) {
        const SoundFormat f = SaveFormatFor(c.typeId, c.choice, document);
        const std::string name =
            "type " + std::to_string(c.typeId) + " choice " + std::to_string(c.choice);
        EXPECT_EQ(c.encoding, f.GetEncoding()) << name;
        EXPECT_EQ(c.byteOrder, f.GetByteOrder()) << name;
        EXPECT_EQ(c.bits, f.GetBitsPerSample()) << name;
        EXPECT_EQ(2, f.GetChannels()) << name;
        EXPECT_EQ(22050u, f.GetSamplingRate()) << name;
    }
}

}  // namespace
