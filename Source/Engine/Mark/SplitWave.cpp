#include "Engine/Mark/SplitWave.h"

#include <algorithm>
#include <filesystem>

#include "Engine/File/SndFileType.h"
#include "Engine/File/SoundFileStream.h"
#include "Engine/File/SoundFileStreamFactory.h"
#include "Engine/Mark/MarkObject.h"
#include "Engine/UiText.h"
#include "Engine/Wave/Scope.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"
#include "Platform/System/FileSync.h"

namespace {

// Files written before they are committed together. Each waiting file holds
// two descriptors, so a batch stays far below the usual limit of 1024 open
// files, and large enough that the one file-system and one folder flush per
// batch cost little per file.
constexpr size_t kFilesPerCommit = 128;

// The marks that take part: all of them, or in a two-channel sound those
// of the active channel (exactly: channel 0 counts only for channel 0).
std::vector<const MarkItem*> CountedMarks(const Wave& wave, const MarkObject& marks) {
    const bool stereo = wave.GetWorkingFormat().GetChannels() == 2;
    std::vector<const MarkItem*> counted;
    for (int32_t i = 0; i < marks.Count(); ++i) {
        const MarkItem* m = marks.Item(i);
        if (!stereo || m->GetChannel() == wave.GetActiveChannel()) {
            counted.push_back(m);
        }
    }
    return counted;
}

std::string Padded(int32_t number, int32_t digits) {
    std::string text = std::to_string(number);
    if (static_cast<int32_t>(text.size()) < digits) {
        text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    }
    return text;
}

}  // namespace

bool CSplitWave::Fail(const std::string& what) {
    errorText = what;
    return false;
}

int32_t CSplitWave::NumberWidth(SplitMode mode, int32_t markCount) {
    const int32_t files = mode == SplitMode::AtEveryMark    ? markCount
                          : mode == SplitMode::BetweenPairs ? markCount / 2
                                                            : 0;
    return std::max<int32_t>(3, static_cast<int32_t>(std::to_string(files).size()));
}

uint64_t CSplitWave::HeaderBytes(SplitFileType type) {
    switch (type) {
        case SplitFileType::Aiff:
            return 54;
        case SplitFileType::Wave:
            return 48;
        case SplitFileType::Nsp:
            return 62;
        case SplitFileType::AU:
            return 28;
        default:
            return 0;
    }
}

std::string CSplitWave::FileName(int32_t number) const {
    std::string name = folder;
    if (!name.empty() && name.back() != '/') {
        name += '/';
    }
    name += baseName + "_" + Padded(number, digits);
    if (!extension.empty()) {
        name += "." + extension;
    }
    return name;
}

uint32_t CSplitWave::MarginFrames(uint32_t samplingRate) const {
    const long double frames =
        static_cast<long double>(samplingRate) * static_cast<long double>(marginMs * 0.001);
    if (!(frames > 0)) {
        return 0;
    }
    return frames >= 4294967295.0L ? UINT32_MAX : static_cast<uint32_t>(frames);
}

bool CSplitWave::Stretches(const Wave& wave, const MarkObject& marks,
                           std::vector<SplitStretch>& out) {
    out.clear();
    const uint64_t frames = wave.FrameCount();
    std::vector<std::pair<uint64_t, uint64_t>> raw;
    if (mode == SplitMode::AtEveryMark) {
        if (marks.Count() == 0) {
            return Fail("there are no marks to cut at");
        }
        const std::vector<const MarkItem*> counted = CountedMarks(wave, marks);
        if (counted.empty()) {
            return Fail("no mark lies on channel " + std::to_string(wave.GetActiveChannel()) +
                        ", the channel being cut");
        }
        for (size_t i = 0; i < counted.size(); ++i) {
            const uint64_t end = i + 1 < counted.size() ? counted[i + 1]->GetPosition() : frames;
            raw.emplace_back(counted[i]->GetPosition(), end);
        }
    } else if (mode == SplitMode::BetweenPairs) {
        const std::vector<const MarkItem*> counted = CountedMarks(wave, marks);
        for (size_t i = 0; i + 1 < counted.size(); i += 2) {
            raw.emplace_back(counted[i]->GetPosition(), counted[i + 1]->GetPosition());
        }
    } else {
        for (int32_t i = 0; i < marks.Count(); ++i) {
            const MarkItem& m = *marks.Item(i);
            if (m.GetLength() != 0) {
                raw.emplace_back(m.GetPosition(), m.GetEnd());
            }
        }
    }
    // Marks past the end of the sound are common (edits do not move marks):
    // clip, and leave out what is left empty.
    for (const auto& [start, end] : raw) {
        const uint64_t clippedEnd = std::min(end, frames);
        if (start < clippedEnd) {
            out.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(clippedEnd)});
        }
    }
    return true;
}

