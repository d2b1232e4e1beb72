// Opening a file as a document, as the editor does: the first byte picks
// the file type and whether the document streams from the file (read only)
// or is converted into memory; then every frame of the document is read.

#include <cstddef>
#include <cstdint>

#include "Engine/File/SndFileType.h"
#include "Engine/Wave/Scope.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    constexpr int kTypes[] = {kFileTypeWave, kFileTypeAiff, kFileTypeAU, kFileTypeNsp,
                              kFileTypeRaw};
    const int type = kTypes[(data[0] & 0x7f) % (sizeof kTypes / sizeof kTypes[0])];
    const bool readOnly = (data[0] & 0x80) != 0;
    const fuzz::MemoryFile file(data + 1, size - 1);
    if (!file.IsOpen()) {
        return 0;
    }
    Wave wave;
    if (!wave.OpenFile(file.Path(), type, WorkingFormat(1, 16000), readOnly)) {
        return 0;
    }
    const auto stream = wave.GetData().OpenReadStream(Scope(0, wave.FrameCount()), 0);
    if (stream) {
        fuzz::ReadEveryFrameAndSeek(*stream, data + 1, size - 1);
    }
    return 0;
}
