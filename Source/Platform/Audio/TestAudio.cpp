#include "Platform/Audio/TestAudio.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

// Long enough that only a thread that will never arrive runs into it.
constexpr auto kHangGuard = std::chrono::seconds(30);

}  // namespace

// ---------------------------------------------------------------- line

TestAudioLine::TestAudioLine(AudioDirection direction_) : direction(direction_) {}

bool TestAudioLine::ReadyLocked() const {
    return failed || interrupted || pending.empty() || pending.front().done;
}

bool TestAudioLine::DrainedLocked() const {
    return failed || interrupted || framesDone >= framesQueued;
}

void TestAudioLine::ClearLocked() {
    pending.clear();
    unplayed.clear();
    framesQueued = 0;
    framesDone = 0;
    interrupted = false;
    failed = false;
    capturing = false;
}

bool TestAudioLine::AcceptsLocked(const AudioDeviceFormat& f) const {
    return f.IsValid() && std::find(refused.begin(), refused.end(), f) == refused.end();
}

void TestAudioLine::Advance(uint64_t frames) {
    std::lock_guard lock(mutex);
    if (!open || failed) {
        return;
    }
    const uint32_t frameBytes = format.BytesPerFrame();
    if (direction == AudioDirection::Playback) {
        const uint64_t target = std::min(framesDone + frames, framesQueued);
        const uint64_t bytes = (target - framesDone) * frameBytes;
        heard.insert(heard.end(), unplayed.begin(), unplayed.begin() + bytes);
        unplayed.erase(unplayed.begin(), unplayed.begin() + bytes);
        framesDone = target;
        for (auto& p : pending) {
            p.done = p.done || p.endFrame <= framesDone;
        }
    } else if (capturing) {
        uint64_t left = frames;
        for (auto& p : pending) {
            if (left == 0) {
                break;
            }
            if (p.done) {
                continue;
            }
            const uint64_t room = (p.bytes - p.filled) / frameBytes;
            const uint64_t take = std::min(room, left);
            for (uint64_t i = 0; i < take * frameBytes; ++i) {
                p.data[p.filled + i] = inputOffset < input.size() ? input[inputOffset++] : 0;
            }
            p.filled += static_cast<uint32_t>(take * frameBytes);
            p.done = p.filled == p.bytes;
            framesDone += take;
            left -= take;
        }
        if (left > 0) {
            FailLocked();  // sound arrived with no buffer to take it
        }
    }
    changed.notify_all();
}

void TestAudioLine::SetInput(std::vector<uint8_t> bytes) {
    std::lock_guard lock(mutex);
    input = std::move(bytes);
    inputOffset = 0;
}

void TestAudioLine::FailLocked() {
    failed = true;
    if (direction == AudioDirection::Capture) {
        // Capture buffers come back with what they hold.
        for (auto& p : pending) {
            p.done = true;
        }
    }
    changed.notify_all();
}

void TestAudioLine::Fail() {
    std::lock_guard lock(mutex);
    FailLocked();
}

void TestAudioLine::FailQueueAfter(uint32_t calls) {
    std::lock_guard lock(mutex);
    queueCallsUntilFailure = calls;
}

bool TestAudioLine::WaitUntilWaiting() {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, kHangGuard, [this] {
        return (waitingForBuffer > 0 && !ReadyLocked()) ||
               (waitingForDrain > 0 && !DrainedLocked());
    });
}

bool TestAudioLine::WaitUntilCaptureStopped() {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, kHangGuard, [this] { return captureStopped; });
}

bool TestAudioLine::IsOpen() const {
    std::lock_guard lock(mutex);
    return open;
}

AudioDeviceFormat TestAudioLine::Format() const {
    std::lock_guard lock(mutex);
    return format;
}

uint32_t TestAudioLine::BufferFrames() const {
    std::lock_guard lock(mutex);
    return bufferFrames;
}

uint32_t TestAudioLine::BufferCount() const {
    std::lock_guard lock(mutex);
    return bufferCount;
}

uint64_t TestAudioLine::FramesQueued() const {
    std::lock_guard lock(mutex);
    return framesQueued;
}

uint64_t TestAudioLine::FramesDone() const {
    std::lock_guard lock(mutex);
    return framesDone;
}

size_t TestAudioLine::Outstanding() const {
    std::lock_guard lock(mutex);
    return pending.size();
}

std::vector<uint8_t> TestAudioLine::Heard() const {
    std::lock_guard lock(mutex);
    return heard;
}

uint32_t TestAudioLine::OpenCount() const {
    std::lock_guard lock(mutex);
    return openCount;
}

