#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Settings/AppProperty.h"
#include "Settings/PreferenceGroups.h"

// Names of the system's default playback and recording devices, supplied
// by the audio layer. A missing function leaves the name empty.
struct DefaultDeviceNames {
    std::function<std::string()> output;
    std::function<std::string()> input;
};

// Every user preference, as public members read and written directly by
// their users. A persistent object reads the whole store once, when it is
// built, and writes it back once, when it is destroyed; in between the
// store is not touched. A defaults-only object holds the defaults and never
// reads or writes the store, so a batch run cannot change a user's settings.
class TAppDefault {
public:
    struct DefaultsOnlyTag {};
    static constexpr DefaultsOnlyTag kDefaultsOnly{};

    // Loads every group from the store in the given file (normally
    // RegistryStore::DefaultFilePath()). A value that cannot be used keeps
    // its default and is reported on stderr and in GetProblems(); loading
    // never fails as a whole.
    explicit TAppDefault(std::string storePath, DefaultDeviceNames deviceNames = {});
    explicit TAppDefault(DefaultsOnlyTag);
    // Saves everything when persistent.
    ~TAppDefault();
    TAppDefault(const TAppDefault&) = delete;
    TAppDefault& operator=(const TAppDefault&) = delete;

    // Writes every group to the store now (the root key first); true when
    // the file was written. Does nothing and returns false when defaults-only.
    bool Save();

    bool IsPersistent() const { return persistent; }
    const std::string& GetStorePath() const { return storePath; }
    // Every problem met by the last load or save, one line each.
    const std::vector<std::string>& GetProblems() const { return problems; }

    // The registers in the order they are loaded and saved after the root.
    std::vector<AppPropertyRegister*> Groups();
    AppPropertyRegister& Root() { return root; }

private:
    void RegisterRoot();
    void Collect(const AppPropertyRegister& group);

    bool persistent;
    std::string storePath;
    std::vector<std::string> problems;

    AppPropertyRegister root;

public:
    TSoundDefault SoundInfo{SettingsKey::kSoundInfo};
    TWaveViewDefault WaveView{SettingsKey::kWaveView};
    TBlockSearchDefault BlockSearch{SettingsKey::kBlockSearch};
    TSpectrogramDefault Spectrogram{SettingsKey::kSpectrogram};
    TPowerDefault Power{SettingsKey::kPower};
    TFFTAnalyzerDefault FFTAnalyzer{SettingsKey::kFFTAnalyzer};
    TSignalGenDefault SignalGen{SettingsKey::kSignalGen};
    TWindowSizeDefault WindowSize{SettingsKey::kWindowSize};
    TToolbarDefault ToolbarInfo{SettingsKey::kToolbarInfo};
    TDnSamplingDefault Downsampling{SettingsKey::kDownsampling};
    TTaperDefault Taper{SettingsKey::kTaper};
    TFilterDefault FilterHP{SettingsKey::kFilterHP};
    TFilterDefault FilterLP{SettingsKey::kFilterLP};
    TMarkDefault Mark{SettingsKey::kMark};
    TAudioDefault Audio{SettingsKey::kAudio};
    TFzeroDefault F0{SettingsKey::kF0};
    TFormantDefault Formant{SettingsKey::kFormant};

    // Root-level preferences, stored in the root key.
    double DisplaySize = 1.2;  // seconds shown by a new editor window
    double MaxDuration = 5.0;
    bool DisplayAllOnFileOpen = false;
    bool UndoEnabled = true;
    int32_t CursorMoveSize = 1;  // ms per arrow key
    bool PutBackDispOnPlayEnd = false;
    bool IsFirstStartup = false;

    // Transient values, never stored: each start begins with these.
    int32_t OpenFilterIndex = 1;               // last file type chosen in the open dialog
    int32_t SelectionSaveStep = 10;            // added to an editor's selection counter per save
    int32_t SelectionSaveStart = 10;           // first value of each editor's selection counter
    std::string SelectionSaveSeparator = "_";  // between base name and counter
    double AddConstant = 0.0;                  // add and subtract commands
    double MultiplyFactor = 1.0;               // multiply and divide commands
    int32_t MovingAverageLength = 5;           // moving-average filter, points
    std::string MovingAverageWindow = "HAMMING";
    double PreEmphasisFactor = 0.98;  // pre-emphasis command
    double DeEmphasisFactor = 0.98;   // de-emphasis command
    std::string LabelSearchText;      // find-label command
    bool LabelSearchOption = false;
    double PauseLength = 1.0;  // insert-pause command, ms
};

// The settings object of the running program, set by its owner (the main
// window); null when there is none.
extern TAppDefault* appDefault;
