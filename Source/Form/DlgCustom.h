#pragma once

#include <QDialog>

#include "Settings/OptionsModel.h"

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;

// The custom spectrogram analysis dialog ("カスタム"): FFT length, window
// type, frame shift, pre-emphasis and the two window widths, each width
// with its bandwidth in Hz beside it.
class TfrmCustom : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCustom(QWidget* parent = nullptr);

    // An FFT length or window type the lists do not hold leaves that list
    // as it is.
    void SetAnalysis(const SpectrogramAnalysis& analysis);
    SpectrogramAnalysis Analysis() const;

private:
    QComboBox* cmbPointOfFFT;
    QComboBox* cmbWindowType;
    QDoubleSpinBox* edtFrameShift;
    QDoubleSpinBox* edtPreemphasis;
    QDoubleSpinBox* edtNBWindowWidth;
    QDoubleSpinBox* edtWBWindowWidth;
    QLineEdit* edtNBHz;
    QLineEdit* edtWBHz;
};
