#include "Settings/PreferenceGroups.h"

#include <vector>

namespace {

using P = RegistryStore;

constexpr int32_t kColourMax = 0x00FFFFFF;  // 0x00BBGGRR, the top byte stays 0
constexpr int32_t kRateMin = 1000;          // rates are divided by 1000 and then divided by
constexpr int32_t kRateMax = 1000000;
constexpr int32_t kShort = 32767;  // upper end of the dialogs' integer fields
constexpr double kFrequencyMax = kRateMax / 2.0;

const std::vector<std::string>& WindowNames() {
    static const std::vector<std::string> names = {"HAMMING",  "HANNING",  "RECTANGULAR",
                                                   "BLACKMAN", "BARTLETT", "SINC"};
    return names;
}

bool IsPowerOfTwo(int32_t n) {
    return n > 0 && (n & (n - 1)) == 0;
}

}  // namespace

TSoundDefault::TSoundDefault(const std::string& keyPath)
    : AppPropertyRegister(P::kCurrentUser, keyPath) {
    Add(AppPropertyInteger(&SamplingRate, "SamplingRate", kRateMin, kRateMax));
    Add(AppPropertyInteger(&DataFormat, "Data Format", 0, 4));
    Add(AppPropertyInteger(&Channels, "Channels", 1, 2));
}

TWaveViewDefault::TWaveViewDefault(const std::string& keyPath)
    : AppPropertyRegister(P::kCurrentUser, keyPath) {
    Add(AppPropertyInteger(&MaxAmplitude, "MaxAmplitude", 1, 32767));
    Add(AppPropertyInteger(&MinAmplitude, "MinAmplitude", -32768, 32766));
    Add(AppPropertyInteger(&LeftChannelColor, "Left Channel Color", 0, kColourMax));
    Add(AppPropertyInteger(&RightChannelColor, "Right Channel Color", 0, kColourMax));
    // The waveform's vertical scale divides by MaxAmplitude - MinAmplitude.
    AddAgreement(
        "MaxAmplitude > MinAmplitude", [this] { return MaxAmplitude > MinAmplitude; },
        [this] {
            const TWaveViewDefault defaults(GetKeyPath());
            MaxAmplitude = defaults.MaxAmplitude;
            MinAmplitude = defaults.MinAmplitude;
        });
}

TBlockSearchDefault::TBlockSearchDefault(const std::string& keyPath)
    : AppPropertyRegister(P::kCurrentUser, keyPath) {
    Add(AppPropertyFloat(&BlockLength, "BlockLength", 1.0, kShort));
    Add(AppPropertyFloat(&DataLevel, "DataLevel", 0.01, 100.0));
    Add(AppPropertyFloat(&SkipLevel, "SkipLevel", 0.01, 100.0));
    Add(AppPropertyFloat(&MarginDuration, "MarginDuration", 0.0, kShort));
    Add(AppPropertyInteger(&MinDataBlock, "MinDataBlock", 1, kShort));
    Add(AppPropertyInteger(&MaxSkipBlock, "MaxSkipBlock", 1, kShort));
}

TSpectrogramDefault::TSpectrogramDefault(const std::string& keyPath)
    : AppPropertyRegister(P::kCurrentUser, keyPath) {
    Add(AppPropertyString(&WindowType, "WindowType", WindowNames()));
    Add(AppPropertyFloat(&Preempasis, "Preempasis", 0.0, 0.99));
    Add(AppPropertyFloat(&DisplayCutoffPower, "DisplayCutoffPower", 0.01, 100.0));
    Add(AppPropertyInteger(&PointOfFFT, "PointOfFFT", 64, 65536));
    Add(AppPropertyInteger(&AnalyzeLevel, "AnalyzeLevel", -1, 2));
    Add(AppPropertyInteger(&FrameShift, "FrameShift", 1, kShort));
    Add(AppPropertyInteger(&NBWindowWidth, "NBWindowWidth", 1, kShort));
    Add(AppPropertyInteger(&NBDisplayWidth, "NBDisplayWidth", 1000, 96000));
    Add(AppPropertyInteger(&WBWindowWidth, "WBWindowWidth", 1, kShort));
    Add(AppPropertyInteger(&WBDisplayWidth, "WBDisplayWidth", 1000, 96000));
    Add(AppPropertyInteger(&ColorMode, "ColorMode", 0, 2));
    Add(AppPropertyBool(&SquareMode, "SquareMode"));
    Add(AppPropertyInteger(&ScrollMode, "ScrollMode", 0, 2));
    // Six pages: waveform, narrow band, wide band, power, F0, formants.
    Add(AppPropertyInteger(&ActiveBand, "ActiveBand", 0, 5));
    AddAgreement(
        "PointOfFFT is a power of two", [this] { return IsPowerOfTwo(PointOfFFT); },
        [this] { PointOfFFT = TSpectrogramDefault(GetKeyPath()).PointOfFFT; });
}

