<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja_JP">
<context>
    <name>EditLimits</name>
    <message>
        <source>加算</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>減算</source>
        <translation>Subtract</translation>
    </message>
    <message>
        <source>乗算</source>
        <translation>Multiply</translation>
    </message>
    <message>
        <source>除算</source>
        <translation>Divide</translation>
    </message>
    <message>
        <source>0 で割ることは出来ません。</source>
        <translation>Cannot divide by 0.</translation>
    </message>
    <message>
        <source>ローパスフィルター</source>
        <translation>Low-Pass Filter</translation>
    </message>
    <message>
        <source>カットオフとエッジに同じ周波数が指定されています。
カットオフとエッジには、同じ周波数を指定できません。</source>
        <translation>The cutoff and the edge have the same frequency.
The cutoff and the edge cannot be the same frequency.</translation>
    </message>
    <message>
        <source>ハイパスフィルター</source>
        <translation>High-Pass Filter</translation>
    </message>
    <message>
        <source>プリエンファシス</source>
        <translation>Pre-Emphasis</translation>
    </message>
    <message>
        <source>ディエンファシス</source>
        <translation>De-Emphasis</translation>
    </message>
    <message>
        <source>サイン波</source>
        <translation>Sine Wave</translation>
    </message>
    <message>
        <source>方形波</source>
        <translation>Rectangle Wave</translation>
    </message>
    <message>
        <source>三角波</source>
        <translation>Triangle Wave</translation>
    </message>
    <message>
        <source>ノコギリ波</source>
        <translation>Sawtooth Wave</translation>
    </message>
    <message>
        <source>パルス</source>
        <translation>Pulse</translation>
    </message>
    <message>
        <source>ノイズ</source>
        <translation>Noise</translation>
    </message>
    <message>
        <source>１Hz～ナイキスト周波数以下の値を設定してください。</source>
        <translation>Enter a value from 1 Hz up to the Nyquist frequency.</translation>
    </message>
</context>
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
        <translation>Save Mark Fil&amp;e As...</translation>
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
        <translation>&amp;Insert Pause...</translation>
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
        <translation>&amp;Cut Out by Marks...</translation>
    </message>
    <message>
        <source>再生(&amp;S)</source>
        <translation>Play &amp;Selection</translation>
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
    <message>
        <source>すべてを閉じる(&amp;C)</source>
        <translation>&amp;Close All</translation>
    </message>
    <message>
        <source>ページ設定(&amp;U)...</source>
        <translation>Page Set&amp;up...</translation>
    </message>
    <message>
        <source>印刷(&amp;P)</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>高機能印刷(&amp;H)...</source>
        <translation>Advanced Print(&amp;H)...</translation>
    </message>
    <message>
        <source>印刷用イメージファイルを出力(&amp;G)...</source>
        <translation>Export Plot Ima&amp;ge File...</translation>
    </message>
    <message>
        <source>分析パネル 短時間スペクトル(&amp;V)</source>
        <translation>Analysis Panel Short-Time Spectrum(&amp;V)</translation>
    </message>
    <message>
        <source>標準(&amp;B)</source>
        <translation>Standard Tool&amp;bar</translation>
    </message>
    <message>
        <source>プロパティ(&amp;R)...</source>
        <translation>P&amp;roperties...</translation>
    </message>
    <message>
        <source>ラベルの新規入力...</source>
        <translation>New Label...</translation>
    </message>
    <message>
        <source>カラーの設定</source>
        <translation>Set Color</translation>
    </message>
    <message>
        <source>ラベルを検索...</source>
        <translation>Find Label...</translation>
    </message>
    <message>
        <source>次のラベルを検索</source>
        <translation>Find Next Label</translation>
    </message>
    <message>
        <source>マークファイル情報(&amp;I)...</source>
        <translation>Mark File &amp;Information...</translation>
    </message>
</context>
<context>
    <name>ExportPlot</name>
    <message>
        <source>波形</source>
        <translation>Waveform</translation>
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
        <source>f0(基本周波数)</source>
        <translation>F0 (fundamental frequency)</translation>
    </message>
    <message>
        <source>f0 + 狭帯域スペクトログラム</source>
        <translation>F0 + narrow-band spectrogram</translation>
    </message>
    <message>
        <source>フォルマント</source>
        <translation>Formant</translation>
    </message>
    <message>
        <source>フォルマント + 広帯域スペクトログラム</source>
        <translation>Formants + wide-band spectrogram</translation>
    </message>
    <message>
        <source>パワー</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>時間軸めもり</source>
        <translation>Time axis</translation>
    </message>
    <message>
        <source>幅と高さは 1 から 9999.9 mm の間で指定してください。</source>
        <translation>Enter a width and height between 1 and 9999.9 mm.</translation>
    </message>
    <message>
        <source>解像度は 1 から 2400 dpi の間で指定してください。</source>
        <translation>Enter a resolution between 1 and 2400 dpi.</translation>
    </message>
    <message>
        <source>この大きさと解像度では画像が 1 ピクセルに満たないため出力できません。</source>
        <translation>At this size and resolution the image would be smaller than 1 pixel, so it cannot be written.</translation>
    </message>
    <message>
        <source>画像が大きすぎます (%1 x %2 ピクセル)。幅、高さまたは解像度を小さくしてください。</source>
        <translation>The image is too large (%1 x %2 pixels). Reduce the width, height or resolution.</translation>
    </message>
</context>
<context>
    <name>FZeroPlotObject</name>
    <message>
        <source>基本周波数分析</source>
        <translation>F0 Analysis</translation>
    </message>
