#include "Platform/Audio/AlsaAudio.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// alsa-lib reports its own errors on stderr; ours reach the caller through
// LastError instead.
void QuietAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

snd_pcm_stream_t StreamOf(AudioDirection direction) {
    return direction == AudioDirection::Playback ? SND_PCM_STREAM_PLAYBACK : SND_PCM_STREAM_CAPTURE;
}

snd_pcm_format_t AlsaFormat(AudioSampleFormat sample) {
    switch (sample) {
        case AudioSampleFormat::S8:
            return SND_PCM_FORMAT_S8;
        case AudioSampleFormat::U8:
            return SND_PCM_FORMAT_U8;
        case AudioSampleFormat::S16LE:
            return SND_PCM_FORMAT_S16_LE;
        case AudioSampleFormat::S24LE3:
            return SND_PCM_FORMAT_S24_3LE;
        case AudioSampleFormat::S32LE:
            return SND_PCM_FORMAT_S32_LE;
        case AudioSampleFormat::FloatLE:
            return SND_PCM_FORMAT_FLOAT_LE;
        case AudioSampleFormat::MuLaw:
            return SND_PCM_FORMAT_MU_LAW;
        case AudioSampleFormat::ALaw:
            return SND_PCM_FORMAT_A_LAW;
        case AudioSampleFormat::Unknown:
            break;
    }
    return SND_PCM_FORMAT_UNKNOWN;
}

// The codings a PCM may be opened with for a requested one: capture of
// 16-bit sound also takes the wider codings and converts them.
std::vector<AudioSampleFormat> Candidates(AudioDirection direction, AudioSampleFormat wanted) {
    if (direction == AudioDirection::Capture && wanted == AudioSampleFormat::S16LE) {
        return {AudioSampleFormat::S16LE, AudioSampleFormat::S32LE, AudioSampleFormat::S24LE3,
                AudioSampleFormat::FloatLE};
    }
    return {wanted};
}

// Whether the PCM's hardware parameters allow the format with `sample`.
bool Allows(snd_pcm_t* pcm, snd_pcm_hw_params_t* hw, const AudioDeviceFormat& format,
            AudioSampleFormat sample) {
    return snd_pcm_hw_params_any(pcm, hw) >= 0 &&
           snd_pcm_hw_params_test_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) == 0 &&
           snd_pcm_hw_params_test_format(pcm, hw, AlsaFormat(sample)) == 0 &&
           snd_pcm_hw_params_test_channels(pcm, hw, format.channels) == 0 &&
           snd_pcm_hw_params_test_rate(pcm, hw, format.samplingRate, 0) == 0;
}

class HwParams {
public:
    HwParams() { snd_pcm_hw_params_malloc(&params); }
    ~HwParams() { snd_pcm_hw_params_free(params); }
    HwParams(const HwParams&) = delete;
    HwParams& operator=(const HwParams&) = delete;
    snd_pcm_hw_params_t* get() { return params; }

private:
    snd_pcm_hw_params_t* params = nullptr;
};

class AlsaCaptureMixer : public CaptureMixer {
public:
    AlsaCaptureMixer(snd_mixer_t* mixer_, snd_mixer_elem_t* elem_, std::string line_)
        : mixer(mixer_), elem(elem_), line(std::move(line_)) {}
    ~AlsaCaptureMixer() override { snd_mixer_close(mixer); }
    AlsaCaptureMixer(const AlsaCaptureMixer&) = delete;
    AlsaCaptureMixer& operator=(const AlsaCaptureMixer&) = delete;

    std::string LineName() const override { return line; }
    bool SetVolume(uint16_t value) override {
        long minimum = 0;
        long maximum = 0;
        if (snd_mixer_selem_get_capture_volume_range(elem, &minimum, &maximum) < 0) {
            return false;
        }
        return snd_mixer_selem_set_capture_volume_all(
                   elem, ScaleCaptureVolume(value, minimum, maximum)) >= 0;
    }

private:
    snd_mixer_t* mixer;
    snd_mixer_elem_t* elem;
    std::string line;
};

// The mixer device that goes with a PCM: its card's, or the default one.
std::string MixerNameFor(const std::string& pcmName) {
    snd_pcm_t* pcm = nullptr;
    int card = -1;
    if (snd_pcm_open(&pcm, pcmName.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK) == 0) {
        snd_pcm_info_t* info = nullptr;
        if (snd_pcm_info_malloc(&info) == 0) {
            if (snd_pcm_info(pcm, info) == 0) {
                card = snd_pcm_info_get_card(info);
            }
            snd_pcm_info_free(info);
        }
        snd_pcm_close(pcm);
    }
    return card >= 0 ? "hw:" + std::to_string(card) : std::string("default");
}

}  // namespace

