#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Saving that never destroys the previous file and never leaves another
// one behind. The new contents go to an unnamed file (O_TMPFILE) in the
// target's real folder; Commit flushes it to disk and only then gives it
// the target's name in one rename, so a process killed at any moment
// leaves either the old file or the complete new one. Where the folder's
// filesystem has no unnamed files, a hidden temporary file of our own
// pattern (".NAME.tessivox-XXXXXX") takes its place; the next save into
// that folder removes ones of them older than a day, which only a killed
// save can have left.
//
// Use: Begin, write the contents through TemporaryPath() (any writer that
// opens an existing file by name, with or without O_CREAT but not O_EXCL)
// or through Write, then Commit. Without a successful Commit the target
// stays as it was. The one gap Linux leaves: a kill between linking the
// new file under a temporary name and the rename over an existing target
// (two system calls) leaves that name, which the day-old clean-up takes.
class SafeSave {
public:
    explicit SafeSave(std::string targetPath);
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;
    // Drops the new contents unless Commit succeeded.
    ~SafeSave();

    // Resolves a symlinked target to the file it names and creates the
    // empty file the contents go to; false with errno set and the reason
    // kept.
    bool Begin();
    // A path that opens the file being written ("/proc/PID/fd/N" for an
    // unnamed file), valid until Commit or the end of the object.
    const std::string& TemporaryPath() const { return temporaryPath; }
    // Appends bytes to the file, all of them or a failure with the reason.
    bool Write(const void* data, size_t bytes);
    // Who makes the folder's new name durable: Commit itself, or the
    // caller, once for a series of files committed into one folder
    // (SyncFolder in FileSync.h), so the series costs one folder flush.
    enum class FolderFlush { Now, ByCaller };
    // Flushes the file to disk, gives it the target's permissions (or
    // 0666 less the umask for a new file) and names it the target.
    bool Commit(FolderFlush folderFlush = FolderFlush::Now);
    const std::string& GetErrorText() const { return errorText; }
    // The file the save replaces, symlinks resolved once Begin ran.
    const std::string& GetTargetPath() const { return targetPath; }
    // A writer's message about the temporary path, naming the target
    // instead (the user never saw the temporary path).
    std::string ForMessage(const std::string& text) const;

    // The whole of `bytes` saved as `path` in one Begin, Write and Commit;
    // false with the reason ("cannot write PATH: ...") in `error`.
    static bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

    // Test switches, process-wide: use named temporary files as on a
    // filesystem without unnamed ones; and call `hook` with the name of
    // each step of Commit before it runs ("sync", "link", "rename",
    // "sync folder"), so a test can stop the process in between.
    static void ForceNamedTemporaryFiles(bool force);
    using StepHook = void (*)(const char* step);
    static void SetStepHookForTests(StepHook hook);

private:
    bool Fail(const std::string& what);
    bool OpenUnnamedFile();
    bool OpenNamedFile();
    bool GiveName();
    bool LinkUnnamedFile(std::string& linkedName);
    void RemoveStaleTemporaries();

    std::string targetPath;
    std::string targetName;  // within the folder
    std::string temporaryPath;
    std::string temporaryName;  // within the folder, for a named file
    std::string errorText;
    int folderFd = -1;
    int fd = -1;
    bool committed = false;
};