</context>
<context>
    <name>FZeroTexts</name>
    <message>
        <source>f0分析(&amp;F)</source>
        <translation>&amp;F0 Analysis</translation>
    </message>
    <message>
        <source>f0値を再計算(&amp;R)</source>
        <translation>&amp;Recalculate F0</translation>
    </message>
    <message>
        <source>有声に修正［赤］(&amp;V)</source>
        <translation>Set &amp;Voiced [Red]</translation>
    </message>
    <message>
        <source>無声に修正［青］(&amp;U)</source>
        <translation>Set &amp;Unvoiced [Blue]</translation>
    </message>
    <message>
        <source>f0が見えない［緑］(&amp;I)</source>
        <translation>F0 &amp;Invisible [Green]</translation>
    </message>
    <message>
        <source>帯が１本のみ［ピンク］(&amp;O)</source>
        <translation>&amp;One Band Only [Pink]</translation>
    </message>
    <message>
        <source>不明［黄］(&amp;X)</source>
        <translation>Unknown [Yellow](&amp;X)</translation>
    </message>
    <message>
        <source>f0分析結果のクリア(&amp;D)</source>
        <translation>&amp;Discard F0 Results</translation>
    </message>
    <message>
        <source>f0分析結果をクリアしますか？</source>
        <translation>Clear the F0 results?</translation>
    </message>
    <message>
        <source>f0分析結果のインポート(&amp;T)...</source>
        <translation>Impor&amp;t F0 Results...</translation>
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
        <source>F0値ファイルを閉じる(&amp;Q)</source>
        <translation>Close F0 File(&amp;Q)</translation>
    </message>
    <message>
        <source>F0ファイルを開く</source>
        <translation>Open F0 File</translation>
    </message>
    <message>
        <source>F0ファイルに名前を付けて保存</source>
        <translation>Save F0 File As</translation>
    </message>
    <message>
        <source>テキスト形式(*.txt)|*.txt|F0ファイル(*.xf0)|*.xf0</source>
        <translation>Text (*.txt)|*.txt|F0 file (*.xf0)|*.xf0</translation>
    </message>
    <message>
        <source>%s は、読み出し専用のファイルです。</source>
        <translation>%s is a read-only file.</translation>
    </message>
    <message>
        <source>F0値ファイル &apos;%s&apos; は変更されています。保存しますか？</source>
        <translation>The F0 file &apos;%s&apos; has been modified. Save it?</translation>
    </message>
    <message>
        <source>F0値ファイルは変更されています。保存しますか？</source>
        <translation>The F0 file has been modified. Save it?</translation>
    </message>
</context>
<context>
    <name>FormantFileDialogs</name>
    <message>
        <source>テキストファイル (*.txt)</source>
        <translation>Text file (*.txt)</translation>
    </message>
    <message>
        <source>フォルマントファイル (*.xfn)</source>
        <translation>Formant file (*.xfn)</translation>
    </message>
    <message>
        <source>フォルマント分析結果のインポート</source>
        <translation>Import Formant Results</translation>
    </message>
    <message>
        <source>フォルマント分析結果のエクスポート</source>
        <translation>Export Formant Results</translation>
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
    <name>MarkControl</name>
    <message>
        <source>%10.3f 秒 (%d行目) のマークを削除してよろしいですか？</source>
        <translation>Delete the mark at %10.3f s (row %d)?</translation>
    </message>
    <message>
        <source>%10.3f 秒 (%d行目) のマークは移動ロックされています
削除してよろしいですか？</source>
        <translation>The mark at %10.3f s (row %d) is locked.
Delete it anyway?</translation>
    </message>
    <message>
        <source>%10.3f 秒 (%d行目) のマークは移動ロックされています。
削除してよろしいですか？</source>
        <translation>The mark at %10.3f s (row %d) is locked.
Delete it anyway?</translation>
    </message>
    <message>
        <source>%d 個のマークが選択されています。削除してよろしいですか？</source>
        <translation>%d marks are selected. Delete them?</translation>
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
    <name>MarkTexts</name>
    <message>
        <source>マークファイルを開く</source>
        <translation>Open Mark File</translation>
    </message>
    <message>
        <source>マークファイルに名前を付けて保存</source>
        <translation>Save Mark File As</translation>
    </message>
    <message>
        <source>マークファイル (*.xk3)|*.xk3|Tessivox 5 マークファイル (*.xk2)|*.xk2|Tessivox 3.5 マークファイル (*.xmk)|*.xmk</source>
        <translation>Mark file (*.xk3)|*.xk3|Tessivox 5 mark file (*.xk2)|*.xk2|Tessivox 3.5 mark file (*.xmk)|*.xmk</translation>
    </message>
    <message>
        <source>マークファイル &apos;%s&apos; が見つかりません。
ファイル名及びファイルの保存場所が正しいか確認してください。</source>
        <translation>The mark file &apos;%s&apos; cannot be found.
Check the file name and its location.</translation>
    </message>
    <message>
        <source>マークファイル &apos;%s&apos; は保存出来ませんでした。
ディスクの空き容量又はアクセス権を確認してください。</source>
        <translation>The mark file &apos;%s&apos; could not be saved.
Check the free disk space and the access rights.</translation>
    </message>
    <message>
        <source>%s は、読み出し専用のファイルです。</source>
        <translation>%s is a read-only file.</translation>
    </message>
    <message>
        <source>（読み込み専用）</source>
        <translation> (read-only)</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>古いファイル形式で出力する保存する場合、一部の情報が失われる可能性があります。</source>
        <translation>Saving in an older file format may lose some information.</translation>
    </message>
    <message>
        <source>ファイルの書き込みに失敗しました。
指定したファイルが書き込み禁止でないか、ディスクに空きがあるかを確認してください。</source>
        <translation>The file could not be written.
Check that the file is not write-protected and that the disk has free space.</translation>
    </message>
    <message>
        <source>%d 行目でエラーが発生しました。
指定したファイルが書き込み禁止でないか、ディスクに空きがあるかを確認してください。</source>
        <translation>An error occurred at line %d.
Check that the file is not write-protected and that the disk has free space.</translation>
    </message>
    <message>
        <source>ファイルの読み込みに失敗しました。
ファイルが正しいか確認してください。</source>
        <translation>The file could not be read.
