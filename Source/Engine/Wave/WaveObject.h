#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Engine/Stream/SoundFormat.h"
#include "Engine/Stream/SoundStream.h"
#include "Engine/Wave/Scope.h"

class Wave;

// Holds the samples of a wave document and hands out streams over ranges of
// them in the working format: the file's channels and rate as 16-bit signed
// little-endian PCM. A channel argument is 0 for all channels or 1 or 2 for
// one channel of a multi-channel sound; such streams carry that channel only.
class WaveObject {
public:
    explicit WaveObject(Wave& owner_) : owner(owner_) {}
    WaveObject(const WaveObject&) = delete;
    WaveObject& operator=(const WaveObject&) = delete;
    virtual ~WaveObject() = default;

    virtual uint32_t FrameCount() const = 0;
    virtual bool Load(const std::string& fileName, int fileType, const SoundFormat& hint) = 0;
    virtual bool InsertFrom(SoundStream& stream, uint32_t position, int channel) = 0;
    virtual bool WriteTo(SoundStream& stream, const Scope& scope, int channel) = 0;
    virtual std::unique_ptr<SoundStream> OpenReadStream(const Scope& scope, int channel) = 0;
    virtual std::unique_ptr<SoundStream> OpenWriteStream(const Scope& scope, int channel) = 0;
    virtual bool InsertSilence(uint32_t position, int channel, uint32_t count) = 0;
    virtual bool DeleteRange(const Scope& scope, int channel) = 0;
    virtual bool IsEditable() const = 0;

    const SoundFormat& GetFileFormat() const { return fileFormat; }
    const SoundFormat& GetWorkingFormat() const { return workingFormat; }
    const std::string& GetFileName() const { return fileName; }
    int GetFileType() const { return fileType; }
    void SetFile(const std::string& name, int type) {
        fileName = name;
        fileType = type;
    }
    // Sets the file format and the working format derived from it.
    void SetFormats(const SoundFormat& file);
    // The working format of a stream for a channel: one channel when a
    // single channel of a multi-channel sound is addressed.
    SoundFormat ChannelFormat(int channel) const;

protected:
    // Opens a file of the type for reading and checks that a document can
    // hold it; null with the reason given to the owner.
    std::unique_ptr<SoundStream> OpenSource(const std::string& name, int type,
                                            const SoundFormat& hint);
    // Writes the scope, converted to the stream's format, with the owner's
    // progress and cancel.
    bool WriteConverted(SoundStream& stream, const Scope& scope, int channel, bool withProgress);

    Wave& owner;
    SoundFormat fileFormat;
    SoundFormat workingFormat;
    std::string fileName;
    int fileType = 0;
};

// The whole sound in one block of memory, resized exactly on every insert
// and delete.
class WaveEditableObject : public WaveObject {
public:
    explicit WaveEditableObject(Wave& owner);
    ~WaveEditableObject() override;

    uint32_t FrameCount() const override { return frames; }
    bool Load(const std::string& fileName, int fileType, const SoundFormat& hint) override;
    bool InsertFrom(SoundStream& stream, uint32_t position, int channel) override;
    bool WriteTo(SoundStream& stream, const Scope& scope, int channel) override;
    std::unique_ptr<SoundStream> OpenReadStream(const Scope& scope, int channel) override;
    std::unique_ptr<SoundStream> OpenWriteStream(const Scope& scope, int channel) override;
    bool InsertSilence(uint32_t position, int channel, uint32_t count) override;
    bool DeleteRange(const Scope& scope, int channel) override;
    bool IsEditable() const override { return true; }

    // Makes this object an exact copy of another editable object's samples,
    // formats and file, reusing this block when it is large enough.
    bool CopyFrom(const WaveEditableObject& other);
    const uint8_t* Samples() const { return samples; }
    uint8_t* Samples() { return samples; }

private:
    friend class WaveAppendStream;
    friend class WaveInsertStream;
    void RemoveInserted(uint32_t position, int channel, uint32_t count);
    bool Resize(uint64_t newFrames);
    // Grows the block to hold at least `wanted` frames without changing the
    // frame count; used while a load appends.
    bool ReserveFrames(uint64_t wanted);
    size_t FrameBytes() const { return workingFormat.GetBlockAlign(); }

    uint8_t* samples = nullptr;
    uint32_t frames = 0;
    size_t blockBytes = 0;  // allocated; more than frames only while loading or as a snapshot
};

// Leaves the samples in the file and converts on every read; for documents
// opened read-only.
class WaveReadOnlyObject : public WaveObject {
public:
    explicit WaveReadOnlyObject(Wave& owner) : WaveObject(owner) {}

    uint32_t FrameCount() const override { return frames; }
    bool Load(const std::string& fileName, int fileType, const SoundFormat& hint) override;
    bool InsertFrom(SoundStream&, uint32_t, int) override { return false; }
    bool WriteTo(SoundStream& stream, const Scope& scope, int channel) override;
    std::unique_ptr<SoundStream> OpenReadStream(const Scope& scope, int channel) override;
    std::unique_ptr<SoundStream> OpenWriteStream(const Scope&, int) override { return nullptr; }
    bool InsertSilence(uint32_t, int, uint32_t) override { return false; }
    bool DeleteRange(const Scope&, int) override { return false; }
    bool IsEditable() const override { return false; }

private:
    SoundFormat hintFormat;
    uint32_t frames = 0;
};

// Reads a range of an editable object's memory, all channels or one.
class WaveReadStream : public SoundStream {
public:
    WaveReadStream(const uint8_t* start, uint32_t frames, const SoundFormat& workingFormat,
                   int channel);

    bool Read(void* buffer, uint32_t frames, int32_t* framesRead) override;
    bool Write(const void*, uint32_t, int32_t*) override { return false; }
    bool Seek(int32_t offset, int origin) override;
    uint32_t GetPosition() override { return position; }

private:
    const uint8_t* start;
    uint32_t frameBytes;
    int channel;
    uint32_t position = 0;
};