uint32_t TestAudioLine::ResetCount() const {
    std::lock_guard lock(mutex);
    return resetCount;
}

uint32_t TestAudioLine::DrainCount() const {
    std::lock_guard lock(mutex);
    return drainCount;
}

bool TestAudioLine::Capturing() const {
    std::lock_guard lock(mutex);
    return capturing;
}

// ---------------------------------------------------------------- device

TestAudioDevice::TestAudioDevice(std::shared_ptr<TestAudioLine> line_) : line(std::move(line_)) {}

TestAudioDevice::~TestAudioDevice() {
    Close();
}

bool TestAudioDevice::Open(const AudioDeviceFormat& format, uint32_t bufferFrames,
                           uint32_t bufferCount) {
    Close();
    std::lock_guard lock(line->mutex);
    if (line->absent) {
        lastError = "no such device";
        return false;
    }
    if (line->busy) {
        lastError = "device busy";
        return false;
    }
    if (!line->AcceptsLocked(format) || bufferFrames == 0 || bufferCount == 0) {
        lastError = "format refused";
        return false;
    }
    line->format = format;
    line->bufferFrames = bufferFrames;
    line->bufferCount = bufferCount;
    line->ClearLocked();
    line->heard.clear();
    line->inputOffset = 0;
    line->captureStopped = false;
    line->open = true;
    ++line->openCount;
    line->changed.notify_all();
    return true;
}

void TestAudioDevice::Close() {
    std::lock_guard lock(line->mutex);
    if (!line->open) {
        return;
    }
    line->ClearLocked();
    line->open = false;
    line->changed.notify_all();
}

bool TestAudioDevice::IsOpen() const {
    return line->IsOpen();
}

bool TestAudioDevice::Queue(void* data, uint32_t bytes) {
    std::lock_guard lock(line->mutex);
    if (!line->open || line->interrupted || line->failed) {
        lastError = line->open ? "interrupted or failed" : "not open";
        return false;
    }
    if (line->queueCallsUntilFailure > 0 && --line->queueCallsUntilFailure == 0) {
        line->FailLocked();
        lastError = "write failed";
        return false;
    }
    const uint32_t frameBytes = line->format.BytesPerFrame();
    if (bytes == 0 || bytes % frameBytes != 0 || line->pending.size() >= line->bufferCount) {
        lastError = "bad buffer";
        return false;
    }
    auto* p = static_cast<uint8_t*>(data);
    line->framesQueued += bytes / frameBytes;
    if (line->direction == AudioDirection::Playback) {
        line->unplayed.insert(line->unplayed.end(), p, p + bytes);
        line->pending.push_back({nullptr, bytes, bytes, line->framesQueued, false});
    } else {
        line->pending.push_back({p, bytes, 0, 0, false});
    }
    line->changed.notify_all();
    return true;
}

AudioWaitResult TestAudioDevice::WaitForBuffer(uint32_t* bytes) {
    std::unique_lock lock(line->mutex);
    ++line->waitingForBuffer;
    line->changed.notify_all();
    line->changed.wait(lock, [this] { return line->ReadyLocked(); });
    --line->waitingForBuffer;
    if (line->interrupted) {
        return AudioWaitResult::Interrupted;
    }
    if (!line->pending.empty() && line->pending.front().done) {
        // Finished buffers come back even after a failure, so nothing
        // recorded before it is lost.
        if (bytes != nullptr) {
            *bytes = line->pending.front().filled;
        }
        line->pending.pop_front();
        return AudioWaitResult::Done;
    }
    return line->failed ? AudioWaitResult::Failed : AudioWaitResult::Idle;
}

void TestAudioDevice::Interrupt() {
    std::lock_guard lock(line->mutex);
    line->interrupted = true;
    line->changed.notify_all();
}

bool TestAudioDevice::StartCapture() {
    std::lock_guard lock(line->mutex);
    if (!line->open || line->direction != AudioDirection::Capture || line->failed) {
        return false;
    }
    line->capturing = true;
    line->captureStopped = false;
    return true;
}

void TestAudioDevice::StopCapture() {
    std::lock_guard lock(line->mutex);
    line->capturing = false;
    line->captureStopped = true;
    for (auto& p : line->pending) {
        p.done = true;
    }
    line->changed.notify_all();
}

bool TestAudioDevice::GetPosition(uint64_t* frames) {
    std::lock_guard lock(line->mutex);
    if (!line->open) {
        return false;
    }
    *frames = line->framesDone;
    return true;
}

