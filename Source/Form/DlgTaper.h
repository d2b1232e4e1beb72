#pragma once

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class TTaperDefault;
struct EditParams;

// Asks for the taper ("テーパー"): the ramp function, the start point, end
// point and top/bottom factors (0 ... 10, 3 decimals) and the head and tail
// durations (1 ... 32767 ms); the values live in the Taper preference group.
class TfrmTaperDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTaperDlg(QWidget* parent = nullptr);

    void Load(const TTaperDefault& settings);
    void Store(TTaperDefault& settings) const;
    // The taper members of the operation's parameters.
    void FillParams(EditParams& params) const;

    QComboBox* FunctionBox() const { return cmbFunction; }
    QDoubleSpinBox* StartFactorField() const { return numStartFactor; }
    QDoubleSpinBox* EndFactorField() const { return numEndFactor; }
    QDoubleSpinBox* TopFactorField() const { return numTopFactor; }
    QDoubleSpinBox* HeadField() const { return numHeadDuration; }
    QDoubleSpinBox* TailField() const { return numTailDuration; }

private:
    QComboBox* cmbFunction;
    QDoubleSpinBox* numStartFactor;
    QDoubleSpinBox* numEndFactor;
    QDoubleSpinBox* numTopFactor;
    QDoubleSpinBox* numHeadDuration;
    QDoubleSpinBox* numTailDuration;
};
