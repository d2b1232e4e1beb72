#pragma once

#include <QDialog>
#include <cstdint>

class QButtonGroup;
class QComboBox;

// Asks for the sampling rate and channels of a new, empty sound
// ("新規波形ファイル"); the sample width is always 16 bits.
class TfrmNewFileDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewFileDlg(QWidget* parent = nullptr);

    uint32_t GetSamplingRate() const;
    void SetSamplingRate(uint32_t rate);
    int GetChannels() const;
    void SetChannels(int channels);

    QComboBox* SamplingRateBox() const { return cmbSamplingRate; }

private:
    QComboBox* cmbSamplingRate;
    QButtonGroup* rgpChannels;
};
