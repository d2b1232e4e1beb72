#include "Engine/File/AUFileStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "Engine/File/ChunkFileTool.h"
#include "Platform/System/LockedFile.h"

namespace {

constexpr bool kBigEndian = true;
constexpr uint32_t kMinHeaderBytes = 24;  // the six fields before the annotation
constexpr int32_t kWrittenHeaderBytes = 28;
constexpr uint32_t kUnknownSize = 0xFFFFFFFF;

struct AUCode {
    uint32_t code;
    SoundEncoding encoding;
    uint16_t bits;
};

constexpr AUCode kCodes[] = {
    {1, SoundEncoding::MuLaw, 8},      {2, SoundEncoding::LinearPCM, 8},
    {3, SoundEncoding::LinearPCM, 16}, {4, SoundEncoding::LinearPCM, 24},
    {5, SoundEncoding::LinearPCM, 32}, {23, SoundEncoding::G721ADPCM, 4},
    {27, SoundEncoding::ALaw, 8},
};

}  // namespace

AUFileStream::AUFileStream(const std::string& path, int mode) : SoundFileStream(path, mode) {
    OpenWithHeader();
}

AUFileStream::AUFileStream(const std::string& path, const SoundFormat& format_, int mode)
    : SoundFileStream(path, format_, mode) {
    OpenWithHeader();
}

AUFileStream::~AUFileStream() {
    Close();
}

uint32_t AUFileStream::EncodingCode(const SoundFormat& f) {
    if (f.GetChannels() == 0 || f.GetSamplingRate() == 0) {
        return 0;
    }
    for (const AUCode& c : kCodes) {
        if (c.encoding == f.GetEncoding() && c.bits == f.GetBitsPerSample()) {
            return c.code;
        }
    }
    return 0;
}

bool AUFileStream::FormatOfCode(uint32_t code, SoundEncoding& encoding, uint16_t& bits) {
    for (const AUCode& c : kCodes) {
        if (c.code == code) {
            encoding = c.encoding;
            bits = c.bits;
            return true;
        }
    }
    return false;
}

bool AUFileStream::CheckCreatable() {
    if (!CanStore(format)) {
        return FailFormat(std::string("an AU file cannot hold ") +
                          EncodingName(format.GetEncoding()) + " samples of " +
                          std::to_string(format.GetBitsPerSample()) + " bits");
    }
    return true;
}

bool AUFileStream::ReadHeader() {
    const long long fileSize = FileSize(file);
    uint8_t header[kMinHeaderBytes];
    if (std::fread(header, 1, sizeof header, file) != sizeof header ||
        std::memcmp(header, ".snd", 4) != 0) {
        return FailFormat(fileName + " is not an AU file");
    }
    const uint32_t offset = LoadU32(header + 4, kBigEndian);
    const uint32_t statedBytes = LoadU32(header + 8, kBigEndian);
    const uint32_t code = LoadU32(header + 12, kBigEndian);
    const uint32_t rate = LoadU32(header + 16, kBigEndian);
    const uint32_t channels = LoadU32(header + 20, kBigEndian);
    if (offset < kMinHeaderBytes ||
        offset > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) ||
        static_cast<long long>(offset) > fileSize) {
        return FailFormat(fileName + " gives a data offset of " + std::to_string(offset) +
                          " bytes, outside its header and data");
    }
    SoundEncoding encoding;
    uint16_t bits;
    if (!FormatOfCode(code, encoding, bits)) {
        return FailFormat(fileName + " uses the AU encoding " + std::to_string(code) +
                          ", which cannot be read");
    }
    if (channels > std::numeric_limits<uint16_t>::max()) {
        return FailFormat(fileName + " gives " + std::to_string(channels) + " channels");
    }
    const SoundFormat headerFormat(encoding, ByteOrder::BigEndian, static_cast<uint16_t>(channels),
                                   rate, bits);
    if (!CheckHeaderFormat(headerFormat)) {
        errorText = fileName + ": " + errorText;
        return false;
    }
    format = headerFormat;
    dataOffset = static_cast<int32_t>(offset);
    // An unknown size means the samples run to the end of the file; any size
    // counts only as far as the file goes.
    const uint64_t present = static_cast<uint64_t>(fileSize) - offset;
    const uint64_t bytes =
        statedBytes == kUnknownSize ? present : std::min<uint64_t>(statedBytes, present);
    length = static_cast<uint32_t>(
        std::min<uint64_t>(format.BytesToFrames(bytes), std::numeric_limits<uint32_t>::max()));
    position = 0;
    seekPending = true;
    return true;
}

bool AUFileStream::CreateHeader() {
    format.SetByteOrder(ByteOrder::BigEndian);
    uint8_t header[kWrittenHeaderBytes] = {};
    std::memcpy(header, ".snd", 4);
    StoreU32(header + 4, kWrittenHeaderBytes, kBigEndian);
    StoreU32(header + 8, 0, kBigEndian);
    StoreU32(header + 12, EncodingCode(format), kBigEndian);
    StoreU32(header + 16, format.GetSamplingRate(), kBigEndian);
    StoreU32(header + 20, format.GetChannels(), kBigEndian);
    if (std::fwrite(header, 1, sizeof header, file) != sizeof header || std::fflush(file) != 0) {
        return Fail("cannot write " + fileName);
    }
    dataOffset = kWrittenHeaderBytes;
    length = 0;
    position = 0;
    seekPending = false;
    lastWasWrite = true;
    dirty = true;  // the data size is written on close, even for no samples
    return true;
}

bool AUFileStream::Write(const void* buffer, uint32_t frames, int32_t* framesWritten) {
    if (file == nullptr || !writable) {
        return false;
    }
    if (!EnterData(true)) {
        return false;
    }
    uint32_t done = 0;
    const bool ok = WriteFrames(file, buffer, frames, done);
    Report(framesWritten, done);
    return ok;
}

// Only a stream that wrote samples rewrites the size, so a file opened for
// reading keeps an unknown size as it was.
bool AUFileStream::UpdateHeaderSizes() {
    if (!writable) {
        return true;
    }
    const uint64_t bytes = format.FramesToBytes(length);
    uint8_t field[4];
    StoreU32(field, bytes >= kUnknownSize ? kUnknownSize : static_cast<uint32_t>(bytes),
             kBigEndian);
    if (::fseeko(file, 8, SEEK_SET) != 0 || std::fwrite(field, 1, 4, file) != 4) {
        return Fail("cannot write the header of " + fileName);
    }
    return true;
}
