#include "Settings/RecentFileKey.h"

#include <gtest/gtest.h>

#include "Settings/PreferenceGroups.h"
#include "Settings/SettingsTestSupport.h"

namespace {

class RecentFileKeyTest : public settingstest::SettingsTest {};

TEST_F(RecentFileKeyTest, LoadingStopsAtTheFirstMissingPath) {
    const std::string path = FreshPath();
    {
        RegistryStore store(path);
        auto key = store.OpenKey(SettingsKey::kRecentFiles, true);
        key->WriteString("F0", "/data/a.wav");
        key->WriteString("P0", "PCM,BIG,2,44100,16");
        key->WriteString("F1", "/data/b.raw");  // no P1: reads as empty
        key->WriteString("F3", "/data/d.wav");
        key->WriteString("P3", "PCM,LITTLE,1,8000,16");
        ASSERT_TRUE(store.Flush());
    }
    RegistryStore store(CopyOf(path));
    const std::vector<RecentFileEntry> entries = RecentFileKey::Load(store);
    EXPECT_EQ(entries, (std::vector<RecentFileEntry>{{"/data/a.wav", "PCM,BIG,2,44100,16"},
                                                     {"/data/b.raw", ""}}));
}

TEST_F(RecentFileKeyTest, LoadingTakesAtMostNineEntriesAndSkipsUnreadableFormats) {
    RegistryStore store(FreshPath());
    auto key = store.OpenKey(SettingsKey::kRecentFiles, true);
    for (int n = 0; n < 12; ++n) {
        key->WriteString("F" + std::to_string(n), "/f" + std::to_string(n));
    }
    key->WriteInteger("P2", 5);
    const std::vector<RecentFileEntry> entries = RecentFileKey::Load(store);
    ASSERT_EQ(entries.size(), 9u);
    EXPECT_EQ(entries[8].path, "/f8");
    EXPECT_EQ(entries[2].formatText, "");
    RegistryStore empty(FreshPath());
    EXPECT_TRUE(RecentFileKey::Load(empty).empty());
}

TEST_F(RecentFileKeyTest, SavingReplacesTheWholeList) {
    const std::string path = FreshPath();
    const std::vector<RecentFileEntry> entries = {{"/x/新しい.wav", ""},
                                                  {"/x/raw.pcm", "ULAW,LITTLE,1,8000,8"}};
    {
        RegistryStore store(path);
        auto key = store.OpenKey(SettingsKey::kRecentFiles, true);
        for (int n = 0; n < 5; ++n)
            key->WriteString("F" + std::to_string(n), "/old");
        key->WriteString("Stray", "x");
        ASSERT_TRUE(RecentFileKey::Save(store, entries));
        ASSERT_TRUE(store.Flush());
    }
    RegistryStore store(CopyOf(path));
    EXPECT_EQ(RecentFileKey::Load(store), entries);
    EXPECT_EQ(store.OpenKey(SettingsKey::kRecentFiles, false)->GetValueNames(),
              (std::vector<std::string>{"F0", "F1", "P0", "P1"}));
}

TEST(RecentFileFormatText, WritesFiveFields) {
    struct Case {
        SoundFormat format;
        const char* text;
    };
    const Case cases[] = {
        {{SoundEncoding::LinearPCM, ByteOrder::BigEndian, 2, 44100, 16}, "PCM,BIG,2,44100,16"},
        {{SoundEncoding::UnsignedPCM, ByteOrder::LittleEndian, 1, 8000, 8}, "PCMU,LITTLE,1,8000,8"},
        {{SoundEncoding::Float, ByteOrder::LittleEndian, 2, 96000, 32}, "PCMF,LITTLE,2,96000,32"},
        {{SoundEncoding::MuLaw, ByteOrder::None, 1, 8000, 8}, "ULAW,LITTLE,1,8000,8"},
        {{SoundEncoding::ALaw, ByteOrder::BigEndian, 1, 8000, 8}, "ALAW,BIG,1,8000,8"},
        {{SoundEncoding::G721ADPCM, ByteOrder::LittleEndian, 1, 8000, 4}, "PCM,LITTLE,1,8000,4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecentFileKey::FormatToText(c.format), c.text);
    }
}

TEST(RecentFileFormatText, ReadsFieldsUntilOneDoesNotParse) {
    struct Case {
        const char* text;
        SoundEncoding encoding;
        ByteOrder order;
        uint16_t channels;
        uint32_t rate;
        uint16_t bits;
    };
    using E = SoundEncoding;
    using B = ByteOrder;
    const Case cases[] = {
        {"PCM,BIG,2,44100,16", E::LinearPCM, B::BigEndian, 2, 44100, 16},
        {"WAVE,BIG,2,44100,16", E::Unknown, B::BigEndian, 2, 44100, 16},
        {"ULAW,big,1,8000,8", E::MuLaw, B::LittleEndian, 1, 8000, 8},
        {"PCMF,LITTLE,2,48000,32,extra", E::Float, B::LittleEndian, 2, 48000, 32},
        {"PCM,BIG,2,fast,16", E::LinearPCM, B::BigEndian, 2, 0, 0},
        {"PCM,BIG,2,44100", E::LinearPCM, B::BigEndian, 2, 44100, 0},
        {"PCMU,LITTLE,0,8000,8", E::UnsignedPCM, B::LittleEndian, 0, 0, 0},
        {"PCM,LITTLE,-2,8000,8", E::LinearPCM, B::LittleEndian, 0, 0, 0},
        {"PCM,LITTLE,70000,8000,8", E::LinearPCM, B::LittleEndian, 0, 0, 0},
        {"PCM,LITTLE,1,8000x,8", E::LinearPCM, B::LittleEndian, 1, 0, 0},
        {"ALAW", E::ALaw, B::None, 0, 0, 0},
        {"", E::Unknown, B::None, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SoundFormat f = RecentFileKey::TextToFormat(c.text);
        EXPECT_EQ(f.GetEncoding(), c.encoding);
        EXPECT_EQ(f.GetByteOrder(), c.order);
        EXPECT_EQ(f.GetChannels(), c.channels);
        EXPECT_EQ(f.GetSamplingRate(), c.rate);
        EXPECT_EQ(f.GetBitsPerSample(), c.bits);
    }
}

}  // namespace
