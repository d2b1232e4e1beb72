#include "Engine/File/NspFileStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "Platform/System/LockedFile.h"

namespace {

constexpr bool kBigEndian = false;
constexpr uint32_t kHeaderBytes = 32;
constexpr uint64_t kFormFieldsBytes = 12;  // "FORM", "DS16" and the size
constexpr uint32_t kFrameCountAt = 24;     // in "HEDR", after the date and the rate
constexpr int16_t kAbsent = -1;

const char (&DataChunkId(int kind))[5] {
    static const char kStereoId[5] = "SDAB";
    static const char kChannelAId[5] = "SDA_";
    static const char kChannelBId[5] = "SDB_";
    return kind == NspFileStream::kStereo     ? kStereoId
           : kind == NspFileStream::kChannelB ? kChannelBId
                                              : kChannelAId;
}

}  // namespace

NspFileStream::NspFileStream(const std::string& path, int mode) : SoundFileStream(path, mode) {
    OpenWithHeader();
}

NspFileStream::NspFileStream(const std::string& path, const SoundFormat& format_, int mode)
    : SoundFileStream(path, format_, mode) {
    OpenWithHeader();
}

NspFileStream::~NspFileStream() {
    Close();
}

bool NspFileStream::CanStore(const SoundFormat& f) {
    return f.GetEncoding() == SoundEncoding::LinearPCM && f.GetBitsPerSample() == 16 &&
           (f.GetChannels() == 1 || f.GetChannels() == 2) && f.GetSamplingRate() != 0;
}

std::string NspFileStream::DateText(const std::tm& t) {
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int month = std::clamp(t.tm_mon, 0, 11);
    char text[64];
    std::snprintf(text, sizeof text, "%s %02d %02d:%02d:%02d %04d", kMonths[month],
                  std::clamp(t.tm_mday, 0, 99), std::clamp(t.tm_hour, 0, 99),
                  std::clamp(t.tm_min, 0, 99), std::clamp(t.tm_sec, 0, 99),
                  std::clamp(t.tm_year + 1900, 0, 9999));
    return std::string(text, 20);
}

bool NspFileStream::CheckCreatable() {
    if (!CanStore(format)) {
        return FailFormat(std::string("an NSP file holds only 16-bit linear PCM of 1 or 2 "
                                      "channels, not ") +
                          EncodingName(format.GetEncoding()) + " samples of " +
                          std::to_string(format.GetBitsPerSample()) + " bits in " +
                          std::to_string(format.GetChannels()) + " channels");
    }
    return true;
}

bool NspFileStream::FindDataChunk(ChunkInfo& chunk) {
    chunk.SetId(DataChunkId(dataChunkKind));
    return FindChunkFrom(file, chunk, kFormFieldsBytes, std::numeric_limits<uint64_t>::max(),
                         kBigEndian) == kChunkOk;
}

bool NspFileStream::ReadHeader() {
    const long long fileSize = FileSize(file);
    uint8_t form[kFormFieldsBytes];
    if (std::fread(form, 1, sizeof form, file) != sizeof form ||
        std::memcmp(form, "FORM", 4) != 0 || std::memcmp(form + 4, "DS16", 4) != 0) {
        return FailFormat(fileName + " is not an NSP file");
    }
    ChunkInfo hedr;
    hedr.SetId("HEDR");
    if (FindChunkFrom(file, hedr, kFormFieldsBytes, std::numeric_limits<uint64_t>::max(),
                      kBigEndian) != kChunkOk) {
        return FailFormat(fileName + " has no \"HEDR\" chunk");
    }
    // Only the 32 bytes we use are read, whatever size the chunk states.
    uint8_t header[kHeaderBytes];
    if (hedr.size < kHeaderBytes || std::fread(header, 1, sizeof header, file) != sizeof header) {
        return FailFormat(fileName + " has a \"HEDR\" chunk too short to describe its samples");
    }
    hedrOffset = hedr.dataOffset;
    const uint32_t rate = LoadU32(header + 20, kBigEndian);
    const uint32_t frames = LoadU32(header + kFrameCountAt, kBigEndian);
    const bool absentA = static_cast<int16_t>(LoadU16(header + 28, kBigEndian)) == kAbsent;
    const bool absentB = static_cast<int16_t>(LoadU16(header + 30, kBigEndian)) == kAbsent;
    if (absentA && absentB) {
        return FailFormat(fileName + " marks both channels as absent");
    }
    dataChunkKind = absentA ? kChannelB : absentB ? kChannelA : kStereo;
    const SoundFormat headerFormat(SoundEncoding::LinearPCM, ByteOrder::LittleEndian,
                                   dataChunkKind == kStereo ? 2 : 1, rate, 16);
    if (!CheckHeaderFormat(headerFormat)) {
        errorText = fileName + ": " + errorText;
        return false;
    }
    ChunkInfo data;
    if (!FindDataChunk(data)) {
        return FailFormat(fileName + " has no \"" + std::string(DataChunkId(dataChunkKind), 4) +
                          "\" chunk for its channels");
    }
    format = headerFormat;
    dataOffset = data.dataOffset;
    // The frame count is kept only as far as the samples are there.
    length = std::min(frames,
                      FramesPresent(data.size, data.dataOffset, fileSize, format.GetBlockAlign()));
    dataIsLast = data.dataOffset + data.size + (data.size & 1) >=
                 static_cast<uint64_t>(std::max(fileSize, 0LL));
    position = 0;
    return true;
}

