#pragma once

#include <string>
#include <vector>

class MarkObject;

// The mark file types, chosen by the file's extension (in any case).
enum class MarkFileKind { Unknown, XK3, XK2, XMK };

MarkFileKind MarkFileKindOf(const std::string& path);
// ".xk3, .xk2, .xmk", for messages.
const char* KnownMarkFileExtensions();

// Reads a mark file of any kind into the set (which keeps its file name
// only for .xk3, its own format). False with the reason; warnings lists
// what was changed on the way in.
bool LoadMarkFile(const std::string& path, MarkObject& marks, std::string& error,
                  std::vector<std::string>& warnings);
// Writes the set as a mark file of the kind the extension names; a .xk3
// save gives the set that file name. A failed save keeps the previous file.
bool SaveMarkFile(const std::string& path, MarkObject& marks, std::string& error,
                  std::vector<std::string>& warnings);
// What a file of that kind cannot hold of this set ("the lengths of 2
// period marks"), for the warning before an old format is written.
std::vector<std::string> MarkFileLosses(MarkFileKind kind, const MarkObject& marks);
