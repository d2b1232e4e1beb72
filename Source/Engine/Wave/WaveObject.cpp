#include "Engine/Wave/WaveObject.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Engine/Convert/ConvertSound.h"
#include "Engine/Convert/SoundConvertSelector.h"
#include "Engine/Convert/SoundConvertStream.h"
#include "Engine/File/SoundFileStreamFactory.h"
#include "Engine/Stream/SoundMemoryStream.h"
#include "Engine/Stream/SoundPartStream.h"
#include "Engine/Wave/Wave.h"

namespace {

constexpr uint64_t kMaxFrames = std::numeric_limits<uint32_t>::max();
// Conversions run in blocks of 4 MiB of working data, so progress can be
// shown and memory stays bounded.
constexpr uint32_t kConvertBlockBytes = 0x400000;

uint32_t ConvertBlockFrames(const SoundFormat& working) {
    const uint32_t frameBytes = std::max<uint32_t>(working.GetBlockAlign(), 1);
    return std::max<uint32_t>(kConvertBlockBytes / frameBytes, 1);
}

// The scope clipped to the frames that exist.
Scope Clamp(const Scope& scope, uint32_t frames) {
    const uint32_t start = std::min(scope.GetStart(), frames);
    return Scope(start, std::min(scope.GetLength(), frames - start));
}

}  // namespace

void WaveObject::SetFormats(const SoundFormat& file) {
    fileFormat = file;
    workingFormat = WorkingFormat(file.GetChannels(), file.GetSamplingRate());
}

SoundFormat WaveObject::ChannelFormat(int channel) const {
    SoundFormat f = workingFormat;
    if (channel != 0 && f.GetChannels() > 1) {
        f.SetChannels(1);
    }
    return f;
}

std::unique_ptr<SoundStream> WaveObject::OpenSource(const std::string& name, int type,
                                                    const SoundFormat& hint) {
    std::unique_ptr<SoundFileStream> stream =
        SoundFileStreamFactory::Create(type, name, hint, SoundFileStream::kRead);
    if (!stream) {
        owner.Fail(name + ": unknown file type", EINVAL);
        return nullptr;
    }
    if (!stream->IsOpen()) {
        owner.Fail(stream->GetErrorText(), stream->GetErrorCode());
        return nullptr;
    }
    const uint16_t channels = stream->GetFormat().GetChannels();
    if (channels > Wave::kMaxChannels) {
        owner.Fail(
            name + " has " + std::to_string(channels) + " channels; a document holds at most 2", 0);
        return nullptr;
    }
    return stream;
}

bool WaveObject::WriteConverted(SoundStream& stream, const Scope& scope, int channel,
                                bool withProgress) {
    std::unique_ptr<SoundStream> source = OpenReadStream(scope, channel);
    if (!source) {
        return owner.Fail("cannot read the sound", 0);
    }
    ConvertSoundOptions options =
        withProgress ? owner.LongOperationOptions(ConvertBlockFrames(workingFormat))
                     : ConvertSoundOptions{};
    options.chunkFrames = ConvertBlockFrames(workingFormat);
    std::string error;
    if (!ConvertSound(*source, stream, options, error)) {
        return owner.Fail(error, errno);
    }
    return true;
}

// --- The editable object ---------------------------------------------------

// Appends frames at the end of an editable object's block, which grows
// geometrically while frames arrive; the object holds exactly the frames
// written.
class WaveAppendStream : public SoundStream {
public:
    explicit WaveAppendStream(WaveEditableObject& object_) : object(object_) {
        format = object.GetWorkingFormat();
        writable = true;
    }
    bool Read(void*, uint32_t, int32_t*) override { return false; }
    bool Write(const void* buffer, uint32_t frames, int32_t* framesWritten) override {
        const uint64_t wanted = uint64_t{object.frames} + frames;
        if (wanted > kMaxFrames) {
            return false;
        }
        if (!object.ReserveFrames(wanted)) {
            return false;
        }
        std::memcpy(object.samples + object.frames * object.FrameBytes(), buffer,
                    frames * object.FrameBytes());
        object.frames = static_cast<uint32_t>(wanted);
        length = object.frames;
        Report(framesWritten, frames);
        return true;
    }
    bool Seek(int32_t, int) override { return false; }
    uint32_t GetPosition() override { return object.frames; }

private:
    WaveEditableObject& object;
};

WaveEditableObject::WaveEditableObject(Wave& owner_) : WaveObject(owner_) {}

WaveEditableObject::~WaveEditableObject() {
    std::free(samples);
}

