// The editor window's signal-processing menu: the process, filter and
// generate commands and the sampling-rate conversion, each bound to its
// ready execute handler with the window's dialogs run by the host.
#include <QAction>
#include <functional>

#include "Form/EditOperationCommands.h"
#include "Form/EditorHost.h"
#include "Form/WndEdit.h"
#include "View/WaveControl.h"

void TfrmEdit::BindProcessCommands() {
    using Run = std::function<bool(EditCommandContext&)>;
    using A = TfrmArithmeticDlg::Mode;
    using F = TfrmFilterDlg::Mode;
    using E = TfrmEmphasisDlg::Mode;
    using S = SignalGenerator::Shape;
    const std::pair<const char*, Run> handlers[] = {
        {"actEdit_Resampling", EditCommand::ConvertSamplingRate},
        {"actTimeWndFunc_FadeIn", EditCommand::FadeIn},
        {"actTimeWndFunc_FadeOut", EditCommand::FadeOut},
        {"actTimeWndFunc_Taper", EditCommand::Taper},
        {"actForRulesFunc_Add", [](auto& c) { return EditCommand::Arithmetic(c, A::Add); }},
        {"actForRulesFunc_Sub", [](auto& c) { return EditCommand::Arithmetic(c, A::Subtract); }},
        {"actForRulesFunc_Mul", [](auto& c) { return EditCommand::Arithmetic(c, A::Multiply); }},
        {"actForRulesFunc_Div", [](auto& c) { return EditCommand::Arithmetic(c, A::Divide); }},
        {"actSignalProc_TimeReverse", EditCommand::Reverse},
        {"actSignalProc_Silence", EditCommand::Silence},
        {"actSignalProc_AmpNormalize", EditCommand::Normalize},
        {"actFilter_Rectify", EditCommand::Rectify},
        {"actFilter_MovingAverage", EditCommand::MovingAverage},
        {"actFilter_Lowpass", [](auto& c) { return EditCommand::Filter(c, F::Lowpass); }},
        {"actFilter_Hipass", [](auto& c) { return EditCommand::Filter(c, F::Highpass); }},
        {"actFilter_Preemphasis", [](auto& c) { return EditCommand::Emphasis(c, E::PreEmphasis); }},
        {"actFilter_Deemphasis", [](auto& c) { return EditCommand::Emphasis(c, E::DeEmphasis); }},
        {"actSignalGen_InsertPause", EditCommand::InsertPause},
        {"actSignalGen_Sin", [](auto& c) { return EditCommand::Generate(c, S::Sine); }},
        {"actSignalGen_Rectangular",
         [](auto& c) { return EditCommand::Generate(c, S::Rectangular); }},
        {"actSignalGen_Traiangular",
         [](auto& c) { return EditCommand::Generate(c, S::Triangular); }},
        {"actSignalGen_Sawwave", [](auto& c) { return EditCommand::Generate(c, S::SawWave); }},
        {"actSignalGen_Pulse", [](auto& c) { return EditCommand::Generate(c, S::Pulse); }},
        {"actSignalGen_Noise", [](auto& c) { return EditCommand::Generate(c, S::Noise); }},
    };
    for (const auto& [name, run] : handlers) {
        connect(ActionByName(name), &QAction::triggered, this, [this, run = run] {
            StopPlayback();
            EditCommandContext context{*waveControl, host.Settings(), messages,
                                       [this](QDialog& dialog) { return host.ExecDialog(dialog); },
                                       this};
            const uint32_t rate = wave->GetWorkingFormat().GetSamplingRate();
            const bool changed = run(context);
            // The marks stay on their sounds at a new sampling rate.
            const uint32_t newRate = wave->GetWorkingFormat().GetSamplingRate();
            if (changed && newRate != rate)
                RescaleMarks(newRate);
            AfterEdit(changed);
        });
    }
    // An undone conversion brings the marks back to the old rate.
    editor->SetRateRestoredHook([this](uint32_t, uint32_t toRate) { RescaleMarks(toRate); });
}
