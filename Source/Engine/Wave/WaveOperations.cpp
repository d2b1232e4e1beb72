#include "Engine/Wave/WaveOperations.h"

#include <cerrno>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "Engine/Convert/ConvertSound.h"
#include "Engine/Convert/FIRFilter.h"
#include "Engine/Convert/ResampleConvert.h"
#include "Engine/Stream/SoundMemoryStream.h"
#include "Engine/Wave/EditLimits.h"
#include "Engine/Wave/FilterKernels.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveEditor.h"
#include "Engine/Wave/WaveObject.h"

namespace {

struct OperationName {
    const char* name;
    EditOperation operation;
};

constexpr OperationName kOperationNames[] = {
    {"fade-in", EditOperation::FadeIn},
    {"fade-out", EditOperation::FadeOut},
    {"taper", EditOperation::Taper},
    {"add", EditOperation::Add},
    {"subtract", EditOperation::Subtract},
    {"multiply", EditOperation::Multiply},
    {"divide", EditOperation::Divide},
    {"reverse", EditOperation::Reverse},
    {"silence", EditOperation::Silence},
    {"normalize", EditOperation::Normalize},
    {"rectify", EditOperation::Rectify},
    {"moving-average", EditOperation::MovingAverage},
    {"lowpass", EditOperation::Lowpass},
    {"highpass", EditOperation::Highpass},
    {"pre-emphasis", EditOperation::PreEmphasis},
    {"de-emphasis", EditOperation::DeEmphasis},
};

constexpr const char* kCancelled = "the operation was cancelled";

// Hands the filter's progress reports to the document's progress observers.
class ProgressRelay : public Callback<ProgressCallbackParams> {
public:
    explicit ProgressRelay(std::function<void(const ProgressCallbackParams&)> relay_)
        : relay(std::move(relay_)) {}
    void Invoke(ProgressCallbackParams& params) override {
        if (relay) {
            relay(params);
        }
    }
    bool Equals(const Callback<ProgressCallbackParams>& other) const override {
        return &other == this;
    }
    std::unique_ptr<Callback<ProgressCallbackParams>> Clone() const override {
        return std::make_unique<ProgressRelay>(relay);
    }

private:
    std::function<void(const ProgressCallbackParams&)> relay;
};

// The channels the frame works on, in order: the active one, the only one
// of a mono sound, or both of a stereo sound with both active.
std::vector<int> ChannelsToProcess(const Wave& wave) {
    const int channels = wave.GetWorkingFormat().GetChannels();
    const int active = wave.GetActiveChannel();
    if (channels != 2) {
        return {0};
    }
    if (active == 1 || active == 2) {
        return {active};
    }
    return {1, 2};
}

// The selection, or the displayed range while the selection is still empty
// (only an empty sound), shortened to the end of the sound.
Scope ProcessedScope(const Wave& wave) {
    const Scope& chosen = wave.SelectionScope().GetLength() > 0
                              ? static_cast<const Scope&>(wave.SelectionScope())
                              : static_cast<const Scope&>(wave.DisplayScope());
    const uint32_t frames = wave.FrameCount();
    const uint32_t start = std::min(chosen.GetStart(), frames);
    const uint64_t end = std::min<uint64_t>(chosen.GetEnd(), frames);
    return Scope(start, static_cast<uint32_t>(end - start));
}

bool ProcessChannel(Wave& wave, const Scope& scope, int channel, const ChannelKernel& kernel) {
    auto* data = dynamic_cast<WaveEditableObject*>(&wave.GetData());
    if (data == nullptr) {
        return wave.Fail("the sound is read-only", EROFS);
    }
    const uint32_t channels = wave.GetWorkingFormat().GetChannels();
    const uint32_t lane = channel > 0 ? static_cast<uint32_t>(channel - 1) : 0;
    if (lane >= channels) {
        return wave.Fail("the sound has no channel " + std::to_string(channel), EINVAL);
    }
    int16_t* first =
        reinterpret_cast<int16_t*>(data->Samples()) + size_t{scope.GetStart()} * channels + lane;
    return kernel(first, scope.GetLength(), channels);
}

uint32_t MsToFrames(uint32_t rate, double ms) {
    const double frames = std::trunc(rate * ms * 0.001);
    return frames > 0.0 ? static_cast<uint32_t>(std::min(frames, 4294967295.0)) : 0;
}

// Checks what an operation cannot run with; the dialog's message, or null.
const char* ParameterProblem(EditOperation operation, EditParams& p, uint32_t rate) {
    switch (operation) {
        case EditOperation::Divide:
            return p.factor == 0.0 ? EditLimits::k17DivideByZero : nullptr;
        case EditOperation::MovingAverage:
            return p.width == 0 ? "the moving average needs a width of at least 1 point" : nullptr;
        case EditOperation::Lowpass:
        case EditOperation::Highpass:
            if (const char* problem = EditLimits::CheckFilterEdges(p.cutoffHz, p.edgeHz, rate)) {
                return problem;
            }
            if (FIRFilterCoefficients::EstimateLength(rate, p.cutoffHz, p.edgeHz, p.rippleDb,
                                                      p.gainDb) == 0) {
                return "no filter can be designed with this ripple and gain";
            }
            return nullptr;
        default:
            return nullptr;
    }
}

ChannelKernel FilterKernel(Wave& wave, bool lowpass, const EditParams& p,
                           const ConvertSoundOptions& longOptions) {
    const FilterKernelParams filter{wave.GetWorkingFormat().GetSamplingRate(),
                                    p.cutoffHz,
                                    p.edgeHz,
                                    p.rippleDb,
                                    p.gainDb,
                                    longOptions.cancel};
    return [&wave, lowpass, filter, longOptions](int16_t* s, uint32_t n, uint32_t stride) {
        const ProgressRelay relay(longOptions.progress);
        const bool ok = lowpass ? FilterLowpass(s, n, filter, &relay, stride)
                                : FilterHighpass(s, n, filter, &relay, stride);
        return ok ||
               wave.Fail(filter.cancel != nullptr && filter.cancel->load()
                             ? kCancelled
                             : "the filter could not be applied (out of memory)",
                         filter.cancel != nullptr && filter.cancel->load() ? ECANCELED : ENOMEM);
    };
}

ChannelKernel MakeKernel(Wave& wave, EditOperation operation, const EditParams& p,
                         const ConvertSoundOptions& longOptions) {
    using namespace SignalKernel;
    const uint32_t rate = wave.GetWorkingFormat().GetSamplingRate();
    auto always = [](void (*kernel)(int16_t*, uint32_t, uint32_t)) -> ChannelKernel {
        return [kernel](int16_t* s, uint32_t n, uint32_t stride) {
            kernel(s, n, stride);
            return true;
        };
    };
    switch (operation) {
        case EditOperation::FadeIn:
            return always(FadeIn);
        case EditOperation::FadeOut:
            return always(FadeOut);
        case EditOperation::Reverse:
            return always(Reverse);
        case EditOperation::Silence:
            return always(Silence);
        case EditOperation::Rectify:
            return always(Rectify);
        case EditOperation::Taper: {
            TaperParams taper{p.taperFunction,
                              p.startFactor,
                              p.endFactor,
                              p.topFactor,
                              MsToFrames(rate, p.headMs),
                              MsToFrames(rate, p.tailMs)};
            return [taper](int16_t* s, uint32_t n, uint32_t stride) {
                Taper(s, n, taper, stride);
                return true;
            };
        }
        case EditOperation::Add:
        case EditOperation::Subtract: {
            // A whole number; the dialog allows 1 ... 32767 and the kernel
            // saturates whatever it is given.
            const auto k =
                static_cast<int32_t>(std::clamp(std::trunc(p.constant), -65535.0, 65535.0));
            const bool add = operation == EditOperation::Add;
            return [k, add](int16_t* s, uint32_t n, uint32_t stride) {
                add ? SignalKernel::Add(s, n, k, stride) : SignalKernel::Subtract(s, n, k, stride);
                return true;
            };
        }
        case EditOperation::Multiply:
            return [f = p.factor](int16_t* s, uint32_t n, uint32_t stride) {
                SignalKernel::Multiply(s, n, f, stride);
                return true;
            };
        case EditOperation::Divide:
            return [f = p.factor](int16_t* s, uint32_t n, uint32_t stride) {
                return SignalKernel::Divide(s, n, f, stride);
            };
        case EditOperation::Normalize: {
            const auto target = static_cast<int32_t>(p.percent * 0.01 * 32767);
            return [target](int16_t* s, uint32_t n, uint32_t stride) {
                SignalKernel::Normalize(s, n, target, stride);
                return true;
            };
        }
        case EditOperation::MovingAverage:
            return [&wave, window = p.window, width = p.width, longOptions](int16_t* s, uint32_t n,
                                                                            uint32_t stride) {
                const auto report = [&longOptions](uint64_t done, uint64_t total) {
                    ProgressCallbackParams params;
                    params.total = total;
                    params.done = done;
                    if (longOptions.progress) {
                        longOptions.progress(params);
                    }
                };
                const std::atomic<bool>* cancel = longOptions.cancel;
                return SignalKernel::MovingAverage(s, n, window, width, cancel, stride, report) ||
                       wave.Fail(
                           cancel != nullptr && cancel->load() ? kCancelled : "not enough memory",
                           ENOMEM);
            };
        case EditOperation::Lowpass:
        case EditOperation::Highpass:
            return FilterKernel(wave, operation == EditOperation::Lowpass, p, longOptions);
        case EditOperation::PreEmphasis:
            return [f = p.factor](int16_t* s, uint32_t n, uint32_t stride) {
                SignalKernel::PreEmphasis(s, n, f, stride);
                return true;
            };
        case EditOperation::DeEmphasis:
            return [f = p.factor](int16_t* s, uint32_t n, uint32_t stride) {
                SignalKernel::DeEmphasis(s, n, f, stride);
                return true;
            };
    }
    return {};
}

}  // namespace

