#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QThread>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Audio/AudioTestSupport.h"
#include "Engine/Audio/HDRecorder.h"
#include "Form/DlgHDRec.h"
#include "Form/DlgHDRecStatus.h"
#include "Platform/Audio/TestAudio.h"
#include "Platform/Desktop/QtAppSupport.h"
#include "Platform/Desktop/ScriptedMessageService.h"
#include "Support/TestSupport.h"

using audiotest::Bytes;
using audiotest::EventRecorder;
using audiotest::Ramp;

namespace {

constexpr uint64_t kMiB = 1024 * 1024;

// Handles the events the recording posted until `done` holds.
bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 30000 && !done(); ++i) {
        QApplication::processEvents();
        if (!done()) {
            QThread::msleep(1);
        }
    }
    QApplication::processEvents();
    return done();
}

// The set-up dialog with its status dialog driven by the test: each turn
// feeds the test device one buffer once the recording thread waits.
class DrivenHDRecDlg : public TfrmHDRecDlg {
public:
    using TfrmHDRecDlg::TfrmHDRecDlg;
    std::function<void(TfrmHDRecStatusDlg&)> drive;
    int statusRuns = 0;

protected:
    int RunStatusDialog(TfrmHDRecStatusDlg& dialog) override {
        ++statusRuns;
        if (drive) {
            drive(dialog);
        }
        return dialog.result();
    }
    QString ChooseFolder(const QString&) override { return chosenFolder; }

public:
    QString chosenFolder;
};

struct SetupRig {
    SetupRig() : line(system.Line(AudioDirection::Capture, kDefaultAudioDevice)) {
        testsupport::App();
    }
    TestAudioSystem system;
    ScriptedMessageService messages;
    testsupport::TempDir dir;
    std::shared_ptr<TestAudioLine> line;
};

}  // namespace

TEST(HDRecDialog, LengthFollowsTheFreeSpaceKeeping16MiB) {
    struct Case {
        const char* name;
        std::optional<uint64_t> freeBytes;
        uint16_t channels;
        uint32_t rate;
        int minimum, maximum, position, tick;
        bool warning;
    };
    const Case cases[] = {
        {"10 MiB at 16 kHz mono", 10 * kMiB, 1, 16000, 1, 5, 1, 1, true},
        {"1 GiB at 16 kHz mono", 1024 * kMiB, 1, 16000, 1, 559, 550, 28, false},
        {"no free-space information", std::nullopt, 1, 16000, 0, 0, 0, 0, false},
        {"a huge disk stops below 4 GiB", 10000000 * kMiB, 2, 48000, 1, 372, 372, 19, false},
        {"under a minute free", 1 * kMiB, 2, 48000, 1, 1, 1, 0, true},
    };
    for (const Case& c : cases) {
        SetupRig rig;
        DrivenHDRecDlg dialog(rig.system, rig.messages);
        dialog.SetFreeSpaceQuery([&](const std::string&) { return c.freeBytes; });
        dialog.SetSoundFormat(16, c.channels, c.rate);
        dialog.show();
        QSlider* slider = dialog.RecordTimeSlider();
        EXPECT_EQ(slider->minimum(), c.minimum) << c.name;
        EXPECT_EQ(slider->maximum(), c.maximum) << c.name;
        EXPECT_EQ(slider->value(), c.position) << c.name;
        EXPECT_EQ(slider->tickInterval(), c.tick) << c.name;
        EXPECT_EQ(dialog.WarningLabel()->isVisible(), c.warning) << c.name;
        EXPECT_EQ(dialog.RecordTimeLabel()->text(), QString::number(c.position) + "分") << c.name;
        EXPECT_EQ(dialog.StartButton()->isEnabled(), c.position > 0) << c.name;
    }
}

TEST(HDRecDialog, WarningAppearsWhenTheLengthLeavesUnder16MiB) {
    SetupRig rig;
    DrivenHDRecDlg dialog(rig.system, rig.messages);
    // 100 MiB free at 32000 bytes per second: 1.92 MB a minute.
    dialog.SetFreeSpaceQuery(
        [](const std::string&) { return std::optional<uint64_t>(100 * kMiB); });
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "ハードディスク レコーディング");
    EXPECT_EQ(dialog.RecordTimeSlider()->value(), 45);
    EXPECT_FALSE(dialog.WarningLabel()->isVisible());
    struct Case {
        int minutes;
        bool warning;
    };
    for (const Case& c : {Case{45, false}, Case{46, true}, Case{1, false}, Case{54, true}}) {
        dialog.RecordTimeSlider()->setValue(c.minutes);
        EXPECT_EQ(dialog.WarningLabel()->isVisible(), c.warning) << c.minutes;
        EXPECT_EQ(dialog.WarningLabel()->text(), "ディスクの空き容量が非常に少なくなります。");
        EXPECT_EQ(dialog.RecordTimeLabel()->styleSheet().contains("red"), c.warning) << c.minutes;
    }
    // The folder browser's choice is read anew.
    std::vector<std::string> asked;
    dialog.SetFreeSpaceQuery([&](const std::string& folder) {
        asked.push_back(folder);
        return std::optional<uint64_t>(10 * kMiB);
    });
    dialog.chosenFolder = QString::fromStdString(rig.dir.Path());
    dialog.FolderButton()->click();
    EXPECT_EQ(dialog.GetFolder().toStdString(), rig.dir.Path());
    EXPECT_EQ(asked.back(), rig.dir.Path());
    EXPECT_EQ(dialog.RecordTimeSlider()->maximum(), 5);
}

