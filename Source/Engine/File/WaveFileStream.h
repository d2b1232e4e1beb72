#pragma once

#include <cstdio>
#include <string>

#include "Engine/File/ChunkFileTool.h"
#include "Engine/File/SoundFileStream.h"

// RIFF WAVE files: a "RIFF" chunk of form "WAVE" holding a "fmt " chunk and,
// after it, the "data" chunk with the interleaved little-endian samples.
// Big-endian "RIFX" files are read (and extended) in their own byte order.
// Files are created with an 18-byte "fmt " and the data last, so the sizes
// can be patched when the stream closes.
class WaveFileStream : public SoundFileStream {
public:
    WaveFileStream(const std::string& path, int mode);
    WaveFileStream(const std::string& path, const SoundFormat& format, int mode);
    ~WaveFileStream() override;

    bool Write(const void* buffer, uint32_t frames, int32_t* framesWritten) override;
    bool IsOpen() const override { return file != nullptr; }

    // Whether a WAVE file can hold samples of this format as they are.
    static bool CanStore(const SoundFormat& format);

private:
    bool ReadHeader() override;
    bool ReadRiffHeader();
    // Finds a chunk from `from` within the RIFF chunk, or within the file
    // when its RIFF size falls short; the file is left at the chunk's data.
    bool FindInRiff(ChunkInfo& chunk, uint64_t from);
    bool ReadFormatChunk(WaveFormatEx& wave, uint64_t& afterFormat);
    bool CreateHeader() override;
    bool CheckCreatable() override;
    uint64_t SampleDataOffset() const override { return dataChunk.dataOffset; }
    bool UpdateHeaderSizes() override;

    bool dataIsLast = true;  // nothing follows the data chunk, so it may grow
    bool bigEndian = false;  // a "RIFX" file
    uint64_t riffEnd = 0;    // where the RIFF size says the chunks end, within the file
    uint64_t fileEnd = 0;
    ChunkInfo riffChunk;
    ChunkInfo dataChunk;
};
