#include "Form/DlgHDRecStatus.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "Engine/Audio/HDRecorder.h"
#include "Platform/Desktop/MessageService.h"

namespace {

constexpr int kLevelBarMaximum = 45;

QString FormatTime(const QString& prefix, uint32_t seconds) {
    return prefix + QCoreApplication::translate("TfrmHDRecStatusDlg", "%1分%2秒")
                        .arg(seconds / 60)
                        .arg(seconds % 60, 2);
}

QProgressBar* LevelBar(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, kLevelBarMaximum);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

}  // namespace

TfrmHDRecStatusDlg::TfrmHDRecStatusDlg(MessageService& messages_, QWidget* parent)
    : QDialog(parent), messages(messages_) {
    setWindowTitle(tr("録音中"));
    setModal(true);
    pbrTime = new QProgressBar(this);
    pbrTime->setObjectName("pbrTime");
    pbrTime->setRange(0, 0);
    pbrTime->setTextVisible(false);
    lblRestTime = new QLabel(this);
    lblRestTime->setObjectName("lblRestTime");
    lblRestTime->setCursor(Qt::PointingHandCursor);
    lblRestTime->installEventFilter(this);
    pbrLevelL = LevelBar(this);
    pbrLevelL->setObjectName("pbrLevelL");
    pbrLevelR = LevelBar(this);
    pbrLevelR->setObjectName("pbrLevelR");
    lblWarning = new QLabel(HDRecMsg::Tr(HDRecMsg::kTooLoud), this);
    lblWarning->setObjectName("lblWarning");
    lblWarning->setStyleSheet("color: red;");
    lblWarning->setVisible(false);
    tbMicVolume = new QSlider(Qt::Horizontal, this);
    tbMicVolume->setObjectName("tbMicVolume");
    tbMicVolume->setRange(0, 65535);
    tbMicVolume->setPageStep(4096);
    // The line's own volume is not read back; the slider starts in the
    // middle and sets the volume only once it is moved.
    tbMicVolume->setValue(32768);
    btnStop = new QPushButton(tr("停止"), this);
    btnStop->setObjectName("btnStop");
    btnStop->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblRestTime);
    layout->addWidget(pbrTime);
    auto* levels = new QVBoxLayout;
    levels->addWidget(pbrLevelL);
    levels->addWidget(pbrLevelR);
    layout->addLayout(levels);
    layout->addWidget(lblWarning);
    auto* volume = new QHBoxLayout;
    volume->addWidget(new QLabel(tr("入力音量"), this));
    volume->addWidget(tbMicVolume, 1);
    layout->addLayout(volume);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnStop);
    layout->addLayout(buttons);

    connect(btnStop, &QPushButton::clicked, this, [this] { accept(); });
    connect(tbMicVolume, &QSlider::valueChanged, this, [this](int v) { SetVolume(v); });
    ShowTime();
}

TfrmHDRecStatusDlg::~TfrmHDRecStatusDlg() {
    closing = true;
    Detach();
}

void TfrmHDRecStatusDlg::Prepare(uint32_t samplingRate_, uint16_t channels_, uint32_t seconds,
                                 std::unique_ptr<CaptureMixer> mixer_) {
    samplingRate = samplingRate_;
    channels = channels_;
    totalSeconds = seconds;
    elapsedSeconds = 0;
    mixer = std::move(mixer_);
    pbrTime->setRange(0, static_cast<int>(std::min<uint32_t>(seconds, INT32_MAX)));
    pbrTime->setValue(0);
    pbrLevelR->setVisible(channels >= 2);
    ShowTime();
}

void TfrmHDRecStatusDlg::Attach(HDRecorder& recorder_) {
    Detach();
    recorder = &recorder_;
    recorder->AddCallback(CallbackMethod<TfrmHDRecStatusDlg, AudioCallbackParams>(
        this, &TfrmHDRecStatusDlg::OnAudio));
    recorder->SetDataCallback([this](const void* data, uint32_t frames) { OnBlock(data, frames); });
}

