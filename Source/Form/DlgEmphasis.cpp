#include "Form/DlgEmphasis.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>

#include "Form/DlgParamSupport.h"
#include "Settings/AppDefault.h"

TfrmEmphasisDlg::TfrmEmphasisDlg(Mode mode_, QWidget* parent) : QDialog(parent), mode(mode_) {
    setObjectName("TfrmEmphasisDlg");
    setWindowTitle(QCoreApplication::translate("EditLimits", mode == Mode::PreEmphasis
                                                                 ? EditLimits::k21PreEmphasisTitle
                                                                 : EditLimits::k22DeEmphasisTitle));
    numFactor = ParamDialog::NumberField("numFactor", EditLimits::kEmphasis);
    numFactor->setSingleStep(0.01);
    numFactor->setValue(0.98);
    auto* form = new QFormLayout;
    ParamDialog::AddRow(form, tr("係数(&F):"), numFactor, "");
    ParamDialog::Finish(this, form);
}

double TfrmEmphasisDlg::GetFactor() const {
    return numFactor->value();
}

void TfrmEmphasisDlg::Load(const TAppDefault& settings) {
    numFactor->setValue(mode == Mode::PreEmphasis ? settings.PreEmphasisFactor
                                                  : settings.DeEmphasisFactor);
}

void TfrmEmphasisDlg::Store(TAppDefault& settings) const {
    (mode == Mode::PreEmphasis ? settings.PreEmphasisFactor : settings.DeEmphasisFactor) =
        GetFactor();
}
