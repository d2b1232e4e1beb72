// The editor window's edit commands: undo, the clipboard commands, the
// channel focus, recording into the selection and the block search. The
// operations are the editing front end's and the view control's; these
// handlers ask, run and refresh.
#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QTableView>
#include <algorithm>
#include <cstdint>

#include "Engine/Analysis/AutoSegment.h"
#include "Engine/Wave/WaveObject.h"
#include "Form/AnalysisPanel.h"
#include "Form/DlgHDRec.h"
#include "Form/EditorHost.h"
#include "Form/FrmAnalyzer.h"
#include "Form/WndEdit.h"
#include "Platform/Audio/AudioDevice.h"
#include "Platform/Desktop/MessageService.h"
#include "Platform/Desktop/QtSoundClipboard.h"
#include "Settings/AppDefault.h"
#include "View/WaveControl.h"

namespace {

constexpr const char* kBothChannels = QT_TRANSLATE_NOOP(
    "TfrmEdit", "両チャンネルでは機能しません。\n片チャンネルを選択してください。");
// String 12.
constexpr const char* kNoNextBlock =
    QT_TRANSLATE_NOOP("TfrmEdit", "次のブロックが見つかりませんでした。");
constexpr const char* kRecordingNotInserted =
    QT_TRANSLATE_NOOP("TfrmEdit", "録音した音声を挿入できませんでした。");

BlockSearchOptions SearchOptionsOf(const TBlockSearchDefault& settings) {
    BlockSearchOptions options;
    options.blockLengthMs = settings.BlockLength;
    options.dataLevelDb = settings.DataLevel;
    options.skipLevelDb = settings.SkipLevel;
    options.marginDurationMs = settings.MarginDuration;
    options.minDataBlock = settings.MinDataBlock;
    options.maxSkipBlock = settings.MaxSkipBlock;
    return options;
}

}  // namespace

void TfrmEdit::SetClipboard(std::unique_ptr<SoundClipboard> replacement) {
    clipboard = std::move(replacement);
    UpdateActions();
}

void TfrmEdit::BindEditCommands() {
    clipboard = std::make_unique<QtSoundClipboard>();
    const std::pair<const char*, void (TfrmEdit::*)()> handlers[] = {
        {"actEdit_Undo", &TfrmEdit::Undo},  {"actEdit_Cut", &TfrmEdit::Cut},
        {"actEdit_Copy", &TfrmEdit::Copy},  {"actEdit_Paste", &TfrmEdit::Paste},
        {"actEdit_Del", &TfrmEdit::Delete}, {"actTool_Record", &TfrmEdit::Record},
    };
    for (const auto& [name, handler] : handlers)
        connect(ActionByName(name), &QAction::triggered, this, handler);
    connect(ActionByName("actTool_SearchForward"), &QAction::triggered, this,
            [this] { SearchBlock(false); });
    connect(ActionByName("actTool_SearchBackward"), &QAction::triggered, this,
            [this] { SearchBlock(true); });
    const std::pair<const char*, int> channels[] = {
        {"actView_PanLeft", 1}, {"actView_PanRight", 2}, {"actView_PanCommon", 0}};
    for (const auto& [name, channel] : channels)
        connect(ActionByName(name), &QAction::triggered, this,
                [this, channel = channel] { FocusChannel(channel); });
    // The paste rule reads the clipboard, which changes outside the window.
    if (QClipboard* system = QGuiApplication::clipboard())
        connect(system, &QClipboard::dataChanged, this, &TfrmEdit::UpdateActions);
}

void TfrmEdit::AfterEdit(bool changed) {
    if (changed) {
        UpdateBody();
        RefreshScrollBar();
    }
    UpdateActions();
    UpdateStatus();
    waveControl->update();
}

void TfrmEdit::Undo() {
    // A mark drag after the last edit is what undo takes back first.
    if (waveControl->UndoMarkMove()) {
        UpdateActions();
        return;
    }
    if (!editor->CanUndo())
        return;
    AfterEdit(editor->Undo());
}

