#include "Settings/OptionsModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "Settings/AppDefault.h"

namespace {

// Integer settings take the field's value truncated toward zero, kept
// inside the field's range so that no caller can store what the field
// would not accept.
int32_t Whole(double value, const OptionRange& range) {
    return static_cast<int32_t>(std::trunc(std::clamp(value, range.low, range.high)));
}

double Real(double value, const OptionRange& range) {
    return std::clamp(value, range.low, range.high);
}

std::string Replace1(const char* pattern, const std::string& value) {
    std::string text = pattern;
    if (const size_t at = text.find("%1"); at != std::string::npos) {
        text.replace(at, 2, value);
    }
    return text;
}

std::string KnownWindow(const std::string& name) {
    const auto& names = OptionWindowNames();
    return std::find(names.begin(), names.end(), name) != names.end() ? name : names.front();
}

// The stored device when listed, else the first entry (the default device)
// with the stored name remembered. Without a list nothing is checked.
std::string ListedDevice(const std::string& stored, const std::vector<std::string>& list,
                         std::string& missing) {
    missing.clear();
    if (list.empty()) {
        return stored;
    }
    // No name at all means the default device, as a first start stores.
    if (stored.empty()) {
        return list.front();
    }
    if (std::find(list.begin(), list.end(), stored) != list.end()) {
        return stored;
    }
    missing = stored;
    return list.front();
}

// The window width to store: clamped to the FFT length with message 503
// when longer. The check is skipped when there is no FFT length to compare
// with (a reference rate below 1000 Hz).
int32_t CheckedWindowWidth(double width, int32_t points, uint32_t rate, OptionsChange& change) {
    const double limit = OptionsModel::FftLengthMs(points, rate);
    if (limit >= 0 && width > limit) {
        change.messages.push_back({OptionMessage::Kind::Error, 503, kMsg503});
        width = limit;
    }
    return Whole(width, OptionLimits::kShortMs);
}

void StoreWavePage(const WavePageValues& v, TAppDefault& s) {
    s.WaveView.MaxAmplitude = Whole(v.maxAmplitude, OptionLimits::kAmplitude);
    s.WaveView.MinAmplitude = -s.WaveView.MaxAmplitude - 1;
    s.WaveView.LeftChannelColor = static_cast<int32_t>(v.leftColor & 0x00FFFFFFu);
    s.WaveView.RightChannelColor = static_cast<int32_t>(v.rightColor & 0x00FFFFFFu);
    s.CursorMoveSize = Whole(v.cursorMoveSize, OptionLimits::kCursorMove);
    s.UndoEnabled = v.undoEnabled;
    s.PutBackDispOnPlayEnd = v.putBackDispOnPlayEnd;
}

void StoreBlockSearch(const BlockSearchPageValues& v, TAppDefault& s) {
    s.BlockSearch.BlockLength = Real(v.blockLength, OptionLimits::kShortMs);
    s.BlockSearch.DataLevel = Real(v.dataLevel, OptionLimits::kLevelDb);
    s.BlockSearch.SkipLevel = Real(v.skipLevel, OptionLimits::kLevelDb);
    s.BlockSearch.MinDataBlock = Whole(v.minDataBlock, OptionLimits::kShortMs);
    s.BlockSearch.MaxSkipBlock = Whole(v.maxSkipBlock, OptionLimits::kShortMs);
    s.BlockSearch.MarginDuration = Real(v.marginDuration, OptionLimits::kMarginMs);
}

void StoreSpectrogram(const SpectrogramPageValues& v, uint32_t rate, TAppDefault& s,
                      OptionsChange& change) {
    auto& g = s.Spectrogram;
    const SpectrogramAnalysis& a = v.analysis;
    g.AnalyzeLevel = v.analyzeLevel;
    g.NBWindowWidth = CheckedWindowWidth(a.nbWindowWidth, a.pointOfFFT, rate, change);
    g.WBWindowWidth = CheckedWindowWidth(a.wbWindowWidth, a.pointOfFFT, rate, change);
    g.PointOfFFT = a.pointOfFFT;
    g.WindowType = KnownWindow(a.windowType);
    g.FrameShift = Whole(a.frameShift, OptionLimits::kShortMs);
    g.Preempasis = Real(a.preemphasis, OptionLimits::kEmphasis);
    g.WBDisplayWidth = Whole(v.wbDisplayWidth, OptionLimits::kDisplayHz);
    g.NBDisplayWidth = Whole(v.nbDisplayWidth, OptionLimits::kDisplayHz);
    g.SquareMode = v.squareMode;
    g.ColorMode = std::clamp(v.colorMode, 0, 2);
    g.ScrollMode = std::clamp(v.scrollMode, 0, 2);
    g.DisplayCutoffPower = Real(v.displayCutoffPower, OptionLimits::kLevelDb);
}

void StoreDevices(const DevicePageValues& v, TAppDefault& s, OptionsChange& change) {
    // A stored device that has gone is replaced by the default device the
    // list selected; say so once, when it is replaced.
    if (!v.missingOutDevice.empty() && v.waveOutDevice != v.missingOutDevice) {
        change.messages.push_back(
            {OptionMessage::Kind::Notice, 0, Replace1(kMsgOutDeviceMissing, v.missingOutDevice)});
    }
    if (!v.missingInDevice.empty() && v.waveInDevice != v.missingInDevice) {
        change.messages.push_back(
            {OptionMessage::Kind::Notice, 0, Replace1(kMsgInDeviceMissing, v.missingInDevice)});
    }
    s.Audio.WaveOutDevice = v.waveOutDevice;
    s.Audio.WaveInDevice = v.waveInDevice;
}

void StorePower(const PowerPageValues& v, TAppDefault& s) {
    s.Power.FrameShift = Whole(v.frameShift, OptionLimits::kShortMs);
    s.Power.WindowType = KnownWindow(v.windowType);
    s.Power.WindowWidth = Whole(v.windowWidth, OptionLimits::kShortMs);
    s.Power.DispMaxdb = Whole(v.dispMaxdb, OptionLimits::kPowerMaxDb);
    s.Power.ScrollMode = v.scrollMode;
}

void StoreSpectrum(const SpectrumPageValues& v, uint32_t rate, TAppDefault& s,
                   OptionsChange& change) {
    auto& g = s.FFTAnalyzer;
    g.WindowWidth = CheckedWindowWidth(v.windowWidth, v.pointOfFFT, rate, change);
    g.Preempasis = Real(v.preemphasis, OptionLimits::kEmphasis);
    g.WindowType = KnownWindow(v.windowType);
    g.PointOfFFT = v.pointOfFFT;
    g.EnvelopeVisibled = v.envelopeVisibled;
    g.EnvelopeQuefrency = Real(v.envelopeQuefrency, OptionLimits::kQuefrencyMs);
    g.DisabledInPlaying = !v.showWhilePlaying;
}

void StoreMark(const MarkPageValues& v, TAppDefault& s) {
    s.Mark.SameColorSelect = v.sameColorSelect;
    s.Mark.LabelFontSize = std::clamp(v.labelFontSize, 8, 10);
    s.Mark.ShowOnlyActiveOnWorkPanel = v.showOnlyActiveOnWorkPanel;
    s.Mark.PeriodListView = v.periodListView;
    s.Mark.PeriodAddMark = v.periodAddMark;
}

int32_t DotType(int32_t shape) {
    return shape == 1 ? 1 : 2;
}

void StoreF0(const F0PageValues& v, TAppDefault& s, OptionsChange& change) {
    auto& g = s.F0;
    // The dialog never lets every category go; values from elsewhere that
    // would keep the old ones.
    if (v.voice || v.unvoice || v.f0invisible || v.oneband || v.unknown) {
        g.Voice = v.voice;
        g.Unvoice = v.unvoice;
        g.F0invisible = v.f0invisible;
        g.Oneband = v.oneband;
        g.Unknown = v.unknown;
    }
    g.LineVisibled = v.lineVisibled;
    g.PlotWidth = Whole(v.plotWidth, OptionLimits::kPlotWidthMs);
    g.F0DataLevel = Whole(v.f0DataLevel, OptionLimits::kLevelDb);
    g.DotSize = Whole(v.dotSize, OptionLimits::kDotSize);
    g.DotType = DotType(v.dotType);
    const int32_t calcMin = Whole(v.calcMinHz, OptionLimits::kCalcHz);
    const int32_t calcMax = Whole(v.calcMaxHz, OptionLimits::kCalcHz);
    if (v.calcMinHz >= v.calcMaxHz || calcMin >= calcMax) {
        change.messages.push_back({OptionMessage::Kind::Error, 510, kMsg510});
    } else {
        g.CalcMinHz = calcMin;
        g.CalcMaxHz = calcMax;
    }
    // The high field starts at 400 Hz, but the ends are ordered whichever
    // field holds which, so both are held to the low field's range here.
    const int32_t low = Whole(v.dispMinHz, OptionLimits::kDispLowHz);
    const int32_t high = Whole(v.dispMaxHz, OptionLimits::kDispLowHz);
    if (low != high) {
        g.DispMinHz = std::min(low, high);
        g.DispMaxHz = std::max(low, high);
    }
    g.IndepIsLogScale = v.indepIsLogScale;
}

void StoreFormant(const FormantPageValues& v, TAppDefault& s) {
    auto& g = s.Formant;
    g.FrameShift = Whole(v.frameShift, OptionLimits::kShortMs);
    g.WindowType = KnownWindow(v.windowType);
    g.WindowWidth = Whole(v.windowWidth, OptionLimits::kShortMs);
    g.PreEmphasis = Real(v.preEmphasis, OptionLimits::kEmphasis);
    g.FormantDataLevel = Real(v.formantDataLevel, OptionLimits::kLevelDb);
    // The order steps by two from 4.
    const int32_t order = Whole(v.analyzeOrder, OptionLimits::kFormantOrder);
    g.AnalyzeOrder = order - order % 2;
    g.MaxBandWidth = Real(v.maxBandWidth, OptionLimits::kBandWidthHz);
    // Equal ends are stored as they are; the scales guard a zero span.
    const int32_t low = Whole(v.dispMinHz, OptionLimits::kDispLowHz);
    const int32_t high = Whole(v.dispMaxHz, OptionLimits::kDispLowHz);
    g.DispMinHz = std::min(low, high);
    g.DispMaxHz = std::max(low, high);
    g.IndepIsLogScale = v.indepIsLogScale;
    g.DispMaxformant = Whole(v.dispMaxformant, OptionLimits::kMaxFormant);
    int32_t* colors[4] = {&g.DispF1Color, &g.DispF2Color, &g.DispF3Color, &g.DispF4Color};
    for (int i = 0; i < 4; ++i) {
        *colors[i] = static_cast<int32_t>(v.colors[i] & 0x00FFFFFFu);
    }
    g.DotSize = Whole(v.dotSize, OptionLimits::kDotSize);
    g.DotType = DotType(v.dotType);
}

void StoreFile(const FilePageValues& v, TAppDefault& s, OptionsChange& change) {
    int32_t rate = 0;
    if (OptionsModel::ParseSamplingRate(v.samplingRateText, rate)) {
        s.SoundInfo.SamplingRate = rate;
    } else {
        change.messages.push_back(
            {OptionMessage::Kind::Error, 0,
             Replace1(kMsgRateRange, std::to_string(s.SoundInfo.SamplingRate))});
    }
    s.SoundInfo.Channels = v.channels == 2 ? 2 : 1;
    s.DisplayAllOnFileOpen = v.displayAllOnFileOpen;
}

}  // namespace