TPowerDefault::TPowerDefault(const std::string& keyPath)
    : AppPropertyRegister(P::kCurrentUser, keyPath) {
    Add(AppPropertyString(&WindowType, "WindowType", WindowNames()));
    Add(AppPropertyInteger(&FrameShift, "FrameShift", 1, kShort));
    Add(AppPropertyInteger(&WindowWidth, "WindowWidth", 1, kShort));
    Add(AppPropertyInteger(&DispMaxdb, "DispMaxdb", 10, 1000));
    Add(AppPropertyInteger(&ScrollMode, "ScrollMode", 0, 2));
}

TFFTAnalyzerDefault::TFFTAnalyzerDefault(const std::string& keyPath)
    : AppPropertyRegister(P::kCurrentUser, keyPath) {
    Add(AppPropertyString(&WindowType, "WindowType", WindowNames()));
    Add(AppPropertyFloat(&Preempasis, "Preempasis", 0.0, 0.99));
    Add(AppPropertyInteger(&PointOfFFT, "PointOfFFT", 512, 8192));
    Add(AppPropertyInteger(&WindowWidth, "WindowWidth", 1, kShort));
    Add(AppPropertyInteger(&DispMinHz, "DispMinHz", 0, 96000));
    Add(AppPropertyInteger(&DispMaxHz, "DispMaxHz", 1, 96000));
    Add(AppPropertyInteger(&DispMinPower, "DispMinPower", -1000, 1000));
    Add(AppPropertyInteger(&DispMaxPower, "DispMaxPower", -1000, 1000));
    Add(AppPropertyBool(&LogScale, "LogScale"));
    Add(AppPropertyBool(&DisabledInPlaying, "DisabledInPlaying"));
    Add(AppPropertyBool(&EnvelopeVisibled, "EnvelopeVisibled"));
    Add(AppPropertyFloat(&EnvelopeQuefrency, "EnvelopeQuefrency", 1.0, 50.0));
    AddAgreement(
        "PointOfFFT is a power of two", [this] { return IsPowerOfTwo(PointOfFFT); },
        [this] { PointOfFFT = TFFTAnalyzerDefault(GetKeyPath()).PointOfFFT; });
    AddAgreement(
        "DispMaxHz > DispMinHz", [this] { return DispMaxHz > DispMinHz; },
        [this] {
            const TFFTAnalyzerDefault defaults(GetKeyPath());
            DispMinHz = defaults.DispMinHz;
            DispMaxHz = defaults.DispMaxHz;
        });
    AddAgreement(
        "DispMaxPower > DispMinPower", [this] { return DispMaxPower > DispMinPower; },
        [this] {
            const TFFTAnalyzerDefault defaults(GetKeyPath());
            DispMinPower = defaults.DispMinPower;
            DispMaxPower = defaults.DispMaxPower;
        });
}

TSignalGenDefault::TSignalGenDefault(const std::string& keyPath)
    : AppPropertyRegister(P::kCurrentUser, keyPath) {
    Add(AppPropertyFloat(&Length, "Length", 1.0, kShort));
    Add(AppPropertyFloat(&Amplitude, "Amplitude", 0.01, 90.31));
    Add(AppPropertyFloat(&Frequency, "Frequency", 1.0, kFrequencyMax));
}

