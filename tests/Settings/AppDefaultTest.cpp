#include "Settings/AppDefault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include "Settings/SettingsTestSupport.h"

namespace {

using settingstest::Describe;
using settingstest::ReadValue;
using settingstest::Value;
using settingstest::WriteValue;
namespace K = SettingsKey;

struct Row {
    const char* key;
    const char* name;
    Value defaultValue;
    Value other;  // another valid value, consistent with the others of its key
};

// Every stored preference with its type (the alternative), its default and
// another valid value.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {K::kRoot, "DisplaySize", 1.2, 3.5},
        {K::kRoot, "MaxDuration", 5.0, 9.0},
        {K::kRoot, "DisplayAllOnFileOpen", false, true},
        {K::kRoot, "UndoEnabled", true, false},
        {K::kRoot, "CursorMoveSize", 1, 250},
        {K::kRoot, "PutBackDispOnPlayEnd", false, true},
        {K::kRoot, "IsFirstStartup", false, true},

        {K::kSoundInfo, "SamplingRate", 11025, 44100},
        {K::kSoundInfo, "Data Format", 0, 4},
        {K::kSoundInfo, "Channels", 1, 2},

        {K::kWaveView, "MaxAmplitude", 32767, 30000},
        {K::kWaveView, "MinAmplitude", -32768, -30001},
        {K::kWaveView, "Left Channel Color", 0, 0x0000FF},
        {K::kWaveView, "Right Channel Color", 0, 0xFF8000},

        {K::kBlockSearch, "BlockLength", 25.0, 30.0},
        {K::kBlockSearch, "DataLevel", 55.0, 60.5},
        {K::kBlockSearch, "SkipLevel", 45.0, 40.25},
        {K::kBlockSearch, "MarginDuration", 250.0, 0.0},
        {K::kBlockSearch, "MinDataBlock", 4, 8},
        {K::kBlockSearch, "MaxSkipBlock", 5, 3},

        {K::kSpectrogram, "WindowType", std::string("HAMMING"), std::string("BLACKMAN")},
        {K::kSpectrogram, "Preempasis", 0.98, 0.5},
        {K::kSpectrogram, "DisplayCutoffPower", 45.0, 70.0},
        {K::kSpectrogram, "PointOfFFT", 1024, 2048},
        {K::kSpectrogram, "AnalyzeLevel", 2, -1},
        {K::kSpectrogram, "FrameShift", 50, 2},
        {K::kSpectrogram, "NBWindowWidth", 20, 30},
        {K::kSpectrogram, "NBDisplayWidth", 8000, 11025},
        {K::kSpectrogram, "WBWindowWidth", 5, 3},
        {K::kSpectrogram, "WBDisplayWidth", 8000, 5000},
        {K::kSpectrogram, "ColorMode", 0, 2},
        {K::kSpectrogram, "SquareMode", true, false},
        {K::kSpectrogram, "ScrollMode", 0, 1},
        {K::kSpectrogram, "ActiveBand", 1, 4},

        {K::kPower, "WindowType", std::string("HANNING"), std::string("RECTANGULAR")},
        {K::kPower, "FrameShift", 10, 5},
        {K::kPower, "WindowWidth", 25, 40},
        {K::kPower, "DispMaxdb", 90, 120},
        {K::kPower, "ScrollMode", 0, 2},

        {K::kFFTAnalyzer, "WindowType", std::string("HANNING"), std::string("SINC")},
        {K::kFFTAnalyzer, "Preempasis", 0.98, 0.9},
        {K::kFFTAnalyzer, "PointOfFFT", 2048, 512},
        {K::kFFTAnalyzer, "WindowWidth", 20, 25},
        {K::kFFTAnalyzer, "DispMinHz", 0, 100},
        {K::kFFTAnalyzer, "DispMaxHz", 8000, 5000},
        {K::kFFTAnalyzer, "DispMinPower", 0, -20},
        {K::kFFTAnalyzer, "DispMaxPower", 120, 100},
        {K::kFFTAnalyzer, "LogScale", false, true},
        {K::kFFTAnalyzer, "DisabledInPlaying", false, true},
        {K::kFFTAnalyzer, "EnvelopeVisibled", true, false},
        {K::kFFTAnalyzer, "EnvelopeQuefrency", 2.0, 4.5},

