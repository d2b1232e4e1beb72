#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>

#include "Form/WndEdit.h"
#include "Form/WndMain.h"
#include "Platform/Desktop/QtAppSupport.h"
#include "Platform/Desktop/ScriptedMessageService.h"
#include "Settings/AppDefault.h"
#include "Support/TestSupport.h"

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}

namespace formtest {

// The main window with its dialogs answered by the test: the handler sets
// the dialog up and returns what exec() would have.
class TestMain : public TfrmMain {
public:
    using TfrmMain::TfrmMain;
    std::function<int(QDialog&)> dialogs;
    int dialogCount = 0;

protected:
    int RunDialog(QDialog& dialog) override {
        ++dialogCount;
        return dialogs ? dialogs(dialog) : int(QDialog::Rejected);
    }
};

// A fresh settings folder and runtime folder per test, and a main window
// over them with the message boxes recorded.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::App();
        ::chmod(dir.Path().c_str(), 0700);
        ::setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
        options.settingsPath = dir.File("config/Norvale/Tessivox 8.conf");
        Make();
    }
    void TearDown() override { window.reset(); }

    void Make() {
        window = std::make_unique<TestMain>(messages, options);
        window->resize(1000, 600);
        window->show();
        Pump();
    }
    static void Pump() {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // An editor command's enabled state after an update pass.
    static bool Enabled(TfrmEdit* e, const char* name) {
        e->UpdateActions();
        return e->ActionByName(name)->isEnabled();
    }
    // Runs an editor command, which must be there and enabled.
    static void Trigger(TfrmEdit* e, const char* name) {
        QAction* action = e->ActionByName(name);
        ASSERT_NE(action, nullptr) << name;
        e->UpdateActions();
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
        Pump();
    }
    // A sound made by sox: "sox -n <options> path synth ...".
    std::string Sound(const std::string& name, const std::string& format = "-r 16000 -b 16 -c 1",
                      const std::string& seconds = "0.25") {
        const std::string path = dir.File(name);
        const auto result = testsupport::Run("sox -n " + format + " " + testsupport::Quote(path) +
                                             " synth " + seconds + " sine 440 2>&1");
        EXPECT_EQ(result.status, 0) << result.out;
        return path;
    }
    TAppDefault& Settings() { return window->Settings(); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& shown : messages.shown)
            texts.push_back(shown.text);
        return texts;
    }

    testsupport::TempDir dir;
    ScriptedMessageService messages;
    MainWindowOptions options;
    std::unique_ptr<TestMain> window;
};

// The texts of a window's labels that show an access key ("&P") with no
// field to go to: such a label shows the "&" itself.
inline QStringList LabelsWithoutBuddy(const QWidget& window) {
    QStringList stray;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        const QString text = QString(label->text()).replace("&&", "");
        if (text.contains('&') && label->buddy() == nullptr)
            stray << label->text();
    }
    return stray;
}

}  // namespace formtest
