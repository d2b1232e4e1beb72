#include "Engine/Analysis/SoundStreamWindowing.h"

#include <algorithm>
#include <cstring>
#include <limits>

SoundStreamWindowing::SoundStreamWindowing(SoundStream* stream_) : stream(stream_) {
    const uint32_t rate = stream == nullptr ? 0 : stream->GetFormat().GetSamplingRate();
    // 10 ms apart, 20 ms long, truncated to whole samples.
    frameShift = static_cast<uint32_t>(SecondsToFrames(0.01, rate));
    frameLength = static_cast<uint32_t>(SecondsToFrames(0.02, rate));
}

void SoundStreamWindowing::End() {
    active = false;
    sampleType = SampleType::None;
    overlap = skip = kept = 0;
    rawBuffer = {};
    frameBuffer = {};
    windowBuffer = {};
    windowedBuffer = {};
}

bool SoundStreamWindowing::Begin(uint32_t start_, uint32_t length_, uint32_t& frameCount) {
    End();
    frameCount = 0;
    if (stream == nullptr || frameShift == 0 || frameLength == 0) {
        return false;
    }
    // Only the two sample types the analyses produce are read, each as its
    // encoding says; 32-bit integers are not floats.
    const SoundFormat& format = stream->GetFormat();
    if (format.GetChannels() != 1 || format.NeedsByteSwap()) {
        return false;
    }
    if (format.GetBitsPerSample() == 16 && format.GetEncoding() == SoundEncoding::LinearPCM) {
        sampleType = SampleType::Int16;
    } else if (format.GetBitsPerSample() == 32 && format.GetEncoding() == SoundEncoding::Float) {
        sampleType = SampleType::Float32;
    } else {
        return false;
    }

    streamLength = stream->GetLength();
    start = start_;
    length = length_;
    if (start >= streamLength) {
        length = 0;
    } else if (length == 0 || uint64_t{start} + length > streamLength) {
        length = streamLength - start;
    }

    const uint32_t L = frameLength;
    const size_t sampleBytes = sampleType == SampleType::Int16 ? 2 : 4;
    rawBuffer.assign(size_t{L} * sampleBytes, 0);
    frameBuffer.assign(L, 0.0);
    if (windowType != WindowType::Rectangular) {
        windowBuffer.assign(L, 0.0);
        windowedBuffer.assign(L, 0.0);
        if (!FillWindow(windowType, windowBuffer.data(), L)) {
            End();
            return false;
        }
    }

    overlap = frameShift < L ? L - frameShift : 0;
    skip = frameShift >= L ? frameShift - L : 0;
    kept = overlap;
    streamPosition = -1;
    streamExhausted = false;
    const int64_t firstSample = int64_t{start} - L / 2;
    nextPosition = firstSample;
    active = true;
    if (overlap > 0) {
        // Frame 0's leading samples go where the first NextFrame will move
        // the carried samples from; it then reads the remaining frameShift.
        if (!Fill(frameBuffer.data() + frameShift, firstSample, overlap)) {
            End();
            return false;
        }
        nextPosition = firstSample + overlap;
    }
    frameCount = static_cast<uint32_t>((uint64_t{length} + frameShift - 1) / frameShift);
    return true;
}

bool SoundStreamWindowing::Fill(double* destination, int64_t position, uint32_t count) {
    uint32_t done = 0;
    // Before the first sample of the stream.
    if (position < 0) {
        const uint32_t zeros = static_cast<uint32_t>(std::min<int64_t>(-position, count));
        std::fill(destination, destination + zeros, 0.0);
        done = zeros;
    }
    while (done < count) {
        const int64_t at = position + done;
        if (streamExhausted || at >= streamLength) {
            std::fill(destination + done, destination + count, 0.0);
            return true;
        }
        if (streamPosition != at) {
            if (at > std::numeric_limits<int32_t>::max() ||
                !stream->Seek(static_cast<int32_t>(at), SoundStream::FromStart)) {
                return false;
            }
            streamPosition = at;
        }
        const uint32_t wanted =
            static_cast<uint32_t>(std::min<int64_t>(count - done, int64_t{streamLength} - at));
        int32_t got = 0;
        if (!stream->Read(rawBuffer.data(), wanted, &got) || got < 0) {
            streamPosition = -1;
            return false;
        }
        const auto n = std::min(static_cast<uint32_t>(got), wanted);
        if (sampleType == SampleType::Int16) {
            for (uint32_t i = 0; i < n; ++i) {
                int16_t v;
                std::memcpy(&v, rawBuffer.data() + 2 * size_t{i}, sizeof v);
                destination[done + i] = v;
            }
        } else {
            for (uint32_t i = 0; i < n; ++i) {
                float v;
                std::memcpy(&v, rawBuffer.data() + 4 * size_t{i}, sizeof v);
                destination[done + i] = v;
            }
        }
        done += n;
        streamPosition += n;
        if (n < wanted) {
            streamExhausted = true;
        }
    }
    return true;
}

bool SoundStreamWindowing::NextFrame(const double*& frame) {
    if (!active) {
        return false;
    }
    double* buffer = frameBuffer.data();
    if (overlap > 0) {
        // Keep the tail the next frame shares, read only the new samples.
        std::memmove(buffer, buffer + frameShift, size_t{overlap} * sizeof(double));
        if (!Fill(buffer + overlap, nextPosition, frameShift)) {
            return false;
        }
    } else if (!Fill(buffer, nextPosition, frameLength)) {
        return false;
    }
    nextPosition += frameShift;

    if (windowType == WindowType::Rectangular) {
        frame = buffer;
    } else {
        for (uint32_t i = 0; i < frameLength; ++i) {
            windowedBuffer[i] = buffer[i] * windowBuffer[i];
        }
        frame = windowedBuffer.data();
    }
    return true;
}
