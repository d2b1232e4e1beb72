#pragma once

#include <QDialog>

class QDoubleSpinBox;

// Asks for a range of the sound in seconds: the display ("表示サイズ",
// start and size, the size at least 0.02 s) or the selection
// ("選択サイズ", offset and size).
class TfrmRangeSizeDlg : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Display, Selection };

    // `soundSeconds` bounds both fields.
    TfrmRangeSizeDlg(Kind kind, double soundSeconds, QWidget* parent = nullptr);

    static constexpr double kMinDisplaySeconds = 0.02;

    void SetRange(double startSeconds, double sizeSeconds);
    double StartSeconds() const;
    double SizeSeconds() const;
    QDoubleSpinBox* StartBox() const { return edtStart; }
    QDoubleSpinBox* SizeBox() const { return edtSize; }

private:
    QDoubleSpinBox* edtStart;
    QDoubleSpinBox* edtSize;
};
