#include "Engine/Convert/ConvertSound.h"

#include "Engine/Convert/SoundConvertSelector.h"

namespace {

// Passes the executer's progress to the caller and turns the caller's cancel
// flag into a cancel request.
class ProgressRelay {
public:
    ProgressRelay(SoundConvertExecuter& executer_, const ConvertSoundOptions& options_)
        : executer(executer_), options(options_) {}

    void OnProgress(ProgressCallbackParams& params) {
        if (options.progress) {
            options.progress(params);
        }
        if (options.cancel != nullptr && options.cancel->load()) {
            executer.Cancel();
        }
    }

private:
    SoundConvertExecuter& executer;
    const ConvertSoundOptions& options;
};

}  // namespace

bool ConvertSound(SoundStream& source, SoundStream& sink, const ConvertSoundOptions& options,
                  std::string& error) {
    error.clear();
    if (!source.IsReadable()) {
        error = "the source cannot be read";
        return false;
    }
    if (!sink.IsWritable()) {
        error = "the destination cannot be written";
        return false;
    }
    SoundConvertSelector selector;
    if (options.resampler != nullptr) {
        selector.SetResampler(*options.resampler);
    }
    std::unique_ptr<SoundConvertComponent> component =
        selector.Select(source.GetFormat(), sink.GetFormat());
    if (!component) {
        error = "cannot convert " + DescribeFormat(source.GetFormat()) + " to " +
                DescribeFormat(sink.GetFormat()) + ": " + selector.Reason();
        return false;
    }
    SoundConvertExecuter executer;
    executer.SetConverter(*component);
    executer.SetChunkFrames(options.chunkFrames);
    ProgressRelay relay(executer, options);
    executer.AddProgressCallback(
        CallbackMethod<ProgressRelay, ProgressCallbackParams>(&relay, &ProgressRelay::OnProgress));
    if (options.cancel != nullptr && options.cancel->load()) {
        error = "the conversion was cancelled";
        return false;
    }
    if (!executer.Execute(source, sink)) {
        error = executer.WasCancelled()
                    ? "the conversion was cancelled"
                    : "the conversion from " + DescribeFormat(source.GetFormat()) + " to " +
                          DescribeFormat(sink.GetFormat()) + " failed: " + executer.GetErrorText();
        return false;
    }
    return true;
}

std::unique_ptr<SoundMemoryStream> ConvertToMemory(SoundStream& source, const SoundFormat& target,
                                                   const ConvertSoundOptions& options,
                                                   std::string& error) {
    auto memory = std::make_unique<SoundMemoryStream>(target);
    if (!ConvertSound(source, *memory, options, error)) {
        return nullptr;
    }
    if (memory->GetLength() > 0 && !memory->Seek(0, SoundStream::FromStart)) {
        error = "the converted sound cannot be rewound";
        return nullptr;
    }
    return memory;
}
