#include "Settings/RecentFileKey.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>

#include "Settings/PreferenceGroups.h"

namespace {

struct EncodingText {
    SoundEncoding encoding;
    const char* text;
};

constexpr EncodingText kEncodingTexts[] = {
    {SoundEncoding::LinearPCM, "PCM"}, {SoundEncoding::UnsignedPCM, "PCMU"},
    {SoundEncoding::Float, "PCMF"},    {SoundEncoding::MuLaw, "ULAW"},
    {SoundEncoding::ALaw, "ALAW"},
};

std::vector<std::string> SplitFields(const std::string& text) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return fields;
}

// A positive decimal number no greater than maximum, the whole field.
bool ParseCount(const std::string& field, uint32_t maximum, uint32_t& value) {
    uint64_t number = 0;
    const char* first = field.data();
    const char* last = field.data() + field.size();
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last || number == 0 || number > maximum)
        return false;
    value = static_cast<uint32_t>(number);
    return true;
}

}  // namespace

std::string RecentFileKey::FormatToText(const SoundFormat& format) {
    const char* encoding = "PCM";  // also for every encoding without a name of its own
    for (const EncodingText& e : kEncodingTexts) {
        if (e.encoding == format.GetEncoding())
            encoding = e.text;
    }
    const char* order = format.GetByteOrder() == ByteOrder::BigEndian ? "BIG" : "LITTLE";
    return std::string(encoding) + "," + order + "," + std::to_string(format.GetChannels()) + "," +
           std::to_string(format.GetSamplingRate()) + "," +
           std::to_string(format.GetBitsPerSample());
}

SoundFormat RecentFileKey::TextToFormat(const std::string& text) {
    SoundFormat format;
    if (text.empty())
        return format;
    const std::vector<std::string> fields = SplitFields(text);
    for (const EncodingText& e : kEncodingTexts) {
        if (fields[0] == e.text)
            format.SetEncoding(e.encoding);
    }
    if (fields.size() < 2)
        return format;
    format.SetByteOrder(fields[1] == "BIG" ? ByteOrder::BigEndian : ByteOrder::LittleEndian);
    uint32_t value = 0;
    constexpr uint32_t kU16 = std::numeric_limits<uint16_t>::max();
    if (fields.size() < 3 || !ParseCount(fields[2], kU16, value))
        return format;
    format.SetChannels(static_cast<uint16_t>(value));
    if (fields.size() < 4 || !ParseCount(fields[3], std::numeric_limits<int32_t>::max(), value)) {
        return format;
    }
    format.SetSamplingRate(value);
    if (fields.size() < 5 || !ParseCount(fields[4], kU16, value))
        return format;
    format.SetBitsPerSample(static_cast<uint16_t>(value));
    return format;
}

std::vector<RecentFileEntry> RecentFileKey::Load(RegistryStore& store) {
    std::vector<RecentFileEntry> entries;
    if (!store.SetRootKey(RegistryStore::kCurrentUser))
        return entries;
    std::unique_ptr<RegistryKey> key = store.OpenKey(SettingsKey::kRecentFiles, false);
    if (key == nullptr)
        return entries;
    for (int n = 0; n < kMaxEntries; ++n) {
        RecentFileEntry entry;
        if (!key->ReadString("F" + std::to_string(n), entry.path) || entry.path.empty())
            break;
        const std::string formatName = "P" + std::to_string(n);
        if (key->ValueExists(formatName) && !key->ReadString(formatName, entry.formatText)) {
            entry.formatText.clear();
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool RecentFileKey::Save(RegistryStore& store, const std::vector<RecentFileEntry>& entries) {
    if (!store.SetRootKey(RegistryStore::kCurrentUser))
        return false;
    if (!store.DeleteKey(SettingsKey::kRecentFiles))
        return false;
    std::unique_ptr<RegistryKey> key = store.OpenKey(SettingsKey::kRecentFiles, true);
    if (key == nullptr)
        return false;
    bool ok = true;
    for (size_t n = 0; n < entries.size(); ++n) {
        ok = key->WriteString("F" + std::to_string(n), entries[n].path) && ok;
        ok = key->WriteString("P" + std::to_string(n), entries[n].formatText) && ok;
    }
    return ok;
}
