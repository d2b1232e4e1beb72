#include "View/WavePeakCache.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "Engine/Stream/SoundStream.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"

namespace {

constexpr uint32_t kPeaksPerStep = 128;
constexpr uint32_t kMaxBufferSamples = 4194304;

// Eight 16-bit lanes, compared at once by the vector unit.
using Lanes = int16_t __attribute__((vector_size(16)));

Lanes LoadLanes(const int16_t* samples) {
    Lanes lanes;
    std::memcpy(&lanes, samples, sizeof lanes);
    return lanes;
}

// Extremes of `frames` interleaved frames of `channels` channels (1 or 2),
// every frame examined. With two channels even lanes hold the first channel
// and odd lanes the second.
void ScanBlock(const int16_t* samples, uint32_t frames, uint32_t channels, PeakPair* out) {
    const uint32_t count = frames * channels;
    uint32_t i = 0;
    int16_t lo[8];
    int16_t hi[8];
    if (count >= 8) {
        Lanes vlo = LoadLanes(samples);
        Lanes vhi = vlo;
        for (i = 8; i + 8 <= count; i += 8) {
            const Lanes s = LoadLanes(samples + i);
            vlo = s < vlo ? s : vlo;
            vhi = s > vhi ? s : vhi;
        }
        std::memcpy(lo, &vlo, sizeof lo);
        std::memcpy(hi, &vhi, sizeof hi);
    } else {
        for (int k = 0; k < 8; ++k) {
            lo[k] = hi[k] = samples[k % count];
        }
        i = count;
    }
    for (uint32_t c = 0; c < channels; ++c) {
        int16_t mn = lo[c];
        int16_t mx = hi[c];
        for (uint32_t k = c; k < 8; k += channels) {
            mn = std::min(mn, lo[k]);
            mx = std::max(mx, hi[k]);
        }
        // The samples after the last whole group of eight.
        for (uint32_t j = i; j < count; ++j) {
            if (j % channels == c) {
                mn = std::min(mn, samples[j]);
                mx = std::max(mx, samples[j]);
            }
        }
        out[c] = {mn, mx};
    }
}

// The same with only every `stride`-th frame of the block examined.
void ScanBlockStrided(const int16_t* samples, uint32_t frames, uint32_t channels, uint32_t stride,
                      PeakPair* out) {
    for (uint32_t c = 0; c < channels; ++c) {
        int16_t mn = samples[c];
        int16_t mx = samples[c];
        for (uint32_t f = stride; f < frames; f += stride) {
            const int16_t s = samples[f * channels + c];
            mn = std::min(mn, s);
            mx = std::max(mx, s);
        }
        out[c] = {mn, mx};
    }
}

}  // namespace

TWavePeakCache::~TWavePeakCache() {
    Stop();
}

void TWavePeakCache::Join() {
    if (worker.joinable()) {
        worker.join();
    }
}

void TWavePeakCache::FreeArrays() {
    for (auto& array : peaks) {
        std::vector<PeakPair>().swap(array);
    }
    peakCount = 0;
    channelCount = 0;
    complete.store(false, std::memory_order_release);
}

void TWavePeakCache::Stop() {
    running.store(false, std::memory_order_release);
    Join();
    FreeArrays();
}

void TWavePeakCache::Finish() {
    Join();
}

void TWavePeakCache::Clear() {
    Stop();
}

PeakPair TWavePeakCache::Peak(int channel, uint32_t index) const {
    if (channel < 0 || channel >= static_cast<int>(channelCount) || index >= peakCount) {
        return {};
    }
    return peaks[channel][index];
}

