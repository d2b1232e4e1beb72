#include "Engine/Analysis/AnalysisRateCopy.h"

#include <algorithm>

SoundMemoryStream* AnalysisRateCopy::Get(SoundStream& source, int channel, uint32_t targetRate,
                                         uint64_t revision, const ConvertSoundOptions& options,
                                         std::string& error) {
    const SoundFormat& format = source.GetFormat();
    const Key wanted{channel, targetRate, revision, format.GetSamplingRate(), source.GetLength()};
    if (copy != nullptr && key == wanted) {
        copy->Seek(0, SoundStream::FromStart);
        return copy.get();
    }
    copy.reset();
    if (targetRate == 0 || format.GetSamplingRate() == 0) {
        error = "no sampling rate to convert to";
        return nullptr;
    }
    if (!source.Seek(0, SoundStream::FromStart)) {
        error = "cannot read the sound from its start";
        return nullptr;
    }
    SoundFormat target = format;
    target.SetSamplingRate(std::min(targetRate, format.GetSamplingRate()));
    copy = ConvertToMemory(source, target, options, error);
    if (copy == nullptr) {
        return nullptr;
    }
    if (options.cancel != nullptr && options.cancel->load()) {
        copy.reset();
        error = "cancelled";
        return nullptr;
    }
    key = wanted;
    copy->Seek(0, SoundStream::FromStart);
    return copy.get();
}
