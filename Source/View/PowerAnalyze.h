#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Analysis/AnalysisProgress.h"
#include "Engine/Analysis/PowerAnalyzer.h"
#include "Engine/Wave/Scope.h"

class Wave;

// The power preferences an analysis of the power view runs with.
struct PowerSettings {
    int32_t frameShiftMs = 10;   // FrameShift
    int32_t windowWidthMs = 25;  // WindowWidth
    std::string windowType = "HANNING";
};

// The power view's analysis object: runs the power analysis for the range
// the view shows, aligned to the frame grid of the power page (frames every
// FrameShift ms from sample 0), and keeps the values the view draws. Frame i
// of `values` stands at sample firstFrameSample + i x frameShiftSamples.
// The document is borrowed and must outlive this object.
class TPowerAnalyze {
public:
    explicit TPowerAnalyze(Wave* document) : document(document) {}

    void SetSettings(const PowerSettings& value) { settings = value; }
    const PowerSettings& GetSettings() const { return settings; }
    // The display the analysis shows unless quiet; null shows none.
    void SetProgress(AnalysisProgress* display) { progressDisplay = display; }

    // Analyses `range` of the document's selected channel (a stereo sound
    // with both channels selected gives no values) and stores the values.
    // False, with `values` empty, when nothing could be analysed, the
    // settings are out of range, or Esc stopped the run.
    bool Analyze(const Scope& range, int width, bool quiet);

    const std::vector<float>& Values() const { return values; }
    uint32_t FirstFrameSample() const { return firstFrameSample; }
    uint32_t FrameShiftSamples() const { return frameShiftSamples; }
    uint32_t FrameShiftMs() const { return frameShiftMs; }
    const Scope& DisplayScope() const { return displayScope; }
    // The channel and document revision the last analysis was asked for.
    int AnalysedChannel() const { return analysedChannel; }
    uint64_t AnalysedRevision() const { return analysedRevision; }
    bool IsQuiet() const { return quiet; }

    // The aligned analysis range [start, end) for a view range: the start
    // on the frame grid one frame before the range, the end on the first
    // grid point past it, at most the sound length. Start >= end when there
    // is nothing to analyse.
    static void AlignRange(const Scope& range, uint32_t shift, uint32_t soundLength,
                           uint32_t& start, uint32_t& end);

    // The level a power value is drawn at on the panel: dB of 16-bit sample
    // values, so -infinity lies at 0.
    static double DisplayLevel(float value);

private:
    void OnProgress(ProgressCallbackParams& params);

    Wave* document;
    PowerAnalyzer analyzer;
    PowerSettings settings;
    AnalysisProgress* progressDisplay = nullptr;
    bool quiet = false;
    std::vector<float> values;
    Scope displayScope;
    int analysedChannel = 0;
    uint64_t analysedRevision = 0;
    uint32_t frameShiftMs = 0;
    uint32_t frameShiftSamples = 0;
    uint32_t firstFrameSample = 0;
    CallbackMethod<TPowerAnalyze, ProgressCallbackParams> progressObserver{
        this, &TPowerAnalyze::OnProgress};
};