void TfrmHDRecStatusDlg::Detach() {
    if (recorder == nullptr) {
        return;
    }
    recorder->RemoveCallback(CallbackMethod<TfrmHDRecStatusDlg, AudioCallbackParams>(
        this, &TfrmHDRecStatusDlg::OnAudio));
    recorder->SetDataCallback(nullptr);
    recorder = nullptr;
}

void TfrmHDRecStatusDlg::OnAudio(AudioCallbackParams& p) {
    if (closing) {
        return;
    }
    const uint32_t value = p.value;
    switch (p.event) {
        case AudioCallbackParams::BufferDone:
            QMetaObject::invokeMethod(
                this, [this, value] { ShowFrames(value); }, Qt::QueuedConnection);
            break;
        case AudioCallbackParams::Ended:
            QMetaObject::invokeMethod(
                this, [this, value] { Ended(value); }, Qt::QueuedConnection);
            break;
        case AudioCallbackParams::Failed:
            QMetaObject::invokeMethod(
                this, [this] { Failed(); }, Qt::QueuedConnection);
            break;
        default:
            break;
    }
}

void TfrmHDRecStatusDlg::OnBlock(const void* data, uint32_t frames) {
    if (closing) {
        return;
    }
    const BlockLevel b = MeasureBlock(static_cast<const int16_t*>(data), frames, channels);
    const double left = b.level[0];
    const double right = b.level[1];
    const bool clipped = b.clipped;
    QMetaObject::invokeMethod(
        this, [this, left, right, clipped] { ShowLevel(left, right, clipped); },
        Qt::QueuedConnection);
}

void TfrmHDRecStatusDlg::ShowFrames(uint32_t frames) {
    if (closing || samplingRate == 0) {
        return;
    }
    elapsedSeconds = frames / samplingRate;
    pbrTime->setValue(static_cast<int>(std::min<uint32_t>(elapsedSeconds, pbrTime->maximum())));
    ShowTime();
}

void TfrmHDRecStatusDlg::ShowLevel(double left, double right, bool clipped) {
    if (closing) {
        return;
    }
    const auto bar = [](double level) {
        return static_cast<int>(std::clamp(level, 0.0, double{kLevelBarMaximum}));
    };
    pbrLevelL->setValue(bar(left));
    pbrLevelR->setValue(bar(right));
    if (clipped) {
        lblWarning->setVisible(true);
    }
}

void TfrmHDRecStatusDlg::Ended(uint32_t frames) {
    // Ended with frames is the size limit; a stop closes the dialog itself.
    if (!closing && frames > 0) {
        accept();
    }
}

void TfrmHDRecStatusDlg::Failed() {
    if (closing) {
        return;
    }
    failed = true;
    closing = true;
    std::string text = HDRecMsg::Tr(HDRecMsg::kRecordingFailed).toStdString();
    int code = 0;
    if (recorder != nullptr) {
        text += "\n" + recorder->GetErrorText();
        code = recorder->GetErrorCode();
    }
    messages.ShowError(text, code);
    QDialog::done(Accepted);
}

void TfrmHDRecStatusDlg::ShowTime() {
    if (showRemaining) {
        const uint32_t rest = totalSeconds > elapsedSeconds ? totalSeconds - elapsedSeconds : 0;
        lblRestTime->setText(FormatTime(tr("残り時間: "), rest));
    } else {
        lblRestTime->setText(FormatTime(tr("経過時間: "), elapsedSeconds));
    }
}

void TfrmHDRecStatusDlg::ToggleTimeMode() {
    showRemaining = !showRemaining;
    ShowTime();
}

void TfrmHDRecStatusDlg::SetVolume(int value) {
    if (mixer != nullptr) {
        mixer->SetVolume(static_cast<uint16_t>(value));
    }
}

bool TfrmHDRecStatusDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblRestTime && event->type() == QEvent::MouseButtonPress) {
        ToggleTimeMode();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmHDRecStatusDlg::done(int result) {
    closing = true;
    QDialog::done(result);
}
