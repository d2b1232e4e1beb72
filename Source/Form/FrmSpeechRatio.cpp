#include "Form/FrmSpeechRatio.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>

double SpeechRatioOfPosition(int position) {
    return 100.0 * std::exp2(position / 100.0);
}

int SpeechRatioPosition(double percent) {
    // The exact position may come out a hair below a whole number (148.4 %
    // from position 57 gives 56.9999...); that must not truncate away.
    const double exact = 100.0 * std::log2(percent / 100.0);
    const double position = std::trunc(exact + (exact < 0 ? -1e-9 : 1e-9));
    return int(std::clamp(position, double(TfrmSpeechRatio::kMinPosition),
                          double(TfrmSpeechRatio::kMaxPosition)));
}

TfrmSpeechRatio::TfrmSpeechRatio(QWidget* parent) : QToolBar(parent) {
    setObjectName("TfrmSpeechRatio");
    setWindowTitle(tr("話速変換再生"));
    setFloatable(true);
    setMovable(true);
    auto* body = new QWidget;
    auto* layout = new QHBoxLayout(body);
    layout->setContentsMargins(4, 0, 4, 0);
    slider = new QSlider(Qt::Horizontal);
    slider->setObjectName("TrackBar");
    slider->setRange(kMinPosition, kMaxPosition);
    slider->setPageStep(10);
    slider->setTickInterval(10);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setMinimumWidth(160);
    lblRate = new QLabel;
    lblRate->setObjectName("lblRate");
    lblRate->setMinimumWidth(lblRate->fontMetrics().horizontalAdvance("200%") + 6);
    lblRate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(new QLabel(tr("遅い")));
    layout->addWidget(slider, 1);
    layout->addWidget(new QLabel(tr("速い")));
    layout->addWidget(lblRate);
    addWidget(body);
    connect(slider, &QSlider::valueChanged, this, [this](int position) {
        ShowRate();
        emit SpeechRatioChanged(position, SpeechRatioOfPosition(position));
    });
    connect(this, &QToolBar::topLevelChanged, this, &TfrmSpeechRatio::OnFloatingChanged);
    OnFloatingChanged(false);
    ShowRate();
}

int TfrmSpeechRatio::GetPosition() const {
    return slider->value();
}

void TfrmSpeechRatio::SetPosition(int position) {
    const QSignalBlocker quiet(slider);
    slider->setValue(std::clamp(position, kMinPosition, kMaxPosition));
    ShowRate();
}

void TfrmSpeechRatio::SetSpeechRatio(double percent) {
    if (!(percent > 0))
        return;
    SetPosition(SpeechRatioPosition(percent));
}

void TfrmSpeechRatio::EnableSpeechRatio(bool enabled) {
    setEnabled(enabled);
}

QString TfrmSpeechRatio::RateText() const {
    return QString("%1%").arg(int(std::trunc(GetSpeechRatio())));
}

void TfrmSpeechRatio::ShowRate() {
    lblRate->setText(RateText());
}

void TfrmSpeechRatio::OnFloatingChanged(bool floating) {
    setMinimumHeight(floating ? 50 : 28);
}