void TfrmEdit::Cut() {
    AfterEdit(editor->Cut(*clipboard));
}

void TfrmEdit::Copy() {
    editor->Copy(*clipboard);
    UpdateActions();
}

void TfrmEdit::Paste() {
    AfterEdit(editor->Paste(*clipboard, messages));
}

void TfrmEdit::Delete() {
    // The mark list with the keys deletes its selected mark instead.
    if (markList != nullptr && markList->hasFocus()) {
        DeleteMark();
        return;
    }
    AfterEdit(editor->Delete());
}

void TfrmEdit::FocusChannel(int channel) {
    if (wave->GetWorkingFormat().GetChannels() < 2)
        channel = 0;
    wave->SetActiveChannel(channel);
    const char* checked = channel == 1   ? "actView_PanLeft"
                          : channel == 2 ? "actView_PanRight"
                                         : "actView_PanCommon";
    ActionByName(checked)->setChecked(true);
    waveControl->update();
    // Every page shows the channel now focused: the one shown analyses it
    // at once, the others when they are shown.
    analysisPanel->QuickPass();
    if (analyzerWindow != nullptr && analyzerWindow->isVisible())
        analyzerWindow->ShowAt(analyzerWindow->GetPosition());
    UpdateActions();
}

void TfrmEdit::Record() {
    if (wave->IsReadOnly())
        return;
    StopPlayback();
    const SoundFormat& format = wave->GetWorkingFormat();
    TfrmHDRecDlg dialog(SystemAudio(), messages, this);
    dialog.SetSoundFormat(16, format.GetChannels(), format.GetSamplingRate());
    dialog.SetDeviceName(host.Settings().Audio.WaveInDevice);
    const int result = host.ExecDialog(dialog);
    const std::string recorded = dialog.GetRecordedFile();
    if (result == QDialog::Accepted && !recorded.empty()) {
        const bool inserted = waveControl->ReplaceSelectionWithRaw(recorded);
        if (!inserted)
            messages.ShowError(tr(kRecordingNotInserted).toStdString(), wave->GetErrorCode());
        AfterEdit(inserted);
    }
    // The temporary file goes whether or not its frames were taken.
    if (!recorded.empty())
        QFile::remove(QString::fromStdString(recorded));
}

void TfrmEdit::SearchBlock(bool backward) {
    if (wave->GetWorkingFormat().GetChannels() > 1 && wave->GetActiveChannel() == 0) {
        messages.ShowInformation(tr(kBothChannels).toStdString());
        return;
    }
    const uint32_t frames = wave->FrameCount();
    std::unique_ptr<SoundStream> stream =
        wave->GetData().OpenReadStream(Scope(0, frames), wave->GetActiveChannel());
    AutoSegment search;
    if (!stream || !search.Prepare(stream.get(), false)) {
        messages.ShowInformation(tr(kNoNextBlock).toStdString());
        return;
    }
    ApplyBlockSearchOptions(SearchOptionsOf(host.Settings().BlockSearch), search);
    const Scope& selection = wave->SelectionScope();
    const uint64_t selectionEnd = uint64_t(selection.GetStart()) + selection.GetLength();
    const bool whole = selection.GetLength() == 0 || selection.GetLength() >= frames;
    // With nothing chosen a forward search starts at the beginning and a
    // backward one at the end, so that both find something.
    const uint32_t from = whole      ? (backward ? frames : 0)
                          : backward ? selection.GetStart()
                                     : uint32_t(std::min<uint64_t>(selectionEnd, frames));
    uint32_t start = 0;
    uint32_t length = 0;
    const bool found = backward ? search.FindBackward(from, start, length)
                                : search.FindForward(from, start, length);
    if (!found) {
        messages.ShowInformation(tr(kNoNextBlock).toStdString());
        return;
    }
    waveControl->SetSelection({start, length});
    const uint32_t quarter = wave->DisplayScope().GetLength() / 4;
    waveControl->SetDisplayStart(start > quarter ? start - quarter : 0);
    AfterEdit(false);
}
