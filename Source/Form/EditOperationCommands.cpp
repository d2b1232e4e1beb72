#include "Form/EditOperationCommands.h"

#include <QDialog>

#include "Engine/Wave/WaveOperations.h"
#include "Form/DlgConvertSamplingRate.h"
#include "Form/DlgMovingAverage.h"
#include "Form/DlgNormalize.h"
#include "Form/DlgPause.h"
#include "Form/DlgSignal.h"
#include "Form/DlgTaper.h"
#include "Platform/Desktop/MessageService.h"
#include "Settings/AppDefault.h"
#include "View/WaveControl.h"

namespace EditCommand {

namespace {

bool Accepted(EditCommandContext& context, QDialog& dialog) {
    const int result = context.runDialog ? context.runDialog(dialog) : dialog.exec();
    return result == QDialog::Accepted;
}

// A failure goes to the error box, with the system error code.
bool Reported(EditCommandContext& context, bool ok) {
    if (!ok) {
        Wave& wave = context.control.GetWave();
        context.messages.ShowError(wave.GetErrorText(), wave.GetErrorCode());
    }
    return ok;
}

bool Apply(EditCommandContext& context, EditOperation operation, const EditParams& params = {}) {
    return Reported(context, ApplyEditOperation(context.control.GetWave(), operation, params));
}

uint32_t SamplingRate(EditCommandContext& context) {
    return context.control.GetWave().GetWorkingFormat().GetSamplingRate();
}

}  // namespace

bool FadeIn(EditCommandContext& context) {
    return Apply(context, EditOperation::FadeIn);
}
bool FadeOut(EditCommandContext& context) {
    return Apply(context, EditOperation::FadeOut);
}
bool Reverse(EditCommandContext& context) {
    return Apply(context, EditOperation::Reverse);
}
bool Silence(EditCommandContext& context) {
    return Apply(context, EditOperation::Silence);
}
bool Rectify(EditCommandContext& context) {
    return Apply(context, EditOperation::Rectify);
}

bool Taper(EditCommandContext& context) {
    TfrmTaperDlg dialog(context.parent);
    dialog.Load(context.settings.Taper);
    if (!Accepted(context, dialog)) {
        return false;
    }
    dialog.Store(context.settings.Taper);
    EditParams params;
    dialog.FillParams(params);
    return Apply(context, EditOperation::Taper, params);
}

bool Arithmetic(EditCommandContext& context, TfrmArithmeticDlg::Mode mode) {
    // A divisor of 0 is refused by the dialog itself (message 17).
    TfrmArithmeticDlg dialog(mode, context.messages, context.parent);
    dialog.Load(context.settings);
    if (!Accepted(context, dialog)) {
        return false;
    }
    dialog.Store(context.settings);
    EditParams params;
    params.constant = dialog.GetValue();
    params.factor = dialog.GetValue();
    using Mode = TfrmArithmeticDlg::Mode;
    const EditOperation operation = mode == Mode::Add        ? EditOperation::Add
                                    : mode == Mode::Subtract ? EditOperation::Subtract
                                    : mode == Mode::Multiply ? EditOperation::Multiply
                                                             : EditOperation::Divide;
    return Apply(context, operation, params);
}

bool Normalize(EditCommandContext& context) {
    TfrmNormalizeDlg dialog(context.parent);
    if (!Accepted(context, dialog)) {
        return false;
    }
    EditParams params;
    params.percent = dialog.GetPercent();
    return Apply(context, EditOperation::Normalize, params);
}

bool MovingAverage(EditCommandContext& context) {
    TfrmMovingAverageDlg dialog(context.parent);
    dialog.Load(context.settings);
    if (!Accepted(context, dialog)) {
        return false;
    }
    dialog.Store(context.settings);
    EditParams params;
    params.window = dialog.GetWindow();
    params.width = dialog.GetWidth();
    return Apply(context, EditOperation::MovingAverage, params);
}

bool Filter(EditCommandContext& context, TfrmFilterDlg::Mode mode) {
    // Frequencies out of range and a cutoff equal to the edge are refused
    // by the dialog itself, with their messages.
    TfrmFilterDlg dialog(mode, SamplingRate(context), context.messages, context.parent);
    TFilterDefault& group = mode == TfrmFilterDlg::Mode::Lowpass ? context.settings.FilterLP
                                                                 : context.settings.FilterHP;
    dialog.Load(group);
    if (!Accepted(context, dialog)) {
        return false;
    }
    dialog.Store(group);
    EditParams params;
    dialog.FillParams(params);
    return Apply(
        context,
        mode == TfrmFilterDlg::Mode::Lowpass ? EditOperation::Lowpass : EditOperation::Highpass,
        params);
}

bool Emphasis(EditCommandContext& context, TfrmEmphasisDlg::Mode mode) {
    TfrmEmphasisDlg dialog(mode, context.parent);
    dialog.Load(context.settings);
    if (!Accepted(context, dialog)) {
        return false;
    }
    dialog.Store(context.settings);
    EditParams params;
    params.factor = dialog.GetFactor();
    return Apply(context,
                 mode == TfrmEmphasisDlg::Mode::PreEmphasis ? EditOperation::PreEmphasis
                                                            : EditOperation::DeEmphasis,
                 params);
}

bool InsertPause(EditCommandContext& context) {
    TfrmPauseDlg dialog(context.parent);
    dialog.Load(context.settings);
    if (!Accepted(context, dialog)) {
        return false;
    }
    dialog.Store(context.settings);
    return Reported(context, ::InsertPause(context.control.GetEditor(), dialog.GetLengthMs()));
}

bool Generate(EditCommandContext& context, SignalGenerator::Shape shape) {
    TfrmSignalDlg dialog(shape, SamplingRate(context), context.parent);
    dialog.Load(context.settings.SignalGen);
    if (!Accepted(context, dialog)) {
        return false;
    }
    dialog.Store(context.settings.SignalGen);
    return Reported(context,
                    GenerateSignal(context.control.GetEditor(), shape, dialog.GetLengthMs(),
                                   dialog.GetAmplitudeDb(), dialog.GetFrequencyHz()));
}

bool ConvertSamplingRate(EditCommandContext& context) {
    TfrmConvertSamplingRate dialog(SamplingRate(context), context.parent);
    dialog.Load(context.settings.Downsampling);
    if (!Accepted(context, dialog)) {
        return false;
    }
    dialog.Store(context.settings.Downsampling);
    // The control reports its own failures through its error reporter.
    return dialog.Convert(context.control);
}

}  // namespace EditCommand
