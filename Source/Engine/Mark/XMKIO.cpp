#include "Engine/Mark/XMKIO.h"

#include "Engine/Mark/MarkObject.h"

namespace {

constexpr std::string_view kMagic = "XMRK";

}  // namespace

XMKIO::XMKIO(std::string fileName_, Direction direction_)
    : fileName(std::move(fileName_)), direction(direction_) {
    if (direction == Direction::Read) {
        open = ReadMarkFileBytes(fileName, data, errorText);
        reader = MarkByteReader(data);
    } else {
        open = true;
    }
}

bool XMKIO::Fail(const std::string& what) {
    errorText = fileName + ": " + what;
    return false;
}

bool XMKIO::ReadText(std::string& text, const char* what) {
    uint16_t length = 0;
    std::string_view bytes;
    if (!reader.U16(length) || !reader.Bytes(length, bytes)) {
        return Fail(std::string("the file ends inside ") + what);
    }
    text.assign(bytes);
    return true;
}

bool XMKIO::ReadHeader() {
    std::string_view magic;
    uint32_t headerSize = 0;
    if (!open || !reader.Bytes(4, magic) || magic != kMagic) {
        return Fail("not a mark file (no \"XMRK\" magic)");
    }
    if (!reader.U32(version) || !reader.U32(headerSize)) {
        return Fail("the header is cut short");
    }
    if (version > kVersion) {
        return Fail("mark file version " + std::to_string(version >> 16) + "." +
                    std::to_string(version & 0xFFFF) + " is newer than this program reads");
    }
    if (headerSize < kHeaderSize) {
        return Fail("the header size " + std::to_string(headerSize) + " is below " +
                    std::to_string(kHeaderSize));
    }
    if (!reader.U32(colorCount) || !reader.U32(markCount) || !reader.U16(channels) ||
        !reader.U32(samplingRate) || !reader.U16(bits)) {
        return Fail("the header is cut short");
    }
    // Rates and channel counts divide later (seconds, rescaling, layout).
    if (channels == 0) {
        return Fail("the file is corrupt: it gives 0 channels");
    }
    if (samplingRate == 0) {
        return Fail("the file is corrupt: it gives a sampling rate of 0 Hz");
    }
    encoding = TextEncoding::Cp932;
    uint64_t excess = headerSize - kHeaderSize;
    std::string_view tag;
    if (excess >= kUtf8Tag.size() && reader.Bytes(kUtf8Tag.size(), tag)) {
        excess -= kUtf8Tag.size();
        if (tag == kUtf8Tag) {
            encoding = TextEncoding::Utf8;
        }
    }
    if (!reader.Skip(excess)) {
        return Fail("the header is cut short");
    }
    return ReadText(comment, "the comment");
}

bool XMKIO::ReadColorRecord(int32_t& index, bool& visible, std::string& name) {
    uint32_t size = 0;
    uint8_t shown = 0;
    if (!reader.U32(size) || !reader.I32(index) || !reader.U8(shown)) {
        return Fail("the file ends inside a colour record");
    }
    if (size < kColorRecordSize) {
        return Fail("a colour record gives the size " + std::to_string(size) + ", below " +
                    std::to_string(kColorRecordSize));
    }
    if (!reader.Skip(size - kColorRecordSize)) {
        return Fail("the file ends inside a colour record");
    }
    visible = shown != 0;
    return ReadText(name, "a colour name");
}

bool XMKIO::ReadMarkRecord(uint32_t& position, uint32_t& length, int32_t& channel, int32_t& color,
                           std::string& label, bool& locked) {
    uint32_t size = 0;
    uint16_t channelField = 0;
    uint16_t lockField = 0;
    if (!reader.U32(size) || !reader.U32(position) || !reader.U32(length) ||
        !reader.U16(channelField) || !reader.U16(lockField) || !reader.I32(color)) {
        return Fail("the file ends inside a mark record");
    }
    if (size < kMarkRecordSize) {
        return Fail("a mark record gives the size " + std::to_string(size) + ", below " +
                    std::to_string(kMarkRecordSize));
    }
    if (!reader.Skip(size - kMarkRecordSize)) {
        return Fail("the file ends inside a mark record");
    }
    channel = channelField;
    locked = lockField != 0;
    return ReadText(label, "a label");
}

void XMKIO::PutText(std::string_view text) {
    PutU16(data, static_cast<uint16_t>(text.size()));
    data.append(text);
}

