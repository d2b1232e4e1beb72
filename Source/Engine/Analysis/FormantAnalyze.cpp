#include "Engine/Analysis/FormantAnalyze.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "Engine/Analysis/AutoSegment.h"
#include "Engine/Analysis/NumericUtil.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"
#include "Platform/System/WorkerPool.h"

uint32_t FormantFrameCount(uint32_t soundFrames, uint32_t samplingRate, uint32_t frameShiftMs) {
    // duration / shift = frames x 1000 / (rate x shiftMs), rounded up.
    const uint64_t samplesPerFrameTimes1000 = uint64_t{samplingRate} * frameShiftMs;
    if (samplesPerFrameTimes1000 == 0) {
        return 0;
    }
    const uint64_t scaled = uint64_t{soundFrames} * 1000;
    const uint64_t frames = (scaled + samplesPerFrameTimes1000 - 1) / samplesPerFrameTimes1000;
    return static_cast<uint32_t>(std::min<uint64_t>(frames, UINT32_MAX));
}

std::unique_ptr<SoundMemoryStream> MakeFormantAnalysisStream(Wave& wave, int channel,
                                                             const ConvertSoundOptions& options,
                                                             double& ratio, std::string& error) {
    // The one place the analysis-rate copy is made; a copy cached per
    // revision of the document can take its place.
    std::unique_ptr<SoundStream> source =
        wave.GetData().OpenReadStream(Scope(0, wave.FrameCount()), channel);
    if (!source) {
        error = "the sound cannot be read";
        return nullptr;
    }
    SoundFormat target = wave.ChannelFormat(channel);
    const uint32_t rate = target.GetSamplingRate();
    ratio = 1.0;
    if (rate > kFormantAnalysisRate) {
        target.SetSamplingRate(kFormantAnalysisRate);
        ratio = static_cast<double>(kFormantAnalysisRate) / rate;
    }
    return ConvertToMemory(*source, target, options, error);
}

TFormantAnalyze::TFormantAnalyze(Wave* document_) : document(document_) {
    SetOptions({});
}

void TFormantAnalyze::SetOptions(const FormantAnalysisOptions& value) {
    options = value;
    data.frameShiftMs = options.frameShiftMs;
    tracking.SetFrameShiftSeconds(options.frameShiftMs * 0.001);
    tracking.SetWindowSeconds(options.windowMs * 0.001);
    tracking.SetWindowType(options.windowType);
    tracking.SetOrder(options.order);
    tracking.SetPreEmphasis(options.preEmphasis);
    tracking.SetLagBandwidth(options.lagBandwidthHz);
    tracking.SetMaxBandwidth(options.maxBandwidthHz);
}

bool TFormantAnalyze::Fail(const std::string& reason) {
    errorText = reason;
    return false;
}

void TFormantAnalyze::Tracks::Resize(uint32_t frames) {
    count = frames;
    for (auto& track : tracks) {
        track.resize(frames);
    }
    errors.resize(frames, 0.0f);
}

void TFormantAnalyze::Clear() {
    for (auto& track : data.tracks) {
        track = {};
    }
    data.errors = {};
    data.count = 0;
}

void TFormantAnalyze::Resize(uint32_t frames) {
    data.Resize(frames);
}

void TFormantAnalyze::Take(Tracks& parsed) {
    std::swap(data, parsed);
}

void TFormantAnalyze::CheckLayout(const Wave& wave, bool force) {
    CheckLayout(wave.FrameCount(), wave.GetWorkingFormat().GetSamplingRate(), force);
}

void TFormantAnalyze::CheckLayout(uint32_t soundFrames, uint32_t samplingRate, bool force) {
    if (data.frameShiftMs == 0) {
        return;
    }
    if (force || FormantFrameCount(soundFrames, samplingRate, data.frameShiftMs) != data.count) {
        Clear();
    }
}

bool TFormantAnalyze::IsVoiced(uint32_t frame) const {
    if (showUnvoicedFormants || vowelIntervals.empty()) {
        return true;
    }
    const uint64_t ms = uint64_t{frame} * data.frameShiftMs;
    return std::any_of(vowelIntervals.begin(), vowelIntervals.end(), [ms](const auto& interval) {
        return ms >= interval.first && ms <= interval.second;
    });
}

tag_formantResult TFormantAnalyze::FormantAt(uint32_t frame, uint32_t formant) const {
    if (frame >= data.count || formant >= kTrackCount || !IsVoiced(frame)) {
        return {};
    }
    return data.tracks[formant][frame];
}

