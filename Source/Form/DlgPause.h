#pragma once

#include <QDialog>

class QDoubleSpinBox;
class TAppDefault;

// Asks for the length of a pause ("ポーズ"), 1 ... 32767 ms, remembered for
// the run of the program.
class TfrmPauseDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPauseDlg(QWidget* parent = nullptr);

    double GetLengthMs() const;
    void Load(const TAppDefault& settings);
    void Store(TAppDefault& settings) const;
    QDoubleSpinBox* LengthField() const { return numLength; }

private:
    QDoubleSpinBox* numLength;
};
