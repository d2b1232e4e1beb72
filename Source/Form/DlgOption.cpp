#include "Form/DlgOption.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>
#include <initializer_list>

#include "Form/DlgCustom.h"
#include "Form/DlgOptionFields.h"

namespace {

using OptionFields::Number;
using OptionFields::Row;
using OptionFields::UpDown;

constexpr const char* kFontSizes[] = {"8", "9", "10"};
constexpr const char* kFftPoints[] = {"8192", "4096", "2048", "1024", "512"};

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QCheckBox* Check(const char* objectName, const QString& caption) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(objectName);
    return box;
}

QRadioButton* Radio(const char* objectName, const QString& caption) {
    auto* button = new QRadioButton(caption);
    button->setObjectName(objectName);
    return button;
}

// A titled group of exclusive choices; the ids are the item indexes.
QButtonGroup* Choices(QWidget* owner, QVBoxLayout* page, const QString& title, const char* name,
                      const QStringList& captions) {
    auto* box = new QGroupBox(title);
    box->setObjectName(name);
    auto* layout = new QHBoxLayout(box);
    auto* group = new QButtonGroup(owner);
    int id = 0;
    for (const QString& caption : captions) {
        auto* button = new QRadioButton(caption);
        button->setObjectName(QString("%1_%2").arg(name).arg(id));
        group->addButton(button, id++);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    page->addWidget(box);
    return group;
}

void Select(QButtonGroup* group, int id) {
    if (QAbstractButton* button = group->button(id))
        button->setChecked(true);
}

// A page: a form of fields on top, then whatever the page adds below it.
struct Page {
    QWidget* widget = new QWidget;
    QVBoxLayout* layout = new QVBoxLayout(widget);
    QFormLayout* form = new QFormLayout;
    explicit Page(const char* name) {
        widget->setObjectName(name);
        layout->addLayout(form);
    }
    QWidget* Done() {
        layout->addStretch(1);
        return widget;
    }
};

// "表示範囲: [low] ～ [high] Hz" as a form row.
void RangeRow(QFormLayout* form, QDoubleSpinBox* low, QDoubleSpinBox* high) {
    auto* row = new QHBoxLayout;
    row->addWidget(low, 1);
    row->addWidget(new QLabel(QCoreApplication::translate("TfrmOptionDlg", "～")));
    row->addWidget(high, 1);
    row->addWidget(new QLabel(Text("Hz")));
    form->addRow(new QLabel(QCoreApplication::translate("TfrmOptionDlg", "表示範囲:")), row);
}

}  // namespace

