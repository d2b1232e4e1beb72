#include "Form/DlgNormalize.h"

#include <QDoubleSpinBox>
#include <QFormLayout>

#include "Form/DlgParamSupport.h"

TfrmNormalizeDlg::TfrmNormalizeDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("TfrmNormalizeDlg");
    setWindowTitle(tr("ノーマライズ"));
    numPercent = ParamDialog::NumberField("numPercent", EditLimits::kPercent);
    numPercent->setValue(EditLimits::kPercent.high);
    auto* form = new QFormLayout;
    ParamDialog::AddRow(form, tr("レベル(&L):"), numPercent, "%");
    ParamDialog::Finish(this, form);
}

int TfrmNormalizeDlg::GetPercent() const {
    return static_cast<int>(numPercent->value());
}
