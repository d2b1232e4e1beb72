#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Analysis/FormantTracking.h"
#include "Engine/Analysis/Window.h"
#include "Engine/Convert/ConvertSound.h"
#include "Engine/Stream/Document.h"
#include "Engine/Stream/SoundMemoryStream.h"
#include "Engine/Wave/Scope.h"

class Wave;

// True when the path ends in ".xfn" or ".txt" (binary or not), in any case.
bool HasFormantExtension(const std::string& path, bool binary);

// The formant preference group as the analysis uses it.
struct FormantAnalysisOptions {
    uint32_t frameShiftMs = 5;
    uint32_t windowMs = 25;
    WindowType windowType = WindowType::Hamming;
    uint32_t order = 16;
    double lagBandwidthHz = 0.0;
    double dataLevelDb = 40.0;  // of 16-bit sample values, as the user gives it
    double maxBandwidthHz = 250.0;
    double preEmphasis = 0.98;
};

// Sounds above this rate are analysed at it: it bounds the cost of the
// window and of the root finding, and formants above 5.5 kHz are of no use.
inline constexpr uint32_t kFormantAnalysisRate = 11025;

// The frames of the tracks of a sound: frame i stands at i x frameShiftMs,
// and the tracks cover the sound, ceil(duration / shift) frames, in exact
// integer arithmetic. The analysis sizes its tracks with it and CheckLayout
// compares with it, so fresh results always pass the check. 0 for a shift
// or a rate of 0.
uint32_t FormantFrameCount(uint32_t soundFrames, uint32_t samplingRate, uint32_t frameShiftMs);

// The stream the formants of the sound are analysed on: the whole sound of
// one channel (0 for a mono sound, 1 or 2 of a stereo one), converted to
// 11025 Hz through the converter chain when its rate is above, with `ratio`
// = 11025 / rate (else a copy at its own rate and a ratio of 1). Null with
// the reason on a failure or a cancel.
std::unique_ptr<SoundMemoryStream> MakeFormantAnalysisStream(Wave& wave, int channel,
                                                             const ConvertSoundOptions& options,
                                                             double& ratio, std::string& error);

// The formant document of an editor window: four formant tracks and the
// prediction error of every frame of the sound, analysed over the stretches
// of the sound that carry signal, and their files.
class TFormantAnalyze : public Document {
public:
    static constexpr size_t kTrackCount = 4;
    // Frames per task of the worker pool: a fixed split, so the results do
    // not depend on the number of cores.
    static constexpr size_t kFramesPerTask = 64;
    // Text files name any count they like; beyond a day of 1 ms frames the
    // file is taken as broken rather than allocated.
    static constexpr uint32_t kMaxTextFrames = 86400000;
    static constexpr uint32_t kMaxFrameShiftMs = 32767;
    // The margin of the block search around each stretch.
    static constexpr double kBlockMarginSeconds = 0.1;

    // Called between tasks with frames done and the total; false stops the
    // whole analysis (the Escape key).
    using Progress = std::function<bool(uint64_t done, uint64_t total)>;

    explicit TFormantAnalyze(Wave* document);

    // Takes the settings; the frame shift of the tracks starts from them.
    void SetOptions(const FormantAnalysisOptions& options);
    const FormantAnalysisOptions& GetOptions() const { return options; }
    void SetProgress(Progress value) { progress = std::move(value); }
    FormantTracking& Tracking() { return tracking; }

    // Analyses the whole sound of the document's active channel (`range` is
    // the range the view asked for, kept as the requested scope). False with
    // the reason on a stereo sound without a single channel, a failed
    // conversion, a sound that cannot be searched, or a stop; the previous
    // tracks are then kept.
    bool Analyze(const Scope& range, int width, bool quiet);
    // The analysis proper over a stream already at the analysis rate, for a
    // sound of `soundFrames` at `soundRate` (the stream being that sound at
    // soundRate x ratio).
    bool AnalyzeStream(SoundStream& analysed, double ratio, uint32_t soundFrames,
                       uint32_t soundRate);

    void Clear();
    void Resize(uint32_t frames);
    // Clears the tracks when `force` is set or the tracks no longer fit the
    // document's sound at the frame shift. Nothing for a frame shift of 0.
    void CheckLayout(const Wave& wave, bool force);
    void CheckLayout(uint32_t soundFrames, uint32_t samplingRate, bool force);

    tag_formantResult FormantAt(uint32_t frame, uint32_t formant) const;
    // Stores one value; indexes outside the tracks are ignored.
    void SetFormant(uint32_t frame, uint32_t formant, tag_formantResult value);
    void SetError(uint32_t frame, float value);
    float ErrorAt(uint32_t frame) const;
    int FrameAtTime(double ms) const;
    bool IsVoiced(uint32_t frame) const;

    bool SaveBinary(const std::string& path);
    bool LoadBinary(const std::string& path);
    // With `bandwidths`, a second section gives the bandwidths and the error
    // of every frame; the reader takes both.
    bool SaveText(const std::string& path, bool bandwidths = false);
    bool LoadText(const std::string& path);
    // The text file's contents, as SaveText writes them; the rows may be
    // limited to the frames [first, end).
    std::string FormatText(bool bandwidths, uint32_t first = 0, uint32_t end = UINT32_MAX) const;

    uint32_t GetCount() const { return data.count; }
    uint32_t GetFrameShiftMs() const { return data.frameShiftMs; }
    void SetFrameShiftMs(uint32_t value) { data.frameShiftMs = value; }
    const std::vector<tag_formantResult>& Track(size_t formant) const {
        return data.tracks[formant];
    }
    const std::vector<float>& Errors() const { return data.errors; }
    const Scope& AnalysedScope() const { return analysedScope; }
    const Scope& RequestedScope() const { return requestedScope; }
    std::vector<std::pair<uint32_t, uint32_t>>& VowelIntervals() { return vowelIntervals; }
    bool showFormants = true;
    bool showUnvoicedFormants = false;
    bool IsQuiet() const { return quiet; }
    // Frames of the last run whose prediction polynomial had no roots found.
    uint32_t GetRootFailures() const { return rootFailures; }
    // Frames of the last run that lay in stretches with signal.
    uint32_t GetAnalysedFrames() const { return analysedFrames; }
    const std::string& GetErrorText() const { return errorText; }

private:
    struct Tracks {
        uint32_t frameShiftMs = 5;
        uint32_t count = 0;
        std::array<std::vector<tag_formantResult>, kTrackCount> tracks;
        std::vector<float> errors;
        void Resize(uint32_t frames);
    };

    bool Fail(const std::string& reason);
    // Puts tracks parsed or analysed in place of the document's.
    void Take(Tracks& parsed);
    bool ParseBinary(const std::string& bytes, Tracks& parsed);
    bool ParseText(const std::string& text, Tracks& parsed);
    // The frames whose centres lie in the stretches with signal, ascending;
    // false when the block search cannot run on the stream.
    bool FramesToAnalyse(SoundStream& analysed, double samplesPerFrame, uint32_t frames,
                         std::vector<uint32_t>& list);

    Wave* document;
    FormantAnalysisOptions options;
    FormantTracking tracking;
    Progress progress;
    Tracks data;
    Scope analysedScope;
    Scope requestedScope;
    std::vector<std::pair<uint32_t, uint32_t>> vowelIntervals;
    bool quiet = false;
    uint32_t rootFailures = 0;
    uint32_t analysedFrames = 0;
    std::string errorText;
};
