#include "Form/DlgMovingAverage.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>

#include "Form/DlgParamSupport.h"
#include "Settings/AppDefault.h"

TfrmMovingAverageDlg::TfrmMovingAverageDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("TfrmMovingAverageDlg");
    setWindowTitle(tr("移動平均"));
    cmbWindow = ParamDialog::WordList("cmbWindow", EditLimits::kAverageWindows,
                                      static_cast<int>(std::size(EditLimits::kAverageWindows)));
    numWidth = ParamDialog::NumberField("numWidth", EditLimits::kAverageWidth);
    auto* form = new QFormLayout;
    ParamDialog::AddRow(form, tr("窓関数(&W):"), cmbWindow, "");
    ParamDialog::AddRow(form, tr("幅(&N):"), numWidth, tr("ポイント"));
    ParamDialog::Finish(this, form);
    Load(TAppDefault(TAppDefault::kDefaultsOnly));
}

std::string TfrmMovingAverageDlg::GetWindow() const {
    return cmbWindow->currentText().toStdString();
}

uint32_t TfrmMovingAverageDlg::GetWidth() const {
    return static_cast<uint32_t>(numWidth->value());
}

void TfrmMovingAverageDlg::Load(const TAppDefault& settings) {
    ParamDialog::SelectWord(cmbWindow, QString::fromStdString(settings.MovingAverageWindow));
    numWidth->setValue(settings.MovingAverageLength);
}

void TfrmMovingAverageDlg::Store(TAppDefault& settings) const {
    settings.MovingAverageWindow = GetWindow();
    settings.MovingAverageLength = static_cast<int32_t>(GetWidth());
}
