#include "Engine/Wave/WaveEditor.h"

#include <vector>

#include "Engine/Convert/ConvertSound.h"
#include "Engine/Convert/SoundConvertSelector.h"
#include "Engine/Stream/SoundMemoryStream.h"
#include "Engine/Wave/WaveClipboard.h"
#include "Engine/Wave/WaveObject.h"

TWaveEditor::TWaveEditor(Wave& wave_) : wave(&wave_) {
    wave->AddObserver(CallbackMethod<TWaveEditor, WaveEventType>(this, &TWaveEditor::OnWaveEvent));
}

TWaveEditor::~TWaveEditor() {
    if (wave != nullptr) {
        wave->RemoveObserver(
            CallbackMethod<TWaveEditor, WaveEventType>(this, &TWaveEditor::OnWaveEvent));
    }
}

void TWaveEditor::OnWaveEvent(WaveEventType& type) {
    if (type == WaveEventType::Destroyed) {
        wave = nullptr;
        snapshot.reset();
        hasSnapshot = false;
    } else if (type == WaveEventType::UpdateBegin && undoEnabled && !undoing) {
        TakeSnapshot();
    }
}

void TWaveEditor::TakeSnapshot() {
    hasSnapshot = false;
    const auto* current = dynamic_cast<const WaveEditableObject*>(&wave->GetData());
    if (current == nullptr || wave->IsReadOnly()) {
        return;  // nothing of a read-only document can change
    }
    auto* spare = dynamic_cast<WaveEditableObject*>(snapshot.get());
    if (spare == nullptr) {
        snapshot = std::make_unique<WaveEditableObject>(*wave);
        spare = static_cast<WaveEditableObject*>(snapshot.get());
    }
    // A copy that cannot be made leaves the change without undo.
    hasSnapshot = spare->CopyFrom(*current);
    snapshotSelection.Assign(wave->SelectionScope());
    snapshotDisplay.Assign(wave->DisplayScope());
}

void TWaveEditor::SetUndoEnabled(bool enabled) {
    undoEnabled = enabled;
    if (!enabled) {
        snapshot.reset();
        hasSnapshot = false;
    }
}

bool TWaveEditor::CanUndo() const {
    return wave != nullptr && !wave->IsReadOnly() && hasSnapshot;
}

bool TWaveEditor::Undo() {
    if (!CanUndo()) {
        return false;
    }
    undoing = true;
    const uint32_t rateBefore = wave->GetWorkingFormat().GetSamplingRate();
    // Swapping the data objects puts the snapshot's samples, formats, file
    // name and type back at once; the replaced object is the next spare.
    snapshot = wave->SwapData(std::move(snapshot));
    undoing = false;
    hasSnapshot = false;
    const uint32_t rateAfter = wave->GetWorkingFormat().GetSamplingRate();
    if (rateAfter != rateBefore) {
        // Positions of another rate mean nothing for the restored samples.
        wave->DisplayScope().Assign(snapshotDisplay);
        wave->SelectionScope().Assign(snapshotSelection);
        if (rateRestored) {
            rateRestored(rateBefore, rateAfter);
        }
    }
    return true;
}

SoundFormat TWaveEditor::TargetFormat() const {
    return wave->ChannelFormat(wave->GetActiveChannel());
}

void TWaveEditor::ClipSelectionToSound() {
    WaveScope& selection = wave->SelectionScope();
    const uint32_t total = wave->FrameCount();
    const uint32_t start = std::min(selection.GetStart(), total);
    const uint32_t length = std::min(selection.GetLength(), total - start);
    if (start != selection.GetStart()) {
        selection.SetStart(start);
    }
    if (length != selection.GetLength()) {
        selection.SetLength(length);
    }
}

bool TWaveEditor::ResizeSelection(uint32_t frames) {
    if (wave == nullptr || wave->IsReadOnly()) {
        return false;
    }
    WaveScope& selection = wave->SelectionScope();
    const int channel = wave->GetActiveChannel();
    wave->BeginUpdate();
    ClipSelectionToSound();
    const uint32_t start = selection.GetStart();
    const uint32_t length = selection.GetLength();
    bool ok = true;
    if (length < frames) {
        ok = wave->GetData().InsertSilence(
            static_cast<uint32_t>(std::min<uint64_t>(selection.GetEnd(), UINT32_MAX)), channel,
            frames - length);
    } else if (length > frames) {
        ok = wave->GetData().DeleteRange(Scope(start, length - frames), channel);
    }
    if (ok) {
        selection.SetLength(frames);
    }
    wave->EndUpdate();
    return ok;
}