bool WaveEditableObject::Resize(uint64_t newFrames) {
    if (newFrames > kMaxFrames) {
        errno = EFBIG;
        return false;
    }
    const uint64_t bytes = newFrames * FrameBytes();
    if (bytes == 0) {
        std::free(samples);
        samples = nullptr;
        blockBytes = 0;
        return true;
    }
    void* moved = std::realloc(samples, bytes);
    if (moved == nullptr) {
        errno = ENOMEM;
        return false;  // the old block and its samples are kept
    }
    samples = static_cast<uint8_t*>(moved);
    blockBytes = bytes;
    return true;
}

bool WaveEditableObject::ReserveFrames(uint64_t wanted) {
    const uint64_t bytes = wanted * FrameBytes();
    if (bytes <= blockBytes) {
        return true;
    }
    const uint64_t grown = std::max<uint64_t>(bytes, blockBytes + blockBytes / 2);
    void* moved = std::realloc(samples, grown);
    if (moved == nullptr) {
        errno = ENOMEM;
        return false;
    }
    samples = static_cast<uint8_t*>(moved);
    blockBytes = grown;
    return true;
}

bool WaveEditableObject::Load(const std::string& name, int type, const SoundFormat& hint) {
    std::unique_ptr<SoundStream> source = OpenSource(name, type, hint);
    if (!source) {
        return false;
    }
    SetFormats(source->GetFormat());
    SetFile(name, type);
    frames = 0;
    // The file stream's length is already bounded by the data present, so
    // reserving it costs no memory that is not filled (pages are touched
    // only when written).
    const long double rateRatio = 1.0L;
    ReserveFrames(static_cast<uint64_t>(source->GetLength() * rateRatio));
    WaveAppendStream sink(*this);
    ConvertSoundOptions options = owner.LongOperationOptions(ConvertBlockFrames(workingFormat));
    std::string error;
    if (!ConvertSound(*source, sink, options, error)) {
        return owner.Fail(name + ": " + error, errno);
    }
    Resize(frames);  // give back what the reservation did not use
    return true;
}

// Receives the converted blocks of an insert and writes each into the gap
// made for them, so the sound is never held twice: the gap is made once for
// the frames expected, grown should more arrive, and what is left of it is
// removed at the end.
class WaveInsertStream : public SoundStream {
public:
    WaveInsertStream(WaveEditableObject& object_, uint32_t position_, int channel_,
                     const SoundFormat& target)
        : object(object_), position(position_), channel(channel_) {
        format = target;
        writable = true;
    }
    bool Read(void*, uint32_t, int32_t*) override { return false; }
    bool Seek(int32_t, int) override { return false; }
    uint32_t GetPosition() override { return written; }

    bool Reserve(uint32_t frames) {
        if (!object.InsertSilence(position + reserved, channel, frames)) {
            return false;
        }
        reserved += frames;
        return true;
    }
    bool Write(const void* buffer, uint32_t frames, int32_t* framesWritten) override {
        const uint64_t end = uint64_t{written} + frames;
        if (end > reserved &&
            (end > kMaxFrames || !Reserve(static_cast<uint32_t>(end - reserved)))) {
            return false;
        }
        std::unique_ptr<SoundStream> out =
            object.OpenWriteStream(Scope(position + written, frames), channel);
        int32_t put = 0;
        if (!out || !out->Write(buffer, frames, &put) || put != static_cast<int32_t>(frames)) {
            return false;
        }
        written = static_cast<uint32_t>(end);
        length = written;
        Report(framesWritten, frames);
        return true;
    }
    // Removes the part of the gap no block filled, or on failure all of it.
    void Trim(bool keepWritten) {
        const uint32_t keep = keepWritten ? written : 0;
        object.RemoveInserted(position + keep, channel, reserved - keep);
        reserved = keep;
    }

private:
    WaveEditableObject& object;
    uint32_t position;
    int channel;
    uint32_t reserved = 0;
    uint32_t written = 0;
};

// Takes out frames an insert added: in one channel of a multi-channel sound
// that channel's samples move back down and the frames the insert added at
// the end, silent in every channel by then, go.
void WaveEditableObject::RemoveInserted(uint32_t position, int channel, uint32_t count) {
    if (count == 0 || !DeleteRange(Scope(position, count), channel)) {
        return;
    }
    if (channel != 0 && workingFormat.GetChannels() > 1) {
        frames -= std::min(count, frames);
        Resize(frames);
    }
}

