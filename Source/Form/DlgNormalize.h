#pragma once

#include <QDialog>

class QDoubleSpinBox;

// Asks for the level of the normalisation ("ノーマライズ") in percent of
// full scale, 10 ... 100; it starts at 100 every time.
class TfrmNormalizeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNormalizeDlg(QWidget* parent = nullptr);

    int GetPercent() const;
    QDoubleSpinBox* PercentField() const { return numPercent; }

private:
    QDoubleSpinBox* numPercent;
};