ChannelKernel Contiguous(std::function<bool(int16_t* samples, uint32_t count)> kernel) {
    return [kernel = std::move(kernel)](int16_t* samples, uint32_t count, uint32_t stride) {
        if (stride == 1) {
            return kernel(samples, count);
        }
        std::unique_ptr<int16_t[]> scratch(new (std::nothrow) int16_t[count]);
        if (!scratch) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            scratch[i] = samples[size_t{i} * stride];
        }
        if (!kernel(scratch.get(), count)) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            samples[size_t{i} * stride] = scratch[i];
        }
        return true;
    };
}

bool ProcessSelection(Wave& wave, const ChannelKernel& kernel) {
    if (wave.IsReadOnly() || !wave.GetData().IsEditable()) {
        return wave.Fail("the sound is read-only", EROFS);
    }
    WaveScope& selection = wave.SelectionScope();
    if (selection.GetLength() == 0) {
        selection.Assign(Scope(0, wave.FrameCount()));
    }
    const Scope scope = ProcessedScope(wave);
    wave.BeginUpdate();
    bool ok = true;
    if (scope.GetLength() > 0) {
        for (const int channel : ChannelsToProcess(wave)) {
            ok = ProcessChannel(wave, scope, channel, kernel) && ok;
        }
    }
    wave.EndUpdate();
    return ok;
}

