#include "Form/DlgSignal.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <algorithm>

#include "Engine/Wave/EditLimits.h"
#include "Form/DlgParamSupport.h"
#include "Settings/PreferenceGroups.h"

const char* SignalTitle(SignalGenerator::Shape shape) {
    using SignalGenerator::Shape;
    switch (shape) {
        case Shape::Sine:
            return EditLimits::k23SineTitle;
        case Shape::Rectangular:
            return EditLimits::k24RectangleTitle;
        case Shape::Triangular:
            return EditLimits::k25TriangleTitle;
        case Shape::SawWave:
            return EditLimits::k26SawTitle;
        case Shape::Pulse:
            return EditLimits::k27PulseTitle;
        case Shape::Noise:
            break;
    }
    return EditLimits::k28NoiseTitle;
}

TfrmSignalDlg::TfrmSignalDlg(SignalGenerator::Shape shape_, uint32_t samplingRate, QWidget* parent)
    : QDialog(parent), shape(shape_) {
    using namespace ParamDialog;
    setObjectName("TfrmSignalDlg");
    setWindowTitle(QCoreApplication::translate("EditLimits", SignalTitle(shape)));
    numLength = NumberField("numLength", EditLimits::kSignalMs);
    numAmplitude = NumberField("numAmplitude", EditLimits::kSignalDb);
    const EditLimits::Range frequency{EditLimits::kLowestHz,
                                      std::max(EditLimits::kLowestHz, samplingRate / 2.0),
                                      EditLimits::kHzDecimals};
    numFrequency = NumberField("numFrequency", frequency);
    auto* form = new QFormLayout;
    AddRow(form, tr("長さ(&L):"), numLength, "ms");
    AddRow(form, tr("振幅(&A):"), numAmplitude, "dB");
    AddRow(form, tr("周波数(&F):"), numFrequency, "Hz");
    if (shape == SignalGenerator::Shape::Noise) {
        form->setRowVisible(form->rowCount() - 1, false);
    }
    Finish(this, form);
    Load(TSignalGenDefault(""));
}

double TfrmSignalDlg::GetLengthMs() const {
    return numLength->value();
}
double TfrmSignalDlg::GetAmplitudeDb() const {
    return numAmplitude->value();
}
double TfrmSignalDlg::GetFrequencyHz() const {
    return numFrequency->value();
}

void TfrmSignalDlg::Load(const TSignalGenDefault& settings) {
    numLength->setValue(settings.Length);
    numAmplitude->setValue(settings.Amplitude);
    numFrequency->setValue(settings.Frequency);
}

void TfrmSignalDlg::Store(TSignalGenDefault& settings) const {
    settings.Length = numLength->value();
    settings.Amplitude = numAmplitude->value();
    // The hidden field of the noise keeps the stored frequency.
    if (shape != SignalGenerator::Shape::Noise) {
        settings.Frequency = numFrequency->value();
    }
}
