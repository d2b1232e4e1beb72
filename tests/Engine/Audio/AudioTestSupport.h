#pragma once

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include "Engine/Audio/AudioCallbackParams.h"
#include "Engine/Stream/Callback.h"
#include "Engine/Stream/SoundMemoryStream.h"

namespace audiotest {

// Collects the events of an audio object; waits block until an event has
// come (with a long guard against a hang, never as a measure of time).
// Declare it before the audio object it listens to, so that it outlives
// the object's thread.
class EventRecorder {
public:
    void OnEvent(AudioCallbackParams& p) {
        std::function<void(AudioCallbackParams&)> hook;
        {
            std::lock_guard lock(mutex);
            hook = onEvent;
        }
        if (hook) {
            hook(p);
        }
        std::lock_guard lock(mutex);
        events.push_back(p);
        changed.notify_all();
    }
    CallbackMethod<EventRecorder, AudioCallbackParams> Binding() {
        return {this, &EventRecorder::OnEvent};
    }
    // True once an event of that kind has arrived `count` times.
    bool WaitFor(int32_t event, size_t count = 1) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30),
                                [&] { return CountLocked(event) >= count; });
    }
    std::vector<AudioCallbackParams> Events() const {
        std::lock_guard lock(mutex);
        return events;
    }
    std::vector<int32_t> Kinds() const {
        std::vector<int32_t> kinds;
        for (const auto& e : Events()) {
            kinds.push_back(e.event);
        }
        return kinds;
    }
    std::vector<uint32_t> Values(int32_t event) const {
        std::vector<uint32_t> values;
        for (const auto& e : Events()) {
            if (e.event == event) {
                values.push_back(e.value);
            }
        }
        return values;
    }
    // Runs on the audio thread, after the event was recorded.
    void SetHook(std::function<void(AudioCallbackParams&)> hook) {
        std::lock_guard lock(mutex);
        onEvent = std::move(hook);
    }

private:
    size_t CountLocked(int32_t event) const {
        size_t n = 0;
        for (const auto& e : events) {
            n += e.event == event ? 1 : 0;
        }
        return n;
    }

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<AudioCallbackParams> events;
    std::function<void(AudioCallbackParams&)> onEvent;
};

// Distinct 16-bit samples, so any lost, doubled or moved frame shows.
inline std::vector<int16_t> Ramp(size_t samples, int start = 1) {
    std::vector<int16_t> v(samples);
    for (size_t i = 0; i < samples; ++i) {
        v[i] = static_cast<int16_t>((start + static_cast<int>(i)) % 32000);
    }
    return v;
}

inline std::vector<uint8_t> Bytes(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> b(samples.size() * 2);
    if (!b.empty()) {
        std::memcpy(b.data(), samples.data(), b.size());
    }
    return b;
}

// A memory stream whose reads fail from the n-th on.
class FailingStream : public SoundMemoryStream {
public:
    FailingStream(const SoundFormat& f, int failAtRead)
        : SoundMemoryStream(f), failAt(failAtRead) {}
    bool Read(void* buffer, uint32_t frames, int32_t* got) override {
        if (++reads >= failAt) {
            return false;
        }
        return SoundMemoryStream::Read(buffer, frames, got);
    }

private:
    int failAt;
    int reads = 0;
};

// A memory sink that takes at most `limitFrames` frames in all and then
// reports 0 frames written, as a recording file with a size limit does;
// or that fails every write once it has taken `failAfterFrames`.
class LimitedSink : public SoundMemoryStream {
public:
    LimitedSink(const SoundFormat& f, uint32_t limitFrames_, bool failInstead = false)
        : SoundMemoryStream(f), limitFrames(limitFrames_), fail(failInstead) {}
    bool Write(const void* buffer, uint32_t frames, int32_t* put) override {
        WaitForGate();
        const uint32_t room = limitFrames - GetLength();
        if (fail && room == 0) {
            return false;
        }
        return SoundMemoryStream::Write(buffer, std::min(frames, room), put);
    }
    // Holds the next write until Open is called (a writer that stalls).
    void Close() {
        std::lock_guard lock(gateMutex);
        gateClosed = true;
    }
    void Open() {
        {
            std::lock_guard lock(gateMutex);
            gateClosed = false;
        }
        gate.notify_all();
    }
    bool WriterWaiting() {
        std::unique_lock lock(gateMutex);
        return gate.wait_for(lock, std::chrono::seconds(30), [this] { return waiting; });
    }

private:
    void WaitForGate() {
        std::unique_lock lock(gateMutex);
        waiting = gateClosed;
        gate.notify_all();
        gate.wait(lock, [this] { return !gateClosed; });
        waiting = false;
    }

    uint32_t limitFrames;
    bool fail;
    std::mutex gateMutex;
    std::condition_variable gate;
    bool gateClosed = false;
    bool waiting = false;
};

}  // namespace audiotest
