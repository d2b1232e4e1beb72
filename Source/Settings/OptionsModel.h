#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/UiText.h"

class TAppDefault;

// The values of the options dialog, page by page, without any widget: the
// dialog shows and edits an OptionValues, and OptionsModel loads it from the
// settings object, checks it and writes it back. Number fields hold reals
// as the dialog's fields do; storing truncates them toward zero where the
// setting is an integer.

// The range of one number field of the dialog.
struct OptionRange {
    double low;
    double high;
    int decimals;
};

namespace OptionLimits {
inline constexpr OptionRange kAmplitude{1, 32767, 0};
inline constexpr OptionRange kCursorMove{1, 9999, 0};
inline constexpr OptionRange kShortMs{1, 32767, 0};  // window widths, frame shifts, counts
inline constexpr OptionRange kMarginMs{0, 32767, 0};
inline constexpr OptionRange kPowerMaxDb{10, 1000, 0};
inline constexpr OptionRange kDisplayHz{1000, 96000, 0};
inline constexpr OptionRange kLevelDb{0.01, 100, 2};
inline constexpr OptionRange kEmphasis{0, 0.99, 2};
inline constexpr OptionRange kQuefrencyMs{1, 50, 0};
inline constexpr OptionRange kDispLowHz{0, 96000, 0};
inline constexpr OptionRange kDispHighHz{400, 96000, 0};
inline constexpr OptionRange kDotSize{1, 10, 0};
inline constexpr OptionRange kCalcHz{1, 2000, 0};
inline constexpr OptionRange kPlotWidthMs{1, 50, 0};
inline constexpr OptionRange kFormantOrder{4, 32, 0};
inline constexpr OptionRange kBandWidthHz{0.01, 5000, 2};
inline constexpr OptionRange kMaxFormant{1, 4, 0};
// A typed sampling rate outside this range keeps the stored one.
inline constexpr int32_t kRateLow = 1;
inline constexpr int32_t kRateHigh = 384000;
inline constexpr int32_t kEmptyRateText = 16000;
}  // namespace OptionLimits

// The window names of the window-type lists, in their order.
const std::vector<std::string>& OptionWindowNames();
// The rates of the file page's list, highest first.
const std::vector<int32_t>& OptionSamplingRates();

// The six spectrogram analysis values no control shows; the presets and the
// custom dialog set them.
struct SpectrogramAnalysis {
    double nbWindowWidth = 20;  // ms
    double wbWindowWidth = 5;   // ms
    int32_t pointOfFFT = 1024;
    std::string windowType = "HAMMING";
    double frameShift = 10;  // samples, shown as "ミリ秒" as it always was
    double preemphasis = 0.98;
    bool operator==(const SpectrogramAnalysis&) const = default;
};

// What a position of the preset track bar means.
struct SpectrogramPreset {
    const char* caption;
    const char* explanation;
    SpectrogramAnalysis analysis;
};
inline constexpr int kPresetCount = 3;
inline constexpr int kStandardPreset = 1;
// The preset at track-bar position 0 ... 2 (others are clamped into range).
SpectrogramPreset PresetAt(int position);
inline constexpr const char* kCustomCaption = QT_TRANSLATE_NOOP("OptionsModel", "カスタム");
inline constexpr const char* kCustomExplanation = QT_TRANSLATE_NOOP(
    "OptionsModel",
    "- カスタム設定\n- 設定を変更するには、カスタマイズボタンをクリックします。\n- "
    "推奨設定に戻すには、標準に戻すボタンをクリックします。");
// The custom dialog's Hz field for a window-width text: "%.1f" of
// 1000 / width, 0 for a width <= 0, nothing for an empty or unreadable text.
std::string WindowWidthHzText(const std::string& widthText);

struct WavePageValues {
    double maxAmplitude = 32767;
    uint32_t leftColor = 0;  // 0x00BBGGRR
    uint32_t rightColor = 0;
    double cursorMoveSize = 1;
    bool undoEnabled = true;
    bool putBackDispOnPlayEnd = false;
    bool operator==(const WavePageValues&) const = default;
};

struct MarkPageValues {
    bool sameColorSelect = true;
    int32_t labelFontSize = 8;
    bool showOnlyActiveOnWorkPanel = false;
    bool periodListView = false;
    bool periodAddMark = false;
    bool operator==(const MarkPageValues&) const = default;
};

struct PowerPageValues {
    double frameShift = 10;
    std::string windowType = "HANNING";
    double windowWidth = 25;
    double dispMaxdb = 90;
    int32_t scrollMode = 0;  // no control shows it
    bool operator==(const PowerPageValues&) const = default;
};

struct SpectrogramPageValues {
    int32_t analyzeLevel = 2;  // -1 custom
    SpectrogramAnalysis analysis;
    double nbDisplayWidth = 8000;
    double wbDisplayWidth = 8000;
    double displayCutoffPower = 45;
    bool squareMode = true;
    int32_t colorMode = 0;
    int32_t scrollMode = 0;
    bool operator==(const SpectrogramPageValues&) const = default;
};

struct SpectrumPageValues {
    double preemphasis = 0.98;
    std::string windowType = "HANNING";
    int32_t pointOfFFT = 2048;
    double windowWidth = 20;
    bool envelopeVisibled = true;
    double envelopeQuefrency = 2;
    bool showWhilePlaying = true;  // DisabledInPlaying inverted
    bool operator==(const SpectrumPageValues&) const = default;
};

struct BlockSearchPageValues {
    double blockLength = 25;
    double dataLevel = 55;
    double skipLevel = 45;
    double minDataBlock = 4;
    double maxSkipBlock = 5;
    double marginDuration = 250;
    bool operator==(const BlockSearchPageValues&) const = default;
};

