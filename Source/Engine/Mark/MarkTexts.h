#pragma once

// The texts of the mark commands and dialogs, as the editor window shows
// them; kept here with the file formats and the cut they belong to.

// Mark files.
inline constexpr const char* kOpenMarkFileTitle = "マークファイルを開く";
inline constexpr const char* kSaveMarkFileTitle = "マークファイルに名前を付けて保存";
inline constexpr const char* kMarkFileFilter =
    "マークファイル (*.xk3)|*.xk3|Tessivox 5 マークファイル (*.xk2)|*.xk2|Tessivox 3.5 "
    "マークファイル (*.xmk)|*.xmk";
inline constexpr const char* kMarkFileNotFound =
    "マークファイル '%s' "
    "が見つかりません。\nファイル名及びファイルの保存場所が正しいか確認してください。";
inline constexpr const char* kMarkFileNotSaved =
    "マークファイル '%s' "
    "は保存出来ませんでした。\nディスクの空き容量又はアクセス権を確認してください。";
inline constexpr const char* kMarkFileReadOnly = "%s は、読み出し専用のファイルです。";  // 29
inline constexpr const char* kReadOnlyTitleSuffix = "（読み込み専用）";                  // 6
inline constexpr const char* kWarningTitle = "警告";
inline constexpr const char* kErrorTitle = "エラー";
inline constexpr const char* kOldFormatWarning =
    "古いファイル形式で出力する保存する場合、一部の情報が失われる可能性があります。";
inline constexpr const char* kWriteFailed =
    "ファイルの書き込みに失敗しました。\n指定したファイルが書き込み禁止でないか、ディスクに空きがあ"
    "るか"
    "を確認してください。";
inline constexpr const char* kWriteFailedAtLine =
    "%d "
    "行目でエラーが発生しました。\n指定したファイルが書き込み禁止でないか、ディスクに空きがあるかを"
    "確認してください。";
inline constexpr const char* kReadFailed =
    "ファイルの読み込みに失敗しました。\nファイルが正しいか確認してください。";
inline constexpr const char* kReadFailedAtLine =
    "%d 行目でエラーが発生しました。\nファイルが正しいか確認してください。";
inline constexpr const char* kUntitledMarks = "無題";
inline constexpr const char* kMarkFileInfoTitle = "マークファイル情報";
inline constexpr const char* kMarkFileInfoPath = "ファイルパス(&P):";
inline constexpr const char* kMarkFileInfoUnsaved = "<未保存>";
inline constexpr const char* kMarkFileInfoComment = "コメント(&C):";
inline constexpr const char* kSaveUntitledMarksQuestion =
    "マークファイル '無題' は変更されています。保存しますか？";  // 1002
inline constexpr const char* kSaveMarksQuestion =
    "マークファイル '%s' は変更されています。保存しますか？";  // 1003

// Label exchange.
inline constexpr const char* kImportCommand = "テキストファイルから読み込む(&I)...";
inline constexpr const char* kExportCommand = "テキストファイルに書き出す(&E)...";
inline constexpr const char* kLabelFileFilter =
    "CSJ 転記テキストファイル(*.trn)|*.trn|HTK "
    "ラベルファイル(*.lab)|*.lab|テキスト形式マークファイル"
    "(*.mrk;*.lbl)|*.mrk;*.lbl|すべてのファイル(*.*)|*.*";
inline constexpr const char* kFormatChoiceTitle = "ファイル形式の選択";
inline constexpr const char* kFormatChoiceText = "ファイル形式を選択してください。";
inline constexpr const char* kFormatChoices[] = {"CSJ 転記テキストファイル", "HTK ラベルファイル",
                                                 "テキスト形式マークファイル"};
inline constexpr const char* kLabelExportFailed =
    "マーク情報をテキスト形式で保存できませんでした。\nディスクの空き容量または、ディスクのアクセス"
    "権"
    "を確認してください。";  // 1007