bool CSplitWave::CheckNames() {
    if (baseName.find('/') != std::string::npos || extension.find('/') != std::string::npos) {
        return Fail("the base name and the extension may not hold \"/\"");
    }
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        return Fail("the output folder \"" + folder + "\" does not exist");
    }
    return true;
}

bool CSplitWave::WriteStretch(Wave& wave, uint32_t start, uint32_t end, const std::string& name,
                              std::vector<std::unique_ptr<SafeSave>>& written) {
    // The sound's own file may be what a read-only document streams from.
    std::error_code ec;
    if (!wave.GetFileName().empty() && std::filesystem::exists(name, ec) &&
        std::filesystem::equivalent(name, wave.GetFileName(), ec)) {
        return Fail(name + ": this is the sound's own file");
    }
    SoundFormat target = wave.GetWorkingFormat();
    const int channel = target.GetChannels() == 2 ? wave.GetActiveChannel() : 0;
    if (channel != 0) {
        target.SetChannels(1);
    }
    int typeId = kFileTypeRaw;
    switch (fileType) {
        case SplitFileType::RawLittleEndian:
            target.SetByteOrder(ByteOrder::LittleEndian);
            break;
        case SplitFileType::RawBigEndian:
            target.SetByteOrder(ByteOrder::BigEndian);
            break;
        case SplitFileType::Aiff:
            typeId = kFileTypeAiff;
            break;
        case SplitFileType::Wave:
            typeId = kFileTypeWave;
            break;
        case SplitFileType::Nsp:
            typeId = kFileTypeNsp;
            break;
        case SplitFileType::AU:
            typeId = kFileTypeAU;
            break;
    }
    if (typeId == kFileTypeAiff || typeId == kFileTypeAU) {
        target.SetByteOrder(ByteOrder::BigEndian);
    }
    auto save = std::make_unique<SafeSave>(name);
    if (!save->Begin()) {
        return Fail(save->GetErrorText());
    }
    std::unique_ptr<SoundFileStream> out = SoundFileStreamFactory::Create(
        typeId, save->TemporaryPath(), target, SoundFileStream::kWrite);
    if (!out || !out->IsOpen()) {
        return Fail(name + ": " + (out ? out->GetErrorText() : std::string("unknown file type")));
    }
    if (!wave.GetData().WriteTo(*out, Scope(start, end - start), channel)) {
        return Fail(name + ": " + wave.GetErrorText());
    }
    if (!out->Close()) {
        return Fail(name + ": " + out->GetErrorText());
    }
    written.push_back(std::move(save));
    return written.size() < kFilesPerCommit || CommitAll(written);
}

// Puts the files written in place. Flushing the file system once before
// committing them makes each commit's own flush cheap, and the folder holding
// their new names is flushed once after them: two journal commits for the
// batch instead of two per file.
bool CSplitWave::CommitAll(std::vector<std::unique_ptr<SafeSave>>& written) {
    if (written.empty()) {
        return true;
    }
    if (written.size() > 1) {
        // A failure here only makes the commits slower; they still check.
        SyncFileSystemOf(folder);
    }
    bool ok = true;
    bool anyCommitted = false;
    for (const std::unique_ptr<SafeSave>& save : written) {
        if (save->Commit(SafeSave::FolderFlush::ByCaller)) {
            anyCommitted = true;
        } else if (ok) {
            ok = Fail(save->GetErrorText());
        }
    }
    written.clear();
    if (anyCommitted && !SyncFolder(folder) && ok) {
        ok = Fail("the files cut into \"" + folder + "\" were saved, but may not be on disk yet");
    }
    return ok;
}

