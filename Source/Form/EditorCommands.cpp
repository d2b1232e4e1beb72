#include "Form/EditorCommands.h"

#include <QtGlobal>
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

constexpr const char* kWindow = QT_TRANSLATE_NOOP("EditorCommands", "時間窓(&W)");
constexpr const char* kArithmetic = QT_TRANSLATE_NOOP("EditorCommands", "四則演算(&R)");
constexpr const char* kFilter = QT_TRANSLATE_NOOP("EditorCommands", "フィルタ(&F)");
constexpr const char* kGenerate = QT_TRANSLATE_NOOP("EditorCommands", "信号生成(&G)");

constexpr std::array kCommands = {
    C{"actFile_CloseFile", QT_TRANSLATE_NOOP("EditorCommands", "波形ファイルを閉じる(&W)"),
      "Ctrl+W", G::File, Always},
    C{"actCloseAll", QT_TRANSLATE_NOOP("EditorCommands", "すべてを閉じる(&C)"), "", G::File,
      Always},
    C{"actFile_SaveFile", QT_TRANSLATE_NOOP("EditorCommands", "波形ファイルの上書き保存(&S)"),
      "Ctrl+S", G::File, SaveRule, false, true},
    C{"actFile_SaveAsFile", QT_TRANSLATE_NOOP("EditorCommands", "波形ファイルを別名で保存(&A)..."),
      "Ctrl+Shift+S", G::File, Loaded},
    C{"actFile_SaveSelection", QT_TRANSLATE_NOOP("EditorCommands", "選択範囲を保存(&E)..."), "",
      G::File, LoadedSelection},
    C{"actFile_NewMarkFile", QT_TRANSLATE_NOOP("EditorCommands", "新規マークファイル(&M)"), "Alt+N",
      G::File, Loaded, false, true},
    C{"actFile_OpenMarkFile", QT_TRANSLATE_NOOP("EditorCommands", "マークファイルを開く(&K)..."),
      "Alt+O", G::File, Loaded},
    C{"actFile_CloseMarkFile", QT_TRANSLATE_NOOP("EditorCommands", "マークファイルを閉じる(&C)"),
      "", G::File, MarksOpen},
    C{"actFile_SaveMarkFile", QT_TRANSLATE_NOOP("EditorCommands", "マークファイルの上書き保存(&R)"),
      "Alt+S", G::File, SaveMarksRule},
    C{"actFile_SaveAsMarkFile",
      QT_TRANSLATE_NOOP("EditorCommands", "マークファイルを別名で保存(&E)..."), "", G::File,
      MarksOpen},
    C{"actFile_PageSetup", QT_TRANSLATE_NOOP("EditorCommands", "ページ設定(&U)..."), "", G::File,
      Loaded, false, true},
    C{"actFile_PagePrint", QT_TRANSLATE_NOOP("EditorCommands", "印刷(&P)"), "Ctrl+P", G::File,
      Loaded},
    C{"actFile_PrintEx", QT_TRANSLATE_NOOP("EditorCommands", "高機能印刷(&H)..."), "", G::File,
      Always},
    C{"actFile_GraphExport",
      QT_TRANSLATE_NOOP("EditorCommands", "印刷用イメージファイルを出力(&G)..."), "", G::File,
      Always},
    C{"actFile_OpenF0File", QT_TRANSLATE_NOOP("EditorCommands", "f0分析結果のインポート(&T)..."),
      "", G::File, F0ImportRule, false, true},
    C{"actFile_CloseF0File", QT_TRANSLATE_NOOP("EditorCommands", "F0値ファイルを閉じる(&Q)"), "",
      G::File, F0CloseRule},
    C{"actFile_SaveF0File", QT_TRANSLATE_NOOP("EditorCommands", "f0分析結果のエクスポート(&F)"), "",
      G::File, F0ExportRule},
    C{"actFile_SaveAsF0File",
      QT_TRANSLATE_NOOP("EditorCommands", "f0分析結果のエクスポート(&F)..."), "", G::File,
      F0ExportRule},
    C{"actFile_LoadFormant",
      QT_TRANSLATE_NOOP("EditorCommands", "フォルマント分析結果のインポート..."), "", G::File,
      FormantImportRule},

    C{"actEdit_Undo", QT_TRANSLATE_NOOP("EditorCommands", "元に戻す(&U)"), "Ctrl+Z", G::Edit,
      UndoRule},
    C{"actEdit_Cut", QT_TRANSLATE_NOOP("EditorCommands", "切り取り(&T)"), "Ctrl+X", G::Edit,
      CutRule, false, true},
    C{"actEdit_Copy", QT_TRANSLATE_NOOP("EditorCommands", "コピー(&C)"), "Ctrl+C", G::Edit,
      CopyRule},
    C{"actEdit_Paste", QT_TRANSLATE_NOOP("EditorCommands", "貼り付け(&P)"), "Ctrl+V", G::Edit,
      PasteRule},
    C{"actEdit_Del", QT_TRANSLATE_NOOP("EditorCommands", "削除(&D)"), "Del", G::Edit, DeleteRule},
    C{"actEdit_SelectAll", QT_TRANSLATE_NOOP("EditorCommands", "すべて選択(&L)"), "Ctrl+A", G::Edit,
      Loaded, false, true},
    C{"actView_SelectDisplayArea", QT_TRANSLATE_NOOP("EditorCommands", "表示範囲を選択(&A)"),
      "Ctrl+Shift+A", G::Edit, Loaded},
    C{"actEdit_SelectSize", QT_TRANSLATE_NOOP("EditorCommands", "選択サイズ(&S)..."), "", G::Edit,
      Loaded},

    C{"actView_ZoomIn", QT_TRANSLATE_NOOP("EditorCommands", "拡大(&I)"), "Alt+Z", G::View, Loaded},
    C{"actView_ZoomOut", QT_TRANSLATE_NOOP("EditorCommands", "縮小(&O)"), "Alt+Shift+Z", G::View,
      Loaded},
    C{"actView_DisplayAll", QT_TRANSLATE_NOOP("EditorCommands", "全体表示(&A)"), "Ctrl+L", G::View,
      Loaded},
    C{"actView_DisplaySize", QT_TRANSLATE_NOOP("EditorCommands", "表示サイズ(&D)..."), "Ctrl+D",
      G::View, Loaded},
    C{"actView_PanLeft", QT_TRANSLATE_NOOP("EditorCommands", "左チャンネル(&1)"), "Ctrl+1", G::View,
      Stereo, true, true},
    C{"actView_PanRight", QT_TRANSLATE_NOOP("EditorCommands", "右チャンネル(&2)"), "Ctrl+2",
      G::View, Stereo, true},
    C{"actView_PanCommon", QT_TRANSLATE_NOOP("EditorCommands", "両チャンネル(&3)"), "Ctrl+3",
      G::View, Stereo, true},
    C{"actView_SpectrogramPanel", QT_TRANSLATE_NOOP("EditorCommands", "分析パネル(&S)"), "",
      G::View, Always, true, true},
    C{"actView_VSpectrum", QT_TRANSLATE_NOOP("EditorCommands", "分析パネル 短時間スペクトル(&V)"),
      "", G::View, Never, true},
    C{"actView_BasicToolbar", QT_TRANSLATE_NOOP("EditorCommands", "標準(&B)"), "", G::View, Always,
      true, true},
    C{"actView_MarkToolbar", QT_TRANSLATE_NOOP("EditorCommands", "マーク(&M)"), "", G::View, Always,
      true},

    C{"actEdit_Resampling", QT_TRANSLATE_NOOP("EditorCommands", "サンプリングレートの変換(&R)..."),
      "", G::SignalProcessing, LoadedWritable},
    C{"actTimeWndFunc_FadeIn", QT_TRANSLATE_NOOP("EditorCommands", "フェードイン(&I)"), "",
      G::SignalProcessing, ProcessRule, false, false, kWindow},
    C{"actTimeWndFunc_FadeOut", QT_TRANSLATE_NOOP("EditorCommands", "フェードアウト(&O)"), "",
      G::SignalProcessing, ProcessRule, false, false, kWindow},
    C{"actTimeWndFunc_Taper", QT_TRANSLATE_NOOP("EditorCommands", "テーパー(&T)..."), "",
      G::SignalProcessing, ProcessRule, false, false, kWindow},
    C{"actForRulesFunc_Add", QT_TRANSLATE_NOOP("EditorCommands", "加算(&A)..."), "",
      G::SignalProcessing, ProcessRule, false, false, kArithmetic},
    C{"actForRulesFunc_Sub", QT_TRANSLATE_NOOP("EditorCommands", "減算(&S)..."), "",
      G::SignalProcessing, ProcessRule, false, false, kArithmetic},
    C{"actForRulesFunc_Mul", QT_TRANSLATE_NOOP("EditorCommands", "乗算(&M)..."), "",
      G::SignalProcessing, ProcessRule, false, false, kArithmetic},
    C{"actForRulesFunc_Div", QT_TRANSLATE_NOOP("EditorCommands", "除算(&D)..."), "",
      G::SignalProcessing, ProcessRule, false, false, kArithmetic},
    C{"actSignalProc_TimeReverse", QT_TRANSLATE_NOOP("EditorCommands", "リバース(&R)"), "",
      G::SignalProcessing, ProcessRule, false, true},
    C{"actSignalProc_Silence", QT_TRANSLATE_NOOP("EditorCommands", "無音化(&S)"), "",
      G::SignalProcessing, ProcessRule},
    C{"actSignalProc_AmpNormalize", QT_TRANSLATE_NOOP("EditorCommands", "ノーマライズ(&N)..."), "",
      G::SignalProcessing, ProcessRule},
    C{"actFilter_Rectify", QT_TRANSLATE_NOOP("EditorCommands", "半波整流(&R)"), "",
      G::SignalProcessing, ProcessRule, false, false, kFilter},
    C{"actFilter_MovingAverage", QT_TRANSLATE_NOOP("EditorCommands", "移動平均(&M)..."), "",
      G::SignalProcessing, ProcessRule, false, false, kFilter},
    C{"actFilter_Lowpass", QT_TRANSLATE_NOOP("EditorCommands", "ローパス(&L)..."), "",
      G::SignalProcessing, ProcessRule, false, false, kFilter},
    C{"actFilter_Hipass", QT_TRANSLATE_NOOP("EditorCommands", "ハイパス(&H)..."), "",
      G::SignalProcessing, ProcessRule, false, false, kFilter},
    C{"actFilter_Preemphasis", QT_TRANSLATE_NOOP("EditorCommands", "プリエンファシス(&P)..."), "",
      G::SignalProcessing, ProcessRule, false, false, kFilter},
    C{"actFilter_Deemphasis", QT_TRANSLATE_NOOP("EditorCommands", "ディエンファシス(&D)..."), "",
      G::SignalProcessing, ProcessRule, false, false, kFilter},
    C{"actSignalGen_InsertPause", QT_TRANSLATE_NOOP("EditorCommands", "ポーズ(&I)..."), "",
      G::SignalProcessing, Writable, false, false, kGenerate},
    C{"actSignalGen_Sin", QT_TRANSLATE_NOOP("EditorCommands", "サイン波(&S)..."), "",
      G::SignalProcessing, Writable, false, false, kGenerate},
    C{"actSignalGen_Rectangular", QT_TRANSLATE_NOOP("EditorCommands", "方形波(&R)..."), "",
      G::SignalProcessing, Writable, false, false, kGenerate},
    C{"actSignalGen_Traiangular", QT_TRANSLATE_NOOP("EditorCommands", "三角波(&T)..."), "",
      G::SignalProcessing, Writable, false, false, kGenerate},
    C{"actSignalGen_Sawwave", QT_TRANSLATE_NOOP("EditorCommands", "ノコギリ波(&W)..."), "",
      G::SignalProcessing, Writable, false, false, kGenerate},
    C{"actSignalGen_Pulse", QT_TRANSLATE_NOOP("EditorCommands", "パルス(&P)..."), "",
      G::SignalProcessing, Writable, false, false, kGenerate},
    C{"actSignalGen_Noise", QT_TRANSLATE_NOOP("EditorCommands", "ノイズ(&N)..."), "",
      G::SignalProcessing, Writable, false, false, kGenerate},

    C{"actAnalysis_NSpectrogram", QT_TRANSLATE_NOOP("EditorCommands", "狭帯域スペクトログラム"),
      "F11", G::Analysis, SpectrogramRule},
    C{"actAnalysis_WSpectrogram", QT_TRANSLATE_NOOP("EditorCommands", "広帯域スペクトログラム"),
      "Shift+F11", G::Analysis, SpectrogramRule},
    C{"act_PowerAnalyze", QT_TRANSLATE_NOOP("EditorCommands", "パワー分析"), "F6", G::Analysis,
      OneChannelLoaded},
    C{"actF0_Analyze", QT_TRANSLATE_NOOP("EditorCommands", "f0分析(&F)"), "F12", G::Analysis,
      OneChannelLoaded},
    C{"actFormant_Analyze", QT_TRANSLATE_NOOP("EditorCommands", "フォルマント分析"), "F8",
      G::Analysis, OneChannelLoaded, false, false, nullptr, true},
    C{"act_FFTAnalyzer", QT_TRANSLATE_NOOP("EditorCommands", "短時間スペクトル"), "F7", G::Analysis,
      Loaded},
    C{"actSpectroExpand",
      QT_TRANSLATE_NOOP("EditorCommands", "スペクトログラムの表示範囲を＋1000Hz"), "", G::Analysis,
      SpectroExpandRule, false, true},
    C{"actSpectroCut", QT_TRANSLATE_NOOP("EditorCommands", "スペクトログラムの表示範囲を－1000Hz"),
      "", G::Analysis, SpectroCutRule},

    C{"actMark_Add", QT_TRANSLATE_NOOP("EditorCommands", "追加(&A)"), "F9", G::Mark, MarksWritable},
    C{"actMark_Delete", QT_TRANSLATE_NOOP("EditorCommands", "削除(&D)..."), "F10", G::Mark,
      MarkSelected},
    C{"actMark_SelNext", QT_TRANSLATE_NOOP("EditorCommands", "次のマークまで選択して移動(&N)"),
      "Ctrl+.", G::Mark, MarkSelected, false, true},
    C{"actMark_SelPrev", QT_TRANSLATE_NOOP("EditorCommands", "前のマークまで選択して移動(&P)"),
      "Ctrl+,", G::Mark, MarkSelected},
    C{"actMark_Property", QT_TRANSLATE_NOOP("EditorCommands", "プロパティ(&R)..."), "", G::Mark,
      MarkSelected},
    C{"actNewLabel", QT_TRANSLATE_NOOP("EditorCommands", "ラベルの新規入力..."), "", G::Mark,
      NewLabelRule},
    C{"actMark_Lock", QT_TRANSLATE_NOOP("EditorCommands", "ロック(&L)"), "", G::Mark,
      OneMarkSelected, false, true},
    C{"actMark_JoinSelMarks", QT_TRANSLATE_NOOP("EditorCommands", "ペアリング(&J)"), "", G::Mark,
      JoinRule},
    C{"actMark_DivideMark", QT_TRANSLATE_NOOP("EditorCommands", "ペアリングを解除(&D)"), "",
      G::Mark, DivideRule},
    C{"actMark_ColorProperty", QT_TRANSLATE_NOOP("EditorCommands", "カラーの設定"), "", G::Mark,
      MarksOpen, false, true},
    C{"actMark_FindLabel", QT_TRANSLATE_NOOP("EditorCommands", "ラベルを検索..."), "Ctrl+F",
      G::Mark, MarkSetShown, false, true},
    C{"actMark_FindNextLabel", QT_TRANSLATE_NOOP("EditorCommands", "次のラベルを検索"), "Ctrl+G",
      G::Mark, FindNextRule},
    C{"actMark_EditMarkFileInfo", QT_TRANSLATE_NOOP("EditorCommands", "マークファイル情報(&I)..."),
      "", G::Mark, MarkSetShown, false, true},
    C{"actMark_ExportFile",
      QT_TRANSLATE_NOOP("EditorCommands", "テキストファイルに書き出す(&E)..."), "", G::Mark,
      ExportRule, false, true},
    C{"actMark_ImportFile",
      QT_TRANSLATE_NOOP("EditorCommands", "テキストファイルから読み込む(&I)..."), "", G::Mark,
      Loaded},
    C{"actMark_ShowLabelEditor", QT_TRANSLATE_NOOP("EditorCommands", "ラベル編集エリアの表示"), "",
      G::Mark, Always, true, true},
    C{"actMark_CutByMark", QT_TRANSLATE_NOOP("EditorCommands", "波形切り出し(&C)...."), "", G::Mark,
      CutByMarkRule, false, true},

    C{"actTool_PlaybackSelArea", QT_TRANSLATE_NOOP("EditorCommands", "再生(&S)"), "F5", G::Tool,
      PlaySelectionRule},
    C{"actTool_PlaybackAll", QT_TRANSLATE_NOOP("EditorCommands", "全体再生(&A)"), "Shift+F5",
      G::Tool, PlayAllRule},
    C{"actTool_PlaybackDispArea", QT_TRANSLATE_NOOP("EditorCommands", "表示範囲を再生(&D)"), "",
      G::Tool, Loaded},
    C{"actTool_PlayStop", QT_TRANSLATE_NOOP("EditorCommands", "再生停止(&T)"), "F8", G::Tool,
      Playing, false, false, nullptr, true},
    C{"actTool_Record", QT_TRANSLATE_NOOP("EditorCommands", "録音(&R)..."), "", G::Tool, Writable},
    C{"actTool_ToTop", QT_TRANSLATE_NOOP("EditorCommands", "先頭へジャンプ"), "Home", G::Tool,
      Always, false, true},
    C{"actTool_ToEnd", QT_TRANSLATE_NOOP("EditorCommands", "最後尾へジャンプ"), "End", G::Tool,
      Always},
    C{"actTool_NextZeroCross", QT_TRANSLATE_NOOP("EditorCommands", "次のゼロクロスポイントへ移動"),
      "Ctrl+R", G::Tool, ZeroCrossRule},
    C{"actTool_PrevZeroCross", QT_TRANSLATE_NOOP("EditorCommands", "前のゼロクロスポイントへ移動"),
      "Ctrl+E", G::Tool, ZeroCrossRule},
    C{"actTool_SearchForward", QT_TRANSLATE_NOOP("EditorCommands", "ブロックサーチ前方検索(&F)"),
      "F3", G::Tool, Loaded, false, true},
    C{"actTool_SearchBackward", QT_TRANSLATE_NOOP("EditorCommands", "ブロックサーチ後方検索(&B)"),
      "F2", G::Tool, Loaded},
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
