#pragma once

#include <string>
#include <vector>

#include "Engine/Stream/SoundFormat.h"

class MessageService;
class TAppDefault;

// What the windows need from the audio layer before playback exists. Each
// has a do-nothing implementation; the playback work supplies the real ones
// through SetAudioServices().

// Start-up check that the configured devices take the common formats; it
// runs once the main window is shown, so slow device probing never delays
// the first window.
class StartupDeviceCheck {
public:
    virtual ~StartupDeviceCheck() = default;
    virtual void Run(const TAppDefault& settings, MessageService& messages) = 0;
};

// The names of the default devices for the about box; empty when there is
// none.
class AudioDeviceNames {
public:
    virtual ~AudioDeviceNames() = default;
    virtual std::string DefaultOutputName() = 0;
    virtual std::string DefaultInputName() = 0;
    // The names the options dialog offers: the default device's first, then
    // every device of the system. Empty when there is no sound system.
    virtual std::vector<std::string> OutputDevices() { return {}; }
    virtual std::vector<std::string> InputDevices() { return {}; }
};

// Preview of the file selected in the open dialog.
class SoundPreview {
public:
    virtual ~SoundPreview() = default;
    // False while there is no playback: the dialog's buttons stay disabled.
    virtual bool IsAvailable() = 0;
    // `headerless` describes the file when its type is headerless PCM.
    virtual bool Play(const std::string& path, int fileType, const SoundFormat& headerless) = 0;
    virtual void Stop() = 0;
};

struct AudioServices {
    StartupDeviceCheck* deviceCheck = nullptr;
    AudioDeviceNames* deviceNames = nullptr;
    SoundPreview* preview = nullptr;
};

// The services in use; never null members (the do-nothing ones until set).
const AudioServices& GetAudioServices();
// Installs services; a null member keeps the do-nothing one. The objects
// must outlive the windows.
void SetAudioServices(const AudioServices& services);
