#include "Engine/Convert/SoundConvertStream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

#include "Engine/Convert/SoundConvertSelector.h"

namespace {

std::unique_ptr<uint8_t[]> Allocate(uint64_t bytes) {
    if (bytes > SIZE_MAX / 2) {
        return nullptr;
    }
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes > 0 ? bytes : 1]);
}

constexpr uint32_t kChunkFrames = 2048;

}  // namespace

SoundConvertStream::SoundConvertStream(SoundStream* source_, bool ownsSource_,
                                       const SoundConvertComponent& component,
                                       const SoundFormat& targetFormat)
    : source(source_), ownsSource(ownsSource_) {
    if (source == nullptr) {
        return;
    }
    const SoundFormat& sourceFormat = source->GetFormat();
    format = targetFormat;
    readConverter = component.Clone();
    const long double ratio = readConverter ? readConverter->Ratio() : 0.0L;
    // Every rate, block size and ratio below is a divisor somewhere.
    if (!readConverter || sourceFormat.GetSamplingRate() == 0 ||
        targetFormat.GetSamplingRate() == 0 || sourceFormat.GetFramesPerBlock() == 0 ||
        targetFormat.GetFramesPerBlock() == 0 || targetFormat.GetBlockAlign() == 0 ||
        !std::isfinite(ratio) || !(ratio > 0.0L)) {
        Release();
        return;
    }
    const uint32_t block = sourceFormat.GetFramesPerBlock();
    chunkFrames = std::max<uint32_t>(kChunkFrames / block, 1) * block;
    readable = source->IsReadable();
    writable = source->IsWritable();
    seekable = source->IsSeekable();

    if (writable) {
        // A converter prepared for source → target cannot run backwards, so
        // writing has its own.
        writeConverter = SoundConvertSelector().Select(targetFormat, sourceFormat);
        if (!writeConverter ||
            !writeConverter->Prepare(targetFormat, sourceFormat, chunkFrames, writeOutMax) ||
            !(writeScratch = Allocate(sourceFormat.FramesToBytes(writeOutMax)))) {
            Release();
            return;
        }
    }
    if (readable) {
        if (!readConverter->Prepare(sourceFormat, targetFormat, chunkFrames, readOutMax) ||
            !(scratch = Allocate(sourceFormat.FramesToBytes(chunkFrames))) ||
            !(readOut = Allocate(targetFormat.FramesToBytes(readOutMax)))) {
            Release();
            return;
        }
    }
    length = Map(source->GetLength());
    position = Map(source->GetPosition());
}

SoundConvertStream::~SoundConvertStream() {
    if (source != nullptr) {
        uint32_t frames = 0;
        if (readable && readOut) {
            // Whatever the read side still holds was never asked for.
            while (readConverter->Finish(readOut.get(), frames) && frames > 0) {
            }
        }
        if (writeConverter && writeScratch) {
            // The write side's tail belongs to the sound written.
            while (writeConverter->Finish(writeScratch.get(), frames) && frames > 0) {
                if (wroteAnything && frames <= writeOutMax) {
                    source->Write(writeScratch.get(), frames, nullptr);
                }
            }
        }
    }
    Release();
}

void SoundConvertStream::Release() {
    writeConverter.reset();
    readConverter.reset();
    scratch.reset();
    readOut.reset();
    writeScratch.reset();
    fifo.Clear();
    if (ownsSource) {
        delete source;
    }
    source = nullptr;
    readable = writable = seekable = false;
    length = position = 0;
}

uint32_t SoundConvertStream::Map(uint64_t sourceFrames) const {
    const SoundFormat& sourceFormat = source->GetFormat();
    const uint64_t scaled =
        sourceFrames * format.GetSamplingRate() / sourceFormat.GetSamplingRate();
    const long double mapped =
        std::trunc(static_cast<long double>(scaled) * readConverter->Ratio());
    constexpr long double kMax = std::numeric_limits<uint32_t>::max();
    const uint32_t frames =
        mapped >= kMax ? std::numeric_limits<uint32_t>::max() : static_cast<uint32_t>(mapped);
    const uint32_t block = format.GetFramesPerBlock();
    return frames / block * block;
}

void SoundConvertStream::UpdatePosition() {
    // The source is ahead of the reader by the frames waiting in the FIFO.
    const uint64_t waiting = fifo.Available() / format.GetBlockAlign();
    const uint32_t mapped = Map(source->GetPosition());
    position = waiting >= mapped ? 0 : static_cast<uint32_t>(mapped - waiting);
}

uint32_t SoundConvertStream::TakeFromFifo(uint8_t* out, uint32_t wanted) {
    const size_t frameBytes = format.GetBlockAlign();
    const uint32_t k =
        static_cast<uint32_t>(std::min<uint64_t>(wanted, fifo.Available() / frameBytes));
    if (k > 0) {
        fifo.Read(out, size_t{k} * frameBytes);
        fifo.Compact();
    }
    return k;
}

