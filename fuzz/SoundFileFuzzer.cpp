// One sound file reader, chosen at build time, through the stream factory
// as the program opens files: the header, every frame, and seeks.

#include <cstddef>
#include <cstdint>

#include "Engine/File/SndFileType.h"
#include "Engine/File/SoundFileStreamFactory.h"
#include "FuzzSupport.h"

namespace {

#if defined(FUZZ_FORMAT_WAV)
constexpr int kType = kFileTypeWave;
#elif defined(FUZZ_FORMAT_AIFF)
constexpr int kType = kFileTypeAiff;
#elif defined(FUZZ_FORMAT_AU)
constexpr int kType = kFileTypeAU;
#elif defined(FUZZ_FORMAT_NSP)
constexpr int kType = kFileTypeNsp;
#else
constexpr int kType = kFileTypeRaw;
#endif

// A headerless file is read in the format the user gives; the first byte
// picks one of these, the rest is the file.
const SoundFormat kRawFormats[] = {
    WorkingFormat(1, 16000),
    WorkingFormat(2, 44100),
    SoundFormat(SoundEncoding::UnsignedPCM, ByteOrder::None, 1, 8000, 8),
    SoundFormat(SoundEncoding::LinearPCM, ByteOrder::BigEndian, 2, 48000, 24),
    SoundFormat(SoundEncoding::Float, ByteOrder::LittleEndian, 1, 22050, 32),
    SoundFormat(SoundEncoding::MuLaw, ByteOrder::None, 1, 8000, 8),
    SoundFormat(SoundEncoding::ALaw, ByteOrder::None, 2, 8000, 8),
    SoundFormat(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 2, 96000, 32),
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SoundFormat hint;
    if (kType == kFileTypeRaw) {
        if (size == 0) {
            return 0;
        }
        hint = kRawFormats[data[0] % (sizeof kRawFormats / sizeof kRawFormats[0])];
        ++data;
        --size;
    }
    const fuzz::MemoryFile file(data, size);
    if (!file.IsOpen()) {
        return 0;
    }
    const auto stream =
        SoundFileStreamFactory::Create(kType, file.Path(), hint, SoundFileStream::kRead);
    if (stream && stream->IsOpen()) {
        fuzz::ReadEveryFrameAndSeek(*stream, data, size);
    }
    return 0;
}