        {K::kSignalGen, "Length", 1000.0, 250.0},
        {K::kSignalGen, "Amplitude", 60.0, 90.31},
        {K::kSignalGen, "Frequency", 1000.0, 440.0},

        {K::kWindowSize, "Maximized", false, true},
        {K::kWindowSize, "Left", 0, -100},
        {K::kWindowSize, "Top", 0, 50},
        {K::kWindowSize, "Width", 800, 1280},
        {K::kWindowSize, "Height", 480, 720},
        {K::kWindowSize, "WorkPanelVisible", false, true},
        {K::kWindowSize, "WorkPanelSize", 0.5, 0.25},
        {K::kWindowSize, "LabelEditorVisible", false, true},
        {K::kWindowSize, "LabelEditorHeight", 120, 80},

        {K::kToolbarInfo, "Default", true, false},
        {K::kToolbarInfo, "Mark", true, false},

        {K::kDownsampling, "SamplingRate", 48000, 16000},
        {K::kDownsampling, "Cutoff", 80.0, 90.0},
        {K::kDownsampling, "Ripple", 0.01, 0.1},
        {K::kDownsampling, "Gain", 60.0, 80.0},

        {K::kTaper, "Function", std::string("Sinc"), std::string("Parabola")},
        {K::kTaper, "StartPointFactor", 1.0, 2.0},
        {K::kTaper, "EndPointFactor", 1.0, 0.0},
        {K::kTaper, "TopButtomFactor", 0.5, 0.75},
        {K::kTaper, "HeadDuration", 1.0, 20.0},
        {K::kTaper, "TailDuration", 1.0, 30.0},

        {K::kFilterHP, "Cutoff", 2000.0, 300.0},
        {K::kFilterHP, "Edge", 1000.0, 100.0},
        {K::kFilterHP, "Ripple", 3.0, 1.0},
        {K::kFilterHP, "Gain", 60.0, 40.0},

        {K::kFilterLP, "Cutoff", 2000.0, 4000.0},
        {K::kFilterLP, "Edge", 1000.0, 5000.0},
        {K::kFilterLP, "Ripple", 3.0, 0.5},
        {K::kFilterLP, "Gain", 60.0, 70.0},

        {K::kMark, "SameColorSelect", true, false},
        {K::kMark, "LabelFontSize", 8, 10},
        {K::kMark, "ShowOnlyActiveOnWorkPanel", false, true},
        {K::kMark, "PeriodListView", false, true},
        {K::kMark, "PeriodAddMark", false, true},

        {K::kAudio, "WaveOutDevice", std::string(""), std::string("USB Audio, 再生")},
        {K::kAudio, "WaveInDevice", std::string(""), std::string("hw:1,0")},

        {K::kF0, "Voice", true, false},
        {K::kF0, "Unvoice", false, true},
        {K::kF0, "F0invisible", true, false},
        {K::kF0, "Oneband", true, false},
        {K::kF0, "Unknown", true, false},
        {K::kF0, "CalcMinHz", 85, 100},
        {K::kF0, "CalcMaxHz", 450, 500},
        {K::kF0, "F0DataLevel", 50, 40},
        {K::kF0, "UVThreshold", 0.7, 0.55},
        {K::kF0, "PlotWidth", 10, 5},
        {K::kF0, "DispMinHz", 60, 50},
        {K::kF0, "DispMaxHz", 450, 600},
        {K::kF0, "IndepIsLogScale", false, true},
        {K::kF0, "SpectrogramVisibled", false, true},
        {K::kF0, "LineVisibled", false, true},
        {K::kF0, "DotSize", 2, 5},
        {K::kF0, "DotType", 2, 1},
        {K::kF0, "WaveVisibled", false, true},

