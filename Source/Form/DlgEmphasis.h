#pragma once

#include <QDialog>

class QDoubleSpinBox;
class TAppDefault;

// Asks for the coefficient (0.01 ... 1.00, 2 decimals) of the pre-emphasis
// ("プリエンファシス") or the de-emphasis ("ディエンファシス"); each keeps
// its own value for the run of the program.
class TfrmEmphasisDlg : public QDialog {
    Q_OBJECT
public:
    enum class Mode { PreEmphasis, DeEmphasis };

    explicit TfrmEmphasisDlg(Mode mode, QWidget* parent = nullptr);

    double GetFactor() const;
    void Load(const TAppDefault& settings);
    void Store(TAppDefault& settings) const;
    QDoubleSpinBox* FactorField() const { return numFactor; }

private:
    Mode mode;
    QDoubleSpinBox* numFactor;
};
