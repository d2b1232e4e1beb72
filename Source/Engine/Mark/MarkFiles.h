#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/System/TextCodec.h"

class MarkObject;

// The mark and label file types, chosen by the file's extension (in any
// case) or by name.
enum class MarkFileKind { Unknown, XK3, XK2, XMK, TextMarks, HTKLabels, CSJTranscript, TextGrid };

MarkFileKind MarkFileKindOf(const std::string& path);
// "xk3", "xk2", "xmk", "text" (.mrk, .lbl), "htk" (.lab), "csj" (.trn),
// "textgrid" (.TextGrid).
MarkFileKind MarkFileKindNamed(const std::string& name);
// ".xk3, .xk2, ...", for messages.
const char* KnownMarkFileExtensions();
const char* KnownMarkFileKindNames();
// True for the files that hold the sampling rate of their marks.
bool MarkFileHoldsRate(MarkFileKind kind);
// True for the files that give times (seconds or 100 ns units), which
// only a sampling rate turns into frames.
bool MarkFileHoldsTimes(MarkFileKind kind);

// The text encodings of the label files: read as detected unless given,
// written in the format's usual encoding unless given.
struct MarkFileOptions {
    std::optional<TextEncoding> readEncoding;
    std::optional<TextEncoding> writeEncoding;
};

// The mark file that belongs to a sound: the same folder and name with the
// extension ".xk3" in any case (take.WAV finds take.xk3 or take.XK3; the
// exact ".xk3" first). Empty when there is none.
std::string FindCompanionMarkFile(const std::string& soundPath);

// Reads a mark file of a kind into the set (which keeps its file name only
// for .xk3). Files without a rate are read with the set's rate. False with
// the reason; warnings lists what was changed on the way in.
bool LoadMarkFile(const std::string& path, MarkFileKind kind, MarkObject& marks,
                  const MarkFileOptions& options, std::string& error,
                  std::vector<std::string>& warnings);
bool LoadMarkFile(const std::string& path, MarkObject& marks, std::string& error,
                  std::vector<std::string>& warnings);
// Writes the set as a mark file of a kind; a .xk3 save gives the set that
// file name. A failed save keeps the previous file.
bool SaveMarkFile(const std::string& path, MarkFileKind kind, MarkObject& marks,
                  const MarkFileOptions& options, std::string& error,
                  std::vector<std::string>& warnings);
bool SaveMarkFile(const std::string& path, MarkObject& marks, std::string& error,
                  std::vector<std::string>& warnings);
// What a file of that kind cannot hold of this set ("lengths of 2
// mark(s)"), for the warning before such a file is written.
std::vector<std::string> MarkFileLosses(MarkFileKind kind, const MarkObject& marks);
