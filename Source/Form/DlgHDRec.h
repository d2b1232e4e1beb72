#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Engine/Audio/AudioDeviceList.h"
#include "Engine/Stream/SoundFormat.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class MessageService;
class TfrmHDRecStatusDlg;

// The bytes of a folder's disk available to the user; none when the system
// cannot tell.
using FreeSpaceQuery = std::function<std::optional<uint64_t>(const std::string& folder)>;
std::optional<uint64_t> SystemFreeSpace(const std::string& folder);

// Sets up and runs a recording to disk ("ハードディスク レコーディング"):
// the working folder for the temporary file, the length in minutes within
// the folder's free space, with a warning when less than 16 MiB would be
// left. "録音開始" records through the status dialog; the dialog then
// closes with OK and the temporary file holds the recording (headerless
// PCM of GetRecordedFormat), which the caller inserts and deletes. It
// closes with Cancel when nothing was recorded; no file is left then.
class TfrmHDRecDlg : public QDialog {
    Q_OBJECT
public:
    TfrmHDRecDlg(AudioSystem& system, MessageService& messages, QWidget* parent = nullptr);
    ~TfrmHDRecDlg() override;

    void SetFreeSpaceQuery(FreeSpaceQuery query);
    // The document's format; recordings are 16-bit whatever `bits` says.
    void SetSoundFormat(uint16_t bits, uint16_t channels, uint32_t samplingRate);
    // The configured input device, found by name; the default device when
    // no device has that name.
    void SetDeviceName(const std::string& name);
    const AudioInDevice& GetDevice() const { return device; }

    void SetFolder(const QString& folder);
    QString GetFolder() const;
    // Reads the folder's free space again and sets the length slider.
    void UpdateFreeSpace();
    int GetMinutes() const;

    // Records; the dialog closes when the recording is over.
    void StartRecording();

    // After OK: the temporary file and the format of its samples.
    const std::string& GetRecordedFile() const { return recordedFile; }
    SoundFormat GetRecordedFormat() const;

    QSlider* RecordTimeSlider() const { return tbrRecordTime; }
    QLabel* RecordTimeLabel() const { return lblRecordTime; }
    QLabel* WarningLabel() const { return lblWarning; }
    QLineEdit* FolderEdit() const { return edtDirectry; }
    QPushButton* StartButton() const { return btnStart; }
    QPushButton* FolderButton() const { return btnFolder; }

protected:
    void showEvent(QShowEvent* event) override;
    // Shows the status dialog modally; tests drive it instead.
    virtual int RunStatusDialog(TfrmHDRecStatusDlg& dialog);
    // The folder browser; an empty result keeps the folder.
    virtual QString ChooseFolder(const QString& current);

private:
    void ShowMinutes(int minutes);
    int64_t BytesPerSecond() const;

    AudioSystem& system;
    MessageService& messages;
    FreeSpaceQuery freeSpace;
    AudioInDevice device;
    uint16_t channels = 1;
    uint32_t samplingRate = 16000;
    std::optional<int64_t> freeBytes;
    std::string recordedFile;

    QLineEdit* edtDirectry;
    QPushButton* btnFolder;
    QSlider* tbrRecordTime;
    QLabel* lblRecordTime;
    QLabel* lblWarning;
    QPushButton* btnStart;
    QPushButton* btnCancel;
};