bool XMKIO::WriteHeader() {
    if (comment.size() > kMaxText) {
        return Fail("the comment is longer than 65535 bytes");
    }
    const bool tagged = encoding == TextEncoding::Utf8;
    data.append(kMagic);
    PutU32(data, version);
    PutU32(data, tagged ? kTaggedHeaderSize : kHeaderSize);
    PutU32(data, colorCount);
    PutU32(data, markCount);
    PutU16(data, channels);
    PutU32(data, samplingRate);
    PutU16(data, bits);
    if (tagged) {
        data.append(kUtf8Tag);
    }
    PutText(comment);
    return true;
}

bool XMKIO::WriteColorRecord(int32_t index, bool visible, std::string_view name) {
    if (name.size() > kMaxText) {
        return Fail("a colour name is longer than 65535 bytes");
    }
    PutU32(data, kColorRecordSize);
    PutU32(data, static_cast<uint32_t>(index));
    PutU8(data, visible ? 1 : 0);
    PutText(name);
    return true;
}

bool XMKIO::WriteMarkRecord(uint32_t position, uint32_t length, int32_t channel, int32_t color,
                            std::string_view label, bool locked) {
    if (label.size() > kMaxText) {
        return Fail("a label is longer than 65535 bytes");
    }
    PutU32(data, kMarkRecordSize);
    PutU32(data, position);
    PutU32(data, length);
    PutU16(data, static_cast<uint16_t>(channel));
    PutU16(data, locked ? 1 : 0);
    PutU32(data, static_cast<uint32_t>(color));
    PutText(label);
    return true;
}

bool XMKIO::Close() {
    if (direction != Direction::Write || !open) {
        return open;
    }
    open = false;
    return SaveMarkFileBytes(fileName, data, errorText);
}

namespace {

// Empties the set as a reader starts: no marks, default colour groups, and
// every flag raised so observers hear of the change even if nothing is read.
void StartReading(MarkObject& marks) {
    marks.ClearMarks();
    marks.ClearWarnings();
    marks.SetErrorText("");
    marks.GetColorTable().ResetDefaults();
    marks.RaiseAll();
}

void ApplyColorRecord(MarkObject& marks, int32_t index, bool visible, std::string name) {
    if (ColorItem* group = marks.GetColorTable().FindColor(index)) {
        group->SetVisible(visible);
        group->SetName(std::move(name));
    }
}

bool ReadXK3Records(MarkObject& marks, XMKIO& io) {
    std::vector<std::string> warnings;
    MarkTextReader text(io.GetTextEncoding());
    SoundFormat format = marks.GetFormat();
    format.SetChannels(io.GetChannels());
    format.SetSamplingRate(io.GetSamplingRate());
    format.SetBitsPerSample(io.GetBits());
    marks.SetFormat(format);
    marks.SetComment(text.Get(io.GetComment(), "the comment", warnings));
    marks.GetColorTable().ResetDefaults();
    bool complete = true;
    for (uint32_t i = 0; i < io.GetColorCount() && complete; ++i) {
        int32_t index = 0;
        bool visible = true;
        std::string name;
        complete = io.ReadColorRecord(index, visible, name);
        if (complete) {
            ApplyColorRecord(
                marks, index, visible,
                text.Get(name, "the name of colour group " + std::to_string(index), warnings));
        }
    }
    for (uint32_t i = 0; i < io.GetMarkCount() && complete; ++i) {
        uint32_t position = 0;
        uint32_t length = 0;
        int32_t channel = 0;
        int32_t color = 0;
        bool locked = false;
        std::string label;
        if (!io.ReadMarkRecord(position, length, channel, color, label, locked)) {
            complete = false;
            break;
        }
        const std::string what = DescribeMark(i + 1, position);
        if (channel > 2) {
            warnings.push_back(what + " gave channel " + std::to_string(channel) +
                               " and is put on all channels");
            channel = 0;
        }
        // An index without a colour group would reach past the colour table.
        if (color < 0 || static_cast<uint32_t>(color) >= io.GetColorCount() ||
            marks.GetColorTable().FindColor(color) == nullptr) {
            warnings.push_back(what + " gave colour " + std::to_string(color) +
                               " and takes colour 0");
            color = 0;
        }
        MarkItem* mark = marks.AddMark(
            channel, position, text.Get(label, "the label of " + what, warnings), color, locked);
        if (mark == nullptr) {
            marks.SetErrorText(marks.GetFileName() + ": " + what +
                               " repeats the position and channel of an earlier mark");
            complete = false;
            break;
        }
        mark->SetLength(length);
    }
    if (!complete && marks.GetErrorText().empty()) {
        marks.SetErrorText(io.GetErrorText());
    }
    for (std::string& w : warnings) {
        marks.AddWarning(marks.GetFileName() + ": " + w);
    }
    return complete;
}

}  // namespace

