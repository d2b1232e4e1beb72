#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "Cli/CliOptions.h"
#include "Cli/CliSound.h"
#include "Cli/Commands.h"
#include "Engine/Audio/AudioDeviceList.h"
#include "Engine/Audio/HDRecorder.h"
#include "Engine/Convert/ConvertSound.h"
#include "Engine/File/RawFileStream.h"
#include "Platform/System/SafeSave.h"

namespace {

constexpr const char* kHelp =
    "usage: tessivox-cli record OUT --seconds S [--device NAME] [--rate HZ] [--channels 1|2]\n"
    "Records S seconds (a decimal number) of 16-bit sound at HZ (default 16000) with 1\n"
    "(default) or 2 channels from NAME (default: the default input; any input device name\n"
    "'devices' lists, or any ALSA PCM) into OUT, whose type comes from its extension.\n"
    "The level (0 to 45, as the recording dialog shows it) goes to stderr every second.\n"
    "Ctrl+C stops early and keeps what was recorded. When the device fails or the disk is\n"
    "full, what was recorded up to then is kept as well and the exit status is 1.\n"
    "The sound is recorded into a headerless temporary file beside OUT first; when OUT\n"
    "cannot be written, that file is kept and named.\n";

std::atomic<bool> interrupted{false};

void OnInterrupt(int) {
    interrupted = true;
}

// Ctrl+C only sets the flag, from the start of the recording until its
// file is written, so that what was recorded is never lost to it.
class InterruptGuard {
public:
    InterruptGuard() {
        interrupted = false;
        std::signal(SIGINT, OnInterrupt);
    }
    ~InterruptGuard() { std::signal(SIGINT, SIG_DFL); }
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;
};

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

// Prints the loudest block level of every second recorded, on the
// recording thread: over itself on a terminal, a line each otherwise.
class LevelPrinter {
public:
    LevelPrinter(const SoundFormat& format, uint64_t limitFrames_)
        : limitFrames(limitFrames_),
          channels(format.GetChannels()),
          rate(format.GetSamplingRate()),
          terminal(::isatty(STDERR_FILENO) != 0) {}

    void OnBlock(const void* data, uint32_t frames) {
        const BlockLevel b = MeasureBlock(static_cast<const int16_t*>(data), frames, channels);
        std::lock_guard guard(mutex);
        for (int c = 0; c < 2; ++c) {
            peak[c] = std::max(peak[c], b.level[c]);
        }
        clipped = clipped || b.clipped;
        // The block that reaches the limit is seen whole and written cut.
        framesSeen = std::min(framesSeen + frames, limitFrames);
        if (framesSeen - framesPrinted >= rate) {
            PrintLocked();
        }
    }
    // Ends the line of a terminal.
    void Finish() {
        std::lock_guard guard(mutex);
        if (framesSeen > framesPrinted) {
            PrintLocked();
        }
        if (terminal && framesPrinted > 0) {
            std::fputc('\n', stderr);
        }
    }

private:
    static std::string Bar(double level) {
        const int n = static_cast<int>(std::clamp(level, 0.0, 45.0) * 20.0 / 45.0);
        return std::string(static_cast<size_t>(n), '#') +
               std::string(static_cast<size_t>(20 - n), ' ');
    }
    void PrintLocked() {
        const double seconds = static_cast<double>(framesSeen) / rate;
        std::string line = "level";
        char text[64];
        std::snprintf(text, sizeof text, " %7.1f s  L [%s] %4.1f", seconds, Bar(peak[0]).c_str(),
                      std::max(peak[0], 0.0));
        line += text;
        if (channels >= 2) {
            std::snprintf(text, sizeof text, "  R [%s] %4.1f", Bar(peak[1]).c_str(),
                          std::max(peak[1], 0.0));
            line += text;
        }
        line += clipped ? "  too loud (clipping)" : terminal ? "                     " : "";
        std::fprintf(stderr, terminal ? "\r%s" : "%s\n", line.c_str());
        std::fflush(stderr);
        framesPrinted = framesSeen;
        peak[0] = peak[1] = 0.0;
        clipped = false;
    }

    const uint64_t limitFrames;
    const uint16_t channels;
    const uint32_t rate;
    const bool terminal;
    std::mutex mutex;
    double peak[2] = {0.0, 0.0};
    bool clipped = false;
    uint64_t framesSeen = 0;
    uint64_t framesPrinted = 0;
};

// Writes the headerless recording as OUT. False with a reason; OUT is
// then left as it was.
bool WriteOutput(const std::string& rawPath, const SoundFormat& recorded, int outType,
                 const SoundFormat& outFormat, const std::string& outPath, std::string& error) {
    RawFileStream raw(rawPath, recorded, SoundFileStream::kRead);
    if (!raw.IsOpen()) {
        error = raw.GetErrorText();
        return false;
    }
    SafeSave save(outPath);
    if (!save.Begin()) {
        error = save.GetErrorText();
        return false;
    }
    const std::unique_ptr<SoundFileStream> output =
        CreateOutput(outType, save.TemporaryPath(), outFormat, error);
    if (!output) {
        error = save.ForMessage(error);
        return false;
    }
    ConvertSoundOptions run;
    run.chunkFrames = 1 << 16;
    if (raw.GetLength() > 0 && !ConvertSound(raw, *output, run, error)) {
        if (!output->GetErrorText().empty()) {
            error = save.ForMessage(output->GetErrorText());
        }
        return false;
    }
    if (!output->Close()) {
        error = save.ForMessage(output->GetErrorText());
        return false;
    }
    if (!save.Commit()) {
        error = save.GetErrorText();
        return false;
    }
    return true;
}

}  // namespace

