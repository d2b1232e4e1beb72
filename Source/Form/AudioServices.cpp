#include "Form/AudioServices.h"

#include <vector>

#include "Engine/Audio/AudioDeviceList.h"
#include "Engine/Convert/SoundConvertSelector.h"
#include "Engine/Convert/SoundConvertStream.h"
#include "Engine/File/SoundFileStreamFactory.h"
#include "Form/Messages.h"
#include "Platform/Desktop/MessageService.h"
#include "Settings/AppDefault.h"

namespace {

std::vector<SoundFormat> CommonFormats() {
    std::vector<SoundFormat> formats;
    for (uint16_t channels : {1, 2}) {
        for (uint32_t rate : kCommonRates) {
            formats.push_back(WorkingFormat(channels, rate));
        }
    }
    return formats;
}

template <typename List>
bool DeviceTakesCommonFormats(AudioSystem& system, const std::string& name) {
    const List devices(system);
    const auto* device = devices.FindByName(name);
    const std::vector<SoundFormat> formats = CommonFormats();
    return device != nullptr &&
           device->SupportsFormats(static_cast<uint32_t>(formats.size()), formats.data());
}

}  // namespace

void SystemDeviceCheck::Run(const TAppDefault& settings, MessageService& messages) {
    if (!DeviceTakesCommonFormats<AudioOutDeviceList>(system, settings.Audio.WaveOutDevice)) {
        messages.ShowInformation(Msg::Tr(Msg::k1009).toStdString());
    }
    if (!DeviceTakesCommonFormats<AudioInDeviceList>(system, settings.Audio.WaveInDevice)) {
        messages.ShowInformation(Msg::Tr(Msg::k1010).toStdString());
    }
}

// The default entry is always listed, even on a machine with no sound
// device at all; it names a device only when it opens for one of the
// common formats (or is too busy to be asked, so it exists).
template <typename List>
std::string PresentDefaultName(AudioSystem& system) {
    const List devices(system);
    const auto* device = devices.At(-1);
    if (device == nullptr) {
        return {};
    }
    for (const SoundFormat& format : CommonFormats()) {
        if (device->SupportsFormats(1, &format)) {
            return device->GetName();
        }
    }
    return {};
}

std::string SystemDeviceNames::DefaultOutputName() {
    return PresentDefaultName<AudioOutDeviceList>(system);
}

std::string SystemDeviceNames::DefaultInputName() {
    return PresentDefaultName<AudioInDeviceList>(system);
}

template <typename List>
std::vector<std::string> DeviceNames(AudioSystem& system) {
    const List devices(system);
    std::vector<std::string> names{devices.At(-1)->GetName()};
    for (uint32_t i = 0; i < devices.Count(); ++i) {
        names.push_back(devices.At(int32_t(i))->GetName());
    }
    return names;
}

std::vector<std::string> SystemDeviceNames::OutputDevices() {
    return DeviceNames<AudioOutDeviceList>(system);
}

std::vector<std::string> SystemDeviceNames::InputDevices() {
    return DeviceNames<AudioInDeviceList>(system);
}

FilePreview::~FilePreview() {
    Stop();
}

bool FilePreview::Play(const std::string& path, int fileType, const SoundFormat& headerless) {
    Stop();
    std::unique_ptr<SoundFileStream> file =
        SoundFileStreamFactory::Create(fileType, path, headerless, SoundFileStream::kRead);
    if (!file || !file->IsOpen()) {
        return false;
    }
    const SoundFormat& f = file->GetFormat();
    const SoundFormat playable = WorkingFormat(f.GetChannels(), f.GetSamplingRate());
    if (f == playable) {
        stream = std::move(file);
    } else {
        // Any encoding the selector can decode previews.
        SoundConvertSelector selector;
        const std::unique_ptr<SoundConvertComponent> converter = selector.Select(f, playable);
        if (!converter) {
            return false;
        }
        auto converted =
            std::make_unique<SoundConvertStream>(file.release(), true, *converter, playable);
        if (!converted->IsValid()) {
            return false;
        }
        stream = std::move(converted);
    }
    out = std::make_unique<AudioOut>(playable, AudioOutDevice(system, -1, kDefaultAudioDevice));
    if (!out->Open(static_cast<uint32_t>(playable.SecondsToBytes(3.0)), 3) ||
        !out->Start(stream.get())) {
        Stop();
        return false;
    }
    return true;
}

void FilePreview::Stop() {
    out.reset();
    stream.reset();
}
