#pragma once

#include <cstdio>
#include <string>

#include "Engine/File/SoundFileStream.h"

// AU files: a big-endian header (".snd", data offset, data size, encoding
// code, sampling rate, channels, annotation) followed by the big-endian
// samples. A data size of 0xFFFFFFFF means the samples run to the end of the
// file. Files are created with a 28-byte header whose data size is written
// when the stream closes.
class AUFileStream : public SoundFileStream {
public:
    AUFileStream(const std::string& path, int mode);
    AUFileStream(const std::string& path, const SoundFormat& format, int mode);
    ~AUFileStream() override;

    bool Write(const void* buffer, uint32_t frames, int32_t* framesWritten) override;
    bool IsOpen() const override { return file != nullptr; }

    // The AU encoding code of a format, or 0 when AU has none for it.
    static uint32_t EncodingCode(const SoundFormat& format);
    // The format of an AU encoding code; false for codes not read here.
    static bool FormatOfCode(uint32_t code, SoundEncoding& encoding, uint16_t& bits);
    static bool CanStore(const SoundFormat& format) { return EncodingCode(format) != 0; }

private:
    bool ReadHeader() override;
    bool CreateHeader() override;
    bool CheckCreatable() override;
    bool UpdateHeaderSizes() override;
    // The size is written when the stream closes, never on the way.
    bool UpdateHeaderBeforeReentry() override { return true; }
    uint64_t SampleDataOffset() const override { return uint64_t(dataOffset); }

    int32_t dataOffset = 0;
};
