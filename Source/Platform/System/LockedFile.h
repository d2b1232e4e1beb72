#pragma once

#include <cstdio>
#include <string>

// Opens stdio files with an advisory lock (flock) held for as long as the
// file is open: readers share the lock, a writer holds it alone, so two of
// our processes never write a file the other is reading.
enum class FileAccess {
    Read,         // existing file, read only, shared lock
    ReadWrite,    // existing file, read and write, exclusive lock
    CreateWrite,  // create or truncate, read and write, exclusive lock
};

// Returns the open file, or null with errno set (EWOULDBLOCK when another
// holder of the lock is in the way). A file is truncated only once its
// lock is held.
std::FILE* OpenLockedFile(const std::string& path, FileAccess access);

// Closes a file opened above; false when the last buffered write or the
// close failed (errno tells why).
bool CloseLockedFile(std::FILE* file);

// Size of an open file in bytes, or -1.
long long FileSize(std::FILE* file);
