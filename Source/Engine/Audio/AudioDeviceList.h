#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Stream/SoundFormat.h"
#include "Platform/Audio/AudioDevice.h"

// The device coding for a sound format, or a format whose sample is
// Unknown when no device can take it (a byte order other than
// little-endian, ADPCM, widths the coding does not have).
AudioDeviceFormat ToDeviceFormat(const SoundFormat& format);

// One output or input device of a sound system: its number in the
// system's list (-1 for the default device), its full name and what the
// system says about it.
template <AudioDirection D>
class AudioDeviceOf {
public:
    // The default device of the programs' sound system.
    AudioDeviceOf() : AudioDeviceOf(SystemAudio(), -1, kDefaultAudioDevice) {}
    AudioDeviceOf(AudioSystem& system_, int32_t deviceId_, std::string name_,
                  std::string description_ = {})
        : system(&system_),
          deviceId(deviceId_),
          name(std::move(name_)),
          description(std::move(description_)) {}
    virtual ~AudioDeviceOf() = default;

    int32_t GetDeviceId() const { return deviceId; }
    const std::string& GetName() const { return name; }
    const std::string& GetDescription() const { return description; }
    AudioSystem& GetSystem() const { return *system; }

    // True when the device takes every one of the formats, false at the
    // first it refuses. A device that cannot be asked (it is busy) refuses
    // nothing.
    bool SupportsFormats(uint32_t count, const SoundFormat* formats) const {
        for (uint32_t i = 0; i < count; ++i) {
            const AudioDeviceFormat f = ToDeviceFormat(formats[i]);
            if (!f.IsValid() || system->QueryFormat(D, name, f) == AudioFormatSupport::Refused) {
                return false;
            }
        }
        return true;
    }

private:
    AudioSystem* system;
    int32_t deviceId;
    std::string name;
    std::string description;
};

// The devices of one direction: the default entry (index -1) and one
// entry per device in the system's order.
template <AudioDirection D>
class AudioDeviceListOf {
public:
    using Device = AudioDeviceOf<D>;

    explicit AudioDeviceListOf(AudioSystem& system = SystemAudio())
        : defaultDevice(system, -1, kDefaultAudioDevice) {
        int32_t id = 0;
        for (const AudioDeviceInfo& info : system.ListDevices(D)) {
            if (info.name == kDefaultAudioDevice) {
                defaultDevice = Device(system, -1, info.name, info.description);
            } else {
                devices.emplace_back(system, id++, info.name, info.description);
            }
        }
    }

    // Devices without the default entry.
    uint32_t Count() const { return static_cast<uint32_t>(devices.size()); }
    // -1 gives the default entry; null when out of range.
    const Device* At(int32_t index) const {
        if (index == -1) {
            return &defaultDevice;
        }
        return index >= 0 && static_cast<size_t>(index) < devices.size() ? &devices[index]
                                                                         : nullptr;
    }
    // The default entry when its name matches, else the first device of
    // that name; names compare exactly. Null when there is none.
    const Device* FindByName(const std::string& name) const {
        if (defaultDevice.GetName() == name) {
            return &defaultDevice;
        }
        for (const Device& d : devices) {
            if (d.GetName() == name) {
                return &d;
            }
        }
        return nullptr;
    }

private:
    Device defaultDevice;
    std::vector<Device> devices;
};

using AudioOutDevice = AudioDeviceOf<AudioDirection::Playback>;
using AudioInDevice = AudioDeviceOf<AudioDirection::Capture>;
using AudioOutDeviceList = AudioDeviceListOf<AudioDirection::Playback>;
using AudioInDeviceList = AudioDeviceListOf<AudioDirection::Capture>;