struct DevicePageValues {
    std::string waveOutDevice;
    std::string waveInDevice;
    // The stored names that were not listed when the values were loaded;
    // the default device replaces them, with a notice on store.
    std::string missingOutDevice;
    std::string missingInDevice;
    bool operator==(const DevicePageValues&) const = default;
};

struct F0PageValues {
    bool voice = true;
    bool unvoice = false;
    bool f0invisible = true;
    bool oneband = true;
    bool unknown = true;
    double dispMinHz = 60;
    double dispMaxHz = 450;
    bool indepIsLogScale = false;
    bool lineVisibled = false;
    double dotSize = 2;
    int32_t dotType = 2;  // 1 "●", 2 "■"
    double calcMinHz = 85;
    double calcMaxHz = 450;
    double plotWidth = 10;
    double f0DataLevel = 50;
    bool operator==(const F0PageValues&) const = default;
};

struct FormantPageValues {
    double windowWidth = 25;
    std::string windowType = "HAMMING";
    double frameShift = 5;
    double formantDataLevel = 40;
    double analyzeOrder = 16;
    double maxBandWidth = 250;
    double preEmphasis = 0.98;
    double dispMinHz = 0;
    double dispMaxHz = 4500;
    double dispMaxformant = 3;
    uint32_t colors[4] = {0x0000FF, 0xFF0000, 0x008000, 0x00FFFF};
    bool indepIsLogScale = false;
    double dotSize = 2;
    int32_t dotType = 2;
    bool operator==(const FormantPageValues&) const = default;
};

struct FilePageValues {
    std::string samplingRateText = "11025";  // a listed rate or typed text
    int32_t channels = 1;
    bool displayAllOnFileOpen = false;
    bool operator==(const FilePageValues&) const = default;
};

struct OptionValues {
    WavePageValues wave;
    MarkPageValues mark;
    PowerPageValues power;
    SpectrogramPageValues spectrogram;
    SpectrumPageValues spectrum;
    BlockSearchPageValues blockSearch;
    DevicePageValues devices;
    F0PageValues f0;
    FormantPageValues formant;
    FilePageValues file;
};

// The device names the device lists offer, the default device first.
struct OptionDeviceLists {
    std::vector<std::string> outputs;
    std::vector<std::string> inputs;
};

// A message raised while storing, in the order it was raised.
struct OptionMessage {
    enum class Kind { Error, Notice };
    Kind kind;
    int number;  // the message table's number, 0 for none
    std::string text;
    bool operator==(const OptionMessage&) const = default;
};

inline constexpr const char* kMsg503 =
    QT_TRANSLATE_NOOP("OptionsModel", "窓幅は、分析長より短い値を指定してください。");
inline constexpr const char* kMsg510 =
    QT_TRANSLATE_NOOP("OptionsModel", "最大周波数は最小周波数より大きな値でなくてはいけません。");
inline constexpr const char* kMsgRateRange = QT_TRANSLATE_NOOP(
    "OptionsModel",
    "サンプルレートは 1 ～ 384000 Hz の整数で指定してください。\n以前の値 %1 Hz のままにします。");
inline constexpr const char* kMsgOutDeviceMissing = QT_TRANSLATE_NOOP(
    "OptionsModel", "再生デバイス '%1' が見つからないため、既定のデバイスを使います。");
inline constexpr const char* kMsgInDeviceMissing = QT_TRANSLATE_NOOP(
    "OptionsModel", "録音デバイス '%1' が見つからないため、既定のデバイスを使います。");
inline constexpr const char* kMsgAllCategoriesOff =
    QT_TRANSLATE_NOOP("OptionsModel", "すべてオフにすることはできません。");

// What a store changed, for the windows that apply the new values: one
// flag per group whose stored values differ from before.
struct OptionsChange {
    bool waveView = false;  // amplitudes and colours
    bool editing = false;   // undo, cursor move, put-back, display all on open
    bool mark = false;
    bool power = false;
    bool spectrogram = false;
    bool spectrum = false;
    bool blockSearch = false;
    bool outputDevice = false;
    bool inputDevice = false;
    bool f0 = false;
    bool formant = false;
    bool file = false;
    std::vector<OptionMessage> messages;
    bool Any() const;
};

namespace OptionsModel {

// The dialog's values from the settings. A stored device not in `devices`
// selects the first entry (the default device) and is remembered as
// missing; an unknown window type selects the first window name.
OptionValues Load(const TAppDefault& settings, const OptionDeviceLists& devices);

// Checks the values against the rules of the dialog and writes them into
// the settings, group by group in the dialog's order. `referenceRate` is
// the active document's rate (or the stored default rate) that the window
// widths are checked against. A problem never stops the store: a too wide
// window is clamped (message 503), an inverted search range keeps the old
// one (510), an unusable typed rate keeps the old rate.
OptionsChange Store(const OptionValues& values, uint32_t referenceRate, TAppDefault& settings);

// Replaces a stored device the lists no longer hold by the default device
// (the first entry); one notice per device replaced.
std::vector<OptionMessage> ReplaceMissingDevices(TAppDefault& settings,
                                                 const OptionDeviceLists& devices);

// The longest window in milliseconds an FFT of `points` holds at `rate`
// (counted in whole kilohertz, as the check always did); negative when the
// rate is below 1000 Hz, where no window is checked.
double FftLengthMs(int32_t points, uint32_t rate);

// The typed or listed rate, or false when it is not a whole number in
// 1 ... 384000 Hz. An empty text gives 16000.
bool ParseSamplingRate(const std::string& text, int32_t& rate);

}  // namespace OptionsModel
