#pragma once

#include <cstdio>
#include <string>

#include "Engine/File/SoundFileStream.h"

// Headerless sample files. The format is the caller's description of the
// file; the length follows from the file size. Every read and write puts the
// file at the byte of the current position first.
class RawFileStream : public SoundFileStream {
public:
    RawFileStream(const std::string& path, const SoundFormat& format, int mode);
    ~RawFileStream() override;

    bool Read(void* buffer, uint32_t frames, int32_t* framesRead) override;
    bool Write(const void* buffer, uint32_t frames, int32_t* framesWritten) override;
    bool IsOpen() const override { return file != nullptr; }

private:
    void Open();
    bool PositionFile();

    int32_t dataOffset = 0;
};

// The headerless data formats the user chooses from, by index: 0 16-bit
// linear PCM little-endian, 1 16-bit linear PCM big-endian, 2 unsigned 8-bit
// PCM, 3 8-bit u-law, 4 8-bit A-law.
constexpr int kRawDataFormatCount = 5;

// The format of a headerless file of the given data-format index, channel
// count and sampling rate. An index outside the table (a stale setting)
// means index 0.
SoundFormat RawDataFormat(int index, uint16_t channels, uint32_t samplingRate);

// The data-format index that describes a sound of this format, for
// presetting the headerless-format choice: 2 for unsigned PCM, 3 for u-law,
// otherwise 1 for big-endian and 0 for little-endian data.
int RawDataFormatIndexOf(const SoundFormat& format);

// The sampling rate typed or chosen for a headerless file: empty text means
// 16000 Hz; otherwise a whole or decimal number of 1 to 99999999 Hz,
// truncated toward zero. False for anything else.
bool RawSamplingRateFromText(const std::string& text, uint32_t& rate);