TWindowSizeDefault::TWindowSizeDefault(const std::string& keyPath)
    : AppPropertyRegister(P::kCurrentUser, keyPath) {
    Add(AppPropertyBool(&Maximized, "Maximized"));
    Add(AppPropertyInteger(&Left, "Left", -32768, 32767));
    Add(AppPropertyInteger(&Top, "Top", -32768, 32767));
    Add(AppPropertyInteger(&Width, "Width", 1, 32767));
    Add(AppPropertyInteger(&Height, "Height", 1, 32767));
    Add(AppPropertyBool(&WorkPanelVisible, "WorkPanelVisible"));
    Add(AppPropertyFloat(&WorkPanelSize, "WorkPanelSize", 0.0, 1.0));
    Add(AppPropertyBool(&LabelEditorVisible, "LabelEditorVisible"));
    Add(AppPropertyInteger(&LabelEditorHeight, "LabelEditorHeight", 0, 32767));
}

TToolbarDefault::TToolbarDefault(const std::string& keyPath)
    : AppPropertyRegister(P::kCurrentUser, keyPath) {
    Add(AppPropertyBool(&Default, "Default"));
    Add(AppPropertyBool(&Mark, "Mark"));
}

TDnSamplingDefault::TDnSamplingDefault(const std::string& keyPath)
    : AppPropertyRegister(P::kCurrentUser, keyPath) {
    Add(AppPropertyInteger(&SamplingRate, "SamplingRate", kRateMin, kRateMax));
    Add(AppPropertyFloat(&Cutoff, "Cutoff", 0.01, 100.0));
    Add(AppPropertyFloat(&Ripple, "Ripple", 0.01, 100.0));
    Add(AppPropertyFloat(&Gain, "Gain", 0.01, 100.0));
}

TTaperDefault::TTaperDefault(const std::string& keyPath)
    : AppPropertyRegister(P::kCurrentUser, keyPath) {
    Add(AppPropertyString(&Function, "Function", {"Linear", "Parabola", "Sine", "Sinc"}));
    Add(AppPropertyFloat(&StartPointFactor, "StartPointFactor", 0.0, 10.0));
    Add(AppPropertyFloat(&EndPointFactor, "EndPointFactor", 0.0, 10.0));
    Add(AppPropertyFloat(&TopButtomFactor, "TopButtomFactor", 0.0, 10.0));
    Add(AppPropertyFloat(&HeadDuration, "HeadDuration", 1.0, kShort));
    Add(AppPropertyFloat(&TailDuration, "TailDuration", 1.0, kShort));
}

TFilterDefault::TFilterDefault(const std::string& keyPath)
    : AppPropertyRegister(P::kCurrentUser, keyPath) {
    Add(AppPropertyFloat(&Cutoff, "Cutoff", 1.0, kFrequencyMax));
    Add(AppPropertyFloat(&Edge, "Edge", 1.0, kFrequencyMax));
    Add(AppPropertyFloat(&Ripple, "Ripple", 0.01, 100.0));
    Add(AppPropertyFloat(&Gain, "Gain", 0.01, 100.0));
}

TMarkDefault::TMarkDefault(const std::string& keyPath)
    : AppPropertyRegister(P::kCurrentUser, keyPath) {
    Add(AppPropertyBool(&SameColorSelect, "SameColorSelect"));
    Add(AppPropertyInteger(&LabelFontSize, "LabelFontSize", 8, 10));
    Add(AppPropertyBool(&ShowOnlyActiveOnWorkPanel, "ShowOnlyActiveOnWorkPanel"));
    Add(AppPropertyBool(&PeriodListView, "PeriodListView"));
    Add(AppPropertyBool(&PeriodAddMark, "PeriodAddMark"));
}

TAudioDefault::TAudioDefault(const std::string& keyPath)
    : AppPropertyRegister(P::kCurrentUser, keyPath) {
    Add(AppPropertyString(&WaveOutDevice, "WaveOutDevice"));
    Add(AppPropertyString(&WaveInDevice, "WaveInDevice"));
}

