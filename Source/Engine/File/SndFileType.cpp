#include "Engine/File/SndFileType.h"

#include <algorithm>

#include "Engine/UiText.h"

namespace {

std::string Truncated(const char* text, size_t maxBytes) {
    std::string value = text != nullptr ? text : "";
    if (value.size() > maxBytes) {
        value.resize(maxBytes);
    }
    return value;
}

std::string AsciiLower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

struct TypeRow {
    int id;
    const char* name;
    const char* key;
    std::vector<const char*> extensions;
    std::vector<const char*> formCodes;
    std::vector<int> encodings;
    ByteOrder byteOrder;
};

const std::vector<TypeRow>& Rows() {
    static const std::vector<TypeRow> rows = {
        {kFileTypeWave,
         QT_TRANSLATE_NOOP("SndFileType", "WAVEファイル"),
         "wav",
         {"wav"},
         {"WAVE"},
         {1, 2, 5},
         ByteOrder::LittleEndian},
        {kFileTypeAiff,
         QT_TRANSLATE_NOOP("SndFileType", "AIFFファイル"),
         "aiff",
         {"aif", "aiff", "afc"},
         {"AIFF", "AIFC"},
         {1, 2, 5},
         ByteOrder::BigEndian},
        {kFileTypeAU,
         QT_TRANSLATE_NOOP("SndFileType", "AUファイル"),
         "au",
         {"au"},
         {"AU  ", "ULAW"},
         {1, 2, 5},
         ByteOrder::BigEndian},
        {kFileTypeNsp,
         QT_TRANSLATE_NOOP("SndFileType", "NSPファイル"),
         "nsp",
         {"nsp"},
         {"NSP "},
         {1},
         ByteOrder::LittleEndian},
        {kFileTypeRaw,
         QT_TRANSLATE_NOOP("SndFileType", "PCMファイル"),
         "pcm",
         {"pcm"},
         {"PCM "},
         {1, 2, 5},
         ByteOrder::None},
    };
    return rows;
}

std::string JoinPatterns(const SndFileType& type, const char* separator) {
    std::string text;
    for (int i = 0; i < type.GetExtensionCount(); ++i) {
        if (i > 0) {
            text += separator;
        }
        text += "*.";
        text += type.GetExtension(i);
    }
    return text;
}

// The position of the dot that starts a file name's extension, or npos.
size_t ExtensionDot(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of('.');
    // A leading dot names a hidden file, not an extension.
    if (dot == std::string::npos || dot <= nameStart) {
        return std::string::npos;
    }
    return dot;
}

}  // namespace

SndFileType::SndFileType(int id_) : id(id_) {}

void SndFileType::SetName(const std::string& value) {
    name = Truncated(value.c_str(), kMaxNameBytes);
}

const char* SndFileType::GetExtension(int i) const {
    if (i < 0 || i >= GetExtensionCount()) {
        return nullptr;
    }
    return extensions[static_cast<size_t>(i)].c_str();
}

void SndFileType::SetExtensions(int count, const char* const* list) {
    extensions.clear();
    for (int i = 0; i < std::min(count, kMaxExtensions); ++i) {
        extensions.push_back(Truncated(list[i], kMaxExtensionBytes));
    }
}

void SndFileType::SetFormCodes(int count, const char* const* list) {
    formCodes.clear();
    for (int i = 0; i < std::min(count, kMaxFormCodes); ++i) {
        formCodes.push_back(Truncated(list[i], 4));
    }
}

int SndFileType::GetEncoding(int i) const {
    if (i < 0 || i >= GetEncodingCount()) {
        return 0;
    }
    return encodings[static_cast<size_t>(i)];
}

void SndFileType::SetEncodings(int count, const int* list) {
    encodings.assign(list, list + std::max(0, std::min(count, kMaxEncodings)));
}

bool SndFileType::CanStoreEncoding(SoundEncoding encoding) const {
    return std::find(encodings.begin(), encodings.end(), static_cast<int>(encoding)) !=
           encodings.end();
}

const SndFileType* SndFileTypeDB::At(int index) const {
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    return &types[static_cast<size_t>(index)];
}