// ---------------------------------------------------------------- helpers

int ChooseCaptureElement(const std::vector<CaptureElementInfo>& elements) {
    for (size_t i = 0; i < elements.size(); ++i) {
        const auto& e = elements[i];
        if (e.hasCaptureVolume && e.hasCaptureSwitch && e.captureSwitchOn) {
            return static_cast<int>(i);
        }
    }
    for (size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].hasCaptureVolume && elements[i].name == "Capture") {
            return static_cast<int>(i);
        }
    }
    return -1;
}

long ScaleCaptureVolume(uint16_t value, long minimum, long maximum) {
    if (maximum <= minimum) {
        return minimum;
    }
    const long double span = static_cast<long double>(maximum) - minimum;
    return minimum + static_cast<long>(span * value / 65535.0L);
}

void ConvertToS16(AudioSampleFormat from, const uint8_t* in, size_t samples, int16_t* out) {
    for (size_t i = 0; i < samples; ++i) {
        switch (from) {
            case AudioSampleFormat::S16LE:
                out[i] = static_cast<int16_t>(in[2 * i] | (in[2 * i + 1] << 8));
                break;
            case AudioSampleFormat::S24LE3:
                out[i] = static_cast<int16_t>(in[3 * i + 1] | (in[3 * i + 2] << 8));
                break;
            case AudioSampleFormat::S32LE:
                out[i] = static_cast<int16_t>(in[4 * i + 2] | (in[4 * i + 3] << 8));
                break;
            case AudioSampleFormat::FloatLE: {
                float x = 0;
                std::memcpy(&x, in + 4 * i, 4);
                const double scaled = std::isnan(x) ? 0.0 : std::nearbyint(x * 32768.0);
                out[i] = static_cast<int16_t>(std::clamp(scaled, -32768.0, 32767.0));
                break;
            }
            default:
                out[i] = 0;
                break;
        }
    }
}

// ---------------------------------------------------------------- system

AlsaAudioSystem::AlsaAudioSystem() {
    snd_lib_error_set_handler(QuietAlsaErrors);
}

std::vector<AudioDeviceInfo> AlsaAudioSystem::ListDevices(AudioDirection direction) {
    std::vector<AudioDeviceInfo> list{{kDefaultAudioDevice, ""}};
    void** hints = nullptr;
    if (snd_device_name_hint(-1, "pcm", &hints) < 0) {
        return list;
    }
    const char* unwanted = direction == AudioDirection::Playback ? "Input" : "Output";
    for (void** h = hints; *h != nullptr; ++h) {
        char* name = snd_device_name_get_hint(*h, "NAME");
        char* desc = snd_device_name_get_hint(*h, "DESC");
        char* ioid = snd_device_name_get_hint(*h, "IOID");
        const bool wanted =
            name != nullptr && (ioid == nullptr || std::strcmp(ioid, unwanted) != 0);
        if (wanted) {
            std::string description = desc != nullptr ? desc : "";
            std::replace(description.begin(), description.end(), '\n', ' ');
            if (std::strcmp(name, kDefaultAudioDevice) == 0) {
                list.front().description = description;
            } else {
                list.push_back({name, description});
            }
        }
        free(name);
        free(desc);
        free(ioid);
    }
    snd_device_name_free_hint(hints);
    return list;
}

AudioFormatSupport AlsaAudioSystem::QueryFormat(AudioDirection direction, const std::string& name,
                                                const AudioDeviceFormat& format) {
    if (!format.IsValid()) {
        return AudioFormatSupport::Refused;
    }
    snd_pcm_t* pcm = nullptr;
    const int err = snd_pcm_open(&pcm, name.c_str(), StreamOf(direction), SND_PCM_NONBLOCK);
    if (err == -EBUSY || err == -EAGAIN) {
        return AudioFormatSupport::Unknown;
    }
    if (err < 0) {
        return AudioFormatSupport::Refused;
    }
    HwParams hw;
    bool allowed = false;
    for (AudioSampleFormat sample : Candidates(direction, format.sample)) {
        allowed = allowed || Allows(pcm, hw.get(), format, sample);
    }
    snd_pcm_close(pcm);
    return allowed ? AudioFormatSupport::Supported : AudioFormatSupport::Refused;
}