        {K::kFormant, "WindowType", std::string("HAMMING"), std::string("BARTLETT")},
        {K::kFormant, "FrameShift", 5, 10},
        {K::kFormant, "WindowWidth", 25, 30},
        {K::kFormant, "AnalyzeOrder", 16, 12},
        {K::kFormant, "LagBandwidth", 0.0, 30.0},
        {K::kFormant, "FormantDataLevel", 40.0, 35.0},
        {K::kFormant, "MaxBandWidth", 250.0, 400.0},
        {K::kFormant, "PreEmphasis", 0.98, 0.95},
        {K::kFormant, "DispMinHz", 0, 200},
        {K::kFormant, "DispMaxHz", 4500, 5500},
        {K::kFormant, "DispMaxformant", 3, 4},
        {K::kFormant, "DispF1Color", 0x0000FF, 0x112233},
        {K::kFormant, "DispF2Color", 0xFF0000, 0x445566},
        {K::kFormant, "DispF3Color", 0x008000, 0x778899},
        {K::kFormant, "DispF4Color", 0x00FFFF, 0xAABBCC},
        {K::kFormant, "IndepIsLogScale", false, true},
        {K::kFormant, "SpectrogramVisibled", true, false},
        {K::kFormant, "VoiceSpectrogramVisibled", true, false},
        {K::kFormant, "UnvoiceFormantVisibled", false, true},
        {K::kFormant, "LineVisibled", false, true},
        {K::kFormant, "FormantVisibled", true, false},
        {K::kFormant, "DotSize", 2, 7},
        {K::kFormant, "DotType", 2, 1},
    };
    return rows;
}

std::string RowName(const Row& row) {
    return std::string(row.key) + "\\" + row.name;
}

// Writes every row's `other` value, then lets `change` alter the store.
void WriteOthers(const std::string& path,
                 const std::function<void(RegistryStore&)>& change = nullptr) {
    RegistryStore store(path);
    for (const Row& row : Rows()) {
        auto key = store.OpenKey(row.key, true);
        ASSERT_NE(key, nullptr);
        ASSERT_TRUE(WriteValue(*key, row.name, row.other)) << RowName(row);
    }
    if (change)
        change(store);
    ASSERT_TRUE(store.Flush()) << store.GetErrorText();
}

// Checks every row of the store in the file; `expected` picks the value.
void ExpectStored(const std::string& path, const std::function<Value(const Row&)>& expected) {
    RegistryStore store(path);
    for (const Row& row : Rows()) {
        auto key = store.OpenKey(row.key, false);
        ASSERT_NE(key, nullptr) << row.key;
        const Value want = expected(row);
        const std::optional<Value> got = ReadValue(*key, row.name, want);
        ASSERT_TRUE(got.has_value()) << RowName(row) << ": " << key->GetErrorText();
        EXPECT_EQ(*got, want) << RowName(row) << ": stored " << Describe(*got) << ", expected "
                              << Describe(want);
    }
}

class AppDefaultTest : public settingstest::SettingsTest {};

TEST_F(AppDefaultTest, AFreshStoreReceivesExactlyEveryDefault) {
    const std::string path = FreshPath();
    std::string afterStart;
    {
        TAppDefault settings(path);
        EXPECT_TRUE(settings.GetProblems().empty()) << settings.GetProblems().front();
        // Every key and value exists right after the start, not only at exit.
        afterStart = CopyOf(path);
    }
    for (const std::string& file : {afterStart, CopyOf(path)}) {
        SCOPED_TRACE(file);
        ExpectStored(file, [](const Row& row) { return row.defaultValue; });
        // No value other than those of the table: a misspelt name shows here.
        RegistryStore store(file);
        std::map<std::string, std::set<std::string>> names;
        for (const Row& row : Rows())
            names[row.key].insert(row.name);
        for (const auto& [keyPath, expected] : names) {
            auto key = store.OpenKey(keyPath, false);
            ASSERT_NE(key, nullptr) << keyPath;
            const std::vector<std::string> stored = key->GetValueNames();
            EXPECT_EQ(std::set<std::string>(stored.begin(), stored.end()), expected) << keyPath;
        }
    }
}

