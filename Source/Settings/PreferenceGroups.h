#pragma once

#include <cstdint>
#include <string>

#include "Settings/AppProperty.h"

// Key paths of the preference groups, below the current user's hive.
namespace SettingsKey {
inline constexpr char kRoot[] = "Software\\Norvale\\Tessivox 8";
inline constexpr char kSoundInfo[] = "Software\\Norvale\\Tessivox 8\\SoundInfo";
inline constexpr char kWaveView[] = "Software\\Norvale\\Tessivox 8\\Preference\\WaveView";
inline constexpr char kBlockSearch[] = "Software\\Norvale\\Tessivox 8\\Preference\\BlockSearch";
inline constexpr char kSpectrogram[] = "Software\\Norvale\\Tessivox 8\\Preference\\Spectrogram";
inline constexpr char kPower[] = "Software\\Norvale\\Tessivox 8\\Preference\\Power";
inline constexpr char kFFTAnalyzer[] = "Software\\Norvale\\Tessivox 8\\Preference\\FFTAnalyzer";
inline constexpr char kSignalGen[] = "Software\\Norvale\\Tessivox 8\\SignalGen";
inline constexpr char kWindowSize[] = "Software\\Norvale\\Tessivox 8\\WindowSize";
inline constexpr char kToolbarInfo[] = "Software\\Norvale\\Tessivox 8\\ToolbarInfo";
inline constexpr char kDownsampling[] = "Software\\Norvale\\Tessivox 8\\Downsampling";
inline constexpr char kTaper[] = "Software\\Norvale\\Tessivox 8\\Taper";
inline constexpr char kFilterHP[] = "Software\\Norvale\\Tessivox 8\\Filter\\HP";
inline constexpr char kFilterLP[] = "Software\\Norvale\\Tessivox 8\\Filter\\LP";
inline constexpr char kMark[] = "Software\\Norvale\\Tessivox 8\\Preference\\Mark";
inline constexpr char kAudio[] = "Software\\Norvale\\Tessivox 8\\Audio";
inline constexpr char kF0[] = "Software\\Norvale\\Tessivox 8\\F0";
inline constexpr char kFormant[] = "Software\\Norvale\\Tessivox 8\\Formant";
inline constexpr char kRecentFiles[] = "Software\\Norvale\\Tessivox 8\\MRU Items";
}  // namespace SettingsKey

// Each group holds its preferences as public members named after their
// stored values, assigns every member its default in the constructor and
// registers the members in a fixed order. Building a group never touches
// the store: a group that is never loaded simply holds the defaults, which
// is how the command-line tool uses them. The ranges checked at load are
// those the options dialog allows, or what later code needs to divide by or
// index with.

class TSoundDefault : public AppPropertyRegister {
public:
    explicit TSoundDefault(const std::string& keyPath);
    int32_t SamplingRate = 11025;  // Hz
    int32_t DataFormat = 0;        // "Data Format": headerless-file format index, 0 ... 4
    int32_t Channels = 1;
};

class TWaveViewDefault : public AppPropertyRegister {
public:
    explicit TWaveViewDefault(const std::string& keyPath);
    int32_t MaxAmplitude = 32767;
    int32_t MinAmplitude = -32768;
    int32_t LeftChannelColor = 0;   // "Left Channel Color", 0x00BBGGRR
    int32_t RightChannelColor = 0;  // "Right Channel Color"
};

class TBlockSearchDefault : public AppPropertyRegister {
public:
    explicit TBlockSearchDefault(const std::string& keyPath);
    double BlockLength = 25.0;      // ms
    double DataLevel = 55.0;        // dB
    double SkipLevel = 45.0;        // dB
    double MarginDuration = 250.0;  // ms
    int32_t MinDataBlock = 4;       // frames
    int32_t MaxSkipBlock = 5;       // frames
};

class TSpectrogramDefault : public AppPropertyRegister {
public:
    explicit TSpectrogramDefault(const std::string& keyPath);
    std::string WindowType = "HAMMING";
    double Preempasis = 0.98;
    double DisplayCutoffPower = 45.0;  // dB below the maximum
    int32_t PointOfFFT = 1024;
    int32_t AnalyzeLevel = 2;       // 0 detailed, 1 standard, 2 fast, -1 custom
    int32_t FrameShift = 50;        // samples
    int32_t NBWindowWidth = 20;     // ms
    int32_t NBDisplayWidth = 8000;  // Hz
    int32_t WBWindowWidth = 5;      // ms
    int32_t WBDisplayWidth = 8000;  // Hz
    int32_t ColorMode = 0;
    bool SquareMode = true;
    int32_t ScrollMode = 0;
    int32_t ActiveBand = 1;  // analysis-panel page shown first
};

class TPowerDefault : public AppPropertyRegister {
public:
    explicit TPowerDefault(const std::string& keyPath);
    int32_t FrameShift = 10;  // ms
    std::string WindowType = "HANNING";
    int32_t WindowWidth = 25;  // ms
    int32_t DispMaxdb = 90;
    int32_t ScrollMode = 0;
};