const std::vector<std::string>& OptionWindowNames() {
    static const std::vector<std::string> names = {"RECTANGULAR", "HANNING",  "HAMMING",
                                                   "BLACKMAN",    "BARTLETT", "SINC"};
    return names;
}

const std::vector<int32_t>& OptionSamplingRates() {
    static const std::vector<int32_t> rates = {96000, 48000, 44100, 32000, 24000,
                                               22050, 16000, 12000, 11025, 8000};
    return rates;
}

SpectrogramPreset PresetAt(int position) {
    SpectrogramPreset preset{};
    preset.analysis = SpectrogramAnalysis{20, 5, 1024, "HAMMING", 10, 0.98};
    switch (std::clamp(position, 0, kPresetCount - 1)) {
        case 0:
            preset.caption = QT_TRANSLATE_NOOP("OptionsModel", "詳細モード（印刷用）");
            preset.explanation = QT_TRANSLATE_NOOP(
                "OptionsModel", "- 分析結果を印刷したい時に使用します\n- 分析に時間がかかります。");
            preset.analysis.frameShift = 2;
            preset.analysis.pointOfFFT = 2048;
            break;
        case 1:
            preset.caption = QT_TRANSLATE_NOOP("OptionsModel", "標準モード");
            preset.explanation = "";
            break;
        default:
            preset.caption = QT_TRANSLATE_NOOP("OptionsModel", "高速モード（画面表示用）");
            preset.explanation = QT_TRANSLATE_NOOP(
                "OptionsModel",
                "- 分析結果を画面で確認したい場合に使います。\n- 分析が速く終了します。");
            preset.analysis.frameShift = 50;
            break;
    }
    return preset;
}

