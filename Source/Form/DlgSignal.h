#pragma once

#include <QDialog>
#include <cstdint>

#include "Engine/Wave/SignalGenerator.h"

class QDoubleSpinBox;
class QLabel;
class TSignalGenDefault;

// Asks for a generated signal, titled "サイン波", "方形波", "三角波",
// "ノコギリ波", "パルス" or "ノイズ": its length (1 ... 32767 ms), its
// amplitude (0.01 ... 90.31 dB of 16-bit full scale) and its frequency
// (1 Hz ... half the sampling rate; hidden for noise). The values live in
// the SignalGen preference group.
class TfrmSignalDlg : public QDialog {
    Q_OBJECT
public:
    TfrmSignalDlg(SignalGenerator::Shape shape, uint32_t samplingRate, QWidget* parent = nullptr);

    SignalGenerator::Shape GetShape() const { return shape; }
    double GetLengthMs() const;
    double GetAmplitudeDb() const;
    double GetFrequencyHz() const;
    void Load(const TSignalGenDefault& settings);
    void Store(TSignalGenDefault& settings) const;

    QDoubleSpinBox* LengthField() const { return numLength; }
    QDoubleSpinBox* AmplitudeField() const { return numAmplitude; }
    QDoubleSpinBox* FrequencyField() const { return numFrequency; }

private:
    SignalGenerator::Shape shape;
    QDoubleSpinBox* numLength;
    QDoubleSpinBox* numAmplitude;
    QDoubleSpinBox* numFrequency;
};

// The dialog title of a shape (messages 23 to 28).
const char* SignalTitle(SignalGenerator::Shape shape);
