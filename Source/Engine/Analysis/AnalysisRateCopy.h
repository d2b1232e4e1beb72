#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Engine/Convert/ConvertSound.h"
#include "Engine/Stream/SoundMemoryStream.h"

// One channel of a document at an analysis rate (11025 Hz for the LPC
// spectrogram and the formants), converted once through the converter
// chain and kept while the document's revision is unchanged, so redraws and
// repeated analyses never resample again. The owner (a view or an analysis
// frame) keeps one per document; it is not shared between threads.
class AnalysisRateCopy {
public:
    // The copy for this key: `source` is the channel's stream over the
    // whole document (one channel, read from its start), `channel` and
    // `revision` say which channel of which document state it is (see
    // Wave::GetRevision). A source at or below targetRate is copied as it
    // is. The held copy is returned while channel, target rate, revision,
    // and the source's rate and length all match; otherwise it is dropped
    // and the source converted again. Null, with a reason and nothing held,
    // when the conversion fails or is cancelled through `options`.
    SoundMemoryStream* Get(SoundStream& source, int channel, uint32_t targetRate, uint64_t revision,
                           const ConvertSoundOptions& options, std::string& error);

    // The copy held, or null.
    SoundMemoryStream* Held() const { return copy.get(); }
    // Drops the copy (a document that goes, or memory wanted back).
    void Clear() { copy.reset(); }

private:
    struct Key {
        int channel = 0;
        uint32_t targetRate = 0;
        uint64_t revision = 0;
        uint32_t sourceRate = 0;
        uint32_t sourceLength = 0;
        bool operator==(const Key&) const = default;
    };

    std::unique_ptr<SoundMemoryStream> copy;
    Key key;
};
