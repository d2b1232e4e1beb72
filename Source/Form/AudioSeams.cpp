#include "Form/AudioSeams.h"

namespace {

class NoDeviceCheck : public StartupDeviceCheck {
public:
    void Run(const TAppDefault&, MessageService&) override {}
};

class NoDeviceNames : public AudioDeviceNames {
public:
    std::string DefaultOutputName() override { return {}; }
    std::string DefaultInputName() override { return {}; }
};

class NoPreview : public SoundPreview {
public:
    bool IsAvailable() override { return false; }
    bool Play(const std::string&, int, const SoundFormat&) override { return false; }
    void Stop() override {}
};

NoDeviceCheck noDeviceCheck;
NoDeviceNames noDeviceNames;
NoPreview noPreview;
AudioServices current{&noDeviceCheck, &noDeviceNames, &noPreview};

}  // namespace

const AudioServices& GetAudioServices() {
    return current;
}

void SetAudioServices(const AudioServices& services) {
    current.deviceCheck = services.deviceCheck != nullptr ? services.deviceCheck : &noDeviceCheck;
    current.deviceNames = services.deviceNames != nullptr ? services.deviceNames : &noDeviceNames;
    current.preview = services.preview != nullptr ? services.preview : &noPreview;
}