bool SoundConvertStream::AppendConverted(uint32_t frames) {
    if (frames > readOutMax) {
        return false;
    }
    const size_t bytes = static_cast<size_t>(format.FramesToBytes(frames));
    return bytes == 0 || fifo.Append(readOut.get(), bytes) == bytes;
}

bool SoundConvertStream::RestartRead() {
    uint32_t max = 0;
    if (!readConverter->Prepare(source->GetFormat(), format, chunkFrames, max) ||
        max != readOutMax) {
        return false;
    }
    return true;
}

bool SoundConvertStream::Read(void* buffer, uint32_t frames, int32_t* framesRead) {
    if (source == nullptr || !readable) {
        return false;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    const size_t frameBytes = format.GetBlockAlign();
    uint32_t delivered = TakeFromFifo(out, frames);
    while (delivered < frames) {
        int32_t got = 0;
        if (!source->Read(scratch.get(), chunkFrames, &got) || got < 0 ||
            static_cast<uint32_t>(got) > chunkFrames) {
            return false;
        }
        if (got > 0) {
            uint32_t produced = 0;
            if (!readConverter->Convert(scratch.get(), static_cast<uint32_t>(got), readOut.get(),
                                        produced) ||
                !AppendConverted(produced)) {
                return false;
            }
        } else {
            // End of the source: collect the converter's tail and start a
            // new run for any later read.
            uint32_t produced = 0;
            do {
                if (!readConverter->Finish(readOut.get(), produced) || !AppendConverted(produced)) {
                    return false;
                }
            } while (produced > 0);
            if (!RestartRead()) {
                return false;
            }
            if (fifo.Available() < frameBytes) {
                break;
            }
        }
        delivered += TakeFromFifo(out + size_t{delivered} * frameBytes, frames - delivered);
    }
    UpdatePosition();
    Report(framesRead, delivered);
    return true;
}

bool SoundConvertStream::Write(const void* buffer, uint32_t frames, int32_t* framesWritten) {
    if (source == nullptr || !writable) {
        return false;
    }
    const auto* in = static_cast<const uint8_t*>(buffer);
    const size_t frameBytes = format.GetBlockAlign();
    uint32_t taken = 0;
    while (taken < frames) {
        const uint32_t k = std::min(frames - taken, chunkFrames);
        uint32_t produced = 0;
        if (!writeConverter->Convert(in + size_t{taken} * frameBytes, k, writeScratch.get(),
                                     produced) ||
            produced > writeOutMax) {
            return false;
        }
        // From here the converter may hold part of these frames, which the
        // destructor then delivers.
        wroteAnything = true;
        if (produced > 0) {
            int32_t put = 0;
            if (!source->Write(writeScratch.get(), produced, &put) || put < 0 ||
                static_cast<uint32_t>(put) != produced) {
                return false;
            }
        }
        taken += k;
    }
    position = Map(source->GetPosition());
    length = Map(source->GetLength());
    Report(framesWritten, taken);
    return true;
}

bool SoundConvertStream::Seek(int32_t offset, int origin) {
    if (source == nullptr || !seekable) {
        return false;
    }
    if (origin != FromCurrent) {
        return SeekSource(offset, origin);
    }
    // Counted from the position reported, which trails the source by the
    // frames waiting in the queue. A step forward within the queue skips
    // frames there, and the conversion runs on.
    const size_t frameBytes = format.GetBlockAlign();
    const uint64_t waiting = fifo.Available() / frameBytes;
    if (offset >= 0 && static_cast<uint64_t>(offset) <= waiting &&
        format.GetFramesPerBlock() == 1) {
        fifo.Skip(static_cast<size_t>(offset) * frameBytes);
        fifo.Compact();
        position += static_cast<uint32_t>(offset);
        return true;
    }
    const int64_t target = int64_t{position} + offset;
    if (target < 0 || target > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    return SeekSource(static_cast<int32_t>(target), FromStart);
}

bool SoundConvertStream::SeekSource(int32_t offset, int origin) {
    const SoundFormat& sourceFormat = source->GetFormat();
    const long double scaled =
        static_cast<long double>(int64_t{offset} * sourceFormat.GetSamplingRate() /
                                 format.GetSamplingRate()) /
        readConverter->Ratio();
    const long double truncated = std::trunc(scaled);
    if (truncated > std::numeric_limits<int32_t>::max() ||
        truncated < std::numeric_limits<int32_t>::min()) {
        return false;
    }
    const int64_t block = sourceFormat.GetFramesPerBlock();
    const int64_t sourceOffset = static_cast<int64_t>(truncated) / block * block;
    const bool ok = source->Seek(static_cast<int32_t>(sourceOffset), origin);
    if (ok) {
        fifo.Clear();
        if (readable && !RestartRead()) {
            return false;
        }
    }
    UpdatePosition();
    return ok;
}