bool WaveEditableObject::InsertFrom(SoundStream& stream, uint32_t position, int channel) {
    const SoundFormat target = ChannelFormat(channel);
    const SoundFormat& source = stream.GetFormat();
    if (source.GetSamplingRate() == 0) {
        return owner.Fail("the sound to insert has a sampling rate of 0", EINVAL);
    }
    position = std::min(position, frames);
    const uint64_t remaining =
        stream.GetLength() - std::min(stream.GetPosition(), stream.GetLength());
    const uint64_t expected = std::min<uint64_t>(
        remaining * target.GetSamplingRate() / source.GetSamplingRate(), kMaxFrames - frames);
    owner.BeginUpdate();
    WaveInsertStream gap(*this, position, channel, target);
    bool ok = gap.Reserve(static_cast<uint32_t>(expected));
    std::string error;
    if (ok &&
        !ConvertSound(stream, gap, owner.LongOperationOptions(ConvertBlockFrames(target)), error)) {
        owner.Fail(error.empty() ? "cannot write the inserted sound" : error, errno);
        ok = false;
    }
    gap.Trim(ok);
    owner.EndUpdate();
    return ok;
}

bool WaveEditableObject::WriteTo(SoundStream& stream, const Scope& scope, int channel) {
    return WriteConverted(stream, scope, channel, true);
}

std::unique_ptr<SoundStream> WaveEditableObject::OpenReadStream(const Scope& scope, int channel) {
    const Scope range = Clamp(scope, frames);
    const int picked = workingFormat.GetChannels() > 1 ? channel : 0;
    return std::make_unique<WaveReadStream>(samples + size_t{range.GetStart()} * FrameBytes(),
                                            range.GetLength(), workingFormat, picked);
}

std::unique_ptr<SoundStream> WaveEditableObject::OpenWriteStream(const Scope& scope, int channel) {
    const Scope range = Clamp(scope, frames);
    auto* memory = new SoundMemoryStream(samples, frames, workingFormat);
    auto part = std::make_unique<SoundPartStream>(memory, true, range.GetStart(), range.GetLength(),
                                                  static_cast<uint8_t>(channel));
    if (!part->IsValid()) {
        return nullptr;
    }
    return part;
}

bool WaveEditableObject::InsertSilence(uint32_t position, int channel, uint32_t count) {
    position = std::min(position, frames);
    const uint32_t oldFrames = frames;
    const uint64_t newFrames = uint64_t{frames} + count;
    owner.BeginUpdate();
    if (!Resize(newFrames)) {
        owner.Fail("not enough memory for the sound", errno);
        owner.EndUpdate();
        return false;
    }
    frames = static_cast<uint32_t>(newFrames);
    const size_t frameBytes = FrameBytes();
    const uint16_t channels = workingFormat.GetChannels();
    if (frames == 0) {
        // An empty sound stays empty, and has no block to move within.
    } else if (channel == 0 || channels < 2) {
        std::memmove(samples + (size_t{position} + count) * frameBytes,
                     samples + size_t{position} * frameBytes,
                     size_t{oldFrames - position} * frameBytes);
        std::memset(samples + size_t{position} * frameBytes, 0, size_t{count} * frameBytes);
    } else {
        // Only the chosen channel moves; the others get silence in the new
        // frames at the end.
        auto* s = reinterpret_cast<int16_t*>(samples);
        const size_t chosen = channel == 2 ? 1 : 0;
        for (size_t f = oldFrames; f-- > position;) {
            s[(f + count) * channels + chosen] = s[f * channels + chosen];
        }
        for (size_t f = position; f < size_t{position} + count; ++f) {
            s[f * channels + chosen] = 0;
        }
        for (size_t f = oldFrames; f < frames; ++f) {
            for (size_t c = 0; c < channels; ++c) {
                if (c != chosen) {
                    s[f * channels + c] = 0;
                }
            }
        }
    }
    owner.EndUpdate();
    return true;
}

bool WaveEditableObject::DeleteRange(const Scope& scope, int channel) {
    if (scope.GetLength() == 0) {
        return true;
    }
    if (scope.GetStart() >= frames) {
        return owner.Fail("the range to delete lies beyond the end of the sound", 0);
    }
    const uint32_t start = scope.GetStart();
    const uint32_t count = std::min(scope.GetLength(), frames - start);
    const size_t frameBytes = FrameBytes();
    const uint16_t channels = workingFormat.GetChannels();
    owner.BeginUpdate();
    if (channel == 0 || channels < 2) {
        std::memmove(samples + size_t{start} * frameBytes,
                     samples + (size_t{start} + count) * frameBytes,
                     size_t{frames - start - count} * frameBytes);
        frames -= count;
        // A block that cannot shrink simply stays larger than needed.
        Resize(frames);
    } else {
        auto* s = reinterpret_cast<int16_t*>(samples);
        const size_t chosen = channel == 2 ? 1 : 0;
        for (size_t f = start; f + count < frames; ++f) {
            s[f * channels + chosen] = s[(f + count) * channels + chosen];
        }
        for (size_t f = frames - count; f < frames; ++f) {
            s[f * channels + chosen] = 0;
        }
    }
    owner.EndUpdate();
    return true;
}

