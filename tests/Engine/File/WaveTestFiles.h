#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Support/TestSupport.h"

// Builds RIFF WAVE images byte by byte, so that a test can state exactly
// which header field is wrong.
struct WaveImage {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    int32_t blockAlign = -1;        // -1: derived from channels and bits
    uint32_t fmtSize = 16;          // stated size of "fmt "
    int64_t dataSize = -1;          // stated size of "data"; -1: the real size
    int64_t riffSize = -1;          // -1: the real size
    bool dataFirst = false;         // "data" before "fmt "
    std::vector<uint8_t> extraFmt;  // bytes after the 16 basic fields
    std::vector<uint8_t> samples;
    bool listChunk = false;  // a LIST chunk between "fmt " and "data"
    bool rifx = false;       // the big-endian form: "RIFX" and every field big-endian

    std::vector<uint8_t> Bytes() const {
        using testsupport::PutText;
        const auto PutLE = [this](std::vector<uint8_t>& bytes, uint64_t value, int width) {
            rifx ? testsupport::PutBE(bytes, value, width)
                 : testsupport::PutLE(bytes, value, width);
        };
        std::vector<uint8_t> fmt;
        PutLE(fmt, tag, 2);
        PutLE(fmt, channels, 2);
        PutLE(fmt, rate, 4);
        const uint32_t align =
            blockAlign >= 0 ? static_cast<uint32_t>(blockAlign) : channels * bits / 8;
        PutLE(fmt, uint64_t{rate} * align, 4);
        PutLE(fmt, align, 2);
        PutLE(fmt, bits, 2);
        fmt.insert(fmt.end(), extraFmt.begin(), extraFmt.end());
        std::vector<uint8_t> fmtChunk;
        PutText(fmtChunk, "fmt ");
        PutLE(fmtChunk, fmtSize, 4);
        fmtChunk.insert(fmtChunk.end(), fmt.begin(), fmt.end());
        if (fmt.size() & 1)
            fmtChunk.push_back(0);
        std::vector<uint8_t> dataChunk;
        PutText(dataChunk, "data");
        PutLE(dataChunk, dataSize >= 0 ? static_cast<uint64_t>(dataSize) : samples.size(), 4);
        dataChunk.insert(dataChunk.end(), samples.begin(), samples.end());
        std::vector<uint8_t> body;
        PutText(body, "WAVE");
        const auto append = [&](const std::vector<uint8_t>& c) {
            body.insert(body.end(), c.begin(), c.end());
        };
        if (dataFirst)
            append(dataChunk);
        append(fmtChunk);
        if (listChunk) {
            std::vector<uint8_t> list;
            PutText(list, "LIST");
            PutLE(list, 13, 4);
            PutText(list, "INFOISFT");
            PutLE(list, 1, 4);
            list.push_back('x');
            list.push_back(0);  // pad
            append(list);
        }
        if (!dataFirst)
            append(dataChunk);
        std::vector<uint8_t> file;
        PutText(file, rifx ? "RIFX" : "RIFF");
        PutLE(file, riffSize >= 0 ? static_cast<uint64_t>(riffSize) : body.size(), 4);
        file.insert(file.end(), body.begin(), body.end());
        return file;
    }
};
