#include "Engine/File/ChunkFileTool.h"

#include <cstring>
#include <limits>

void ChunkInfo::SetId(const char (&text)[5]) {
    std::memcpy(id, text, 4);
}

bool ChunkInfo::HasId(const char (&text)[5]) const {
    return std::memcmp(id, text, 4) == 0;
}

uint32_t LoadU32(const uint8_t* p, bool bigEndian) {
    if (bigEndian) {
        return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    }
    return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

uint16_t LoadU16(const uint8_t* p, bool bigEndian) {
    return static_cast<uint16_t>(bigEndian ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]));
}

void StoreU32(uint8_t* p, uint32_t value, bool bigEndian) {
    for (int i = 0; i < 4; ++i) {
        p[bigEndian ? 3 - i : i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

void StoreU16(uint8_t* p, uint16_t value, bool bigEndian) {
    p[bigEndian ? 1 : 0] = static_cast<uint8_t>(value);
    p[bigEndian ? 0 : 1] = static_cast<uint8_t>(value >> 8);
}

namespace {

constexpr uint64_t kNoLimit = std::numeric_limits<uint64_t>::max();

bool SeekTo(std::FILE* file, uint64_t offset) {
    return offset <= static_cast<uint64_t>(std::numeric_limits<off_t>::max()) &&
           ::fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool WriteSize(std::FILE* file, uint32_t size, bool bigEndian) {
    uint8_t field[4];
    StoreU32(field, size, bigEndian);
    return std::fwrite(field, 1, 4, file) == 4;
}

}  // namespace

int FindChunkFrom(std::FILE* file, ChunkInfo& chunk, uint64_t from, uint64_t limitBytes,
                  bool bigEndian) {
    if (!SeekTo(file, from)) {
        return kChunkIOFailure;
    }
    uint64_t offset = from;
    uint64_t skipped = 0;  // padded data sizes only; headers are not counted
    while (limitBytes == kNoLimit || skipped < limitBytes) {
        uint8_t header[8];
        if (std::fread(header, 1, 8, file) != 8) {
            return kChunkIOFailure;
        }
        offset += 8;
        const uint32_t size = LoadU32(header + 4, bigEndian);
        if (std::memcmp(header, chunk.id, 4) == 0) {
            chunk.size = size;
            chunk.dataOffset = offset;
            chunk.headerSkip = 0;
            chunk.sizePending = false;
            return kChunkOk;
        }
        const uint64_t padded = uint64_t{size} + (size & 1);
        offset += padded;
        if (!SeekTo(file, offset)) {
            return kChunkIOFailure;
        }
        skipped += padded;
    }
    return kChunkNotFound;
}

int FindChunk(std::FILE* file, ChunkInfo& chunk, const ChunkInfo* parent, bool bigEndian) {
    if (parent == nullptr) {
        const off_t here = ::ftello(file);
        if (here < 0) {
            return kChunkIOFailure;
        }
        return FindChunkFrom(file, chunk, static_cast<uint64_t>(here), kNoLimit, bigEndian);
    }
    const uint64_t limit =
        parent->size > parent->headerSkip ? uint64_t{parent->size} - parent->headerSkip : 0;
    return FindChunkFrom(file, chunk, parent->dataOffset + parent->headerSkip, limit, bigEndian);
}

int CreateChunk(std::FILE* file, ChunkInfo& chunk, bool bigEndian) {
    if (std::fwrite(chunk.id, 1, 4, file) != 4 || !WriteSize(file, chunk.size, bigEndian)) {
        return kChunkIOFailure;
    }
    const off_t here = ::ftello(file);
    if (here < 0 || std::ferror(file)) {
        return kChunkIOFailure;
    }
    chunk.dataOffset = static_cast<uint64_t>(here);
    chunk.sizePending = true;
    return kChunkOk;
}

int AscendChunk(std::FILE* file, ChunkInfo& chunk, bool bigEndian) {
    if (!chunk.sizePending) {
        return SeekTo(file, chunk.dataOffset + chunk.size + (chunk.size & 1)) ? kChunkOk
                                                                              : kChunkIOFailure;
    }
    const off_t here = ::ftello(file);
    if (here < 0 || static_cast<uint64_t>(here) < chunk.dataOffset) {
        return kChunkIOFailure;
    }
    const uint64_t measured = static_cast<uint64_t>(here) - chunk.dataOffset;
    if (measured > std::numeric_limits<uint32_t>::max()) {
        return kChunkIOFailure;  // the size field cannot hold it
    }
    uint64_t end = static_cast<uint64_t>(here);
    if (measured & 1) {
        // Odd data is always followed by a pad byte, even when the size
        // written at creation already matched.
        if (std::fputc(0, file) == EOF) {
            return kChunkIOFailure;
        }
        ++end;
    }
    if (measured != chunk.size) {
        if (!SeekTo(file, chunk.dataOffset - 4) ||
            !WriteSize(file, static_cast<uint32_t>(measured), bigEndian) || !SeekTo(file, end)) {
            return kChunkIOFailure;
        }
        chunk.size = static_cast<uint32_t>(measured);
    }
    chunk.sizePending = false;
    return std::ferror(file) ? kChunkIOFailure : kChunkOk;
}
