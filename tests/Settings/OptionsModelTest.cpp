#include "Settings/OptionsModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Settings/AppDefault.h"

namespace {

using Kind = OptionMessage::Kind;

// One validation case: what the user changes in the dialog's values, the
// reference rate, the messages expected in order, and what must be stored.
struct StoreCase {
    const char* name;
    uint32_t referenceRate;
    std::function<void(OptionValues&)> edit;
    std::vector<int> messageNumbers;  // -1 for a message without a number
    std::function<void(const TAppDefault&)> check;
};

std::vector<int> Numbers(const OptionsChange& change) {
    std::vector<int> numbers;
    for (const OptionMessage& m : change.messages) {
        numbers.push_back(m.number == 0 ? -1 : m.number);
    }
    return numbers;
}

const StoreCase kStoreCases[] = {
    {"unchanged values store unchanged and raise nothing",
     11025,
     [](OptionValues&) {},
     {},
     [](const TAppDefault& s) {
         EXPECT_EQ(s.Spectrogram.NBWindowWidth, 20);
         EXPECT_EQ(s.F0.CalcMinHz, 85);
         EXPECT_EQ(s.SoundInfo.SamplingRate, 11025);
     }},
    {"maximum amplitude sets the minimum to -max-1, truncated",
     11025,
     [](OptionValues& v) { v.wave.maxAmplitude = 1000.9; },
     {},
     [](const TAppDefault& s) {
         EXPECT_EQ(s.WaveView.MaxAmplitude, 1000);
         EXPECT_EQ(s.WaveView.MinAmplitude, -1001);
     }},
    {"maximum amplitude at its lower bound",
     11025,
     [](OptionValues& v) { v.wave.maxAmplitude = 1; },
     {},
     [](const TAppDefault& s) {
         EXPECT_EQ(s.WaveView.MaxAmplitude, 1);
         EXPECT_EQ(s.WaveView.MinAmplitude, -2);
     }},
    {"11025 Hz, FFT 1024: a narrow band of 100 ms is reported and stored as 93",
     11025,
     [](OptionValues& v) { v.spectrogram.analysis.nbWindowWidth = 100; },
     {503},
     [](const TAppDefault& s) { EXPECT_EQ(s.Spectrogram.NBWindowWidth, 93); }},
    {"a width equal to the FFT length passes: 16 kHz, 1024 points, 64 ms",
     16000,
     [](OptionValues& v) { v.spectrogram.analysis.wbWindowWidth = 64; },
     {},
     [](const TAppDefault& s) { EXPECT_EQ(s.Spectrogram.WBWindowWidth, 64); }},
    {"both bands and the spectrum too wide: three messages in order",
     16000,
     [](OptionValues& v) {
         v.spectrogram.analysis.nbWindowWidth = 65;
         v.spectrogram.analysis.wbWindowWidth = 70;
         v.spectrum.windowWidth = 200;  // 2048 / 16 = 128 ms
     },
     {503, 503, 503},
     [](const TAppDefault& s) {
         EXPECT_EQ(s.Spectrogram.NBWindowWidth, 64);
         EXPECT_EQ(s.Spectrogram.WBWindowWidth, 64);
         EXPECT_EQ(s.FFTAnalyzer.WindowWidth, 128);
     }},
    {"the check uses the dialog's FFT length, not the stored one",
     16000,
     [](OptionValues& v) {
         v.spectrogram.analysis.pointOfFFT = 2048;
         v.spectrogram.analysis.nbWindowWidth = 100;  // 2048 / 16 = 128
         v.spectrum.pointOfFFT = 512;
         v.spectrum.windowWidth = 40;  // 512 / 16 = 32
     },
     {503},
     [](const TAppDefault& s) {
         EXPECT_EQ(s.Spectrogram.NBWindowWidth, 100);
         EXPECT_EQ(s.Spectrogram.PointOfFFT, 2048);
         EXPECT_EQ(s.FFTAnalyzer.WindowWidth, 32);
         EXPECT_EQ(s.FFTAnalyzer.PointOfFFT, 512);
     }},
    {"a reference rate below 1000 Hz skips the check instead of dividing by zero",
     800,
     [](OptionValues& v) {
         v.spectrogram.analysis.nbWindowWidth = 5000;
         v.spectrum.windowWidth = 3000;
     },
     {},
     [](const TAppDefault& s) {
         EXPECT_EQ(s.Spectrogram.NBWindowWidth, 5000);
         EXPECT_EQ(s.FFTAnalyzer.WindowWidth, 3000);
     }},
    {"a reference rate of 1000 Hz checks against points / 1",
     1000,
     [](OptionValues& v) { v.spectrogram.analysis.nbWindowWidth = 1100; },
     {503},
     [](const TAppDefault& s) { EXPECT_EQ(s.Spectrogram.NBWindowWidth, 1024); }},
    {"a custom level is stored with the custom analysis values",
     16000,
     [](OptionValues& v) {
         v.spectrogram.analyzeLevel = -1;
         v.spectrogram.analysis = {15, 3, 512, "BLACKMAN", 7, 0.5};
     },
     {},
     [](const TAppDefault& s) {
         EXPECT_EQ(s.Spectrogram.AnalyzeLevel, -1);
         EXPECT_EQ(s.Spectrogram.PointOfFFT, 512);
         EXPECT_EQ(s.Spectrogram.WindowType, "BLACKMAN");
         EXPECT_EQ(s.Spectrogram.FrameShift, 7);
         EXPECT_DOUBLE_EQ(s.Spectrogram.Preempasis, 0.5);
     }},
    {"an inverted search range shows 510 and keeps 85 ... 450",
     11025,
     [](OptionValues& v) {
         v.f0.calcMinHz = 500;
         v.f0.calcMaxHz = 100;
     },
     {510},
     [](const TAppDefault& s) {
         EXPECT_EQ(s.F0.CalcMinHz, 85);
         EXPECT_EQ(s.F0.CalcMaxHz, 450);
     }},
    {"an equal search range 400 ... 400 shows 510 and keeps the old one",
     11025,
     [](OptionValues& v) {
         v.f0.calcMinHz = 400;
         v.f0.calcMaxHz = 400;
     },
     {510},
     [](const TAppDefault& s) {
         EXPECT_EQ(s.F0.CalcMinHz, 85);
         EXPECT_EQ(s.F0.CalcMaxHz, 450);
     }},
    {"a search range equal once truncated is refused too",
     11025,
     [](OptionValues& v) {
         v.f0.calcMinHz = 300.2;
         v.f0.calcMaxHz = 300.7;
     },
     {510},
     [](const TAppDefault& s) { EXPECT_EQ(s.F0.CalcMinHz, 85); }},
    {"a proper search range is stored",
     11025,
     [](OptionValues& v) {
         v.f0.calcMinHz = 1;
         v.f0.calcMaxHz = 2000;
     },
     {},
     [](const TAppDefault& s) {
         EXPECT_EQ(s.F0.CalcMinHz, 1);
         EXPECT_EQ(s.F0.CalcMaxHz, 2000);
     }},
    {"the F0 display range 500 ... 60 is stored as 60 ... 500",
     11025,
     [](OptionValues& v) {
         v.f0.dispMinHz = 500;
         v.f0.dispMaxHz = 60;
     },
     {},
     [](const TAppDefault& s) {
         EXPECT_EQ(s.F0.DispMinHz, 60);
         EXPECT_EQ(s.F0.DispMaxHz, 500);
     }},
    {"the F0 display range 300 ... 300 keeps the old range",
     11025,
     [](OptionValues& v) {
         v.f0.dispMinHz = 300;
         v.f0.dispMaxHz = 300;
     },
     {},
     [](const TAppDefault& s) {
         EXPECT_EQ(s.F0.DispMinHz, 60);
         EXPECT_EQ(s.F0.DispMaxHz, 450);
     }},
    {"the formant display range 300 ... 300 is stored",
     11025,
     [](OptionValues& v) {
         v.formant.dispMinHz = 300;
         v.formant.dispMaxHz = 300;
     },
     {},
     [](const TAppDefault& s) {
         EXPECT_EQ(s.Formant.DispMinHz, 300);
         EXPECT_EQ(s.Formant.DispMaxHz, 300);
     }},
    {"the formant display range 5000 ... 400 is stored ascending",
     11025,
     [](OptionValues& v) {
         v.formant.dispMinHz = 5000;
         v.formant.dispMaxHz = 400;
     },
     {},
     [](const TAppDefault& s) {
         EXPECT_EQ(s.Formant.DispMinHz, 400);
         EXPECT_EQ(s.Formant.DispMaxHz, 5000);
     }},
    {"no F0 category left keeps the stored categories",
     11025,
     [](OptionValues& v) {
         v.f0.voice = v.f0.unvoice = v.f0.f0invisible = v.f0.oneband = v.f0.unknown = false;
     },
     {},
     [](const TAppDefault& s) {
         EXPECT_TRUE(s.F0.Voice);
         EXPECT_TRUE(s.F0.Unknown);
     }},
    {"one F0 category left is stored",
     11025,
     [](OptionValues& v) {
         v.f0.voice = v.f0.f0invisible = v.f0.oneband = false;
         v.f0.unvoice = false;
     },
     {},
     [](const TAppDefault& s) {
         EXPECT_FALSE(s.F0.Voice);
         EXPECT_TRUE(s.F0.Unknown);
     }},
    {"the shapes read back 1 for a circle and 2 for anything else",
     11025,
     [](OptionValues& v) {
         v.f0.dotType = 1;
         v.formant.dotType = 7;
     },
     {},
     [](const TAppDefault& s) {
         EXPECT_EQ(s.F0.DotType, 1);
         EXPECT_EQ(s.Formant.DotType, 2);
     }},
    {"the formant order keeps its even step",
     11025,
     [](OptionValues& v) { v.formant.analyzeOrder = 13; },
     {},
     [](const TAppDefault& s) { EXPECT_EQ(s.Formant.AnalyzeOrder, 12); }},
    {"the short-time spectrum's playing box is stored inverted",
     11025,
     [](OptionValues& v) { v.spectrum.showWhilePlaying = false; },
     {},
     [](const TAppDefault& s) { EXPECT_TRUE(s.FFTAnalyzer.DisabledInPlaying); }},
    {"a listed sampling rate is stored",
     11025,
     [](OptionValues& v) { v.file.samplingRateText = "44100"; },
     {},
     [](const TAppDefault& s) { EXPECT_EQ(s.SoundInfo.SamplingRate, 44100); }},
    {"an empty sampling-rate text gives 16000",
     11025,
     [](OptionValues& v) { v.file.samplingRateText = ""; },
     {},
     [](const TAppDefault& s) { EXPECT_EQ(s.SoundInfo.SamplingRate, 16000); }},
    {"a typed rate of 384000 Hz, the top of the range, is stored",
     11025,
     [](OptionValues& v) { v.file.samplingRateText = " 384000 "; },
     {},
     [](const TAppDefault& s) { EXPECT_EQ(s.SoundInfo.SamplingRate, 384000); }},
    {"a typed rate of 384001 Hz keeps the old rate with a message",
     11025,
     [](OptionValues& v) { v.file.samplingRateText = "384001"; },
     {-1},
     [](const TAppDefault& s) { EXPECT_EQ(s.SoundInfo.SamplingRate, 11025); }},
    {"a typed rate of 0 Hz keeps the old rate with a message",
     11025,
     [](OptionValues& v) { v.file.samplingRateText = "0"; },
     {-1},
     [](const TAppDefault& s) { EXPECT_EQ(s.SoundInfo.SamplingRate, 11025); }},
    {"a negative typed rate keeps the old rate with a message",
     11025,
     [](OptionValues& v) { v.file.samplingRateText = "-8000"; },
     {-1},
     [](const TAppDefault& s) { EXPECT_EQ(s.SoundInfo.SamplingRate, 11025); }},
    {"a text that is not a number keeps the old rate with a message",
     11025,
     [](OptionValues& v) { v.file.samplingRateText = "44.1k"; },
     {-1},
     [](const TAppDefault& s) { EXPECT_EQ(s.SoundInfo.SamplingRate, 11025); }},
    {"a typed rate of 1 Hz is stored",
     11025,
     [](OptionValues& v) { v.file.samplingRateText = "1"; },
     {},
     [](const TAppDefault& s) { EXPECT_EQ(s.SoundInfo.SamplingRate, 1); }},
    {"stereo and display all on open",
     11025,
     [](OptionValues& v) {
         v.file.channels = 2;
         v.file.displayAllOnFileOpen = true;
     },
     {},
     [](const TAppDefault& s) {
         EXPECT_EQ(s.SoundInfo.Channels, 2);
         EXPECT_TRUE(s.DisplayAllOnFileOpen);
     }},
    {"values outside a field's range are held at its ends",
     11025,
     [](OptionValues& v) {
         v.wave.cursorMoveSize = 20000;
         v.power.dispMaxdb = 5;
         v.blockSearch.dataLevel = 0;
         v.formant.maxBandWidth = 1e9;
     },
     {},
     [](const TAppDefault& s) {
         EXPECT_EQ(s.CursorMoveSize, 9999);
         EXPECT_EQ(s.Power.DispMaxdb, 10);
         EXPECT_DOUBLE_EQ(s.BlockSearch.DataLevel, 0.01);
         EXPECT_DOUBLE_EQ(s.Formant.MaxBandWidth, 5000);
     }},
    {"every problem is raised, in the order of the pages",
     11025,
     [](OptionValues& v) {
         v.spectrogram.analysis.nbWindowWidth = 1000;
         v.f0.calcMinHz = 900;
         v.f0.calcMaxHz = 90;
         v.file.samplingRateText = "x";
     },
     {503, 510, -1},
     [](const TAppDefault&) {}},
};

TEST(OptionsModelTest, StoreCases) {
    for (const StoreCase& c : kStoreCases) {
        SCOPED_TRACE(c.name);
        TAppDefault settings(TAppDefault::kDefaultsOnly);
        OptionValues values = OptionsModel::Load(settings, {});
        c.edit(values);
        const OptionsChange change = OptionsModel::Store(values, c.referenceRate, settings);
        EXPECT_EQ(Numbers(change), c.messageNumbers);
        c.check(settings);
    }
}

TEST(OptionsModelTest, MessagesCarryTheirTexts) {
    TAppDefault settings(TAppDefault::kDefaultsOnly);
    settings.SoundInfo.SamplingRate = 22050;
    OptionValues values = OptionsModel::Load(settings, {});
    values.spectrogram.analysis.nbWindowWidth = 1000;
    values.f0.calcMinHz = 450;
    values.f0.calcMaxHz = 85;
    values.file.samplingRateText = "500000";
    const OptionsChange change = OptionsModel::Store(values, 22050, settings);
    ASSERT_EQ(change.messages.size(), 3u);
    EXPECT_EQ(change.messages[0],
              (OptionMessage{Kind::Error, 503, "窓幅は、分析長より短い値を指定してください。"}));
    EXPECT_EQ(change.messages[1],
              (OptionMessage{Kind::Error, 510,
                             "最大周波数は最小周波数より大きな値でなくてはいけません。"}));
    EXPECT_EQ(change.messages[2].text,
              "サンプルレートは 1 ～ 384000 Hz の整数で指定してください。\n以前の値 22050 Hz "
              "のままにします。");
}

TEST(OptionsModelTest, PresetsSetTheSixAnalysisValues) {
    struct Case {
        int position;
        const char* caption;
        const char* explanation;
        double frameShift;
        int32_t points;
    };
    const Case cases[] = {
        {0, "詳細モード（印刷用）",
         "- 分析結果を印刷したい時に使用します\n- 分析に時間がかかります。", 2, 2048},
        {1, "標準モード", "", 10, 1024},
        {2, "高速モード（画面表示用）",
         "- 分析結果を画面で確認したい場合に使います。\n- 分析が速く終了します。", 50, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        const SpectrogramPreset preset = PresetAt(c.position);
        EXPECT_STREQ(preset.caption, c.caption);
        EXPECT_STREQ(preset.explanation, c.explanation);
        EXPECT_EQ(preset.analysis,
                  (SpectrogramAnalysis{20, 5, c.points, "HAMMING", c.frameShift, 0.98}));
    }
}

TEST(OptionsModelTest, FftLengthAndRateParsing) {
    EXPECT_NEAR(OptionsModel::FftLengthMs(1024, 11025), 93.09, 0.01);
    EXPECT_DOUBLE_EQ(OptionsModel::FftLengthMs(1024, 1999), 1024.0);
    EXPECT_LT(OptionsModel::FftLengthMs(1024, 999), 0.0);
    EXPECT_LT(OptionsModel::FftLengthMs(1024, 0), 0.0);
    struct Case {
        const char* text;
        bool ok;
        int32_t rate;
    };
    const Case cases[] = {{"8000", true, 8000}, {"", true, 16000},         {"   ", true, 16000},
                          {"1", true, 1},       {"0", false, 0},           {"384000", true, 384000},
                          {"384001", false, 0}, {"99999999999", false, 0}, {"12a", false, 0},
                          {"1e4", false, 0},    {"-1", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t rate = -7;
        EXPECT_EQ(OptionsModel::ParseSamplingRate(c.text, rate), c.ok);
        if (c.ok) {
            EXPECT_EQ(rate, c.rate);
        }
    }
}

TEST(OptionsModelTest, WindowWidthHzField) {
    EXPECT_EQ(WindowWidthHzText("20"), "50.0");
    EXPECT_EQ(WindowWidthHzText("3"), "333.3");
    EXPECT_EQ(WindowWidthHzText("0"), "0.0");
    EXPECT_EQ(WindowWidthHzText("-5"), "0.0");
    EXPECT_EQ(WindowWidthHzText(""), "");
}

TEST(OptionsModelTest, UnlistedDeviceFallsBackToTheDefaultWithANotice) {
    TAppDefault settings(TAppDefault::kDefaultsOnly);
    settings.Audio.WaveOutDevice = "hw:USB,0";
    settings.Audio.WaveInDevice = "hw:1,0";
    const OptionDeviceLists lists{{"default", "hw:0,0"}, {"default", "hw:1,0"}};
    const OptionValues values = OptionsModel::Load(settings, lists);
    EXPECT_EQ(values.devices.waveOutDevice, "default");
    EXPECT_EQ(values.devices.missingOutDevice, "hw:USB,0");
    EXPECT_EQ(values.devices.waveInDevice, "hw:1,0");
    EXPECT_TRUE(values.devices.missingInDevice.empty());

    const OptionsChange change = OptionsModel::Store(values, 11025, settings);
    ASSERT_EQ(change.messages.size(), 1u);
    EXPECT_EQ(change.messages[0].kind, Kind::Notice);
    EXPECT_EQ(change.messages[0].text,
              "再生デバイス 'hw:USB,0' が見つからないため、既定のデバイスを使います。");
    EXPECT_EQ(settings.Audio.WaveOutDevice, "default");
    EXPECT_EQ(settings.Audio.WaveInDevice, "hw:1,0");
    EXPECT_TRUE(change.outputDevice);
    EXPECT_FALSE(change.inputDevice);
}

TEST(OptionsModelTest, ChangeFlagsNameTheGroupsThatChanged) {
    TAppDefault settings(TAppDefault::kDefaultsOnly);
    OptionValues values = OptionsModel::Load(settings, {});
    EXPECT_FALSE(OptionsModel::Store(values, 11025, settings).Any());
    values.wave.leftColor = 0x123456;
    values.formant.dotSize = 5;
    const OptionsChange change = OptionsModel::Store(values, 11025, settings);
    EXPECT_TRUE(change.waveView);
    EXPECT_TRUE(change.formant);
    EXPECT_FALSE(change.f0);
    EXPECT_FALSE(change.spectrogram);
    EXPECT_FALSE(change.editing);
}

TEST(OptionsModelTest, LoadSelectsTheFirstWindowForAnUnknownName) {
    TAppDefault settings(TAppDefault::kDefaultsOnly);
    settings.Power.WindowType = "KAISER";
    settings.F0.DotType = 5;
    const OptionValues values = OptionsModel::Load(settings, {});
    EXPECT_EQ(values.power.windowType, OptionWindowNames().front());
    EXPECT_EQ(values.f0.dotType, 2);
}

}  // namespace