void TFormantAnalyze::SetFormant(uint32_t frame, uint32_t formant, tag_formantResult value) {
    if (frame < data.count && formant < kTrackCount) {
        data.tracks[formant][frame] = value;
    }
}

void TFormantAnalyze::SetError(uint32_t frame, float value) {
    if (frame < data.count) {
        data.errors[frame] = value;
    }
}

float TFormantAnalyze::ErrorAt(uint32_t frame) const {
    return frame < data.count && IsVoiced(frame) ? data.errors[frame] : 0.0f;
}

int TFormantAnalyze::FrameAtTime(double ms) const {
    if (data.frameShiftMs == 0) {
        return 0;
    }
    return static_cast<int>(RoundHalfAway(ms / data.frameShiftMs));
}

bool TFormantAnalyze::Analyze(const Scope& range, int /*width*/, bool quietRun) {
    quiet = quietRun;
    if (document == nullptr) {
        return Fail("no sound to analyse");
    }
    const int channels = document->GetWorkingFormat().GetChannels();
    const int channel = document->GetActiveChannel();
    if (channels > 1 && channel == 0) {
        return Fail("the sound is stereo: choose the channel to analyse");
    }
    // The conversion reports to the same progress, and Escape stops it too.
    std::atomic<bool> stop{false};
    ConvertSoundOptions convert;
    convert.cancel = &stop;
    if (progress) {
        convert.progress = [&](const ProgressCallbackParams& params) {
            if (!progress(params.done, params.total)) {
                stop = true;
            }
        };
    }
    double ratio = 1.0;
    std::unique_ptr<SoundMemoryStream> analysed =
        MakeFormantAnalysisStream(*document, channels > 1 ? channel : 0, convert, ratio, errorText);
    if (!analysed) {
        return Fail(stop ? "the formant analysis was stopped" : errorText);
    }
    if (!AnalyzeStream(*analysed, ratio, document->FrameCount(),
                       document->GetWorkingFormat().GetSamplingRate())) {
        return false;
    }
    requestedScope = range;
    return true;
}

namespace {

// The 16-bit samples of the analysed stream: borrowed from a memory stream,
// else read once, so that frames can be cut anywhere from any thread.
class AnalysisSamples {
public:
    bool Load(SoundStream& stream) {
        const SoundFormat& format = stream.GetFormat();
        if (format.GetChannels() != 1 || format.GetBitsPerSample() != 16 ||
            format.GetEncoding() != SoundEncoding::LinearPCM || format.NeedsByteSwap()) {
            return false;
        }
        length = stream.GetLength();
        if (auto* memory = dynamic_cast<SoundMemoryStream*>(&stream)) {
            samples = reinterpret_cast<const int16_t*>(memory->GetBuffer());
            return length == 0 || samples != nullptr;
        }
        owned.resize(length);
        int32_t read = 0;
        if (!stream.Seek(0, 0) || !stream.Read(owned.data(), length, &read) ||
            static_cast<uint32_t>(read) != length) {
            return false;
        }
        samples = owned.data();
        return true;
    }

    // L samples centred on `centre` (from centre - floor(L/2)), zero outside
    // the sound, times the window.
    void Frame(int64_t centre, const std::vector<double>& window, double* out) const {
        const int64_t first = centre - static_cast<int64_t>(window.size() / 2);
        for (size_t i = 0; i < window.size(); ++i) {
            const int64_t at = first + static_cast<int64_t>(i);
            out[i] = at >= 0 && at < length ? samples[at] * window[i] : 0.0;
        }
    }

private:
    const int16_t* samples = nullptr;
    int64_t length = 0;
    std::vector<int16_t> owned;
};

std::vector<double> WindowCoefficients(WindowType type, uint32_t length) {
    std::vector<double> window(length, 1.0);
    if (type != WindowType::Rectangular && !FillWindow(type, window.data(), length)) {
        return {};
    }
    return window;
}

int64_t FrameCentre(uint32_t frame, double samplesPerFrame) {
    return std::llround(frame * samplesPerFrame);
}

}  // namespace