Check that the file is correct.</translation>
    </message>
    <message>
        <source>%d 行目でエラーが発生しました。
ファイルが正しいか確認してください。</source>
        <translation>An error occurred at line %d.
Check that the file is correct.</translation>
    </message>
    <message>
        <source>無題</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>マークファイル情報</source>
        <translation>Mark File Information</translation>
    </message>
    <message>
        <source>ファイルパス(&amp;P):</source>
        <translation>File &amp;path:</translation>
    </message>
    <message>
        <source>&lt;未保存&gt;</source>
        <translation>&lt;not saved&gt;</translation>
    </message>
    <message>
        <source>コメント(&amp;C):</source>
        <translation>&amp;Comment:</translation>
    </message>
    <message>
        <source>マークファイル &apos;無題&apos; は変更されています。保存しますか？</source>
        <translation>The mark file &apos;Untitled&apos; has been modified. Save it?</translation>
    </message>
    <message>
        <source>マークファイル &apos;%s&apos; は変更されています。保存しますか？</source>
        <translation>The mark file &apos;%s&apos; has been modified. Save it?</translation>
    </message>
    <message>
        <source>テキストファイルから読み込む(&amp;I)...</source>
        <translation>&amp;Import from Text File...</translation>
    </message>
    <message>
        <source>テキストファイルに書き出す(&amp;E)...</source>
        <translation>&amp;Export to Text File...</translation>
    </message>
    <message>
        <source>CSJ 転記テキストファイル(*.trn)|*.trn|HTK ラベルファイル(*.lab)|*.lab|テキスト形式マークファイル(*.mrk;*.lbl)|*.mrk;*.lbl|すべてのファイル(*.*)|*.*</source>
        <translation>CSJ transcription file (*.trn)|*.trn|HTK label file (*.lab)|*.lab|Text mark file (*.mrk;*.lbl)|*.mrk;*.lbl|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>ファイル形式の選択</source>
        <translation>Choose File Format</translation>
    </message>
    <message>
        <source>ファイル形式を選択してください。</source>
        <translation>Choose the file format.</translation>
    </message>
    <message>
        <source>CSJ 転記テキストファイル</source>
        <translation>CSJ transcription file</translation>
    </message>
    <message>
        <source>HTK ラベルファイル</source>
        <translation>HTK label file</translation>
    </message>
    <message>
        <source>テキスト形式マークファイル</source>
        <translation>Text mark file</translation>
    </message>
    <message>
        <source>マーク情報をテキスト形式で保存できませんでした。
ディスクの空き容量または、ディスクのアクセス権を確認してください。</source>
        <translation>The marks could not be saved as text.
Check the free disk space and the access rights.</translation>
    </message>
    <message>
        <source>ラベルの検索</source>
        <translation>Find Label</translation>
    </message>
    <message>
        <source>検索文字列(&amp;S):</source>
        <translation>&amp;Search for:</translation>
    </message>
    <message>
        <source>大文字/小文字と区別する</source>
        <translation>Match case</translation>
    </message>
    <message>
        <source>最初のマークから検索する</source>
        <translation>Search from the first mark</translation>
    </message>
    <message>
        <source>検索</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>波形切り出し</source>
        <translation>Cut Out by Marks</translation>
    </message>
    <message>
        <source>マークを境にすべて切り出し(&amp;C)</source>
        <translation>&amp;Cut at every mark</translation>
    </message>
    <message>
        <source>隣り合うマークの間を切り出し(&amp;S)</source>
        <translation>Cut between &amp;successive marks</translation>
    </message>
    <message>
        <source>ペアリングされたマーク部分を切り出し(&amp;P)</source>
        <translation>Cut &amp;paired mark spans</translation>
    </message>
    <message>
        <source>切り出し方法を選択します。</source>
        <translation>Choose how to cut.</translation>
    </message>
    <message>
        <source>切り出すファイルの設定を行います。</source>
        <translation>Set up the files to write.</translation>
    </message>
    <message>
        <source>切り出しファイルを出力するフォルダを選択します。</source>
        <translation>Choose the folder for the files.</translation>
    </message>
    <message>
        <source>切り出しマージンを設定します。</source>
        <translation>Set the cut margin.</translation>
    </message>
    <message>
        <source>［実行］をクリックすると切り出しを開始します。</source>
        <translation>Click [Run] to start cutting.</translation>
    </message>
    <message>
        <source>ベースネーム(&amp;B):</source>
        <translation>&amp;Base name:</translation>
    </message>
    <message>
        <source>&amp;WAVE ファイル</source>
        <translation>&amp;WAVE file</translation>
    </message>
    <message>
        <source>&amp;AIFF ファイル</source>
        <translation>&amp;AIFF file</translation>
    </message>
    <message>
        <source>A&amp;U ファイル</source>
        <translation>A&amp;U file</translation>
    </message>
    <message>
        <source>&amp;CSL&#x3000;ファイル</source>
        <translation>&amp;CSL file</translation>
    </message>
    <message>
        <source>&amp;PCM ファイル</source>
        <translation>&amp;PCM file</translation>
    </message>
    <message>
        <source>拡張子(&amp;E):</source>
        <translation>&amp;Extension:</translation>
    </message>
    <message>
        <source>必要な空きディスク領域:</source>
        <translation>Disk space needed:</translation>
    </message>
    <message>
        <source>ディスクの空き領域:</source>
        <translation>Free disk space:</translation>
    </message>
    <message>
        <source>不明</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>切り出しマージン:</source>
        <translation>Cut margin:</translation>
    </message>
    <message>
        <source>ミリ秒</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>次へ(&amp;N) &gt;</source>
        <translation>&amp;Next &gt;</translation>
    </message>
    <message>
        <source>&lt; 前へ(&amp;B)</source>
        <translation>&lt; &amp;Back</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>実行(&amp;N)</source>
        <translation>Ru&amp;n</translation>
    </message>
    <message>
        <source>変更(&amp;R)...</source>
        <translation>Change Folde&amp;r...</translation>
    </message>
    <message>
        <source>ディレクトリを選択して下さい。</source>
        <translation>Select a folder.</translation>
    </message>
    <message>
        <source>現在設定されている出力先ディレクトリには作成するファイルと同名のファイルが存在します。
