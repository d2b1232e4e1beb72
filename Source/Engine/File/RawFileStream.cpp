#include "Engine/File/RawFileStream.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include "Platform/System/LockedFile.h"

RawFileStream::RawFileStream(const std::string& path, const SoundFormat& format_, int mode)
    : SoundFileStream(path, format_, mode) {
    Open();
}

RawFileStream::~RawFileStream() {
    Close();
}

void RawFileStream::Open() {
    if (openMode != kRead && openMode != kWrite && openMode != kReadWrite) {
        FailFormat("unknown open mode");
        return;
    }
    if (format.GetEncoding() == SoundEncoding::Unknown || !CheckHeaderFormat(format)) {
        FailFormat("no sample format is given for the headerless file " + fileName +
                   (errorText.empty() ? "" : " (" + errorText + ")"));
        return;
    }
    const bool create = openMode == kWrite || (openMode == kReadWrite && !FileExists(fileName));
    if (create) {
        file = OpenLockedFile(fileName, FileAccess::CreateWrite);
    } else {
        file =
            OpenLockedFile(fileName, openMode == kRead ? FileAccess::Read : FileAccess::ReadWrite);
    }
    if (file == nullptr) {
        Fail((create ? "cannot create " : "cannot open ") + fileName);
        return;
    }
    if (!create) {
        const long long size = FileSize(file);
        if (size < 0) {
            Fail("cannot read " + fileName);
            CloseLockedFile(file);
            file = nullptr;
            return;
        }
        length = static_cast<uint32_t>(
            std::min<uint64_t>(format.BytesToFrames(static_cast<uint64_t>(size)),
                               std::numeric_limits<uint32_t>::max()));
    }
}

bool RawFileStream::PositionFile() {
    const uint64_t offset = uint64_t(dataOffset) + format.FramesToBytes(position);
    if (::fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) {
        return Fail("cannot position " + fileName);
    }
    return true;
}

bool RawFileStream::Read(void* buffer, uint32_t frames, int32_t* framesRead) {
    if (file == nullptr || !readable || position > length) {
        return false;
    }
    return PositionFile() && ReadFrames(file, buffer, frames, framesRead);
}

bool RawFileStream::Write(const void* buffer, uint32_t frames, int32_t* framesWritten) {
    if (file == nullptr || !writable) {
        return false;
    }
    if (!PositionFile()) {
        return false;
    }
    uint32_t done = 0;
    const bool ok = WriteFrames(file, buffer, frames, done);
    Report(framesWritten, done);
    return ok;
}

SoundFormat RawDataFormat(int index, uint16_t channels, uint32_t samplingRate) {
    switch (index) {
        case 1:
            return SoundFormat(SoundEncoding::LinearPCM, ByteOrder::BigEndian, channels,
                               samplingRate, 16);
        case 2:
            return SoundFormat(SoundEncoding::UnsignedPCM, ByteOrder::LittleEndian, channels,
                               samplingRate, 8);
        case 3:
            return SoundFormat(SoundEncoding::MuLaw, ByteOrder::LittleEndian, channels,
                               samplingRate, 8);
        case 4:
            return SoundFormat(SoundEncoding::ALaw, ByteOrder::LittleEndian, channels, samplingRate,
                               8);
        default:
            return SoundFormat(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, channels,
                               samplingRate, 16);
    }
}

int RawDataFormatIndexOf(const SoundFormat& format) {
    switch (format.GetEncoding()) {
        case SoundEncoding::UnsignedPCM:
            return 2;
        case SoundEncoding::MuLaw:
            return 3;
        default:
            return format.GetByteOrder() == ByteOrder::BigEndian ? 1 : 0;
    }
}

bool RawSamplingRateFromText(const std::string& text, uint32_t& rate) {
    constexpr double kMaxRate = 99999999;
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        rate = 16000;
        return true;
    }
    const size_t last = text.find_last_not_of(" \t");
    const std::string number = text.substr(first, last - first + 1);
    if (number.find_first_not_of("0123456789.") != std::string::npos) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(number.c_str(), &end);
    if (errno != 0 || end != number.c_str() + number.size() || !(value >= 1 && value <= kMaxRate)) {
        return false;
    }
    rate = static_cast<uint32_t>(value);
    return true;
}
