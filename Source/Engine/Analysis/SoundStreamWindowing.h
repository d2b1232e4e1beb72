#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Analysis/Window.h"
#include "Engine/Stream/SoundStream.h"

// Cuts a one-channel stream into frames of L samples centred every
// frameShift samples from `start` on, optionally windowed. Frame i covers
// [start - floor(L/2) + i*frameShift, ... + L); positions outside the stream
// are zero. Reads 16-bit signed integer or 32-bit float samples, converted to
// double without scaling. The stream is borrowed.
class SoundStreamWindowing {
public:
    explicit SoundStreamWindowing(SoundStream* stream);
    ~SoundStreamWindowing() { End(); }
    SoundStreamWindowing(const SoundStreamWindowing&) = delete;
    SoundStreamWindowing& operator=(const SoundStreamWindowing&) = delete;

    void SetFrameShift(uint32_t samples) { frameShift = samples; }
    uint32_t GetFrameShift() const { return frameShift; }
    void SetFrameLength(uint32_t samples) { frameLength = samples; }
    uint32_t GetFrameLength() const { return frameLength; }
    void SetWindowType(WindowType type) { windowType = type; }
    WindowType GetWindowType() const { return windowType; }

    // Prepares the frames of [start, start + length) and reports how many
    // there are, ceil(length / frameShift). A length of 0 or one reaching
    // past the end means "to the end"; a start at or past the end gives no
    // frames. False, with nothing held, for a stream of another sample type
    // or more than one channel, a frame shift or length of 0, an unknown
    // window code, or a failed seek or read.
    bool Begin(uint32_t start, uint32_t length, uint32_t& frameCount);
    // The next frame: L doubles, valid until the next call or End. False when
    // the stream fails to read (a short read at the end is zero-padded).
    bool NextFrame(const double*& frame);
    void End();

private:
    enum class SampleType { None, Int16, Float32 };

    // Writes `count` samples from stream position `position` (which may lie
    // before 0 or past the end: those samples are zero) into `destination`.
    bool Fill(double* destination, int64_t position, uint32_t count);

    SoundStream* stream;
    uint32_t start = 0;
    uint32_t length = 0;
    uint32_t frameShift;
    uint32_t frameLength;
    WindowType windowType = WindowType::Rectangular;
    uint32_t overlap = 0;  // L - frameShift when frames share samples, else 0
    uint32_t skip = 0;     // frameShift - L when they do not, else 0
    uint32_t kept = 0;     // samples carried to the front of the next frame

    SampleType sampleType = SampleType::None;
    uint32_t streamLength = 0;
    int64_t nextPosition = 0;      // first sample the next NextFrame reads
    int64_t streamPosition = -1;   // where the stream stands, -1 when unknown
    bool streamExhausted = false;  // a read came up short: the rest is zeros
    bool active = false;

    std::vector<uint8_t> rawBuffer;
    std::vector<double> frameBuffer;
    std::vector<double> windowBuffer;
    std::vector<double> windowedBuffer;
};
