#pragma once

#include <string>

// Flushes everything written to the file system that holds path (a file or
// a folder) to disk. Writing a series of files, then this once, then
// committing each makes the per-file flushes of the commits cheap: one
// journal commit instead of one per file. False with errno set.
bool SyncFileSystemOf(const std::string& path);

// Flushes a folder's entries (names just created or renamed in it) to
// disk; a filesystem that cannot flush folders counts as done. False with
// errno set.
bool SyncFolder(const std::string& folder);