bool NspFileStream::CreateHeader() {
    format.SetByteOrder(ByteOrder::LittleEndian);
    dataChunkKind = format.GetChannels() == 1 ? kChannelA : kStereo;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string date = DateText(local);

    uint8_t header[60] = {};
    std::memcpy(header + 0, "FORM", 4);
    std::memcpy(header + 4, "DS16", 4);
    StoreU32(header + 8, sizeof header - kFormFieldsBytes, kBigEndian);
    std::memcpy(header + 12, "HEDR", 4);
    StoreU32(header + 16, kHeaderBytes, kBigEndian);
    std::memcpy(header + 20, date.data(), 20);
    StoreU32(header + 40, format.GetSamplingRate(), kBigEndian);
    StoreU32(header + 44, 0, kBigEndian);
    StoreU16(header + 48, 1, kBigEndian);
    StoreU16(header + 50, dataChunkKind == kStereo ? 1 : static_cast<uint16_t>(kAbsent),
             kBigEndian);
    std::memcpy(header + 52, DataChunkId(dataChunkKind), 4);
    StoreU32(header + 56, 0, kBigEndian);
    if (std::fwrite(header, 1, sizeof header, file) != sizeof header || std::fflush(file) != 0) {
        return Fail("cannot write " + fileName);
    }
    hedrOffset = 20;
    dataOffset = sizeof header;
    length = 0;
    position = 0;
    dataIsLast = true;
    return true;
}

bool NspFileStream::Read(void* buffer, uint32_t frames, int32_t* framesRead) {
    if (file == nullptr || !readable || position > length) {
        return false;
    }
    const uint64_t offset = dataOffset + format.FramesToBytes(position);
    if (::fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) {
        return Fail("cannot position " + fileName);
    }
    return ReadFrames(file, buffer, frames, framesRead);
}

bool NspFileStream::Write(const void* buffer, uint32_t frames, int32_t* framesWritten) {
    if (file == nullptr || !writable) {
        return false;
    }
    const uint64_t newEnd = uint64_t{position} + frames;
    if (newEnd > length) {
        if (!dataIsLast) {
            return FailFormat(fileName + " has chunks after its samples, which cannot grow");
        }
        if (dataOffset + format.FramesToBytes(newEnd) - kFormFieldsBytes >
            std::numeric_limits<uint32_t>::max()) {
            errno = EFBIG;
            return Fail("the sound is too long for an NSP file");
        }
    }
    const uint64_t offset = dataOffset + format.FramesToBytes(position);
    if (::fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) {
        return Fail("cannot position " + fileName);
    }
    const uint32_t before = length;
    uint32_t done = 0;
    bool ok = WriteFrames(file, buffer, frames, done);
    Report(framesWritten, done);
    if (length != before && !UpdateHeader()) {
        ok = false;
    }
    return ok;
}

// Writes the data size, the file size field and the frame count for the
// current length; the data chunk is the last thing in the file.
bool NspFileStream::UpdateHeader() {
    const uint64_t dataBytes = format.FramesToBytes(length);
    const uint64_t fileBytes = dataOffset + dataBytes;
    uint8_t field[4];
    bool ok = true;
    auto patch = [&](uint64_t at, uint32_t value) {
        StoreU32(field, value, kBigEndian);
        ok = ok && ::fseeko(file, static_cast<off_t>(at), SEEK_SET) == 0 &&
             std::fwrite(field, 1, 4, file) == 4;
    };
    patch(dataOffset - 4, static_cast<uint32_t>(dataBytes));
    patch(8, static_cast<uint32_t>(fileBytes - kFormFieldsBytes));
    patch(hedrOffset + kFrameCountAt, length);
    ok = ok && std::fflush(file) == 0;
    if (!ok || std::ferror(file)) {
        std::clearerr(file);
        return Fail("cannot write the header of " + fileName);
    }
    return true;
}
