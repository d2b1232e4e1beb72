#pragma once

// Helpers shared by the tests of the file streams: reading a whole stream and
// decoding its samples to 16-bit values the way sox reports them.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/File/SoundFileStream.h"

namespace filetest {

// Every byte a stream delivers, read in blocks of 1000 frames.
inline std::vector<uint8_t> ReadAll(SoundStream& stream) {
    std::vector<uint8_t> bytes;
    const uint64_t frameBytes = stream.GetFormat().FramesToBytes(1000);
    std::vector<uint8_t> block(frameBytes + 16);
    for (;;) {
        int32_t got = 0;
        if (!stream.Read(block.data(), 1000, &got) || got == 0) {
            break;
        }
        const uint64_t n = stream.GetFormat().FramesToBytes(static_cast<uint64_t>(got));
        bytes.insert(bytes.end(), block.begin(), block.begin() + static_cast<long>(n));
    }
    return bytes;
}

// G.711 decoding as ITU-T defines it, scaled to 16 bits.
inline int16_t DecodeMuLaw(uint8_t code) {
    const int u = ~code & 0xFF;
    int t = ((u & 0x0F) << 3) + 0x84;
    t <<= (u & 0x70) >> 4;
    return static_cast<int16_t>((u & 0x80) ? (0x84 - t) : (t - 0x84));
}

inline int16_t DecodeALaw(uint8_t code) {
    const int a = code ^ 0x55;
    int t = (a & 0x0F) << 4;
    const int segment = (a & 0x70) >> 4;
    if (segment == 0) {
        t += 8;
    } else {
        t += 0x108;
        if (segment > 1) {
            t <<= segment - 1;
        }
    }
    return static_cast<int16_t>((a & 0x80) ? t : -t);
}

// The samples of a stream's bytes as left-justified 32-bit values, the way
// sox reports any input with "-e signed -b 32".
inline std::vector<int32_t> Decode32(const std::vector<uint8_t>& bytes, const SoundFormat& f) {
    std::vector<int32_t> out;
    const unsigned width = f.GetBitsPerSample() / 8;
    const bool big = f.GetByteOrder() == ByteOrder::BigEndian;
    for (size_t i = 0; width > 0 && i + width <= bytes.size(); i += width) {
        const uint8_t* p = bytes.data() + i;
        switch (f.GetEncoding()) {
            case SoundEncoding::MuLaw:
                out.push_back(int32_t{DecodeMuLaw(p[0])} * 65536);
                break;
            case SoundEncoding::ALaw:
                out.push_back(int32_t{DecodeALaw(p[0])} * 65536);
                break;
            case SoundEncoding::UnsignedPCM:
                out.push_back((int32_t{p[0]} - 128) * (1 << 24));
                break;
            default: {
                uint32_t v = 0;
                for (unsigned b = 0; b < width; ++b) {
                    v |= uint32_t{big ? p[b] : p[width - 1 - b]} << (24 - 8 * b);
                }
                out.push_back(static_cast<int32_t>(v));
                break;
            }
        }
    }
    return out;
}

// The samples sox decodes from a file, as left-justified 32-bit values.
inline std::vector<int32_t> SoxSamples32(const std::string& command) {
    std::vector<int32_t> samples;
    std::FILE* pipe = ::popen((command + " -t raw -e signed -b 32 -L - 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        return samples;
    }
    int32_t block[4096];
    size_t n;
    while ((n = std::fread(block, 4, 4096, pipe)) > 0) {
        samples.insert(samples.end(), block, block + n);
    }
    ::pclose(pipe);
    return samples;
}

// The samples of a file as the peers decode them: sox directly, or, for
// files sox cannot read (AIFC u-law and A-law), libsndfile converting to a
// 32-bit WAVE file that sox then reads.
inline std::vector<int32_t> PeerSamples32(const std::string& path, bool viaLibsndfile) {
    const std::string quoted = "'" + path + "'";
    if (!viaLibsndfile) {
        return SoxSamples32("sox -D " + quoted);
    }
    const std::string wav = path + ".ref.wav";
    if (std::system(
            ("sndfile-convert -pcm32 " + quoted + " '" + wav + "' >/dev/null 2>&1").c_str()) != 0) {
        return {};
    }
    auto samples = SoxSamples32("sox -D '" + wav + "'");
    std::remove(wav.c_str());
    return samples;
}

// Interleaved 16-bit samples of a test signal in the given byte order.
inline std::vector<uint8_t> Samples16(const std::vector<int16_t>& samples, bool bigEndian) {
    std::vector<uint8_t> bytes;
    for (int16_t s : samples) {
        const auto u = static_cast<uint16_t>(s);
        if (bigEndian) {
            bytes.push_back(static_cast<uint8_t>(u >> 8));
            bytes.push_back(static_cast<uint8_t>(u));
        } else {
            bytes.push_back(static_cast<uint8_t>(u));
            bytes.push_back(static_cast<uint8_t>(u >> 8));
        }
    }
    return bytes;
}

// A ramp that crosses zero and both extremes, different in each channel.
inline std::vector<int16_t> TestSignal(uint32_t frames, uint16_t channels) {
    std::vector<int16_t> s;
    for (uint32_t i = 0; i < frames; ++i) {
        for (uint16_t c = 0; c < channels; ++c) {
            s.push_back(static_cast<int16_t>((i * 977u + c * 12345u) & 0xFFFF));
        }
    }
    return s;
}

inline uint64_t GetBE(const std::vector<uint8_t>& bytes, size_t offset, int width) {
    uint64_t value = 0;
    for (int i = 0; i < width && offset + i < bytes.size(); ++i) {
        value = value << 8 | bytes[offset + i];
    }
    return value;
}

}  // namespace filetest
