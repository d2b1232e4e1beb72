#pragma once

#include "Engine/UiText.h"

// The texts of the mark commands and dialogs, as the editor window shows
// them; kept here with the file formats and the cut they belong to.

// Mark files.
inline constexpr const char* kOpenMarkFileTitle =
    QT_TRANSLATE_NOOP("MarkTexts", "マークファイルを開く");
inline constexpr const char* kSaveMarkFileTitle =
    QT_TRANSLATE_NOOP("MarkTexts", "マークファイルに名前を付けて保存");
inline constexpr const char* kMarkFileFilter = QT_TRANSLATE_NOOP(
    "MarkTexts",
    "マークファイル (*.xk3)|*.xk3|Tessivox 5 マークファイル (*.xk2)|*.xk2|Tessivox 3.5 "
    "マークファイル (*.xmk)|*.xmk");
inline constexpr const char* kMarkFileNotFound = QT_TRANSLATE_NOOP(
    "MarkTexts",
    "マークファイル '%s' "
    "が見つかりません。\nファイル名及びファイルの保存場所が正しいか確認してください。");
inline constexpr const char* kMarkFileNotSaved = QT_TRANSLATE_NOOP(
    "MarkTexts",
    "マークファイル '%s' "
    "は保存出来ませんでした。\nディスクの空き容量又はアクセス権を確認してください。");
inline constexpr const char* kMarkFileReadOnly =
    QT_TRANSLATE_NOOP("MarkTexts", "%s は、読み出し専用のファイルです。");  // 29
inline constexpr const char* kReadOnlyTitleSuffix =
    QT_TRANSLATE_NOOP("MarkTexts", "（読み込み専用）");  // 6
inline constexpr const char* kWarningTitle = QT_TRANSLATE_NOOP("MarkTexts", "警告");
inline constexpr const char* kErrorTitle = QT_TRANSLATE_NOOP("MarkTexts", "エラー");
inline constexpr const char* kOldFormatWarning = QT_TRANSLATE_NOOP(
    "MarkTexts", "古いファイル形式で出力する保存する場合、一部の情報が失われる可能性があります。");
inline constexpr const char* kWriteFailed = QT_TRANSLATE_NOOP(
    "MarkTexts",
    "ファイルの書き込みに失敗しました。\n指定したファイルが書き込み禁止でないか、ディスクに空きがあ"
    "るか"
    "を確認してください。");
inline constexpr const char* kWriteFailedAtLine = QT_TRANSLATE_NOOP(
    "MarkTexts",
    "%d "
    "行目でエラーが発生しました。\n指定したファイルが書き込み禁止でないか、ディスクに空きがあるかを"
    "確認してください。");
inline constexpr const char* kReadFailed = QT_TRANSLATE_NOOP(
    "MarkTexts", "ファイルの読み込みに失敗しました。\nファイルが正しいか確認してください。");
inline constexpr const char* kReadFailedAtLine = QT_TRANSLATE_NOOP(
    "MarkTexts", "%d 行目でエラーが発生しました。\nファイルが正しいか確認してください。");
inline constexpr const char* kUntitledMarks = QT_TRANSLATE_NOOP("MarkTexts", "無題");
inline constexpr const char* kMarkFileInfoTitle =
    QT_TRANSLATE_NOOP("MarkTexts", "マークファイル情報");
inline constexpr const char* kMarkFileInfoPath =
    QT_TRANSLATE_NOOP("MarkTexts", "ファイルパス(&P):");
inline constexpr const char* kMarkFileInfoUnsaved = QT_TRANSLATE_NOOP("MarkTexts", "<未保存>");
inline constexpr const char* kMarkFileInfoComment = QT_TRANSLATE_NOOP("MarkTexts", "コメント(&C):");
inline constexpr const char* kSaveUntitledMarksQuestion = QT_TRANSLATE_NOOP(
    "MarkTexts", "マークファイル '無題' は変更されています。保存しますか？");  // 1002
inline constexpr const char* kSaveMarksQuestion = QT_TRANSLATE_NOOP(
    "MarkTexts", "マークファイル '%s' は変更されています。保存しますか？");  // 1003

// Label exchange.
inline constexpr const char* kImportCommand =
    QT_TRANSLATE_NOOP("MarkTexts", "テキストファイルから読み込む(&I)...");
inline constexpr const char* kExportCommand =
    QT_TRANSLATE_NOOP("MarkTexts", "テキストファイルに書き出す(&E)...");
inline constexpr const char* kLabelFileFilter =
    QT_TRANSLATE_NOOP("MarkTexts",
                      "CSJ 転記テキストファイル(*.trn)|*.trn|HTK "
                      "ラベルファイル(*.lab)|*.lab|テキスト形式マークファイル"
                      "(*.mrk;*.lbl)|*.mrk;*.lbl|すべてのファイル(*.*)|*.*");