TEST_F(AppDefaultTest, StoredValuesReachTheMembersAndComeBackUnchanged) {
    const std::string path = FreshPath();
    WriteOthers(path);
    const std::string loaded = CopyOf(path);
    {
        TAppDefault settings(loaded);
        EXPECT_TRUE(settings.GetProblems().empty()) << settings.GetProblems().front();
        EXPECT_EQ(settings.DisplaySize, 3.5);
        EXPECT_EQ(settings.SoundInfo.DataFormat, 4);
        EXPECT_EQ(settings.WaveView.MinAmplitude, -30001);
        EXPECT_EQ(settings.Spectrogram.WindowType, "BLACKMAN");
        EXPECT_EQ(settings.FilterHP.Cutoff, 300.0);
        EXPECT_EQ(settings.FilterLP.Cutoff, 4000.0);
        EXPECT_EQ(settings.Audio.WaveOutDevice, "USB Audio, 再生");
        EXPECT_TRUE(settings.F0.WaveVisibled);
        EXPECT_EQ(settings.Formant.DispF4Color, 0xAABBCC);
        // Loading alone leaves a complete store as it was.
        ExpectStored(CopyOf(loaded), [](const Row& row) { return row.other; });
        settings.Power.DispMaxdb = 200;
    }
    ExpectStored(CopyOf(loaded), [](const Row& row) {
        return std::string(row.name) == "DispMaxdb" ? Value(200) : row.other;
    });
}

struct BadCase {
    const char* what;
    const char* key;
    const char* name;
    std::function<void(RegistryKey&)> corrupt;
    std::vector<std::string> reverted;  // "key\name" of every value that takes its default
};

std::string Full(const char* key, const char* name) {
    return std::string(key) + "\\" + name;
}

