#pragma once

#include <cstdio>
#include <string>

#include "Engine/File/ChunkFileTool.h"
#include "Engine/File/SoundFileStream.h"

// AIFF and AIFC files: a big-endian "FORM" chunk holding "COMM" (channels,
// frame count, sample size, 80-bit sampling rate and, in AIFC, the
// compression type) and "SSND" with the interleaved big-endian samples.
// Plain AIFF holds linear PCM; AIFC is read with "NONE", "ulaw" and "alaw"
// and written only for u-law. Files are created with the sample data last, so
// the sizes and the frame count can be patched when the stream closes.
class AiffFileStream : public SoundFileStream {
public:
    AiffFileStream(const std::string& path, int mode);
    AiffFileStream(const std::string& path, const SoundFormat& format, int mode);
    ~AiffFileStream() override;

    bool Write(const void* buffer, uint32_t frames, int32_t* framesWritten) override;
    bool IsOpen() const override { return file != nullptr; }

    // Whether an AIFF or AIFC file written by this stream can hold samples
    // of this format: linear PCM of 8, 16, 24 or 32 bits, or 8-bit u-law.
    static bool CanStore(const SoundFormat& format);
    bool IsAifc() const { return isAifc; }

private:
    bool ReadHeader() override;
    bool ReadCommonChunk(const ChunkInfo& formBounded, SoundFormat& header, uint32_t& frames);
    bool CreateHeader() override;
    bool CheckCreatable() override;
    uint64_t SampleDataOffset() const override { return sampleOffset; }

    // Writes the "SSND" and "FORM" sizes and the frame count of "COMM" from
    // the samples' real extent.
    bool UpdateHeaderSizes() override;

    bool isAifc = false;
    bool dataIsLast = true;  // nothing follows the sample data, so it may grow
    ChunkInfo formChunk;
    ChunkInfo ssndChunk;
    uint64_t commOffset = 0;    // data offset of "COMM"
    uint64_t sampleOffset = 0;  // first sample byte, after the SSND offset field's skip
    uint32_t ssndSkip = 0;      // the SSND offset field
};