// Find.
inline constexpr const char* kFindLabelTitle = "ラベルの検索";
inline constexpr const char* kFindLabelWord = "検索文字列(&S):";
inline constexpr const char* kFindLabelMatchCase = "大文字/小文字と区別する";
inline constexpr const char* kFindLabelFromHead = "最初のマークから検索する";
inline constexpr const char* kFindLabelSearch = "検索";
inline constexpr const char* kFindLabelCancel = "キャンセル";

// Cut by mark.
inline constexpr const char* kCutTitle = "波形切り出し";
inline constexpr const char* kCutWayEvery = "マークを境にすべて切り出し(&C)";
inline constexpr const char* kCutWayPairs = "隣り合うマークの間を切り出し(&S)";
inline constexpr const char* kCutWayPeriods = "ペアリングされたマーク部分を切り出し(&P)";
inline constexpr const char* kCutPageHeadings[] = {
    "切り出し方法を選択します。", "切り出すファイルの設定を行います。",
    "切り出しファイルを出力するフォルダを選択します。", "切り出しマージンを設定します。",
    "［実行］をクリックすると切り出しを開始します。"};
inline constexpr const char* kCutBaseName = "ベースネーム(&B):";
inline constexpr const char* kCutTypes[] = {"&WAVE ファイル", "&AIFF ファイル", "A&U ファイル",
                                            "&CSL　ファイル", "&PCM ファイル"};
inline constexpr const char* kCutExtension = "拡張子(&E):";
inline constexpr const char* kCutNeedSpace = "必要な空きディスク領域:";
inline constexpr const char* kCutFreeSpace = "ディスクの空き領域:";
inline constexpr const char* kCutUnknownSpace = "不明";
inline constexpr const char* kCutMargin = "切り出しマージン:";
inline constexpr const char* kCutMarginUnit = "ミリ秒";
inline constexpr const char* kCutNext = "次へ(&N) >";
inline constexpr const char* kCutPrevious = "< 前へ(&B)";
inline constexpr const char* kCutCancel = "ｷｬﾝｾﾙ";
inline constexpr const char* kCutRun = "実行(&N)";
inline constexpr const char* kCutChangeFolder = "変更(&R)...";
inline constexpr const char* kCutFolderBrowserTitle = "ディレクトリを選択して下さい。";
inline constexpr const char* kCutOverwriteQuestion =
    "現在設定されている出力先ディレクトリには作成するファイルと同名のファイルが存在します。\nこの設"
    "定"
    "で処理を実行すると同名のファイルを上書きします。\n\n出力先ディレクトリを変更しますか？";
inline constexpr const char* kCutFolderOverwriteQuestion =
    "指定された出力フォルダには、作成ファイルと同名のファイルが存在します。\nこの設定で処理を実行す"
    "る"
    "とファイルを上書きします。\n出力フォルダを変更し直しますか？";  // 1032
inline constexpr const char* kCutNameTooLong =
    "最大文字数を超えました。\nファイル名とフォルダ名の合計文字数は %d "
    "文字以下でなければいけません。";                             // 1031
inline constexpr const char* kCutProgress = "波形の切り出し...";  // 1029
inline constexpr const char* kCutProgressFile = "マークの切り出し中...(%s)";
inline constexpr const char* kCutFailed =
    "波形ファイルの切り出し作業に失敗しました。ディスクの空き容量またはアクセス権を確認してください"
    "。";                                                                       // 1030
inline constexpr const char* kCutWayNames[] = {"マークを境にすべて切り出し",    // 1037
                                               "隣り合うマークの間を切り出し",  // 1038
                                               "ペアリングされたマーク部分を切り出し"};
inline constexpr const char* kCutSummary =
    "切り出し方法:\t%s\nベースネーム:\t%s\nファイルフォーマット:\t%s "
    "(拡張子:%s)\n出力先のフォルダ:\t%"
    "s\n必要な空きディスク容量:\t%s\nディスクの空き容量:\t%s\n";  // 1062
