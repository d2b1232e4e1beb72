#include "Form/EditorCommands.h"

#include <array>

namespace {

bool Always(const EditorState&) {
    return true;
}
// Commands whose work is not in the window yet stay disabled.
bool Later(const EditorState&) {
    return false;
}
bool Loaded(const EditorState& s) {
    return s.loaded;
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

using G = MenuGroup;

constexpr std::array kCommands = {
    EditorCommand{"actFile_CloseFile", "波形ファイルを閉じる(&W)", "Ctrl+W", G::File, Always},
    EditorCommand{"actFile_SaveFile", "波形ファイルの上書き保存(&S)", "Ctrl+S", G::File, Later},
    EditorCommand{"actFile_SaveAsFile", "波形ファイルを別名で保存(&A)...", "Ctrl+Shift+S", G::File,
                  Later},
    EditorCommand{"actFile_NewMarkFile", "新規マークファイル(&M)", "Alt+N", G::File, Later},
    EditorCommand{"actFile_OpenMarkFile", "マークファイルを開く(&K)...", "Alt+O", G::File, Later},
    EditorCommand{"actFile_SaveMarkFile", "マークファイルの上書き保存(&R)", "Alt+S", G::File,
                  Later},

    EditorCommand{"actEdit_SelectAll", "すべて選択(&L)", "Ctrl+A", G::Edit, Loaded},
    EditorCommand{"actView_SelectDisplayArea", "表示範囲を選択(&A)", "Ctrl+Shift+A", G::Edit,
                  Loaded},
    EditorCommand{"actEdit_SelectSize", "選択サイズ(&S)...", "", G::Edit, Loaded},

    EditorCommand{"actView_ZoomIn", "拡大(&I)", "Alt+Z", G::View, Loaded},
    EditorCommand{"actView_ZoomOut", "縮小(&O)", "Alt+Shift+Z", G::View, Loaded},
    EditorCommand{"actView_DisplayAll", "全体表示(&A)", "Ctrl+L", G::View, Loaded},
    EditorCommand{"actView_DisplaySize", "表示サイズ(&D)...", "Ctrl+D", G::View, Loaded},
    EditorCommand{"actView_PanLeft", "左チャンネル(&1)", "Ctrl+1", G::View, Later, true, true},
    EditorCommand{"actView_PanRight", "右チャンネル(&2)", "Ctrl+2", G::View, Later, true},
    EditorCommand{"actView_PanCommon", "両チャンネル(&3)", "Ctrl+3", G::View, Later, true},

    EditorCommand{"actAnalysis_NSpectrogram", "狭帯域スペクトログラム", "F11", G::Analysis, Later},
    EditorCommand{"actAnalysis_WSpectrogram", "広帯域スペクトログラム", "Shift+F11", G::Analysis,
                  Later},
    EditorCommand{"act_PowerAnalyze", "パワー分析", "F6", G::Analysis, Later},
    EditorCommand{"actF0_Analyze", "f0分析(&F)", "F12", G::Analysis, Later},
    // F8 belongs to stopping playback while it runs; the formant command
    // takes it over in the editor's own key handling, later.
    EditorCommand{"actFormant_Analyze", "フォルマント分析", "", G::Analysis, Later},
    EditorCommand{"act_FFTAnalyzer", "短時間スペクトル", "F7", G::Analysis, Later},
    EditorCommand{"actSpectroExpand", "スペクトログラムの表示範囲を＋1000Hz", "", G::Analysis,
                  Later, false, true},
    EditorCommand{"actSpectroCut", "スペクトログラムの表示範囲を－1000Hz", "", G::Analysis, Later},

    EditorCommand{"actTool_PlaybackSelArea", "再生(&S)", "F5", G::Tool, PlaySelectionRule},
    EditorCommand{"actTool_PlaybackAll", "全体再生(&A)", "Shift+F5", G::Tool, PlayAllRule},
    EditorCommand{"actTool_PlaybackDispArea", "表示範囲を再生(&D)", "", G::Tool, Loaded},
    EditorCommand{"actTool_PlayStop", "再生停止(&T)", "F8", G::Tool, Playing},
    EditorCommand{"actTool_Record", "録音(&R)...", "", G::Tool, Later},
    EditorCommand{"actTool_ToTop", "先頭へジャンプ", "Home", G::Tool, Always, false, true},
    EditorCommand{"actTool_ToEnd", "最後尾へジャンプ", "End", G::Tool, Always},
    EditorCommand{"actTool_NextZeroCross", "次のゼロクロスポイントへ移動", "Ctrl+R", G::Tool,
                  Always},
    EditorCommand{"actTool_PrevZeroCross", "前のゼロクロスポイントへ移動", "Ctrl+E", G::Tool,
                  Always},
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
