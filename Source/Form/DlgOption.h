#pragma once

#include <QDialog>
#include <functional>

#include "Settings/OptionsModel.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class TColorBox;

// The options dialog ("オプション"): eleven pages over the preferences. It
// shows and edits an OptionValues and knows nothing of the settings object;
// OptionsModel loads, checks and stores the values.
class TfrmOptionDlg : public QDialog {
    Q_OBJECT
public:
    // `devices` fills the device lists, the default device first.
    explicit TfrmOptionDlg(const OptionDeviceLists& devices, QWidget* parent = nullptr);

    void SetValues(const OptionValues& values);
    OptionValues Values() const;

    // Runs the custom analysis dialog; replaceable so tests answer it.
    std::function<int(QDialog&)> runDialog;
    // Shows the refusal when the last F0 category would go ("エラー" box).
    std::function<void(const QString&)> showRefusal;

    QTabWidget* Pages() const { return pctrlOptions; }

    // --- The spectrogram analysis presets ---
    // Level >= 0 shows the track bar there and applies the preset; < 0
    // hides it and shows the custom caption.
    void SetAnalyzeLevel(int level);
    int AnalyzeLevel() const;
    void RestoreStandard();
    void Customize();

private:
    QWidget* MakeWavePage();
    QWidget* MakeMarkPage();
    QWidget* MakePowerPage();
    QWidget* MakeAnalysisPage();
    QWidget* MakeSpectrogramPage();
    QWidget* MakeSpectrumPage();
    QWidget* MakeBlockSearchPage();
    QWidget* MakeDevicePage(const OptionDeviceLists& devices);
    QWidget* MakeF0Page();
    QWidget* MakeFormantPage();
    QWidget* MakeFilePage();
    void ApplyPreset(int position);
    void ShowLevelTexts(const char* caption, const char* explanation);
    void OnCategoryToggled(QCheckBox* box, bool checked);
    void UpdateEnvelopeFields();

    QTabWidget* pctrlOptions;
    OptionValues loaded;  // what no control shows passes through
    SpectrogramAnalysis analysis;

    // 波形
    QSpinBox* edtMaxAmplitude;
    TColorBox* clbLeftChannel;
    TColorBox* clbRightChannel;
    QDoubleSpinBox* edtCursorMoveSize;
    QCheckBox* chkUndoEnabled;
    QCheckBox* chkPutBackDisp;
    // マーク
    QRadioButton* rbtSameColor;
    QRadioButton* rbtNeighbour;
    QComboBox* cmbLabelFontSize;
    QCheckBox* chkShowOnlyActive;
    QCheckBox* chkPeriodListView;
    QCheckBox* chkPeriodAddMark;
    // パワー
    QDoubleSpinBox* edtPowerFrameShift;
    QComboBox* cmbPowerWindowType;
    QDoubleSpinBox* edtPowerWindowWidth;
    QDoubleSpinBox* edtPowerDispMaxdb;
    // スペクトログラム分析
    QSlider* tbrAnalyzeLevel;
    QLabel* lblLevelCaption;
    QLabel* lblLevelExplanation;
    QPushButton* cmdCustom;
    QPushButton* cmdDefault;
    // スペクトログラム表示
    QDoubleSpinBox* edtNBDisplayWidth;
    QDoubleSpinBox* edtWBDisplayWidth;
    QDoubleSpinBox* edtCutoffPower;
    QButtonGroup* grpSquareMode;
    QButtonGroup* grpColorMode;
    QButtonGroup* grpScrollMode;
    // 短時間スペクトル
    QDoubleSpinBox* edtFftPreemphasis;
    QComboBox* cmbFftWindowType;
    QComboBox* cmbFftPoints;
    QDoubleSpinBox* edtFftWindowWidth;
    QCheckBox* chkEnvelope;
    QLabel* lblQuefrency;
    QDoubleSpinBox* edtQuefrency;
    QCheckBox* chkShowWhilePlaying;
    // ブロックサーチ
    QDoubleSpinBox* edtBlockLength;
    QDoubleSpinBox* edtDataLevel;
    QDoubleSpinBox* edtSkipLevel;
    QDoubleSpinBox* edtMinDataBlock;
    QDoubleSpinBox* edtMaxSkipBlock;
    QDoubleSpinBox* edtMarginDuration;
    // デバイス
    QComboBox* cmbWaveOut;
    QComboBox* cmbWaveIn;
    // 基本周波数(F0)抽出
    QCheckBox* chkCategory[5];
    QDoubleSpinBox* edtF0DispMin;
    QDoubleSpinBox* edtF0DispMax;
    QCheckBox* chkF0Log;
    QCheckBox* chkF0Line;
    QSpinBox* edtF0DotSize;
    QButtonGroup* grpF0Shape;
    QDoubleSpinBox* edtCalcMin;
    QDoubleSpinBox* edtCalcMax;
    QSpinBox* edtPlotWidth;
    QDoubleSpinBox* edtF0DataLevel;
    // フォルマント抽出
    QDoubleSpinBox* edtFmWindowWidth;
    QComboBox* cmbFmWindowType;
    QDoubleSpinBox* edtFmFrameShift;
    QDoubleSpinBox* edtFmDataLevel;
    QSpinBox* edtFmOrder;
    QDoubleSpinBox* edtFmBandWidth;
    QDoubleSpinBox* edtFmPreEmphasis;
    QDoubleSpinBox* edtFmDispMin;
    QDoubleSpinBox* edtFmDispMax;
    QSpinBox* edtFmMaxFormant;
    TColorBox* clbFormant[4];
    QCheckBox* chkFmLog;
    QSpinBox* edtFmDotSize;
    QButtonGroup* grpFmShape;
    // ファイル
    QComboBox* cmbSamplingRate;
    QRadioButton* rbtMono;
    QRadioButton* rbtStereo;
    QCheckBox* chkDisplayAll;
};
