#pragma once

#include <cstddef>
#include <cstdint>

// A byte FIFO for converters: bytes are appended at the end and read from a
// read offset; storage grows in whole blocks of kBlockBytes.
class BufferedMemory {
public:
    static constexpr size_t kBlockBytes = 1024;

    BufferedMemory() = default;
    BufferedMemory(const BufferedMemory&) = delete;
    BufferedMemory& operator=(const BufferedMemory&) = delete;
    virtual ~BufferedMemory();

    // Appends n bytes and returns n; 0 when p is null or memory runs out.
    size_t Append(const void* p, size_t n);
    size_t Read(void* p, size_t n);
    // Two bytes as a signed little-endian 16-bit value; 0 when fewer remain.
    int16_t ReadInt16();
    void Unread(size_t n);
    // Consumes min(n, unread) bytes without copying them; returns the count.
    size_t Skip(size_t n);
    size_t Available() const { return size - readOffset; }
    void Clear();
    void Compact();

    size_t Size() const { return size; }
    size_t Capacity() const { return capacity; }
    // The unread bytes, valid until the next Append, Clear or Compact.
    const uint8_t* Data() const { return data + readOffset; }

private:
    uint8_t* data = nullptr;
    size_t size = 0;
    size_t capacity = 0;
    size_t readOffset = 0;
};