TfrmOptionDlg::TfrmOptionDlg(const OptionDeviceLists& devices, QWidget* parent) : QDialog(parent) {
    setObjectName("frmOptionDlg");
    setWindowTitle(tr("オプション"));
    runDialog = [](QDialog& dialog) { return dialog.exec(); };
    showRefusal = [this](const QString& text) { QMessageBox::critical(this, tr("エラー"), text); };
    pctrlOptions = new QTabWidget;
    pctrlOptions->setObjectName("pctrlOptions");
    pctrlOptions->addTab(MakeWavePage(), tr("波形"));
    pctrlOptions->addTab(MakeMarkPage(), tr("マーク"));
    pctrlOptions->addTab(MakePowerPage(), tr("パワー"));
    pctrlOptions->addTab(MakeAnalysisPage(), tr("スペクトログラム分析"));
    pctrlOptions->addTab(MakeSpectrogramPage(), tr("スペクトログラム表示"));
    pctrlOptions->addTab(MakeSpectrumPage(), tr("短時間スペクトル"));
    pctrlOptions->addTab(MakeBlockSearchPage(), tr("ブロックサーチ"));
    pctrlOptions->addTab(MakeDevicePage(devices), tr("デバイス"));
    pctrlOptions->addTab(MakeF0Page(), tr("基本周波数(F0)抽出"));
    pctrlOptions->addTab(MakeFormantPage(), tr("フォルマント抽出"));
    pctrlOptions->addTab(MakeFilePage(), tr("ファイル"));
    pctrlOptions->setCurrentIndex(0);

    auto* buttons = new QDialogButtonBox;
    buttons->setObjectName("buttons");
    QPushButton* ok = buttons->addButton(Text("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("cmdOK");
    ok->setDefault(true);
    buttons->addButton(tr("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole)->setObjectName("cmdCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pctrlOptions);
    layout->addWidget(buttons);
    SetValues(loaded);
}

QWidget* TfrmOptionDlg::MakeWavePage() {
    Page page("tabWave");
    edtMaxAmplitude = UpDown("edtMaxAmplitude", OptionLimits::kAmplitude);
    auto* cmdMax = new QPushButton(tr("デフォルト(&D)"));
    cmdMax->setObjectName("cmdMaxDefault");
    connect(cmdMax, &QPushButton::clicked, this, [this] { edtMaxAmplitude->setValue(32767); });
    auto* maxRow = new QHBoxLayout;
    maxRow->addWidget(edtMaxAmplitude, 1);
    maxRow->addWidget(cmdMax);
    auto* maxLabel = new QLabel(tr("最大値(&X):"));
    maxLabel->setBuddy(edtMaxAmplitude);
    page.form->addRow(maxLabel, maxRow);
    clbLeftChannel = new TColorBox("clbLeftChannel");
    clbRightChannel = new TColorBox("clbRightChannel");
    Row(page.form, tr("左チャネル(&L):"), clbLeftChannel, "");
    Row(page.form, tr("右チャネル(&R):"), clbRightChannel, "");
    page.form->addRow(new QLabel(tr("※モノラルの場合は、左チャネルの色が使われます。")));
    edtCursorMoveSize = Number("edtCursorMoveSize", OptionLimits::kCursorMove);
    Row(page.form, tr("カーソルキーの移動量(&M):"), edtCursorMoveSize, tr("ミリ秒"));
    chkUndoEnabled = Check("chkUndoEnabled", tr("元に戻す機能を有効にする(&U)"));
    chkPutBackDisp = Check("chkPutBackDisp", tr("再生後にカーソル位置を元に戻す(&D)"));
    page.layout->addWidget(chkUndoEnabled);
    page.layout->addWidget(chkPutBackDisp);
    return page.Done();
}

QWidget* TfrmOptionDlg::MakeMarkPage() {
    Page page("tabMark");
    auto* select = new QGroupBox(tr("マーク間の波形選択方法"));
    auto* selectLayout = new QVBoxLayout(select);
    rbtSameColor = Radio("rbtSameColor", tr("同じ色のマークどうし(&C)"));
    rbtNeighbour = Radio("rbtNeighbour", tr("色は関係なく隣り合うマークどうし(&N)"));
    selectLayout->addWidget(rbtSameColor);
    selectLayout->addWidget(rbtNeighbour);
    page.layout->insertWidget(0, select);
    cmbLabelFontSize = OptionFields::List("cmbLabelFontSize", kFontSizes, 3);
    Row(page.form, tr("ラベルフォントサイズ(&S):"), cmbLabelFontSize, "");
    chkShowOnlyActive =
        Check("chkShowOnlyActive", tr("分析パネルでは選択されたチャンネルのみ表示する(&V)"));
    chkPeriodListView = Check("chkPeriodListView", tr("リスト表示には区間終了時間を表示する(&L)"));
    chkPeriodAddMark = Check("chkPeriodAddMark", tr("選択範囲の終端にもマークを追加する(&S)"));
    for (QCheckBox* box : {chkShowOnlyActive, chkPeriodListView, chkPeriodAddMark})
        page.layout->addWidget(box);
    return page.Done();
}

QWidget* TfrmOptionDlg::MakePowerPage() {
    Page page("tabPower");
    edtPowerFrameShift = Number("edtPowerFrameShift", OptionLimits::kShortMs);
    cmbPowerWindowType = OptionFields::WindowList("cmbPowerWindowType");
    edtPowerWindowWidth = Number("edtPowerWindowWidth", OptionLimits::kShortMs);
    edtPowerDispMaxdb = Number("edtPowerDispMaxdb", OptionLimits::kPowerMaxDb);
    Row(page.form, tr("フレームシフト(&F):"), edtPowerFrameShift, tr("ミリ秒"));
    Row(page.form, tr("窓タイプ(&T):"), cmbPowerWindowType, "");
    Row(page.form, tr("窓幅(&W):"), edtPowerWindowWidth, tr("ミリ秒"));
    Row(page.form, tr("最大値(&M)"), edtPowerDispMaxdb, "db");
    // The scroll choice of this page is hidden; its value passes through.
    return page.Done();
}

QWidget* TfrmOptionDlg::MakeAnalysisPage() {
    Page page("tabAnalysis");
    tbrAnalyzeLevel = new QSlider(Qt::Horizontal);
    tbrAnalyzeLevel->setObjectName("tbrAnalyzeLevel");
    tbrAnalyzeLevel->setRange(0, kPresetCount - 1);
    tbrAnalyzeLevel->setPageStep(1);
    tbrAnalyzeLevel->setTickPosition(QSlider::TicksBelow);
    tbrAnalyzeLevel->setTickInterval(1);
    lblLevelCaption = new QLabel;
    lblLevelCaption->setObjectName("lblLevelCaption");
    QFont bold = lblLevelCaption->font();
    bold.setBold(true);
    lblLevelCaption->setFont(bold);
    lblLevelExplanation = new QLabel;
    lblLevelExplanation->setObjectName("lblLevelExplanation");
    lblLevelExplanation->setMinimumHeight(lblLevelExplanation->fontMetrics().height() * 3);
    lblLevelExplanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdCustom = new QPushButton(tr("カスタマイズ(&C)"));
    cmdCustom->setObjectName("cmdCustom");
    cmdDefault = new QPushButton(tr("標準に戻す(&D)"));
    cmdDefault->setObjectName("cmdDefault");
    connect(tbrAnalyzeLevel, &QSlider::valueChanged, this, [this](int v) { ApplyPreset(v); });
    connect(cmdCustom, &QPushButton::clicked, this, [this] { Customize(); });
    connect(cmdDefault, &QPushButton::clicked, this, [this] { RestoreStandard(); });
    page.layout->addWidget(tbrAnalyzeLevel);
    page.layout->addWidget(lblLevelCaption);
    page.layout->addWidget(lblLevelExplanation);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdCustom);
    buttons->addWidget(cmdDefault);
    page.layout->addLayout(buttons);
    return page.Done();
}

QWidget* TfrmOptionDlg::MakeSpectrogramPage() {
    Page page("tabSpectrogram");
    edtNBDisplayWidth = Number("edtNBDisplayWidth", OptionLimits::kDisplayHz);
    edtWBDisplayWidth = Number("edtWBDisplayWidth", OptionLimits::kDisplayHz);
    edtCutoffPower = Number("edtCutoffPower", OptionLimits::kLevelDb);
    Row(page.form, tr("狭帯域(&N):"), edtNBDisplayWidth, "Hz");
    Row(page.form, tr("広帯域(&W):"), edtWBDisplayWidth, "Hz");
    Row(page.form, tr("パワーレンジ(&P):"), edtCutoffPower, "dB");
    grpSquareMode = Choices(this, page.layout, tr("ピーク強調"), "rgpSquareMode",
                            {tr("する(&E)"), tr("しない(&T)")});
    grpColorMode = Choices(
        this, page.layout, tr("カラー"), "rgpColorMode",
        {tr("グレースケール(&G)"), tr("カラー(&C)"), tr("カラー(Tessivox 6 スタイル)(&O)")});
    grpScrollMode =
        Choices(this, page.layout, tr("スクロール"), "rgpScrollMode",
                {tr("概算結果を表示する(&R)"), tr("表示する(&S)"), tr("表示しない(&D)")});
    return page.Done();
}

QWidget* TfrmOptionDlg::MakeSpectrumPage() {
    Page page("tabSpectrum");
    edtFftPreemphasis = Number("edtFftPreemphasis", OptionLimits::kEmphasis);
    cmbFftWindowType = OptionFields::WindowList("cmbFftWindowType");
    cmbFftPoints = OptionFields::List("cmbFftPoints", kFftPoints, 5);
    edtFftWindowWidth = Number("edtFftWindowWidth", OptionLimits::kShortMs);
    Row(page.form, tr("プリエンファシス(&P):"), edtFftPreemphasis, "");
    Row(page.form, tr("窓タイプ(&T):"), cmbFftWindowType, "");
    Row(page.form, tr("分析ポイント(&A):"), cmbFftPoints, "");
    Row(page.form, tr("窓幅(&W):"), edtFftWindowWidth, tr("ミリ秒"));
    chkEnvelope = Check("chkEnvelope", tr("スペクトル包絡曲線を求める(&K)"));
    page.layout->addWidget(chkEnvelope);
    auto* envelope = new QFormLayout;
    edtQuefrency = Number("edtQuefrency", OptionLimits::kQuefrencyMs);
    auto* row = new QHBoxLayout;
    row->addWidget(edtQuefrency, 1);
    row->addWidget(new QLabel(tr("ミリ秒")));
    lblQuefrency = new QLabel(tr("ケフレンシ窓幅(&L):"));
    lblQuefrency->setObjectName("lblQuefrency");
    lblQuefrency->setBuddy(edtQuefrency);
    envelope->addRow(lblQuefrency, row);
    page.layout->addLayout(envelope);
    chkShowWhilePlaying = Check("chkShowWhilePlaying", tr("再生位置の分析結果を表示する(&P)"));
    page.layout->addWidget(chkShowWhilePlaying);
    connect(chkEnvelope, &QCheckBox::toggled, this, [this] { UpdateEnvelopeFields(); });
    return page.Done();
}

QWidget* TfrmOptionDlg::MakeBlockSearchPage() {
    Page page("tabBlockSearch");
    edtBlockLength = Number("edtBlockLength", OptionLimits::kShortMs);
    edtDataLevel = Number("edtDataLevel", OptionLimits::kLevelDb);
    edtSkipLevel = Number("edtSkipLevel", OptionLimits::kLevelDb);
    edtMinDataBlock = Number("edtMinDataBlock", OptionLimits::kShortMs);
    edtMaxSkipBlock = Number("edtMaxSkipBlock", OptionLimits::kShortMs);
    edtMarginDuration = Number("edtMarginDuration", OptionLimits::kMarginMs);
    Row(page.form, tr("フレーム長(&Ｌ):"), edtBlockLength, "ms");
    Row(page.form, tr("データレベル(&V):"), edtDataLevel, "dB");
    Row(page.form, tr("スキップレベル(&S):"), edtSkipLevel, "dB");
    Row(page.form, tr("最小データフレーム(&M)"), edtMinDataBlock, "");
    Row(page.form, tr("最大スキップフレーム(&N):"), edtMaxSkipBlock, "");
    Row(page.form, tr("マージン デュレーション(&D):"), edtMarginDuration, "ms");
    return page.Done();
}

QWidget* TfrmOptionDlg::MakeDevicePage(const OptionDeviceLists& devices) {
    Page page("tabDevice");
    auto list = [](const char* name, const std::vector<std::string>& names) {
        auto* box = new QComboBox;
        box->setObjectName(name);
        for (const std::string& device : names)
            box->addItem(QString::fromStdString(device));
        return box;
    };
    cmbWaveOut = list("cmbWaveOut", devices.outputs);
    cmbWaveIn = list("cmbWaveIn", devices.inputs);
    Row(page.form, tr("再生デバイス(&P):"), cmbWaveOut, "");
    Row(page.form, tr("録音デバイス(&R):"), cmbWaveIn, "");
    return page.Done();
}

QWidget* TfrmOptionDlg::MakeF0Page() {
    Page page("tabF0");
    const char* names[5] = {"chkVoice", "chkUnvoice", "chkF0invisible", "chkOneband", "chkUnknown"};
    const QString captions[5] = {tr("有声［赤］(&V)"), tr("無声［青］(&U)"),
                                 tr("F0が見えない［緑］(&F)"), tr("帯が１本のみ［ピンク］(&O)"),
                                 tr("不明［黄］(&X)")};
    auto* categories = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        chkCategory[i] = Check(names[i], captions[i]);
        categories->addWidget(chkCategory[i]);
        QCheckBox* box = chkCategory[i];
        connect(box, &QCheckBox::toggled, this,
                [this, box](bool on) { OnCategoryToggled(box, on); });
    }
    categories->addStretch(1);
    page.layout->insertLayout(0, categories);
    edtF0DispMin = Number("edtF0DispMin", OptionLimits::kDispLowHz);
    edtF0DispMax = Number("edtF0DispMax", OptionLimits::kDispHighHz);
    RangeRow(page.form, edtF0DispMin, edtF0DispMax);
    chkF0Log = Check("chkF0Log", tr("対数表示"));
    chkF0Line = Check("chkF0Line", tr("有音[赤]を線でつなぐ"));
    page.form->addRow(chkF0Log);
    page.form->addRow(chkF0Line);
    edtF0DotSize = UpDown("edtF0DotSize", OptionLimits::kDotSize);
    Row(page.form, tr("表示サイズ:"), edtF0DotSize, "");
    grpF0Shape = Choices(this, page.layout, tr("形状:"), "rgpF0Shape", {"●", "■"});
    auto* calc = new QFormLayout;
    edtCalcMin = Number("edtCalcMin", OptionLimits::kCalcHz);
    edtCalcMax = Number("edtCalcMax", OptionLimits::kCalcHz);
    edtPlotWidth = UpDown("edtPlotWidth", OptionLimits::kPlotWidthMs);
    edtF0DataLevel = Number("edtF0DataLevel", OptionLimits::kLevelDb);
    Row(calc, tr("最小周波数(&L):"), edtCalcMin, "Hz");
    Row(calc, tr("最大周波数(&H):"), edtCalcMax, "Hz");
    Row(calc, tr("分析周期(&S):"), edtPlotWidth, tr("ミリ秒"));
    Row(calc, tr("分析対象(&T):"), edtF0DataLevel, tr("dB以上"));
    page.layout->addLayout(calc);
    return page.Done();
}

QWidget* TfrmOptionDlg::MakeFormantPage() {
    Page page("tabFormant");
    edtFmWindowWidth = Number("edtFmWindowWidth", OptionLimits::kShortMs);
    cmbFmWindowType = OptionFields::WindowList("cmbFmWindowType");
    edtFmFrameShift = Number("edtFmFrameShift", OptionLimits::kShortMs);
    edtFmDataLevel = Number("edtFmDataLevel", OptionLimits::kLevelDb);
    edtFmOrder = UpDown("edtFmOrder", OptionLimits::kFormantOrder, 2);
    edtFmBandWidth = Number("edtFmBandWidth", OptionLimits::kBandWidthHz);
    edtFmPreEmphasis = Number("edtFmPreEmphasis", OptionLimits::kEmphasis);
    Row(page.form, tr("窓幅(&W):"), edtFmWindowWidth, "ms");
    Row(page.form, tr("窓タイプ(&F):"), cmbFmWindowType, "");
    Row(page.form, tr("フレームシフト(&S):"), edtFmFrameShift, "ms");
    Row(page.form, tr("分析対象(&T):"), edtFmDataLevel, tr("dB以上"));
    Row(page.form, tr("分析次数(&O):"), edtFmOrder, "");
    Row(page.form, tr("最大バンド幅(&B):"), edtFmBandWidth, "Hz");
    Row(page.form, tr("プリエンファシス(&E):"), edtFmPreEmphasis, "");
    edtFmDispMin = Number("edtFmDispMin", OptionLimits::kDispLowHz);
    edtFmDispMax = Number("edtFmDispMax", OptionLimits::kDispHighHz);
    RangeRow(page.form, edtFmDispMin, edtFmDispMax);
    edtFmMaxFormant = UpDown("edtFmMaxFormant", OptionLimits::kMaxFormant);
    auto* items = new QHBoxLayout;
    items->addWidget(new QLabel(tr("表示項目: 第")));
    items->addWidget(edtFmMaxFormant);
    items->addWidget(new QLabel(tr("フォルマントまで")));
    items->addStretch(1);
    page.form->addRow(items);
    auto* colors = new QHBoxLayout;
    colors->addWidget(new QLabel(tr("表示色:")));
    const char* colorNames[4] = {"clbF1", "clbF2", "clbF3", "clbF4"};
    for (int i = 0; i < 4; ++i) {
        clbFormant[i] = new TColorBox(colorNames[i]);
        colors->addWidget(new QLabel(QString("F%1:").arg(i + 1)));
        colors->addWidget(clbFormant[i]);
    }
    colors->addStretch(1);
    page.form->addRow(colors);
    chkFmLog = Check("chkFmLog", tr("対数表示"));
    page.form->addRow(chkFmLog);
    edtFmDotSize = UpDown("edtFmDotSize", OptionLimits::kDotSize);
    Row(page.form, tr("表示サイズ:"), edtFmDotSize, "");
    grpFmShape = Choices(this, page.layout, tr("形状:"), "rgpFmShape", {"●", "■"});
    return page.Done();
}

QWidget* TfrmOptionDlg::MakeFilePage() {
    Page page("tabFile");
    cmbSamplingRate = new QComboBox;
    cmbSamplingRate->setObjectName("cmbSamplingRate");
    cmbSamplingRate->setEditable(true);
    cmbSamplingRate->setInsertPolicy(QComboBox::NoInsert);
    for (int32_t rate : OptionSamplingRates())
        cmbSamplingRate->addItem(QString::number(rate));
    Row(page.form, tr("サンプルレート(&F) :"), cmbSamplingRate, "Hz");
    auto* channels = new QGroupBox(tr("チャンネル"));
    auto* channelLayout = new QHBoxLayout(channels);
    rbtMono = Radio("rbtMono", tr("モノラル(&M)"));
    rbtStereo = Radio("rbtStereo", tr("ステレオ(&S)"));
    channelLayout->addWidget(rbtMono);
    channelLayout->addWidget(rbtStereo);
    channelLayout->addStretch(1);
    page.layout->addWidget(channels);
    chkDisplayAll = Check("chkDisplayAll", tr("ファイルを開いたときに全体表示する"));
    page.layout->addWidget(chkDisplayAll);
    return page.Done();
}

// --- Presets ---

void TfrmOptionDlg::ShowLevelTexts(const char* caption, const char* explanation) {
    lblLevelCaption->setText(QCoreApplication::translate("OptionsModel", caption));
    lblLevelExplanation->setText(QCoreApplication::translate("OptionsModel", explanation));
}

void TfrmOptionDlg::ApplyPreset(int position) {
    const SpectrogramPreset preset = PresetAt(position);
    ShowLevelTexts(preset.caption, preset.explanation);
    analysis = preset.analysis;
}

void TfrmOptionDlg::SetAnalyzeLevel(int level) {
    if (level < 0) {
        tbrAnalyzeLevel->setVisible(false);
        ShowLevelTexts(kCustomCaption, kCustomExplanation);
        return;
    }
    tbrAnalyzeLevel->setVisible(true);
    const QSignalBlocker quiet(tbrAnalyzeLevel);
    tbrAnalyzeLevel->setValue(level);
    ApplyPreset(tbrAnalyzeLevel->value());
}

int TfrmOptionDlg::AnalyzeLevel() const {
    // Hidden means custom (the track bar itself, not its page).
    return tbrAnalyzeLevel->isHidden() ? -1 : tbrAnalyzeLevel->value();
}

void TfrmOptionDlg::RestoreStandard() {
    SetAnalyzeLevel(kStandardPreset);
}

void TfrmOptionDlg::Customize() {
    TfrmCustom custom(this);
    custom.SetAnalysis(analysis);
    if (runDialog(custom) != QDialog::Accepted)
        return;
    analysis = custom.Analysis();
    SetAnalyzeLevel(-1);
}

// --- F0 categories and the envelope fields ---

void TfrmOptionDlg::OnCategoryToggled(QCheckBox* box, bool checked) {
    if (checked)
        return;
    for (QCheckBox* other : chkCategory) {
        if (other->isChecked())
            return;
    }
    showRefusal(QCoreApplication::translate("OptionsModel", kMsgAllCategoriesOff));
    const QSignalBlocker quiet(box);
    box->setChecked(true);
}

void TfrmOptionDlg::UpdateEnvelopeFields() {
    lblQuefrency->setEnabled(chkEnvelope->isChecked());
    edtQuefrency->setEnabled(chkEnvelope->isChecked());
}

// --- Values in and out ---

void TfrmOptionDlg::SetValues(const OptionValues& v) {
    loaded = v;
    edtMaxAmplitude->setValue(int(v.wave.maxAmplitude));
    clbLeftChannel->SetColor(v.wave.leftColor);
    clbRightChannel->SetColor(v.wave.rightColor);
    edtCursorMoveSize->setValue(v.wave.cursorMoveSize);
    chkUndoEnabled->setChecked(v.wave.undoEnabled);
    chkPutBackDisp->setChecked(v.wave.putBackDispOnPlayEnd);

    (v.mark.sameColorSelect ? rbtSameColor : rbtNeighbour)->setChecked(true);
    OptionFields::SelectOrFirst(cmbLabelFontSize, QString::number(v.mark.labelFontSize));
    chkShowOnlyActive->setChecked(v.mark.showOnlyActiveOnWorkPanel);
    chkPeriodListView->setChecked(v.mark.periodListView);
    chkPeriodAddMark->setChecked(v.mark.periodAddMark);

    edtPowerFrameShift->setValue(v.power.frameShift);
    OptionFields::SelectOrFirst(cmbPowerWindowType, QString::fromStdString(v.power.windowType));
    edtPowerWindowWidth->setValue(v.power.windowWidth);
    edtPowerDispMaxdb->setValue(v.power.dispMaxdb);

    const SpectrogramPageValues& sg = v.spectrogram;
    // The stored values first; a preset level then replaces them.
    analysis = sg.analysis;
    SetAnalyzeLevel(sg.analyzeLevel);
    edtNBDisplayWidth->setValue(sg.nbDisplayWidth);
    edtWBDisplayWidth->setValue(sg.wbDisplayWidth);
    edtCutoffPower->setValue(sg.displayCutoffPower);
    Select(grpSquareMode, sg.squareMode ? 0 : 1);
    Select(grpColorMode, sg.colorMode);
    Select(grpScrollMode, sg.scrollMode);

    const SpectrumPageValues& sp = v.spectrum;
    edtFftPreemphasis->setValue(sp.preemphasis);
    OptionFields::SelectOrFirst(cmbFftWindowType, QString::fromStdString(sp.windowType));
    OptionFields::SelectOrFirst(cmbFftPoints, QString::number(sp.pointOfFFT));
    edtFftWindowWidth->setValue(sp.windowWidth);
    chkEnvelope->setChecked(sp.envelopeVisibled);
    edtQuefrency->setValue(sp.envelopeQuefrency);
    chkShowWhilePlaying->setChecked(sp.showWhilePlaying);
    UpdateEnvelopeFields();

    const BlockSearchPageValues& bs = v.blockSearch;
    edtBlockLength->setValue(bs.blockLength);
    edtDataLevel->setValue(bs.dataLevel);
    edtSkipLevel->setValue(bs.skipLevel);
    edtMinDataBlock->setValue(bs.minDataBlock);
    edtMaxSkipBlock->setValue(bs.maxSkipBlock);
    edtMarginDuration->setValue(bs.marginDuration);

    OptionFields::SelectOrFirst(cmbWaveOut, QString::fromStdString(v.devices.waveOutDevice));
    OptionFields::SelectOrFirst(cmbWaveIn, QString::fromStdString(v.devices.waveInDevice));

    const F0PageValues& f0 = v.f0;
    const bool categories[5] = {f0.voice, f0.unvoice, f0.f0invisible, f0.oneband, f0.unknown};
    for (int i = 0; i < 5; ++i) {
        const QSignalBlocker quiet(chkCategory[i]);
        chkCategory[i]->setChecked(categories[i]);
    }
    edtF0DispMin->setValue(f0.dispMinHz);
    edtF0DispMax->setValue(f0.dispMaxHz);
    chkF0Log->setChecked(f0.indepIsLogScale);
    chkF0Line->setChecked(f0.lineVisibled);
    edtF0DotSize->setValue(int(f0.dotSize));
    Select(grpF0Shape, f0.dotType == 1 ? 0 : 1);
    edtCalcMin->setValue(f0.calcMinHz);
    edtCalcMax->setValue(f0.calcMaxHz);
    edtPlotWidth->setValue(int(f0.plotWidth));
    edtF0DataLevel->setValue(f0.f0DataLevel);

    const FormantPageValues& fm = v.formant;
    edtFmWindowWidth->setValue(fm.windowWidth);
    OptionFields::SelectOrFirst(cmbFmWindowType, QString::fromStdString(fm.windowType));
    edtFmFrameShift->setValue(fm.frameShift);
    edtFmDataLevel->setValue(fm.formantDataLevel);
    edtFmOrder->setValue(int(fm.analyzeOrder));
    edtFmBandWidth->setValue(fm.maxBandWidth);
    edtFmPreEmphasis->setValue(fm.preEmphasis);
    edtFmDispMin->setValue(fm.dispMinHz);
    edtFmDispMax->setValue(fm.dispMaxHz);
    edtFmMaxFormant->setValue(int(fm.dispMaxformant));
    for (int i = 0; i < 4; ++i)
        clbFormant[i]->SetColor(fm.colors[i]);
    chkFmLog->setChecked(fm.indepIsLogScale);
    edtFmDotSize->setValue(int(fm.dotSize));
    Select(grpFmShape, fm.dotType == 1 ? 0 : 1);

    const QString rate = QString::fromStdString(v.file.samplingRateText);
    const int listed = cmbSamplingRate->findText(rate);
    if (listed >= 0)
        cmbSamplingRate->setCurrentIndex(listed);
    else
        cmbSamplingRate->setEditText(rate);
    (v.file.channels == 2 ? rbtStereo : rbtMono)->setChecked(true);
    chkDisplayAll->setChecked(v.file.displayAllOnFileOpen);
}

OptionValues TfrmOptionDlg::Values() const {
    OptionValues v = loaded;
    v.wave.maxAmplitude = edtMaxAmplitude->value();
    v.wave.leftColor = clbLeftChannel->Color();
    v.wave.rightColor = clbRightChannel->Color();
    v.wave.cursorMoveSize = edtCursorMoveSize->value();
    v.wave.undoEnabled = chkUndoEnabled->isChecked();
    v.wave.putBackDispOnPlayEnd = chkPutBackDisp->isChecked();

    v.mark.sameColorSelect = rbtSameColor->isChecked();
    v.mark.labelFontSize = cmbLabelFontSize->currentText().toInt();
    v.mark.showOnlyActiveOnWorkPanel = chkShowOnlyActive->isChecked();
    v.mark.periodListView = chkPeriodListView->isChecked();
    v.mark.periodAddMark = chkPeriodAddMark->isChecked();

    v.power.frameShift = edtPowerFrameShift->value();
    v.power.windowType = cmbPowerWindowType->currentText().toStdString();
    v.power.windowWidth = edtPowerWindowWidth->value();
    v.power.dispMaxdb = edtPowerDispMaxdb->value();

    v.spectrogram.analyzeLevel = AnalyzeLevel();
    v.spectrogram.analysis = analysis;
    v.spectrogram.nbDisplayWidth = edtNBDisplayWidth->value();
    v.spectrogram.wbDisplayWidth = edtWBDisplayWidth->value();
    v.spectrogram.displayCutoffPower = edtCutoffPower->value();
    v.spectrogram.squareMode = grpSquareMode->checkedId() == 0;
    v.spectrogram.colorMode = std::max(0, grpColorMode->checkedId());
    v.spectrogram.scrollMode = std::max(0, grpScrollMode->checkedId());

    v.spectrum.preemphasis = edtFftPreemphasis->value();
    v.spectrum.windowType = cmbFftWindowType->currentText().toStdString();
    v.spectrum.pointOfFFT = cmbFftPoints->currentText().toInt();
    v.spectrum.windowWidth = edtFftWindowWidth->value();
    v.spectrum.envelopeVisibled = chkEnvelope->isChecked();
    v.spectrum.envelopeQuefrency = edtQuefrency->value();
    v.spectrum.showWhilePlaying = chkShowWhilePlaying->isChecked();

    v.blockSearch = {edtBlockLength->value(),  edtDataLevel->value(),
                     edtSkipLevel->value(),    edtMinDataBlock->value(),
                     edtMaxSkipBlock->value(), edtMarginDuration->value()};

    v.devices.waveOutDevice = cmbWaveOut->currentText().toStdString();
    v.devices.waveInDevice = cmbWaveIn->currentText().toStdString();

    bool* categories[5] = {&v.f0.voice, &v.f0.unvoice, &v.f0.f0invisible, &v.f0.oneband,
                           &v.f0.unknown};
    for (int i = 0; i < 5; ++i)
        *categories[i] = chkCategory[i]->isChecked();
    v.f0.dispMinHz = edtF0DispMin->value();
    v.f0.dispMaxHz = edtF0DispMax->value();
    v.f0.indepIsLogScale = chkF0Log->isChecked();
    v.f0.lineVisibled = chkF0Line->isChecked();
    v.f0.dotSize = edtF0DotSize->value();
    v.f0.dotType = grpF0Shape->checkedId() == 0 ? 1 : 2;
    v.f0.calcMinHz = edtCalcMin->value();
    v.f0.calcMaxHz = edtCalcMax->value();
    v.f0.plotWidth = edtPlotWidth->value();
    v.f0.f0DataLevel = edtF0DataLevel->value();

    v.formant.windowWidth = edtFmWindowWidth->value();
    v.formant.windowType = cmbFmWindowType->currentText().toStdString();
    v.formant.frameShift = edtFmFrameShift->value();
    v.formant.formantDataLevel = edtFmDataLevel->value();
    v.formant.analyzeOrder = edtFmOrder->value();
    v.formant.maxBandWidth = edtFmBandWidth->value();
    v.formant.preEmphasis = edtFmPreEmphasis->value();
    v.formant.dispMinHz = edtFmDispMin->value();
    v.formant.dispMaxHz = edtFmDispMax->value();
    v.formant.dispMaxformant = edtFmMaxFormant->value();
    for (int i = 0; i < 4; ++i)
        v.formant.colors[i] = clbFormant[i]->Color();
    v.formant.indepIsLogScale = chkFmLog->isChecked();
    v.formant.dotSize = edtFmDotSize->value();
    v.formant.dotType = grpFmShape->checkedId() == 0 ? 1 : 2;

    v.file.samplingRateText = cmbSamplingRate->currentText().trimmed().toStdString();
    v.file.channels = rbtStereo->isChecked() ? 2 : 1;
    v.file.displayAllOnFileOpen = chkDisplayAll->isChecked();
    return v;
}
