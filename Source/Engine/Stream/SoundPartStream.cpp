#include "Engine/Stream/SoundPartStream.h"

#include <algorithm>
#include <cstring>

SoundPartStream::SoundPartStream(SoundStream* source_, bool ownsSource_, uint32_t start_,
                                 uint32_t length_, uint8_t channelSelect_)
    : source(source_), ownsSource(ownsSource_), start(start_), channelSelect(channelSelect_) {
    if (source == nullptr) {
        return;
    }
    const uint32_t sourceLength = source->GetLength();
    if (start > sourceLength) {
        Release();
        return;
    }
    length = static_cast<uint32_t>(std::min<uint64_t>(length_, uint64_t{sourceLength} - start));
    format = source->GetFormat();
    readable = source->IsReadable();
    writable = source->IsWritable();
    seekable = true;
    // An empty window at the very end of the source needs no seek, which
    // the source would refuse.
    if (start < sourceLength && !source->Seek(static_cast<int32_t>(start), FromStart)) {
        Release();
        return;
    }
    sourceChannels = format.GetChannels();
    if (channelSelect != 0 && sourceChannels >= 2) {
        const uint16_t bits = format.GetBitsPerSample();
        if (bits == 0 || bits % 8 != 0) {
            Release();  // samples that are not whole bytes cannot be picked apart
            return;
        }
        sampleBytes = bits / 8;
        channelIndex = channelSelect == 2 ? 1 : 0;
        format.SetChannels(1);
        extracting = true;
        scratch.resize(size_t{kScratchFrames} * sampleBytes * sourceChannels);
    }
}

SoundPartStream::~SoundPartStream() {
    Release();
}

void SoundPartStream::Release() {
    if (ownsSource) {
        delete source;
    }
    source = nullptr;
    readable = writable = false;
    length = 0;
}

bool SoundPartStream::PositionSource() {
    const uint64_t target = uint64_t{start} + position;
    if (source->GetPosition() == target) {
        return true;
    }
    return source->Seek(static_cast<int32_t>(target), FromStart);
}

bool SoundPartStream::Read(void* buffer, uint32_t frames, int32_t* framesRead) {
    if (source == nullptr || !readable || position > length) {
        return false;
    }
    const uint32_t n = std::min(frames, length - position);
    if (n == 0) {
        Report(framesRead, 0);
        return true;
    }
    if (!PositionSource()) {
        return false;
    }
    uint64_t done = 0;
    if (extracting) {
        if (!ReadExtracted(static_cast<uint8_t*>(buffer), n, done)) {
            return false;
        }
    } else {
        int32_t got = 0;
        if (!source->Read(buffer, n, &got)) {
            return false;
        }
        done = static_cast<uint64_t>(std::max(got, 0));
    }
    position += static_cast<uint32_t>(done);
    Report(framesRead, done);
    return true;
}

bool SoundPartStream::ReadExtracted(uint8_t* out, uint32_t frames, uint64_t& done) {
    const size_t sourceFrameBytes = size_t{sampleBytes} * sourceChannels;
    while (done < frames) {
        const uint32_t chunk =
            static_cast<uint32_t>(std::min<uint64_t>(frames - done, kScratchFrames));
        int32_t got = 0;
        if (!source->Read(scratch.data(), chunk, &got)) {
            return false;
        }
        if (got <= 0) {
            break;  // the source ended early
        }
        const uint8_t* from = scratch.data() + size_t{channelIndex} * sampleBytes;
        uint8_t* to = out + done * sampleBytes;
        for (int32_t i = 0; i < got; ++i) {
            std::memcpy(to, from, sampleBytes);
            to += sampleBytes;
            from += sourceFrameBytes;
        }
        done += static_cast<uint32_t>(got);
    }
    return true;
}

bool SoundPartStream::Write(const void* buffer, uint32_t frames, int32_t* framesWritten) {
    if (source == nullptr || !writable || position > length) {
        return false;
    }
    const uint32_t n = std::min(frames, length - position);
    if (n == 0) {
        Report(framesWritten, 0);
        return true;
    }
    if (!PositionSource()) {
        return false;
    }
    uint64_t done = 0;
    if (extracting) {
        if (!WriteInserted(static_cast<const uint8_t*>(buffer), n, done)) {
            return false;
        }
    } else {
        int32_t put = 0;
        if (!source->Write(buffer, n, &put)) {
            return false;
        }
        done = static_cast<uint64_t>(std::max(put, 0));
    }
    position += static_cast<uint32_t>(done);
    Report(framesWritten, done);
    return true;
}

// Reads each chunk of whole frames, replaces the chosen channel's samples and
// writes back exactly the frames that were read, so the other channels keep
// their samples.
bool SoundPartStream::WriteInserted(const uint8_t* in, uint32_t frames, uint64_t& done) {
    const size_t sourceFrameBytes = size_t{sampleBytes} * sourceChannels;
    while (done < frames) {
        const uint32_t chunk =
            static_cast<uint32_t>(std::min<uint64_t>(frames - done, kScratchFrames));
        const uint32_t at = source->GetPosition();
        int32_t got = 0;
        if (!source->Read(scratch.data(), chunk, &got)) {
            return false;
        }
        if (got <= 0) {
            break;
        }
        if (!source->Seek(static_cast<int32_t>(at), FromStart)) {
            return false;
        }
        uint8_t* to = scratch.data() + size_t{channelIndex} * sampleBytes;
        const uint8_t* from = in + done * sampleBytes;
        for (int32_t i = 0; i < got; ++i) {
            std::memcpy(to, from, sampleBytes);
            to += sourceFrameBytes;
            from += sampleBytes;
        }
        int32_t put = 0;
        if (!source->Write(scratch.data(), static_cast<uint32_t>(got), &put)) {
            return false;
        }
        done += static_cast<uint32_t>(std::max(put, 0));
        if (put < got) {
            break;
        }
    }
    return true;
}

bool SoundPartStream::Seek(int32_t offset, int origin) {
    if (source == nullptr) {
        return false;
    }
    const int64_t target = SeekTarget(offset, origin, position, length);
    if (target < 0 || target > length) {
        return false;
    }
    // At the end of the window (which may be the end of the source) there is
    // nothing to reach in the source; reads and writes there move nothing.
    if (target < length && !source->Seek(static_cast<int32_t>(start + target), FromStart)) {
        return false;
    }
    position = static_cast<uint32_t>(target);
    return true;
}