const std::vector<BadCase>& BadCases() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    static const std::vector<BadCase> cases = {
        {"frame shift of 0",
         K::kSpectrogram,
         "FrameShift",
         [](RegistryKey& k) { k.WriteInteger("FrameShift", 0); },
         {Full(K::kSpectrogram, "FrameShift")}},
        {"sampling rate of 0",
         K::kSoundInfo,
         "SamplingRate",
         [](RegistryKey& k) { k.WriteInteger("SamplingRate", 0); },
         {Full(K::kSoundInfo, "SamplingRate")}},
        {"data format past 4",
         K::kSoundInfo,
         "Data Format",
         [](RegistryKey& k) { k.WriteInteger("Data Format", 5); },
         {Full(K::kSoundInfo, "Data Format")}},
        {"channels as a text",
         K::kSoundInfo,
         "Channels",
         [](RegistryKey& k) { k.WriteString("Channels", "2"); },
         {Full(K::kSoundInfo, "Channels")}},
        {"real of 4 bytes",
         K::kBlockSearch,
         "DataLevel",
         [](RegistryKey& k) {
             k.WriteBinary("DataLevel", {0, 0, 0x80, 0x3f});
         },
         {Full(K::kBlockSearch, "DataLevel")}},
        {"real as a number",
         K::kBlockSearch,
         "BlockLength",
         [](RegistryKey& k) { k.WriteInteger("BlockLength", 25); },
         {Full(K::kBlockSearch, "BlockLength")}},
        {"display size not a number",
         K::kRoot,
         "DisplaySize",
         [nan](RegistryKey& k) { k.WriteFloat("DisplaySize", nan); },
         {Full(K::kRoot, "DisplaySize")}},
        {"negative display size",
         K::kRoot,
         "DisplaySize",
         [](RegistryKey& k) { k.WriteFloat("DisplaySize", -1.0); },
         {Full(K::kRoot, "DisplaySize")}},
        {"panel share above 1",
         K::kWindowSize,
         "WorkPanelSize",
         [](RegistryKey& k) { k.WriteFloat("WorkPanelSize", 1.5); },
         {Full(K::kWindowSize, "WorkPanelSize")}},
        {"unknown window name",
         K::kSpectrogram,
         "WindowType",
         [](RegistryKey& k) { k.WriteString("WindowType", "hamming"); },
         {Full(K::kSpectrogram, "WindowType")}},
        {"FFT length not a power of two",
         K::kSpectrogram,
         "PointOfFFT",
         [](RegistryKey& k) { k.WriteInteger("PointOfFFT", 1000); },
         {Full(K::kSpectrogram, "PointOfFFT")}},
        {"font size as a real",
         K::kMark,
         "LabelFontSize",
         [](RegistryKey& k) { k.WriteFloat("LabelFontSize", 9.0); },
         {Full(K::kMark, "LabelFontSize")}},
        {"colour with a top byte",
         K::kFormant,
         "DispF1Color",
         [](RegistryKey& k) { k.WriteInteger("DispF1Color", 0x01000000); },
         {Full(K::kFormant, "DispF1Color")}},
        {"device name as a number",
         K::kAudio,
         "WaveOutDevice",
         [](RegistryKey& k) { k.WriteInteger("WaveOutDevice", 1); },
         {Full(K::kAudio, "WaveOutDevice")}},
        {"flag as a text",
         K::kF0,
         "Voice",
         [](RegistryKey& k) { k.WriteString("Voice", "1"); },
         {Full(K::kF0, "Voice")}},
        {"minimum amplitude above the maximum",
         K::kWaveView,
         "MinAmplitude",
         [](RegistryKey& k) { k.WriteInteger("MinAmplitude", 30000); },
         {Full(K::kWaveView, "MaxAmplitude"), Full(K::kWaveView, "MinAmplitude")}},
        {"F0 search range reversed",
         K::kF0,
         "CalcMinHz",
         [](RegistryKey& k) { k.WriteInteger("CalcMinHz", 600); },
         {Full(K::kF0, "CalcMinHz"), Full(K::kF0, "CalcMaxHz")}},
        {"formant display range empty",
         K::kFormant,
         "DispMaxHz",
         [](RegistryKey& k) { k.WriteInteger("DispMaxHz", 200); },
         {Full(K::kFormant, "DispMinHz"), Full(K::kFormant, "DispMaxHz")}},
        {"power range reversed",
         K::kFFTAnalyzer,
         "DispMaxPower",
         [](RegistryKey& k) { k.WriteInteger("DispMaxPower", -50); },
         {Full(K::kFFTAnalyzer, "DispMinPower"), Full(K::kFFTAnalyzer, "DispMaxPower")}},
    };
    return cases;
}

TEST_F(AppDefaultTest, ABadValueCostsOnlyItself) {
    for (const BadCase& c : BadCases()) {
        SCOPED_TRACE(c.what);
        const std::string path = FreshPath();
        WriteOthers(path, [&](RegistryStore& store) { c.corrupt(*store.OpenKey(c.key, false)); });
        const std::string loaded = CopyOf(path);
        {
            TAppDefault settings(loaded);
            const auto& problems = settings.GetProblems();
            EXPECT_TRUE(std::any_of(
                problems.begin(), problems.end(),
                [&](const std::string& p) { return p.find(c.name) != std::string::npos; }))
                << "no problem names " << c.name;
        }
        const std::set<std::string> reverted(c.reverted.begin(), c.reverted.end());
        ExpectStored(CopyOf(loaded), [&](const Row& row) {
            return reverted.count(RowName(row)) ? row.defaultValue : row.other;
        });
    }
}

