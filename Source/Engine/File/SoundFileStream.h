#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "Engine/Stream/SoundStream.h"

// A sound stream bound to one file. One derived class exists per file type;
// construction opens the file and reads or writes its header, destruction
// brings the header up to date and closes the file.
class SoundFileStream : public SoundStream {
public:
    enum OpenMode : int { kRead = 1, kWrite = 2, kReadWrite = 3 };

    // The format comes from the file's header.
    SoundFileStream(const std::string& path, int mode);
    // The given format describes the data of a file to be created (or of a
    // headerless file); a header read afterwards overrides what it knows.
    SoundFileStream(const std::string& path, const SoundFormat& format, int mode);
    ~SoundFileStream() override = default;

    // Only records the new position; the file is positioned by the next
    // read or write.
    bool Seek(int32_t offset, int origin) override;
    // Reads at the position within the samples, for the file types that
    // keep the file inside their sample data between transfers.
    bool Read(void* buffer, uint32_t frames, int32_t* framesRead) override;
    uint32_t GetPosition() override { return position; }

    virtual bool IsOpen() const = 0;
    // Brings the header up to date and closes the file. False when a write,
    // the flush or the close failed, so a caller saving a file knows the
    // result is incomplete. The destructor closes a stream still open.
    virtual bool Close();

    const std::string& GetFileName() const { return fileName; }
    int GetOpenMode() const { return openMode; }
    // Why the last operation failed, for the message shown to the user, and
    // the system error code captured where it failed (0 for a bad header).
    const std::string& GetErrorText() const { return errorText; }
    int GetErrorCode() const { return errorCode; }

protected:
    bool Fail(const std::string& reason);        // keeps errno
    bool FailFormat(const std::string& reason);  // a bad header, no system error
    // Refuses a header format that would make later arithmetic divide by 0
    // or overflow the block alignment.
    bool CheckHeaderFormat(const SoundFormat& header);
    // Whole frames of frameBytes present in the file: the stated byte count
    // clamped to the bytes that really follow the data offset.
    static uint32_t FramesPresent(uint64_t statedBytes, uint64_t dataOffset, long long fileSize,
                                  uint32_t frameBytes);
    // Reads n frames at the current file position (the position rules of
    // every file type are the caller's), advancing `position`.
    bool ReadFrames(std::FILE* file, void* buffer, uint32_t frames, int32_t* framesRead);
    // Writes n frames at the current file position, advancing `position` and
    // raising `length`; returns the frames written in `done`.
    bool WriteFrames(std::FILE* file, const void* buffer, uint32_t frames, uint32_t& done);
    static bool FileExists(const std::string& path);

    // Opens the file as the open mode says, for the file types with a header:
    // a file to be created is checked by CheckCreatable and gets its header
    // from CreateHeader; an existing one is read by ReadHeader. Each derived
    // constructor calls it; a failure leaves the stream not open.
    void OpenWithHeader();
    virtual bool CheckCreatable() { return true; }
    virtual bool CreateHeader() { return true; }
    virtual bool ReadHeader() { return true; }
    // Closes the file without bringing the header up to date.
    void CloseFile();

    // Puts the file at the byte of `position` before a transfer, when a
    // seek is pending or the direction changes (stdio needs a seek between
    // reading and writing); after a seek the header is brought up to date
    // first.
    bool EnterData(bool forWriting);
    virtual uint64_t SampleDataOffset() const { return 0; }
    // Writes the sizes (and counts) the header holds from the samples
    // written; Close and a seek-pending transfer call it while `dirty`.
    virtual bool UpdateHeaderSizes() { return true; }
    virtual bool UpdateHeaderBeforeReentry() { return !dirty || UpdateHeaderSizes(); }
    bool seekPending = false;
    bool inData = false;
    bool lastWasWrite = false;
    bool dirty = false;  // the length grew since the header was last written

    std::FILE* file = nullptr;

    std::string fileName;
    int openMode;
    uint32_t position = 0;
    std::string errorText;
    int errorCode = 0;
};
