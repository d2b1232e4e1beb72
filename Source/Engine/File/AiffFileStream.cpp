#include "Engine/File/AiffFileStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "Engine/File/ConvertBytes.h"
#include "Platform/System/LockedFile.h"

namespace {

constexpr bool kBigEndian = true;
constexpr uint32_t kAifcVersion = 0xA2805140;
constexpr uint32_t kAiffCommBytes = 18;
constexpr uint32_t kAifcCommBytes = 22;  // with the compression type, without its name
constexpr uint32_t kSsndFieldBytes = 8;  // offset and block size before the samples
constexpr uint64_t kMaxChunkBytes = std::numeric_limits<uint32_t>::max();

std::string FourCC(const uint8_t* p) {
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>(p[i]);
        text += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return text;
}

}  // namespace

AiffFileStream::AiffFileStream(const std::string& path, int mode) : SoundFileStream(path, mode) {
    OpenWithHeader();
}

AiffFileStream::AiffFileStream(const std::string& path, const SoundFormat& format_, int mode)
    : SoundFileStream(path, format_, mode) {
    OpenWithHeader();
}

AiffFileStream::~AiffFileStream() {
    Close();
}

bool AiffFileStream::CanStore(const SoundFormat& f) {
    if (f.GetChannels() == 0 || f.GetSamplingRate() == 0) {
        return false;
    }
    const uint16_t bits = f.GetBitsPerSample();
    switch (f.GetEncoding()) {
        case SoundEncoding::LinearPCM:
            return bits == 8 || bits == 16 || bits == 24 || bits == 32;
        case SoundEncoding::MuLaw:
            return bits == 8;
        default:
            return false;
    }
}

bool AiffFileStream::CheckCreatable() {
    if (!CanStore(format)) {
        return FailFormat(std::string("an AIFF file cannot hold ") +
                          EncodingName(format.GetEncoding()) + " samples of " +
                          std::to_string(format.GetBitsPerSample()) + " bits");
    }
    return true;
}

bool AiffFileStream::ReadCommonChunk(const ChunkInfo& formBounded, SoundFormat& header,
                                     uint32_t& frames) {
    ChunkInfo comm;
    comm.SetId("COMM");
    if (FindChunk(file, comm, &formBounded, kBigEndian) != kChunkOk) {
        return FailFormat(fileName + " has no \"COMM\" chunk");
    }
    // Only the fields we use are read, whatever size the chunk states; an
    // AIFC chunk must hold the compression type.
    const uint32_t needed = isAifc ? kAifcCommBytes : kAiffCommBytes;
    if (comm.size < needed) {
        return FailFormat(fileName + " has a \"COMM\" chunk too short to describe its samples");
    }
    uint8_t bytes[kAifcCommBytes] = {};
    if (std::fread(bytes, 1, needed, file) != needed) {
        return FailFormat(fileName + " ends inside its \"COMM\" chunk");
    }
    commOffset = comm.dataOffset;
    const uint16_t channels = LoadU16(bytes + 0, kBigEndian);
    frames = LoadU32(bytes + 2, kBigEndian);
    const uint16_t sampleSize = LoadU16(bytes + 6, kBigEndian);
    uint32_t rate = 0;
    if (!ExtendedToSamplingRate(bytes + 8, rate)) {
        return FailFormat(fileName + " gives a sampling rate outside 1 Hz to 2^32 Hz");
    }

    SoundEncoding encoding = SoundEncoding::LinearPCM;
    if (isAifc) {
        const uint8_t* type = bytes + 18;
        if (std::memcmp(type, "NONE", 4) == 0) {
            encoding = SoundEncoding::LinearPCM;
        } else if (std::memcmp(type, "ulaw", 4) == 0) {
            encoding = SoundEncoding::MuLaw;
        } else if (std::memcmp(type, "alaw", 4) == 0) {
            encoding = SoundEncoding::ALaw;
        } else {
            // Anything else ('sowt', 'fl32', ...) would be misread as
            // big-endian linear PCM.
            format.SetEncoding(SoundEncoding::Unknown);
            return FailFormat(fileName + " uses the AIFC compression '" + FourCC(type) +
                              "', which cannot be read");
        }
    }
    uint16_t bits = sampleSize;
    if (encoding == SoundEncoding::MuLaw || encoding == SoundEncoding::ALaw) {
        // Writers disagree on the size of a companded sample: 8 (its code)
        // or 16 (what it decodes to); both mean 8-bit codes.
        if (sampleSize != 8 && sampleSize != 16) {
            return FailFormat(fileName + " gives companded samples of " +
                              std::to_string(sampleSize) + " bits");
        }
        bits = 8;
    } else if (sampleSize > 32) {
        return FailFormat(fileName + " gives linear samples of " + std::to_string(sampleSize) +
                          " bits");
    } else {
        // Samples narrower than their bytes are stored left-justified in
        // whole bytes, so they read correctly at the byte width.
        bits = static_cast<uint16_t>((sampleSize + 7) / 8 * 8);
    }
    header = SoundFormat(encoding, ByteOrder::BigEndian, channels, rate, bits);
    return true;
}