std::unique_ptr<AudioDevice> AlsaAudioSystem::CreateDevice(AudioDirection direction,
                                                           const std::string& name) {
    return std::make_unique<AlsaAudioDevice>(direction, name);
}

std::unique_ptr<CaptureMixer> AlsaAudioSystem::OpenCaptureMixer(const std::string& name) {
    const std::string mixerName = MixerNameFor(name);
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0) {
        return nullptr;
    }
    if (snd_mixer_attach(mixer, mixerName.c_str()) < 0 ||
        snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 || snd_mixer_load(mixer) < 0) {
        snd_mixer_close(mixer);
        return nullptr;
    }
    std::vector<CaptureElementInfo> infos;
    std::vector<snd_mixer_elem_t*> elems;
    for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer); e != nullptr;
         e = snd_mixer_elem_next(e)) {
        CaptureElementInfo info;
        info.name = snd_mixer_selem_get_name(e);
        info.hasCaptureVolume = snd_mixer_selem_has_capture_volume(e) != 0;
        info.hasCaptureSwitch = snd_mixer_selem_has_capture_switch(e) != 0;
        int on = 0;
        info.captureSwitchOn =
            info.hasCaptureSwitch &&
            snd_mixer_selem_get_capture_switch(e, SND_MIXER_SCHN_FRONT_LEFT, &on) >= 0 && on != 0;
        infos.push_back(info);
        elems.push_back(e);
    }
    const int chosen = ChooseCaptureElement(infos);
    if (chosen < 0) {
        snd_mixer_close(mixer);
        return nullptr;
    }
    return std::make_unique<AlsaCaptureMixer>(mixer, elems[chosen], infos[chosen].name);
}

// ---------------------------------------------------------------- device

AlsaAudioDevice::AlsaAudioDevice(AudioDirection direction_, std::string name_)
    : direction(direction_), name(std::move(name_)) {}

AlsaAudioDevice::~AlsaAudioDevice() {
    Close();
}

void AlsaAudioDevice::SetError(const char* what, int err) {
    lastError = std::string(what) + " (" + name + "): " + snd_strerror(err);
}

bool AlsaAudioDevice::Open(const AudioDeviceFormat& format_, uint32_t bufferFrames_,
                           uint32_t bufferCount_) {
    Close();
    std::lock_guard lock(mutex);
    if (!format_.IsValid() || bufferFrames_ == 0 || bufferCount_ == 0) {
        lastError = "invalid format or buffer size";
        return false;
    }
    int err = snd_pcm_open(&pcm, name.c_str(), StreamOf(direction), SND_PCM_NONBLOCK);
    if (err < 0) {
        pcm = nullptr;
        SetError("cannot open", err);
        return false;
    }
    auto fail = [this](const char* what, int code) {
        SetError(what, code);
        snd_pcm_close(pcm);
        pcm = nullptr;
        return false;
    };

    HwParams hw;
    native = AudioSampleFormat::Unknown;
    for (AudioSampleFormat sample : Candidates(direction, format_.sample)) {
        if (Allows(pcm, hw.get(), format_, sample)) {
            native = sample;
            break;
        }
    }
    if (native == AudioSampleFormat::Unknown) {
        return fail("format refused", -EINVAL);
    }
    snd_pcm_hw_params_any(pcm, hw.get());
    snd_pcm_uframes_t period = bufferFrames_;
    snd_pcm_uframes_t ring = static_cast<snd_pcm_uframes_t>(bufferFrames_) * bufferCount_;
    int dir = 0;
    if ((err = snd_pcm_hw_params_set_access(pcm, hw.get(), SND_PCM_ACCESS_RW_INTERLEAVED)) < 0 ||
        (err = snd_pcm_hw_params_set_format(pcm, hw.get(), AlsaFormat(native))) < 0 ||
        (err = snd_pcm_hw_params_set_channels(pcm, hw.get(), format_.channels)) < 0 ||
        (err = snd_pcm_hw_params_set_rate(pcm, hw.get(), format_.samplingRate, 0)) < 0) {
        return fail("cannot set the format", err);
    }
    // One buffer per period and the ring as the PCM's buffer, as near as
    // the device allows; nothing below depends on an exact fit.
    snd_pcm_hw_params_set_period_size_near(pcm, hw.get(), &period, &dir);
    snd_pcm_hw_params_set_buffer_size_near(pcm, hw.get(), &ring);
    if ((err = snd_pcm_hw_params(pcm, hw.get())) < 0) {
        return fail("cannot set the hardware parameters", err);
    }
    snd_pcm_hw_params_get_buffer_size(hw.get(), &ring);
    ringFrames = ring;

    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    snd_pcm_sw_params_current(pcm, sw);
    snd_pcm_sw_params_set_avail_min(pcm, sw, std::min<snd_pcm_uframes_t>(bufferFrames_, ring));
    if (direction == AudioDirection::Playback) {
        // Playback starts when the ring is full, or when the caller waits
        // with less queued.
        snd_pcm_sw_params_set_start_threshold(pcm, sw, ring);
    }
    if ((err = snd_pcm_sw_params(pcm, sw)) < 0 || (err = snd_pcm_prepare(pcm)) < 0) {
        return fail("cannot set the software parameters", err);
    }
    wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd < 0) {
        return fail("cannot create the wake-up descriptor", -errno);
    }
    format = format_;
    bufferFrames = bufferFrames_;
    bufferCount = bufferCount_;
    pending.clear();
    framesWritten = 0;
    framesDone = 0;
    failed = false;
    interrupted = false;
    nativeChunk.assign(static_cast<size_t>(bufferFrames) * SampleBytes(native) * format.channels,
                       0);
    return true;
}

