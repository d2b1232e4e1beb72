#include "Form/DlgConvertSamplingRate.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "Engine/Wave/EditLimits.h"
#include "Form/DlgParamSupport.h"
#include "Settings/PreferenceGroups.h"
#include "View/WaveControl.h"

TfrmConvertSamplingRate::TfrmConvertSamplingRate(uint32_t currentRate, QWidget* parent)
    : QDialog(parent) {
    using namespace ParamDialog;
    setObjectName("TfrmConvertSamplingRate");
    setWindowTitle(tr("サンプリングレートの変換"));
    numSfOriginal = new QLineEdit(QString::number(currentRate));
    numSfOriginal->setObjectName("numSfOriginal");
    numSfOriginal->setReadOnly(true);
    numSfOriginal->setAlignment(Qt::AlignRight);
    cmbSfTerget = new QComboBox;
    cmbSfTerget->setObjectName("cmbSfTerget");
    for (const uint32_t rate : EditLimits::kTargetRates) {
        if (rate != currentRate) {
            cmbSfTerget->addItem(QString::number(rate), rate);
        }
    }
    auto* rates = new QFormLayout;
    AddRow(rates, tr("現在のサンプリングレート:"), numSfOriginal, "Hz");
    AddRow(rates, tr("新しいサンプリングレート(&S):"), cmbSfTerget, "Hz");

    numCutoff = NumberField("numCutoff", EditLimits::kResampleCutoff);
    numRipple = NumberField("numRipple", EditLimits::kResampleDb);
    numGain = NumberField("numGain", EditLimits::kResampleDb);
    auto* filter = new QGroupBox(tr("フィルタ"));
    auto* filterForm = new QFormLayout(filter);
    AddRow(filterForm, tr("カットオフ(&C):"), numCutoff, "%");
    AddRow(filterForm, tr("リップル(&R):"), numRipple, "dB");
    AddRow(filterForm, tr("ゲイン(&G):"), numGain, "dB");

    auto* form = new QFormLayout;
    form->addRow(rates);
    form->addRow(filter);
    Finish(this, form);
    Load(TDnSamplingDefault(""));
}

uint32_t TfrmConvertSamplingRate::GetTargetRate() const {
    return cmbSfTerget->currentData().toUInt();
}

void TfrmConvertSamplingRate::SetTargetRate(uint32_t rate) {
    const int index = cmbSfTerget->findData(rate);
    cmbSfTerget->setCurrentIndex(index >= 0 ? index : 0);
}

double TfrmConvertSamplingRate::GetCutoffPercent() const {
    return numCutoff->value();
}
double TfrmConvertSamplingRate::GetRippleDb() const {
    return numRipple->value();
}
double TfrmConvertSamplingRate::GetGainDb() const {
    return numGain->value();
}

void TfrmConvertSamplingRate::Load(const TDnSamplingDefault& settings) {
    SetTargetRate(settings.SamplingRate > 0 ? static_cast<uint32_t>(settings.SamplingRate) : 0);
    numCutoff->setValue(settings.Cutoff);
    numRipple->setValue(settings.Ripple);
    numGain->setValue(settings.Gain);
}

void TfrmConvertSamplingRate::Store(TDnSamplingDefault& settings) const {
    settings.SamplingRate = static_cast<int32_t>(GetTargetRate());
    settings.Cutoff = GetCutoffPercent();
    settings.Ripple = GetRippleDb();
    settings.Gain = GetGainDb();
}

bool TfrmConvertSamplingRate::Convert(TWaveControl& control) const {
    return control.Resample(GetTargetRate(), GetCutoffPercent(), GetRippleDb(), GetGainDb());
}