この設定で処理を実行すると同名のファイルを上書きします。

出力先ディレクトリを変更しますか？</source>
        <translation>The output folder already holds files with the names to be written.
Running with these settings overwrites them.

Change the output folder?</translation>
    </message>
    <message>
        <source>指定された出力フォルダには、作成ファイルと同名のファイルが存在します。
この設定で処理を実行するとファイルを上書きします。
出力フォルダを変更し直しますか？</source>
        <translation>The output folder already holds files with the names to be written.
Running with these settings overwrites them.
Choose another output folder?</translation>
    </message>
    <message>
        <source>最大文字数を超えました。
ファイル名とフォルダ名の合計文字数は %d 文字以下でなければいけません。</source>
        <translation>The name is too long.
The file and folder names together must not exceed %d characters.</translation>
    </message>
    <message>
        <source>波形の切り出し...</source>
        <translation>Cutting out the sound...</translation>
    </message>
    <message>
        <source>マークの切り出し中...(%s)</source>
        <translation>Cutting out marks... (%s)</translation>
    </message>
    <message>
        <source>波形ファイルの切り出し作業に失敗しました。ディスクの空き容量またはアクセス権を確認してください。</source>
        <translation>Cutting out the sound file failed. Check the free disk space and the access rights.</translation>
    </message>
    <message>
        <source>マークを境にすべて切り出し</source>
        <translation>Cut at every mark</translation>
    </message>
    <message>
        <source>隣り合うマークの間を切り出し</source>
        <translation>Cut between adjacent marks</translation>
    </message>
    <message>
        <source>ペアリングされたマーク部分を切り出し</source>
        <translation>Cut paired mark spans</translation>
    </message>
    <message>
        <source>切り出し方法:	%s
ベースネーム:	%s
ファイルフォーマット:	%s (拡張子:%s)
出力先のフォルダ:	%s
必要な空きディスク容量:	%s
ディスクの空き容量:	%s
</source>
        <translation>Cut method:	%s
Base name:	%s
File format:	%s (extension: %s)
Output folder:	%s
Disk space needed:	%s
Free disk space:	%s
</translation>
    </message>
    <message>
        <source>マークのプロパティ</source>
        <translation>Mark Properties</translation>
    </message>
    <message>
        <source>%.3f 秒 (%d ﾎﾟｲﾝﾄ) のマーク</source>
        <translation>Mark at %.3f s (point %d)</translation>
    </message>
    <message>
        <source>%d 個のマーク</source>
        <translation>%d marks</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>ポイント</source>
        <translation>points</translation>
    </message>
    <message>
        <source>指定された位置には、すでに他のマークが存在します。
位置を設定しなおしてください。</source>
        <translation>Another mark is already at this position.
Enter another position.</translation>
    </message>
    <message>
        <source>位置には 0 以上の数値を入力してください。</source>
        <translation>Enter a position of 0 or more.</translation>
    </message>
    <message>
        <source>位置(&amp;P):</source>
        <translation>&amp;Position:</translation>
    </message>
    <message>
        <source>ラベル(&amp;L):</source>
        <translation>&amp;Label:</translation>
    </message>
    <message>
        <source>色:</source>
        <translation>Color:</translation>
    </message>
    <message>
        <source>移動ロック(&amp;K)</source>
        <translation>Loc&amp;k position</translation>
    </message>
    <message>
        <source>ラベルの入力</source>
        <translation>Enter Label</translation>
    </message>
    <message>
        <source>ラベルの新規入力...</source>
        <translation>New Label...</translation>
    </message>
    <message>
        <source>ラベルには、%d 文字以上入力できません。</source>
        <translation>A label cannot be longer than %d characters.</translation>
    </message>
</context>
<context>
    <name>MessageService</name>
    <message>
        <source>メモリ不足</source>
        <translation>Out of Memory</translation>
    </message>
    <message>
        <source>メモリが不足で処理が続行できませんでした。
Tessivox は、データを完全な状態に保つために終了する可能性があります。</source>
        <translation>There was not enough memory to go on.
Tessivox may quit to keep your data intact.</translation>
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
    <name>OptionsModel</name>
    <message>
        <source>詳細モード（印刷用）</source>
        <translation>Detailed (for printing)</translation>
    </message>
    <message>
        <source>- 分析結果を印刷したい時に使用します
- 分析に時間がかかります。</source>
        <translation>- Use it to print the analysis results
- The analysis takes longer.</translation>
    </message>
    <message>
        <source>標準モード</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>高速モード（画面表示用）</source>
        <translation>Fast (for the screen)</translation>
    </message>
    <message>
        <source>- 分析結果を画面で確認したい場合に使います。
- 分析が速く終了します。</source>
        <translation>- Use it to look at the results on the screen.
- The analysis finishes quickly.</translation>
    </message>
    <message>
        <source>カスタム</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>- カスタム設定
- 設定を変更するには、カスタマイズボタンをクリックします。
- 推奨設定に戻すには、標準に戻すボタンをクリックします。</source>
        <translation>- Custom settings
- To change them, click Customize.
- To return to the recommended settings, click Default.</translation>
    </message>
    <message>
        <source>窓幅は、分析長より短い値を指定してください。</source>
        <translation>The window length must be shorter than the analysis length.</translation>
    </message>
    <message>
        <source>最大周波数は最小周波数より大きな値でなくてはいけません。</source>
        <translation>The highest frequency must be greater than the lowest frequency.</translation>
    </message>
    <message>
        <source>サンプルレートは 1 ～ 384000 Hz の整数で指定してください。
以前の値 %1 Hz のままにします。</source>
        <translation>Enter the sampling rate as a whole number from 1 to 384000 Hz.