bool ApplyEditOperation(Wave& wave, EditOperation operation, const EditParams& params) {
    EditParams p = params;
    if (const char* problem =
            ParameterProblem(operation, p, wave.GetWorkingFormat().GetSamplingRate())) {
        return wave.Fail(problem, EINVAL);
    }
    wave.ClearCancel();
    const ConvertSoundOptions longOptions = wave.LongOperationOptions(0);
    return ProcessSelection(wave, MakeKernel(wave, operation, p, longOptions));
}

bool InsertPause(TWaveEditor& editor, double ms) {
    Wave* wave = editor.GetWave();
    if (wave == nullptr) {
        return false;
    }
    return editor.ResizeSelection(MsToFrames(wave->GetWorkingFormat().GetSamplingRate(), ms));
}

bool GenerateSignal(TWaveEditor& editor, SignalGenerator::Shape shape, double lengthMs,
                    double amplitudeDb, double frequencyHz) {
    Wave* wave = editor.GetWave();
    if (wave == nullptr) {
        return false;
    }
    if (wave->IsReadOnly() || !wave->GetData().IsEditable()) {
        return wave->Fail("the sound is read-only", EROFS);
    }
    const uint32_t rate = wave->GetWorkingFormat().GetSamplingRate();
    const uint32_t frames = MsToFrames(rate, lengthMs);
    if (frames == 0) {
        return true;
    }
    if (shape != SignalGenerator::Shape::Noise && !(frequencyHz > 0.0)) {
        return wave->Fail("the frequency must be above 0 Hz", EINVAL);
    }
    const double amplitude = SignalGenerator::AmplitudeFromDb(amplitudeDb);
    wave->BeginUpdate();
    bool ok = editor.ResizeSelection(frames);
    if (ok) {
        wave->SelectionScope().SetLength(frames);
        const Scope scope(wave->SelectionScope().GetStart(), frames);
        for (const int channel : ChannelsToProcess(*wave)) {
            ok = ProcessChannel(*wave, scope, channel, Contiguous([&](int16_t* s, uint32_t n) {
                     return SignalGenerator::Generate(shape, amplitude, frequencyHz, rate, s, n);
                 })) &&
                 ok;
        }
    } else {
        wave->Fail("the selection could not be resized for the signal", ENOMEM);
    }
    wave->EndUpdate();
    return ok;
}

