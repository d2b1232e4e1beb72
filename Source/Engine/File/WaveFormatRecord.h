#pragma once

#include <cstdint>

#include "Engine/Stream/SoundFormat.h"

// The "fmt " record and header of RIFF WAVE images, shared by the file
// stream and the clipboard image.

constexpr uint32_t kWaveMinFormatBytes = 16;
constexpr uint32_t kWaveExtensibleFormatBytes = 40;
constexpr uint32_t kWaveHeaderBytes = 46;

// Reads the record from the first `bytes` (at least 16) bytes of a "fmt "
// chunk, whose fields are big-endian in a "RIFX" file. An extensible record
// whose sub-format is plain PCM or IEEE float comes back with that format
// tag, so it reads as the plain format at its container width.
WaveFormatEx ParseWaveFormatRecord(const uint8_t* p, uint32_t bytes, bool bigEndian = false);

// The format a record describes, with the checks every reader applies:
// nothing is 0, frames fit the 16-bit block alignment, and for the
// encodings we decode the stated block alignment matches the frame size.
// PCM of a width that is not a multiple of 8 bits reads as its container
// width (12 bits as 16, 20 bits as 24) when the block alignment says so.
// False with the reason in `why`.
bool WaveRecordToFormat(const WaveFormatEx& record, SoundFormat& format, const char*& why);

// Writes the 46-byte header of a WAVE image holding dataBytes of samples in
// this format: an 18-byte "fmt " and the "data" chunk last. The RIFF size
// counts the pad byte that follows odd data.
void WriteWaveHeader(uint8_t (&header)[kWaveHeaderBytes], const SoundFormat& format,
                     uint32_t dataBytes);
