// Pasting a clipboard image into a document: the image is outside input
// (any program may put "audio/wav" data there). The first byte picks the
// document's channels and rate and places the selection the paste
// replaces; the prompter agrees to every question.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Wave/SoundClipboard.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveEditor.h"
#include "Engine/Wave/WaveObject.h"

namespace {

struct FixedClipboard : SoundClipboard {
    std::vector<uint8_t> image;
    bool HasWave() override { return true; }
    bool GetWave(std::vector<uint8_t>& out) override {
        out = image;
        return true;
    }
    bool SetWave(const std::vector<uint8_t>& in) override {
        image = in;
        return true;
    }
};

struct AgreeingPrompter : PastePrompter {
    void ShowError(const std::string&, int) override {}
    bool AskYesNo(const std::string&) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    constexpr uint32_t kFrames = 4000;
    // Mostly a document at the rate the image claims (where a plain header
    // has it), so that the paste needs no rate conversion, whose design for
    // absurd rates takes the fuzzer's time without reading the image.
    uint32_t rate = 16000;
    if ((data[0] & 0x0c) != 0 && size >= 1 + 28) {
        const uint8_t* field = data + 1 + 24;
        rate = uint32_t{field[0]} | uint32_t{field[1]} << 8 | uint32_t{field[2]} << 16 |
               uint32_t{field[3]} << 24;
        rate = rate == 0 ? 16000 : rate;
    }
    Wave wave;
    wave.NewSound(WorkingFormat((data[0] & 1) ? 2 : 1, rate));
    wave.GetData().InsertSilence(0, 0, kFrames);
    // Selections inside, at the end of and past the sound.
    wave.SelectionScope().SetStart(((data[0] >> 1) & 1) * 2000u + (data[0] >> 4) * 150u);
    wave.SelectionScope().SetLength((data[0] >> 5) * 800u);
    FixedClipboard clipboard;
    clipboard.image.assign(data + 1, data + size);
    AgreeingPrompter prompter;
    TWaveEditor editor(wave);
    editor.Paste(clipboard, prompter);
    return 0;
}
