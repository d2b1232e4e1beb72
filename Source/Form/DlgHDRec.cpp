#include "Form/DlgHDRec.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "Engine/Audio/HDRecorder.h"
#include "Form/DlgHDRecStatus.h"
#include "Platform/Desktop/MessageService.h"

namespace {

// Left free on the disk by the proposed length.
constexpr int64_t kKeepFreeBytes = 16777216;

}  // namespace

std::optional<uint64_t> SystemFreeSpace(const std::string& folder) {
    std::error_code error;
    const std::filesystem::space_info info = std::filesystem::space(folder, error);
    if (error || info.available == static_cast<std::uintmax_t>(-1)) {
        return std::nullopt;
    }
    return static_cast<uint64_t>(info.available);
}

TfrmHDRecDlg::TfrmHDRecDlg(AudioSystem& system_, MessageService& messages_, QWidget* parent)
    : QDialog(parent),
      system(system_),
      messages(messages_),
      freeSpace(SystemFreeSpace),
      device(system_, -1, kDefaultAudioDevice) {
    setWindowTitle(tr("ハードディスク レコーディング"));
    edtDirectry = new QLineEdit(this);
    edtDirectry->setObjectName("edtDirectry");
    edtDirectry->setReadOnly(true);
    btnFolder = new QPushButton(tr("作業フォルダの変更(&D)..."), this);
    btnFolder->setObjectName("btnFolder");
    tbrRecordTime = new QSlider(Qt::Horizontal, this);
    tbrRecordTime->setObjectName("tbrRecordTime");
    tbrRecordTime->setTickPosition(QSlider::TicksBelow);
    lblRecordTime = new QLabel(this);
    lblRecordTime->setObjectName("lblRecordTime");
    lblWarning = new QLabel(HDRecMsg::Tr(HDRecMsg::kLowDiskSpace), this);
    lblWarning->setObjectName("lblWarning");
    lblWarning->setStyleSheet("color: red;");
    lblWarning->setVisible(false);
    btnStart = new QPushButton(tr("録音開始"), this);
    btnStart->setObjectName("btnStart");
    btnStart->setDefault(true);
    btnCancel = new QPushButton(tr("キャンセル"), this);
    btnCancel->setObjectName("btnCancel");

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("作業フォルダ"), this), 0, 0);
    grid->addWidget(edtDirectry, 0, 1);
    grid->addWidget(btnFolder, 1, 1, Qt::AlignRight);
    grid->addWidget(new QLabel(tr("録音時間"), this), 2, 0);
    auto* time = new QHBoxLayout;
    time->addWidget(tbrRecordTime, 1);
    time->addWidget(lblRecordTime);
    grid->addLayout(time, 2, 1);
    layout->addLayout(grid);
    layout->addWidget(lblWarning);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnStart);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(btnFolder, &QPushButton::clicked, this, [this] {
        const QString chosen = ChooseFolder(GetFolder());
        if (!chosen.isEmpty()) {
            SetFolder(chosen);
        }
    });
    connect(tbrRecordTime, &QSlider::valueChanged, this, [this](int v) { ShowMinutes(v); });
    connect(btnStart, &QPushButton::clicked, this, [this] { StartRecording(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });

    edtDirectry->setText(QDir::toNativeSeparators(QDir::tempPath()));
    UpdateFreeSpace();
}

TfrmHDRecDlg::~TfrmHDRecDlg() = default;

void TfrmHDRecDlg::SetFreeSpaceQuery(FreeSpaceQuery query) {
    freeSpace = query ? std::move(query) : FreeSpaceQuery(SystemFreeSpace);
    UpdateFreeSpace();
}

void TfrmHDRecDlg::SetSoundFormat(uint16_t, uint16_t channels_, uint32_t samplingRate_) {
    channels = channels_ == 2 ? 2 : 1;
    samplingRate = samplingRate_ != 0 ? samplingRate_ : 16000;
    UpdateFreeSpace();
}

void TfrmHDRecDlg::SetDeviceName(const std::string& name) {
    const AudioInDeviceList list(system);
    const AudioInDevice* found = list.FindByName(name);
    device = found != nullptr ? *found : *list.At(-1);
}

void TfrmHDRecDlg::SetFolder(const QString& folder) {
    edtDirectry->setText(folder);
    UpdateFreeSpace();
}

QString TfrmHDRecDlg::GetFolder() const {
    return edtDirectry->text();
}

