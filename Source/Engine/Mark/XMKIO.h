#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Engine/Mark/MarkFileBytes.h"
#include "Platform/System/TextCodec.h"

class MarkObject;

// The current mark file (".xk3"), record by record. Texts are passed as the
// file's bytes; the header says which encoding they are in: CP932, or UTF-8
// when the header is 20 bytes and ends in the tag "UTF8" (older readers
// skip the tag as header excess and read the rest as before).
//
// Reading loads the whole file and checks every field against the bytes
// present; writing collects the file in memory and Close puts it on disk
// through a temporary file, so a failed save keeps the previous file.
class XMKIO {
public:
    enum class Direction { Read, Write };

    static constexpr uint32_t kVersion = 0x00010000;
    static constexpr uint32_t kHeaderSize = 16;
    static constexpr uint32_t kTaggedHeaderSize = 20;
    static constexpr uint32_t kColorRecordSize = 5;
    static constexpr uint32_t kMarkRecordSize = 16;
    static constexpr std::string_view kUtf8Tag = "UTF8";
    static constexpr size_t kMaxText = 0xFFFF;

    XMKIO(std::string fileName, Direction direction);

    bool IsOpen() const { return open; }
    const std::string& GetErrorText() const { return errorText; }

    bool ReadHeader();
    bool ReadColorRecord(int32_t& index, bool& visible, std::string& name);
    bool ReadMarkRecord(uint32_t& position, uint32_t& length, int32_t& channel, int32_t& color,
                        std::string& label, bool& locked);

    bool WriteHeader();
    bool WriteColorRecord(int32_t index, bool visible, std::string_view name);
    bool WriteMarkRecord(uint32_t position, uint32_t length, int32_t channel, int32_t color,
                         std::string_view label, bool locked);
    // Writing: puts the collected file on disk. False, with the previous
    // file kept, when any write or the rename fails.
    bool Close();

    uint32_t GetVersion() const { return version; }
    uint32_t GetColorCount() const { return colorCount; }
    void SetColorCount(uint32_t value) { colorCount = value; }
    uint32_t GetMarkCount() const { return markCount; }
    void SetMarkCount(uint32_t value) { markCount = value; }
    uint16_t GetChannels() const { return channels; }
    void SetChannels(uint16_t value) { channels = value; }
    uint32_t GetSamplingRate() const { return samplingRate; }
    void SetSamplingRate(uint32_t value) { samplingRate = value; }
    uint16_t GetBits() const { return bits; }
    void SetBits(uint16_t value) { bits = value; }
    const std::string& GetComment() const { return comment; }
    void SetComment(std::string value) { comment = std::move(value); }
    TextEncoding GetTextEncoding() const { return encoding; }
    void SetTextEncoding(TextEncoding value) { encoding = value; }

private:
    bool Fail(const std::string& what);
    bool ReadText(std::string& text, const char* what);
    void PutText(std::string_view text);

    std::string fileName;
    Direction direction;
    bool open = false;
    std::string data;
    MarkByteReader reader{std::string_view()};
    std::string errorText;

    uint32_t version = kVersion;
    uint32_t colorCount = 0;
    uint32_t markCount = 0;
    uint16_t channels = 1;
    uint32_t samplingRate = 16000;
    uint16_t bits = 16;
    std::string comment;
    TextEncoding encoding = TextEncoding::Cp932;
};

// The bodies of MarkObject::LoadXK3 and SaveXK3.
bool ReadXK3File(MarkObject& marks);
bool WriteXK3File(MarkObject& marks);