std::string WindowWidthHzText(const std::string& widthText) {
    if (widthText.empty()) {
        return {};
    }
    double width = 0;
    const char* end = widthText.data() + widthText.size();
    const auto [ptr, ec] = std::from_chars(widthText.data(), end, width);
    if (ec != std::errc() || ptr != end) {
        return {};
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", width > 0 ? 1000.0 / width : 0.0);
    return text;
}

bool OptionsChange::Any() const {
    return waveView || editing || mark || power || spectrogram || spectrum || blockSearch ||
           outputDevice || inputDevice || f0 || formant || file;
}

namespace OptionsModel {

std::vector<OptionMessage> ReplaceMissingDevices(TAppDefault& settings,
                                                 const OptionDeviceLists& devices) {
    const OptionValues values = Load(settings, devices);
    OptionsChange change;
    StoreDevices(values.devices, settings, change);
    return change.messages;
}

double FftLengthMs(int32_t points, uint32_t rate) {
    const uint32_t kilohertz = rate / 1000;
    if (kilohertz == 0) {
        return -1.0;
    }
    return static_cast<double>(points) / kilohertz;
}

bool ParseSamplingRate(const std::string& text, int32_t& rate) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        rate = OptionLimits::kEmptyRateText;
        return true;
    }
    const size_t last = text.find_last_not_of(" \t");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || value < OptionLimits::kRateLow ||
        value > OptionLimits::kRateHigh) {
        return false;
    }
    rate = static_cast<int32_t>(value);
    return true;
}

