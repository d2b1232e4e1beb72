#include "Engine/Wave/Wave.h"

#include <cerrno>

#include "Engine/File/SoundFileStreamFactory.h"
#include "Engine/Wave/WaveObject.h"
#include "Platform/System/SafeSave.h"

Wave::Wave() : data(std::make_unique<WaveEditableObject>(*this)) {}

Wave::~Wave() {
    Raise(WaveEventType::Destroyed);
}

void Wave::Raise(WaveEventType type) {
    WaveEventType record = type;
    events.Fire(record);
}

void Wave::FireProgress(const ProgressCallbackParams& params) {
    ProgressCallbackParams record = params;
    progress.Fire(record);
}

ConvertSoundOptions Wave::LongOperationOptions(uint32_t chunkFrames) {
    ConvertSoundOptions options;
    options.chunkFrames = chunkFrames;
    options.progress = [this](const ProgressCallbackParams& p) { FireProgress(p); };
    options.cancel = &cancelRequested;
    return options;
}

bool Wave::Fail(const std::string& reason, int code) {
    errorText = reason;
    errorCode = code;
    return false;
}

void Wave::OnFirstBeginUpdate() {
    Raise(WaveEventType::UpdateBegin);
}

void Wave::OnLastEndUpdate() {
    ++revision;
    SetModified(true);
    Raise(WaveEventType::DataChanged);
}

void Wave::SetActiveChannel(int channel) {
    if (channel == activeChannel) {
        return;
    }
    activeChannel = channel;
    ++revision;
    Raise(WaveEventType::ChannelChanged);
}

void Wave::ScopeChanged(const WaveScope& scope) {
    Raise(&scope == &selection ? WaveEventType::SelectionChanged : WaveEventType::DisplayChanged);
}

uint32_t Wave::FrameCount() const {
    return data->FrameCount();
}
const SoundFormat& Wave::GetFileFormat() const {
    return data->GetFileFormat();
}
const SoundFormat& Wave::GetWorkingFormat() const {
    return data->GetWorkingFormat();
}

SoundFormat Wave::ChannelFormat(int channel) const {
    return data->ChannelFormat(channel);
}

std::unique_ptr<WaveObject> Wave::SwapData(std::unique_ptr<WaveObject> replacement) {
    BeginUpdate();
    data.swap(replacement);
    fileType = data->GetFileType();
    SetFileName(data->GetFileName());
    EndUpdate();
    return replacement;
}

bool Wave::NewSound(const SoundFormat& format) {
    if (format.GetChannels() == 0 || format.GetChannels() > kMaxChannels ||
        format.GetSamplingRate() == 0) {
        return Fail("a new sound needs 1 or 2 channels and a sampling rate above 0", EINVAL);
    }
    auto fresh = std::make_unique<WaveEditableObject>(*this);
    fresh->SetFormats(format);
    SwapData(std::move(fresh));
    return true;
}

bool Wave::OpenFile(const std::string& name, int type, const SoundFormat& hint, bool readOnly) {
    ClearCancel();
    std::unique_ptr<WaveObject> loaded;
    if (readOnly) {
        loaded = std::make_unique<WaveReadOnlyObject>(*this);
    } else {
        loaded = std::make_unique<WaveEditableObject>(*this);
    }
    if (!loaded->Load(name, type, hint)) {
        return false;
    }
    SwapData(std::move(loaded));
    SetReadOnly(readOnly);
    SetModified(false);
    return true;
}

bool Wave::WriteFile(const std::string& name, int type, const SoundFormat& target,
                     const Scope& scope, int channel) {
    ClearCancel();
    SafeSave save(name);
    if (!save.Begin()) {
        return Fail(save.GetErrorText(), errno);
    }
    {
        std::unique_ptr<SoundFileStream> out = SoundFileStreamFactory::Create(
            type, save.TemporaryPath(), target, SoundFileStream::kWrite);
        if (!out) {
            return Fail(name + ": unknown file type", EINVAL);
        }
        if (!out->IsOpen()) {
            return Fail(name + ": " + save.ForMessage(out->GetErrorText()), out->GetErrorCode());
        }
        if (!data->WriteTo(*out, scope, channel)) {
            if (!out->GetErrorText().empty()) {
                Fail(name + ": " + save.ForMessage(out->GetErrorText()), out->GetErrorCode());
            }
            return false;
        }
        if (!out->Close()) {
            return Fail(name + ": " + save.ForMessage(out->GetErrorText()), out->GetErrorCode());
        }
    }
    if (!save.Commit()) {
        return Fail(save.GetErrorText(), errno);
    }
    return true;
}

bool Wave::SaveFile(const std::string& name, int type, const SoundFormat& target) {
    if (!WriteFile(name, type, target, Scope(0, FrameCount()), 0)) {
        return false;
    }
    // The document continues with the samples as the file now holds them
    // (a save to 8-bit u-law requantises them); it changes only when reading
    // the saved file back succeeded.
    std::unique_ptr<WaveObject> reloaded;
    if (data->IsEditable()) {
        reloaded = std::make_unique<WaveEditableObject>(*this);
    } else {
        reloaded = std::make_unique<WaveReadOnlyObject>(*this);
    }
    if (!reloaded->Load(name, type, target)) {
        return Fail(name + " was saved, but reading it back failed: " + errorText, errorCode);
    }
    SwapData(std::move(reloaded));
    SetModified(false);
    return true;
}

bool Wave::AssignFrom(const Wave& other) {
    auto copy = std::make_unique<WaveEditableObject>(*this);
    const auto* editable = dynamic_cast<const WaveEditableObject*>(&other.GetData());
    if (editable != nullptr) {
        if (!copy->CopyFrom(*editable)) {
            return Fail("not enough memory to copy the sound", ENOMEM);
        }
    } else {
        copy->SetFormats(other.GetFileFormat());
        copy->SetFile(other.GetData().GetFileName(), other.GetFileType());
        std::unique_ptr<SoundStream> source = const_cast<WaveObject&>(other.GetData())
                                                  .OpenReadStream(Scope(0, other.FrameCount()), 0);
        if (!source || !copy->InsertFrom(*source, 0, 0)) {
            return false;
        }
    }
    SwapData(std::move(copy));
    return true;
}