The previous value of %1 Hz is kept.</translation>
    </message>
    <message>
        <source>再生デバイス &apos;%1&apos; が見つからないため、既定のデバイスを使います。</source>
        <translation>The playback device &apos;%1&apos; was not found; the default device is used.</translation>
    </message>
    <message>
        <source>録音デバイス &apos;%1&apos; が見つからないため、既定のデバイスを使います。</source>
        <translation>The recording device &apos;%1&apos; was not found; the default device is used.</translation>
    </message>
    <message>
        <source>すべてオフにすることはできません。</source>
        <translation>They cannot all be turned off.</translation>
    </message>
</context>
<context>
    <name>PlotExportCommands</name>
    <message>
        <source>印刷先の PDF ファイル</source>
        <translation>PDF File to Print To</translation>
    </message>
</context>
<context>
    <name>SndFileType</name>
    <message>
        <source>WAVEファイル</source>
        <translation>WAVE file</translation>
    </message>
    <message>
        <source>AIFFファイル</source>
        <translation>AIFF file</translation>
    </message>
    <message>
        <source>AUファイル</source>
        <translation>AU file</translation>
    </message>
    <message>
        <source>NSPファイル</source>
        <translation>NSP file</translation>
    </message>
    <message>
        <source>PCMファイル</source>
        <translation>PCM file</translation>
    </message>
    <message>
        <source>|全てのファイル (*.*)|*.*</source>
        <translation>|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>全てのファイル (*)</source>
        <translation>All files (*)</translation>
    </message>
</context>
<context>
    <name>SoundClipboard</name>
    <message>
        <source>貼り付けることができない形式のデータです。</source>
        <translation>The data is in a format that cannot be pasted.</translation>
    </message>
    <message>
        <source>貼り付けようとしている音声は形式が異なります。
形式を変換して強制的に貼り付けますか？</source>
        <translation>The sound to paste has a different format.
Convert it and paste anyway?</translation>
    </message>
</context>
<context>
    <name>SplitWave</name>
    <message>
        <source> キロバイト</source>
        <translation> KB</translation>
    </message>
    <message>
        <source> メガバイト</source>
        <translation> MB</translation>
    </message>
    <message>
        <source> ギガバイト</source>
        <translation> GB</translation>
    </message>
    <message>
        <source>不明</source>
        <translation>Unknown</translation>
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
    <name>TPagePrint</name>
    <message>
        <source>プリンタの用紙の大きさが取得できません。</source>
        <translation>The paper size of the printer cannot be read.</translation>
    </message>
    <message>
        <source>印刷を開始できませんでした。</source>
        <translation>Printing could not be started.</translation>
    </message>
    <message>
        <source>印刷に失敗しました。</source>
        <translation>Printing failed.</translation>
    </message>
    <message>
        <source>印刷を終了できませんでした。</source>
        <translation>Printing could not be finished.</translation>
    </message>
    <message>
        <source>波形ファイル名：</source>
        <translation>Sound file: </translation>
    </message>
    <message>
        <source>    マークファイル名：</source>
        <translation>    Mark file: </translation>
    </message>
    <message>
        <source>
オフセット：</source>
        <translation>
Offset: </translation>
    </message>
    <message>
        <source> 秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source>
分析設定：</source>
        <translation>
Analysis settings: </translation>
    </message>
    <message>
        <source>対象: </source>
        <translation>Channel: </translation>
    </message>
    <message>
        <source>右チャンネル</source>
        <translation>Right channel</translation>
    </message>
    <message>
        <source>左チャンネル</source>
        <translation>Left channel</translation>
    </message>
    <message>
        <source>窓幅:</source>
        <translation>Window length:</translation>
    </message>
    <message>
        <source> 窓タイプ:</source>
        <translation> Window type:</translation>
    </message>
    <message>
        <source> フレームシフト:</source>
        <translation> Frame shift:</translation>
    </message>
    <message>
        <source> プリエンファシス:</source>
        <translation> Pre-emphasis:</translation>
    </message>
    <message>
        <source>印刷に失敗しました。
</source>
        <translation>Printing failed.
</translation>
    </message>
</context>
<context>
    <name>TPowerAnalyze</name>
    <message>
        <source>パワー分析</source>
        <translation>Power Analysis</translation>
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
        <translation>Sampling &amp;frequency:</translation>
    </message>
    <message>
        <source>データフォーマット</source>
        <translation>Data format</translation>
    </message>
    <message>
        <source>リニアPCM インテル形式(&amp;L)</source>
        <translation>Linear PCM, &amp;little-endian (Intel)</translation>
    </message>
    <message>
        <source>リニアPCM モトローラ形式(&amp;M)</source>
        <translation>Linear PCM, big-endian (&amp;Motorola)</translation>
    </message>
    <message>
        <source>8bit リニアPCM(&amp;E)</source>
        <translation>8-bit lin&amp;ear PCM</translation>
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
        <translation>Linear PCM, little-endian (&amp;Intel)</translation>
    </message>
    <message>
        <source>リニアPCM モトローラ形式(&amp;M)</source>
        <translation>Linear PCM, big-endian (&amp;Motorola)</translation>
    </message>
    <message>
        <source>8bit リニアPCM(&amp;E)</source>
        <translation>8-bit lin&amp;ear PCM</translation>
    </message>