TEST(HDRecDialog, SystemFreeSpaceOfAFolderAndOfNone) {
    testsupport::TempDir dir;
    EXPECT_TRUE(SystemFreeSpace(dir.Path()).has_value());
    EXPECT_FALSE(SystemFreeSpace(dir.File("missing/deeper")).has_value());
}

TEST(HDRecDialog, RecordsTheMinutesChosenIntoATemporaryFile) {
    SetupRig rig;
    const uint32_t rate = 8000;  // one minute: 480000 frames in buffers of 1000
    const auto input = Ramp(481000);
    rig.line->SetInput(Bytes(input));
    DrivenHDRecDlg dialog(rig.system, rig.messages);
    dialog.SetFreeSpaceQuery([](const std::string&) { return std::optional<uint64_t>(20 * kMiB); });
    dialog.SetSoundFormat(16, 1, rate);
    dialog.SetFolder(QString::fromStdString(rig.dir.Path()));
    dialog.show();  // reads the free space again and proposes 4 minutes
    dialog.RecordTimeSlider()->setValue(1);
    bool closedByItself = false;
    QString rest;
    dialog.drive = [&](TfrmHDRecStatusDlg& status) {
        EXPECT_EQ(status.windowTitle(), "録音中");
        EXPECT_EQ(status.TimeBar()->maximum(), 60);
        EXPECT_FALSE(status.LevelBarR()->isVisibleTo(&status));
        for (int k = 0; k < 481; ++k) {
            ASSERT_TRUE(rig.line->WaitUntilWaiting()) << k;
            rig.line->Advance(1000);
            if (k == 240) {
                ASSERT_TRUE(PumpUntil([&] { return status.TimeBar()->value() == 30; }));
                rest = status.RestTimeLabel()->text();
            }
        }
        closedByItself = PumpUntil([&] { return status.IsClosing(); });
    };
    dialog.StartButton()->click();
    EXPECT_TRUE(closedByItself);
    EXPECT_EQ(rest, "残り時間: 0分30秒");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(rig.messages.shown.empty());
    const std::string file = dialog.GetRecordedFile();
    EXPECT_EQ(std::filesystem::path(file).parent_path(), rig.dir.Path());
    auto expected = Bytes(input);
    expected.resize(480000 * 2);
    EXPECT_EQ(testsupport::ReadFileBytes(file), expected);
    EXPECT_EQ(dialog.GetRecordedFormat(), WorkingFormat(1, rate));
}

