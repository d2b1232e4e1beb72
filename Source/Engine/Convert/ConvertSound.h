#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Engine/Convert/SoundConvertExecuter.h"
#include "Engine/Stream/SoundMemoryStream.h"
#include "Engine/Stream/SoundStream.h"

// Options of one whole-stream conversion.
struct ConvertSoundOptions {
    // Source frames per block read; 0 means the executer's default.
    uint32_t chunkFrames = 0;
    // Called after every block with the frames expected and written.
    std::function<void(const ProgressCallbackParams&)> progress;
    // When set and true, the conversion stops after the block in hand.
    const std::atomic<bool>* cancel = nullptr;
    // When set, the sampling-rate converter to use instead of the
    // selector's own (for a design of the caller's choosing).
    const SoundConvertComponent* resampler = nullptr;
};

// Converts the source, from its position to its end, into the sink, whose
// format is the target: the selector builds the converter for the pair and
// the executer runs it. False with a message in `error` when no converter
// exists, a stream fails or the run is cancelled.
bool ConvertSound(SoundStream& source, SoundStream& sink, const ConvertSoundOptions& options,
                  std::string& error);

// The same into a new memory stream of the target format (for example the
// working format), positioned at its start; null with a message on failure.
std::unique_ptr<SoundMemoryStream> ConvertToMemory(SoundStream& source, const SoundFormat& target,
                                                   const ConvertSoundOptions& options,
                                                   std::string& error);
