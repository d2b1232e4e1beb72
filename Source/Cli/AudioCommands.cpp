#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

#include "Cli/CliOptions.h"
#include "Cli/CliSound.h"
#include "Cli/Commands.h"
#include "Engine/Audio/AudioDeviceList.h"
#include "Engine/Audio/AudioPlayer.h"
#include "Engine/Stream/SoundPartStream.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"

namespace {

constexpr const char* kDevicesHelp =
    "usage: tessivox-cli devices\n"
    "Lists the sound output and input devices, the default first.\n";

constexpr const char* kPlayHelp =
    "usage: tessivox-cli play IN [--device NAME] [--from FRAME] [--to FRAME]\n"
    "                         [--speech-rate PERCENT] [raw input options]\n"
    "Plays IN (frames FROM to TO, TO exclusive) through the player, at the speech rate in\n"
    "percent (50 to 200). NAME is any output device name 'devices' lists, or any ALSA PCM.\n"
    "Ctrl+C stops.\n";

std::atomic<bool> interrupted{false};

void OnInterrupt(int) {
    interrupted = true;
}

template <typename List>
void PrintDevices(const char* heading, const List& list) {
    std::printf("%s:\n", heading);
    for (int64_t i = -1; i < int64_t{list.Count()}; ++i) {
        const auto* device = list.At(i);
        if (device == nullptr) {
            continue;
        }
        std::string description = device->GetDescription();
        for (char& c : description) {
            if (c == '\n')
                c = ' ';
        }
        std::printf("  %s%s%s\n", device->GetName().c_str(), description.empty() ? "" : "  ",
                    description.c_str());
    }
}

struct EndWatcher {
    std::atomic<bool> ended{false};
    std::atomic<bool> failed{false};
    void OnAudio(AudioCallbackParams& p) {
        if (p.event == AudioCallbackParams::Ended)
            ended = true;
        if (p.event == AudioCallbackParams::Failed)
            failed = ended = true;
    }
};

}  // namespace

int RunDevicesCommand(int argc, char** argv, int first) {
    CliOptions options({}, {});
    if (const int status = ParseCommand(options, argc, argv, first, "devices", kDevicesHelp, 0, 0);
        status >= 0) {
        return status;
    }
    PrintDevices("output", AudioOutDeviceList());
    PrintDevices("input", AudioInDeviceList());
    return 0;
}

int RunPlayCommand(int argc, char** argv, int first) {
    std::set<std::string> valueOptions = InputValueOptions();
    valueOptions.insert({"--device", "--from", "--to", "--speech-rate"});
    CliOptions options(valueOptions, {});
    if (const int status = ParseCommand(options, argc, argv, first, "play", kPlayHelp, 1, 1);
        status >= 0) {
        return status;
    }
    const std::string& path = options.Files().front();
    std::optional<long long> from, to, percent;
    if (!options.Number("--from", 0, 4294967295LL, from) ||
        !options.Number("--to", 0, 4294967295LL, to) ||
        !options.Number("--speech-rate", 50, 200, percent)) {
        return ReportFailure("play", options.GetErrorText());
    }
    std::string error;
    InputChoice choice;
    if (!ChooseInput(path, options, options.Value("--type"), choice, error)) {
        return ReportFailure(path, error);
    }
    Wave wave;
    if (!wave.OpenFile(path, choice.typeId, choice.rawFormat, false)) {
        return ReportFailure(path, wave.GetErrorText());
    }
    const uint32_t frames = wave.FrameCount();
    const uint32_t start = static_cast<uint32_t>(from.value_or(0));
    const uint32_t end = static_cast<uint32_t>(to.value_or(frames));
    if (start > end || end > frames) {
        return ReportFailure(path, "the range to play must lie within the " +
                                       std::to_string(frames) + " frames of the sound");
    }
    const std::string deviceName = options.Value("--device").value_or(kDefaultAudioDevice);
    AudioOutDeviceList devices;
    const AudioOutDevice* listed = devices.FindByName(deviceName);
    const AudioOutDevice device = listed ? *listed : AudioOutDevice(SystemAudio(), 0, deviceName);

    EndWatcher watcher;
    AudioPlayer player(device);
    player.AddCallback(
        CallbackMethod<EndWatcher, AudioCallbackParams>(&watcher, &EndWatcher::OnAudio));
    std::unique_ptr<SoundStream> range =
        wave.GetData().OpenReadStream(Scope(start, end - start), 0);
    if (!player.SetSound(*range)) {
        return ReportFailure(deviceName, player.LastError());
    }
    if (percent && !player.SetRate(100.0 / static_cast<double>(*percent))) {
        return ReportFailure("play", "the speech rate cannot be changed at this sampling rate");
    }
    std::signal(SIGINT, OnInterrupt);
    if (!player.Play()) {
        return ReportFailure(deviceName, player.LastError());
    }
    while (!watcher.ended && !interrupted) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    player.Stop();
    std::signal(SIGINT, SIG_DFL);
    if (watcher.failed) {
        return ReportFailure(deviceName, "playback failed: " + player.LastError());
    }
    return 0;
}