bool TWaveEditor::Copy(SoundClipboard& clipboard) {
    if (wave == nullptr) {
        return false;
    }
    const WaveScope& selection = wave->SelectionScope();
    if (selection.GetLength() == 0) {
        return false;
    }
    const SoundFormat format = TargetFormat();
    std::unique_ptr<SoundStream> source =
        wave->GetData().OpenReadStream(selection, wave->GetActiveChannel());
    if (!source) {
        return false;
    }
    const uint32_t frames = source->GetLength();
    std::vector<uint8_t> samples(format.FramesToBytes(frames));
    int32_t got = 0;
    if (!source->Read(samples.data(), frames, &got) || static_cast<uint32_t>(got) != frames) {
        return false;
    }
    return WaveClipboard(clipboard).WriteWave(format, samples.data(), frames);
}

bool TWaveEditor::Delete() {
    if (wave == nullptr || wave->IsReadOnly() || wave->SelectionScope().GetLength() == 0) {
        return false;
    }
    return ResizeSelection(0);
}

bool TWaveEditor::Cut(SoundClipboard& clipboard) {
    if (wave == nullptr || wave->IsReadOnly() || wave->SelectionScope().GetLength() == 0) {
        return false;
    }
    // Nothing is deleted unless the copy is safely on the clipboard.
    return Copy(clipboard) && Delete();
}

bool TWaveEditor::Paste(SoundClipboard& clipboard, PastePrompter& prompter) {
    if (wave == nullptr || wave->IsReadOnly()) {
        return false;
    }
    WaveClipboard board(clipboard);
    std::vector<uint8_t> image;
    SoundFormat imageFormat;
    uint32_t imageFrames = 0;
    uint64_t dataOffset = 0;
    uint32_t dataBytes = 0;
    if (!board.HasWave() || !clipboard.GetWave(image) ||
        !WaveClipboard::ParseFormat(image, imageFormat, imageFrames) ||
        !WaveClipboard::FindData(image, dataOffset, dataBytes)) {
        return false;
    }
    // Everything that can be refused or declined happens before the update
    // bracket opens, so it costs neither the undo nor the modified flag.
    const SoundFormat target = TargetFormat();
    SoundMemoryStream clip(image.data() + dataOffset, imageFrames, imageFormat);
    std::unique_ptr<SoundMemoryStream> converted;
    if (imageFormat != target) {
        SoundConvertSelector selector;
        if (!selector.Select(imageFormat, target)) {
            prompter.ShowError(UiText::Translate("SoundClipboard", kPasteUnsupportedText), 0);
            return false;
        }
        if (!prompter.AskYesNo(UiText::Translate("SoundClipboard", kPasteConvertQuestion))) {
            return false;
        }
        std::string error;
        converted = ConvertToMemory(clip, target, ConvertSoundOptions{}, error);
        if (!converted) {
            prompter.ShowError(UiText::Translate("SoundClipboard", kPasteUnsupportedText), 0);
            return false;
        }
    }
    SoundMemoryStream& pasted = converted ? *converted : clip;
    const uint32_t frames = pasted.GetLength();
    const uint8_t* samples = converted ? converted->GetBuffer() : image.data() + dataOffset;

    wave->BeginUpdate();
    bool ok = ResizeSelection(frames);
    if (ok && frames > 0) {
        const WaveScope& selection = wave->SelectionScope();
        std::unique_ptr<SoundStream> out = wave->GetData().OpenWriteStream(
            Scope(selection.GetStart(), frames), wave->GetActiveChannel());
        int32_t put = 0;
        ok = out && out->Write(samples, frames, &put) && put == static_cast<int32_t>(frames);
    }
    if (ok) {
        wave->SelectionScope().SetLength(frames);
    }
    wave->EndUpdate();
    return ok;
}
