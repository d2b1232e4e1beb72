#include "Engine/File/SoundFileStreamFactory.h"

#include "Engine/File/AUFileStream.h"
#include "Engine/File/AiffFileStream.h"
#include "Engine/File/NspFileStream.h"
#include "Engine/File/RawFileStream.h"
#include "Engine/File/SndFileType.h"
#include "Engine/File/WaveFileStream.h"

std::unique_ptr<SoundFileStream> SoundFileStreamFactory::Create(int typeId, const std::string& path,
                                                                const SoundFormat& format,
                                                                int openMode) {
    switch (typeId) {
        case kFileTypeRaw:
            return std::make_unique<RawFileStream>(path, format, openMode);
        case kFileTypeWave:
            return std::make_unique<WaveFileStream>(path, format, openMode);
        case kFileTypeAiff:
            return std::make_unique<AiffFileStream>(path, format, openMode);
        case kFileTypeAU:
            return std::make_unique<AUFileStream>(path, format, openMode);
        case kFileTypeNsp:
            return std::make_unique<NspFileStream>(path, format, openMode);
        default:
            return nullptr;
    }
}
