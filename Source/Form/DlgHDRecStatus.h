#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>

#include "Engine/Audio/AudioCallbackParams.h"
#include "Platform/Audio/AudioDevice.h"

// The texts of the recording dialogs.
namespace HDRecMsg {
inline constexpr const char* kTooLoud = QT_TRANSLATE_NOOP("HDRecMsg", "音が大きすぎます");
inline constexpr const char* kLowDiskSpace =
    QT_TRANSLATE_NOOP("HDRecMsg", "ディスクの空き容量が非常に少なくなります。");
inline constexpr const char* kStartFailed =
    QT_TRANSLATE_NOOP("HDRecMsg", "録音を開始できませんでした。");
inline constexpr const char* kRecordingFailed = QT_TRANSLATE_NOOP(
    "HDRecMsg",
    "録音中にエラーが発生したため、録音を終了しました。それまでに録音した部分は残してあります。");
// A text of the table in the user's language.
inline QString Tr(const char* text) {
    return QCoreApplication::translate("HDRecMsg", text);
}
}  // namespace HDRecMsg

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class HDRecorder;
class MessageService;

// The status of a recording in progress ("録音中"): the time recorded or
// left, the input level of each channel, a clipping warning and the input
// volume. It hears the recorder on the recording thread and shows what it
// hears on its own thread. It closes when "停止" is pressed, when the
// recording reaches its size limit, or after the error box of a failure;
// what was recorded stays in the recorder's file in every case.
class TfrmHDRecStatusDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHDRecStatusDlg(MessageService& messages, QWidget* parent = nullptr);
    ~TfrmHDRecStatusDlg() override;

    // The recording's rate and channels, its length in seconds (the time
    // bar's end) and the mixer of its input line (null when there is none).
    void Prepare(uint32_t samplingRate, uint16_t channels, uint32_t seconds,
                 std::unique_ptr<CaptureMixer> mixer);
    // Listens to the recorder, which must not record beyond this dialog's
    // life; Detach (or the recorder's Stop) ends the listening.
    void Attach(HDRecorder& recorder);
    void Detach();

    // True once the dialog has started closing.
    bool IsClosing() const { return closing; }
    // True when it closed because the recording failed.
    bool RecordingFailed() const { return failed; }

    QProgressBar* TimeBar() const { return pbrTime; }
    QLabel* RestTimeLabel() const { return lblRestTime; }
    QProgressBar* LevelBarL() const { return pbrLevelL; }
    QProgressBar* LevelBarR() const { return pbrLevelR; }
    QLabel* WarningLabel() const { return lblWarning; }
    QSlider* MicVolume() const { return tbMicVolume; }
    QPushButton* StopButton() const { return btnStop; }

    // Switches the time shown between remaining and elapsed.
    void ToggleTimeMode();

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // On the recording thread.
    void OnAudio(AudioCallbackParams& p);
    void OnBlock(const void* data, uint32_t frames);
    // On the dialog's thread.
    void ShowFrames(uint32_t frames);
    void ShowLevel(double left, double right, bool clipped);
    void Ended(uint32_t frames);
    void Failed();
    void ShowTime();
    void SetVolume(int value);

    MessageService& messages;
    HDRecorder* recorder = nullptr;
    std::unique_ptr<CaptureMixer> mixer;
    uint32_t samplingRate = 16000;
    uint16_t channels = 1;
    uint32_t totalSeconds = 0;
    uint32_t elapsedSeconds = 0;
    bool showRemaining = true;
    std::atomic<bool> closing{false};
    bool failed = false;

    QProgressBar* pbrTime;
    QLabel* lblRestTime;
    QProgressBar* pbrLevelL;
    QProgressBar* pbrLevelR;
    QLabel* lblWarning;
    QSlider* tbMicVolume;
    QPushButton* btnStop;
};