inline constexpr const char* kFormatChoiceTitle =
    QT_TRANSLATE_NOOP("MarkTexts", "ファイル形式の選択");
inline constexpr const char* kFormatChoiceText =
    QT_TRANSLATE_NOOP("MarkTexts", "ファイル形式を選択してください。");
inline constexpr const char* kFormatChoices[] = {
    QT_TRANSLATE_NOOP("MarkTexts", "CSJ 転記テキストファイル"),
    QT_TRANSLATE_NOOP("MarkTexts", "HTK ラベルファイル"),
    QT_TRANSLATE_NOOP("MarkTexts", "テキスト形式マークファイル")};
inline constexpr const char* kLabelExportFailed = QT_TRANSLATE_NOOP(
    "MarkTexts",
    "マーク情報をテキスト形式で保存できませんでした。\nディスクの空き容量または、ディスクのアクセス"
    "権"
    "を確認してください。");  // 1007

// Find.
inline constexpr const char* kFindLabelTitle = QT_TRANSLATE_NOOP("MarkTexts", "ラベルの検索");
inline constexpr const char* kFindLabelWord = QT_TRANSLATE_NOOP("MarkTexts", "検索文字列(&S):");
inline constexpr const char* kFindLabelMatchCase =
    QT_TRANSLATE_NOOP("MarkTexts", "大文字/小文字と区別する");
inline constexpr const char* kFindLabelFromHead =
    QT_TRANSLATE_NOOP("MarkTexts", "最初のマークから検索する");
inline constexpr const char* kFindLabelSearch = QT_TRANSLATE_NOOP("MarkTexts", "検索");
inline constexpr const char* kFindLabelCancel = QT_TRANSLATE_NOOP("MarkTexts", "キャンセル");

// Cut by mark.
inline constexpr const char* kCutTitle = QT_TRANSLATE_NOOP("MarkTexts", "波形切り出し");
inline constexpr const char* kCutWayEvery =
    QT_TRANSLATE_NOOP("MarkTexts", "マークを境にすべて切り出し(&C)");
inline constexpr const char* kCutWayPairs =
    QT_TRANSLATE_NOOP("MarkTexts", "隣り合うマークの間を切り出し(&S)");
inline constexpr const char* kCutWayPeriods =
    QT_TRANSLATE_NOOP("MarkTexts", "ペアリングされたマーク部分を切り出し(&P)");
inline constexpr const char* kCutPageHeadings[] = {
    QT_TRANSLATE_NOOP("MarkTexts", "切り出し方法を選択します。"),
    QT_TRANSLATE_NOOP("MarkTexts", "切り出すファイルの設定を行います。"),
    QT_TRANSLATE_NOOP("MarkTexts", "切り出しファイルを出力するフォルダを選択します。"),
    QT_TRANSLATE_NOOP("MarkTexts", "切り出しマージンを設定します。"),
    QT_TRANSLATE_NOOP("MarkTexts", "［実行］をクリックすると切り出しを開始します。")};
inline constexpr const char* kCutBaseName = QT_TRANSLATE_NOOP("MarkTexts", "ベースネーム(&B):");
inline constexpr const char* kCutTypes[] = {QT_TRANSLATE_NOOP("MarkTexts", "&WAVE ファイル"),
                                            QT_TRANSLATE_NOOP("MarkTexts", "&AIFF ファイル"),
                                            QT_TRANSLATE_NOOP("MarkTexts", "A&U ファイル"),
                                            QT_TRANSLATE_NOOP("MarkTexts", "&CSL　ファイル"),
                                            QT_TRANSLATE_NOOP("MarkTexts", "&PCM ファイル")};
inline constexpr const char* kCutExtension = QT_TRANSLATE_NOOP("MarkTexts", "拡張子(&E):");
inline constexpr const char* kCutNeedSpace =
    QT_TRANSLATE_NOOP("MarkTexts", "必要な空きディスク領域:");
inline constexpr const char* kCutFreeSpace = QT_TRANSLATE_NOOP("MarkTexts", "ディスクの空き領域:");
inline constexpr const char* kCutUnknownSpace = QT_TRANSLATE_NOOP("MarkTexts", "不明");
inline constexpr const char* kCutMargin = QT_TRANSLATE_NOOP("MarkTexts", "切り出しマージン:");
inline constexpr const char* kCutMarginUnit = QT_TRANSLATE_NOOP("MarkTexts", "ミリ秒");
inline constexpr const char* kCutNext = QT_TRANSLATE_NOOP("MarkTexts", "次へ(&N) >");
inline constexpr const char* kCutPrevious = QT_TRANSLATE_NOOP("MarkTexts", "< 前へ(&B)");
inline constexpr const char* kCutCancel = QT_TRANSLATE_NOOP("MarkTexts", "ｷｬﾝｾﾙ");
inline constexpr const char* kCutRun = QT_TRANSLATE_NOOP("MarkTexts", "実行(&N)");
inline constexpr const char* kCutChangeFolder = QT_TRANSLATE_NOOP("MarkTexts", "変更(&R)...");
inline constexpr const char* kCutFolderBrowserTitle =
    QT_TRANSLATE_NOOP("MarkTexts", "ディレクトリを選択して下さい。");
