#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Stream/SoundFormat.h"

// File type ids, as the factory takes them.
enum SndFileTypeId : int {
    kFileTypeNone = 0,
    kFileTypeRaw = 1,
    kFileTypeWave = 2,
    kFileTypeAiff = 3,
    kFileTypeAU = 4,
    kFileTypeNsp = 5,
};

// One registered sound file type: its display name, extensions (lower case,
// no dot), the four-character codes of its header variants, the encodings it
// can store and the byte order of its multi-byte samples (None = either).
class SndFileType {
public:
    static constexpr int kMaxNameBytes = 63;
    static constexpr int kMaxExtensions = 3;
    static constexpr int kMaxExtensionBytes = 4;
    static constexpr int kMaxFormCodes = 3;
    static constexpr int kMaxEncodings = 32;

    SndFileType() = default;
    explicit SndFileType(int id);
    virtual ~SndFileType() = default;
    SndFileType(const SndFileType&) = default;
    SndFileType& operator=(const SndFileType&) = default;

    int GetId() const { return id; }
    const std::string& GetName() const { return name; }
    void SetName(const std::string& value);
    int GetExtensionCount() const { return static_cast<int>(extensions.size()); }
    // Null when i is out of range.
    const char* GetExtension(int i) const;
    // Lists longer than the capacity are cut to it.
    void SetExtensions(int count, const char* const* list);
    int GetFormCodeCount() const { return static_cast<int>(formCodes.size()); }
    void SetFormCodes(int count, const char* const* list);
    int GetEncodingCount() const { return static_cast<int>(encodings.size()); }
    // 0 when i is out of range.
    int GetEncoding(int i) const;
    void SetEncodings(int count, const int* list);
    ByteOrder GetByteOrder() const { return byteOrder; }
    void SetByteOrder(ByteOrder value) { byteOrder = value; }
    bool CanStoreEncoding(SoundEncoding encoding) const;

private:
    int id = kFileTypeNone;
    std::string name;
    std::vector<std::string> extensions;
    std::vector<std::string> formCodes;
    std::vector<int> encodings;
    ByteOrder byteOrder = ByteOrder::None;
};

// An ordered list of file types, copied by value.
class SndFileTypeDB {
public:
    virtual ~SndFileTypeDB() = default;

    void Add(const SndFileType& type) { types.push_back(type); }
    int Count() const { return static_cast<int>(types.size()); }
    // Null when index is out of range.
    const SndFileType* At(int index) const;
    const SndFileType* FindById(int id) const;
    // -1 when no type has the id.
    int IndexOfId(int id) const;
    // The id of the first type with exactly this extension (lower case, no
    // dot); 0 when none.
    int FindIdByExtension(const std::string& extension) const;

private:
    std::vector<SndFileType> types;
};

// The five types this system reads and writes, in the order of the dialog
// filters: WAVE, AIFF, AU, NSP, headerless PCM.
class SupportFormats : public SndFileTypeDB {
public:
    SupportFormats();
};

// The process-wide table, created on first use.
const SupportFormats& GetSupportFormats();

// The filter pair of one type: "NAME (*.a;*.b)|*.a;*.b".
std::string BuildFilter(const SndFileType& type);
// The filter of the sound open and save dialogs: every type's pair in table
// order joined by "|", then the entry for all files.
std::string BuildSoundFileFilter();
// The same entries as name filters of a toolkit dialog, "NAME (*.a *.b)",
// the last one "全てのファイル (*)" (a bare "*" also matches names without a
// dot).
std::vector<std::string> SoundFileNameFilters();

// --- Choosing the type of a file ---------------------------------------

// The type of a 1-based filter index of the open dialog; the entry for all
// files after the types means headerless PCM. 0 for an index outside both.
int FileTypeIdFromFilterIndex(int filterIndex);
// The filter index the save dialog preselects for a document of this type:
// its own for headerless PCM, AIFF, AU and NSP, WAVE for anything else.
int SaveFilterIndexForType(int typeId);
// The extension of a path's file name, ASCII lower-cased and without the
// dot; empty when the name has none.
std::string FileExtensionOf(const std::string& path);
// The type of a path by its extension, case-insensitively: the registered
// extensions and the other names sound files of these types carry (.aifc,
// .snd); 0 otherwise.
int FileTypeIdFromPath(const std::string& path);
// Whether a file of this id (from the path) must be described by the user
// before it can be opened: headerless PCM and unknown extensions.
inline bool NeedsRawFormat(int typeId) {
    return typeId == kFileTypeRaw || typeId == kFileTypeNone;
}
// The short names of the types used on the command line and in reports:
// "pcm", "wav", "aiff", "au", "nsp". Null for other ids.
const char* FileTypeKey(int typeId);
// The id of a short name, also accepting any registered extension, both
// case-insensitively; 0 when none.
int FileTypeIdFromKey(const std::string& key);
// The short names joined by ", ", for messages naming the known types.
std::string FileTypeKeyList();
// The path with its extension replaced by the type's first one (as when the
// save dialog's type changes); a name without an extension gets one.
std::string ReplaceExtensionForType(const std::string& path, int typeId);
// The path with the type's first extension appended when its name has none;
// unchanged otherwise and for ids without a type.
std::string WithExtensionForType(const std::string& path, int typeId);

// --- The data-format choice of the save dialog -------------------------
//
// Four choices: 0 16-bit linear PCM little-endian ("Intel"), 1 16-bit linear
// PCM big-endian ("Motorola"), 2 8-bit linear PCM, 3 8-bit u-law; -1 none.

constexpr int kSaveChoiceCount = 4;

struct SaveFormatChoices {
    bool enabled[kSaveChoiceCount] = {false, false, false, false};
    int checked = -1;  // the choice shown checked
};

// Which choices a type offers and which is checked when the type is
// selected: the encodings of the type enable them, and the first enabled one
// is checked. A type with a single encoding (NSP) has it checked, with every
// choice disabled because there is nothing to choose.
SaveFormatChoices SaveChoicesForType(int typeId);
// The choice preset from a document's format when the dialog opens: 0 16-bit
// little-endian linear, 1 16-bit big-endian linear, 2 8-bit unsigned or
// signed, 3 u-law, -1 anything else.
int SaveChoiceForFormat(const SoundFormat& format);
// The format a document is saved in for a type and a choice: the document's
// channels and rate with 0 16-bit linear little-endian, 1 16-bit linear
// big-endian, 2 8-bit linear PCM (signed for AIFF and AU, which store only
// signed samples; unsigned otherwise), any other u-law. NSP always gets its
// one format, 16-bit linear little-endian.
SoundFormat SaveFormatFor(int typeId, int choice, const SoundFormat& documentFormat);
