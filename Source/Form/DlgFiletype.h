#pragma once

#include <QDialog>
#include <cstdint>

class QButtonGroup;
class QComboBox;

// The rate choice of the headerless-file dialogs, as the combo box offers it.
inline constexpr int kSamplingRateChoices[] = {96000, 48000, 44100, 32000, 24000,
                                               22050, 16000, 12000, 11025, 8000};

// Asks how a headerless sound file is laid out: sampling rate, data format
// and channels ("波形ファイルのフォーマット設定").
class TfrmFiletypeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFiletypeDlg(QWidget* parent = nullptr);

    // The chosen entry or the typed number (truncated), 16000 for an empty
    // box; 0 when the text is not a rate.
    uint32_t GetSamplingRate() const;
    void SetSamplingRate(uint32_t rate);
    int GetDataFormat() const;
    void SetDataFormat(int index);
    int GetChannels() const;
    void SetChannels(int channels);

    QComboBox* SamplingRateBox() const { return cmbSamplingRate; }

private:
    QComboBox* cmbSamplingRate;
    QButtonGroup* rgpDataFormat;
    QButtonGroup* rgpChannels;
};

// Fills a rate combo box with the standard rates and lets it take typed
// values; shared by the dialogs that ask for a rate.
void FillSamplingRateBox(QComboBox* box);
void SetSamplingRateText(QComboBox* box, uint32_t rate);
// The rate a box holds: 16000 when empty, 0 when not a rate.
uint32_t SamplingRateOfBox(const QComboBox* box);
