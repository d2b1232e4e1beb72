#include "Engine/Audio/AudioIn.h"

#include <algorithm>

AudioIn::AudioIn(const SoundFormat& format_, const AudioInDevice& device_)
    : format(format_), deviceEntry(device_) {}

AudioIn::~AudioIn() {
    Close();
}

void AudioIn::SetError(const std::string& text) {
    std::lock_guard guard(lock);
    lastError = text;
}

std::string AudioIn::LastError() const {
    std::lock_guard guard(lock);
    return lastError;
}

bool AudioIn::Open(uint32_t bufferBytes_, uint32_t bufferCount_) {
    Close();
    const AudioDeviceFormat deviceFormat = ToDeviceFormat(format);
    const uint32_t frameBytes = format.GetBlockAlign();
    if (!deviceFormat.IsValid() || frameBytes == 0 || bufferCount_ == 0) {
        SetError("the format cannot be recorded");
        return false;
    }
    const uint64_t requested = bufferBytes_ != 0 ? bufferBytes_ : format.SecondsToBytes(1.0);
    uint64_t slice = std::min<uint64_t>(format.SecondsToBytes(0.2), requested);
    slice -= slice % frameBytes;
    if (slice == 0) {
        SetError("the buffer size is below one frame");
        return false;
    }
    const uint64_t slices = std::max<uint64_t>(1, requested / slice);
    const uint64_t bytes = slices * slice;
    const uint64_t deviceBuffers = slices * bufferCount_;
    if (bytes > UINT32_MAX || deviceBuffers > UINT32_MAX) {
        SetError("the buffer size is out of range");
        return false;
    }
    auto opened =
        deviceEntry.GetSystem().CreateDevice(AudioDirection::Capture, deviceEntry.GetName());
    if (opened == nullptr || !opened->Open(deviceFormat, static_cast<uint32_t>(slice / frameBytes),
                                           static_cast<uint32_t>(deviceBuffers))) {
        SetError(opened != nullptr ? opened->LastError() : "no such device");
        return false;
    }
    std::lock_guard guard(lock);
    device = std::move(opened);
    headerBytes = static_cast<uint32_t>(slice);
    headersPerBuffer = static_cast<uint32_t>(slices);
    bufferBytes = static_cast<uint32_t>(bytes);
    bufferCount = bufferCount_;
    buffers.assign(bufferCount, std::vector<uint8_t>(bufferBytes));
    return true;
}

void AudioIn::Close() {
    Stop();
    if (thread.joinable() && thread.get_id() == std::this_thread::get_id()) {
        return;
    }
    JoinThread();
    std::lock_guard guard(lock);
    if (device != nullptr) {
        device->Close();
        device.reset();
    }
    buffers.clear();
}

bool AudioIn::Start(SoundStream* sink_) {
    Stop();
    JoinThread();
    if (device == nullptr || sink_ == nullptr || !sink_->IsWritable() ||
        sink_->GetFormat() != format) {
        SetError("the sink cannot take this recording");
        return false;
    }
    {
        std::lock_guard guard(lock);
        device->Reset();
        stopBytes = 0;
        stopKnown = false;
    }
    sink = sink_;
    recording = true;
    thread = std::thread(&AudioIn::RecordingThread, this);
    return true;
}

void AudioIn::Stop() {
    if (!thread.joinable()) {
        return;
    }
    {
        std::lock_guard guard(lock);
        if (recording) {
            recording = false;
            // The stop point: everything the device recorded up to now.
            // The device hands all of it over with the queued buffers.
            uint64_t frames = 0;
            stopKnown = device->GetPosition(&frames);
            stopBytes = stopKnown ? format.FramesToBytes(frames) : 0;
            device->StopCapture();
        }
    }
    if (thread.get_id() == std::this_thread::get_id()) {
        return;
    }
    JoinThread();
}

void AudioIn::JoinThread() {
    if (!thread.joinable() || thread.get_id() == std::this_thread::get_id()) {
        return;
    }
    thread.join();
    std::lock_guard guard(lock);
    if (device != nullptr) {
        device->Reset();
    }
    sink = nullptr;
}

