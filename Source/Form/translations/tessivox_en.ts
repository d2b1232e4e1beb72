<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja_JP">
<context>
    <name>EditorCommands</name>
    <message>
        <source>時間窓(&amp;W)</source>
        <translation>Time &amp;Window</translation>
    </message>
    <message>
        <source>四則演算(&amp;R)</source>
        <translation>A&amp;rithmetic</translation>
    </message>
    <message>
        <source>フィルタ(&amp;F)</source>
        <translation>&amp;Filter</translation>
    </message>
    <message>
        <source>信号生成(&amp;G)</source>
        <translation>&amp;Generate Signal</translation>
    </message>
    <message>
        <source>波形ファイルを閉じる(&amp;W)</source>
        <translation>Close Sound File(&amp;W)</translation>
    </message>
    <message>
        <source>波形ファイルの上書き保存(&amp;S)</source>
        <translation>&amp;Save Sound File</translation>
    </message>
    <message>
        <source>波形ファイルを別名で保存(&amp;A)...</source>
        <translation>Save Sound File &amp;As...</translation>
    </message>
    <message>
        <source>選択範囲を保存(&amp;E)...</source>
        <translation>Save S&amp;election...</translation>
    </message>
    <message>
        <source>新規マークファイル(&amp;M)</source>
        <translation>New &amp;Mark File</translation>
    </message>
    <message>
        <source>マークファイルを開く(&amp;K)...</source>
        <translation>Open Mar&amp;k File...</translation>
    </message>
    <message>
        <source>マークファイルを閉じる(&amp;C)</source>
        <translation>&amp;Close Mark File</translation>
    </message>
    <message>
        <source>マークファイルの上書き保存(&amp;R)</source>
        <translation>Save Ma&amp;rk File</translation>
    </message>
    <message>
        <source>マークファイルを別名で保存(&amp;E)...</source>
        <translation>Save Mark File As(&amp;E)...</translation>
    </message>
    <message>
        <source>f0分析結果のインポート(&amp;T)...</source>
        <translation>Impor&amp;t F0 Results...</translation>
    </message>
    <message>
        <source>F0値ファイルを閉じる(&amp;Q)</source>
        <translation>Close F0 File(&amp;Q)</translation>
    </message>
    <message>
        <source>f0分析結果のエクスポート(&amp;F)</source>
        <translation>Export &amp;F0 Results</translation>
    </message>
    <message>
        <source>f0分析結果のエクスポート(&amp;F)...</source>
        <translation>Export &amp;F0 Results...</translation>
    </message>
    <message>
        <source>フォルマント分析結果のインポート...</source>
        <translation>Import Formant Results...</translation>
    </message>
    <message>
        <source>元に戻す(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>切り取り(&amp;T)</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>貼り付け(&amp;P)</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>削除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>すべて選択(&amp;L)</source>
        <translation>Select A&amp;ll</translation>
    </message>
    <message>
        <source>表示範囲を選択(&amp;A)</source>
        <translation>Select Visible R&amp;ange</translation>
    </message>
    <message>
        <source>選択サイズ(&amp;S)...</source>
        <translation>&amp;Selection Size...</translation>
    </message>
    <message>
        <source>拡大(&amp;I)</source>
        <translation>Zoom &amp;In</translation>
    </message>
    <message>
        <source>縮小(&amp;O)</source>
        <translation>Zoom &amp;Out</translation>
    </message>
    <message>
        <source>全体表示(&amp;A)</source>
        <translation>Show &amp;All</translation>
    </message>
    <message>
        <source>表示サイズ(&amp;D)...</source>
        <translation>&amp;Display Size...</translation>
    </message>
    <message>
        <source>左チャンネル(&amp;1)</source>
        <translation>Left Channel(&amp;1)</translation>
    </message>
    <message>
        <source>右チャンネル(&amp;2)</source>
        <translation>Right Channel(&amp;2)</translation>
    </message>
    <message>
        <source>両チャンネル(&amp;3)</source>
        <translation>Both Channels(&amp;3)</translation>
    </message>
    <message>
        <source>分析パネル(&amp;S)</source>
        <translation>Analy&amp;sis Panel</translation>
    </message>
    <message>
        <source>マーク(&amp;M)</source>
        <translation>&amp;Marks</translation>
    </message>
    <message>
        <source>サンプリングレートの変換(&amp;R)...</source>
        <translation>Convert Sampling &amp;Rate...</translation>
    </message>
    <message>
        <source>フェードイン(&amp;I)</source>
        <translation>Fade &amp;In</translation>
    </message>
    <message>
        <source>フェードアウト(&amp;O)</source>
        <translation>Fade &amp;Out</translation>
    </message>
    <message>
        <source>テーパー(&amp;T)...</source>
        <translation>&amp;Taper...</translation>
    </message>
    <message>
        <source>加算(&amp;A)...</source>
        <translation>&amp;Add...</translation>
    </message>
    <message>
        <source>減算(&amp;S)...</source>
        <translation>&amp;Subtract...</translation>
    </message>
    <message>
        <source>乗算(&amp;M)...</source>
        <translation>&amp;Multiply...</translation>
    </message>
    <message>
        <source>除算(&amp;D)...</source>
        <translation>&amp;Divide...</translation>
    </message>
    <message>
        <source>リバース(&amp;R)</source>
        <translation>&amp;Reverse</translation>
    </message>
    <message>
        <source>無音化(&amp;S)</source>
        <translation>&amp;Silence</translation>
    </message>
    <message>
        <source>ノーマライズ(&amp;N)...</source>
        <translation>&amp;Normalize...</translation>
    </message>
    <message>
        <source>半波整流(&amp;R)</source>
        <translation>Half-Wave &amp;Rectify</translation>
    </message>
    <message>
        <source>移動平均(&amp;M)...</source>
        <translation>&amp;Moving Average...</translation>
    </message>
    <message>
        <source>ローパス(&amp;L)...</source>
        <translation>&amp;Low-Pass...</translation>
    </message>
    <message>
        <source>ハイパス(&amp;H)...</source>
        <translation>&amp;High-Pass...</translation>
    </message>
    <message>
        <source>プリエンファシス(&amp;P)...</source>
        <translation>&amp;Pre-Emphasis...</translation>
    </message>
    <message>
        <source>ディエンファシス(&amp;D)...</source>
        <translation>&amp;De-Emphasis...</translation>
    </message>
    <message>
        <source>ポーズ(&amp;I)...</source>
        <translation>Pause(&amp;I)...</translation>
    </message>
    <message>
        <source>サイン波(&amp;S)...</source>
        <translation>&amp;Sine Wave...</translation>
    </message>
    <message>
        <source>方形波(&amp;R)...</source>
        <translation>&amp;Rectangle Wave...</translation>
    </message>
    <message>
        <source>三角波(&amp;T)...</source>
        <translation>&amp;Triangle Wave...</translation>
    </message>
    <message>
        <source>ノコギリ波(&amp;W)...</source>
        <translation>Sawtooth &amp;Wave...</translation>
    </message>
    <message>
        <source>パルス(&amp;P)...</source>
        <translation>&amp;Pulse...</translation>
    </message>
    <message>
        <source>ノイズ(&amp;N)...</source>
        <translation>&amp;Noise...</translation>
    </message>
    <message>
        <source>狭帯域スペクトログラム</source>
        <translation>Narrow-Band Spectrogram</translation>
    </message>
    <message>
        <source>広帯域スペクトログラム</source>
        <translation>Wide-Band Spectrogram</translation>
    </message>
    <message>
        <source>パワー分析</source>
        <translation>Power Analysis</translation>
    </message>
    <message>
        <source>f0分析(&amp;F)</source>
        <translation>&amp;F0 Analysis</translation>
    </message>
    <message>
        <source>フォルマント分析</source>
        <translation>Formant Analysis</translation>
    </message>
    <message>
        <source>短時間スペクトル</source>
        <translation>Short-Time Spectrum</translation>
    </message>
    <message>
        <source>スペクトログラムの表示範囲を＋1000Hz</source>
        <translation>Spectrogram Range +1000 Hz</translation>
    </message>
    <message>
        <source>スペクトログラムの表示範囲を－1000Hz</source>
        <translation>Spectrogram Range -1000 Hz</translation>
    </message>
    <message>
        <source>追加(&amp;A)</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>削除(&amp;D)...</source>
        <translation>&amp;Delete...</translation>
    </message>
    <message>
        <source>次のマークまで選択して移動(&amp;N)</source>
        <translation>Select to &amp;Next Mark</translation>
    </message>
    <message>
        <source>前のマークまで選択して移動(&amp;P)</source>
        <translation>Select to &amp;Previous Mark</translation>
    </message>
    <message>
        <source>ロック(&amp;L)</source>
        <translation>&amp;Lock</translation>
    </message>
    <message>
        <source>ペアリング(&amp;J)</source>
        <translation>Pair(&amp;J)</translation>
    </message>
    <message>
        <source>ペアリングを解除(&amp;D)</source>
        <translation>Unpair(&amp;D)</translation>
    </message>
    <message>
        <source>テキストファイルに書き出す(&amp;E)...</source>
        <translation>&amp;Export to Text File...</translation>
    </message>
    <message>
        <source>テキストファイルから読み込む(&amp;I)...</source>
        <translation>&amp;Import from Text File...</translation>
    </message>
    <message>
        <source>ラベル編集エリアの表示</source>
        <translation>Show Label Editing Area</translation>
    </message>
    <message>
        <source>波形切り出し(&amp;C)....</source>
        <translation>&amp;Cut Out by Marks....</translation>
    </message>
    <message>
        <source>再生(&amp;S)</source>
        <translation>Play(&amp;S)</translation>
    </message>
    <message>
        <source>全体再生(&amp;A)</source>
        <translation>Play &amp;All</translation>
    </message>
    <message>
        <source>表示範囲を再生(&amp;D)</source>
        <translation>Play &amp;Displayed Range</translation>
    </message>
    <message>
        <source>再生停止(&amp;T)</source>
        <translation>S&amp;top Playback</translation>
    </message>
    <message>
        <source>録音(&amp;R)...</source>
        <translation>&amp;Record...</translation>
    </message>
    <message>
        <source>先頭へジャンプ</source>
        <translation>Jump to Start</translation>
    </message>
    <message>
        <source>最後尾へジャンプ</source>
        <translation>Jump to End</translation>
    </message>
    <message>
        <source>次のゼロクロスポイントへ移動</source>
        <translation>Move to Next Zero Crossing</translation>
    </message>
    <message>
        <source>前のゼロクロスポイントへ移動</source>
        <translation>Move to Previous Zero Crossing</translation>
    </message>
    <message>
        <source>ブロックサーチ前方検索(&amp;F)</source>
        <translation>Block Search &amp;Forward</translation>
    </message>
    <message>
        <source>ブロックサーチ後方検索(&amp;B)</source>
        <translation>Block Search &amp;Backward</translation>
    </message>
</context>
<context>
    <name>HDRecMsg</name>
    <message>
        <source>音が大きすぎます</source>
        <translation>The input is too loud</translation>
    </message>
    <message>
        <source>ディスクの空き容量が非常に少なくなります。</source>
        <translation>The disk is running very low on free space.</translation>
    </message>
    <message>
        <source>録音を開始できませんでした。</source>
        <translation>Recording could not be started.</translation>
    </message>
    <message>
        <source>録音中にエラーが発生したため、録音を終了しました。それまでに録音した部分は残してあります。</source>
        <translation>Recording stopped because of an error. The part recorded up to then has been kept.</translation>
    </message>
</context>
<context>
    <name>MarkListModel</name>
    <message>
        <source>時間</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>ラベル</source>
        <translation>Label</translation>
    </message>
</context>
<context>
    <name>Msg</name>
    <message>
        <source>
ファイルを見つけることができせん。</source>
        <translation>
The file cannot be found.</translation>
    </message>
    <message>
        <source>マークファイル &apos;無題&apos; は変更されています。保存しますか？</source>
        <translation>The mark file &apos;Untitled&apos; has been modified. Save it?</translation>
    </message>
    <message>
        <source>マークファイル &apos;%1&apos; は変更されています。保存しますか？</source>
        <translation>The mark file &apos;%1&apos; has been modified. Save it?</translation>
    </message>
    <message>
        <source>波形ファイル &apos;無題&apos; は変更されています。保存しますか？</source>
        <translation>The sound file &apos;Untitled&apos; has been modified. Save it?</translation>
    </message>
    <message>
        <source>波形ファイル &apos;%1&apos; は変更されています。保存しますか？</source>
        <translation>The sound file &apos;%1&apos; has been modified. Save it?</translation>
    </message>
    <message>
        <source>&apos;%1&apos; は開いています。
二重に開くとこれまでの変更内容が破棄されますが、開いてよろしいですか？</source>
        <translation>&apos;%1&apos; is already open.
Opening it again discards the changes made so far. Open it anyway?</translation>
    </message>
    <message>
        <source>この PC では、特定の周波数の波形ファイルが正常に再生されない可能性があるので、承知の上で作業を行ってください。</source>
        <translation>On this computer, sound files at some sampling rates may not play correctly. Please keep this in mind while you work.</translation>
    </message>
    <message>
        <source>この PC では、特定の周波数の録音が正しく行えない可能性があるので、承知の上で作業を行ってください。</source>
        <translation>On this computer, recording at some sampling rates may not work correctly. Please keep this in mind while you work.</translation>
    </message>
    <message>
        <source>波形ファイル %1&apos; が見つかりません。
ファイル名およびファイルの保存場所が正しいか確認してください。</source>
        <translation>The sound file &apos;%1&apos; cannot be found.
Check the file name and its location.</translation>
    </message>
    <message>
        <source>ファイルの読み込みに失敗しました。</source>
        <translation>The file could not be read.</translation>
    </message>
    <message>
        <source>無題 %1</source>
        <translation>Untitled %1</translation>
    </message>
    <message>
        <source>（読み取り専用）</source>
        <translation> (read-only)</translation>
    </message>
    <message>
        <source>Escキーでキャンセル</source>
        <translation>Press Esc to cancel</translation>
    </message>
    <message>
        <source>開始位置 : %1秒</source>
        <translation>Start: %1 s</translation>
    </message>
    <message>
        <source>選択サイズ : %1秒</source>
        <translation>Selection: %1 s</translation>
    </message>
    <message>
        <source>オフセット : %1秒</source>
        <translation>Offset: %1 s</translation>
    </message>
</context>
<context>
    <name>TAnalysisPanel</name>
    <message>
        <source>狭帯域スペクトログラム</source>
        <translation>Narrow-Band Spectrogram</translation>
    </message>
    <message>
        <source>広帯域スペクトログラム</source>
        <translation>Wide-Band Spectrogram</translation>
    </message>
    <message>
        <source>パワー</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>フォルマント</source>
        <translation>Formant</translation>
    </message>
</context>
<context>
    <name>TApplication</name>
    <message>
        <source>予期しないエラーが発生しました。</source>
        <translation>An unexpected error occurred.</translation>
    </message>
</context>
<context>
    <name>TDocumentTabBar</name>
    <message>
        <source>閉じる(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
</context>
<context>
    <name>TSoundOpenDialog</name>
    <message>
        <source>波形ファイルを開く</source>
        <translation>Open Sound File</translation>
    </message>
    <message>
        <source>サンプルレート(&amp;F):</source>
        <translation>Sampling rate(&amp;F):</translation>
    </message>
    <message>
        <source>データフォーマット</source>
        <translation>Data format</translation>
    </message>
    <message>
        <source>リニアPCM インテル形式(&amp;L)</source>
        <translation>&amp;Linear PCM, little-endian</translation>
    </message>
    <message>
        <source>リニアPCM モトローラ形式(&amp;M)</source>
        <translation>Linear PCM, big-endian(&amp;M)</translation>
    </message>
    <message>
        <source>8bit リニアPCM(&amp;E)</source>
        <translation>8-bit linear PCM(&amp;E)</translation>
    </message>
    <message>
        <source>チャンネル</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>モノラル(&amp;1)</source>
        <translation>Mono(&amp;1)</translation>
    </message>
    <message>
        <source>ステレオ(&amp;2)</source>
        <translation>Stereo(&amp;2)</translation>
    </message>
    <message>
        <source>読み取り専用ファイルとして開く(&amp;R)</source>
        <translation>Open as &amp;read-only</translation>
    </message>
    <message>
        <source>再生(&amp;P)</source>
        <translation>&amp;Play</translation>
    </message>
    <message>
        <source>停止(&amp;S)</source>
        <translation>&amp;Stop</translation>
    </message>
</context>
<context>
    <name>TSoundSaveDialog</name>
    <message>
        <source>波形ファイルを別名で保存</source>
        <translation>Save Sound File As</translation>
    </message>
    <message>
        <source>データフォーマット</source>
        <translation>Data format</translation>
    </message>
    <message>
        <source>リニアPCM インテル形式(&amp;I)</source>
        <translation>Linear PCM, l&amp;ittle-endian</translation>
    </message>
    <message>
        <source>リニアPCM モトローラ形式(&amp;M)</source>
        <translation>Linear PCM, big-endian(&amp;M)</translation>
    </message>
    <message>
        <source>8bit リニアPCM(&amp;E)</source>
        <translation>8-bit linear PCM(&amp;E)</translation>
    </message>
</context>
<context>
    <name>TWaveControl</name>
    <message>
        <source>ファイルの読み込みに失敗しました。</source>
        <translation>The file could not be read.</translation>
    </message>
    <message>
        <source>ファイルの保存に失敗しました。</source>
        <translation>The file could not be saved.</translation>
    </message>
    <message>
        <source>ファイルの出力に失敗しました。</source>
        <translation>The file could not be written.</translation>
    </message>
</context>
<context>
    <name>TframeFormant</name>
    <message>
        <source>フォルマントを表示する</source>
        <translation>Show Formants</translation>
    </message>
    <message>
        <source>子音部分のフォルマントを表示する</source>
        <translation>Show Formants in Consonants</translation>
    </message>
    <message>
        <source>スペクトログラムを表示する</source>
        <translation>Show Spectrogram</translation>
    </message>
    <message>
        <source>母音部分のスペクトログラムを表示する</source>
        <translation>Show Spectrogram in Vowels</translation>
    </message>
    <message>
        <source>狭帯域スペクトログラム</source>
        <translation>Narrow-Band Spectrogram</translation>
    </message>
    <message>
        <source>広帯域スペクトログラム</source>
        <translation>Wide-Band Spectrogram</translation>
    </message>
    <message>
        <source>LPCスペクトログラム</source>
        <translation>LPC Spectrogram</translation>
    </message>
</context>
<context>
    <name>TframeFzero</name>
    <message>
        <source>スペクトログラムを重ねて表示</source>
        <translation>Overlay Spectrogram</translation>
    </message>
</context>
<context>
    <name>TfrmAboutDlg</name>
    <message>
        <source>バージョン情報</source>
        <translation>About Tessivox</translation>
    </message>
    <message>
        <source>&lt;a style=&apos;color: white&apos; href=&apos;guide&apos;&gt;Tessivox ユーザーガイド&lt;/a&gt;</source>
        <translation>&lt;a style=&apos;color: white&apos; href=&apos;guide&apos;&gt;Tessivox User Guide&lt;/a&gt;</translation>
    </message>
</context>
<context>
    <name>TfrmAnalyzer</name>
    <message>
        <source>短時間スペクトル</source>
        <translation>Short-Time Spectrum</translation>
    </message>
    <message>
        <source>対数表示(&amp;L)</source>
        <translation>&amp;Logarithmic</translation>
    </message>
    <message>
        <source>レンジ(&amp;P):</source>
        <translation>Range(&amp;P):</translation>
    </message>
    <message>
        <source>周波数(&amp;F):</source>
        <translation>&amp;Frequency:</translation>
    </message>
    <message>
        <source>～</source>
        <translation>to</translation>
    </message>
</context>
<context>
    <name>TfrmArithmeticDlg</name>
    <message>
        <source>係数(&amp;F):</source>
        <translation>&amp;Factor:</translation>
    </message>
    <message>
        <source>定数(&amp;V):</source>
        <translation>&amp;Value:</translation>
    </message>
</context>
<context>
    <name>TfrmColorSelect</name>
    <message>
        <source>カラーパレット</source>
        <translation>Color Palette</translation>
    </message>
</context>
<context>
    <name>TfrmConvertSamplingRate</name>
    <message>
        <source>サンプリングレートの変換</source>
        <translation>Convert Sampling Rate</translation>
    </message>
    <message>
        <source>現在のサンプリングレート:</source>
        <translation>Current sampling rate:</translation>
    </message>
    <message>
        <source>新しいサンプリングレート(&amp;S):</source>
        <translation>New &amp;sampling rate:</translation>
    </message>
    <message>
        <source>フィルタ</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>カットオフ(&amp;C):</source>
        <translation>&amp;Cutoff:</translation>
    </message>
    <message>
        <source>リップル(&amp;R):</source>
        <translation>&amp;Ripple:</translation>
    </message>
    <message>
        <source>ゲイン(&amp;G):</source>
        <translation>&amp;Gain:</translation>
    </message>
</context>
<context>
    <name>TfrmCustom</name>
    <message>
        <source>カスタム</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>分析ポイント(&amp;A):</source>
        <translation>&amp;Analysis points:</translation>
    </message>
    <message>
        <source>窓タイプ(&amp;T):</source>
        <translation>Window &amp;type:</translation>
    </message>
    <message>
        <source>フレームシフト(&amp;F):</source>
        <translation>&amp;Frame shift:</translation>
    </message>
    <message>
        <source>ミリ秒</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>プリエンファシス(&amp;P):</source>
        <translation>&amp;Pre-emphasis:</translation>
    </message>
    <message>
        <source>窓幅</source>
        <translation>Window length</translation>
    </message>
    <message>
        <source>狭帯域(&amp;N):</source>
        <translation>&amp;Narrow band:</translation>
    </message>
    <message>
        <source>広帯域(&amp;W):</source>
        <translation>&amp;Wide band:</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TfrmEdit</name>
    <message>
        <source>リニアPCM</source>
        <translation>Linear PCM</translation>
    </message>
    <message>
        <source>8bit リニアPCM</source>
        <translation>8-bit linear PCM</translation>
    </message>
    <message>
        <source>浮動小数点</source>
        <translation>Floating point</translation>
    </message>
    <message>
        <source>モノラル</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>ステレオ</source>
        <translation>Stereo</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>加工(&amp;P)</source>
        <translation>&amp;Process</translation>
    </message>
    <message>
        <source>分析(&amp;A)</source>
        <translation>&amp;Analysis</translation>
    </message>
    <message>
        <source>マーク(&amp;K)</source>
        <translation>Mar&amp;k</translation>
    </message>
    <message>
        <source>カーソル位置にマーク線を引く(&amp;A)</source>
        <translation>&amp;Add Mark at Cursor</translation>
    </message>
    <message>
        <source>読み込み中</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt;&#x3000;%2&#x3000;%3 秒 (%4 フレーム)</source>
        <translation>&lt;b&gt;%1&lt;/b&gt;  %2  %3 s (%4 frames)</translation>
    </message>
    <message>
        <source>ファイルの読み込みに失敗しました。
ファイルが正しいか確認してください。</source>
        <translation>The file could not be read.
Check that the file is correct.</translation>
    </message>
    <message>
        <source>フォルマント分析</source>
        <translation>Formant Analysis</translation>
    </message>
    <message>
        <source>両チャンネルでは機能しません。
片チャンネルを選択してください。</source>
        <translation>This does not work on both channels.
Select one channel.</translation>
    </message>
    <message>
        <source>次のブロックが見つかりませんでした。</source>
        <translation>No further block was found.</translation>
    </message>
    <message>
        <source>録音した音声を挿入できませんでした。</source>
        <translation>The recorded sound could not be inserted.</translation>
    </message>
    <message>
        <source>ファイルの保存に失敗しました。</source>
        <translation>The file could not be saved.</translation>
    </message>
    <message>
        <source>%1 は、読み出し専用のファイルです。</source>
        <translation>%1 is a read-only file.</translation>
    </message>
    <message>
        <source>（読み込み専用）</source>
        <translation> (read-only)</translation>
    </message>
    <message>
        <source>マークファイルは変更されています。保存しますか？</source>
        <translation>The mark file has been modified. Save it?</translation>
    </message>
    <message>
        <source>追加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>カラーパレット</source>
        <translation>Color Palette</translation>
    </message>
    <message>
        <source>再生できませんでした。</source>
        <translation>The sound could not be played.</translation>
    </message>
    <message>
        <source>前のページ</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>次のページ</source>
        <translation>Next page</translation>
    </message>
</context>
<context>
    <name>TfrmEmphasisDlg</name>
    <message>
        <source>係数(&amp;F):</source>
        <translation>&amp;Factor:</translation>
    </message>
</context>
<context>
    <name>TfrmFiletypeDlg</name>
    <message>
        <source>波形ファイルのフォーマット設定</source>
        <translation>Sound File Format</translation>
    </message>
    <message>
        <source>サンプリング周波数(&amp;F):</source>
        <translation>Sampling rate(&amp;F):</translation>
    </message>
    <message>
        <source>データフォーマット</source>
        <translation>Data format</translation>
    </message>
    <message>
        <source>リニアPCM インテル形式(&amp;I)</source>
        <translation>Linear PCM, l&amp;ittle-endian</translation>
    </message>
    <message>
        <source>リニアPCM モトローラ形式(&amp;M)</source>
        <translation>Linear PCM, big-endian(&amp;M)</translation>
    </message>
    <message>
        <source>8bit リニアPCM(&amp;E)</source>
        <translation>8-bit linear PCM(&amp;E)</translation>
    </message>
    <message>
        <source>チャンネル</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>モノラル(&amp;1)</source>
        <translation>Mono(&amp;1)</translation>
    </message>
    <message>
        <source>ステレオ(&amp;2)</source>
        <translation>Stereo(&amp;2)</translation>
    </message>
</context>
<context>
    <name>TfrmFilterDlg</name>
    <message>
        <source>カットオフ(&amp;C):</source>
        <translation>&amp;Cutoff:</translation>
    </message>
    <message>
        <source>エッジ(&amp;E):</source>
        <translation>&amp;Edge:</translation>
    </message>
    <message>
        <source>リップル幅(&amp;R):</source>
        <translation>&amp;Ripple:</translation>
    </message>
    <message>
        <source>阻止域ゲイン(&amp;G):</source>
        <translation>Stopband &amp;gain:</translation>
    </message>
</context>
<context>
    <name>TfrmHDRecDlg</name>
    <message>
        <source>ハードディスク レコーディング</source>
        <translation>Hard Disk Recording</translation>
    </message>
    <message>
        <source>作業フォルダの変更(&amp;D)...</source>
        <translation>Change Working Fol&amp;der...</translation>
    </message>
    <message>
        <source>録音開始</source>
        <translation>Start Recording</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>作業フォルダ</source>
        <translation>Working folder</translation>
    </message>
    <message>
        <source>録音時間</source>
        <translation>Recording time</translation>
    </message>
    <message>
        <source>分</source>
        <translation> min</translation>
    </message>
    <message>
        <source>ディレクトリを選択して下さい。</source>
        <translation>Select a folder.</translation>
    </message>
</context>
<context>
    <name>TfrmHDRecStatusDlg</name>
    <message>
        <source>%1分%2秒</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>録音中</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>入力音量</source>
        <translation>Input level</translation>
    </message>
    <message>
        <source>残り時間: </source>
        <translation>Time left: </translation>
    </message>
    <message>
        <source>経過時間: </source>
        <translation>Time elapsed: </translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>新規波形ファイル(&amp;N)...</source>
        <translation>&amp;New Sound File...</translation>
    </message>
    <message>
        <source>波形ファイルを開く(&amp;O)...</source>
        <translation>&amp;Open Sound File...</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>重ねて表示(&amp;C)</source>
        <translation>&amp;Cascade</translation>
    </message>
    <message>
        <source>上下に並べて表示(&amp;T)</source>
        <translation>&amp;Tile Horizontally</translation>
    </message>
    <message>
        <source>すべて閉じる(&amp;A)</source>
        <translation>Close &amp;All</translation>
    </message>
    <message>
        <source>オプション(&amp;O)...</source>
        <translation>&amp;Options...</translation>
    </message>
    <message>
        <source>トピックの検索(&amp;H)</source>
        <translation>&amp;Help Topics</translation>
    </message>
    <message>
        <source>バージョン情報(&amp;A)...</source>
        <translation>&amp;About Tessivox...</translation>
    </message>
    <message>
        <source>Norvale ホームページ(&amp;N)</source>
        <translation>&amp;Norvale Home Page</translation>
    </message>
    <message>
        <source>Tessivox ホームページ(&amp;T)</source>
        <translation>&amp;Tessivox Home Page</translation>
    </message>
    <message>
        <source>よくある質問(&amp;Q)</source>
        <translation>Frequently Asked &amp;Questions</translation>
    </message>
    <message>
        <source>ヘルプファイル %1 を開くことができません。</source>
        <translation>The help file %1 cannot be opened.</translation>
    </message>
    <message>
        <source>標準</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>新規波形ファイル</source>
        <translation>New Sound File</translation>
    </message>
    <message>
        <source>波形ファイルを開く</source>
        <translation>Open Sound File</translation>
    </message>
    <message>
        <source>波形ファイルの上書き保存</source>
        <translation>Save Sound File</translation>
    </message>
    <message>
        <source>新規マークファイル</source>
        <translation>New Mark File</translation>
    </message>
    <message>
        <source>マークファイルを開く</source>
        <translation>Open Mark File</translation>
    </message>
    <message>
        <source>マークファイルの上書き保存(Alt+S)|</source>
        <translation>Save Mark File (Alt+S)|</translation>
    </message>
    <message>
        <source>再生(F5)</source>
        <translation>Play (F5)</translation>
    </message>
    <message>
        <source>全体を再生(F6)</source>
        <translation>Play All (F6)</translation>
    </message>
    <message>
        <source>再生停止(F8)</source>
        <translation>Stop Playback (F8)</translation>
    </message>
    <message>
        <source>録音</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>拡大表示</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>縮小表示</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>狭帯域をスペクトログラム分析</source>
        <translation>Narrow-Band Spectrogram Analysis</translation>
    </message>
    <message>
        <source>広帯域をスペクトログラム分析</source>
        <translation>Wide-Band Spectrogram Analysis</translation>
    </message>
    <message>
        <source>パワー</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>f0分析</source>
        <translation>F0 Analysis</translation>
    </message>
    <message>
        <source>フォルマント分析</source>
        <translation>Formant Analysis</translation>
    </message>
    <message>
        <source>短時間スペクトル</source>
        <translation>Short-Time Spectrum</translation>
    </message>
    <message>
        <source>左チャンネル</source>
        <translation>Left channel</translation>
    </message>
    <message>
        <source>両チャンネル</source>
        <translation>Both channels</translation>
    </message>
    <message>
        <source>右チャンネル</source>
        <translation>Right channel</translation>
    </message>
    <message>
        <source>スペクトログラムの表示範囲を＋1000Hz</source>
        <translation>Spectrogram Range +1000 Hz</translation>
    </message>
    <message>
        <source>スペクトログラムの表示範囲を－1000Hz</source>
        <translation>Spectrogram Range -1000 Hz</translation>
    </message>
    <message>
        <source>オフセット : 00000.000秒</source>
        <translation>Offset: 00000.000 s</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>最近使った波形ファイルを開く</source>
        <translation>Open Recent Sound File</translation>
    </message>
    <message>
        <source>ツール(&amp;T)</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>ウィンドウ(&amp;W)</source>
        <translation>&amp;Window</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
</context>
<context>
    <name>TfrmMovingAverageDlg</name>
    <message>
        <source>移動平均</source>
        <translation>Moving Average</translation>
    </message>
    <message>
        <source>窓関数(&amp;W):</source>
        <translation>&amp;Window:</translation>
    </message>
    <message>
        <source>幅(&amp;N):</source>
        <translation>Le&amp;ngth:</translation>
    </message>
    <message>
        <source>ポイント</source>
        <translation>points</translation>
    </message>
</context>
<context>
    <name>TfrmNewFileDlg</name>
    <message>
        <source>新規波形ファイル</source>
        <translation>New Sound File</translation>
    </message>
    <message>
        <source>サンプリング周波数(&amp;F):</source>
        <translation>Sampling rate(&amp;F):</translation>
    </message>
    <message>
        <source>量子化ビット数:</source>
        <translation>Bits per sample:</translation>
    </message>
    <message>
        <source>チャンネル</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>モノラル(&amp;1)</source>
        <translation>Mono(&amp;1)</translation>
    </message>
    <message>
        <source>ステレオ(&amp;2)</source>
        <translation>Stereo(&amp;2)</translation>
    </message>
</context>
<context>
    <name>TfrmNormalizeDlg</name>
    <message>
        <source>ノーマライズ</source>
        <translation>Normalize</translation>
    </message>
    <message>
        <source>レベル(&amp;L):</source>
        <translation>&amp;Level:</translation>
    </message>
</context>
<context>
    <name>TfrmPauseDlg</name>
    <message>
        <source>ポーズ</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>長さ(&amp;L):</source>
        <translation>&amp;Length:</translation>
    </message>
</context>
<context>
    <name>TfrmRangeSizeDlg</name>
    <message>
        <source> 秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source>表示サイズ</source>
        <translation>Display Size</translation>
    </message>
    <message>
        <source>選択サイズ</source>
        <translation>Selection Size</translation>
    </message>
    <message>
        <source>開始位置(&amp;O):</source>
        <translation>Start(&amp;O):</translation>
    </message>
    <message>
        <source>オフセット(&amp;O):</source>
        <translation>&amp;Offset:</translation>
    </message>
    <message>
        <source>サイズ(&amp;S):</source>
        <translation>&amp;Size:</translation>
    </message>
</context>
<context>
    <name>TfrmSignalDlg</name>
    <message>
        <source>長さ(&amp;L):</source>
        <translation>&amp;Length:</translation>
    </message>
    <message>
        <source>振幅(&amp;A):</source>
        <translation>&amp;Amplitude:</translation>
    </message>
    <message>
        <source>周波数(&amp;F):</source>
        <translation>&amp;Frequency:</translation>
    </message>
</context>
<context>
    <name>TfrmSpeechRatio</name>
    <message>
        <source>話速変換再生</source>
        <translation>Speech Rate Playback</translation>
    </message>
    <message>
        <source>遅い</source>
        <translation>Slow</translation>
    </message>
    <message>
        <source>速い</source>
        <translation>Fast</translation>
    </message>
</context>
<context>
    <name>TfrmTaperDlg</name>
    <message>
        <source>テーパー</source>
        <translation>Taper</translation>
    </message>
    <message>
        <source>関数(&amp;F):</source>
        <translation>&amp;Function:</translation>
    </message>
    <message>
        <source>開始点の係数(&amp;S):</source>
        <translation>&amp;Start factor:</translation>
    </message>
    <message>
        <source>終了点の係数(&amp;E):</source>
        <translation>&amp;End factor:</translation>
    </message>
    <message>
        <source>上底/下底の係数(&amp;T):</source>
        <translation>&amp;Top/bottom ratio:</translation>
    </message>
    <message>
        <source>先頭の長さ(&amp;H):</source>
        <translation>&amp;Head length:</translation>
    </message>
    <message>
        <source>末尾の長さ(&amp;L):</source>
        <translation>Tail &amp;length:</translation>
    </message>
</context>
</TS>