OptionValues Load(const TAppDefault& s, const OptionDeviceLists& devices) {
    OptionValues v;
    v.wave = {double(s.WaveView.MaxAmplitude),
              uint32_t(s.WaveView.LeftChannelColor),
              uint32_t(s.WaveView.RightChannelColor),
              double(s.CursorMoveSize),
              s.UndoEnabled,
              s.PutBackDispOnPlayEnd};
    v.mark = {s.Mark.SameColorSelect, s.Mark.LabelFontSize, s.Mark.ShowOnlyActiveOnWorkPanel,
              s.Mark.PeriodListView, s.Mark.PeriodAddMark};
    v.power = {double(s.Power.FrameShift), KnownWindow(s.Power.WindowType),
               double(s.Power.WindowWidth), double(s.Power.DispMaxdb), s.Power.ScrollMode};
    const auto& sg = s.Spectrogram;
    v.spectrogram.analyzeLevel = sg.AnalyzeLevel;
    v.spectrogram.analysis = {double(sg.NBWindowWidth),
                              double(sg.WBWindowWidth),
                              sg.PointOfFFT,
                              sg.WindowType,
                              double(sg.FrameShift),
                              sg.Preempasis};
    v.spectrogram.nbDisplayWidth = sg.NBDisplayWidth;
    v.spectrogram.wbDisplayWidth = sg.WBDisplayWidth;
    v.spectrogram.displayCutoffPower = sg.DisplayCutoffPower;
    v.spectrogram.squareMode = sg.SquareMode;
    v.spectrogram.colorMode = sg.ColorMode;
    v.spectrogram.scrollMode = sg.ScrollMode;
    const auto& fa = s.FFTAnalyzer;
    v.spectrum = {fa.Preempasis,          KnownWindow(fa.WindowType), fa.PointOfFFT,
                  double(fa.WindowWidth), fa.EnvelopeVisibled,        fa.EnvelopeQuefrency,
                  !fa.DisabledInPlaying};
    const auto& bs = s.BlockSearch;
    v.blockSearch = {
        bs.BlockLength,          bs.DataLevel,     bs.SkipLevel, double(bs.MinDataBlock),
        double(bs.MaxSkipBlock), bs.MarginDuration};
    v.devices.waveOutDevice =
        ListedDevice(s.Audio.WaveOutDevice, devices.outputs, v.devices.missingOutDevice);
    v.devices.waveInDevice =
        ListedDevice(s.Audio.WaveInDevice, devices.inputs, v.devices.missingInDevice);
    const auto& f0 = s.F0;
    v.f0 = {f0.Voice,
            f0.Unvoice,
            f0.F0invisible,
            f0.Oneband,
            f0.Unknown,
            double(f0.DispMinHz),
            double(f0.DispMaxHz),
            f0.IndepIsLogScale,
            f0.LineVisibled,
            double(f0.DotSize),
            DotType(f0.DotType),
            double(f0.CalcMinHz),
            double(f0.CalcMaxHz),
            double(f0.PlotWidth),
            double(f0.F0DataLevel)};
    const auto& fm = s.Formant;
    v.formant.windowWidth = fm.WindowWidth;
    v.formant.windowType = KnownWindow(fm.WindowType);
    v.formant.frameShift = fm.FrameShift;
    v.formant.formantDataLevel = fm.FormantDataLevel;
    v.formant.analyzeOrder = fm.AnalyzeOrder;
    v.formant.maxBandWidth = fm.MaxBandWidth;
    v.formant.preEmphasis = fm.PreEmphasis;
    v.formant.dispMinHz = fm.DispMinHz;
    v.formant.dispMaxHz = fm.DispMaxHz;
    v.formant.dispMaxformant = fm.DispMaxformant;
    const int32_t colors[4] = {fm.DispF1Color, fm.DispF2Color, fm.DispF3Color, fm.DispF4Color};
    for (int i = 0; i < 4; ++i) {
        v.formant.colors[i] = uint32_t(colors[i]);
    }
    v.formant.indepIsLogScale = fm.IndepIsLogScale;
    v.formant.dotSize = fm.DotSize;
    v.formant.dotType = DotType(fm.DotType);
    v.file = {std::to_string(s.SoundInfo.SamplingRate), s.SoundInfo.Channels,
              s.DisplayAllOnFileOpen};
    return v;
}