bool AiffFileStream::ReadHeader() {
    const long long fileSize = FileSize(file);
    const uint64_t present = static_cast<uint64_t>(std::max(fileSize, 0LL));
    formChunk.SetId("FORM");
    uint8_t formType[4];
    if (FindChunkFrom(file, formChunk, 0, std::numeric_limits<uint64_t>::max(), kBigEndian) !=
            kChunkOk ||
        std::fread(formType, 1, 4, file) != 4) {
        return FailFormat(fileName + " is not an AIFF file");
    }
    if (std::memcmp(formType, "AIFF", 4) == 0) {
        isAifc = false;
    } else if (std::memcmp(formType, "AIFC", 4) == 0) {
        isAifc = true;
    } else {
        return FailFormat(fileName + " is a FORM of type '" + FourCC(formType) +
                          "', not AIFF or AIFC");
    }
    formChunk.headerSkip = 4;
    // The FORM size bounds the search, but never beyond the end of the file.
    ChunkInfo formBounded = formChunk;
    const uint64_t formEnd = std::min<uint64_t>(formChunk.dataOffset + formChunk.size, present);
    formBounded.size = static_cast<uint32_t>(formEnd - std::min(formEnd, formChunk.dataOffset));

    if (isAifc) {
        ChunkInfo fver;
        fver.SetId("FVER");
        uint8_t version[4];
        if (FindChunk(file, fver, &formBounded, kBigEndian) != kChunkOk || fver.size < 4 ||
            std::fread(version, 1, 4, file) != 4) {
            return FailFormat(fileName + " is an AIFC file without a version chunk");
        }
        if (LoadU32(version, kBigEndian) != kAifcVersion) {
            return FailFormat(fileName + " is an AIFC file of an unknown version");
        }
    }

    SoundFormat header;
    uint32_t frames = 0;
    if (!ReadCommonChunk(formBounded, header, frames)) {
        return false;
    }
    if (!CheckHeaderFormat(header)) {
        errorText = fileName + ": " + errorText;
        return false;
    }

    ssndChunk.SetId("SSND");
    uint8_t fields[kSsndFieldBytes];
    if (FindChunk(file, ssndChunk, &formBounded, kBigEndian) != kChunkOk) {
        return FailFormat(fileName + " has no \"SSND\" chunk");
    }
    if (ssndChunk.size < kSsndFieldBytes ||
        std::fread(fields, 1, kSsndFieldBytes, file) != kSsndFieldBytes) {
        return FailFormat(fileName + " has an \"SSND\" chunk too short for its fields");
    }
    ssndSkip = LoadU32(fields, kBigEndian);
    if (ssndSkip > ssndChunk.size - kSsndFieldBytes) {
        return FailFormat(fileName + " gives a sample offset beyond its \"SSND\" chunk");
    }
    sampleOffset = ssndChunk.dataOffset + kSsndFieldBytes + ssndSkip;
    const uint64_t statedBytes = uint64_t{ssndChunk.size} - kSsndFieldBytes - ssndSkip;

    format = header;
    // The frame count of "COMM" is kept only as far as the samples are there.
    length = std::min(frames,
                      FramesPresent(statedBytes, sampleOffset, fileSize, format.GetBlockAlign()));
    const uint64_t ssndEnd = ssndChunk.dataOffset + ssndChunk.size + (ssndChunk.size & 1);
    dataIsLast = ssndEnd >= present;
    if (::fseeko(file, static_cast<off_t>(sampleOffset), SEEK_SET) != 0) {
        return Fail("cannot read " + fileName);
    }
    position = 0;
    inData = true;
    lastWasWrite = false;
    return true;
}

