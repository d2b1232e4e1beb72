#pragma once

#include <QCoreApplication>
#include <QString>

// The texts of the application windows' messages, with the numbers they
// carry in the message table where they have one. They are shown exactly as
// written here, including their long-standing wording.
namespace Msg {
inline constexpr const char* kAppTitle = "Tessivox";
inline constexpr const char* kFileNotFoundSuffix =
    QT_TRANSLATE_NOOP("Msg", "\nファイルを見つけることができせん。");
inline constexpr const char* k1002 =
    QT_TRANSLATE_NOOP("Msg", "マークファイル '無題' は変更されています。保存しますか？");
inline constexpr const char* k1003 =
    QT_TRANSLATE_NOOP("Msg", "マークファイル '%1' は変更されています。保存しますか？");
inline constexpr const char* k1004 =
    QT_TRANSLATE_NOOP("Msg", "波形ファイル '無題' は変更されています。保存しますか？");
inline constexpr const char* k1005 =
    QT_TRANSLATE_NOOP("Msg", "波形ファイル '%1' は変更されています。保存しますか？");
inline constexpr const char* k1008 = QT_TRANSLATE_NOOP(
    "Msg",
    "'%1' "
    "は開いています。\n二重に開くとこれまでの変更内容が破棄されますが、開いてよろしいですか？");
inline constexpr const char* k1009 = QT_TRANSLATE_NOOP(
    "Msg",
    "この PC "
    "では、特定の周波数の波形ファイルが正常に再生されない可能性があるので、承知の上で作業を行ってく"
    "ださい。");
inline constexpr const char* k1010 = QT_TRANSLATE_NOOP(
    "Msg",
    "この PC "
    "では、特定の周波数の録音が正しく行えない可能性があるので、承知の上で作業を行ってください。");
inline constexpr const char* k1011 = QT_TRANSLATE_NOOP(
    "Msg",
    "波形ファイル %1' "
    "が見つかりません。\nファイル名およびファイルの保存場所が正しいか確認してください。");
inline constexpr const char* kLoadFailed =
    QT_TRANSLATE_NOOP("Msg", "ファイルの読み込みに失敗しました。");
inline constexpr const char* kUntitled = QT_TRANSLATE_NOOP("Msg", "無題 %1");
inline constexpr const char* kReadOnlySuffix = QT_TRANSLATE_NOOP("Msg", "（読み取り専用）");
inline constexpr const char* kCancelHint = QT_TRANSLATE_NOOP("Msg", "Escキーでキャンセル");
inline constexpr const char* kStartPos = QT_TRANSLATE_NOOP("Msg", "開始位置 : %1秒");
inline constexpr const char* kSelSize = QT_TRANSLATE_NOOP("Msg", "選択サイズ : %1秒");
inline constexpr const char* kOffset = QT_TRANSLATE_NOOP("Msg", "オフセット : %1秒");
inline constexpr const char* kSamplingRate = "%1Hz";

// A text of the table in the user's language.
inline QString Tr(const char* text) {
    return QCoreApplication::translate("Msg", text);
}
}  // namespace Msg
