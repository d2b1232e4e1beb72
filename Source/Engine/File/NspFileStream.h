#pragma once

#include <cstdio>
#include <ctime>
#include <string>

#include "Engine/File/ChunkFileTool.h"
#include "Engine/File/SoundFileStream.h"

// NSP speech files: "FORM", "DS16", the file size minus 12, then little-endian
// chunks: "HEDR" (date text, sampling rate, frame count and the two channel
// markers) and one data chunk of 16-bit samples, "SDA_" (channel A), "SDB_"
// (channel B) or "SDAB" (both, interleaved). Every write brings the sizes and
// the frame count up to date, so the file is complete after each call.
class NspFileStream : public SoundFileStream {
public:
    enum DataChunkKind : int { kStereo = 0, kChannelA = 1, kChannelB = 2 };

    NspFileStream(const std::string& path, int mode);
    NspFileStream(const std::string& path, const SoundFormat& format, int mode);
    ~NspFileStream() override;

    bool Read(void* buffer, uint32_t frames, int32_t* framesRead) override;
    bool Write(const void* buffer, uint32_t frames, int32_t* framesWritten) override;
    bool IsOpen() const override { return file != nullptr; }

    // NSP holds 16-bit linear PCM of one or two channels, nothing else.
    static bool CanStore(const SoundFormat& format);
    int GetDataChunkKind() const { return dataChunkKind; }

    // The 20 characters of the creation date, "%b %d %H:%M:%S %Y" with the
    // English month abbreviations whatever the locale.
    static std::string DateText(const std::tm& time);

private:
    bool ReadHeader() override;
    bool CreateHeader() override;
    bool CheckCreatable() override;
    bool FindDataChunk(ChunkInfo& chunk);
    bool UpdateHeader();

    int dataChunkKind = kChannelA;
    uint64_t dataOffset = 0;  // first sample byte of the data chunk
    uint64_t hedrOffset = 0;  // data offset of "HEDR"
    bool dataIsLast = true;   // nothing follows the data chunk, so it may grow
};
