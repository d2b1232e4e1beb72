#pragma once

#include <string>
#include <vector>

#include "Engine/Stream/SoundFormat.h"
#include "Platform/Desktop/RegistryStore.h"

// One entry of the recent-file list: the file's full path and, for a file
// opened with a format chosen by the user, that format as text.
struct RecentFileEntry {
    std::string path;
    std::string formatText;  // empty when the file names its own format

    bool operator==(const RecentFileEntry&) const = default;
};

// The stored recent-file list, key "...\MRU Items": values F0, F1, ... hold
// the paths, most recent first, and P0, P1, ... the format texts.
class RecentFileKey {
public:
    static constexpr int kMaxEntries = 9;

    // Reads F0/P0, F1/P1, ... up to kMaxEntries and stops at the first path
    // that is missing, empty or not a text; a missing or unreadable format
    // text reads as empty.
    static std::vector<RecentFileEntry> Load(RegistryStore& store);
    // Replaces the whole key by the given entries (F0/P0 first); the store
    // writes its file on Flush.
    static bool Save(RegistryStore& store, const std::vector<RecentFileEntry>& entries);

    // "encoding,byte order,channels,rate,bits", for example "PCM,BIG,2,44100,16".
    static std::string FormatToText(const SoundFormat& format);
    // Reads the fields left to right into a format that starts empty: an
    // unknown encoding name leaves the encoding unset, a byte order other
    // than "BIG" reads as little-endian, and a missing field or a number that
    // is not a positive decimal of its field's size ends the reading, keeping
    // what was read before.
    static SoundFormat TextToFormat(const std::string& text);
};
