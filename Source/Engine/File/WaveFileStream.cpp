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

bool WaveFileStream::FindInRiff(ChunkInfo& chunk, uint64_t from) {
    if (FindChunkFrom(file, chunk, from, riffEnd > from ? riffEnd - from : 0, bigEndian) ==
        kChunkOk) {
        return true;
    }
    // Streaming writers leave a RIFF size of 0, or one too small for the
    // chunks that follow, since they never come back to fix it: look on to
    // the end of the file, as other readers do.
    return riffEnd < fileEnd &&
           FindChunkFrom(file, chunk, from, fileEnd > from ? fileEnd - from : 0, bigEndian) ==
               kChunkOk;
}

bool WaveFileStream::ReadFormatChunk(WaveFormatEx& wave, uint64_t& afterFormat) {
    ChunkInfo fmt;
    fmt.SetId("fmt ");
    if (!FindInRiff(fmt, riffChunk.dataOffset + riffChunk.headerSkip)) {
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
    wave = ParseWaveFormatRecord(bytes, wanted, bigEndian);
    afterFormat = fmt.dataOffset + fmt.size + (fmt.size & 1);
    return true;
}

// "RIFF" files hold little-endian fields and samples; "RIFX" files are the
// same layout with both big-endian.
bool WaveFileStream::ReadRiffHeader() {
    uint8_t formType[4];
    for (const bool big : {false, true}) {
        riffChunk.SetId(big ? "RIFX" : "RIFF");
        if (FindChunkFrom(file, riffChunk, 0, std::numeric_limits<uint64_t>::max(), big) ==
                kChunkOk &&
            std::fread(formType, 1, 4, file) == 4 && std::memcmp(formType, "WAVE", 4) == 0) {
            bigEndian = big;
            riffChunk.headerSkip = 4;
            return true;
        }
    }
    return FailFormat(fileName + " is not a RIFF WAVE file (nor its big-endian form RIFX)");
}

bool WaveFileStream::ReadHeader() {
    const long long fileSize = FileSize(file);
    if (!ReadRiffHeader()) {
        return false;
    }
    // The RIFF size bounds the search, but never beyond the end of the file.
    fileEnd = static_cast<uint64_t>(std::max(fileSize, 0LL));
    riffEnd = std::min<uint64_t>(riffChunk.dataOffset + riffChunk.size, fileEnd);

    WaveFormatEx wave;
    uint64_t afterFormat = 0;
    if (!ReadFormatChunk(wave, afterFormat)) {
        return false;
    }
    dataChunk.SetId("data");
    if (!FindInRiff(dataChunk, afterFormat)) {
        return FailFormat(fileName + " has no \"data\" chunk after its \"fmt \" chunk");
    }

    SoundFormat header;
    const char* why = "";
    if (!WaveRecordToFormat(wave, header, why)) {
        return FailFormat(fileName + " " + why);
    }
    format = header;
    format.SetByteOrder(bigEndian ? ByteOrder::BigEndian : ByteOrder::LittleEndian);
    // A writer that never completed its header left both sizes 0; its
    // samples run to the end of the file.
    const bool unfinished = riffChunk.size == 0 && dataChunk.size == 0;
    const uint64_t statedBytes = unfinished ? fileEnd : dataChunk.size;
    length = FramesPresent(statedBytes, dataChunk.dataOffset, fileSize, wave.nBlockAlign);
    const uint64_t dataEnd = dataChunk.dataOffset + dataChunk.size + (dataChunk.size & 1);
    dataIsLast = unfinished || dataEnd >= fileEnd;
    if (::fseeko(file, static_cast<off_t>(dataChunk.dataOffset), SEEK_SET) != 0) {
        return Fail("cannot read " + fileName);
    }
    inData = true;
    lastWasWrite = false;
    return true;
}

bool WaveFileStream::CreateHeader() {
    bigEndian = false;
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
    StoreU32(field, static_cast<uint32_t>(dataBytes), bigEndian);
    ok = ok && ::fseeko(file, static_cast<off_t>(dataChunk.dataOffset - 4), SEEK_SET) == 0 &&
         std::fwrite(field, 1, 4, file) == 4;
    const uint64_t riffBytes = dataChunk.dataOffset + dataBytes + pad - riffChunk.dataOffset;
    StoreU32(field, static_cast<uint32_t>(riffBytes), bigEndian);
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
