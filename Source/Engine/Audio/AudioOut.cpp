#include "Engine/Audio/AudioOut.h"

#include <algorithm>
#include <cstring>

AudioOut::AudioOut(const SoundFormat& format_, const AudioOutDevice& device_)
    : format(format_), deviceEntry(device_) {}

AudioOut::~AudioOut() {
    Close();
}

bool AudioOut::Open(uint32_t bufferBytes_, uint32_t bufferCount_) {
    Close();
    std::lock_guard guard(lock);
    const AudioDeviceFormat deviceFormat = ToDeviceFormat(format);
    if (format.GetByteOrder() != ByteOrder::LittleEndian || !deviceFormat.IsValid() ||
        format.GetBlockAlign() == 0 || bufferCount_ == 0) {
        lastError = "the format cannot be played";
        return false;
    }
    uint64_t bytes = bufferBytes_ != 0 ? bufferBytes_ : format.SecondsToBytes(1.0);
    bytes -= bytes % format.GetBlockAlign();
    if (bytes == 0 || bytes > UINT32_MAX) {
        lastError = "the buffer size is out of range";
        return false;
    }
    auto opened =
        deviceEntry.GetSystem().CreateDevice(AudioDirection::Playback, deviceEntry.GetName());
    const uint32_t frames = static_cast<uint32_t>(bytes / format.GetBlockAlign());
    if (opened == nullptr || !opened->Open(deviceFormat, frames, bufferCount_)) {
        lastError = opened != nullptr ? opened->LastError() : "no such device";
        return false;
    }
    device = std::move(opened);
    bufferBytes = static_cast<uint32_t>(bytes);
    bufferCount = bufferCount_;
    buffers.assign(bufferCount, std::vector<uint8_t>(bufferBytes));
    ringSlots.assign(bufferCount, Slot{});
    return true;
}

void AudioOut::Close() {
    Stop();
    if (thread.joinable() && thread.get_id() == std::this_thread::get_id()) {
        return;  // the device stays until the thread is joined from outside
    }
    JoinThread();
    std::lock_guard guard(lock);
    if (device != nullptr) {
        device->Close();
        device.reset();
    }
    buffers.clear();
    ringSlots.clear();
}

bool AudioOut::Start(SoundStream* stream_) {
    Stop();
    JoinThread();
    if (device == nullptr || stream_ == nullptr || !stream_->IsReadable() ||
        stream_->GetFormat() != format) {
        std::lock_guard guard(lock);
        lastError = "the stream cannot be played on this device";
        return false;
    }
    {
        std::lock_guard guard(lock);
        device->Reset();
        framesQueued = 0;
        endPosition = 0;
        endPositionSet = false;
    }
    stream = stream_;
    stopRequested = false;
    playing = true;
    thread = std::thread(&AudioOut::PlaybackThread, this);
    return true;
}

void AudioOut::Stop() {
    if (!thread.joinable()) {
        return;
    }
    // Wakes the thread first, even from a device call that waits for room,
    // so that the lock below is never held up by a device that stalls.
    stopRequested = true;
    device->Interrupt();
    {
        std::lock_guard guard(lock);
        if (playing) {
            endPosition = PositionLocked();
            endPositionSet = true;
            framesQueued = 0;
            playing = false;
        }
    }
    if (thread.get_id() == std::this_thread::get_id()) {
        return;  // an observer on the playback thread; joined later
    }
    JoinThread();
}

void AudioOut::JoinThread() {
    if (!thread.joinable() || thread.get_id() == std::this_thread::get_id()) {
        return;
    }
    thread.join();
    std::lock_guard guard(lock);
    if (device != nullptr) {
        device->Reset();
    }
    stream = nullptr;
}

uint32_t AudioOut::GetPosition() {
    std::lock_guard guard(lock);
    return playing ? PositionLocked() : 0;
}

uint32_t AudioOut::PositionLocked() {
    uint64_t played = 0;
    if (device == nullptr || !device->GetPosition(&played)) {
        return 0;
    }
    return static_cast<uint32_t>(std::min<uint64_t>(played, framesQueued));
}

