#include "Form/DlgArithmetic.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>

#include "Engine/Wave/EditLimits.h"
#include "Form/DlgParamSupport.h"
#include "Platform/Desktop/MessageService.h"
#include "Settings/AppDefault.h"

namespace {

const char* TitleOf(TfrmArithmeticDlg::Mode mode) {
    switch (mode) {
        case TfrmArithmeticDlg::Mode::Add:
            return EditLimits::k13AddTitle;
        case TfrmArithmeticDlg::Mode::Subtract:
            return EditLimits::k14SubtractTitle;
        case TfrmArithmeticDlg::Mode::Multiply:
            return EditLimits::k15MultiplyTitle;
        case TfrmArithmeticDlg::Mode::Divide:
            break;
    }
    return EditLimits::k16DivideTitle;
}

}  // namespace

TfrmArithmeticDlg::TfrmArithmeticDlg(Mode mode_, MessageService& messages_, QWidget* parent)
    : QDialog(parent), mode(mode_), messages(messages_) {
    setObjectName("TfrmArithmeticDlg");
    setWindowTitle(QCoreApplication::translate("EditLimits", TitleOf(mode)));
    numValue = ParamDialog::NumberField("numValue",
                                        IsFactor() ? EditLimits::kFactor : EditLimits::kConstant);
    // Five characters for a constant, six for a factor.
    numValue->setMaximumWidth(fontMetrics().horizontalAdvance(IsFactor() ? "000000" : "00000") * 3);
    auto* form = new QFormLayout;
    ParamDialog::AddRow(form, IsFactor() ? tr("係数(&F):") : tr("定数(&V):"), numValue, "");
    ParamDialog::Finish(this, form);
    SetValue(IsFactor() ? 1.0 : EditLimits::kConstant.low);
}

double TfrmArithmeticDlg::GetValue() const {
    return numValue->value();
}

void TfrmArithmeticDlg::SetValue(double value) {
    numValue->setValue(value);
}

void TfrmArithmeticDlg::Load(const TAppDefault& settings) {
    SetValue(IsFactor() ? settings.MultiplyFactor : settings.AddConstant);
}

void TfrmArithmeticDlg::Store(TAppDefault& settings) const {
    (IsFactor() ? settings.MultiplyFactor : settings.AddConstant) = GetValue();
}

void TfrmArithmeticDlg::accept() {
    if (mode == Mode::Divide && GetValue() == 0.0) {
        messages.ShowError(
            QCoreApplication::translate("EditLimits", EditLimits::k17DivideByZero).toStdString(),
            0);
        reject();
        return;
    }
    QDialog::accept();
}
