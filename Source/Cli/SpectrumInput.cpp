#include "Cli/SpectrumInput.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "Cli/CliSound.h"
#include "Engine/Wave/Wave.h"
#include "Settings/PreferenceGroups.h"

std::set<std::string> SpectrumInputValueOptions() {
    std::set<std::string> names = InputValueOptions();
    names.insert({"--at", "--points", "--window", "--channel"});
    return names;
}

bool ReadSpectrumInput(CliOptions& options, const std::string& path, Wave& wave,
                       SpectrumInput& input, std::string& error) {
    std::optional<long long> points, channel;
    if (!options.Number("--points", 512, 8192, points) ||
        !options.Number("--channel", 1, 2, channel)) {
        error = options.GetErrorText();
        return false;
    }
    if (points && (*points & (*points - 1)) != 0) {
        error = "--points must be a power of two, not " + std::to_string(*points);
        return false;
    }
    const auto at = options.Value("--at");
    char* end = nullptr;
    errno = 0;
    const double seconds = at ? std::strtod(at->c_str(), &end) : 0.0;
    if (!at || at->empty() || *end != '\0' || errno != 0 || !std::isfinite(seconds) ||
        seconds < 0.0) {
        error = "--at needs a time in seconds, 0 or more";
        return false;
    }
    input.options = FFTAnalyzerOptionsFromSettings(TFFTAnalyzerDefault(SettingsKey::kFFTAnalyzer));
    if (points) {
        input.options.pointCount = static_cast<uint32_t>(*points);
    }
    if (const auto name = options.Value("--window")) {
        const WindowType type = NameToWindowType(*name);
        if (type == WindowType::Rectangular && *name != WindowTypeName(WindowType::Rectangular)) {
            error = "unknown window \"" + *name + "\"";
            return false;
        }
        input.options.windowType = type;
    }
    InputChoice choice;
    if (!ChooseInput(path, options, options.Value("--type"), choice, error)) {
        return false;
    }
    if (!wave.OpenFile(path, choice.typeId, choice.rawFormat, false)) {
        error = wave.GetErrorText();
        return false;
    }
    const bool stereo = wave.GetWorkingFormat().GetChannels() > 1;
    if (stereo && !channel) {
        error = "the sound is stereo; give --channel 1 or 2";
        return false;
    }
    wave.SetActiveChannel(stereo ? static_cast<int>(*channel) : 0);
    const double position = std::floor(seconds * wave.GetWorkingFormat().GetSamplingRate());
    if (position >= wave.FrameCount()) {
        error = "--at " + *at + " lies past the end of the sound";
        return false;
    }
    input.position = static_cast<uint32_t>(position);
    return true;
}