bool WaveEditableObject::CopyFrom(const WaveEditableObject& other) {
    fileFormat = other.fileFormat;
    workingFormat = other.workingFormat;
    SetFile(other.fileName, other.fileType);
    frames = 0;
    if (!ReserveFrames(other.frames)) {
        return false;
    }
    if (other.frames > 0) {
        std::memcpy(samples, other.samples, size_t{other.frames} * FrameBytes());
    }
    frames = other.frames;
    return true;
}

// --- The read-only object --------------------------------------------------

bool WaveReadOnlyObject::Load(const std::string& name, int type, const SoundFormat& hint) {
    std::unique_ptr<SoundStream> source = OpenSource(name, type, hint);
    if (!source) {
        return false;
    }
    SoundConvertSelector selector;
    const SoundFormat working =
        WorkingFormat(source->GetFormat().GetChannels(), source->GetFormat().GetSamplingRate());
    if (source->GetFormat() != working && !selector.Select(source->GetFormat(), working)) {
        return owner.Fail(name + ": " + selector.Reason(), 0);
    }
    SetFormats(source->GetFormat());
    SetFile(name, type);
    hintFormat = hint;
    frames = source->GetLength();
    return true;
}

std::unique_ptr<SoundStream> WaveReadOnlyObject::OpenReadStream(const Scope& scope, int channel) {
    std::unique_ptr<SoundStream> file = OpenSource(fileName, fileType, hintFormat);
    if (!file) {
        return nullptr;
    }
    SoundStream* source = file.release();
    if (source->GetFormat() != workingFormat) {
        SoundConvertSelector selector;
        std::unique_ptr<SoundConvertComponent> converter =
            selector.Select(source->GetFormat(), workingFormat);
        if (!converter) {
            delete source;
            return nullptr;
        }
        auto* converted = new SoundConvertStream(source, true, *converter, workingFormat);
        if (!converted->IsValid()) {
            delete converted;
            return nullptr;
        }
        source = converted;
    }
    const Scope range = Clamp(scope, frames);
    const uint8_t picked = workingFormat.GetChannels() > 1 ? static_cast<uint8_t>(channel) : 0;
    auto part = std::make_unique<SoundPartStream>(source, true, range.GetStart(), range.GetLength(),
                                                  picked);
    if (!part->IsValid()) {
        return nullptr;
    }
    return part;
}

bool WaveReadOnlyObject::WriteTo(SoundStream& stream, const Scope& scope, int channel) {
    return WriteConverted(stream, scope, channel, true);
}

// --- Reading memory --------------------------------------------------------

WaveReadStream::WaveReadStream(const uint8_t* start_, uint32_t frames,
                               const SoundFormat& workingFormat, int channel_)
    : start(start_), frameBytes(workingFormat.GetBlockAlign()), channel(channel_) {
    format = workingFormat;
    if (channel != 0) {
        format.SetChannels(1);
    }
    length = frames;
    readable = true;
    seekable = true;
}

bool WaveReadStream::Read(void* buffer, uint32_t frames, int32_t* framesRead) {
    if (position > length) {
        return false;
    }
    const uint32_t n = std::min(frames, length - position);
    const uint8_t* from = start + size_t{position} * frameBytes;
    if (channel == 0) {
        if (n > 0) {
            std::memcpy(buffer, from, size_t{n} * frameBytes);
        }
    } else {
        // One 16-bit sample per frame: the first of the frame, or the one at
        // half the frame.
        const size_t offset = channel == 2 ? frameBytes / 2 : 0;
        auto* out = static_cast<uint8_t*>(buffer);
        for (uint32_t i = 0; i < n; ++i) {
            std::memcpy(out + size_t{i} * 2, from + size_t{i} * frameBytes + offset, 2);
        }
    }
    position += n;
    Report(framesRead, n);
    return true;
}

bool WaveReadStream::Seek(int32_t offset, int origin) {
    const int64_t target = SeekTarget(offset, origin, position, length);
    if (target < 0 || target > length) {
        return false;
    }
    position = static_cast<uint32_t>(target);
    return true;
}