const SndFileType* SndFileTypeDB::FindById(int id) const {
    return At(IndexOfId(id));
}

int SndFileTypeDB::IndexOfId(int id) const {
    for (int i = 0; i < Count(); ++i) {
        if (types[static_cast<size_t>(i)].GetId() == id) {
            return i;
        }
    }
    return -1;
}

int SndFileTypeDB::FindIdByExtension(const std::string& extension) const {
    for (const SndFileType& type : types) {
        for (int i = 0; i < type.GetExtensionCount(); ++i) {
            if (extension == type.GetExtension(i)) {
                return type.GetId();
            }
        }
    }
    return kFileTypeNone;
}

SupportFormats::SupportFormats() {
    for (const TypeRow& row : Rows()) {
        SndFileType type(row.id);
        type.SetName(row.name);
        type.SetExtensions(static_cast<int>(row.extensions.size()), row.extensions.data());
        type.SetFormCodes(static_cast<int>(row.formCodes.size()), row.formCodes.data());
        type.SetEncodings(static_cast<int>(row.encodings.size()), row.encodings.data());
        type.SetByteOrder(row.byteOrder);
        Add(type);
    }
}

const SupportFormats& GetSupportFormats() {
    static const SupportFormats instance;
    return instance;
}

namespace {

// A type name or filter text in the user's language.
std::string TypeText(const char* text) {
    return UiText::Translate("SndFileType", text);
}

}  // namespace

std::string BuildFilter(const SndFileType& type) {
    const std::string patterns = JoinPatterns(type, ";");
    return TypeText(type.GetName().c_str()) + " (" + patterns + ")|" + patterns;
}

std::string BuildSoundFileFilter() {
    const SupportFormats& formats = GetSupportFormats();
    std::string filter;
    for (int i = 0; i < formats.Count(); ++i) {
        if (i > 0) {
            filter += "|";
        }
        filter += BuildFilter(*formats.At(i));
    }
    return filter + TypeText(QT_TRANSLATE_NOOP("SndFileType", "|全てのファイル (*.*)|*.*"));
}

std::vector<std::string> SoundFileNameFilters() {
    const SupportFormats& formats = GetSupportFormats();
    std::vector<std::string> filters;
    for (int i = 0; i < formats.Count(); ++i) {
        const SndFileType& type = *formats.At(i);
        filters.push_back(TypeText(type.GetName().c_str()) + " (" + JoinPatterns(type, " ") + ")");
    }
    filters.push_back(TypeText(QT_TRANSLATE_NOOP("SndFileType", "全てのファイル (*)")));
    return filters;
}

int FileTypeIdFromFilterIndex(int filterIndex) {
    const SupportFormats& formats = GetSupportFormats();
    if (filterIndex == formats.Count() + 1) {
        return kFileTypeRaw;
    }
    const SndFileType* type = formats.At(filterIndex - 1);
    return type != nullptr ? type->GetId() : kFileTypeNone;
}

int SaveFilterIndexForType(int typeId) {
    switch (typeId) {
        case kFileTypeRaw:
        case kFileTypeAiff:
        case kFileTypeAU:
        case kFileTypeNsp:
            return GetSupportFormats().IndexOfId(typeId) + 1;
        default:
            return GetSupportFormats().IndexOfId(kFileTypeWave) + 1;
    }
}

std::string FileExtensionOf(const std::string& path) {
    const size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? std::string() : AsciiLower(path.substr(dot + 1));
}

int FileTypeIdFromPath(const std::string& path) {
    const std::string extension = FileExtensionOf(path);
    if (extension.empty()) {
        return kFileTypeNone;
    }
    // Names other tools give these types; they open, but the save choices
    // keep the table's own extensions.
    static const struct {
        const char* extension;
        int id;
    } kOtherNames[] = {{"aifc", kFileTypeAiff}, {"snd", kFileTypeAU}};
    for (const auto& other : kOtherNames) {
        if (extension == other.extension) {
            return other.id;
        }
    }
    return GetSupportFormats().FindIdByExtension(extension);
}

const char* FileTypeKey(int typeId) {
    for (const TypeRow& row : Rows()) {
        if (row.id == typeId) {
            return row.key;
        }
    }
    return nullptr;
}

