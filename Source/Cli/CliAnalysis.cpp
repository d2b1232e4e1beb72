#include "Cli/CliAnalysis.h"

#include <algorithm>
#include <cstdio>

#include "Cli/CliSound.h"
#include "Engine/Wave/Wave.h"

bool OpenAnalysedSound(CliOptions& options, const std::string& path,
                       const std::optional<long long>& channel, Wave& wave, std::string& error) {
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
    return true;
}

bool AnalysedRange(const std::optional<long long>& from, const std::optional<long long>& to,
                   uint32_t frames, Scope& range, std::string& error) {
    const auto start = static_cast<uint32_t>(std::min<long long>(from.value_or(0), frames));
    const auto end = static_cast<uint32_t>(std::min<long long>(to.value_or(frames), frames));
    if (frames > 0 && end <= start) {
        error = "the range from --from to --to is empty";
        return false;
    }
    range = Scope(start, end > start ? end - start : 0);
    return true;
}

bool WriteToStdout(const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
           std::fflush(stdout) == 0;
}
