#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "Engine/Convert/SoundConvertComponent.h"
#include "Engine/Stream/Callback.h"
#include "Engine/Stream/SoundStream.h"

// Progress of a conversion run: `total` is the number of output frames
// expected, `done` the number written so far.
struct ProgressCallbackParams {
    uint32_t phase = 0;  // 0 while converting
    uint64_t total = 0;
    uint64_t done = 0;
};

// Reads a whole source stream through a component into a destination
// stream, chunk by chunk, reporting progress after every chunk.
class SoundConvertExecuter {
public:
    static constexpr uint32_t kDefaultChunkFrames = 2048;

    SoundConvertExecuter() = default;
    SoundConvertExecuter(const SoundConvertExecuter&) = delete;
    SoundConvertExecuter& operator=(const SoundConvertExecuter&) = delete;

    // Stores a clone of the component.
    void SetConverter(const SoundConvertComponent& component);
    // 0 is refused and leaves the chunk size as it was.
    void SetChunkFrames(uint32_t frames);
    uint32_t GetChunkFrames() const { return chunkFrames; }
    void AddProgressCallback(const Callback<ProgressCallbackParams>& callback);
    void RemoveProgressCallback(const Callback<ProgressCallbackParams>& callback);

    // Asks a running Execute to stop after the chunk in hand; it then
    // returns false. May be called from a progress callback or another
    // thread.
    void Cancel() { cancelRequested = true; }
    bool WasCancelled() const { return cancelRequested; }

    // Converts from the source's position to its end and writes the result
    // at the destination's position. False on any failure, a short write or
    // a cancel.
    bool Execute(SoundStream& source, SoundStream& destination);
    // What made the last Execute fail, for the user; empty after a success
    // or a cancel.
    const std::string& GetErrorText() const { return errorText; }

private:
    void Report(uint64_t total, uint64_t done);
    bool Fail(std::string text);

    std::unique_ptr<SoundConvertComponent> component;
    uint32_t chunkFrames = kDefaultChunkFrames;
    CallbackContainer<ProgressCallbackParams> callbacks;
    std::atomic<bool> cancelRequested{false};
    std::string errorText;
};