class TFFTAnalyzerDefault : public AppPropertyRegister {
public:
    explicit TFFTAnalyzerDefault(const std::string& keyPath);
    std::string WindowType = "HANNING";
    double Preempasis = 0.98;
    int32_t PointOfFFT = 2048;
    int32_t WindowWidth = 20;  // ms
    int32_t DispMinHz = 0;
    int32_t DispMaxHz = 8000;
    int32_t DispMinPower = 0;    // dB
    int32_t DispMaxPower = 120;  // dB
    bool LogScale = false;
    bool DisabledInPlaying = false;
    bool EnvelopeVisibled = true;
    double EnvelopeQuefrency = 2.0;  // ms
};

class TSignalGenDefault : public AppPropertyRegister {
public:
    explicit TSignalGenDefault(const std::string& keyPath);
    double Length = 1000.0;     // ms
    double Amplitude = 60.0;    // dB
    double Frequency = 1000.0;  // Hz
};

class TWindowSizeDefault : public AppPropertyRegister {
public:
    explicit TWindowSizeDefault(const std::string& keyPath);
    bool Maximized = false;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 800;
    int32_t Height = 480;
    bool WorkPanelVisible = false;
    double WorkPanelSize = 0.5;  // share of the editor's height
    bool LabelEditorVisible = false;
    int32_t LabelEditorHeight = 120;  // pixels
};

class TToolbarDefault : public AppPropertyRegister {
public:
    explicit TToolbarDefault(const std::string& keyPath);
    bool Default = true;
    bool Mark = true;
};

class TDnSamplingDefault : public AppPropertyRegister {
public:
    explicit TDnSamplingDefault(const std::string& keyPath);
    int32_t SamplingRate = 48000;  // Hz
    double Cutoff = 80.0;          // percent of the new Nyquist frequency
    double Ripple = 0.01;          // dB
    double Gain = 60.0;            // dB
};

class TTaperDefault : public AppPropertyRegister {
public:
    explicit TTaperDefault(const std::string& keyPath);
    std::string Function = "Sinc";
    double StartPointFactor = 1.0;
    double EndPointFactor = 1.0;
    double TopButtomFactor = 0.5;
    double HeadDuration = 1.0;  // ms
    double TailDuration = 1.0;  // ms
};

class TFilterDefault : public AppPropertyRegister {
public:
    explicit TFilterDefault(const std::string& keyPath);
    double Cutoff = 2000.0;  // Hz
    double Edge = 1000.0;    // Hz
    double Ripple = 3.0;     // dB
    double Gain = 60.0;      // dB
};

class TMarkDefault : public AppPropertyRegister {
public:
    explicit TMarkDefault(const std::string& keyPath);
    bool SameColorSelect = true;
    int32_t LabelFontSize = 8;  // points
    bool ShowOnlyActiveOnWorkPanel = false;
    bool PeriodListView = false;
    bool PeriodAddMark = false;
};

class TAudioDefault : public AppPropertyRegister {
public:
    explicit TAudioDefault(const std::string& keyPath);
    std::string WaveOutDevice;
    std::string WaveInDevice;
};

class TFzeroDefault : public AppPropertyRegister {
public:
    explicit TFzeroDefault(const std::string& keyPath);
    bool Voice = true;
    bool Unvoice = false;
    bool F0invisible = true;
    bool Oneband = true;
    bool Unknown = true;
    bool WaveVisibled = false;
    int32_t CalcMinHz = 85;
    int32_t CalcMaxHz = 450;
    int32_t F0DataLevel = 50;  // dB
    double UVThreshold = 0.7;
    int32_t PlotWidth = 10;  // ms
    int32_t DispMinHz = 60;
    int32_t DispMaxHz = 450;
    bool IndepIsLogScale = false;
    bool SpectrogramVisibled = false;
    bool LineVisibled = false;
    int32_t DotSize = 2;
    int32_t DotType = 2;  // 1 circle, 2 square
};

class TFormantDefault : public AppPropertyRegister {
public:
    explicit TFormantDefault(const std::string& keyPath);
    int32_t FrameShift = 5;  // ms
    std::string WindowType = "HAMMING";
    int32_t WindowWidth = 25;  // ms
    int32_t AnalyzeOrder = 16;
    double LagBandwidth = 0.0;
    double FormantDataLevel = 40.0;  // dB
    double MaxBandWidth = 250.0;     // Hz
    double PreEmphasis = 0.98;
    int32_t DispMinHz = 0;
    int32_t DispMaxHz = 4500;
    int32_t DispMaxformant = 3;
    int32_t DispF1Color = 0x0000FF;
    int32_t DispF2Color = 0xFF0000;
    int32_t DispF3Color = 0x008000;
    int32_t DispF4Color = 0x00FFFF;
    bool IndepIsLogScale = false;
    bool SpectrogramVisibled = true;
    bool VoiceSpectrogramVisibled = true;
    bool UnvoiceFormantVisibled = false;
    bool LineVisibled = false;
    bool FormantVisibled = true;
    int32_t DotSize = 2;
    int32_t DotType = 2;
};
