#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Engine/Wave/SoundClipboard.h"
#include "Engine/Wave/Wave.h"

class WaveEditableObject;

// The editing front end of one wave document: single-level undo, the
// clipboard commands and resizing of the selection. It takes the undo
// snapshot when a change begins, so every outermost update bracket can be
// undone.
class TWaveEditor {
public:
    explicit TWaveEditor(Wave& wave);
    ~TWaveEditor();
    TWaveEditor(const TWaveEditor&) = delete;
    TWaveEditor& operator=(const TWaveEditor&) = delete;

    // Disabling discards the snapshot.
    void SetUndoEnabled(bool enabled);
    bool IsUndoEnabled() const { return undoEnabled; }
    bool CanUndo() const;
    // Puts the sound back as it was before the last change. When that change
    // converted the sampling rate, the selection and the displayed range come
    // back as they were too, and the rate-restored hook is told, so that the
    // owner can put the mark positions back.
    bool Undo();

    // Called after an undo that changed the sampling rate, with the rate the
    // sound had and the rate it has again.
    using RateRestoredHook = std::function<void(uint32_t fromRate, uint32_t toRate)>;
    void SetRateRestoredHook(RateRestoredHook hook) { rateRestored = std::move(hook); }

    // Undo off for the guard's life, then back to what it was; opening and
    // saving use it so they never copy the sound as a snapshot.
    class UndoSuspension {
    public:
        explicit UndoSuspension(TWaveEditor& editor_)
            : editor(editor_), previous(editor_.IsUndoEnabled()) {
            editor.SetUndoEnabled(false);
        }
        ~UndoSuspension() { editor.SetUndoEnabled(previous); }
        UndoSuspension(const UndoSuspension&) = delete;
        UndoSuspension& operator=(const UndoSuspension&) = delete;

    private:
        TWaveEditor& editor;
        bool previous;
    };
    UndoSuspension SuspendUndo() { return UndoSuspension(*this); }

    // Makes the selection `frames` long: silence is inserted at its end, or
    // its first frames are deleted, in the active channel. A selection that
    // reaches past the end of the sound is first cut to the sound.
    bool ResizeSelection(uint32_t frames);

    bool Copy(SoundClipboard& clipboard);
    bool Cut(SoundClipboard& clipboard);
    bool Paste(SoundClipboard& clipboard, PastePrompter& prompter);
    bool Delete();

    Wave* GetWave() { return wave; }

private:
    void OnWaveEvent(WaveEventType& type);
    void TakeSnapshot();
    // The working format of the active channel: one channel when a single
    // channel of a stereo sound is worked on.
    SoundFormat TargetFormat() const;
    void ClipSelectionToSound();

    Wave* wave;
    bool undoEnabled = true;
    bool undoing = false;
    // The copy taken when the last change began. After an undo the block
    // stays as the spare for the next snapshot, so an edit of a long sound
    // does not allocate it again.
    std::unique_ptr<WaveObject> snapshot;
    bool hasSnapshot = false;
    // The selection and the displayed range when the snapshot was taken.
    Scope snapshotSelection;
    Scope snapshotDisplay;
    RateRestoredHook rateRestored;
};
