#include "Engine/Audio/PlayStream.h"

#include <algorithm>
#include <cstring>

PlayStream::PlayStream(SoundStream* source_)
    : source(source_),
      chunkFrames(std::max<uint32_t>(source_->GetFormat().SecondsToFrames(0.05), 1)),
      frameBytes(source_->GetFormat().GetBlockAlign()),
      position(source_->GetPosition()) {
    format = source->GetFormat();
    monoFormat = format;
    monoFormat.SetChannels(1);
    length = source->GetLength();
    readable = true;
}

double PlayStream::CurrentRatio() const {
    if (rate != 1.0 && framesIn > 0 && framesOut > 0) {
        return static_cast<double>(framesOut) / static_cast<double>(framesIn);
    }
    return 1.0;
}

bool PlayStream::BuildConverter() {
    const bool stereo = format.GetChannels() > 1;
    uint32_t monoMax = chunkFrames, outMax = 0, upMax = 0;
    if (stereo) {
        downMix.SetLeftGain(0.5);
        downMix.SetRightGain(0.5);
        if (!downMix.Prepare(format, monoFormat, chunkFrames, monoMax)) {
            return false;
        }
    }
    picola.SetRatio(rate);
    if (!picola.Prepare(monoFormat, monoFormat, monoMax, outMax)) {
        return false;
    }
    upMax = outMax;
    if (stereo) {
        upMix.SetLeftGain(1.0);
        upMix.SetRightGain(1.0);
        if (!upMix.Prepare(monoFormat, format, outMax, upMax)) {
            return false;
        }
    }
    input.resize(size_t{chunkFrames} * frameBytes);
    mono.resize(size_t{monoMax} * 2);
    stretched.resize(size_t{outMax} * 2);
    converted.resize(size_t{upMax} * frameBytes);
    converting = true;
    return true;
}

bool PlayStream::ConvertChunk(const uint8_t* in, uint32_t frames, bool finish, uint32_t& produced) {
    const bool stereo = format.GetChannels() > 1;
    uint32_t monoFrames = frames;
    const uint8_t* monoIn = in;
    if (stereo && !finish) {
        if (!downMix.Convert(in, frames, mono.data(), monoFrames)) {
            return false;
        }
        monoIn = mono.data();
    }
    uint32_t out = 0;
    const bool ok = finish ? picola.Finish(stretched.data(), out)
                           : picola.Convert(monoIn, monoFrames, stretched.data(), out);
    if (!ok) {
        return false;
    }
    if (stereo) {
        return upMix.Convert(stretched.data(), out, converted.data(), produced);
    }
    std::memcpy(converted.data(), stretched.data(), size_t{out} * 2);
    produced = out;
    return true;
}

void PlayStream::FinishIntoOverflow() {
    uint32_t produced = 0;
    while (ConvertChunk(nullptr, 0, true, produced) && produced > 0) {
        overflow.Append(converted.data(), size_t{produced} * frameBytes);
        framesOut += produced;
    }
}

void PlayStream::RecordStretch() {
    // Input the conversion took but has not answered yet stays with the
    // next stretch, which will play it.
    if (framesOut > 0) {
        history.emplace_back(framesOut, CurrentRatio());
        framesIn = 0;
        framesOut = 0;
    }
}

bool PlayStream::SetRate(double newRate) {
    std::lock_guard guard(lock);
    if (!(newRate > 0)) {
        return false;
    }
    newRate = std::clamp(newRate, PicolaConvert::kMinRatio, PicolaConvert::kMaxRatio);
    if (newRate == rate) {
        return true;
    }
    if (newRate == 1.0 && converting) {
        // What the conversion still holds is played before the plain sound;
        // its frames belong to the stretch that ends here, so they are
        // counted before the stretch is recorded.
        FinishIntoOverflow();
    }
    RecordStretch();
    if (newRate == 1.0) {
        converting = false;
        rate = newRate;
        return true;
    }
    rate = newRate;
    if (converting) {
        picola.SetRatio(rate);  // the running conversion keeps what it holds
        return true;
    }
    return BuildConverter();
}

bool PlayStream::Read(void* buffer, uint32_t frames, int32_t* framesRead) {
    std::lock_guard guard(lock);
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t delivered = static_cast<uint32_t>(overflow.Read(out, size_t{frames} * frameBytes) /
                                               std::max<uint32_t>(frameBytes, 1));
    overflow.Compact();
    if (!converting) {
        if (delivered < frames) {
            int32_t got = 0;
            if (!source->Read(out + size_t{delivered} * frameBytes, frames - delivered, &got)) {
                return false;
            }
            const uint32_t plain = static_cast<uint32_t>(std::max(got, 0));
            delivered += plain;
            // Counted here too, so a later rate change records this stretch.
            framesIn += plain;
            framesOut += plain;
        }
    } else {
        while (delivered < frames) {
            int32_t got = 0;
            if (!source->Read(input.data(), chunkFrames, &got)) {
                return false;
            }
            uint32_t produced = 0;
            const bool finish = got <= 0;
            if (!ConvertChunk(input.data(), static_cast<uint32_t>(std::max(got, 0)), finish,
                              produced)) {
                return false;
            }
            framesIn += static_cast<uint32_t>(std::max(got, 0));
            framesOut += produced;
            const uint32_t used = std::min(produced, frames - delivered);
            std::memcpy(out + size_t{delivered} * frameBytes, converted.data(),
                        size_t{used} * frameBytes);
            delivered += used;
            if (produced > used) {
                overflow.Append(converted.data() + size_t{used} * frameBytes,
                                size_t{produced - used} * frameBytes);
            }
            if (finish && produced == 0) {
                break;  // the end of the sound
            }
        }
    }
    position += delivered;
    Report(framesRead, delivered);
    return true;
}

uint32_t PlayStream::MapPosition(uint32_t outputFrames) {
    std::lock_guard guard(lock);
    double source = 0;
    uint64_t remaining = outputFrames;
    for (const auto& [frames, ratio] : history) {
        const uint64_t c = std::min<uint64_t>(frames, remaining);
        source += static_cast<double>(c) / ratio;
        remaining -= c;
    }
    source += static_cast<double>(remaining) / CurrentRatio();
    return static_cast<uint32_t>(source + 0.5);
}
