#include "Form/DlgFilter.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>

#include "Engine/Wave/EditLimits.h"
#include "Engine/Wave/WaveOperations.h"
#include "Form/DlgParamSupport.h"
#include "Platform/Desktop/MessageService.h"
#include "Settings/PreferenceGroups.h"

namespace {

// The frequency fields take any value, so that one beyond the sound's
// range reaches the check on OK and its message.
constexpr EditLimits::Range kFrequencyField{0.0, 1e7, EditLimits::kHzDecimals};

}  // namespace

TfrmFilterDlg::TfrmFilterDlg(Mode mode_, uint32_t samplingRate_, MessageService& messages_,
                             QWidget* parent)
    : QDialog(parent), mode(mode_), samplingRate(samplingRate_), messages(messages_) {
    using namespace ParamDialog;
    setObjectName("TfrmFilterDlg");
    setWindowTitle(QCoreApplication::translate("EditLimits", mode == Mode::Lowpass
                                                                 ? EditLimits::k18LowpassTitle
                                                                 : EditLimits::k20HighpassTitle));
    numCutoff = NumberField("numCutoff", kFrequencyField);
    numEdge = NumberField("numEdge", kFrequencyField);
    numRipple = NumberField("numRipple", EditLimits::kFilterDb);
    numGain = NumberField("numGain", EditLimits::kFilterDb);
    auto* form = new QFormLayout;
    AddRow(form, tr("カットオフ(&C):"), numCutoff, "Hz");
    AddRow(form, tr("エッジ(&E):"), numEdge, "Hz");
    AddRow(form, tr("リップル幅(&R):"), numRipple, "dB");
    AddRow(form, tr("阻止域ゲイン(&G):"), numGain, "dB");
    Finish(this, form);
    Load(TFilterDefault(""));
}

void TfrmFilterDlg::Load(const TFilterDefault& settings) {
    numCutoff->setValue(settings.Cutoff);
    numEdge->setValue(settings.Edge);
    numRipple->setValue(settings.Ripple);
    numGain->setValue(settings.Gain);
}

void TfrmFilterDlg::Store(TFilterDefault& settings) const {
    settings.Cutoff = numCutoff->value();
    settings.Edge = numEdge->value();
    settings.Ripple = numRipple->value();
    settings.Gain = numGain->value();
}

void TfrmFilterDlg::FillParams(EditParams& params) const {
    params.cutoffHz = numCutoff->value();
    params.edgeHz = numEdge->value();
    params.rippleDb = numRipple->value();
    params.gainDb = numGain->value();
}

void TfrmFilterDlg::accept() {
    double cutoff = numCutoff->value();
    double edge = numEdge->value();
    const char* problem = EditLimits::CheckFilterEdges(cutoff, edge, samplingRate);
    if (problem == EditLimits::kFilterFrequencyRange) {
        messages.ShowWarning(QCoreApplication::translate("EditLimits", problem).toStdString());
        return;
    }
    numCutoff->setValue(cutoff);
    numEdge->setValue(edge);
    if (problem != nullptr) {
        messages.ShowError(QCoreApplication::translate("EditLimits", problem).toStdString(), 0);
        reject();
        return;
    }
    QDialog::accept();
}