int FileTypeIdFromKey(const std::string& key) {
    const std::string lower = AsciiLower(key);
    for (const TypeRow& row : Rows()) {
        if (lower == row.key) {
            return row.id;
        }
    }
    return lower.empty() ? kFileTypeNone : GetSupportFormats().FindIdByExtension(lower);
}

std::string FileTypeKeyList() {
    std::string list;
    for (const TypeRow& row : Rows()) {
        list += (list.empty() ? "" : ", ") + std::string(row.key);
    }
    return list;
}

std::string ReplaceExtensionForType(const std::string& path, int typeId) {
    const SndFileType* type = GetSupportFormats().FindById(typeId);
    if (type == nullptr || type->GetExtensionCount() == 0) {
        return path;
    }
    const size_t dot = ExtensionDot(path);
    const std::string stem = dot == std::string::npos ? path : path.substr(0, dot);
    return stem + "." + type->GetExtension(0);
}

std::string WithExtensionForType(const std::string& path, int typeId) {
    const SndFileType* type = GetSupportFormats().FindById(typeId);
    if (type == nullptr || type->GetExtensionCount() == 0 ||
        ExtensionDot(path) != std::string::npos) {
        return path;
    }
    return path + "." + type->GetExtension(0);
}

SaveFormatChoices SaveChoicesForType(int typeId) {
    SaveFormatChoices choices;
    const SndFileType* type = GetSupportFormats().FindById(typeId);
    if (type == nullptr) {
        return choices;
    }
    if (type->GetEncodingCount() == 1) {
        // Nothing to choose: the one encoding is shown chosen.
        choices.checked = 0;
        return choices;
    }
    for (int i = 0; i < type->GetEncodingCount(); ++i) {
        switch (static_cast<SoundEncoding>(type->GetEncoding(i))) {
            case SoundEncoding::LinearPCM:
                choices.enabled[0] = type->GetByteOrder() != ByteOrder::BigEndian;
                choices.enabled[1] = type->GetByteOrder() != ByteOrder::LittleEndian;
                break;
            case SoundEncoding::UnsignedPCM:
                choices.enabled[2] = true;
                break;
            case SoundEncoding::MuLaw:
                choices.enabled[3] = true;
                break;
            default:
                break;
        }
    }
    for (int i = 0; i < kSaveChoiceCount; ++i) {
        if (choices.enabled[i]) {
            choices.checked = i;
            break;
        }
    }
    return choices;
}

int SaveChoiceForFormat(const SoundFormat& format) {
    switch (format.GetEncoding()) {
        case SoundEncoding::LinearPCM:
            if (format.GetBitsPerSample() == 8) {
                return 2;  // the signed 8-bit samples of AIFF and AU
            }
            if (format.GetBitsPerSample() != 16) {
                return -1;
            }
            return format.GetByteOrder() == ByteOrder::LittleEndian ? 0 : 1;
        case SoundEncoding::UnsignedPCM:
            return 2;
        case SoundEncoding::MuLaw:
            return 3;
        default:
            return -1;
    }
}

SoundFormat SaveFormatFor(int typeId, int choice, const SoundFormat& documentFormat) {
    if (typeId == kFileTypeNsp) {
        choice = 0;
    }
    SoundEncoding encoding = SoundEncoding::MuLaw;
    ByteOrder order = ByteOrder::LittleEndian;
    uint16_t bits = 8;
    switch (choice) {
        case 0:
            encoding = SoundEncoding::LinearPCM;
            bits = 16;
            break;
        case 1:
            encoding = SoundEncoding::LinearPCM;
            order = ByteOrder::BigEndian;
            bits = 16;
            break;
        case 2:
            // AIFF and AU store 8-bit samples signed.
            encoding = typeId == kFileTypeAiff || typeId == kFileTypeAU
                           ? SoundEncoding::LinearPCM
                           : SoundEncoding::UnsignedPCM;
            break;
        default:
            break;
    }
    SoundFormat format = documentFormat;
    format.SetEncoding(encoding);
    format.SetByteOrder(order);
    format.SetBitsPerSample(bits);
    return format;
}
