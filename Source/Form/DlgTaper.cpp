#include "Form/DlgTaper.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>

#include "Engine/Wave/WaveOperations.h"
#include "Form/DlgParamSupport.h"
#include "Settings/PreferenceGroups.h"

TfrmTaperDlg::TfrmTaperDlg(QWidget* parent) : QDialog(parent) {
    using namespace ParamDialog;
    setObjectName("TfrmTaperDlg");
    setWindowTitle(tr("テーパー"));
    cmbFunction = WordList("cmbFunction", EditLimits::kTaperFunctions,
                           static_cast<int>(std::size(EditLimits::kTaperFunctions)));
    numStartFactor = NumberField("numStartFactor", EditLimits::kTaperFactor);
    numEndFactor = NumberField("numEndFactor", EditLimits::kTaperFactor);
    numTopFactor = NumberField("numTopFactor", EditLimits::kTaperFactor);
    numHeadDuration = NumberField("numHeadDuration", EditLimits::kTaperMs);
    numTailDuration = NumberField("numTailDuration", EditLimits::kTaperMs);
    auto* form = new QFormLayout;
    AddRow(form, tr("関数(&F):"), cmbFunction, "");
    AddRow(form, tr("開始点の係数(&S):"), numStartFactor, "");
    AddRow(form, tr("終了点の係数(&E):"), numEndFactor, "");
    AddRow(form, tr("上底/下底の係数(&T):"), numTopFactor, "");
    AddRow(form, tr("先頭の長さ(&H):"), numHeadDuration, "ms");
    AddRow(form, tr("末尾の長さ(&L):"), numTailDuration, "ms");
    Finish(this, form);
    Load(TTaperDefault(""));
}

void TfrmTaperDlg::Load(const TTaperDefault& settings) {
    ParamDialog::SelectWord(cmbFunction, QString::fromStdString(settings.Function));
    numStartFactor->setValue(settings.StartPointFactor);
    numEndFactor->setValue(settings.EndPointFactor);
    numTopFactor->setValue(settings.TopButtomFactor);
    numHeadDuration->setValue(settings.HeadDuration);
    numTailDuration->setValue(settings.TailDuration);
}

void TfrmTaperDlg::Store(TTaperDefault& settings) const {
    settings.Function = cmbFunction->currentText().toStdString();
    settings.StartPointFactor = numStartFactor->value();
    settings.EndPointFactor = numEndFactor->value();
    settings.TopButtomFactor = numTopFactor->value();
    settings.HeadDuration = numHeadDuration->value();
    settings.TailDuration = numTailDuration->value();
}

void TfrmTaperDlg::FillParams(EditParams& params) const {
    params.taperFunction = cmbFunction->currentText().toStdString();
    params.startFactor = numStartFactor->value();
    params.endFactor = numEndFactor->value();
    params.topFactor = numTopFactor->value();
    params.headMs = numHeadDuration->value();
    params.tailMs = numTailDuration->value();
}