bool AiffFileStream::CreateHeader() {
    format.SetByteOrder(ByteOrder::BigEndian);
    isAifc = format.GetEncoding() != SoundEncoding::LinearPCM;
    uint8_t header[70] = {};
    size_t at = 0;
    auto put = [&](const char* text) {
        std::memcpy(header + at, text, 4);
        at += 4;
    };
    auto put32 = [&](uint32_t v) {
        StoreU32(header + at, v, kBigEndian);
        at += 4;
    };
    auto put16 = [&](uint16_t v) {
        StoreU16(header + at, v, kBigEndian);
        at += 2;
    };
    const uint32_t commBytes = isAifc ? kAifcCommBytes : kAiffCommBytes;
    const uint32_t total = 12 + (isAifc ? 12 : 0) + 8 + commBytes + 8 + kSsndFieldBytes;
    put("FORM");
    put32(total - 8);
    put(isAifc ? "AIFC" : "AIFF");
    if (isAifc) {
        put("FVER");
        put32(4);
        put32(kAifcVersion);
    }
    put("COMM");
    put32(commBytes);
    commOffset = at;
    put16(format.GetChannels());
    put32(0);
    // A u-law sample is declared by the 16 bits it decodes to.
    put16(isAifc ? 16 : format.GetBitsPerSample());
    DoubleToExtended(format.GetSamplingRate(), header + at);
    at += 10;
    if (isAifc) {
        put("ulaw");
    }
    put("SSND");
    put32(kSsndFieldBytes);
    const uint64_t ssndData = at;
    put32(0);
    put32(0);
    if (std::fwrite(header, 1, at, file) != at || std::fflush(file) != 0) {
        return Fail("cannot write " + fileName);
    }
    formChunk.SetId("FORM");
    formChunk.dataOffset = 8;
    formChunk.size = total - 8;
    formChunk.headerSkip = 4;
    ssndChunk.SetId("SSND");
    ssndChunk.dataOffset = ssndData;
    ssndChunk.size = kSsndFieldBytes;
    ssndSkip = 0;
    sampleOffset = at;
    length = 0;
    position = 0;
    inData = true;
    lastWasWrite = true;
    return true;
}

bool AiffFileStream::Write(const void* buffer, uint32_t frames, int32_t* framesWritten) {
    if (file == nullptr || !writable) {
        return false;
    }
    const uint64_t newEnd = uint64_t{position} + frames;
    if (newEnd > length) {
        if (!dataIsLast) {
            return FailFormat(fileName + " has chunks after its samples, which cannot grow");
        }
        // The FORM size counts everything after its own 8-byte header,
        // including a pad byte after odd sample data.
        const uint64_t formBytes = sampleOffset + format.FramesToBytes(newEnd) + 1 - 8;
        if (formBytes > kMaxChunkBytes) {
            errno = EFBIG;
            return Fail("the sound is too long for an AIFF file");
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

bool AiffFileStream::UpdateHeaderSizes() {
    const uint64_t dataBytes = format.FramesToBytes(length);
    const uint64_t ssndBytes = kSsndFieldBytes + uint64_t{ssndSkip} + dataBytes;
    const uint64_t pad = ssndBytes & 1;
    const uint64_t formBytes = ssndChunk.dataOffset + ssndBytes + pad - formChunk.dataOffset;
    bool ok = true;
    if (pad) {
        ok = ::fseeko(file, static_cast<off_t>(sampleOffset + dataBytes), SEEK_SET) == 0 &&
             std::fputc(0, file) != EOF;
    }
    uint8_t field[4];
    auto patch = [&](uint64_t offset, uint32_t value) {
        StoreU32(field, value, kBigEndian);
        ok = ok && ::fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 &&
             std::fwrite(field, 1, 4, file) == 4;
    };
    patch(ssndChunk.dataOffset - 4, static_cast<uint32_t>(ssndBytes));
    patch(formChunk.dataOffset - 4, static_cast<uint32_t>(formBytes));
    patch(commOffset + 2, length);
    ok = ok && std::fflush(file) == 0;
    if (!ok) {
        return Fail("cannot write the header of " + fileName);
    }
    ssndChunk.size = static_cast<uint32_t>(ssndBytes);
    formChunk.size = static_cast<uint32_t>(formBytes);
    dirty = false;
    inData = false;
    return true;
}