bool TFormantAnalyze::FramesToAnalyse(SoundStream& analysed, double samplesPerFrame,
                                      uint32_t frames, std::vector<uint32_t>& list) {
    AutoSegment search;
    if (!search.Prepare(&analysed, true)) {
        return false;
    }
    const double level = options.dataLevelDb - kSixteenBitFullScaleDb;
    search.SetDataLevel(level);
    search.SetSkipLevel(level);
    search.SetMinDataDuration(0.0);
    search.SetMaxSkipDuration(0.0);
    search.SetMarginDuration(kBlockMarginSeconds);

    // Every frame whose centre lies in a stretch with signal. A stretch
    // starts on the frame grid (the frame at or before its first sample),
    // so its frames keep the times of the tracks.
    list.clear();
    uint32_t from = 0;
    uint32_t blockStart = 0;
    uint32_t blockLength = 0;
    while (search.FindForward(from, blockStart, blockLength) && blockLength > 0) {
        const uint64_t blockEnd = uint64_t{blockStart} + blockLength;
        auto first = static_cast<uint32_t>(std::floor(blockStart / samplesPerFrame));
        if (!list.empty()) {
            first = std::max(first, list.back() + 1);
        }
        for (uint32_t i = first; i < frames && FrameCentre(i, samplesPerFrame) < int64_t(blockEnd);
             ++i) {
            list.push_back(i);
        }
        if (blockEnd <= from || blockEnd > UINT32_MAX) {
            break;  // the search no longer moves on
        }
        from = static_cast<uint32_t>(blockEnd);
    }
    return true;
}

bool TFormantAnalyze::AnalyzeStream(SoundStream& analysed, double ratio, uint32_t soundFrames,
                                    uint32_t soundRate) {
    errorText.clear();
    rootFailures = 0;
    analysedFrames = 0;
    const uint32_t shiftMs = options.frameShiftMs;
    const double rate = analysed.GetFormat().GetSamplingRate();
    if (shiftMs == 0 || rate <= 0.0 || soundRate == 0) {
        return Fail("the frame shift and the sampling rate must not be 0");
    }
    // The stream's own rate places the frames; it must be the sound's rate
    // times the ratio, or the stream is of another sound.
    if (std::fabs(rate - soundRate * ratio) > 1.0) {
        return Fail("the analysed stream is not the sound at the analysis rate");
    }
    const double samplesPerFrame = rate * shiftMs * 0.001;
    const uint32_t windowSamples = SecondsToWholeSamples(rate, options.windowMs * 0.001);
    const std::vector<double> window = WindowCoefficients(options.windowType, windowSamples);
    if (windowSamples == 0 || window.empty()) {
        return Fail("the analysis window is empty or of an unknown shape");
    }
    AnalysisSamples samples;
    if (!samples.Load(analysed)) {
        return Fail("the sound to analyse is not one channel of 16-bit samples");
    }

    Tracks result;
    result.frameShiftMs = shiftMs;
    const uint32_t frames = FormantFrameCount(soundFrames, soundRate, shiftMs);
    try {
        result.Resize(frames);
    } catch (const std::bad_alloc&) {
        return Fail("not enough memory for the formant tracks");
    }
    std::vector<uint32_t> list;
    if (!FramesToAnalyse(analysed, samplesPerFrame, frames, list)) {
        return Fail("the stretches with signal cannot be searched at this sampling rate");
    }

    std::atomic<uint32_t> failures{0};
    const size_t tasks = WorkerPool::PartCount(list.size(), kFramesPerTask);
    auto task = [&](size_t part) {
        std::vector<double> frame(windowSamples);
        std::vector<double> work;
        FormantFrame formants;
        const size_t end = WorkerPool::PartEnd(part, list.size(), kFramesPerTask);
        for (size_t n = WorkerPool::PartBegin(part, kFramesPerTask); n < end; ++n) {
            const uint32_t i = list[n];
            samples.Frame(FrameCentre(i, samplesPerFrame), window, frame.data());
            tracking.AnalyzeFrame(frame.data(), windowSamples, rate, work, formants);
            if (formants.rootsFailed) {
                ++failures;
            }
            const size_t kept = std::min(kTrackCount, formants.frequencies.size());
            for (size_t j = 0; j < kept; ++j) {
                result.tracks[j][i] = {static_cast<float>(formants.frequencies[j]),
                                       static_cast<float>(formants.bandwidths[j])};
            }
            result.errors[i] = static_cast<float>(formants.error);
        }
    };
    WorkerPool::Progress report;
    if (progress) {
        report = [&](size_t done, size_t total) {
            const size_t framesDone = std::min(list.size(), done * kFramesPerTask);
            return progress(framesDone, total == 0 ? 0 : list.size());
        };
    }
    if (!WorkerPool::Shared().ParallelFor(tasks, task, report)) {
        return Fail("the formant analysis was stopped");
    }
    rootFailures = failures;
    analysedFrames = static_cast<uint32_t>(list.size());
    Take(result);
    analysedScope = Scope(0, soundFrames);
    return true;
}
