#pragma once

#include <QDialog>
#include <cstdint>

class QDoubleSpinBox;
class MessageService;
class TFilterDefault;
struct EditParams;

// Asks for the FIR low-pass ("ローパスフィルター") or high-pass
// ("ハイパスフィルター") filter: cutoff and edge in Hz, pass-band ripple
// width and stop-band gain in dB (0.01 ... 100). On OK a frequency outside
// 1 Hz ... half the sampling rate is refused with its message and the
// dialog stays open; a cutoff below the edge is swapped with it; equal
// values show message 19 in the error box and end the dialog as cancelled,
// so nothing is filtered. The values live in the low-pass or the high-pass
// filter preference group.
class TfrmFilterDlg : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Lowpass, Highpass };

    TfrmFilterDlg(Mode mode, uint32_t samplingRate, MessageService& messages,
                  QWidget* parent = nullptr);

    Mode GetMode() const { return mode; }
    void Load(const TFilterDefault& settings);
    void Store(TFilterDefault& settings) const;
    void FillParams(EditParams& params) const;

    QDoubleSpinBox* CutoffField() const { return numCutoff; }
    QDoubleSpinBox* EdgeField() const { return numEdge; }
    QDoubleSpinBox* RippleField() const { return numRipple; }
    QDoubleSpinBox* GainField() const { return numGain; }

public slots:
    void accept() override;

private:
    Mode mode;
    uint32_t samplingRate;
    MessageService& messages;
    QDoubleSpinBox* numCutoff;
    QDoubleSpinBox* numEdge;
    QDoubleSpinBox* numRipple;
    QDoubleSpinBox* numGain;
};
