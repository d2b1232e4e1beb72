#pragma once

#include <QClipboard>

#include "Engine/Wave/SoundClipboard.h"

// The system clipboard holding sound as a complete RIFF WAVE image, offered
// as "audio/wav" and "audio/x-wav"; either is accepted when reading.
class QtSoundClipboard : public SoundClipboard {
public:
    static constexpr const char* kMimeTypes[] = {"audio/wav", "audio/x-wav"};

    explicit QtSoundClipboard(QClipboard::Mode mode = QClipboard::Clipboard) : mode(mode) {}

    bool HasWave() override;
    bool GetWave(std::vector<uint8_t>& image) override;
    bool SetWave(const std::vector<uint8_t>& image) override;

private:
    QClipboard::Mode mode;
};
