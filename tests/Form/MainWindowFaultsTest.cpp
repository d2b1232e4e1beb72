// Faults of the main window found when it was first used: the tab bar and
// the editor in front disagreeing after a close, the guide's pages with a
// fragment, the about box without devices, the titles and the hints.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

#include "Component/DocumentTabBar.h"
#include "Form/AudioServices.h"
#include "Form/DlgAbout.h"
#include "Form/FormTestSupport.h"
#include "Form/HelpFiles.h"
#include "Form/WndEdit.h"
#include "Platform/Audio/TestAudio.h"

namespace {

using formtest::MainWindowFixture;

TEST_F(MainWindowFixture, ClosingATabShowsTheEditorItsTabNames) {
    struct Case {
        const char* name;
        int active;  // the tab in front before the close
        int closed;
    };
    const Case cases[] = {
        {"the active middle tab", 1, 1},
        {"the active first tab", 0, 0},
        {"the active last tab", 2, 2},
        {"a tab behind the active one", 2, 0},
    };
    for (const Case& c : cases) {
        for (const char* file : {"a.wav", "b.wav", "c.wav"})
            ASSERT_TRUE(window->OpenWaveFile(QString::fromStdString(Sound(file)), {}, false));
        Pump();
        TDocumentTabBar* tabs = window->TabControl();
        ASSERT_EQ(tabs->count(), 3) << c.name;
        tabs->setCurrentIndex(c.active);
        Pump();
        ASSERT_EQ(window->ActiveEditor(), window->EditorOfTab(c.active)) << c.name;
        emit tabs->CloseRequested(c.closed);
        Pump();
        ASSERT_EQ(tabs->count(), 2) << c.name;
        EXPECT_EQ(window->ActiveEditor(), window->EditorOfTab(tabs->currentIndex()))
            << c.name << ": the tab bar names one document while another is in front";
        window->CloseAllEditors();
        Pump();
        ASSERT_EQ(tabs->count(), 0) << c.name;
    }
}

TEST(HelpFilesTest, PagesWithAFragmentOpenTheFileAtThatPlace) {
    testsupport::TempDir dir;
    const QString folder = QString::fromStdString(dir.Path());
    QFile page(folder + "/index.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html></html>");
    page.close();
    struct Case {
        const char* page;
        bool found;
        const char* fragment;
    };
    const Case cases[] = {
        {"index.html", true, ""},
        {"index.html#maker", true, "maker"},
        {"index.html#product", true, "product"},
        {"missing.html#maker", false, ""},
    };
    for (const Case& c : cases) {
        const QUrl url = HelpPageUrl(folder, c.page);
        EXPECT_EQ(url.isValid(), c.found) << c.page;
        if (!c.found)
            continue;
        EXPECT_EQ(url.toLocalFile(), folder + "/index.html") << c.page;
        EXPECT_EQ(url.fragment(), c.fragment) << c.page;
    }
}

TEST(AboutBoxTest, NoDeviceIsNotInstalled) {
    struct Case {
        const char* name;
        bool refuseEverything;
        bool busy;
        const char* text;
    };
    const Case cases[] = {
        {"a working default device", false, false, "Playback : default Installed"},
        {"a busy device exists", false, true, "Playback : default Installed"},
        {"no device opens", true, false, "Playback : Not Installed"},
    };
    for (const Case& c : cases) {
        TestAudioSystem system;
        if (c.refuseEverything) {
            for (uint16_t channels : {1, 2})
                for (uint32_t rate : kCommonRates)
                    system.RefuseFormat(AudioDirection::Playback, "default",
                                        ToDeviceFormat(WorkingFormat(channels, rate)));
        }
        system.SetBusy(AudioDirection::Playback, "default", c.busy);
        SystemDeviceNames names(system);
        EXPECT_EQ(AboutDeviceText("Playback : ", names.DefaultOutputName()), c.text) << c.name;
        EXPECT_EQ(AboutDeviceText("Record : ", names.DefaultInputName()),
                  "Record : default Installed")
            << c.name;
    }
}

TEST_F(MainWindowFixture, TitlesNameTheApplicationTessivox) {
    const QString name = QApplication::applicationName();
    QApplication::setApplicationName("tessivox");  // the program file's name
    Make();
    EXPECT_EQ(QApplication::applicationDisplayName(), "Tessivox");
    EXPECT_EQ(window->windowTitle(), "Tessivox");
    QApplication::setApplicationName(name);
}

TEST_F(MainWindowFixture, AMaximisedDocumentNamesTheProgramOnceInTheTitle) {
    const QString path = QString::fromStdString(Sound("title.wav"));
    ASSERT_TRUE(window->OpenWaveFile(path, {}, false));
    auto* frame = qobject_cast<QMdiSubWindow*>(window->Editors()[0]->parentWidget());
    ASSERT_NE(frame, nullptr);
    // The desktop adds " — Tessivox" itself: the title holds the document's
    // part alone while it fills the window, and the name again after.
    frame->showMaximized();
    Pump();
    EXPECT_EQ(window->windowTitle(), path);
    frame->showNormal();
    Pump();
    EXPECT_EQ(window->windowTitle(), "Tessivox");
    frame->showMaximized();
    Pump();
    EXPECT_EQ(window->windowTitle(), path);
}

TEST(HintTest, HintsShowTheShortcutKeys) {
    struct Case {
        const char* hint;
        const char* shortcut;
        const char* shown;
    };
    const Case cases[] = {
        {"拡大表示", "Alt+Z", "拡大表示(Alt+Z)"},
        {"再生(F5)", "F5", "再生(F5)"},
        {"全体を再生(F6)", "Shift+F5", "全体を再生(Shift+F5)"},
        {"マークファイルの上書き保存(Alt+S)|", "Alt+S", "マークファイルの上書き保存(Alt+S)"},
        {"録音", "", "録音"},
        {"新規波形ファイル", "Ctrl+N", "新規波形ファイル(Ctrl+N)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HintWithShortcut(QString::fromUtf8(c.hint), QKeySequence(c.shortcut)),
                  QString::fromUtf8(c.shown))
            << c.hint;
}

TEST_F(MainWindowFixture, ToolbarHintsCarryTheEditorsShortcuts) {
    QStringList tips;
    for (QAction* action : window->ToolbarActions())
        tips << action->toolTip();
    for (const char* tip : {"新規波形ファイル(Ctrl+N)", "拡大表示(Alt+Z)", "縮小表示(Alt+Shift+Z)",
                            "全体を再生(Shift+F5)", "再生停止(F8)", "左チャンネル(Ctrl+1)"})
        EXPECT_TRUE(tips.contains(QString::fromUtf8(tip))) << tip << "\n"
                                                           << tips.join("\n").toStdString();
}

}  // namespace