TFzeroDefault::TFzeroDefault(const std::string& keyPath)
    : AppPropertyRegister(P::kCurrentUser, keyPath) {
    Add(AppPropertyBool(&Voice, "Voice"));
    Add(AppPropertyBool(&Unvoice, "Unvoice"));
    Add(AppPropertyBool(&F0invisible, "F0invisible"));
    Add(AppPropertyBool(&Oneband, "Oneband"));
    Add(AppPropertyBool(&Unknown, "Unknown"));
    Add(AppPropertyInteger(&CalcMinHz, "CalcMinHz", 1, 2000));
    Add(AppPropertyInteger(&CalcMaxHz, "CalcMaxHz", 1, 2000));
    Add(AppPropertyInteger(&F0DataLevel, "F0DataLevel", 0, 100));
    Add(AppPropertyFloat(&UVThreshold, "UVThreshold"));
    Add(AppPropertyInteger(&PlotWidth, "PlotWidth", 1, 50));
    Add(AppPropertyInteger(&DispMinHz, "DispMinHz", 0, 96000));
    Add(AppPropertyInteger(&DispMaxHz, "DispMaxHz", 1, 96000));
    Add(AppPropertyBool(&IndepIsLogScale, "IndepIsLogScale"));
    Add(AppPropertyBool(&SpectrogramVisibled, "SpectrogramVisibled"));
    Add(AppPropertyBool(&LineVisibled, "LineVisibled"));
    Add(AppPropertyInteger(&DotSize, "DotSize", 1, 10));
    Add(AppPropertyInteger(&DotType, "DotType", 1, 2));
    Add(AppPropertyBool(&WaveVisibled, "WaveVisibled"));
    AddAgreement(
        "CalcMaxHz > CalcMinHz", [this] { return CalcMaxHz > CalcMinHz; },
        [this] {
            const TFzeroDefault defaults(GetKeyPath());
            CalcMinHz = defaults.CalcMinHz;
            CalcMaxHz = defaults.CalcMaxHz;
        });
    AddAgreement(
        "DispMaxHz > DispMinHz", [this] { return DispMaxHz > DispMinHz; },
        [this] {
            const TFzeroDefault defaults(GetKeyPath());
            DispMinHz = defaults.DispMinHz;
            DispMaxHz = defaults.DispMaxHz;
        });
}

TFormantDefault::TFormantDefault(const std::string& keyPath)
    : AppPropertyRegister(P::kCurrentUser, keyPath) {
    Add(AppPropertyString(&WindowType, "WindowType", WindowNames()));
    Add(AppPropertyInteger(&FrameShift, "FrameShift", 1, kShort));
    Add(AppPropertyInteger(&WindowWidth, "WindowWidth", 1, kShort));
    Add(AppPropertyInteger(&AnalyzeOrder, "AnalyzeOrder", 4, 32));
    Add(AppPropertyFloat(&LagBandwidth, "LagBandwidth", 0.0, kFrequencyMax));
    Add(AppPropertyFloat(&FormantDataLevel, "FormantDataLevel", 0.01, 100.0));
    Add(AppPropertyFloat(&MaxBandWidth, "MaxBandWidth", 0.01, 5000.0));
    Add(AppPropertyFloat(&PreEmphasis, "PreEmphasis", 0.0, 0.99));
    Add(AppPropertyInteger(&DispMinHz, "DispMinHz", 0, 96000));
    Add(AppPropertyInteger(&DispMaxHz, "DispMaxHz", 1, 96000));
    Add(AppPropertyInteger(&DispMaxformant, "DispMaxformant", 1, 4));
    Add(AppPropertyInteger(&DispF1Color, "DispF1Color", 0, kColourMax));
    Add(AppPropertyInteger(&DispF2Color, "DispF2Color", 0, kColourMax));
    Add(AppPropertyInteger(&DispF3Color, "DispF3Color", 0, kColourMax));
    Add(AppPropertyInteger(&DispF4Color, "DispF4Color", 0, kColourMax));
    Add(AppPropertyBool(&IndepIsLogScale, "IndepIsLogScale"));
    Add(AppPropertyBool(&SpectrogramVisibled, "SpectrogramVisibled"));
    Add(AppPropertyBool(&VoiceSpectrogramVisibled, "VoiceSpectrogramVisibled"));
    Add(AppPropertyBool(&UnvoiceFormantVisibled, "UnvoiceFormantVisibled"));
    Add(AppPropertyBool(&LineVisibled, "LineVisibled"));
    Add(AppPropertyBool(&FormantVisibled, "FormantVisibled"));
    Add(AppPropertyInteger(&DotSize, "DotSize", 1, 10));
    Add(AppPropertyInteger(&DotType, "DotType", 1, 2));
    AddAgreement(
        "DispMaxHz > DispMinHz", [this] { return DispMaxHz > DispMinHz; },
        [this] {
            const TFormantDefault defaults(GetKeyPath());
            DispMinHz = defaults.DispMinHz;
            DispMaxHz = defaults.DispMaxHz;
        });
}