bool CSplitWave::Run(Wave& wave, const MarkObject& marks, bool dryRun, int32_t& fileCount,
                     uint64_t& byteEstimate) {
    fileCount = 0;
    byteEstimate = 0;
    errorText.clear();
    std::vector<SplitStretch> stretches;
    if (!Stretches(wave, marks, stretches) || (!dryRun && !CheckNames())) {
        return false;
    }
    const uint64_t frames = wave.FrameCount();
    const uint32_t margin = MarginFrames(wave.GetWorkingFormat().GetSamplingRate());
    uint64_t frameTotal = 0;
    std::vector<std::unique_ptr<SafeSave>> written;
    for (const SplitStretch& s : stretches) {
        if (!dryRun) {
            const int32_t number = fileCount + 1;
            const std::string name = FileName(number);
            if (progress && !progress(number, name)) {
                // The files written so far stay, as after a failure.
                CommitAll(written);
                return Fail("cut stopped after " + std::to_string(fileCount) + " file(s)");
            }
            const uint64_t from = s.start > margin ? s.start - margin : 0;
            const uint64_t to = std::min<uint64_t>(uint64_t{s.end} + margin, frames);
            if (!WriteStretch(wave, static_cast<uint32_t>(from), static_cast<uint32_t>(to), name,
                              written)) {
                const std::string error = errorText;
                CommitAll(written);
                return Fail(error);
            }
        }
        ++fileCount;
        frameTotal += s.end - s.start;
    }
    if (!CommitAll(written)) {
        return false;
    }
    byteEstimate = wave.GetWorkingFormat().FramesToBytes(frameTotal) +
                   HeaderBytes(fileType) * static_cast<uint64_t>(fileCount);
    return true;
}

bool CSplitWave::OutputFilesExist(const Wave& wave, const MarkObject& marks) {
    // The names of the series itself, in every way (the period-mark way too).
    std::vector<SplitStretch> stretches;
    if (!Stretches(wave, marks, stretches)) {
        return false;
    }
    std::error_code ec;
    for (size_t k = 1; k <= stretches.size(); ++k) {
        if (std::filesystem::exists(FileName(static_cast<int32_t>(k)), ec)) {
            return true;
        }
    }
    return false;
}

SplitSpaceTexts DescribeSplitSpace(uint64_t estimateBytes, const uint64_t* freeBytes) {
    constexpr uint64_t kKiB = 1024;
    constexpr uint64_t kMiB = kKiB * 1024;
    constexpr uint64_t kGiB = kMiB * 1024;
    constexpr uint64_t kIntMax = 2147483647;
    struct Unit {
        uint64_t bytes;
        const char* name;
    };
    constexpr Unit kKilo{kKiB, QT_TRANSLATE_NOOP("SplitWave", " キロバイト")};
    constexpr Unit kMega{kMiB, QT_TRANSLATE_NOOP("SplitWave", " メガバイト")};
    constexpr Unit kGiga{kGiB, QT_TRANSLATE_NOOP("SplitWave", " ギガバイト")};
    Unit unit = kMega;
    if (freeBytes != nullptr) {
        // The unit grows while the free space would not fit a 32-bit count.
        if (estimateBytes < kMiB) {
            unit = *freeBytes / kKiB < kIntMax   ? kKilo
                   : *freeBytes / kMiB < kIntMax ? kMega
                                                 : kGiga;
        } else if (estimateBytes < kGiB) {
            unit = *freeBytes / kMiB < kIntMax ? kMega : kGiga;
        } else {
            unit = kGiga;
        }
    }
    // Whole quotients, written in full (not in exponent form).
    SplitSpaceTexts texts;
    const std::string unitName = UiText::Translate("SplitWave", unit.name);
    texts.need = std::to_string(estimateBytes / unit.bytes) + unitName;
    if (freeBytes == nullptr) {
        texts.free = UiText::Translate("SplitWave", QT_TRANSLATE_NOOP("SplitWave", "不明"));
        return texts;
    }
    texts.free = std::to_string(*freeBytes / unit.bytes) + unitName;
    texts.enough = *freeBytes >= estimateBytes;
    return texts;
}

bool SplitNameFits(const std::string& folder, const std::string& name) {
    constexpr size_t kMaxName = 255;   // NAME_MAX
    constexpr size_t kMaxPath = 4095;  // PATH_MAX less its terminator
    return name.size() <= kMaxName && folder.size() + 1 + name.size() <= kMaxPath;
}
