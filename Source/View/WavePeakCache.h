#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class Wave;

// The lowest and highest sample of a block of frames of one channel.
struct PeakPair {
    int16_t min = 0;
    int16_t max = 0;
};

// Per channel, the extremes of every block of frames of a wave document, so
// that a long sound is drawn from peaks instead of samples. Built on the
// calling thread or by one background worker; whoever changes the document
// stops the worker first (Stop), and a reader of a background build waits
// for it (Finish).
class TWavePeakCache {
public:
    static constexpr uint32_t kDefaultBlockSize = 64;
    // Every frame is examined, so no single-sample click is missing from
    // the overview.
    static constexpr uint32_t kDefaultStride = 1;

    enum class Stage { Start, Progress, End };
    // Told of the start (value = total steps of 128 peaks), each step, and
    // the successful end of a build. Background builds call it on the
    // worker thread: it must hand the news on without waiting for the user
    // interface thread.
    using ProgressCallback = std::function<void(Stage stage, uint64_t value, bool background)>;

    TWavePeakCache() = default;
    ~TWavePeakCache();
    TWavePeakCache(const TWavePeakCache&) = delete;
    TWavePeakCache& operator=(const TWavePeakCache&) = delete;

    // 0 selects the defaults. They take effect with the next build.
    void SetBlockSize(uint32_t frames) { blockSize = frames == 0 ? kDefaultBlockSize : frames; }
    void SetStride(uint32_t frames) { stride = frames == 0 ? kDefaultStride : frames; }
    uint32_t GetBlockSize() const { return blockSize; }
    uint32_t GetStride() const { return stride; }
    void SetProgressCallback(ProgressCallback callback) { progress = std::move(callback); }

    // Starts a build of the document's peaks, after stopping any running
    // one. False when the arrays cannot be allocated, the document has more
    // channels than a cache holds, or (in the foreground) the build failed.
    bool Build(Wave& wave, bool background);
    // Ends a running background build, waits for the worker and frees the
    // arrays.
    void Stop();
    // Waits for a running background build to end.
    void Finish();
    // Frees the arrays (after stopping any build).
    void Clear();

    bool IsRunning() const { return running.load(std::memory_order_acquire); }
    // True when a build completed and the arrays hold every peak; only then
    // may they be read.
    bool IsComplete() const { return complete.load(std::memory_order_acquire) && !IsRunning(); }
    uint32_t PeakCount() const { return peakCount; }
    uint32_t ChannelCount() const { return channelCount; }
    // Peak `index` of channel 0 or 1; pairs outside the cache read as 0.
    PeakPair Peak(int channel, uint32_t index) const;
    const std::vector<PeakPair>& Peaks(int channel) const { return peaks[channel]; }

private:
    bool Routine(bool background);
    void Join();
    void FreeArrays();

    uint32_t blockSize = kDefaultBlockSize;
    uint32_t stride = kDefaultStride;
    uint32_t peakCount = 0;
    uint32_t channelCount = 0;
    std::vector<PeakPair> peaks[2];
    Wave* wave = nullptr;
    std::atomic<bool> running{false};
    std::atomic<bool> complete{false};
    ProgressCallback progress;
    std::thread worker;
};
