#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/System/SafeSave.h"

class MarkObject;
class Wave;

// The ways of cutting a sound at its marks.
enum class SplitMode : uint8_t {
    AtEveryMark = 0,   // from each mark to the next; the last to the end
    BetweenPairs = 1,  // marks 1-2, 3-4, ...
    PeriodMarks = 2,   // the extent of each mark with a length
};

// The file types written; the values are those the wizard stores.
enum class SplitFileType : uint8_t {
    RawLittleEndian = 1,
    RawBigEndian = 2,
    Aiff = 3,
    Wave = 4,
    Nsp = 5,
    AU = 6,
};

// One stretch to cut, in frames of the sound, without margins; end is past
// the last frame.
struct SplitStretch {
    uint32_t start = 0;
    uint32_t end = 0;
};

// Cuts the stretches a mark set delimits out of a sound, into numbered
// files "<folder>/<base>_<number>.<extension>" of one type. A two-channel
// sound whose active channel is 1 or 2 gives one-channel files of that
// channel, and only marks of that channel delimit (in the first two ways).
//
// Names are put together piece by piece (never through a format string);
// a base name or extension holding "/" is refused, so no file lands outside
// the folder; an output that is the sound's own file is refused. Ends are
// clipped to the sound in 64 bits and empty stretches are skipped.
class CSplitWave {
public:
    // Called before each file is written with its number and full name;
    // false stops the run (Esc).
    using ProgressCallback = std::function<bool(int32_t number, const std::string& name)>;

    virtual ~CSplitWave() = default;

    void SetMode(SplitMode value) { mode = value; }
    void SetFileType(SplitFileType value) { fileType = value; }
    void SetBaseName(const std::string& value) { baseName = value; }
    void SetExtension(const std::string& value) { extension = value; }
    void SetFolder(const std::string& value) { folder = value; }
    void SetDigits(int32_t value) { digits = value; }
    void SetMargin(double milliseconds) { marginMs = milliseconds; }
    void SetProgressCallback(ProgressCallback value) { progress = std::move(value); }

    // A dry run only counts: the files and the bytes they would take
    // (all channels of the sound, no margins, headers counted). A real run
    // writes them, each through a temporary file that replaces its target
    // once every file is written; files written before a failure stay.
    bool Run(Wave& wave, const MarkObject& marks, bool dryRun, int32_t& fileCount,
             uint64_t& byteEstimate);
    // True when a file of the coming series already exists.
    bool OutputFilesExist(const Wave& wave, const MarkObject& marks);

    // The stretches of the current way, in file order; false (with the
    // reason) when the way gives none it could cut.
    bool Stretches(const Wave& wave, const MarkObject& marks, std::vector<SplitStretch>& out);
    // The full name of file number k.
    std::string FileName(int32_t number) const;
    // The frames a margin widens each side by at this rate.
    uint32_t MarginFrames(uint32_t samplingRate) const;
    const std::string& GetErrorText() const { return errorText; }

    // The number width the wizard shows: 3, or the digits of the number of
    // files the way gives (marks, or pairs of them) when that is larger.
    static int32_t NumberWidth(SplitMode mode, int32_t markCount);
    // The header bytes the estimate counts per file.
    static uint64_t HeaderBytes(SplitFileType type);

private:
    bool Fail(const std::string& what);
    bool CheckNames();
    // Writes one file to a temporary file beside its name; CommitAll then
    // puts the files written in place, at the latest once a batch of them
    // is waiting (each holds open files until committed).
    bool WriteStretch(Wave& wave, uint32_t start, uint32_t end, const std::string& name,
                      std::vector<std::unique_ptr<SafeSave>>& written);
    bool CommitAll(std::vector<std::unique_ptr<SafeSave>>& written);

    SplitMode mode = SplitMode::AtEveryMark;
    SplitFileType fileType = SplitFileType::RawLittleEndian;
    std::string baseName;
    std::string extension;
    std::string folder;
    int32_t digits = 3;
    double marginMs = 0;
    ProgressCallback progress;
    std::string errorText;
};

// What the wizard's space labels show: the estimate and the free space in
// one unit (kilo-, mega- or gigabytes, by the size of the estimate and of
// the free space), and whether the free space suffices. Without a free
// space (the query failed) the estimate is in megabytes and free reads
// "不明".
struct SplitSpaceTexts {
    std::string need;
    std::string free;
    bool enough = true;
};
SplitSpaceTexts DescribeSplitSpace(uint64_t estimateBytes, const uint64_t* freeBytes);

// True when a file name fits the file system: at most 255 bytes, and the
// folder, a slash and the name within the longest path.
bool SplitNameFits(const std::string& folder, const std::string& name);
