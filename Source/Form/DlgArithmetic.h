#pragma once

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class MessageService;
class TAppDefault;

// Asks for the constant of the add and subtract commands (a whole number,
// 1 ... 32767) or the factor of the multiply and divide commands (0 ... 10,
// 3 decimals), titled "加算", "減算", "乗算" or "除算". The last value is
// remembered for the run of the program (not stored). A divisor of 0 is
// refused on OK with "0 で割ることは出来ません。" in the error box and the
// dialog ends as cancelled, so the command does nothing.
class TfrmArithmeticDlg : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Subtract, Multiply, Divide };

    TfrmArithmeticDlg(Mode mode, MessageService& messages, QWidget* parent = nullptr);

    Mode GetMode() const { return mode; }
    double GetValue() const;
    void SetValue(double value);
    // The add/subtract constant or the multiply/divide factor.
    void Load(const TAppDefault& settings);
    void Store(TAppDefault& settings) const;

    QDoubleSpinBox* ValueField() const { return numValue; }

public slots:
    void accept() override;

private:
    bool IsFactor() const { return mode == Mode::Multiply || mode == Mode::Divide; }

    Mode mode;
    MessageService& messages;
    QDoubleSpinBox* numValue;
};