void TestAudioDevice::Reset() {
    std::lock_guard lock(line->mutex);
    line->ClearLocked();
    ++line->resetCount;
    line->changed.notify_all();
}

bool TestAudioDevice::Drain() {
    std::unique_lock lock(line->mutex);
    ++line->drainCount;
    ++line->waitingForDrain;
    line->changed.notify_all();
    line->changed.wait(lock, [this] { return line->DrainedLocked(); });
    --line->waitingForDrain;
    return !line->failed && !line->interrupted;
}

std::string TestAudioDevice::LastError() const {
    return lastError;
}

bool TestCaptureMixer::SetVolume(uint16_t value) {
    std::lock_guard lock(log->mutex);
    log->volumes.push_back(value);
    return true;
}

// ---------------------------------------------------------------- system

TestAudioSystem::TestAudioSystem() : mixerLog(std::make_shared<TestMixerLog>()) {
    AddDevice(AudioDirection::Playback, kDefaultAudioDevice, "Default device");
    AddDevice(AudioDirection::Capture, kDefaultAudioDevice, "Default device");
}

TestAudioSystem::Entry* TestAudioSystem::Find(AudioDirection direction, const std::string& name) {
    for (auto& e : devices[direction]) {
        if (e.info.name == name) {
            return &e;
        }
    }
    return nullptr;
}

std::vector<AudioDeviceInfo> TestAudioSystem::ListDevices(AudioDirection direction) {
    std::lock_guard lock(mutex);
    std::vector<AudioDeviceInfo> list;
    for (const auto& e : devices[direction]) {
        list.push_back(e.info);
    }
    return list;
}

AudioFormatSupport TestAudioSystem::QueryFormat(AudioDirection direction, const std::string& name,
                                                const AudioDeviceFormat& format) {
    std::lock_guard lock(mutex);
    Entry* e = Find(direction, name);
    if (e == nullptr) {
        return AudioFormatSupport::Refused;
    }
    std::lock_guard lineLock(e->line->mutex);
    if (e->line->busy) {
        return AudioFormatSupport::Unknown;
    }
    return e->line->AcceptsLocked(format) ? AudioFormatSupport::Supported
                                          : AudioFormatSupport::Refused;
}

std::unique_ptr<AudioDevice> TestAudioSystem::CreateDevice(AudioDirection direction,
                                                           const std::string& name) {
    std::lock_guard lock(mutex);
    Entry* e = Find(direction, name);
    if (e == nullptr) {
        auto missing = std::make_shared<TestAudioLine>(direction);
        missing->absent = true;
        return std::make_unique<TestAudioDevice>(missing);
    }
    return std::make_unique<TestAudioDevice>(e->line);
}

std::unique_ptr<CaptureMixer> TestAudioSystem::OpenCaptureMixer(const std::string& name) {
    std::lock_guard lock(mutex);
    if (!hasMixer || Find(AudioDirection::Capture, name) == nullptr) {
        return nullptr;
    }
    return std::make_unique<TestCaptureMixer>(mixerLog);
}

void TestAudioSystem::AddDevice(AudioDirection direction, const std::string& name,
                                const std::string& description) {
    std::lock_guard lock(mutex);
    if (Find(direction, name) == nullptr) {
        devices[direction].push_back(
            {{name, description}, std::make_shared<TestAudioLine>(direction)});
    }
}

void TestAudioSystem::RefuseFormat(AudioDirection direction, const std::string& name,
                                   const AudioDeviceFormat& format) {
    std::lock_guard lock(mutex);
    if (Entry* e = Find(direction, name)) {
        std::lock_guard lineLock(e->line->mutex);
        e->line->refused.push_back(format);
    }
}

void TestAudioSystem::SetBusy(AudioDirection direction, const std::string& name, bool busy) {
    std::lock_guard lock(mutex);
    if (Entry* e = Find(direction, name)) {
        std::lock_guard lineLock(e->line->mutex);
        e->line->busy = busy;
    }
}

void TestAudioSystem::SetHasMixer(bool value) {
    std::lock_guard lock(mutex);
    hasMixer = value;
}

std::shared_ptr<TestAudioLine> TestAudioSystem::Line(AudioDirection direction,
                                                     const std::string& name) {
    std::lock_guard lock(mutex);
    Entry* e = Find(direction, name);
    return e != nullptr ? e->line : nullptr;
}

std::vector<uint16_t> TestAudioSystem::MixerVolumes() const {
    std::lock_guard lock(mixerLog->mutex);
    return mixerLog->volumes;
}
