#include "Form/AnalysisPanel.h"
#include "Form/FrmAnalyzer.h"
#include "Form/WndEdit.h"
#include "Form/WndEditAnalysis.h"
#include "Settings/AppDefault.h"
#include "Settings/OptionsModel.h"
#include "View/WaveAudio.h"
#include "View/WaveControl.h"

// The editor copies what it uses when settings are applied, so drawing and
// playback never read the settings object halfway through.
//
// What each analysis page takes (the flag of OptionsChange that says its
// values changed, then what to do); the panel's frames copy their groups in
// TAnalyzerFrame::ApplySettings and analyse their shown range again:
// - spectrogram pages (`spectrogram`): the Spectrogram group's analysis
//   values (AnalyzeLevel, NBWindowWidth, WBWindowWidth, PointOfFFT,
//   WindowType, FrameShift, Preempasis) rerun the analysis of the shown
//   range; the display values (NBDisplayWidth, WBDisplayWidth,
//   DisplayCutoffPower, SquareMode, ColorMode, ScrollMode) redraw from the
//   cached result.
// - power page (`power`): FrameShift, WindowType, WindowWidth rerun; DispMaxdb
//   redraws.
// - F0 page (`f0`): the five categories, DispMinHz/DispMaxHz,
//   IndepIsLogScale, LineVisibled, DotSize, DotType redraw; CalcMinHz,
//   CalcMaxHz, PlotWidth, F0DataLevel are used by the next F0 analysis.
// - formant page (`formant`): DispMinHz/DispMaxHz, IndepIsLogScale,
//   DispMaxformant, the four colours, DotSize, DotType redraw; the analysis
//   values are used by the next formant analysis.
// - mark view and list (`mark`): PeriodListView (the interval-end column),
//   LabelFontSize and ShowOnlyActiveOnWorkPanel (the panel layout).
// - short-time spectrum window (`spectrum`): re-reads the FFTAnalyzer group
//   and analyses again at the cursor.
// Then the current page runs its quick re-analysis and everything refreshes.
// Block search and the file page's values are read when they are used.
void TfrmEdit::ApplySettings(const TAppDefault& settings, const OptionsChange& change) {
    if (change.waveView)
        waveControl->ApplyWaveViewSettings(settings.WaveView);
    // Turning undo off drops the snapshot; leaving it on keeps it.
    if (editor->IsUndoEnabled() != settings.UndoEnabled)
        editor->SetUndoEnabled(settings.UndoEnabled);
    waveControl->SetCursorMoveSize(settings.CursorMoveSize);
    waveControl->SetDefaultDisplaySize(settings.DisplaySize);
    waveControl->SetPutBackOnPlayEnd(settings.PutBackDispOnPlayEnd);
    if (change.mark)
        waveControl->SetMarkLabelFontSize(settings.Mark.LabelFontSize);
    // A running playback keeps its device; the next one uses the new.
    waveControl->GetAudio().SetOutputDevice(settings.Audio.WaveOutDevice);
    // The analysis pages copy their groups again and analyse what they show.
    if (change.spectrogram || change.power || change.f0 || change.formant || change.mark) {
        analysisPanel->ApplySettings(settings);
    }
    // The spectrum window analyses again at its position with the new group.
    if (change.spectrum && analyzerWindow != nullptr && analyzerWindow->isVisible()) {
        analyses->spectrum.SetOptions(FFTAnalyzerOptionsFromSettings(settings.FFTAnalyzer));
        analyzerWindow->ShowAt(analyzerWindow->GetPosition());
    }
    if (change.mark)
        ApplyMarkListSettings(settings);
    UpdateActions();
    waveControl->update();
}