TEST_F(AppDefaultTest, AnyNonZeroFlagReadsTrueAndIsWrittenBackAsOne) {
    const std::string path = FreshPath();
    WriteOthers(path, [](RegistryStore& store) {
        store.OpenKey(K::kToolbarInfo, false)->WriteInteger("Mark", 7);
        store.OpenKey(K::kToolbarInfo, false)->WriteInteger("Default", -1);
    });
    const std::string loaded = CopyOf(path);
    {
        TAppDefault settings(loaded);
        EXPECT_TRUE(settings.ToolbarInfo.Mark);
        EXPECT_TRUE(settings.ToolbarInfo.Default);
        EXPECT_TRUE(settings.GetProblems().empty());
    }
    RegistryStore store(CopyOf(loaded));
    int32_t mark = 0, standard = 0;
    auto key = store.OpenKey(K::kToolbarInfo, false);
    ASSERT_TRUE(key->ReadInteger("Mark", mark));
    ASSERT_TRUE(key->ReadInteger("Default", standard));
    EXPECT_EQ(mark, 1);
    EXPECT_EQ(standard, 1);
}

TEST_F(AppDefaultTest, AMissingGroupKeyIsCreatedWithItsDefaults) {
    for (const char* missing : {K::kFormant, K::kRoot, K::kFilterHP}) {
        SCOPED_TRACE(missing);
        const std::string path = FreshPath();
        WriteOthers(path, [&](RegistryStore& store) {
            // Deleting the root key would take every group with it: delete
            // only its own values.
            auto key = store.OpenKey(missing, false);
            for (const std::string& name : key->GetValueNames())
                key->DeleteValue(name);
        });
        const std::string loaded = CopyOf(path);
        std::string afterStart;
        {
            TAppDefault settings(loaded);
            EXPECT_TRUE(settings.GetProblems().empty()) << settings.GetProblems().front();
            afterStart = CopyOf(loaded);
        }
        for (const std::string& file : {afterStart, CopyOf(loaded)}) {
            ExpectStored(file, [&](const Row& row) {
                return std::string(row.key) == missing ? row.defaultValue : row.other;
            });
        }
    }
}

TEST_F(AppDefaultTest, EmptyDeviceNamesBecomeTheDefaultDevicesNames) {
    const DefaultDeviceNames devices{[] { return std::string("Default Out"); },
                                     [] { return std::string("Default In"); }};
    const std::string path = FreshPath();
    {
        TAppDefault settings(path, devices);
        EXPECT_EQ(settings.Audio.WaveOutDevice, "Default Out");
        EXPECT_EQ(settings.Audio.WaveInDevice, "Default In");
        settings.Audio.WaveInDevice = "Chosen In";
    }
    {
        TAppDefault settings(CopyOf(path), devices);
        EXPECT_EQ(settings.Audio.WaveOutDevice, "Default Out");
        EXPECT_EQ(settings.Audio.WaveInDevice, "Chosen In");
    }
    TAppDefault withoutProvider(FreshPath());
    EXPECT_EQ(withoutProvider.Audio.WaveOutDevice, "");
    EXPECT_EQ(withoutProvider.Audio.WaveInDevice, "");
}

TEST_F(AppDefaultTest, DefaultsOnlySettingsNeverTouchTheStore) {
    const std::string userFile = RegistryStore::DefaultFilePath();
    {
        TAppDefault settings(TAppDefault::kDefaultsOnly);
        EXPECT_EQ(settings.Spectrogram.FrameShift, 50);
        settings.Spectrogram.FrameShift = 3;
        EXPECT_FALSE(settings.Save());
    }
    EXPECT_FALSE(std::filesystem::exists(userFile));
    EXPECT_FALSE(std::filesystem::exists(dir.File("config")));
}

TEST_F(AppDefaultTest, AnUnreadableStoreLeavesDefaultsAndIsNotOverwritten) {
    const std::string path = FreshPath();
    std::filesystem::create_directories(path);  // a folder where the file should be
    {
        TAppDefault settings(path);
        EXPECT_FALSE(settings.GetProblems().empty());
        EXPECT_EQ(settings.WindowSize.Width, 800);
        EXPECT_FALSE(settings.Save());
    }
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

}  // namespace