void AlsaAudioDevice::Close() {
    StopPump();
    std::lock_guard lock(mutex);
    if (pcm != nullptr) {
        snd_pcm_drop(pcm);
        snd_pcm_close(pcm);
        pcm = nullptr;
    }
    if (wakeFd >= 0) {
        close(wakeFd);
        wakeFd = -1;
    }
    pending.clear();
    capturing = false;
    changed.notify_all();
}

bool AlsaAudioDevice::IsOpen() const {
    std::lock_guard lock(mutex);
    return pcm != nullptr;
}

void AlsaAudioDevice::Sleep(int milliseconds) {
    pollfd fd{wakeFd, POLLIN, 0};
    poll(&fd, 1, milliseconds);
}

void AlsaAudioDevice::Interrupt() {
    interrupted = true;
    std::lock_guard lock(mutex);
    if (wakeFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(wakeFd, &one, sizeof one);
    }
    changed.notify_all();
}

bool AlsaAudioDevice::Queue(void* data, uint32_t bytes) {
    std::unique_lock lock(mutex);
    const uint32_t frameBytes = format.BytesPerFrame();
    if (pcm == nullptr || failed || interrupted || bytes == 0 || frameBytes == 0 ||
        bytes % frameBytes != 0 || pending.size() >= bufferCount) {
        lastError = "cannot queue the buffer (" + name + ")";
        return false;
    }
    if (direction == AudioDirection::Capture) {
        pending.push_back({static_cast<uint8_t*>(data), bytes, 0, 0, false});
        changed.notify_all();
        return true;
    }
    lock.unlock();
    return PlaybackQueue(static_cast<const uint8_t*>(data), bytes / frameBytes);
}

bool AlsaAudioDevice::PlaybackQueue(const uint8_t* data, uint32_t frames) {
    std::unique_lock lock(mutex);
    const uint32_t frameBytes = format.BytesPerFrame();
    const uint32_t total = frames;
    const int napMs =
        std::clamp<int>(static_cast<int>(bufferFrames * 500ULL / format.samplingRate), 1, 50);
    while (frames > 0) {
        if (interrupted || pcm == nullptr) {
            return false;
        }
        const snd_pcm_sframes_t n = snd_pcm_writei(pcm, data, frames);
        if (n == -EAGAIN) {
            lock.unlock();
            Sleep(napMs);
            lock.lock();
            continue;
        }
        if (n == -EPIPE || n == -ESTRPIPE || n == -EINTR) {
            // An underrun (or a suspend): prepare again and go on writing.
            const int err = snd_pcm_recover(pcm, static_cast<int>(n), 1);
            if (err < 0) {
                SetError("cannot recover from an underrun", err);
                failed = true;
                return false;
            }
            continue;
        }
        if (n < 0) {
            SetError("write failed", static_cast<int>(n));
            failed = true;
            return false;
        }
        data += static_cast<size_t>(n) * frameBytes;
        frames -= static_cast<uint32_t>(n);
        framesWritten += static_cast<uint64_t>(n);
    }
    pending.push_back({nullptr, total * frameBytes, total * frameBytes, framesWritten, false});
    return true;
}