bool ReadXK3File(MarkObject& marks) {
    XMKIO io(marks.GetFileName(), XMKIO::Direction::Read);
    if (!io.IsOpen()) {
        marks.SetErrorText(io.GetErrorText());
        // Untitled, so a later save can never write a set the file did
        // not give over that file.
        marks.SetFileName("");
        return false;
    }
    marks.BeginUpdate();
    StartReading(marks);
    bool ok = io.ReadHeader();
    if (!ok) {
        marks.SetErrorText(io.GetErrorText());
    } else {
        ok = ReadXK3Records(marks, io);
    }
    marks.EndUpdate();
    if (ok) {
        marks.SetModified(false);
    } else {
        marks.SetFileName("");
    }
    return ok;
}

namespace {

// Encodes every text of the set for one .xk3 file; false with the error
// when one has no exact form in the encoding.
struct EncodedTexts {
    std::string comment;
    std::vector<std::string> names;
    std::vector<std::string> labels;
    std::vector<std::string> warnings;
    std::string error;
};

bool EncodeTexts(const MarkObject& marks, TextEncoding encoding, EncodedTexts& out) {
    MarkTextWriter writer(encoding);
    out = EncodedTexts();
    if (!writer.Put(marks.GetComment(), XMKIO::kMaxText, "the comment", out.comment, out.warnings,
                    out.error)) {
        return false;
    }
    const ColorTable& colors = marks.GetColorTable();
    out.names.resize(colors.Count());
    for (int32_t i = 0; i < colors.Count(); ++i) {
        if (!writer.Put(colors.Get(i)->GetName(), XMKIO::kMaxText,
                        "the name of colour group " + std::to_string(colors.Get(i)->GetIndex()),
                        out.names[i], out.warnings, out.error)) {
            return false;
        }
    }
    out.labels.resize(marks.Count());
    for (int32_t i = 0; i < marks.Count(); ++i) {
        const MarkItem& mark = *marks.Item(i);
        if (mark.GetLabel().empty()) {
            continue;
        }
        if (!writer.Put(mark.GetLabel(), XMKIO::kMaxText,
                        "the label of " + DescribeMark(i + 1, mark.GetPosition()), out.labels[i],
                        out.warnings, out.error)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool WriteXK3File(MarkObject& marks) {
    marks.ClearWarnings();
    marks.SetErrorText("");
    // CP932 keeps the file readable by the old releases; only a text that
    // CP932 cannot hold exactly (IPA, say) makes the whole file UTF-8.
    EncodedTexts texts;
    TextEncoding encoding = TextEncoding::Cp932;
    if (!EncodeTexts(marks, encoding, texts)) {
        encoding = TextEncoding::Utf8;
        if (!EncodeTexts(marks, encoding, texts)) {
            marks.SetErrorText(marks.GetFileName() + ": " + texts.error);
            return false;
        }
    }
    XMKIO io(marks.GetFileName(), XMKIO::Direction::Write);
    const ColorTable& colors = marks.GetColorTable();
    const SoundFormat& format = marks.GetFormat();
    io.SetTextEncoding(encoding);
    io.SetColorCount(static_cast<uint32_t>(colors.Count()));
    io.SetMarkCount(static_cast<uint32_t>(marks.Count()));
    io.SetChannels(format.GetChannels());
    io.SetSamplingRate(format.GetSamplingRate());
    io.SetBits(format.GetBitsPerSample());
    io.SetComment(texts.comment);
    bool ok = io.WriteHeader();
    for (int32_t i = 0; ok && i < colors.Count(); ++i) {
        const ColorItem& group = *colors.Get(i);
        ok = io.WriteColorRecord(group.GetIndex(), group.IsVisible(), texts.names[i]);
    }
    for (int32_t i = 0; ok && i < marks.Count(); ++i) {
        const MarkItem& m = *marks.Item(i);
        ok = io.WriteMarkRecord(m.GetPosition(), m.GetLength(), m.GetChannel(), m.GetColorIndex(),
                                texts.labels[i], m.IsLocked());
    }
    ok = ok && io.Close();
    for (std::string& w : texts.warnings) {
        marks.AddWarning(marks.GetFileName() + ": " + w);
    }
    if (!ok) {
        marks.SetErrorText(io.GetErrorText());
        return false;
    }
    marks.SetModified(false);
    return true;
}
