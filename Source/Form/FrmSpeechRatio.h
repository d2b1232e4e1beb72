#pragma once

#include <QToolBar>

class QLabel;
class QSlider;

// The rate of a slider position p in -100 ... 100: 100 x 2^(p / 100)
// percent, 50 % to 200 %.
double SpeechRatioOfPosition(int position);
// The position of a rate r > 0: 100 x log2(r / 100), truncated toward zero
// and kept within the slider's range.
int SpeechRatioPosition(double percent);

// The floating speech-rate window ("話速変換再生"): a slider between "遅い"
// and "速い" and the rate it stands for. The slider position is the value
// kept, so a rate read and set again never drifts. It docks into the main
// window's tool bar area or floats.
class TfrmSpeechRatio : public QToolBar {
    Q_OBJECT
public:
    static constexpr int kMinPosition = -100;
    static constexpr int kMaxPosition = 100;

    explicit TfrmSpeechRatio(QWidget* parent = nullptr);

    int GetPosition() const;
    // Moves the slider without telling the subscribers (as when an editor
    // is activated and the window shows its rate).
    void SetPosition(int position);
    double GetSpeechRatio() const { return SpeechRatioOfPosition(GetPosition()); }
    // A rate of 0 or less changes nothing. Does not notify.
    void SetSpeechRatio(double percent);
    void EnableSpeechRatio(bool enabled);

    QSlider* Slider() const { return slider; }
    QString RateText() const;

signals:
    // The user moved the slider: the new position and the rate it means.
    void SpeechRatioChanged(int position, double percent);

private:
    void ShowRate();
    void OnFloatingChanged(bool floating);

    QSlider* slider;
    QLabel* lblRate;
};