uint64_t AlsaAudioDevice::HardwareFramesLocked() {
    const snd_pcm_sframes_t avail = snd_pcm_avail(pcm);
    if (avail == -EPIPE) {
        return framesWritten;  // an underrun: everything written was used up
    }
    if (avail < 0) {
        const int err = snd_pcm_recover(pcm, static_cast<int>(avail), 1);
        if (err < 0) {
            SetError("device failed", err);
            failed = true;
        }
        return framesWritten;
    }
    const uint64_t inRing = ringFrames > static_cast<uint64_t>(avail) ? ringFrames - avail : 0;
    return framesWritten > inRing ? framesWritten - inRing : 0;
}

AudioWaitResult AlsaAudioDevice::WaitForBuffer(uint32_t* bytes) {
    return direction == AudioDirection::Playback ? PlaybackWait(bytes) : CaptureWait(bytes);
}

AudioWaitResult AlsaAudioDevice::PlaybackWait(uint32_t* bytes) {
    std::unique_lock lock(mutex);
    for (;;) {
        if (interrupted) {
            return AudioWaitResult::Interrupted;
        }
        if (pcm == nullptr || failed) {
            return AudioWaitResult::Failed;
        }
        if (pending.empty()) {
            return AudioWaitResult::Idle;
        }
        if (snd_pcm_state(pcm) == SND_PCM_STATE_PREPARED && framesWritten > 0) {
            // Less than a full ring is queued and the caller has nothing
            // more for now: start playing what there is.
            const int err = snd_pcm_start(pcm);
            if (err < 0) {
                SetError("cannot start", err);
                failed = true;
                continue;
            }
        }
        const uint64_t played = HardwareFramesLocked();
        const Pending front = pending.front();
        if (front.endFrame <= played) {
            pending.pop_front();
            if (bytes != nullptr) {
                *bytes = front.bytes;
            }
            return AudioWaitResult::Done;
        }
        const uint64_t ms = (front.endFrame - played) * 1000 / format.samplingRate + 1;
        lock.unlock();
        Sleep(static_cast<int>(std::min<uint64_t>(ms, 50)));
        lock.lock();
    }
}

bool AlsaAudioDevice::GetPosition(uint64_t* frames) {
    std::lock_guard lock(mutex);
    if (pcm == nullptr) {
        return false;
    }
    if (direction == AudioDirection::Capture) {
        // Recorded so far: what reached the buffers plus what waits in
        // the PCM to be read.
        uint64_t waiting = 0;
        if (capturing) {
            const snd_pcm_sframes_t avail = snd_pcm_avail(pcm);
            waiting = avail > 0 ? static_cast<uint64_t>(avail) : 0;
        }
        *frames = framesDone + waiting;
        return true;
    }
    snd_pcm_sframes_t delay = 0;
    const int err = snd_pcm_delay(pcm, &delay);
    if (err == -EPIPE) {
        *frames = framesWritten;
        return true;
    }
    if (err < 0) {
        SetError("cannot read the position", err);
        return false;
    }
    const uint64_t queued = std::clamp<snd_pcm_sframes_t>(delay, 0, framesWritten);
    *frames = framesWritten - queued;
    return true;
}

void AlsaAudioDevice::Reset() {
    StopPump();
    std::lock_guard lock(mutex);
    if (pcm != nullptr) {
        snd_pcm_drop(pcm);
        snd_pcm_prepare(pcm);
    }
    pending.clear();
    framesWritten = 0;
    framesDone = 0;
    failed = false;
    capturing = false;
    interrupted = false;
    if (wakeFd >= 0) {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = read(wakeFd, &count, sizeof count);
    }
    changed.notify_all();
}

bool AlsaAudioDevice::Drain() {
    std::unique_lock lock(mutex);
    if (pcm == nullptr || failed) {
        return false;
    }
    if (direction != AudioDirection::Playback || framesWritten == 0) {
        return true;
    }
    if (snd_pcm_state(pcm) == SND_PCM_STATE_PREPARED) {
        snd_pcm_start(pcm);
    }
    const int err = snd_pcm_drain(pcm);
    if (err < 0 && err != -EAGAIN && err != -EPIPE) {
        SetError("drain failed", err);
        return false;
    }
    while (snd_pcm_state(pcm) == SND_PCM_STATE_DRAINING) {
        if (interrupted) {
            snd_pcm_drop(pcm);
            return false;
        }
        lock.unlock();
        Sleep(5);
        lock.lock();
        if (pcm == nullptr) {
            return false;
        }
    }
    return true;
}