</context>
<context>
    <name>TSpectrogramObject</name>
    <message>
        <source>分析ポイントは窓幅よりも長い値を指定してください。オプションダイアログで分析ポイント数を大きくしてください。</source>
        <translation>The number of analysis points must exceed the window length. Increase the analysis points in the Options dialog.</translation>
    </message>
    <message>
        <source>分析を行う範囲は、窓幅よりも長い値を指定してください。</source>
        <translation>The range to analyze must be longer than the window length.</translation>
    </message>
    <message>
        <source>スペクトログラム分析</source>
        <translation>Spectrogram Analysis</translation>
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
        <translation>&amp;Power range:</translation>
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
    <message>
        <source>移動ロック(&amp;L)</source>
        <translation>&amp;Lock Position</translation>
    </message>
    <message>
        <source>ラベルを選択入力</source>
        <translation>Choose Label</translation>
    </message>
    <message>
        <source>マークファイルを閉じる</source>
        <translation>Close Mark File</translation>
    </message>
    <message>
        <source>プロパティ</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>ラベル</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>ロック解除(&amp;L)</source>
        <translation>Un&amp;lock</translation>
    </message>
    <message>
        <source>ロック(&amp;L)</source>
        <translation>&amp;Lock</translation>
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
        <translation>Sampling &amp;frequency:</translation>
    </message>
    <message>
        <source>データフォーマット</source>
        <translation>Data format</translation>
    </message>
    <message>
        <source>リニアPCM インテル形式(&amp;I)</source>
        <translation>Linear PCM, little-endian (&amp;Intel)</translation>
    </message>
    <message>
        <source>リニアPCM モトローラ形式(&amp;M)</source>
        <translation>Linear PCM, big-endian (&amp;Motorola)</translation>
    </message>
    <message>
        <source>8bit リニアPCM(&amp;E)</source>
        <translation>8-bit lin&amp;ear PCM</translation>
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
    <name>TfrmFindLabel</name>
    <message>
        <source>ラベルの検索</source>
        <translation>Find Label</translation>
    </message>
    <message>
        <source>検索文字列(&amp;S):</source>
        <translation>&amp;Search for:</translation>
    </message>
    <message>
        <source>大文字/小文字と区別する</source>
        <translation>Match case</translation>
    </message>
    <message>
        <source>最初のマークから検索する</source>
        <translation>Search from the first mark</translation>
    </message>
    <message>
        <source>検索</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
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
    <name>TfrmMarkFileInfo</name>
    <message>
        <source>マークファイル情報</source>
        <translation>Mark File Information</translation>
    </message>
    <message>
        <source>&lt;未保存&gt;</source>
        <translation>&lt;not saved&gt;</translation>
    </message>
    <message>
        <source>ファイルパス(&amp;P):</source>
        <translation>File &amp;path:</translation>
    </message>
    <message>
        <source>コメント(&amp;C):</source>
        <translation>&amp;Comment:</translation>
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
        <translation>Sampling &amp;frequency:</translation>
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
    <name>TfrmOptionDlg</name>
    <message>
        <source>～</source>
        <translation>to</translation>
    </message>
    <message>
        <source>表示範囲:</source>
        <translation>Display range:</translation>
    </message>
    <message>
        <source>オプション</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>波形</source>
        <translation>Waveform</translation>
    </message>
    <message>
        <source>マーク</source>
        <translation>Marks</translation>
    </message>
    <message>
        <source>パワー</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>スペクトログラム分析</source>
        <translation>Spectrogram Analysis</translation>
    </message>
    <message>
        <source>スペクトログラム表示</source>
        <translation>Spectrogram Display</translation>
    </message>
    <message>
        <source>短時間スペクトル</source>
        <translation>Short-Time Spectrum</translation>
    </message>
    <message>
        <source>ブロックサーチ</source>
        <translation>Block Search</translation>
    </message>
    <message>
        <source>デバイス</source>
        <translation>Devices</translation>
    </message>
    <message>
        <source>基本周波数(F0)抽出</source>
        <translation>F0 Extraction</translation>
    </message>
    <message>
        <source>フォルマント抽出</source>
        <translation>Formant Extraction</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>デフォルト(&amp;D)</source>
        <translation>&amp;Default</translation>
    </message>
    <message>
        <source>最大値(&amp;X):</source>
        <translation>Ma&amp;ximum:</translation>
    </message>
    <message>
        <source>左チャネル(&amp;L):</source>
        <translation>&amp;Left channel:</translation>
    </message>
    <message>
        <source>右チャネル(&amp;R):</source>
        <translation>&amp;Right channel:</translation>
    </message>
    <message>
        <source>※モノラルの場合は、左チャネルの色が使われます。</source>
        <translation>* Mono sounds use the left channel&apos;s color.</translation>
    </message>
    <message>
        <source>カーソルキーの移動量(&amp;M):</source>
        <translation>Cursor key &amp;movement:</translation>
    </message>
    <message>
        <source>ミリ秒</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>元に戻す機能を有効にする(&amp;U)</source>
        <translation>Enable &amp;undo</translation>
    </message>
    <message>
        <source>再生後にカーソル位置を元に戻す(&amp;D)</source>
        <translation>Return the cursor when playback is &amp;done</translation>
    </message>
    <message>
        <source>マーク間の波形選択方法</source>
        <translation>Selecting between marks</translation>
    </message>
    <message>
        <source>同じ色のマークどうし(&amp;C)</source>
        <translation>Between marks of the same &amp;color</translation>
    </message>
    <message>
        <source>色は関係なく隣り合うマークどうし(&amp;N)</source>
        <translation>Between &amp;neighboring marks of any color</translation>
    </message>
    <message>
        <source>ラベルフォントサイズ(&amp;S):</source>
        <translation>Label font &amp;size:</translation>
    </message>
    <message>
        <source>分析パネルでは選択されたチャンネルのみ表示する(&amp;V)</source>
        <translation>Show only the selected channel in the analysis &amp;view</translation>
    </message>
    <message>
        <source>リスト表示には区間終了時間を表示する(&amp;L)</source>
        <translation>Show span end times in the &amp;list</translation>
    </message>
    <message>
        <source>選択範囲の終端にもマークを追加する(&amp;S)</source>
        <translation>Also add a mark at the end of the &amp;selection</translation>
    </message>
    <message>
        <source>フレームシフト(&amp;F):</source>
        <translation>&amp;Frame shift:</translation>
    </message>
    <message>
        <source>窓タイプ(&amp;T):</source>
        <translation>Window &amp;type:</translation>
    </message>
    <message>
        <source>窓幅(&amp;W):</source>
        <translation>&amp;Window length:</translation>
    </message>
    <message>
        <source>最大値(&amp;M)</source>
        <translation>&amp;Maximum</translation>
    </message>
    <message>
        <source>カスタマイズ(&amp;C)</source>
        <translation>&amp;Customize</translation>
    </message>
    <message>
        <source>標準に戻す(&amp;D)</source>
        <translation>&amp;Default</translation>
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
        <source>パワーレンジ(&amp;P):</source>
        <translation>&amp;Power range:</translation>
    </message>
    <message>
        <source>ピーク強調</source>
        <translation>Peak emphasis</translation>
    </message>
    <message>
        <source>する(&amp;E)</source>
        <translation>&amp;Emphasize</translation>
    </message>
    <message>
        <source>しない(&amp;T)</source>
        <translation>Do no&amp;t emphasize</translation>
    </message>
    <message>
        <source>カラー</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>グレースケール(&amp;G)</source>
        <translation>&amp;Grayscale</translation>
    </message>
    <message>
        <source>カラー(&amp;C)</source>
        <translation>&amp;Color</translation>
    </message>
    <message>
        <source>カラー(Tessivox 6 スタイル)(&amp;O)</source>
        <translation>C&amp;olor (Tessivox 6 style)</translation>
    </message>
    <message>
        <source>スクロール</source>
        <translation>Scrolling</translation>
    </message>
    <message>
        <source>概算結果を表示する(&amp;R)</source>
        <translation>Show rough &amp;results</translation>
    </message>
    <message>
        <source>表示する(&amp;S)</source>
        <translation>&amp;Show</translation>
    </message>
    <message>
        <source>表示しない(&amp;D)</source>
        <translation>&amp;Don&apos;t show</translation>
    </message>
    <message>
        <source>プリエンファシス(&amp;P):</source>
        <translation>&amp;Pre-emphasis:</translation>
    </message>
    <message>
        <source>分析ポイント(&amp;A):</source>
        <translation>&amp;Analysis points:</translation>
    </message>
    <message>
        <source>スペクトル包絡曲線を求める(&amp;K)</source>
        <translation>Compute the spectral envelope(&amp;K)</translation>
    </message>
    <message>
        <source>ケフレンシ窓幅(&amp;L):</source>
        <translation>Quefrency window &amp;length:</translation>
    </message>
    <message>
        <source>再生位置の分析結果を表示する(&amp;P)</source>
        <translation>Show the analysis at the &amp;playback position</translation>
    </message>
    <message>
        <source>フレーム長(&amp;Ｌ):</source>
        <translation>Frame &amp;length:</translation>
    </message>
    <message>
        <source>データレベル(&amp;V):</source>
        <translation>Data le&amp;vel:</translation>
    </message>
    <message>
        <source>スキップレベル(&amp;S):</source>
        <translation>&amp;Skip level:</translation>
    </message>
    <message>
        <source>最小データフレーム(&amp;M)</source>
        <translation>&amp;Minimum data frames</translation>
    </message>
    <message>
        <source>最大スキップフレーム(&amp;N):</source>
        <translation>Maximum skip frame cou&amp;nt:</translation>
    </message>
    <message>
        <source>マージン デュレーション(&amp;D):</source>
        <translation>Margin &amp;duration:</translation>
    </message>
    <message>
        <source>再生デバイス(&amp;P):</source>
        <translation>&amp;Playback device:</translation>
    </message>
    <message>
        <source>録音デバイス(&amp;R):</source>
        <translation>&amp;Recording device:</translation>
    </message>
    <message>
        <source>有声［赤］(&amp;V)</source>
        <translation>&amp;Voiced [Red]</translation>
    </message>
    <message>
        <source>無声［青］(&amp;U)</source>
        <translation>&amp;Unvoiced [Blue]</translation>
    </message>
    <message>
        <source>F0が見えない［緑］(&amp;F)</source>
        <translation>&amp;F0 invisible [Green]</translation>
    </message>
    <message>
        <source>帯が１本のみ［ピンク］(&amp;O)</source>
        <translation>&amp;One Band Only [Pink]</translation>
    </message>
    <message>
        <source>不明［黄］(&amp;X)</source>
        <translation>Unknown [Yellow](&amp;X)</translation>
    </message>
    <message>
        <source>対数表示</source>
        <translation>Logarithmic</translation>
    </message>
    <message>
        <source>有音[赤]を線でつなぐ</source>
        <translation>Join voiced [Red] points with lines</translation>
    </message>
    <message>
        <source>表示サイズ:</source>
        <translation>Display size:</translation>
    </message>
    <message>
        <source>形状:</source>
        <translation>Shape:</translation>
    </message>
    <message>
        <source>最小周波数(&amp;L):</source>
        <translation>&amp;Lowest frequency:</translation>
    </message>
    <message>
        <source>最大周波数(&amp;H):</source>
        <translation>&amp;Highest frequency:</translation>
    </message>
    <message>
        <source>分析周期(&amp;S):</source>
        <translation>Analysis &amp;step:</translation>
    </message>
    <message>
        <source>分析対象(&amp;T):</source>
        <translation>Analysis &amp;target:</translation>
    </message>
    <message>
        <source>dB以上</source>
        <translation>dB or more</translation>
    </message>
    <message>
        <source>窓タイプ(&amp;F):</source>
        <translation>Window &amp;function:</translation>
    </message>
    <message>
        <source>フレームシフト(&amp;S):</source>
        <translation>Frame &amp;shift:</translation>
    </message>
    <message>
        <source>分析次数(&amp;O):</source>
        <translation>Analysis &amp;order:</translation>
    </message>
    <message>
        <source>最大バンド幅(&amp;B):</source>
        <translation>Maximum &amp;bandwidth:</translation>
    </message>
    <message>
        <source>プリエンファシス(&amp;E):</source>
        <translation>Pre-&amp;emphasis:</translation>
    </message>
    <message>
        <source>表示項目: 第</source>
        <translation>Show the first</translation>
    </message>
    <message>
        <source>フォルマントまで</source>
        <translation>formants</translation>
    </message>
    <message>
        <source>表示色:</source>
        <translation>Colors:</translation>
    </message>
    <message>
        <source>サンプルレート(&amp;F) :</source>
        <translation>Sampling &amp;frequency:</translation>
    </message>
    <message>
        <source>チャンネル</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>モノラル(&amp;M)</source>
        <translation>&amp;Mono</translation>
    </message>
    <message>
        <source>ステレオ(&amp;S)</source>
        <translation>&amp;Stereo</translation>
    </message>
    <message>
        <source>ファイルを開いたときに全体表示する</source>
        <translation>Show the whole sound when a file opens</translation>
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
    <name>TfrmPlotExport</name>
    <message>
        <source>波形</source>
        <translation>Waveform</translation>
    </message>
    <message>
        <source>マーク</source>
        <translation>Marks</translation>
    </message>
    <message>
        <source>狭帯域スペクトログラム</source>
        <translation>Narrow-Band Spectrogram</translation>
    </message>
    <message>
        <source>f0(基本周波数)</source>
        <translation>F0 (fundamental frequency)</translation>
    </message>
    <message>
        <source>広帯域スペクトログラム</source>
        <translation>Wide-Band Spectrogram</translation>
    </message>
    <message>
        <source>f0 + 狭帯域スペクトログラム</source>
        <translation>F0 + narrow-band spectrogram</translation>
    </message>
    <message>
        <source>パワー</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>フォルマント</source>
        <translation>Formant</translation>
    </message>
    <message>
        <source>フォルマント + 広帯域スペクトログラム</source>
        <translation>Formants + wide-band spectrogram</translation>
    </message>
    <message>
        <source>拡張メタファイル(*.emf);;ビットマップファイル(*.bmp);;SVG ファイル(*.svg);;PDF ファイル(*.pdf);;PNG ファイル(*.png)</source>
        <translation>Enhanced metafile (*.emf);;Bitmap (*.bmp);;SVG file (*.svg);;PDF file (*.pdf);;PNG file (*.png)</translation>
    </message>
    <message>
        <source>高機能印刷</source>
        <translation>Advanced Print</translation>
    </message>
    <message>
        <source>画像ファイルの出力</source>
        <translation>Export Image File</translation>
    </message>
    <message>
        <source>&lt; 前へ(&amp;B)</source>
        <translation>&lt; &amp;Back</translation>
    </message>
    <message>
        <source>次へ(&amp;N) &gt;</source>
        <translation>&amp;Next &gt;</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>幅：</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>高さ：</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>解像度:</source>
        <translation>Resolution:</translation>
    </message>
    <message>
        <source>範囲</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>表示範囲のみ(&amp;D)</source>
        <translation>&amp;Displayed range only</translation>
    </message>
    <message>
        <source>すべて(&amp;A)</source>
        <translation>&amp;All</translation>
    </message>
    <message>
        <source>チャンネル</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>左チャンネル(&amp;L)</source>
        <translation>&amp;Left channel</translation>
    </message>
    <message>
        <source>右チャンネル(&amp;R)</source>
        <translation>&amp;Right channel</translation>
    </message>
    <message>
        <source>日本語</source>
        <translation>Japanese</translation>
    </message>
    <message>
        <source>英語</source>
        <translation>English</translation>
    </message>
    <message>
        <source>出力サイズを選択します。</source>
        <translation>Choose the output size.</translation>
    </message>
    <message>
        <source>出力コンテンツを選択します。</source>
        <translation>Choose the contents to output.</translation>
    </message>
    <message>
        <source>出力範囲と出力チャンネルを選択します。</source>
        <translation>Choose the range and the channel.</translation>
    </message>
    <message>
        <source>レイアウトを調整します。</source>
        <translation>Adjust the layout.</translation>
    </message>
    <message>
        <source>言語を選択します。</source>
        <translation>Choose the language of the plot.</translation>
    </message>
    <message>
        <source>[印刷]を押すとファイルの出力を行います。</source>
        <translation>Press [Print] to print.</translation>
    </message>
    <message>
        <source>[出力]を押すとファイルの出力を行います。</source>
        <translation>Press [Export] to write the file.</translation>
    </message>
    <message>
        <source>印刷(&amp;P)</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>出力...(&amp;N)</source>
        <translation>&amp;Export...</translation>
    </message>
    <message>
        <source>出力サイズ:</source>
        <translation>Output size:</translation>
    </message>
    <message>
        <source>  幅  </source>
        <translation>  Width  </translation>
    </message>
    <message>
        <source>  高さ  </source>
        <translation>  Height  </translation>
    </message>
    <message>
        <source>  解像度  </source>
        <translation>  Resolution  </translation>
    </message>
    <message>
        <source>出力コンテンツ:</source>
        <translation>Contents:</translation>
    </message>
    <message>
        <source>範囲:</source>
        <translation>Range:</translation>
    </message>
    <message>
        <source>  すべて</source>
        <translation>  All</translation>
    </message>
    <message>
        <source>  表示範囲のみ</source>
        <translation>  Displayed range only</translation>
    </message>
    <message>
        <source>言語:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>  英語</source>
        <translation>  English</translation>
    </message>
    <message>
        <source>  日本語</source>
        <translation>  Japanese</translation>
    </message>
    <message>
        <source>ファイルの出力に失敗しました。
</source>
        <translation>The file could not be written.
</translation>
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
        <translation>Start p&amp;osition:</translation>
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
<context>
    <name>ViewAxes</name>
    <message>
        <source>(ミリ秒)</source>
        <translation>(ms)</translation>
    </message>
    <message>
        <source>(秒)</source>
        <translation>(s)</translation>
    </message>
</context>
</TS>
