#pragma once

#include <cstdint>
#include <cstdio>

// One chunk of a RIFF-style file (an id, a 4-byte size, the data padded to
// an even count). Offsets are 64-bit file offsets.
struct ChunkInfo {
    char id[4] = {0, 0, 0, 0};
    uint32_t size = 0;         // data size, as read from or to be written to the header
    uint64_t dataOffset = 0;   // offset of the first data byte, just after the 8-byte header
    uint32_t headerSkip = 0;   // data bytes before sub-chunks begin (4 for a form type)
    bool sizePending = false;  // the size must be measured and rewritten when the chunk is left

    void SetId(const char (&text)[5]);
    bool HasId(const char (&text)[5]) const;
};

enum ChunkResult : int { kChunkOk = 0, kChunkIOFailure = 1, kChunkNotFound = 2 };

// Searches for a chunk with chunk.id. With a parent, the search starts just
// after the parent's header skip and ends when the skipped data sizes reach
// the parent's size minus the skip; without one it runs from the current
// file position to the end of the file. The file is left at the data of the
// chunk found.
int FindChunk(std::FILE* file, ChunkInfo& chunk, const ChunkInfo* parent, bool bigEndian);

// The same search from a given offset, with a limit on the summed data sizes.
int FindChunkFrom(std::FILE* file, ChunkInfo& chunk, uint64_t from, uint64_t limitBytes,
                  bool bigEndian);

// Writes the chunk's header at the current position; its size is measured
// when it is left.
int CreateChunk(std::FILE* file, ChunkInfo& chunk, bool bigEndian);

// Leaves the chunk: a created chunk gets its measured size written (and a pad
// byte after odd data); the file is then positioned just after the chunk.
int AscendChunk(std::FILE* file, ChunkInfo& chunk, bool bigEndian);

// Byte-order helpers for header fields.
uint32_t LoadU32(const uint8_t* p, bool bigEndian);
uint16_t LoadU16(const uint8_t* p, bool bigEndian);
void StoreU32(uint8_t* p, uint32_t value, bool bigEndian);
void StoreU16(uint8_t* p, uint16_t value, bool bigEndian);
