#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class QComboBox;
class QDoubleSpinBox;
class TAppDefault;

// Asks for the window ("HANNING", "HAMMING", "RECTANGULAR", "BLACKMAN",
// "BARTLETT", "SINC") and the width (1 ... 32767 points) of the moving
// average ("移動平均"); both are remembered for the run of the program.
class TfrmMovingAverageDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMovingAverageDlg(QWidget* parent = nullptr);

    std::string GetWindow() const;
    uint32_t GetWidth() const;
    void Load(const TAppDefault& settings);
    void Store(TAppDefault& settings) const;

    QComboBox* WindowBox() const { return cmbWindow; }
    QDoubleSpinBox* WidthField() const { return numWidth; }

private:
    QComboBox* cmbWindow;
    QDoubleSpinBox* numWidth;
};
