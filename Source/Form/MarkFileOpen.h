#pragma once

#include <QString>

// What opening a mark file from the desktop (a file manager, the command
// line, a second start) does. A mark file belongs to a sound: with an
// editor open its marks go to the active editor, as a dropped mark file's
// do; with none, the sound of the same name beside it opens first (which
// brings the ".xk3" of that name along by itself).
struct MarkFileOpenPlan {
    QString sound;             // the sound to open first; empty: none
    bool importMarks = false;  // then import the mark file into the active editor
};

// `sound` empty and `importMarks` false: no sound belongs to it, and the
// file is opened as any other file.
MarkFileOpenPlan PlanMarkFileOpen(const QString& markPath, bool editorOpen);

// The sound beside a mark file: the same path with the extension of a
// sound type this system reads, in the open dialog's order of types; empty
// when there is none.
QString SoundBesideMarkFile(const QString& markPath);