bool ResampleWave(Wave& wave, uint32_t newRate, double cutoffPercent, double rippleDb,
                  double gainDb) {
    const uint32_t oldRate = wave.GetWorkingFormat().GetSamplingRate();
    if (wave.IsReadOnly() || !wave.GetData().IsEditable()) {
        return wave.Fail("the sound is read-only", EROFS);
    }
    if (newRate == 0 || oldRate == 0 || newRate == oldRate) {
        return wave.Fail("the new sampling rate must differ from the sound's and be above 0",
                         EINVAL);
    }
    ResampleConvert resampler;
    resampler.SetPassFactor(cutoffPercent * 0.01);
    resampler.SetStopFactor(1.0);
    resampler.SetRippleDb(rippleDb);
    resampler.SetAttenuationDb(gainDb);
    const std::string problem = resampler.DesignProblem(oldRate, newRate);
    if (!problem.empty()) {
        return wave.Fail(problem, EINVAL);
    }
    const SoundFormat target = WorkingFormat(wave.GetWorkingFormat().GetChannels(), newRate);
    std::unique_ptr<SoundStream> whole =
        wave.GetData().OpenReadStream(Scope(0, wave.FrameCount()), 0);
    if (!whole) {
        return wave.Fail("the sound could not be read", EIO);
    }
    ConvertSoundOptions options = wave.LongOperationOptions(1 << 16);
    options.resampler = &resampler;
    wave.ClearCancel();
    std::string error;
    std::unique_ptr<SoundMemoryStream> converted = ConvertToMemory(*whole, target, options, error);
    whole.reset();
    if (!converted) {
        return wave.Fail(error, 0);
    }
    SoundFormat fileFormat = wave.GetFileFormat();
    fileFormat.SetSamplingRate(newRate);
    auto replacement = std::make_unique<WaveEditableObject>(wave);
    replacement->SetFormats(fileFormat);
    replacement->SetFile(wave.GetData().GetFileName(), wave.GetData().GetFileType());
    // In 64 bits: a long sound's positions times the new rate pass 2^32.
    const auto scale = [&](uint32_t v) {
        return static_cast<uint32_t>(
            std::min<uint64_t>(uint64_t{v} * newRate / oldRate, converted->GetLength()));
    };
    const Scope display(scale(wave.DisplayScope().GetStart()),
                        scale(wave.DisplayScope().GetLength()));
    const Scope selection(scale(wave.SelectionScope().GetStart()),
                          scale(wave.SelectionScope().GetLength()));
    wave.BeginUpdate();
    const bool ok = replacement->InsertFrom(*converted, 0, 0);
    if (ok) {
        wave.SwapData(std::move(replacement));
        wave.DisplayScope().Assign(display);
        wave.SelectionScope().Assign(selection);
    }
    wave.EndUpdate();
    return ok;
}

const char* EditOperationName(EditOperation operation) {
    for (const OperationName& entry : kOperationNames) {
        if (entry.operation == operation) {
            return entry.name;
        }
    }
    return "";
}

bool EditOperationFromName(const std::string& name, EditOperation& operation) {
    for (const OperationName& entry : kOperationNames) {
        if (name == entry.name) {
            operation = entry.operation;
            return true;
        }
    }
    return false;
}