int RunRecordCommand(int argc, char** argv, int first) {
    CliOptions options({"--seconds", "--device", "--rate", "--channels"}, {});
    if (!options.Parse(argc, argv, first)) {
        return ReportFailure("record", options.GetErrorText());
    }
    if (options.Has("--help")) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (options.Files().size() != 1 || !options.Has("--seconds")) {
        std::fputs(kHelp, stderr);
        return 1;
    }
    const std::string& outPath = options.Files().front();
    std::optional<long long> rate, channels;
    if (!options.Number("--rate", 1, 4294967295LL, rate) ||
        !options.Number("--channels", 1, 2, channels)) {
        return ReportFailure("record", options.GetErrorText());
    }
    const SoundFormat format = WorkingFormat(static_cast<uint16_t>(channels.value_or(1)),
                                             static_cast<uint32_t>(rate.value_or(16000)));
    const std::string secondsText = *options.Value("--seconds");
    char* end = nullptr;
    const double seconds = std::strtod(secondsText.c_str(), &end);
    const double mostSeconds = static_cast<double>(MaxRecordingBytes(format)) /
                               static_cast<double>(format.GetBytesPerSecond());
    if (secondsText.empty() || end == nullptr || *end != '\0' || !std::isfinite(seconds) ||
        seconds <= 0.0 || seconds > mostSeconds) {
        char most[32];
        std::snprintf(most, sizeof most, "%.0f", std::floor(mostSeconds));
        return ReportFailure("record", "--seconds takes a number above 0 and up to " +
                                           std::string(most) + " at this rate, not \"" +
                                           secondsText + "\"");
    }
    const uint64_t frames = SecondsToFrames(seconds, format.GetSamplingRate());
    const RecordingLimit limit = RecordingLimit::Bytes(format.FramesToBytes(frames));

    std::string error;
    int outType = 0;
    SoundFormat outFormat;
    if (!ChooseOutputType(outPath, std::nullopt, 0, outType, error) ||
        !ChooseOutputFormat(options, outType, format, outFormat, error)) {
        return ReportFailure(outPath, error);
    }

    const std::string deviceName = options.Value("--device").value_or(kDefaultAudioDevice);
    AudioInDeviceList devices;
    const AudioInDevice* listed = devices.FindByName(deviceName);
    const AudioInDevice device = listed ? *listed : AudioInDevice(SystemAudio(), 0, deviceName);

    // The temporary file lies beside OUT, on the disk OUT is written to.
    std::filesystem::path folder = std::filesystem::path(outPath).parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    EndWatcher watcher;
    LevelPrinter levels(format, frames);
    HDRecorder recorder(format, device);
    recorder.AddCallback(
        CallbackMethod<EndWatcher, AudioCallbackParams>(&watcher, &EndWatcher::OnAudio));
    recorder.SetDataCallback([&levels](const void* data, uint32_t n) { levels.OnBlock(data, n); });
    const InterruptGuard guard;
    if (!recorder.Start(folder.string(), limit)) {
        return ReportFailure(deviceName, recorder.GetErrorText());
    }
    while (!watcher.ended && !interrupted) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const bool closed = recorder.Stop();
    levels.Finish();

    const std::string rawPath = recorder.GetFileName();
    const double recordedSeconds =
        static_cast<double>(recorder.GetBytesWritten()) / format.GetBytesPerSecond();
    char kept[64];
    std::snprintf(kept, sizeof kept, "%.3f s", recordedSeconds);
    const bool failed = recorder.Failed() || !closed;
    if (!WriteOutput(rawPath, format, outType, outFormat, outPath, error)) {
        char description[96];
        std::snprintf(description, sizeof description,
                      "headerless 16-bit signed little-endian, %u Hz, %u channel(s)",
                      format.GetSamplingRate(), unsigned{format.GetChannels()});
        std::string reason = "cannot be written (" + error + "); the " + kept +
                             " recorded are kept in " + rawPath + " (" + description + ")";
        if (failed) {
            reason = "recording stopped early (" + recorder.GetErrorText() + "); " + outPath + " " +
                     reason;
        }
        return ReportFailure(outPath, reason);
    }
    std::remove(rawPath.c_str());
    if (failed) {
        return ReportFailure(deviceName, "recording stopped early (" + recorder.GetErrorText() +
                                             "); the " + kept + " recorded before are kept in " +
                                             outPath);
    }
    return 0;
}
