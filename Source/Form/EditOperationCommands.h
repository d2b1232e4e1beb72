#pragma once

#include <functional>

#include "Engine/Wave/SignalGenerator.h"
#include "Form/DlgArithmetic.h"
#include "Form/DlgEmphasis.h"
#include "Form/DlgFilter.h"

class MessageService;
class QDialog;
class QWidget;
class TAppDefault;
class TWaveControl;

// The execute handlers of the editor window's process, filter and generate
// commands, ready to be bound to its actions: each asks its parameters in
// its dialog (filled from the settings and written back to them on OK),
// runs the operation on the control's document in one undoable change and
// shows a failure in the error box. Each returns true when the sound was
// changed, so the window refreshes its views.
struct EditCommandContext {
    TWaveControl& control;
    TAppDefault& settings;
    MessageService& messages;
    // Shows a dialog modally and returns what exec() would; tests answer
    // the dialogs here. Unset: exec().
    std::function<int(QDialog&)> runDialog;
    QWidget* parent = nullptr;
};

namespace EditCommand {

bool FadeIn(EditCommandContext& context);
bool FadeOut(EditCommandContext& context);
bool Taper(EditCommandContext& context);
bool Arithmetic(EditCommandContext& context, TfrmArithmeticDlg::Mode mode);
bool Reverse(EditCommandContext& context);
bool Silence(EditCommandContext& context);
bool Normalize(EditCommandContext& context);
bool Rectify(EditCommandContext& context);
bool MovingAverage(EditCommandContext& context);
bool Filter(EditCommandContext& context, TfrmFilterDlg::Mode mode);
bool Emphasis(EditCommandContext& context, TfrmEmphasisDlg::Mode mode);
bool InsertPause(EditCommandContext& context);
bool Generate(EditCommandContext& context, SignalGenerator::Shape shape);
// The sampling-rate conversion of the whole sound. The window then
// converts the mark positions to the new rate; to bring them back on undo
// it sets TWaveEditor::SetRateRestoredHook.
bool ConvertSamplingRate(EditCommandContext& context);

}  // namespace EditCommand