OptionsChange Store(const OptionValues& v, uint32_t referenceRate, TAppDefault& s) {
    const OptionValues before = Load(s, {});
    OptionsChange change;
    StoreWavePage(v.wave, s);
    StoreBlockSearch(v.blockSearch, s);
    StoreSpectrogram(v.spectrogram, referenceRate, s, change);
    StoreDevices(v.devices, s, change);
    StorePower(v.power, s);
    StoreSpectrum(v.spectrum, referenceRate, s, change);
    StoreMark(v.mark, s);
    StoreF0(v.f0, s, change);
    StoreFormant(v.formant, s);
    StoreFile(v.file, s, change);

    const OptionValues after = Load(s, {});
    const WavePageValues& w0 = before.wave;
    const WavePageValues& w1 = after.wave;
    change.waveView = w0.maxAmplitude != w1.maxAmplitude || w0.leftColor != w1.leftColor ||
                      w0.rightColor != w1.rightColor;
    change.editing = w0.cursorMoveSize != w1.cursorMoveSize || w0.undoEnabled != w1.undoEnabled ||
                     w0.putBackDispOnPlayEnd != w1.putBackDispOnPlayEnd;
    change.mark = !(before.mark == after.mark);
    change.power = !(before.power == after.power);
    change.spectrogram = !(before.spectrogram == after.spectrogram);
    change.spectrum = !(before.spectrum == after.spectrum);
    change.blockSearch = !(before.blockSearch == after.blockSearch);
    change.outputDevice = before.devices.waveOutDevice != after.devices.waveOutDevice;
    change.inputDevice = before.devices.waveInDevice != after.devices.waveInDevice;
    change.f0 = !(before.f0 == after.f0);
    change.formant = !(before.formant == after.formant);
    change.file = !(before.file == after.file);
    return change;
}

}  // namespace OptionsModel