int TfrmHDRecDlg::GetMinutes() const {
    return tbrRecordTime->value();
}

SoundFormat TfrmHDRecDlg::GetRecordedFormat() const {
    return WorkingFormat(channels, samplingRate);
}

int64_t TfrmHDRecDlg::BytesPerSecond() const {
    return GetRecordedFormat().GetBytesPerSecond();
}

void TfrmHDRecDlg::UpdateFreeSpace() {
    const std::optional<uint64_t> available = freeSpace(GetFolder().toStdString());
    const int64_t perMinute = BytesPerSecond() * 60;
    const QSignalBlocker block(tbrRecordTime);
    if (!available || perMinute <= 0) {
        freeBytes.reset();
        tbrRecordTime->setRange(0, 0);
        tbrRecordTime->setTickInterval(0);
        tbrRecordTime->setValue(0);
        ShowMinutes(0);
        return;
    }
    freeBytes = static_cast<int64_t>(std::min<uint64_t>(*available, INT64_MAX));
    // No recording reaches 4 GiB, however much room the disk has.
    const int64_t mostMinutes =
        static_cast<int64_t>(MaxRecordingBytes(GetRecordedFormat())) / perMinute;
    const int64_t maximum = std::min(*freeBytes / BytesPerSecond() / 60, mostMinutes);
    const int64_t position = (*freeBytes - kKeepFreeBytes) / perMinute;
    tbrRecordTime->setRange(1, static_cast<int>(std::min<int64_t>(maximum, INT32_MAX)));
    tbrRecordTime->setTickInterval(
        static_cast<int>(std::ceil(static_cast<double>(maximum) * 0.05)));
    tbrRecordTime->setValue(static_cast<int>(std::clamp<int64_t>(position, 1, INT32_MAX)));
    ShowMinutes(tbrRecordTime->value());
}

void TfrmHDRecDlg::ShowMinutes(int minutes) {
    lblRecordTime->setText(QString::number(minutes) + tr("分"));
    const bool low =
        freeBytes && *freeBytes - int64_t{minutes} * 60 * BytesPerSecond() < kKeepFreeBytes;
    lblRecordTime->setStyleSheet(low ? "color: red;" : "");
    lblWarning->setVisible(low);
    btnStart->setEnabled(minutes > 0);
}

void TfrmHDRecDlg::showEvent(QShowEvent* event) {
    UpdateFreeSpace();
    QDialog::showEvent(event);
}

int TfrmHDRecDlg::RunStatusDialog(TfrmHDRecStatusDlg& dialog) {
    return dialog.exec();
}

QString TfrmHDRecDlg::ChooseFolder(const QString& current) {
    return QFileDialog::getExistingDirectory(this, tr("ディレクトリを選択して下さい。"), current);
}

void TfrmHDRecDlg::StartRecording() {
    const int minutes = GetMinutes();
    if (minutes <= 0) {
        return;
    }
    const SoundFormat format = GetRecordedFormat();
    const uint32_t seconds = static_cast<uint32_t>(minutes) * 60;
    HDRecorder recorder(format, device);
    TfrmHDRecStatusDlg status(messages, this);
    status.Prepare(samplingRate, channels, seconds, system.OpenCaptureMixer(device.GetName()));
    status.Attach(recorder);
    const RecordingLimit limit =
        RecordingLimit::Bytes(static_cast<uint64_t>(seconds) * format.GetBytesPerSecond());
    if (!recorder.Start(GetFolder().toStdString(), limit)) {
        status.Detach();
        messages.ShowError(
            HDRecMsg::Tr(HDRecMsg::kStartFailed).toStdString() + "\n" + recorder.GetErrorText(),
            recorder.GetErrorCode());
        reject();
        return;
    }
    RunStatusDialog(status);
    const bool closed = recorder.Stop();
    status.Detach();
    if (!closed && !status.RecordingFailed()) {
        messages.ShowError(
            HDRecMsg::Tr(HDRecMsg::kRecordingFailed).toStdString() + "\n" + recorder.GetErrorText(),
            recorder.GetErrorCode());
    }
    // A recording that holds no sound would only remove the selection.
    if (recorder.GetBytesWritten() < format.GetBlockAlign()) {
        std::remove(recorder.GetFileName().c_str());
        reject();
        return;
    }
    recordedFile = recorder.GetFileName();
    accept();
}