void AudioIn::Fire(int32_t event, uint32_t value) {
    AudioCallbackParams params{event, value};
    callbacks.Fire(params);
}

bool AudioIn::QueueBuffer(uint32_t index) {
    for (uint32_t j = 0; j < headersPerBuffer; ++j) {
        if (!device->Queue(buffers[index].data() + static_cast<size_t>(j) * headerBytes,
                           headerBytes)) {
            lastError = device->LastError();
            return false;
        }
    }
    return true;
}

void AudioIn::RecordingThread() {
    bool failed = false;
    {
        std::lock_guard guard(lock);
        for (uint32_t i = 0; i < bufferCount && !failed; ++i) {
            failed = !QueueBuffer(i);
        }
    }
    if (!failed) {
        Fire(AudioCallbackParams::Started, 0);
        std::lock_guard guard(lock);
        // A Stop before the device started leaves nothing to record.
        failed = recording && !device->StartCapture();
        if (failed) {
            lastError = device->LastError();
        } else if (!recording) {
            device->StopCapture();
        }
    }

    const uint32_t frameBytes = format.GetBlockAlign();
    uint64_t bytesSeen = 0;    // bytes recorded into the buffers taken back so far
    uint32_t framesTotal = 0;  // frames written to the sink
    // Once the device has failed, the buffers it still returns are
    // written, none is queued again, and the recording then ends as failed.
    bool broken = false;
    for (uint32_t i = 0; !failed;) {
        // Take buffer i back, slice by slice.
        uint32_t count = 0;
        bool shortBuffer = false;
        for (uint32_t j = 0; j < headersPerBuffer; ++j) {
            uint32_t got = 0;
            const AudioWaitResult r = device->WaitForBuffer(&got);
            if (r != AudioWaitResult::Done) {
                broken = broken || r == AudioWaitResult::Failed;
                shortBuffer = true;
                break;
            }
            count += got;
            shortBuffer = shortBuffer || got < headerBytes;
        }
        bool stillRecording = false;
        uint64_t stopAt = 0;
        bool stopAtKnown = false;
        {
            std::lock_guard guard(lock);
            stillRecording = recording;
            stopAt = stopBytes;
            stopAtKnown = stopKnown;
            // A buffer comes back short while recording only when the
            // device gave up in the middle of it.
            if (shortBuffer && stillRecording && !broken) {
                broken = true;
            }
            if (broken) {
                lastError = device->LastError();
            }
        }
        // How much of it to keep. While recording, all of it: the stop
        // point, if one comes, lies at or after its end.
        uint64_t keep = count;
        bool last = shortBuffer;
        if (!stillRecording && !broken) {
            if (stopAtKnown) {
                if (bytesSeen + count >= stopAt) {
                    keep = stopAt > bytesSeen ? stopAt - bytesSeen : 0;
                    last = true;
                }
            } else if (count < bufferBytes) {
                // A stop that could not be placed keeps whole buffers only.
                keep = 0;
                last = true;
            }
        }
        keep -= keep % frameBytes;
        bytesSeen += count;

        const uint32_t frames = static_cast<uint32_t>(keep / frameBytes);
        if (frames > 0) {
            int32_t put = 0;
            if (!sink->Write(buffers[i].data(), frames, &put) || put < 0) {
                SetError("the recording could not be written");
                failed = true;
                break;
            }
            framesTotal += static_cast<uint32_t>(put);
            Fire(AudioCallbackParams::BufferDone, framesTotal);
            if (static_cast<uint32_t>(put) < frames) {
                break;  // the sink is full: its size limit was reached
            }
        }
        if (last) {
            break;
        }
        {
            std::lock_guard guard(lock);
            // Once stopped, the buffers still queued come back on their
            // own; this one is not needed again.
            if (recording && !broken && !QueueBuffer(i)) {
                broken = true;
            }
        }
        i = (i + 1) % bufferCount;
    }
    failed = failed || broken;

    recording = false;
    {
        std::lock_guard guard(lock);
        device->Reset();
    }
    if (failed) {
        Fire(AudioCallbackParams::Failed, 0);
    } else {
        Fire(AudioCallbackParams::Ended, framesTotal);
    }
}
