#pragma once

#include <QString>

#include "Engine/Stream/SoundFormat.h"

class QDialog;
class TAppDefault;
class TfrmEdit;

// What an editor window needs of the window that holds it: the settings,
// the progress display, the recent files and tab names, the status bar,
// its dialogs and its closing. The main window implements it; the editor
// knows nothing else of it, so tests and other hosts can hold editors.
class EditorHost {
public:
    virtual ~EditorHost() = default;

    virtual TAppDefault& Settings() = 0;
    // Shows progress; false when the user pressed Esc (see TfrmMain).
    virtual bool UpdateProgress(const QString& text, int min, int position, int max) = 0;
    virtual void AddRecentFile(const QString& path, const SoundFormat& format) = 0;
    virtual void RenameTab(TfrmEdit* editor) = 0;
    // Runs one of the editor's modal dialogs.
    virtual int ExecDialog(QDialog& dialog) = 0;
    // The status bar belongs to the editor in front.
    virtual bool IsActiveEditor(const TfrmEdit* editor) const = 0;
    virtual void SetStartPosText(double seconds) = 0;
    virtual void SetSelSizeText(double seconds) = 0;
    virtual void SetOffsetText(double seconds) = 0;
    virtual void SetSamplingRateText(int hz) = 0;
    // Closes the editor's window as its close button does.
    virtual void CloseEditor(TfrmEdit* editor) = 0;
    // Closes every editor the host holds, asking each about unsaved work;
    // a host of a single editor has no others to close.
    virtual void CloseAllEditors() {}
    // The host's standard toolbar; a host without one keeps only the
    // remembered choice.
    virtual bool BasicToolbarVisible();
    virtual void SetBasicToolbarVisible(bool visible);
};