std::string AlsaAudioDevice::LastError() const {
    std::lock_guard lock(mutex);
    return lastError;
}

// ---------------------------------------------------------------- capture

bool AlsaAudioDevice::StartCapture() {
    std::lock_guard lock(mutex);
    if (pcm == nullptr || direction != AudioDirection::Capture || capturing) {
        return false;
    }
    const int err = snd_pcm_start(pcm);
    if (err < 0) {
        SetError("cannot start recording", err);
        return false;
    }
    pumpStop = false;
    capturing = true;
    pump = std::thread(&AlsaAudioDevice::CapturePump, this);
    return true;
}

void AlsaAudioDevice::StopPump() {
    if (!pump.joinable()) {
        return;
    }
    pumpStop = true;
    changed.notify_all();
    pump.join();
}

void AlsaAudioDevice::StopCapture() {
    StopPump();
    std::lock_guard lock(mutex);
    if (pcm == nullptr) {
        return;
    }
    // What the device recorded up to now is read in before it stops, as
    // far as the queued buffers hold it.
    const snd_pcm_sframes_t avail = snd_pcm_avail(pcm);
    uint64_t left = avail > 0 ? static_cast<uint64_t>(avail) : 0;
    while (left > 0 && !failed) {
        const uint64_t before = framesDone;
        if (!PumpOnce(true) || framesDone == before) {
            break;
        }
        left -= std::min(left, framesDone - before);
    }
    snd_pcm_drop(pcm);
    capturing = false;
    for (auto& p : pending) {
        p.done = true;
    }
    changed.notify_all();
}

// Reads once from the PCM into the first buffer with room; the mutex is
// held. False when nothing could be read now (or on failure).
bool AlsaAudioDevice::PumpOnce(bool draining) {
    auto it =
        std::find_if(pending.begin(), pending.end(), [](const Pending& p) { return !p.done; });
    if (it == pending.end()) {
        return false;
    }
    const uint32_t frameBytes = format.BytesPerFrame();
    const snd_pcm_uframes_t room =
        std::min<snd_pcm_uframes_t>((it->bytes - it->filled) / frameBytes, bufferFrames);
    snd_pcm_sframes_t n = 0;
    if (native == format.sample) {
        n = snd_pcm_readi(pcm, it->data + it->filled, room);
    } else {
        n = snd_pcm_readi(pcm, nativeChunk.data(), room);
        if (n > 0) {
            ConvertToS16(native, nativeChunk.data(), static_cast<size_t>(n) * format.channels,
                         reinterpret_cast<int16_t*>(it->data + it->filled));
        }
    }
    if (n == -EAGAIN || (draining && n == -EPIPE)) {
        return false;
    }
    if (n < 0) {
        // An overrun: sound was lost because no buffer was free in time.
        SetError(n == -EPIPE ? "overrun, sound was lost" : "read failed", static_cast<int>(n));
        failed = true;
        // What the buffers hold comes back, so nothing recorded before the
        // failure is lost.
        for (auto& p : pending) {
            p.done = true;
        }
        changed.notify_all();
        return false;
    }
    it->filled += static_cast<uint32_t>(n) * frameBytes;
    it->done = it->filled == it->bytes;
    framesDone += static_cast<uint64_t>(n);
    changed.notify_all();
    return n > 0;
}

void AlsaAudioDevice::CapturePump() {
    const auto nap = std::chrono::milliseconds(
        std::clamp<int>(static_cast<int>(bufferFrames * 250ULL / format.samplingRate), 1, 20));
    std::unique_lock lock(mutex);
    while (!pumpStop && !failed) {
        if (!PumpOnce(false)) {
            // Nothing to read yet, or no buffer to read into: the PCM keeps
            // recording meanwhile and overruns if no buffer comes back.
            changed.wait_for(lock, nap);
        }
    }
}

AudioWaitResult AlsaAudioDevice::CaptureWait(uint32_t* bytes) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] {
        return interrupted || pcm == nullptr || failed || pending.empty() || pending.front().done;
    });
    if (interrupted) {
        return AudioWaitResult::Interrupted;
    }
    if (!pending.empty() && pending.front().done) {
        if (bytes != nullptr) {
            *bytes = pending.front().filled;
        }
        pending.pop_front();
        return AudioWaitResult::Done;
    }
    return pending.empty() && !failed ? AudioWaitResult::Idle : AudioWaitResult::Failed;
}
