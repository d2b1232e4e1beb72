#pragma once

#include <string>

// Flushes everything written to the file system that holds path (a file or
// a folder) to disk. Writing a series of files, then this once, then
// committing each makes the per-file flushes of the commits cheap: one
// journal commit instead of one per file. False with errno set.
bool SyncFileSystemOf(const std::string& path);
