#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/UiText.h"

// The system clipboard as the sound commands use it: it holds at most one
// sound, as a complete RIFF WAVE image.
class SoundClipboard {
public:
    virtual ~SoundClipboard() = default;
    virtual bool HasWave() = 0;
    // Copies the image out; false when there is none.
    virtual bool GetWave(std::vector<uint8_t>& image) = 0;
    // Empties the clipboard and places the image.
    virtual bool SetWave(const std::vector<uint8_t>& image) = 0;
};

// Asks the user what a paste needs to know: the error box and the question.
class PastePrompter {
public:
    virtual ~PastePrompter() = default;
    virtual void ShowError(const std::string& text, int errorCode) = 0;
    virtual bool AskYesNo(const std::string& text) = 0;
};

// The texts the paste shows.
inline constexpr const char* kPasteUnsupportedText =
    QT_TRANSLATE_NOOP("SoundClipboard", "貼り付けることができない形式のデータです。");
inline constexpr const char* kPasteConvertQuestion = QT_TRANSLATE_NOOP(
    "SoundClipboard",
    "貼り付けようとしている音声は形式が異なります。\n形式を変換して強制的に貼り付けますか？");
