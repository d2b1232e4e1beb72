#include "Engine/Convert/SoundConvertExecuter.h"

#include <cstdint>
#include <new>
#include <string>
#include <utility>

void SoundConvertExecuter::SetConverter(const SoundConvertComponent& component_) {
    component = component_.Clone();
}

void SoundConvertExecuter::SetChunkFrames(uint32_t frames) {
    if (frames > 0) {
        chunkFrames = frames;
    }
}

void SoundConvertExecuter::AddProgressCallback(const Callback<ProgressCallbackParams>& callback) {
    callbacks.Add(callback);
}

void SoundConvertExecuter::RemoveProgressCallback(
    const Callback<ProgressCallbackParams>& callback) {
    callbacks.Remove(callback);
}

void SoundConvertExecuter::Report(uint64_t total, uint64_t done) {
    ProgressCallbackParams params;
    params.total = total;
    params.done = done;
    callbacks.Fire(params);
}

bool SoundConvertExecuter::Fail(std::string text) {
    errorText = std::move(text);
    return false;
}

namespace {

std::unique_ptr<uint8_t[]> Allocate(uint64_t bytes) {
    if (bytes > SIZE_MAX / 2) {
        return nullptr;
    }
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes > 0 ? bytes : 1]);
}

// Writes all of `frames`; a destination that takes fewer loses data, which
// counts as a failure.
bool WriteAll(SoundStream& destination, const uint8_t* buffer, uint32_t frames) {
    if (frames == 0) {
        return true;
    }
    int32_t put = 0;
    return destination.Write(buffer, frames, &put) && put >= 0 &&
           static_cast<uint32_t>(put) == frames;
}

}  // namespace

bool SoundConvertExecuter::Execute(SoundStream& source, SoundStream& destination) {
    errorText.clear();
    const SoundFormat& inFormat = source.GetFormat();
    const SoundFormat& outFormat = destination.GetFormat();
    if (!component) {
        return Fail("no converter is set");
    }
    if (inFormat.GetSamplingRate() == 0 || outFormat.GetSamplingRate() == 0) {
        return Fail("a sampling rate of 0 Hz cannot be converted");
    }
    if (!component->CanConvert(inFormat, outFormat)) {
        return Fail("the converter does not take these formats");
    }
    uint32_t outMax = 0;
    if (!component->Prepare(inFormat, outFormat, chunkFrames, outMax)) {
        const std::string why = component->PrepareFailure();
        return Fail(why.empty() ? "the conversion cannot be prepared" : why);
    }
    std::unique_ptr<uint8_t[]> inBuffer = Allocate(inFormat.FramesToBytes(chunkFrames));
    std::unique_ptr<uint8_t[]> outBuffer = Allocate(outFormat.FramesToBytes(outMax));
    if (!inBuffer || !outBuffer) {
        return Fail("there is not enough memory for the conversion");
    }

    cancelRequested = false;
    const uint64_t total =
        uint64_t{outFormat.GetSamplingRate()} * source.GetLength() / inFormat.GetSamplingRate();
    uint64_t done = 0;
    Report(total, done);

    const auto deliver = [&](uint32_t produced) {
        if (produced > outMax) {
            return Fail("the converter gave more frames than it announced");
        }
        if (!WriteAll(destination, outBuffer.get(), produced)) {
            return Fail("the converted sound cannot be written");
        }
        done += produced;
        return true;
    };
    for (;;) {
        int32_t got = 0;
        if (!source.Read(inBuffer.get(), chunkFrames, &got) || got < 0 ||
            static_cast<uint32_t>(got) > chunkFrames) {
            return Fail("the sound cannot be read");
        }
        if (got > 0) {
            uint32_t produced = 0;
            if (!component->Convert(inBuffer.get(), static_cast<uint32_t>(got), outBuffer.get(),
                                    produced)) {
                return Fail("the samples cannot be converted");
            }
            if (!deliver(produced)) {
                return false;
            }
            Report(total, done);
            if (cancelRequested) {
                return false;
            }
            continue;
        }
        // End of the source: deliver what the component still holds.
        for (;;) {
            uint32_t produced = 0;
            if (!component->Finish(outBuffer.get(), produced)) {
                return Fail("the samples cannot be converted");
            }
            if (!deliver(produced)) {
                return false;
            }
            if (produced == 0) {
                break;
            }
        }
        Report(total, done);
        return true;
    }
}
