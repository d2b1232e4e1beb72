// The editor window's sound file commands: save, save as with the format
// choice, save the selection. Every write goes through the document's safe
// save (a temporary file in the target's folder renamed over it), so a
// failed or cancelled save leaves the old file, the document's name and its
// modified flag as they were; this holds for a save onto the very file a
// read-only document still streams its samples from.
#include <QAction>
#include <QApplication>
#include <QFileInfo>

#include "Engine/File/SndFileType.h"
#include "Form/DlgSoundFile.h"
#include "Form/EditorHost.h"
#include "Form/WndEdit.h"
#include "Platform/Desktop/MessageService.h"
#include "Settings/AppDefault.h"
#include "View/WaveControl.h"

namespace {

constexpr const char* kSaveFailed = QT_TRANSLATE_NOOP("TfrmEdit", "ファイルの保存に失敗しました。");
// Message 29.
constexpr const char* kReadOnlyFile =
    QT_TRANSLATE_NOOP("TfrmEdit", "%1 は、読み出し専用のファイルです。");
// Message 6: the caption's mark after Save As onto a read-only file.
constexpr const char* kSavedReadOnlySuffix = QT_TRANSLATE_NOOP("TfrmEdit", "（読み込み専用）");

// Keeps the hourglass up for its life.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

QStringList QtFileFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // The name without the patterns it may carry, then the patterns as
        // the dialog reads them: separated by spaces, "*" for every file
        // (on this system "*.*" would hide names without a dot).
        QString name = parts[i];
        if (const qsizetype open = name.indexOf('('); open > 0)
            name = name.left(open).trimmed();
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        if (patterns == "*.*")
            patterns = "*";
        filters.append(name + " (" + patterns + ")");
    }
    return filters;
}

QString SelectionProposal(const QString& path, const QString& untitled, int counter) {
    if (path.isEmpty())
        return QString("%1_%2").arg(untitled).arg(counter);
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString stem = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return QString("%1_%2").arg(stem).arg(counter) + (suffix.isEmpty() ? "" : "." + suffix);
}

SoundFormat SaveAsTargetFormat(int typeId, int choice, const SoundFormat& documentFormat) {
    if (choice >= 0 || typeId == kFileTypeNsp)
        return SaveFormatFor(typeId, choice, documentFormat);
    // No choice: the document's own encoding, so an A-law or floating-point
    // sound keeps it instead of being squeezed into 8-bit u-law.
    return documentFormat;
}

void TfrmEdit::BindFileCommands() {
    connect(ActionByName("actFile_CloseFile"), &QAction::triggered, this,
            [this] { host.CloseEditor(this); });
    connect(ActionByName("actFile_SaveFile"), &QAction::triggered, this, &TfrmEdit::SaveCommand);
    connect(ActionByName("actFile_SaveAsFile"), &QAction::triggered, this, &TfrmEdit::SaveAs);
    connect(ActionByName("actFile_SaveSelection"), &QAction::triggered, this,
            &TfrmEdit::SaveSelection);
}

bool TfrmEdit::SaveCommand() {
    if (!wave->IsModified())
        return true;
    if (wave->IsReadOnly()) {
        messages.ShowInformation(tr(kReadOnlyFile).arg(FilePath()).toStdString());
        return false;
    }
    return Save();
}

bool TfrmEdit::Save() {
    if (wave->IsReadOnly() || wave->GetFileName().empty())
        return SaveAs();
    bool saved = false;
    {
        const WaitCursor wait;
        const auto noUndo = editor->SuspendUndo();
        saved = wave->SaveFile(wave->GetFileName(), wave->GetFileType(), wave->GetFileFormat());
    }
    if (!saved) {
        messages.ShowError(tr(kSaveFailed).toStdString() + "\n" + wave->GetErrorText(),
                           wave->GetErrorCode());
        return false;
    }
    host.AddRecentFile(FilePath(), wave->GetFileFormat());
    UpdateActions();
    return true;
}

bool TfrmEdit::SaveAs() {
    TSoundSaveDialog dialog(this);
    dialog.Preset(FilePath().isEmpty() ? UntitledName(tag) : FilePath(), wave->GetFileType(),
                  wave->GetFileFormat());
    if (host.ExecDialog(dialog) != QDialog::Accepted)
        return false;
    const QString name = dialog.GetFileName();
    const int type = dialog.GetTypeId();
    const SoundFormat target = SaveAsTargetFormat(type, dialog.GetChoice(), wave->GetFileFormat());
    bool saved = false;
    {
        const WaitCursor wait;
        const auto noUndo = editor->SuspendUndo();
        saved = wave->SaveFile(name.toStdString(), type, target);
    }
    if (!saved) {
        messages.ShowError(tr(kSaveFailed).toStdString() + "\n" + wave->GetErrorText(),
                           wave->GetErrorCode());
        return false;
    }
    if (dialog.GetChoice() >= 0)
        host.Settings().SoundInfo.DataFormat = dialog.GetChoice();
    const bool readOnly = !QFileInfo(name).isWritable();
    wave->SetReadOnly(readOnly);
    wave->SetModified(false);
    setWindowTitle(readOnly ? name + tr(kSavedReadOnlySuffix) : name);
    UpdateBody();
    host.AddRecentFile(name, target);
    host.RenameTab(this);
    UpdateActions();
    return true;
}

bool TfrmEdit::SaveSelection() {
    if (wave->SelectionScope().GetLength() == 0)
        return false;
    TSoundSaveDialog dialog(this);
    dialog.Preset(SelectionProposal(FilePath(), UntitledName(tag), selectionCounter),
                  wave->GetFileType(), wave->GetFileFormat());
    if (host.ExecDialog(dialog) != QDialog::Accepted)
        return false;
    const QString name = dialog.GetFileName();
    const int type = dialog.GetTypeId();
    SoundFormat target = SaveAsTargetFormat(type, dialog.GetChoice(), wave->GetFileFormat());
    // A focused channel of a stereo sound is written on its own.
    if (target.GetChannels() > 1 && wave->GetActiveChannel() != 0)
        target.SetChannels(1);
    bool saved = false;
    {
        const WaitCursor wait;
        saved = waveControl->ExportSelection(name.toStdString(), type, target);
    }
    if (!saved)
        return false;  // the control has shown why
    selectionCounter += kSelectionCounterStep;
    return true;
}
