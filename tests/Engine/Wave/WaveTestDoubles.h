#pragma once

#include <string>
#include <vector>

#include "Engine/Stream/SoundFormat.h"
#include "Engine/Wave/SoundClipboard.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"

// A clipboard in memory.
struct MemoryClipboard : SoundClipboard {
    std::vector<uint8_t> image;
    bool has = false;
    bool HasWave() override { return has; }
    bool GetWave(std::vector<uint8_t>& out) override {
        out = image;
        return has;
    }
    bool SetWave(const std::vector<uint8_t>& in) override {
        image = in;
        has = true;
        return true;
    }
};

// Answers the paste's question as told and remembers what it was shown.
struct ScriptedPrompter : PastePrompter {
    bool answer = true;
    std::vector<std::string> errors;
    std::vector<std::string> questions;
    void ShowError(const std::string& text, int) override { errors.push_back(text); }
    bool AskYesNo(const std::string& text) override {
        questions.push_back(text);
        return answer;
    }
};

// Fills a new document with frames whose left samples are 1000 + i and
// right samples -(1000 + i).
inline void FillRamp(Wave& wave, uint16_t channels, uint32_t frames, uint32_t rate = 8000) {
    wave.NewSound(WorkingFormat(channels, rate));
    wave.GetData().InsertSilence(0, 0, frames);
    auto* s =
        reinterpret_cast<int16_t*>(static_cast<WaveEditableObject&>(wave.GetData()).Samples());
    for (uint32_t i = 0; i < frames; ++i) {
        s[i * channels] = static_cast<int16_t>(1000 + i);
        if (channels == 2)
            s[i * 2 + 1] = static_cast<int16_t>(-(1000 + static_cast<int>(i)));
    }
    wave.SetModified(false);
}

inline std::vector<int16_t> Samples(Wave& wave, int channel = 0) {
    auto stream = wave.GetData().OpenReadStream(Scope(0, wave.FrameCount()), channel);
    std::vector<int16_t> out(size_t{stream->GetLength()} * stream->GetFormat().GetChannels());
    int32_t got = 0;
    stream->Read(out.data(), stream->GetLength(), &got);
    return out;
}
