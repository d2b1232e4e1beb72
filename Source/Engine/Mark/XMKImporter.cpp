#include "Engine/Mark/XMKImporter.h"

#include "Engine/Mark/MarkFileBytes.h"
#include "Engine/Mark/MarkObject.h"

namespace {

constexpr std::string_view kMagic = "XMRK";

bool ReadShortText(MarkByteReader& reader, std::string_view& bytes) {
    uint8_t length = 0;
    return reader.U8(length) && reader.Bytes(length, bytes);
}

void PutShortText(std::string& out, const std::string& bytes) {
    PutU8(out, static_cast<uint8_t>(bytes.size()));
    out.append(bytes);
}

}  // namespace

bool XMKImporter::Import(MarkObject& marks) {
    std::string data;
    std::string error;
    if (!ReadMarkFileBytes(fileName, data, error)) {
        errorText = error;
        return false;
    }
    marks.BeginUpdate();
    marks.ClearMarks();
    marks.GetColorTable().ResetDefaults();
    marks.RaiseAll();
    MarkByteReader reader(data);
    std::string_view magic;
    uint32_t version = 0;
    uint32_t colorCount = 0;
    uint32_t markCount = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
    const uint32_t wanted = extended ? XMKLegacy::kVersionXK2 : XMKLegacy::kVersionXMK;
    bool ok = false;
    if (!reader.Bytes(4, magic) || magic != kMagic) {
        Fail("not a mark file (no \"XMRK\" magic)");
    } else if (!reader.U32(version)) {
        Fail("the header is cut short");
    } else if (version != wanted) {
        Fail("mark file version " + std::to_string(version) + " where " + std::to_string(wanted) +
             (extended ? " (.xk2)" : " (.xmk)") + " was expected");
    } else if (!reader.U32(colorCount) || !reader.U32(markCount) || !reader.U16(channels) ||
               !reader.U32(rate) || !reader.U16(bits)) {
        Fail("the header is cut short");
    } else if (channels == 0) {
        Fail("the file is corrupt: it gives 0 channels");
    } else if (rate == 0) {
        Fail("the file is corrupt: it gives a sampling rate of 0 Hz");
    } else {
        SoundFormat format = marks.GetFormat();
        format.SetChannels(channels);
        format.SetSamplingRate(rate);
        format.SetBitsPerSample(bits);
        marks.SetFormat(format);
        marks.GetColorTable().ResetDefaults();
        ok = ReadRecords(marks, reader, colorCount, markCount);
    }
    marks.EndUpdate();
    return ok;
}

bool XMKImporter::ReadRecords(MarkObject& marks, MarkByteReader& reader, uint32_t colorCount,
                              uint32_t markCount) {
    MarkTextReader text(TextEncoding::Cp932);
    std::vector<std::string> found;
    ColorTable& colors = marks.GetColorTable();
    for (uint32_t i = 0; i < colorCount; ++i) {
        int32_t index = 0;
        uint8_t visible = 0;
        std::string_view name;
        if (!reader.I32(index) || !reader.U8(visible) || !ReadShortText(reader, name)) {
            return Fail("the file ends inside a colour record");
        }
        if (ColorItem* group = colors.FindColor(index)) {
            group->SetVisible(visible != 0);
            group->SetName(
                text.Get(name, "the name of colour group " + std::to_string(index), found));
        }
    }
    for (uint32_t i = 0; i < markCount; ++i) {
        uint16_t channel = 0;
        uint16_t lock = 0;
        uint32_t position = 0;
        int32_t color = 0;
        std::string_view label;
        if ((extended && (!reader.U16(channel) || !reader.U16(lock))) || !reader.U32(position) ||
            !reader.I32(color) || !ReadShortText(reader, label)) {
            return Fail("the file ends inside a mark record");
        }
        const std::string what = DescribeMark(i + 1, position);
        if (channel > 2) {
            Warn(what + " gave channel " + std::to_string(channel) + " and is put on all channels");
            channel = 0;
        }
        // The old files store the index as it was; one without a colour
        // group would reach past the colour table.
        if (colors.FindColor(color) == nullptr) {
            Warn(what + " gave colour " + std::to_string(color) + " and takes colour 0");
            color = 0;
        }
        if (marks.AddMark(channel, position, text.Get(label, "the label of " + what, found), color,
                          lock != 0) == nullptr) {
            return Fail(what + " repeats the position and channel of an earlier mark");
        }
    }
    for (const std::string& w : found) {
        Warn(w);
    }
    return true;
}

std::vector<const MarkItem*> XMKExporter::MarksToWrite(const MarkObject& marks) {
    std::vector<const MarkItem*> kept;
    for (int32_t i = 0; i < marks.Count(); ++i) {
        const MarkItem* m = marks.Item(i);
        // Version 1 puts every mark on all channels, so marks of two
        // channels at one position would come back as duplicates, which no
        // reader accepts: the first is kept.
        if (!extended && !kept.empty() && kept.back()->GetPosition() == m->GetPosition()) {
            warnings.push_back(DescribeMark(i + 1, m->GetPosition()) +
                               " is left out: the file keeps one mark per position");
            continue;
        }
        kept.push_back(m);
    }
    return kept;
}

bool XMKExporter::Export(const MarkObject& marks) {
    const ColorTable& colors = marks.GetColorTable();
    const SoundFormat& format = marks.GetFormat();
    const std::vector<const MarkItem*> kept = MarksToWrite(marks);
    MarkTextWriter writer(TextEncoding::Cp932);
    std::string data;
    std::string bytes;
    std::string error;
    data.append(kMagic);
    PutU32(data, extended ? XMKLegacy::kVersionXK2 : XMKLegacy::kVersionXMK);
    PutU32(data, static_cast<uint32_t>(colors.Count()));
    PutU32(data, static_cast<uint32_t>(kept.size()));
    PutU16(data, format.GetChannels());
    PutU32(data, format.GetSamplingRate());
    PutU16(data, format.GetBitsPerSample());
    for (int32_t i = 0; i < colors.Count(); ++i) {
        const ColorItem& group = *colors.Get(i);
        if (!writer.Put(group.GetName(), XMKLegacy::kMaxText,
                        "the name of colour group " + std::to_string(group.GetIndex()), bytes,
                        warnings, error)) {
            return Fail(error);
        }
        PutU32(data, static_cast<uint32_t>(group.GetIndex()));
        PutU8(data, group.IsVisible() ? 1 : 0);
        PutShortText(data, bytes);
    }
    for (const MarkItem* m : kept) {
        if (!writer.Put(m->GetLabel(), XMKLegacy::kMaxText,
                        "the label of " + DescribeMark(m->GetIndex() + 1, m->GetPosition()), bytes,
                        warnings, error)) {
            return Fail(error);
        }
        if (extended) {
            PutU16(data, static_cast<uint16_t>(m->GetChannel()));
            PutU16(data, m->IsLocked() ? 1 : 0);
        }
        PutU32(data, m->GetPosition());
        PutU32(data, static_cast<uint32_t>(m->GetColorIndex()));
        PutShortText(data, bytes);
    }
    if (!SaveMarkFileBytes(fileName, data, error)) {
        errorText = error;
        return false;
    }
    return true;
}