TEST(HDRecDialog, FailuresInMidRecordingShowTheErrorBoxAndKeepTheRecording) {
    struct Case {
        const char* name;
        bool fullDisk;  // else the device fails
        uint64_t kept;
        int errorCode;
    };
    const Case cases[] = {
        {"the device fails", false, 5 * 2000, 0},
        {"the disk is full", true, 3 * 2000 + 1000, EFBIG},
    };
    for (const Case& c : cases) {
        SetupRig rig;
        const auto input = Ramp(100000);
        rig.line->SetInput(Bytes(input));
        DrivenHDRecDlg dialog(rig.system, rig.messages);
        // The dialog's figures say there is room; the file system says not.
        dialog.SetFreeSpaceQuery(
            [](const std::string&) { return std::optional<uint64_t>(500 * kMiB); });
        dialog.SetSoundFormat(16, 1, 8000);
        dialog.SetFolder(QString::fromStdString(rig.dir.Path()));
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        dialog.drive = [&](TfrmHDRecStatusDlg& status) {
            if (c.fullDisk) {
                rlimit small = old;
                small.rlim_cur = c.kept + 1;
                ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
            }
            const int buffers = c.fullDisk ? 4 : 5;
            for (int k = 0; k < buffers; ++k) {
                ASSERT_TRUE(rig.line->WaitUntilWaiting()) << c.name;
                rig.line->Advance(1000);
            }
            if (!c.fullDisk) {
                ASSERT_TRUE(rig.line->WaitUntilWaiting()) << c.name;
                rig.line->Fail();
            }
            EXPECT_TRUE(PumpUntil([&] { return status.IsClosing(); })) << c.name;
            EXPECT_TRUE(status.RecordingFailed()) << c.name;
        };
        dialog.StartButton()->click();
        ::setrlimit(RLIMIT_FSIZE, &old);
        ::signal(SIGXFSZ, oldHandler);
        ASSERT_EQ(rig.messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(rig.messages.shown[0].kind, "error") << c.name;
        const std::string& text = rig.messages.shown[0].text;
        EXPECT_EQ(text.rfind(HDRecMsg::kRecordingFailed, 0), 0u) << c.name << ": " << text;
        EXPECT_NE(text.find("ErrorCode=" + std::to_string(c.errorCode)), std::string::npos)
            << c.name << ": " << text;
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.name;
        auto expected = Bytes(input);
        expected.resize(c.kept);
        EXPECT_EQ(testsupport::ReadFileBytes(dialog.GetRecordedFile()), expected) << c.name;
    }
}

TEST(HDRecDialog, NothingRecordedOrNoStartCancelsWithoutAFile) {
    struct Case {
        const char* name;
        bool missingFolder;
        size_t messages;
    };
    const Case cases[] = {
        {"stopped before any sound", false, 0},
        {"the folder cannot take the file", true, 1},
    };
    for (const Case& c : cases) {
        SetupRig rig;
        DrivenHDRecDlg dialog(rig.system, rig.messages);
        dialog.SetFreeSpaceQuery(
            [](const std::string&) { return std::optional<uint64_t>(500 * kMiB); });
        dialog.SetFolder(
            QString::fromStdString(c.missingFolder ? rig.dir.File("missing") : rig.dir.Path()));
        dialog.drive = [&](TfrmHDRecStatusDlg& status) {
            ASSERT_TRUE(rig.line->WaitUntilWaiting());
            status.StopButton()->click();
        };
        dialog.StartButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << c.name;
        EXPECT_EQ(rig.messages.shown.size(), c.messages) << c.name;
        EXPECT_EQ(dialog.statusRuns, c.missingFolder ? 0 : 1) << c.name;
        EXPECT_TRUE(dialog.GetRecordedFile().empty()) << c.name;
        EXPECT_TRUE(std::filesystem::is_empty(rig.dir.Path())) << c.name;
    }
}

TEST(HDRecDialog, ConfiguredInputDeviceIsFoundByNameElseTheDefault) {
    SetupRig rig;
    rig.system.AddDevice(AudioDirection::Capture, "hw:CARD=USB,DEV=0", "USB mic");
    DrivenHDRecDlg dialog(rig.system, rig.messages);
    dialog.SetDeviceName("hw:CARD=USB,DEV=0");
    EXPECT_EQ(dialog.GetDevice().GetName(), "hw:CARD=USB,DEV=0");
    EXPECT_EQ(dialog.GetDevice().GetDeviceId(), 0);
    dialog.SetDeviceName("gone");
    EXPECT_EQ(dialog.GetDevice().GetDeviceId(), -1);
    EXPECT_EQ(dialog.GetDevice().GetName(), kDefaultAudioDevice);
}

// The status dialog over a recorder of its own.
struct StatusRig {
    explicit StatusRig(std::vector<int16_t> input_, uint16_t channels = 1, uint32_t rate = 16000)
        : format(WorkingFormat(channels, rate)),
          input(std::move(input_)),
          recorder(format, AudioInDevice(system, -1, kDefaultAudioDevice)),
          line(system.Line(AudioDirection::Capture, kDefaultAudioDevice)),
          status(messages) {
        line->SetInput(Bytes(input));
        recorder.AddCallback(events.Binding());
    }
    ~StatusRig() { recorder.Stop(); }
    void Feed(int buffers) {
        for (int k = 0; k < buffers; ++k) {
            ASSERT_TRUE(line->WaitUntilWaiting()) << k;
            line->Advance(format.GetSamplingRate() / 8);
        }
        ASSERT_TRUE(line->WaitUntilWaiting());
    }

    QApplication& app = testsupport::App();  // before the dialog
    EventRecorder events;
    TestAudioSystem system;
    ScriptedMessageService messages;
    testsupport::TempDir dir;
    SoundFormat format;
    std::vector<int16_t> input;
    HDRecorder recorder;
    std::shared_ptr<TestAudioLine> line;
    TfrmHDRecStatusDlg status;
};

TEST(HDRecStatusDialog, ClosesByItselfAtTheSizeLimit) {
    // 64000 bytes at 32000 bytes per second.
    StatusRig rig(Ramp(100000));
    rig.status.Prepare(16000, 1, 2, nullptr);
    rig.status.Attach(rig.recorder);
    ASSERT_TRUE(rig.recorder.Start(rig.dir.Path(), RecordingLimit::Bytes(64000)));
    for (int k = 0; k < 17; ++k) {
        ASSERT_TRUE(rig.line->WaitUntilWaiting()) << k;
        rig.line->Advance(2000);
    }
    ASSERT_TRUE(rig.events.WaitFor(AudioCallbackParams::Ended));
    EXPECT_TRUE(PumpUntil([&] { return rig.status.IsClosing(); }));
    EXPECT_EQ(rig.status.result(), QDialog::Accepted);
    EXPECT_FALSE(rig.status.RecordingFailed());
    EXPECT_EQ(rig.status.TimeBar()->value(), 2);
    EXPECT_EQ(rig.status.RestTimeLabel()->text(), "残り時間: 0分 0秒");
    rig.status.ToggleTimeMode();
    EXPECT_EQ(rig.status.RestTimeLabel()->text(), "経過時間: 0分 2秒");
    rig.recorder.Stop();
    EXPECT_EQ(testsupport::ReadFileBytes(rig.recorder.GetFileName()).size(), 64000u);
}

TEST(HDRecStatusDialog, LevelBarsAndTheClippingWarning) {
    struct Case {
        const char* name;
        uint16_t channels;
        std::function<int16_t(size_t frame, uint16_t channel)> sample;
        int left, right;
        bool warning;
    };
    const Case cases[] = {
        {"-20 dB sine", 1,
         [](size_t i, uint16_t) {
             return static_cast<int16_t>(std::lround(3276.7 * std::sin(2 * M_PI * i / 16.0)));
         },
         21, 0, false},
        {"full-scale square", 1,
         [](size_t i, uint16_t) { return (i / 8) % 2 ? int16_t{32767} : int16_t{-32768}; }, 45, 0,
         true},
        {"stereo, -20 dB left, silent right", 2,
         [](size_t i, uint16_t ch) {
             return ch == 0
                        ? static_cast<int16_t>(std::lround(3276.7 * std::sin(2 * M_PI * i / 16.0)))
                        : int16_t{0};
         },
         21, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> input(2 * 2000 * c.channels);
        for (size_t i = 0; i < input.size(); ++i) {
            input[i] = c.sample(i / c.channels, static_cast<uint16_t>(i % c.channels));
        }
        StatusRig rig(input, c.channels);
        rig.status.Prepare(16000, c.channels, 60, nullptr);
        rig.status.Attach(rig.recorder);
        EXPECT_EQ(rig.status.LevelBarR()->isVisibleTo(&rig.status), c.channels == 2) << c.name;
        ASSERT_TRUE(rig.recorder.Start(rig.dir.Path(), RecordingLimit::None())) << c.name;
        rig.Feed(2);
        EXPECT_TRUE(PumpUntil([&] {
            return rig.status.TimeBar()->value() >= 0 && rig.status.LevelBarL()->value() == c.left;
        })) << c.name
            << ": " << rig.status.LevelBarL()->value();
        EXPECT_EQ(rig.status.LevelBarR()->value(), c.right) << c.name;
        EXPECT_EQ(rig.status.WarningLabel()->isVisibleTo(&rig.status), c.warning) << c.name;
        EXPECT_EQ(rig.status.WarningLabel()->text(), "音が大きすぎます") << c.name;
        // Quiet sound afterwards leaves a warning standing.
        rig.Feed(1);
        QApplication::processEvents();
        EXPECT_EQ(rig.status.WarningLabel()->isVisibleTo(&rig.status), c.warning) << c.name;
        rig.status.StopButton()->click();
        EXPECT_TRUE(rig.status.IsClosing()) << c.name;
        rig.recorder.Stop();
    }
}

TEST(HDRecStatusDialog, InputVolumeGoesToTheLinesMixer) {
    struct Case {
        const char* name;
        bool hasMixer;
        std::vector<uint16_t> volumes;
    };
    const Case cases[] = {
        {"with a mixer", true, {4096, 65535, 0}},
        {"without a mixer nothing happens", false, {}},
    };
    for (const Case& c : cases) {
        testsupport::App();
        TestAudioSystem system;
        system.SetHasMixer(c.hasMixer);
        ScriptedMessageService messages;
        TfrmHDRecStatusDlg status(messages);
        status.Prepare(16000, 1, 60, system.OpenCaptureMixer(kDefaultAudioDevice));
        EXPECT_EQ(status.MicVolume()->minimum(), 0) << c.name;
        EXPECT_EQ(status.MicVolume()->maximum(), 65535) << c.name;
        EXPECT_EQ(status.MicVolume()->pageStep(), 4096) << c.name;
        for (int v : {4096, 65535, 0}) {
            status.MicVolume()->setValue(v);
        }
        EXPECT_EQ(system.MixerVolumes(), c.volumes) << c.name;
        EXPECT_TRUE(messages.shown.empty()) << c.name;
    }
}
