#pragma once

#include <memory>
#include <string>

#include "Engine/File/SoundFileStream.h"

// Creates the file stream of a type id (see SndFileTypeId).
class SoundFileStreamFactory {
public:
    // A new stream of the type's class built with (path, format, mode); the
    // format describes a headerless file and files to be created, a header
    // read overrides it. Null for an unknown id. A stream whose file could
    // not be opened is still returned: check IsOpen and GetErrorText.
    static std::unique_ptr<SoundFileStream> Create(int typeId, const std::string& path,
                                                   const SoundFormat& format, int openMode);
};
