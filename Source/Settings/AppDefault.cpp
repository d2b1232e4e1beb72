#include "Settings/AppDefault.h"

#include <cstdio>
#include <utility>

TAppDefault* appDefault = nullptr;

TAppDefault::TAppDefault(std::string storePath, DefaultDeviceNames deviceNames)
    : persistent(true),
      storePath(std::move(storePath)),
      root(RegistryStore::kCurrentUser, SettingsKey::kRoot) {
    RegisterRoot();
    RegistryStore store(this->storePath);
    for (AppPropertyRegister* group : Groups()) {
        group->Load(store);
        Collect(*group);
        if (group == &Audio) {
            // An empty name means the system's default device; it is fixed
            // to that device's present name before any window uses it.
            if (Audio.WaveOutDevice.empty() && deviceNames.output) {
                Audio.WaveOutDevice = deviceNames.output();
            }
            if (Audio.WaveInDevice.empty() && deviceNames.input) {
                Audio.WaveInDevice = deviceNames.input();
            }
        }
    }
    root.Load(store);
    Collect(root);
    // Values that were missing have been written with their defaults.
    if (!store.Flush()) {
        problems.push_back(store.GetErrorText());
        std::fprintf(stderr, "tessivox: settings: %s\n", store.GetErrorText().c_str());
    }
}

TAppDefault::TAppDefault(DefaultsOnlyTag)
    : persistent(false), root(RegistryStore::kCurrentUser, SettingsKey::kRoot) {
    RegisterRoot();
}

TAppDefault::~TAppDefault() {
    if (persistent) {
        Save();
    }
}

void TAppDefault::RegisterRoot() {
    root.Add(AppPropertyFloat(&DisplaySize, "DisplaySize", 0.02, 86400.0));
    root.Add(AppPropertyFloat(&MaxDuration, "MaxDuration"));
    root.Add(AppPropertyBool(&DisplayAllOnFileOpen, "DisplayAllOnFileOpen"));
    root.Add(AppPropertyBool(&UndoEnabled, "UndoEnabled"));
    root.Add(AppPropertyInteger(&CursorMoveSize, "CursorMoveSize", 1, 9999));
    root.Add(AppPropertyBool(&PutBackDispOnPlayEnd, "PutBackDispOnPlayEnd"));
    root.Add(AppPropertyBool(&IsFirstStartup, "IsFirstStartup"));
}

std::vector<AppPropertyRegister*> TAppDefault::Groups() {
    return {&SoundInfo, &WaveView,   &BlockSearch, &Spectrogram,  &Power,  &FFTAnalyzer,
            &SignalGen, &WindowSize, &ToolbarInfo, &Downsampling, &Taper,  &FilterHP,
            &FilterLP,  &Mark,       &Audio,       &F0,           &Formant};
}

void TAppDefault::Collect(const AppPropertyRegister& group) {
    problems.insert(problems.end(), group.GetProblems().begin(), group.GetProblems().end());
}

bool TAppDefault::Save() {
    if (!persistent)
        return false;
    problems.clear();
    RegistryStore store(storePath);
    bool ok = root.Save(store);
    Collect(root);
    for (AppPropertyRegister* group : Groups()) {
        ok = group->Save(store) && ok;
        Collect(*group);
    }
    if (!store.Flush()) {
        problems.push_back(store.GetErrorText());
        std::fprintf(stderr, "tessivox: settings: %s\n", store.GetErrorText().c_str());
        ok = false;
    }
    return ok;
}
