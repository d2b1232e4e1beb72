#include "Form/EditorCommands.h"

#include <array>

namespace {

bool Always(const EditorState&) {
    return true;
}
// The spectrogram range of the page shown, by 1000 Hz within half the rate.
bool SpectroRangeRule(const EditorState& s) {
    return s.loaded && s.analysisPanelVisible && s.oneChannel && s.spectrogramRangeHz > 0;
}
bool SpectroExpandRule(const EditorState& s) {
    return SpectroRangeRule(s) && s.spectrogramRangeHz + kSpectrogramRangeStepHz <= s.halfRateHz;
}
bool SpectroCutRule(const EditorState& s) {
    return SpectroRangeRule(s) && s.spectrogramRangeHz > kSpectrogramRangeStepHz;
}
// The short-time spectrum has no page in the analysis panel.
bool Never(const EditorState&) {
    return false;
}
bool Loaded(const EditorState& s) {
    return s.loaded;
}
bool Writable(const EditorState& s) {
    return !s.readOnly;
}
bool SaveRule(const EditorState& s) {
    return s.loaded && s.modified && !s.readOnly;
}
bool LoadedSelection(const EditorState& s) {
    return s.loaded && s.selection;
}
bool UndoRule(const EditorState& s) {
    return s.undoAvailable && !s.playing;
}
bool CutRule(const EditorState& s) {
    return s.dragMode == 0 && !s.readOnly && s.selection && !s.playing;
}
bool CopyRule(const EditorState& s) {
    return s.dragMode == 0 && s.selection && !s.playing;
}
bool PasteRule(const EditorState& s) {
    return s.clipboardSound && !s.readOnly && s.dragMode == 0 && !s.playing;
}
bool LoadedWritable(const EditorState& s) {
    return s.loaded && !s.readOnly;
}
// The process and filter commands: not while dragging, writing or playing.
bool ProcessRule(const EditorState& s) {
    return s.dragMode == 0 && !s.readOnly && !s.playing;
}
bool Stereo(const EditorState& s) {
    return s.stereo;
}
bool SpectrogramRule(const EditorState& s) {
    return s.oneChannel && s.loaded && s.dragMode == 0;
}
bool OneChannelLoaded(const EditorState& s) {
    return s.oneChannel && s.loaded;
}
bool F0ImportRule(const EditorState& s) {
    return s.f0CanImport;
}
bool F0ExportRule(const EditorState& s) {
    return s.f0CanExport;
}
bool F0CloseRule(const EditorState& s) {
    return s.f0HasDocument;
}
bool FormantImportRule(const EditorState& s) {
    return s.formantCanImport;
}
bool MarksOpen(const EditorState& s) {
    return s.loaded && s.marksOpen;
}
bool MarksWritable(const EditorState& s) {
    return s.marksOpen && !s.marksReadOnly;
}
bool SaveMarksRule(const EditorState& s) {
    return s.loaded && MarksWritable(s) && s.marksModified;
}
bool MarkSelected(const EditorState& s) {
    return MarksWritable(s) && s.selectedMarks > 0;
}
bool OneMarkSelected(const EditorState& s) {
    return s.marksOpen && s.selectedMarks == 1;
}
bool JoinRule(const EditorState& s) {
    return MarksWritable(s) && s.selectedMarks > 1 && !s.selectedMarkSpans;
}
bool DivideRule(const EditorState& s) {
    return MarksWritable(s) && s.selectedMarkSpans;
}
bool MarkSetShown(const EditorState& s) {
    return s.marksOpen;
}
bool NewLabelRule(const EditorState& s) {
    return s.marksOpen && s.selectedMarks > 0;
}
bool FindNextRule(const EditorState& s) {
    return s.marksOpen && s.labelSearchRemembered;
}
// The zero-crossing moves take one selected mark along; with several
// selected in the list they would not know which.
bool ZeroCrossRule(const EditorState& s) {
    return !(s.markListFocus && s.selectedMarks > 1);
}
bool CutByMarkRule(const EditorState& s) {
    return s.loaded && s.marksOpen && s.markCount > 0;
}
bool ExportRule(const EditorState& s) {
    return s.loaded && MarksWritable(s);
}
// Del: the selected mark while the mark list has the keys, else the sound.
bool DeleteRule(const EditorState& s) {
    return s.markListFocus ? s.selectedMarks > 0 && !s.marksReadOnly : CutRule(s);
}
bool PlaySelectionRule(const EditorState& s) {
    return s.loaded && s.dragMode != 2;
}
bool PlayAllRule(const EditorState& s) {
    return !s.playing && s.loaded && s.dragMode == 0;
}
bool Playing(const EditorState& s) {
    return s.playing;
}
// The F8 dispatcher: stopping while playing, the formant analysis otherwise.
bool F8Rule(const EditorState& s) {
    return s.playing || OneChannelLoaded(s);
}

using G = MenuGroup;
using C = EditorCommand;

constexpr const char* kWindow = "時間窓(&W)";
constexpr const char* kArithmetic = "四則演算(&R)";
constexpr const char* kFilter = "フィルタ(&F)";
constexpr const char* kGenerate = "信号生成(&G)";

constexpr std::array kCommands = {
    C{"actFile_CloseFile", "波形ファイルを閉じる(&W)", "Ctrl+W", G::File, Always},
    C{"actCloseAll", "すべてを閉じる(&C)", "", G::File, Always},
    C{"actFile_SaveFile", "波形ファイルの上書き保存(&S)", "Ctrl+S", G::File, SaveRule, false, true},
    C{"actFile_SaveAsFile", "波形ファイルを別名で保存(&A)...", "Ctrl+Shift+S", G::File, Loaded},
    C{"actFile_SaveSelection", "選択範囲を保存(&E)...", "", G::File, LoadedSelection},
    C{"actFile_NewMarkFile", "新規マークファイル(&M)", "Alt+N", G::File, Loaded, false, true},
    C{"actFile_OpenMarkFile", "マークファイルを開く(&K)...", "Alt+O", G::File, Loaded},
    C{"actFile_CloseMarkFile", "マークファイルを閉じる(&C)", "", G::File, MarksOpen},
    C{"actFile_SaveMarkFile", "マークファイルの上書き保存(&R)", "Alt+S", G::File, SaveMarksRule},
    C{"actFile_SaveAsMarkFile", "マークファイルを別名で保存(&E)...", "", G::File, MarksOpen},
    C{"actFile_PageSetup", "ページ設定(&U)...", "", G::File, Loaded, false, true},
    C{"actFile_PagePrint", "印刷(&P)", "Ctrl+P", G::File, Loaded},
    C{"actFile_PrintEx", "高機能印刷(&H)...", "", G::File, Always},
    C{"actFile_GraphExport", "印刷用イメージファイルを出力(&G)...", "", G::File, Always},
    C{"actFile_OpenF0File", "f0分析結果のインポート(&T)...", "", G::File, F0ImportRule, false,
      true},
    C{"actFile_CloseF0File", "F0値ファイルを閉じる(&Q)", "", G::File, F0CloseRule},
    C{"actFile_SaveF0File", "f0分析結果のエクスポート(&F)", "", G::File, F0ExportRule},
    C{"actFile_SaveAsF0File", "f0分析結果のエクスポート(&F)...", "", G::File, F0ExportRule},
    C{"actFile_LoadFormant", "フォルマント分析結果のインポート...", "", G::File, FormantImportRule},

    C{"actEdit_Undo", "元に戻す(&U)", "Ctrl+Z", G::Edit, UndoRule},
    C{"actEdit_Cut", "切り取り(&T)", "Ctrl+X", G::Edit, CutRule, false, true},
    C{"actEdit_Copy", "コピー(&C)", "Ctrl+C", G::Edit, CopyRule},
    C{"actEdit_Paste", "貼り付け(&P)", "Ctrl+V", G::Edit, PasteRule},
    C{"actEdit_Del", "削除(&D)", "Del", G::Edit, DeleteRule},
    C{"actEdit_SelectAll", "すべて選択(&L)", "Ctrl+A", G::Edit, Loaded, false, true},
    C{"actView_SelectDisplayArea", "表示範囲を選択(&A)", "Ctrl+Shift+A", G::Edit, Loaded},
    C{"actEdit_SelectSize", "選択サイズ(&S)...", "", G::Edit, Loaded},

    C{"actView_ZoomIn", "拡大(&I)", "Alt+Z", G::View, Loaded},
    C{"actView_ZoomOut", "縮小(&O)", "Alt+Shift+Z", G::View, Loaded},
    C{"actView_DisplayAll", "全体表示(&A)", "Ctrl+L", G::View, Loaded},
    C{"actView_DisplaySize", "表示サイズ(&D)...", "Ctrl+D", G::View, Loaded},
    C{"actView_PanLeft", "左チャンネル(&1)", "Ctrl+1", G::View, Stereo, true, true},
    C{"actView_PanRight", "右チャンネル(&2)", "Ctrl+2", G::View, Stereo, true},
    C{"actView_PanCommon", "両チャンネル(&3)", "Ctrl+3", G::View, Stereo, true},
    C{"actView_SpectrogramPanel", "分析パネル(&S)", "", G::View, Always, true, true},
    C{"actView_VSpectrum", "分析パネル 短時間スペクトル(&V)", "", G::View, Never, true},
    C{"actView_BasicToolbar", "標準(&B)", "", G::View, Always, true, true},
    C{"actView_MarkToolbar", "マーク(&M)", "", G::View, Always, true},

    C{"actEdit_Resampling", "サンプリングレートの変換(&R)...", "", G::SignalProcessing,
      LoadedWritable},
    C{"actTimeWndFunc_FadeIn", "フェードイン(&I)", "", G::SignalProcessing, ProcessRule, false,
      false, kWindow},
    C{"actTimeWndFunc_FadeOut", "フェードアウト(&O)", "", G::SignalProcessing, ProcessRule, false,
      false, kWindow},
    C{"actTimeWndFunc_Taper", "テーパー(&T)...", "", G::SignalProcessing, ProcessRule, false, false,
      kWindow},
    C{"actForRulesFunc_Add", "加算(&A)...", "", G::SignalProcessing, ProcessRule, false, false,
      kArithmetic},
    C{"actForRulesFunc_Sub", "減算(&S)...", "", G::SignalProcessing, ProcessRule, false, false,
      kArithmetic},
    C{"actForRulesFunc_Mul", "乗算(&M)...", "", G::SignalProcessing, ProcessRule, false, false,
      kArithmetic},
    C{"actForRulesFunc_Div", "除算(&D)...", "", G::SignalProcessing, ProcessRule, false, false,
      kArithmetic},
    C{"actSignalProc_TimeReverse", "リバース(&R)", "", G::SignalProcessing, ProcessRule, false,
      true},
    C{"actSignalProc_Silence", "無音化(&S)", "", G::SignalProcessing, ProcessRule},
    C{"actSignalProc_AmpNormalize", "ノーマライズ(&N)...", "", G::SignalProcessing, ProcessRule},
    C{"actFilter_Rectify", "半波整流(&R)", "", G::SignalProcessing, ProcessRule, false, false,
      kFilter},
    C{"actFilter_MovingAverage", "移動平均(&M)...", "", G::SignalProcessing, ProcessRule, false,
      false, kFilter},
    C{"actFilter_Lowpass", "ローパス(&L)...", "", G::SignalProcessing, ProcessRule, false, false,
      kFilter},
    C{"actFilter_Hipass", "ハイパス(&H)...", "", G::SignalProcessing, ProcessRule, false, false,
      kFilter},
    C{"actFilter_Preemphasis", "プリエンファシス(&P)...", "", G::SignalProcessing, ProcessRule,
      false, false, kFilter},
    C{"actFilter_Deemphasis", "ディエンファシス(&D)...", "", G::SignalProcessing, ProcessRule,
      false, false, kFilter},
    C{"actSignalGen_InsertPause", "ポーズ(&I)...", "", G::SignalProcessing, Writable, false, false,
      kGenerate},
    C{"actSignalGen_Sin", "サイン波(&S)...", "", G::SignalProcessing, Writable, false, false,
      kGenerate},
    C{"actSignalGen_Rectangular", "方形波(&R)...", "", G::SignalProcessing, Writable, false, false,
      kGenerate},
    C{"actSignalGen_Traiangular", "三角波(&T)...", "", G::SignalProcessing, Writable, false, false,
      kGenerate},
    C{"actSignalGen_Sawwave", "ノコギリ波(&W)...", "", G::SignalProcessing, Writable, false, false,
      kGenerate},
    C{"actSignalGen_Pulse", "パルス(&P)...", "", G::SignalProcessing, Writable, false, false,
      kGenerate},
    C{"actSignalGen_Noise", "ノイズ(&N)...", "", G::SignalProcessing, Writable, false, false,
      kGenerate},

    C{"actAnalysis_NSpectrogram", "狭帯域スペクトログラム", "F11", G::Analysis, SpectrogramRule},
    C{"actAnalysis_WSpectrogram", "広帯域スペクトログラム", "Shift+F11", G::Analysis,
      SpectrogramRule},
    C{"act_PowerAnalyze", "パワー分析", "F6", G::Analysis, OneChannelLoaded},
    C{"actF0_Analyze", "f0分析(&F)", "F12", G::Analysis, OneChannelLoaded},
    C{"actFormant_Analyze", "フォルマント分析", "F8", G::Analysis, OneChannelLoaded, false, false,
      nullptr, true},
    C{"act_FFTAnalyzer", "短時間スペクトル", "F7", G::Analysis, Loaded},
    C{"actSpectroExpand", "スペクトログラムの表示範囲を＋1000Hz", "", G::Analysis,
      SpectroExpandRule, false, true},
    C{"actSpectroCut", "スペクトログラムの表示範囲を－1000Hz", "", G::Analysis, SpectroCutRule},

    C{"actMark_Add", "追加(&A)", "F9", G::Mark, MarksWritable},
    C{"actMark_Delete", "削除(&D)...", "F10", G::Mark, MarkSelected},
    C{"actMark_SelNext", "次のマークまで選択して移動(&N)", "Ctrl+.", G::Mark, MarkSelected, false,
      true},
    C{"actMark_SelPrev", "前のマークまで選択して移動(&P)", "Ctrl+,", G::Mark, MarkSelected},
    C{"actMark_Property", "プロパティ(&R)...", "", G::Mark, MarkSelected},
    C{"actNewLabel", "ラベルの新規入力...", "", G::Mark, NewLabelRule},
    C{"actMark_Lock", "ロック(&L)", "", G::Mark, OneMarkSelected, false, true},
    C{"actMark_JoinSelMarks", "ペアリング(&J)", "", G::Mark, JoinRule},
    C{"actMark_DivideMark", "ペアリングを解除(&D)", "", G::Mark, DivideRule},
    C{"actMark_ColorProperty", "カラーの設定", "", G::Mark, MarksOpen, false, true},
    C{"actMark_FindLabel", "ラベルを検索...", "Ctrl+F", G::Mark, MarkSetShown, false, true},
    C{"actMark_FindNextLabel", "次のラベルを検索", "Ctrl+G", G::Mark, FindNextRule},
    C{"actMark_EditMarkFileInfo", "マークファイル情報(&I)...", "", G::Mark, MarkSetShown, false,
      true},
    C{"actMark_ExportFile", "テキストファイルに書き出す(&E)...", "", G::Mark, ExportRule, false,
      true},
    C{"actMark_ImportFile", "テキストファイルから読み込む(&I)...", "", G::Mark, Loaded},
    C{"actMark_ShowLabelEditor", "ラベル編集エリアの表示", "", G::Mark, Always, true, true},
    C{"actMark_CutByMark", "波形切り出し(&C)....", "", G::Mark, CutByMarkRule, false, true},

    C{"actTool_PlaybackSelArea", "再生(&S)", "F5", G::Tool, PlaySelectionRule},
    C{"actTool_PlaybackAll", "全体再生(&A)", "Shift+F5", G::Tool, PlayAllRule},
    C{"actTool_PlaybackDispArea", "表示範囲を再生(&D)", "", G::Tool, Loaded},
    C{"actTool_PlayStop", "再生停止(&T)", "F8", G::Tool, Playing, false, false, nullptr, true},
    C{"actTool_Record", "録音(&R)...", "", G::Tool, Writable},
    C{"actTool_ToTop", "先頭へジャンプ", "Home", G::Tool, Always, false, true},
    C{"actTool_ToEnd", "最後尾へジャンプ", "End", G::Tool, Always},
    C{"actTool_NextZeroCross", "次のゼロクロスポイントへ移動", "Ctrl+R", G::Tool, ZeroCrossRule},
    C{"actTool_PrevZeroCross", "前のゼロクロスポイントへ移動", "Ctrl+E", G::Tool, ZeroCrossRule},
    C{"actTool_SearchForward", "ブロックサーチ前方検索(&F)", "F3", G::Tool, Loaded, false, true},
    C{"actTool_SearchBackward", "ブロックサーチ後方検索(&B)", "F2", G::Tool, Loaded},
};

}  // namespace

std::span<const EditorCommand> EditorCommands() {
    return kCommands;
}

const EditorCommand* FindEditorCommand(std::string_view name) {
    for (const EditorCommand& command : kCommands) {
        if (name == command.name) {
            return &command;
        }
    }
    return nullptr;
}

bool EditorF8Enabled(const EditorState& state) {
    return F8Rule(state);
}
