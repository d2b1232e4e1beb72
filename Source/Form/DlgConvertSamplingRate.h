#pragma once

#include <QDialog>
#include <cstdint>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class TDnSamplingDefault;
class TWaveControl;

// The sampling-rate conversion dialog ("サンプリングレートの変換"): the
// sound's current rate (read-only), the target rates 96000 ... 8000 Hz
// without the current one, and the anti-aliasing filter ("フィルタ"):
// cutoff in percent of the lower Nyquist frequency (0 ... 99), pass-band
// ripple and stop-band gain in dB (0.01 ... 100). The values live in the
// Downsampling preference group; a remembered target the list does not
// hold selects its first entry.
class TfrmConvertSamplingRate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConvertSamplingRate(uint32_t currentRate, QWidget* parent = nullptr);

    uint32_t GetTargetRate() const;
    void SetTargetRate(uint32_t rate);
    double GetCutoffPercent() const;
    double GetRippleDb() const;
    double GetGainDb() const;
    void Load(const TDnSamplingDefault& settings);
    void Store(TDnSamplingDefault& settings) const;

    // Converts the control's whole sound with the dialog's values, in one
    // undoable change (TWaveControl::Resample); false, with the sound as it
    // was, when the conversion fails or is cancelled.
    bool Convert(TWaveControl& control) const;

    QLineEdit* OriginalField() const { return numSfOriginal; }
    QComboBox* TargetBox() const { return cmbSfTerget; }
    QDoubleSpinBox* CutoffField() const { return numCutoff; }
    QDoubleSpinBox* RippleField() const { return numRipple; }
    QDoubleSpinBox* GainField() const { return numGain; }

private:
    QLineEdit* numSfOriginal;
    QComboBox* cmbSfTerget;
    QDoubleSpinBox* numCutoff;
    QDoubleSpinBox* numRipple;
    QDoubleSpinBox* numGain;
};
