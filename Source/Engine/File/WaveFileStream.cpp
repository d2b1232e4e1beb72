#include "Engine/File/WaveFileStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "Engine/File/WaveFormatRecord.h"
#include "Platform/System/LockedFile.h"

namespace {

constexpr uint64_t kMaxRiffBytes = std::numeric_limits<uint32_t>::max();

}  // namespace

WaveFileStream::WaveFileStream(const std::string& path, int mode) : SoundFileStream(path, mode) {
    OpenWithHeader();
}

WaveFileStream::WaveFileStream(const std::string& path, const SoundFormat& format_, int mode)
    : SoundFileStream(path, format_, mode) {
    OpenWithHeader();
}

WaveFileStream::~WaveFileStream() {
    Close();
}

bool WaveFileStream::CanStore(const SoundFormat& f) {
    if (f.GetChannels() == 0 || f.GetSamplingRate() == 0) {
        return false;
    }
    const uint16_t bits = f.GetBitsPerSample();
    switch (f.GetEncoding()) {
        case SoundEncoding::LinearPCM:
            return bits == 16 || bits == 24 || bits == 32;
        case SoundEncoding::UnsignedPCM:
        case SoundEncoding::MuLaw:
        case SoundEncoding::ALaw:
            return bits == 8;
        case SoundEncoding::Float:
            return bits == 32 || bits == 64;
        default:
            return false;
    }
}

bool WaveFileStream::CheckCreatable() {
    if (!CanStore(format)) {
        return FailFormat(std::string("a WAVE file cannot hold ") +
                          EncodingName(format.GetEncoding()) + " samples of " +
                          std::to_string(format.GetBitsPerSample()) + " bits");
    }
    return true;
}

bool WaveFileStream::ReadFormatChunk(const ChunkInfo& riffBounded, WaveFormatEx& wave,
                                     uint64_t& afterFormat) {
    ChunkInfo fmt;
    fmt.SetId("fmt ");
    if (FindChunk(file, fmt, &riffBounded, false) != kChunkOk) {
        return FailFormat(fileName + " has no \"fmt \" chunk");
    }
    if (fmt.size < kWaveMinFormatBytes) {
        return FailFormat(fileName + " has a \"fmt \" chunk too short to describe its samples");
    }
    // Only the fields we use are read, whatever size the chunk states.
    uint8_t bytes[kWaveExtensibleFormatBytes] = {};
    const uint32_t wanted = std::min(fmt.size, kWaveExtensibleFormatBytes);
    if (std::fread(bytes, 1, wanted, file) != wanted) {
        return FailFormat(fileName + " ends inside its \"fmt \" chunk");
    }
    wave = ParseWaveFormatRecord(bytes, wanted);
    afterFormat = fmt.dataOffset + fmt.size + (fmt.size & 1);
    return true;
}

bool WaveFileStream::ReadHeader() {
    const long long fileSize = FileSize(file);
    riffChunk.SetId("RIFF");
    uint8_t formType[4];
    if (FindChunkFrom(file, riffChunk, 0, std::numeric_limits<uint64_t>::max(), false) !=
            kChunkOk ||
        std::fread(formType, 1, 4, file) != 4 || std::memcmp(formType, "WAVE", 4) != 0) {
        return FailFormat(fileName + " is not a RIFF WAVE file");
    }
    riffChunk.headerSkip = 4;
    // The RIFF size bounds the search, but never beyond the end of the file.
    ChunkInfo riffBounded = riffChunk;
    const uint64_t present = static_cast<uint64_t>(std::max(fileSize, 0LL));
    const uint64_t riffEnd = std::min<uint64_t>(riffChunk.dataOffset + riffChunk.size, present);
    riffBounded.size = static_cast<uint32_t>(riffEnd - std::min(riffEnd, riffChunk.dataOffset));

    WaveFormatEx wave;
    uint64_t afterFormat = 0;
    if (!ReadFormatChunk(riffBounded, wave, afterFormat)) {
        return false;
    }
    dataChunk.SetId("data");
    const uint64_t limit = riffEnd > afterFormat ? riffEnd - afterFormat : 0;
    if (FindChunkFrom(file, dataChunk, afterFormat, limit, false) != kChunkOk) {
        return FailFormat(fileName + " has no \"data\" chunk after its \"fmt \" chunk");
    }

    SoundFormat header;
    const char* why = "";
    if (!WaveRecordToFormat(wave, header, why)) {
        return FailFormat(fileName + " " + why);
    }
    format = header;
    format.SetByteOrder(ByteOrder::LittleEndian);
    length = FramesPresent(dataChunk.size, dataChunk.dataOffset, fileSize, wave.nBlockAlign);
    const uint64_t dataEnd = dataChunk.dataOffset + dataChunk.size + (dataChunk.size & 1);
    dataIsLast = dataEnd >= present;
    if (::fseeko(file, static_cast<off_t>(dataChunk.dataOffset), SEEK_SET) != 0) {
        return Fail("cannot read " + fileName);
    }
    inData = true;
    lastWasWrite = false;
    return true;
}