bool TWavePeakCache::Build(Wave& document, bool background) {
    running.store(false, std::memory_order_release);
    Join();
    complete.store(false, std::memory_order_release);
    const uint32_t channels = document.GetWorkingFormat().GetChannels();
    if (channels == 0 || channels > 2) {
        FreeArrays();
        return false;
    }
    const uint64_t count = (uint64_t{document.FrameCount()} + blockSize) / blockSize;
    if (count != peakCount || channels != channelCount) {
        FreeArrays();
        try {
            for (uint32_t c = 0; c < channels; ++c) {
                peaks[c].assign(count, PeakPair{});
            }
        } catch (const std::bad_alloc&) {
            FreeArrays();
            return false;
        }
        peakCount = static_cast<uint32_t>(count);
        channelCount = channels;
    } else {
        // The pair after the last whole block is written only when the
        // sound ends inside a block; the rest must not keep old peaks.
        for (uint32_t c = 0; c < channels; ++c) {
            peaks[c].back() = PeakPair{};
        }
    }
    wave = &document;
    running.store(true, std::memory_order_release);
    if (!background) {
        return Routine(false);
    }
    try {
        worker = std::thread([this] { Routine(true); });
    } catch (const std::system_error&) {
        running.store(false, std::memory_order_release);
        FreeArrays();
        return false;
    }
    return true;
}

bool TWavePeakCache::Routine(bool background) {
    const uint32_t channels = channelCount;
    const uint64_t totalSteps = uint64_t{peakCount} * channels / kPeaksPerStep;
    if (progress) {
        progress(Stage::Start, totalSteps, background);
    }
    auto fail = [this] {
        running.store(false, std::memory_order_release);
        return false;
    };
    const uint32_t frames = wave->FrameCount();
    // A sound in memory is scanned where it lies; others are read through a
    // stream into the buffer.
    const auto* memory = dynamic_cast<const WaveEditableObject*>(&wave->GetData());
    const int16_t* direct =
        memory != nullptr ? reinterpret_cast<const int16_t*>(memory->Samples()) : nullptr;
    std::unique_ptr<SoundStream> stream;
    if (direct == nullptr && frames > 0) {
        stream = wave->GetData().OpenReadStream(Scope(0, frames), 0);
        if (!stream) {
            return fail();
        }
    }
    // Whole blocks of all channels, up to the buffer limit.
    const uint32_t blocksPerChunk =
        std::max<uint32_t>(1, kMaxBufferSamples / (blockSize * channels));
    std::vector<int16_t> buffer;
    if (direct == nullptr) {
        try {
            buffer.resize(size_t{blocksPerChunk} * blockSize * channels);
        } catch (const std::bad_alloc&) {
            return fail();
        }
    }
    uint64_t consumed = 0;
    uint32_t index = 0;
    uint64_t steps = 0;
    uint32_t sinceCheck = 0;
    uint32_t remaining = frames;
    while (remaining > 0) {
        const uint32_t want = std::min<uint64_t>(remaining, uint64_t{blocksPerChunk} * blockSize);
        // Fill the chunk completely, so that no block is split between two.
        uint32_t chunkFrames = 0;
        const int16_t* chunk = buffer.data();
        if (direct != nullptr) {
            chunk = direct + consumed * channels;
            chunkFrames = want;
        }
        while (chunkFrames < want) {
            int32_t got = 0;
            if (!stream->Read(buffer.data() + size_t{chunkFrames} * channels, want - chunkFrames,
                              &got) ||
                got <= 0) {
                return fail();
            }
            chunkFrames += static_cast<uint32_t>(got);
        }
        for (uint32_t offset = 0; offset < chunkFrames; offset += blockSize) {
            const uint32_t n = std::min(blockSize, chunkFrames - offset);
            PeakPair pair[2];
            const int16_t* block = chunk + size_t{offset} * channels;
            if (stride == 1) {
                ScanBlock(block, n, channels, pair);
            } else {
                ScanBlockStrided(block, n, channels, stride, pair);
            }
            if (index < peakCount) {
                for (uint32_t c = 0; c < channels; ++c) {
                    peaks[c][index] = pair[c];
                }
            }
            ++index;
            if (++sinceCheck == kPeaksPerStep) {
                sinceCheck = 0;
                if (!running.load(std::memory_order_acquire)) {
                    return false;
                }
                steps += channels;
                if (progress) {
                    progress(Stage::Progress, steps, background);
                }
            }
        }
        remaining -= chunkFrames;
        consumed += chunkFrames;
    }
    stream.reset();
    if (!running.load(std::memory_order_acquire)) {
        return false;
    }
    complete.store(true, std::memory_order_release);
    running.store(false, std::memory_order_release);
    if (progress) {
        progress(Stage::End, 1, background);
    }
    return true;
}
