#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The SHA-256 digest (FIPS 180-4) of a stream of bytes given in pieces of any
// size, for manifests that let a study check it ran on the same files.
class Sha256 {
public:
    using Digest = std::array<uint8_t, 32>;

    Sha256();

    void Update(const void* data, size_t bytes);
    // The digest of everything given so far; the object must not be updated
    // afterwards.
    Digest Finish();

    // The digest as 64 lower-case hexadecimal digits.
    static std::string ToHex(const Digest& digest);
    // The digest of a whole file as hex; false with a reason when it cannot
    // be read to its end.
    static bool HashFile(const std::string& path, std::string& hex, uint64_t& bytes,
                         std::string& error);

private:
    static constexpr size_t kBlockBytes = 64;

    void CompressBlock(const uint8_t* block);

    std::array<uint32_t, 8> state;
    std::array<uint8_t, kBlockBytes> pending{};
    size_t pendingBytes = 0;
    uint64_t totalBytes = 0;
};