bool WaveFileStream::CreateHeader() {
    format.SetByteOrder(ByteOrder::LittleEndian);
    uint8_t header[kWaveHeaderBytes];
    WriteWaveHeader(header, format, 0);
    if (std::fwrite(header, 1, sizeof header, file) != sizeof header || std::fflush(file) != 0) {
        return Fail("cannot write " + fileName);
    }
    riffChunk.SetId("RIFF");
    riffChunk.dataOffset = 8;
    riffChunk.size = 38;
    riffChunk.headerSkip = 4;
    dataChunk.SetId("data");
    dataChunk.dataOffset = 46;
    dataChunk.size = 0;
    length = 0;
    position = 0;
    inData = true;
    lastWasWrite = true;
    return true;
}

bool WaveFileStream::Write(const void* buffer, uint32_t frames, int32_t* framesWritten) {
    if (file == nullptr || !writable) {
        return false;
    }
    const uint64_t newEnd = uint64_t{position} + frames;
    if (newEnd > length) {
        if (!dataIsLast) {
            return FailFormat(fileName + " has chunks after its samples, which cannot grow");
        }
        // The RIFF size counts everything after its own 8-byte header.
        const uint64_t riffBytes = dataChunk.dataOffset + format.FramesToBytes(newEnd) + 1 - 8;
        if (riffBytes > kMaxRiffBytes) {
            errno = EFBIG;
            return Fail("the sound is too long for a WAVE file");
        }
    }
    if (!EnterData(true)) {
        return false;
    }
    uint32_t done = 0;
    const bool ok = WriteFrames(file, buffer, frames, done);
    Report(framesWritten, done);
    return ok;
}

// Writes the data and RIFF sizes from the samples' real extent; odd data gets
// a pad byte, which the RIFF size counts.
bool WaveFileStream::UpdateHeaderSizes() {
    const uint64_t dataBytes = format.FramesToBytes(length);
    const uint64_t pad = dataBytes & 1;
    uint8_t field[4];
    bool ok = true;
    if (pad) {
        ok = ::fseeko(file, static_cast<off_t>(dataChunk.dataOffset + dataBytes), SEEK_SET) == 0 &&
             std::fputc(0, file) != EOF;
    }
    StoreU32(field, static_cast<uint32_t>(dataBytes), false);
    ok = ok && ::fseeko(file, static_cast<off_t>(dataChunk.dataOffset - 4), SEEK_SET) == 0 &&
         std::fwrite(field, 1, 4, file) == 4;
    const uint64_t riffBytes = dataChunk.dataOffset + dataBytes + pad - riffChunk.dataOffset;
    StoreU32(field, static_cast<uint32_t>(riffBytes), false);
    ok = ok && ::fseeko(file, static_cast<off_t>(riffChunk.dataOffset - 4), SEEK_SET) == 0 &&
         std::fwrite(field, 1, 4, file) == 4 && std::fflush(file) == 0;
    if (!ok) {
        return Fail("cannot write the header of " + fileName);
    }
    dataChunk.size = static_cast<uint32_t>(dataBytes);
    riffChunk.size = static_cast<uint32_t>(riffBytes);
    dirty = false;
    inData = false;
    return true;
}
