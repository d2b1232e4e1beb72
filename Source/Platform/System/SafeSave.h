#pragma once

#include <string>

// Saving that never destroys the previous file: the new contents go to a
// temporary file in the target's own folder, which replaces the target by
// rename only once it is complete and on disk.
class SafeSave {
public:
    explicit SafeSave(std::string targetPath);
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;
    // Removes the temporary file unless Commit succeeded.
    ~SafeSave();

    // Creates the (empty) temporary file; false with errno set.
    bool Begin();
    const std::string& TemporaryPath() const { return temporaryPath; }
    // Flushes the temporary file to disk, gives it the target's permissions
    // (or the usual ones for a new file) and renames it over the target.
    bool Commit();
    const std::string& GetErrorText() const { return errorText; }

private:
    bool Fail(const std::string& what);

    std::string targetPath;
    std::string temporaryPath;
    std::string errorText;
    bool committed = false;
};
