#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Analysis/AnalysisProgress.h"
#include "Engine/Analysis/FZeroAnalyzer.h"
#include "Engine/Analysis/FZeroFile.h"
#include "Engine/Analysis/FZeroRecords.h"
#include "Engine/Analysis/FrameGrid.h"
#include "Engine/Stream/Document.h"
#include "Engine/UiText.h"
#include "Engine/Wave/Scope.h"

class Wave;

// What the F0 track must fit: the sound's rate, length and channels, and
// the channel the user works on (0 both, 1 left, 2 right).
struct FZeroSoundLayout {
    uint32_t samplingRate = 0;
    uint32_t frames = 0;
    int channels = 1;
    int selectedChannel = 0;

    static FZeroSoundLayout Of(const Wave& wave);
};

// The F0 preferences an analysis runs with.
struct FZeroAnalysisSettings {
    int32_t calcMinHz = 85;    // CalcMinHz
    int32_t calcMaxHz = 450;   // CalcMaxHz
    int32_t dataLevelDb = 50;  // F0DataLevel, dB of 16-bit samples
    double uvThreshold = 0.7;  // UVThreshold
    int32_t plotWidthMs = 10;  // PlotWidth: the frame shift
};

// How an analysis ended.
enum class FZeroRunStatus : uint8_t {
    Done,     // every frame of the range analysed
    Stopped,  // Esc, or the analyzer failed: the frames written so far stay
    Failed,   // nothing changed (the sound could not be read or filtered)
};

// The F0 document of an editor: one track of F0 records per channel, the
// channel shown, and the file it was loaded from or saved to. The track
// follows the frame grid of the sound: frame j at j x frameShiftMs.
class FZeroPlotObject : public Document {
public:
    static constexpr char kProgressCaption[] =
        QT_TRANSLATE_NOOP("FZeroPlotObject", "基本周波数分析");
    // The prefilter's transition band above CalcMaxHz, its ripple and its
    // stop-band attenuation.
    static constexpr double kPrefilterTransitionHz = 100.0;
    static constexpr double kPrefilterRippleDb = 3.0;
    static constexpr double kPrefilterAttenuationDb = 60.0;
    // The block search margin of the analysis, in seconds.
    static constexpr double kBlockMarginSeconds = 0.01;
    // Frames of the stretches found that are analysed in one go.
    static constexpr size_t kFramesPerBatch = 4096;

    FZeroRecords& Records(int channel) { return records[channel == 1 ? 1 : 0]; }
    const FZeroRecords& Records(int channel) const { return records[channel == 1 ? 1 : 0]; }
    FZeroRecords& ActiveRecords() { return Records(activeChannel); }
    const FZeroRecords& ActiveRecords() const { return Records(activeChannel); }
    int GetActiveChannel() const { return activeChannel; }
    int GetChannelCount() const { return channelCount; }
    int GetFrameShiftMs() const { return frameShiftMs; }
    // Set from PlotWidth before every analysis, load and layout check.
    void SetFrameShiftMs(int ms) { frameShiftMs = ms; }
    int GetFrameCount() const { return frameCount; }
    float GetMaxF0() const { return maxF0; }
    FZeroAnalyzer& GetAnalyzer() { return analyzer; }
    // The type the track was loaded from or last saved as; None for a track
    // never saved.
    FZeroFileType GetFileType() const { return fileType; }
    const std::string& GetErrorText() const { return errorText; }

    // The frame grid of the current frame shift for a sound.
    FrameGrid GridFor(const FZeroSoundLayout& sound) const;

    // Records of every frame of the sound for `channel`, all unknown.
    void ResetChannel(const FZeroSoundLayout& sound, int channel);
    // Picks the channel shown from the sound's channel selection, and resets
    // every channel unless (with `force` false) the track already has the
    // sound's channel count and every channel the grid's frame count. True
    // when it reset.
    bool EnsureLayout(const FZeroSoundLayout& sound, bool force);

    // Sets the category of frames first..last (inclusive) of the shown
    // channel, within the records that exist; the F0 values stay. False
    // when no record lies in the range.
    bool SetFlag(uint32_t first, uint32_t last, FZeroFlag flag);

    // The full analysis of `range` of the document's channel: the channel is
    // low-passed at CalcMaxHz, the stretches above F0DataLevel are found by
    // block search, and the frames inside them are estimated. Only the
    // frames of the range are reset and written. `largestF0` is the largest
    // F0 of a voiced frame of this run (0 when none).
    FZeroRunStatus AnalyzeAll(Wave& wave, const FZeroAnalysisSettings& settings, const Scope& range,
                              AnalysisProgress* progress, float& largestF0);
    // Re-estimates frames first..last (inclusive) of the shown channel with
    // the band [lowHz, highHz] as the search range, on the unfiltered sound.
    FZeroRunStatus Recalculate(Wave& wave, const FZeroAnalysisSettings& settings, uint32_t first,
                               uint32_t last, uint32_t lowHz, uint32_t highHz,
                               AnalysisProgress* progress, float& largestF0);

    // Files. A load reads into a temporary track and replaces this one only
    // when it fits the sound: a file of another frame shift, or (binary) of
    // other channel or frame counts, fails with the reason and leaves the
    // document as it was. A load or save sets the document's name and file
    // type.
    bool SaveBinary(const std::string& path);
    bool SaveText(const std::string& path);
    bool Save(const std::string& path, FZeroFileType type);
    bool LoadBinary(const std::string& path, const FZeroSoundLayout& sound);
    bool LoadText(const std::string& path, const FZeroSoundLayout& sound);

    // The display maximum after an analysis found `f0`: the next whole kHz
    // above it when it passes `currentMaxHz`, else `currentMaxHz`.
    static int32_t RaisedDisplayMaxHz(float f0, int32_t currentMaxHz);

    // The track as a file holds it.
    FZeroFileContents Contents() const;

private:
    bool Fail(const std::string& reason);
    bool Adopt(FZeroFileContents& contents, const std::string& path, FZeroFileType type,
               const FZeroSoundLayout& sound, bool checkFrames);
    // Writes estimates to records first.. of the shown channel; tracks the
    // largest F0.
    void StoreValues(const FZeroResult& result, uint32_t first, double uvThreshold,
                     float& largestF0);
    void StoreListedValues(const FZeroResult& result, const std::vector<uint32_t>& frames,
                           double uvThreshold, float& largestF0);

    std::array<FZeroRecords, 2> records;
    int activeChannel = 0;
    int channelCount = 1;
    int frameShiftMs = 10;
    int frameCount = 0;
    float maxF0 = 0.0f;
    FZeroAnalyzer analyzer;
    FZeroFileType fileType = FZeroFileType::None;
    std::string errorText;
};
