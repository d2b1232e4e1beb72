#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "Engine/Convert/ConvertSound.h"
#include "Engine/Convert/SoundConvertExecuter.h"
#include "Engine/Stream/Callback.h"
#include "Engine/Stream/Document.h"
#include "Engine/Stream/SoundFormat.h"
#include "Engine/Wave/Scope.h"

class WaveObject;

// What a wave document tells its observers.
enum class WaveEventType : uint8_t {
    UpdateBegin = 1,       // a change is about to be made
    DataChanged = 2,       // the change is complete; the document is modified
    SelectionChanged = 3,  // the selection scope was set
    DisplayChanged = 4,    // the displayed range was set
    ChannelChanged = 5,    // another channel became the active one
    Destroyed = 99,        // the document goes; observers drop their reference
};

// A sound document: its samples (held by a data object), the file it came
// from, its selection and displayed range, and the channel being worked on.
// Every change runs inside an update bracket; observers hear UpdateBegin
// before and DataChanged after the outermost one.
class Wave : public Document {
public:
    // Documents hold at most two channels.
    static constexpr uint16_t kMaxChannels = 2;

    Wave();
    ~Wave() override;

    // Replaces the samples by an empty editable sound of this file format.
    bool NewSound(const SoundFormat& format);
    // Loads a file of the given type id; `hint` describes headerless files.
    // On success the document takes the file's name, type and read-only
    // flag and is unmodified; on failure it is unchanged.
    bool OpenFile(const std::string& fileName, int fileType, const SoundFormat& hint,
                  bool readOnly);
    // Saves the whole sound as a file of the type in the format `target`
    // (converting as needed), then holds the samples as read back from it.
    // The previous file is replaced only by a complete new one, and a
    // failure leaves the document and the old file as they were.
    bool SaveFile(const std::string& fileName, int fileType, const SoundFormat& target);
    // Writes a range of one or all channels as a file of the type in the
    // format `target`, as safely as SaveFile, and leaves the document as it
    // is (the export of a selection).
    bool WriteFile(const std::string& fileName, int fileType, const SoundFormat& target,
                   const Scope& scope, int channel);
    // Replaces the samples, formats, file name and type by a copy of another
    // document's, in one bracket.
    bool AssignFrom(const Wave& other);
    // Puts another data object in place of this one's in one bracket (which
    // cannot fail half-way) and hands back the previous one.
    std::unique_ptr<WaveObject> SwapData(std::unique_ptr<WaveObject> data);

    WaveObject& GetData() { return *data; }
    const WaveObject& GetData() const { return *data; }
    uint32_t FrameCount() const;
    const SoundFormat& GetFileFormat() const;
    const SoundFormat& GetWorkingFormat() const;
    // The working format of a stream for a channel: one channel when a
    // single channel of a multi-channel sound is addressed.
    SoundFormat ChannelFormat(int channel) const;
    int GetFileType() const { return fileType; }

    int GetActiveChannel() const { return activeChannel; }
    // Switching to another channel raises ChannelChanged and counts as a
    // new revision; setting the channel already active does nothing.
    void SetActiveChannel(int channel);

    // Grows by one with every finished change of the samples or the format
    // (the end of each outermost update bracket) and every channel switch,
    // never otherwise. Caches of anything computed from the samples (an
    // analysis copy at another rate, a rendered spectrogram) keep the
    // revision they were made from and are stale once it differs.
    uint64_t GetRevision() const { return revision; }
    WaveScope& SelectionScope() { return selection; }
    WaveScope& DisplayScope() { return display; }
    const WaveScope& SelectionScope() const { return selection; }
    const WaveScope& DisplayScope() const { return display; }

    void AddObserver(const Callback<WaveEventType>& observer) { events.Add(observer); }
    void RemoveObserver(const Callback<WaveEventType>& observer) { events.Remove(observer); }
    void AddProgressObserver(const Callback<ProgressCallbackParams>& observer) {
        progress.Add(observer);
    }
    void RemoveProgressObserver(const Callback<ProgressCallbackParams>& observer) {
        progress.Remove(observer);
    }

    // Asks the long operation in progress (a load, save or conversion) to
    // stop after its current block; it then fails. Safe from a progress
    // observer.
    void Cancel() { cancelRequested = true; }
    // The options long copies of this document run with: its progress
    // observers hear every block and Cancel stops it.
    ConvertSoundOptions LongOperationOptions(uint32_t chunkFrames);

    // Why the last operation failed, for the error box, and the system
    // error code captured where it failed.
    const std::string& GetErrorText() const { return errorText; }
    int GetErrorCode() const { return errorCode; }
    bool Fail(const std::string& reason, int code);
    void ClearCancel() { cancelRequested = false; }

    // Called by the scopes when they change.
    void ScopeChanged(const WaveScope& scope);

protected:
    void OnFirstBeginUpdate() override;
    void OnLastEndUpdate() override;

private:
    void Raise(WaveEventType type);
    void FireProgress(const ProgressCallbackParams& params);

    std::unique_ptr<WaveObject> data;
    int fileType = 0;
    int activeChannel = 0;
    uint64_t revision = 0;
    CallbackContainer<WaveEventType> events;
    CallbackContainer<ProgressCallbackParams> progress;
    WaveScope display{*this};
    WaveScope selection{*this};
    std::atomic<bool> cancelRequested{false};
    std::string errorText;
    int errorCode = 0;
};
