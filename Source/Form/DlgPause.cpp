#include "Form/DlgPause.h"

#include <QDoubleSpinBox>
#include <QFormLayout>

#include "Form/DlgParamSupport.h"
#include "Settings/AppDefault.h"

TfrmPauseDlg::TfrmPauseDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("TfrmPauseDlg");
    setWindowTitle(tr("ポーズ"));
    numLength = ParamDialog::NumberField("numLength", EditLimits::kPauseMs);
    numLength->setValue(1.0);
    auto* form = new QFormLayout;
    ParamDialog::AddRow(form, tr("長さ(&L):"), numLength, "ms");
    ParamDialog::Finish(this, form);
}

double TfrmPauseDlg::GetLengthMs() const {
    return numLength->value();
}

void TfrmPauseDlg::Load(const TAppDefault& settings) {
    numLength->setValue(settings.PauseLength);
}

void TfrmPauseDlg::Store(TAppDefault& settings) const {
    settings.PauseLength = GetLengthMs();
}
