#pragma once

#include <string>

#include "Engine/Analysis/FZeroPlotObject.h"
#include "Engine/UiText.h"

class Wave;

// The texts of the F0 page's commands and of its file dialogs and
// questions, as the editor shows them.
namespace FZeroTexts {
inline constexpr char kAnalyze[] = QT_TRANSLATE_NOOP("FZeroTexts", "f0分析(&F)");  // F12
inline constexpr char kRecalculate[] = QT_TRANSLATE_NOOP("FZeroTexts", "f0値を再計算(&R)");
inline constexpr char kSetVoiced[] = QT_TRANSLATE_NOOP("FZeroTexts", "有声に修正［赤］(&V)");
inline constexpr char kSetUnvoiced[] = QT_TRANSLATE_NOOP("FZeroTexts", "無声に修正［青］(&U)");
inline constexpr char kSetInvisible[] = QT_TRANSLATE_NOOP("FZeroTexts", "f0が見えない［緑］(&I)");
inline constexpr char kSetOneBand[] = QT_TRANSLATE_NOOP("FZeroTexts", "帯が１本のみ［ピンク］(&O)");
inline constexpr char kSetUnknown[] = QT_TRANSLATE_NOOP("FZeroTexts", "不明［黄］(&X)");
inline constexpr char kClear[] = QT_TRANSLATE_NOOP("FZeroTexts", "f0分析結果のクリア(&D)");
inline constexpr char kClearQuestion[] =
    QT_TRANSLATE_NOOP("FZeroTexts", "f0分析結果をクリアしますか？");  // string 9008

inline constexpr char kImport[] = QT_TRANSLATE_NOOP("FZeroTexts", "f0分析結果のインポート(&T)...");
inline constexpr char kExport[] = QT_TRANSLATE_NOOP("FZeroTexts", "f0分析結果のエクスポート(&F)");
inline constexpr char kExportAs[] =
    QT_TRANSLATE_NOOP("FZeroTexts", "f0分析結果のエクスポート(&F)...");
inline constexpr char kCloseFile[] = QT_TRANSLATE_NOOP("FZeroTexts", "F0値ファイルを閉じる(&Q)");
inline constexpr char kOpenTitle[] = QT_TRANSLATE_NOOP("FZeroTexts", "F0ファイルを開く");
inline constexpr char kSaveTitle[] =
    QT_TRANSLATE_NOOP("FZeroTexts", "F0ファイルに名前を付けて保存");
// Filter index 0 is the text file, 1 the binary file.
inline constexpr char kFileFilter[] =
    QT_TRANSLATE_NOOP("FZeroTexts", "テキスト形式(*.txt)|*.txt|F0ファイル(*.xf0)|*.xf0");
inline constexpr char kOpenDefaultExtension[] = "txt";
inline constexpr char kReadOnly[] =
    QT_TRANSLATE_NOOP("FZeroTexts", "%s は、読み出し専用のファイルです。");  // string 29
inline constexpr char kCloseNamed[] =
    QT_TRANSLATE_NOOP("FZeroTexts", "F0値ファイル '%s' は変更されています。保存しますか？");
inline constexpr char kCloseUnnamed[] =
    QT_TRANSLATE_NOOP("FZeroTexts", "F0値ファイルは変更されています。保存しますか？");
}  // namespace FZeroTexts

// The dialogs and message boxes the F0 file commands need; the editor
// implements it over its file dialogs and message service, tests script it.
class FZeroFilePrompter {
public:
    enum class Answer { Yes, No, Cancel };
    static constexpr int kTextFilter = 0;
    static constexpr int kBinaryFilter = 1;

    virtual ~FZeroFilePrompter() = default;
    // An open dialog; false when cancelled. `filterIndex` is the filter
    // chosen (0 text, 1 binary).
    virtual bool AskOpenPath(const std::string& title, const std::string& filter,
                             const std::string& defaultExtension, std::string& path,
                             int& filterIndex) = 0;
    // A save dialog proposing `path`; with a filter, `filterIndex` comes in
    // as the type selected first and goes out as the type chosen (switching
    // it switches the default extension between .txt and .xf0). False when
    // cancelled.
    virtual bool AskSavePath(const std::string& title, const std::string& filter, std::string& path,
                             int& filterIndex) = 0;
    virtual void Inform(const std::string& text) = 0;
    virtual void ShowError(const std::string& text) = 0;
    virtual Answer AskYesNoCancel(const std::string& text) = 0;
};

enum class FZeroExportResult { NothingToDo, Written, NotWritten };

// `text` with its "%s" replaced by `value`.
std::string FZeroMessage(const std::string& text, const std::string& value);

// Import: the dialog's filter picks the reader whatever the extension. On
// success a stereo sound's channel selection follows the track shown (left
// for channel 0, right for 1) and the layout is checked. A load that fails
// shows its reason. True when a file was loaded.
bool ImportFZeroFile(FZeroPlotObject& track, Wave& wave, FZeroFilePrompter& prompter);

// Export: writes a modified track to its own file, in the type it was
// loaded or last saved as (binary for a track never saved), asking for a
// name (the sound's, with ".xf0") when it has none. A read-only track is
// not written.
FZeroExportResult ExportFZeroFile(FZeroPlotObject& track, const std::string& soundFileName,
                                  FZeroFilePrompter& prompter);

// Export as: a save dialog with both types, text selected first, proposing
// the track's name (or the sound's) without its extension; the extension
// of the chosen path is made that of the type.
FZeroExportResult ExportFZeroFileAs(FZeroPlotObject& track, const std::string& soundFileName,
                                    FZeroFilePrompter& prompter);

// Close: asks about a modified track (Yes exports first and closes only
// when the export wrote the file; Cancel keeps it). True when the track may
// be destroyed.
bool CloseFZeroFile(FZeroPlotObject& track, const std::string& soundFileName,
                    FZeroFilePrompter& prompter);