inline constexpr const char* kCutOverwriteQuestion = QT_TRANSLATE_NOOP(
    "MarkTexts",
    "現在設定されている出力先ディレクトリには作成するファイルと同名のファイルが存在します。\nこの設"
    "定"
    "で処理を実行すると同名のファイルを上書きします。\n\n出力先ディレクトリを変更しますか？");
inline constexpr const char* kCutFolderOverwriteQuestion = QT_TRANSLATE_NOOP(
    "MarkTexts",
    "指定された出力フォルダには、作成ファイルと同名のファイルが存在します。\nこの設定で処理を実行す"
    "る"
    "とファイルを上書きします。\n出力フォルダを変更し直しますか？");  // 1032
inline constexpr const char* kCutNameTooLong =
    QT_TRANSLATE_NOOP("MarkTexts",
                      "最大文字数を超えました。\nファイル名とフォルダ名の合計文字数は %d "
                      "文字以下でなければいけません。");  // 1031
inline constexpr const char* kCutProgress =
    QT_TRANSLATE_NOOP("MarkTexts", "波形の切り出し...");  // 1029
inline constexpr const char* kCutProgressFile =
    QT_TRANSLATE_NOOP("MarkTexts", "マークの切り出し中...(%s)");
inline constexpr const char* kCutFailed = QT_TRANSLATE_NOOP(
    "MarkTexts",
    "波形ファイルの切り出し作業に失敗しました。ディスクの空き容量またはアクセス権を確認してください"
    "。");  // 1030
inline constexpr const char* kCutWayNames[] = {
    QT_TRANSLATE_NOOP("MarkTexts", "マークを境にすべて切り出し"),    // 1037
    QT_TRANSLATE_NOOP("MarkTexts", "隣り合うマークの間を切り出し"),  // 1038
    QT_TRANSLATE_NOOP("MarkTexts", "ペアリングされたマーク部分を切り出し")};
inline constexpr const char* kCutSummary =
    QT_TRANSLATE_NOOP("MarkTexts",
                      "切り出し方法:\t%s\nベースネーム:\t%s\nファイルフォーマット:\t%s "
                      "(拡張子:%s)\n出力先のフォルダ:\t%"
                      "s\n必要な空きディスク容量:\t%s\nディスクの空き容量:\t%s\n");  // 1062

// Mark property, label menu and label input.
inline constexpr const char* kMarkPropertyTitle =
    QT_TRANSLATE_NOOP("MarkTexts", "マークのプロパティ");
inline constexpr const char* kOneMarkCaption =
    QT_TRANSLATE_NOOP("MarkTexts", "%.3f 秒 (%d ﾎﾟｲﾝﾄ) のマーク");
inline constexpr const char* kManyMarksCaption = QT_TRANSLATE_NOOP("MarkTexts", "%d 個のマーク");
inline constexpr const char* kPositionUnits[] = {QT_TRANSLATE_NOOP("MarkTexts", "秒"),
                                                 QT_TRANSLATE_NOOP("MarkTexts", "ポイント")};
inline constexpr const char* kMarkPositionTaken = QT_TRANSLATE_NOOP(
    "MarkTexts",
    "指定された位置には、すでに他のマークが存在します。\n位置を設定しなおしてください。");  // 1022
inline constexpr const char* kMarkPositionInvalid =
    QT_TRANSLATE_NOOP("MarkTexts", "位置には 0 以上の数値を入力してください。");
inline constexpr const char* kMarkPropertyPosition = QT_TRANSLATE_NOOP("MarkTexts", "位置(&P):");
inline constexpr const char* kMarkPropertyLabel = QT_TRANSLATE_NOOP("MarkTexts", "ラベル(&L):");
inline constexpr const char* kMarkPropertyColor = QT_TRANSLATE_NOOP("MarkTexts", "色:");
inline constexpr const char* kMarkPropertyLock = QT_TRANSLATE_NOOP("MarkTexts", "移動ロック(&K)");
inline constexpr const char* kLabelInputTitle = QT_TRANSLATE_NOOP("MarkTexts", "ラベルの入力");
inline constexpr const char* kLabelInputCommand =
    QT_TRANSLATE_NOOP("MarkTexts", "ラベルの新規入力...");
inline constexpr const char* kLabelTooLong =
    QT_TRANSLATE_NOOP("MarkTexts", "ラベルには、%d 文字以上入力できません。");  // 1028
// Labels typed in the input box are held to what the old releases stored:
// 32 bytes in the Japanese code page.
inline constexpr int kLabelInputMaxBytes = 32;
