#include "Engine/Analysis/FZeroPlotObject.h"

#include <algorithm>
#include <new>

#include "Engine/Analysis/AutoSegment.h"
#include "Engine/Analysis/TextNumber.h"
#include "Engine/Stream/SoundMemoryStream.h"
#include "Engine/Wave/FilterKernels.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"

FZeroSoundLayout FZeroSoundLayout::Of(const Wave& wave) {
    FZeroSoundLayout layout;
    layout.samplingRate = wave.GetWorkingFormat().GetSamplingRate();
    layout.frames = wave.FrameCount();
    layout.channels = wave.GetWorkingFormat().GetChannels();
    layout.selectedChannel = wave.GetActiveChannel();
    return layout;
}

namespace {

// Passes the analyzer's progress to the progress display, shifted by the
// frames analysed before the current block, and cancels on Esc.
class ProgressBridge : public Callback<ProgressCallbackParams> {
public:
    ProgressBridge(FZeroAnalyzer& analyzer, AnalysisProgress* display, const uint64_t& offset)
        : analyzer(analyzer), display(display), offset(offset) {}
    void Invoke(ProgressCallbackParams& params) override {
        if (display != nullptr && !display->Update(offset + params.done)) {
            analyzer.Cancel();
        }
    }
    bool Equals(const Callback& other) const override { return &other == this; }
    std::unique_ptr<Callback> Clone() const override {
        return std::make_unique<ProgressBridge>(analyzer, display, offset);
    }

private:
    FZeroAnalyzer& analyzer;
    AnalysisProgress* display;
    const uint64_t& offset;
};

// Shows the display for the life of a run.
class ProgressScope {
public:
    ProgressScope(AnalysisProgress* display, uint64_t maximum) : display(display) {
        if (display != nullptr) {
            display->Show(UiText::Translate("FZeroPlotObject", FZeroPlotObject::kProgressCaption),
                          maximum);
        }
    }
    ~ProgressScope() {
        if (display != nullptr) {
            display->Hide();
        }
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    AnalysisProgress* display;
};

// The stream channel of the track's channel: one channel of a stereo sound.
int StreamChannel(const FZeroSoundLayout& sound, int activeChannel) {
    return sound.channels > 1 ? activeChannel + 1 : 0;
}

// Samples [start, start + count) of one channel as 16-bit values.
bool CopyChannel(Wave& wave, int channel, uint32_t start, uint32_t count,
                 std::vector<int16_t>& samples) {
    std::unique_ptr<SoundStream> stream =
        wave.GetData().OpenReadStream(Scope(start, count), channel);
    if (!stream) {
        return false;
    }
    try {
        samples.assign(count, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    uint32_t done = 0;
    while (done < count) {
        int32_t got = 0;
        const uint32_t wanted = std::min<uint32_t>(count - done, 1u << 20);
        if (!stream->Read(samples.data() + done, wanted, &got) || got <= 0) {
            return false;
        }
        done += static_cast<uint32_t>(got);
    }
    return true;
}

}  // namespace

bool FZeroPlotObject::Fail(const std::string& reason) {
    errorText = reason;
    return false;
}

FrameGrid FZeroPlotObject::GridFor(const FZeroSoundLayout& sound) const {
    return FrameGrid(sound.samplingRate, frameShiftMs);
}

void FZeroPlotObject::ResetChannel(const FZeroSoundLayout& sound, int channel) {
    FZeroRecords& list = Records(channel);
    const uint32_t frames = GridFor(sound).FrameCount(sound.frames);
    list.assign(frames, FZeroRecordType{});
    for (uint32_t i = 0; i < frames; ++i) {
        list[i].timeMs = static_cast<int32_t>(int64_t{i} * frameShiftMs);
    }
}

bool FZeroPlotObject::EnsureLayout(const FZeroSoundLayout& sound, bool force) {
    activeChannel = sound.channels > 1 && sound.selectedChannel == 2 ? 1 : 0;
    const uint32_t frames = GridFor(sound).FrameCount(sound.frames);
    bool fits = !force && channelCount == sound.channels;
    // Every channel is checked: a short second channel would let edits of
    // the right channel run past its end.
    for (int c = 0; fits && c < channelCount; ++c) {
        fits = records[c].size() == frames;
    }
    if (fits) {
        return false;
    }
    channelCount = std::clamp(sound.channels, 1, 2);
    for (int c = 0; c < 2; ++c) {
        if (c < channelCount) {
            ResetChannel(sound, c);
        } else {
            records[c].clear();
        }
    }
    return true;
}

bool FZeroPlotObject::SetFlag(uint32_t first, uint32_t last, FZeroFlag flag) {
    FZeroRecords& list = ActiveRecords();
    if (first > last || first >= list.size()) {
        return false;
    }
    last = std::min<uint32_t>(last, static_cast<uint32_t>(list.size() - 1));
    for (uint32_t i = first; i <= last; ++i) {
        list[i].flag = static_cast<int8_t>(flag);
    }
    SetModified(true);
    return true;
}

void FZeroPlotObject::StoreListedValues(const FZeroResult& result,
                                        const std::vector<uint32_t>& frames, double uvThreshold,
                                        float& largestF0) {
    FZeroResult one;
    one.values.resize(1);
    for (size_t k = 0; k < frames.size() && k < result.values.size(); ++k) {
        one.values[0] = result.values[k];
        StoreValues(one, frames[k], uvThreshold, largestF0);
    }
}

void FZeroPlotObject::StoreValues(const FZeroResult& result, uint32_t first, double uvThreshold,
                                  float& largestF0) {
    FZeroRecords& list = ActiveRecords();
    for (size_t k = 0; k < result.values.size() && first + k < list.size(); ++k) {
        const FZeroValue& v = result.values[k];
        FZeroRecordType& r = list[first + k];
        r.f0 = v.f0;
        const bool voiced = v.score > uvThreshold;
        r.flag = static_cast<int8_t>(voiced ? FZeroFlag::Voiced : FZeroFlag::Unvoiced);
        // Only voiced frames count: an unvoiced frame's F0 is whatever lag
        // won on noise or silence (often the shortest, above CalcMaxHz), and
        // would widen the display after every run.
        if (voiced) {
            largestF0 = std::max(largestF0, v.f0);
        }
    }
}

FZeroRunStatus FZeroPlotObject::AnalyzeAll(Wave& wave, const FZeroAnalysisSettings& settings,
                                           const Scope& range, AnalysisProgress* progress,
                                           float& largestF0) {
    largestF0 = 0.0f;
    if (settings.plotWidthMs <= 0 || settings.calcMinHz <= 0 || settings.calcMaxHz <= 0) {
        Fail("the F0 settings need a frame shift and a search band above 0");
        return FZeroRunStatus::Failed;
    }
    frameShiftMs = settings.plotWidthMs;
    const FZeroSoundLayout sound = FZeroSoundLayout::Of(wave);
    EnsureLayout(sound, false);
    const FrameGrid grid = GridFor(sound);
    const uint32_t R = std::min(range.GetStart(), sound.frames);
    const uint32_t E = static_cast<uint32_t>(std::min<uint64_t>(range.GetEnd(), sound.frames));

    if (sound.frames == 0) {
        return FZeroRunStatus::Done;  // no frames to analyse
    }
    std::vector<int16_t> samples;
    if (!CopyChannel(wave, StreamChannel(sound, activeChannel), 0, sound.frames, samples)) {
        Fail("cannot copy the sound for the F0 analysis");
        return FZeroRunStatus::Failed;
    }
    FilterKernelParams lowpass;
    lowpass.samplingRate = sound.samplingRate;
    lowpass.cutoffHz = settings.calcMaxHz;
    lowpass.edgeHz = settings.calcMaxHz + kPrefilterTransitionHz;
    lowpass.rippleDb = kPrefilterRippleDb;
    lowpass.gainDb = kPrefilterAttenuationDb;
    if (!FilterLowpass(samples.data(), sound.frames, lowpass)) {
        Fail("the low-pass filter at " + FormatInteger(settings.calcMaxHz) +
             " Hz cannot be made for this sampling rate");
        return FZeroRunStatus::Failed;
    }
    SoundMemoryStream copy(samples.data(), sound.frames, WorkingFormat(1, sound.samplingRate));
    AutoSegment search;
    if (!search.Prepare(&copy, true)) {
        Fail("the sound cannot be searched for stretches above the F0 data level");
        return FZeroRunStatus::Failed;
    }
    const double level = settings.dataLevelDb - kSixteenBitFullScaleDb;
    search.SetDataLevel(level);
    search.SetSkipLevel(level);
    search.SetMinDataDuration(0.0);
    search.SetMaxSkipDuration(0.0);
    search.SetMarginDuration(kBlockMarginSeconds);

    analyzer.SetFrameShift(settings.plotWidthMs * 0.001);
    analyzer.SetMinHz(static_cast<uint32_t>(settings.calcMinHz));
    analyzer.SetMaxHz(static_cast<uint32_t>(settings.calcMaxHz));

    // Only the frames of the range are reset and written; corrections
    // outside it stay.
    FZeroRecords& list = ActiveRecords();
    const uint32_t recordCount = static_cast<uint32_t>(list.size());
    const uint32_t firstFrame = std::min(grid.FirstFrameAtOrAfter(R), recordCount);
    const uint32_t endFrame =
        E >= sound.frames ? recordCount : std::min(grid.FirstFrameAtOrAfter(E), recordCount);
    for (uint32_t j = firstFrame; j < endFrame; ++j) {
        list[j].f0 = FZeroRecordType::kNoF0;
        list[j].flag = static_cast<int8_t>(FZeroFlag::Unknown);
    }

    uint64_t progressOffset = 0;
    ProgressBridge bridge(analyzer, progress, progressOffset);
    analyzer.AddProgressCallback(bridge);
    FZeroRunStatus status = FZeroRunStatus::Done;
    {
        ProgressScope shown(progress, endFrame - firstFrame);
        // The search starts on the block boundary at or before the range, so
        // a stretch the range starts inside is found whole (and clipped).
        const uint32_t blockSamples = std::max<uint32_t>(1, search.GetBlockSamples());
        uint32_t from = R / blockSamples * blockSamples;
        // The frames of the stretches are analysed in batches: one batch
        // keeps every worker busy however short the stretches, and Esc keeps
        // the batches already done.
        std::vector<uint32_t> batch;
        auto runBatch = [&] {
            if (batch.empty()) {
                return true;
            }
            progressOffset = batch.front() - firstFrame;
            const auto result =
                analyzer.AnalyzeGridFrameList(samples.data(), 0, sound.frames, grid, batch);
            if (!result) {
                return false;
            }
            StoreListedValues(*result, batch, settings.uvThreshold, largestF0);
            batch.clear();
            return true;
        };
        uint32_t P = 0, O = 0;
        bool going = true;
        while (going && from < E && search.FindForward(from, P, O) && O > 0 && P < E) {
            const uint64_t blockEnd = uint64_t{P} + O;
            if (blockEnd <= from) {
                break;  // the search no longer moves on
            }
            const uint32_t a = std::max({P, from, R});
            const uint32_t b = static_cast<uint32_t>(std::min<uint64_t>(blockEnd, E));
            from = static_cast<uint32_t>(blockEnd);
            const uint32_t j0 = std::max(firstFrame, grid.FirstFrameAtOrAfter(a));
            const uint32_t j1 = b >= E ? endFrame : std::min(endFrame, grid.FirstFrameAtOrAfter(b));
            for (uint32_t j = j0; j < j1; ++j) {
                batch.push_back(j);
            }
            if (batch.size() >= kFramesPerBatch) {
                going = runBatch();
            }
        }
        if (!going || !runBatch()) {
            status = FZeroRunStatus::Stopped;
        }
    }
    analyzer.RemoveProgressCallback(bridge);
    maxF0 = std::max(maxF0, largestF0);
    SetModified(true);
    return status;
}

FZeroRunStatus FZeroPlotObject::Recalculate(Wave& wave, const FZeroAnalysisSettings& settings,
                                            uint32_t first, uint32_t last, uint32_t lowHz,
                                            uint32_t highHz, AnalysisProgress* progress,
                                            float& largestF0) {
    largestF0 = 0.0f;
    if (settings.plotWidthMs <= 0) {
        Fail("the F0 settings need a frame shift above 0");
        return FZeroRunStatus::Failed;
    }
    if (lowHz == 0 || highHz < lowHz) {
        Fail("the band to search needs a lower edge above 0 Hz");
        return FZeroRunStatus::Failed;
    }
    frameShiftMs = settings.plotWidthMs;
    const FZeroSoundLayout sound = FZeroSoundLayout::Of(wave);
    FZeroRecords& list = ActiveRecords();
    if (first > last || first >= list.size()) {
        Fail("the rectangle holds no F0 frame");
        return FZeroRunStatus::Failed;
    }
    last = std::min<uint32_t>(last, static_cast<uint32_t>(list.size() - 1));
    const uint32_t count = last - first + 1;
    const FrameGrid grid = GridFor(sound);
    // Only the samples the frames read are copied: a rectangle is redone
    // at once however long the sound.
    const int64_t half = FZeroLagRange::For(sound.samplingRate, lowHz, highHz).maxLag;
    const int64_t from = std::max<int64_t>(0, int64_t{grid.FrameCentre(first)} - half);
    const int64_t to = std::min<int64_t>(sound.frames, int64_t{grid.FrameCentre(last)} + half);
    std::vector<int16_t> samples;
    if (to > from &&
        !CopyChannel(wave, StreamChannel(sound, activeChannel), static_cast<uint32_t>(from),
                     static_cast<uint32_t>(to - from), samples)) {
        Fail("cannot copy the sound for the F0 analysis");
        return FZeroRunStatus::Failed;
    }
    analyzer.SetFrameShift(settings.plotWidthMs * 0.001);
    analyzer.SetMinHz(lowHz);
    analyzer.SetMaxHz(highHz);
    const uint64_t noOffset = 0;
    ProgressBridge bridge(analyzer, progress, noOffset);
    analyzer.AddProgressCallback(bridge);
    std::unique_ptr<FZeroResult> result;
    {
        ProgressScope shown(progress, count);
        result =
            analyzer.AnalyzeGridFrames(samples.data(), static_cast<uint32_t>(from),
                                       static_cast<uint32_t>(samples.size()), grid, first, count);
    }
    analyzer.RemoveProgressCallback(bridge);
    if (!result) {
        return FZeroRunStatus::Stopped;
    }
    StoreValues(*result, first, settings.uvThreshold, largestF0);
    maxF0 = std::max(maxF0, largestF0);
    SetModified(true);
    return FZeroRunStatus::Done;
}

int32_t FZeroPlotObject::RaisedDisplayMaxHz(float f0, int32_t currentMaxHz) {
    if (!(f0 > static_cast<float>(currentMaxHz)) || f0 >= 2.0e9f) {
        return currentMaxHz;
    }
    return static_cast<int32_t>(f0 / 1000.0f) * 1000 + 1000;
}

FZeroFileContents FZeroPlotObject::Contents() const {
    FZeroFileContents contents;
    contents.channelCount = static_cast<uint16_t>(channelCount);
    contents.frameShiftMs = static_cast<uint16_t>(frameShiftMs);
    for (int c = 0; c < channelCount; ++c) {
        contents.records[c] = records[c];
    }
    return contents;
}

bool FZeroPlotObject::Save(const std::string& path, FZeroFileType type) {
    if (frameShiftMs <= 0 || frameShiftMs > 0xFFFF) {
        return Fail("the frame shift of " + FormatInteger(frameShiftMs) + " ms cannot be stored");
    }
    const FZeroFileContents contents = Contents();
    const bool saved = type == FZeroFileType::Text ? WriteFZeroText(path, contents, errorText)
                                                   : WriteFZeroBinary(path, contents, errorText);
    if (!saved) {
        return false;
    }
    SetFileName(path);
    fileType = type == FZeroFileType::Text ? FZeroFileType::Text : FZeroFileType::Binary;
    SetModified(false);
    return true;
}

bool FZeroPlotObject::SaveBinary(const std::string& path) {
    return Save(path, FZeroFileType::Binary);
}

bool FZeroPlotObject::SaveText(const std::string& path) {
    return Save(path, FZeroFileType::Text);
}

bool FZeroPlotObject::Adopt(FZeroFileContents& contents, const std::string& path,
                            FZeroFileType type, const FZeroSoundLayout& sound, bool checkFrames) {
    if (contents.frameShiftMs != frameShiftMs) {
        return Fail(path + " was analysed every " + FormatInteger(contents.frameShiftMs) +
                    " ms; the F0 page analyses every " + FormatInteger(frameShiftMs) +
                    " ms. Set that period in the options to load it.");
    }
    if (contents.channelCount != std::clamp(sound.channels, 1, 2)) {
        return Fail(path + " holds " + FormatInteger(contents.channelCount) +
                    " channel(s); the sound has " + FormatInteger(sound.channels));
    }
    const uint32_t frames = GridFor(sound).FrameCount(sound.frames);
    for (int c = 0; checkFrames && c < contents.channelCount; ++c) {
        if (contents.records[c].size() != frames) {
            return Fail(path + " holds " + FormatInteger(int64_t(contents.records[c].size())) +
                        " frames in channel " + FormatInteger(c + 1) + "; the sound has " +
                        FormatInteger(frames));
        }
    }
    channelCount = contents.channelCount;
    for (int c = 0; c < 2; ++c) {
        records[c] = c < channelCount ? std::move(contents.records[c]) : FZeroRecords{};
    }
    activeChannel = ActiveChannelOfContents(Contents());
    frameCount = static_cast<int>(records[0].size());
    SetFileName(path);
    fileType = type;
    SetModified(false);
    return true;
}

bool FZeroPlotObject::LoadBinary(const std::string& path, const FZeroSoundLayout& sound) {
    FZeroFileContents contents;
    if (!ReadFZeroBinary(path, contents, errorText)) {
        return false;
    }
    return Adopt(contents, path, FZeroFileType::Binary, sound, true);
}

bool FZeroPlotObject::LoadText(const std::string& path, const FZeroSoundLayout& sound) {
    FZeroFileContents contents;
    if (!ReadFZeroText(path, sound.samplingRate, sound.frames, contents, errorText)) {
        return false;
    }
    return Adopt(contents, path, FZeroFileType::Text, sound, false);
}