std::string AudioOut::LastError() const {
    std::lock_guard guard(lock);
    return lastError;
}

void AudioOut::Fire(int32_t event, uint32_t value) {
    AudioCallbackParams params{event, value};
    callbacks.Fire(params);
}

// Reads the next part of the stream into buffer `index`; at the end of the
// stream the buffer becomes the final one of a single silent frame.
bool AudioOut::Fill(uint32_t index) {
    Slot& slot = ringSlots[index];
    uint8_t* data = buffers[index].data();
    const uint32_t frameBytes = format.GetBlockAlign();
    int32_t got = 0;
    if (!stream->Read(data, bufferBytes / frameBytes, &got) || got < 0) {
        std::lock_guard guard(lock);
        lastError = "the sound could not be read";
        return false;
    }
    slot = Slot{};
    slot.filled = true;
    if (got > 0) {
        slot.frames = static_cast<uint32_t>(got);
        slot.bytes = slot.frames * frameBytes;
        std::lock_guard guard(lock);
        framesQueued += slot.frames;
    } else {
        // Silence is zero bytes in every coding the devices take as signed
        // linear; unsigned 8-bit silence is 128.
        const uint8_t silence = format.GetEncoding() == SoundEncoding::UnsignedPCM ? 0x80 : 0x00;
        std::memset(data, silence, frameBytes);
        slot.bytes = frameBytes;
        slot.final = true;
    }
    return true;
}

bool AudioOut::QueueSlot(uint32_t index) {
    std::lock_guard guard(lock);
    if (!device->Queue(buffers[index].data(), ringSlots[index].bytes)) {
        lastError = device->LastError();
        return false;
    }
    return true;
}

void AudioOut::PlaybackThread() {
    Fire(AudioCallbackParams::Started, 0);
    bool ended = false;
    bool failed = false;
    for (uint32_t i = 0; i < bufferCount && !failed; ++i) {
        ringSlots[i] = Slot{};
        if (!ended) {
            failed = !Fill(i);
            ended = ringSlots[i].final;
        }
    }
    for (uint32_t i = 0; i < bufferCount && !failed && playing && ringSlots[i].filled; ++i) {
        failed = !QueueSlot(i) && !stopRequested;
    }

    uint32_t played = 0;
    bool finished = false;  // the final buffer has been played
    for (uint32_t i = 0; !failed && playing && !stopRequested;) {
        const AudioWaitResult r = device->WaitForBuffer(nullptr);
        if (!playing || stopRequested || r == AudioWaitResult::Interrupted) {
            break;
        }
        if (r != AudioWaitResult::Done) {
            std::lock_guard guard(lock);
            lastError = device->LastError();
            failed = true;
            break;
        }
        played += ringSlots[i].frames;
        Fire(AudioCallbackParams::BufferDone, played);
        const bool wasFinal = ringSlots[i].final;
        ringSlots[i] = Slot{};
        if (wasFinal) {
            finished = true;
            break;
        }
        if (!ended) {
            if (!Fill(i)) {
                failed = true;
                break;
            }
            ended = ringSlots[i].final;
            if (!QueueSlot(i)) {
                failed = !stopRequested;
                break;
            }
        }
        i = (i + 1) % bufferCount;
    }

    if (failed) {
        playing = false;
        {
            std::lock_guard guard(lock);
            device->Reset();
        }
        Fire(AudioCallbackParams::Failed, 0);
        return;
    }
    if (finished) {
        device->Drain();  // what the device still holds is heard to the end
    }
    uint32_t end = 0;
    {
        std::lock_guard guard(lock);
        playing = false;
        if (!endPositionSet) {
            // Never past the sound: the silent end frame is not counted.
            endPosition = PositionLocked();
            endPositionSet = true;
        }
        end = endPosition;
        device->Reset();
    }
    Fire(AudioCallbackParams::Ended, end);
}
