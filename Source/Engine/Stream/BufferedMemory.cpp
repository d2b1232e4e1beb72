#include "Engine/Stream/BufferedMemory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

BufferedMemory::~BufferedMemory() {
    std::free(data);
}

size_t BufferedMemory::Append(const void* p, size_t n) {
    if (p == nullptr) {
        return 0;
    }
    if (capacity < size + n) {
        // Always at least one whole block more than needed.
        const size_t grown = kBlockBytes * ((size + n) / kBlockBytes + 1);
        void* moved = std::realloc(data, grown);
        if (moved == nullptr) {
            return 0;
        }
        data = static_cast<uint8_t*>(moved);
        capacity = grown;
    }
    if (n > 0) {
        std::memcpy(data + size, p, n);
    }
    size += n;
    return n;
}

size_t BufferedMemory::Read(void* p, size_t n) {
    const size_t count = std::min(n, Available());
    if (count == 0) {
        return 0;
    }
    std::memcpy(p, data + readOffset, count);
    readOffset += count;
    return count;
}

int16_t BufferedMemory::ReadInt16() {
    if (Available() < 2) {
        return 0;
    }
    int16_t value;
    std::memcpy(&value, data + readOffset, 2);
    readOffset += 2;
    return value;
}

size_t BufferedMemory::Skip(size_t n) {
    const size_t count = std::min(n, Available());
    readOffset += count;
    return count;
}

void BufferedMemory::Unread(size_t n) {
    if (readOffset >= n) {
        readOffset -= n;
    }
}

void BufferedMemory::Clear() {
    size = 0;
    readOffset = 0;
}

void BufferedMemory::Compact() {
    const size_t unread = Available();
    if (readOffset > 0 && unread > 0) {
        std::memmove(data, data + readOffset, unread);
    }
    size = unread;
    readOffset = 0;
}
