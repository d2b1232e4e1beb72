#pragma once

#include <cstdint>
#include <string>

#include "Engine/Analysis/FZeroRecords.h"

// The two files an F0 track is kept in.
//
// Binary (".xf0", little-endian): "F0DT", version (0x0100 written; any
// 0x01xx read), header size after that field (8), channel count, frame
// shift in ms, record count (frames x channels; not trusted on reading),
// then 12-byte records interleaved by channel: f0 as a float (-1 for none),
// 4 zero bytes, the flag sign-extended to 16 bits, 2 zero bytes.
//
// Text: one line per record in the same order, "time<TAB>f0<TAB>flag" with
// the time in ms, the F0 with three decimals (0 for a frame with no F0 or an
// unvoiced one) and the flag as a signed number.
enum class FZeroFileType : uint8_t { None = 0, Text = 1, Binary = 2 };

struct FZeroFileContents {
    uint16_t channelCount = 1;
    uint16_t frameShiftMs = 0;
    FZeroRecords records[2];
};

inline constexpr char kFZeroMagic[] = "F0DT";
inline constexpr uint16_t kFZeroVersion = 0x0100;
inline constexpr uint16_t kFZeroHeaderSize = 8;
inline constexpr size_t kFZeroRecordBytes = 12;

// Both writers save through a temporary file that replaces the target only
// when complete, so a failure leaves the previous file as it was. False
// with the reason.
bool WriteFZeroBinary(const std::string& path, const FZeroFileContents& contents,
                      std::string& error);
bool WriteFZeroText(const std::string& path, const FZeroFileContents& contents, std::string& error);
// The text file's contents.
std::string FormatFZeroText(const FZeroFileContents& contents);

// Reads a binary file whole. False with the reason for a file that cannot
// be read, a wrong magic, a version of another major number, a header
// shorter than 8 bytes, a channel count other than 1 or 2, or a frame shift
// of 0. A partial record at the end is ignored; flags outside -1..3 become
// -1 (unknown).
bool ReadFZeroBinary(const std::string& path, FZeroFileContents& contents, std::string& error);

// Reads a text file for a sound of `soundSamples` samples at `samplingRate`:
// the channel count and frame shift come from the times of the first lines,
// each channel gets the frame count of the sound on that shift, missing
// frames are unvoiced without F0 and surplus lines are dropped. False with
// the reason (naming the line for a field that is not a number).
bool ReadFZeroText(const std::string& path, uint32_t samplingRate, uint32_t soundSamples,
                   FZeroFileContents& contents, std::string& error);

// The channel whose track to show after a load: 1 only when channel 1 holds
// a positive F0 and channel 0 none.
int ActiveChannelOfContents(const FZeroFileContents& contents);
