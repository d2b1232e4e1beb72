#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Stream/SoundFormat.h"
#include "Form/EditorHost.h"

class MessageService;
class Plugin;
class QAction;
class QActionGroup;
class QDialog;
class QKeySequence;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QToolBar;
class QToolButton;
class TAppDefault;
struct OptionsChange;
struct OptionDeviceLists;
class TDocumentTabBar;
class TRecentFileList;
class TfrmAboutDlg;
class TfrmEdit;
class TfrmSpeechRatio;
class BusyInputFilter;

// What the main window is started with.
struct MainWindowOptions {
    std::string settingsPath;      // the settings store's file
    QString pluginFolder;          // empty: no plugins are loaded
    QStringList commandLineFiles;  // absolute paths to open after start-up
    QString openLogPath;           // when set, each opened document's path is appended
};

// How a drop of files is handled: the sound files to open in drop order, or
// one mark file for the active editor.
struct DropPlan {
    QStringList soundFiles;
    QString markFile;
    bool readOnly = false;
};
// A toolbar hint with the shortcut of its command, "拡大表示(Alt+Z)"; a key
// already written in the hint is replaced by the real one.
QString HintWithShortcut(const QString& hint, const QKeySequence& shortcut);

// Mark and label files are recognised by extension, case-insensitively;
// only a single one dropped on an open editor goes to that editor.
bool IsMarkFileName(const QString& path);
DropPlan PlanDrop(const QStringList& names, bool editorOpen, bool ctrlDown);

// The main window: a multiple-document frame holding one editor window per
// open sound, with the standard toolbar bound to the active editor, the tab
// bar of the open documents, the recent files, the status bar with the
// progress display, and the speech-rate window. It owns the settings
// object (loaded when it is built, written when it goes) and the plugins.
class TfrmMain : public QMainWindow, public EditorHost {
    Q_OBJECT
public:
    TfrmMain(MessageService& messages, MainWindowOptions options);
    ~TfrmMain() override;

    TAppDefault& Settings() override { return *appSettings; }
    MessageService& Messages() { return messages; }
    Plugin& Plugins() { return *plugins; }

    // --- Services for the editor windows ---
    bool OpenWaveFile(const QString& path, const QString& formatText, bool readOnly);
    bool OpenDocument(const QString& path, int typeCode, bool readOnly, int channels,
                      int dataFormat, uint32_t samplingRate);
    void AddRecentFile(const QString& path, const SoundFormat& format) override;
    void AddTab(TfrmEdit* editor);
    void RemoveTab(TfrmEdit* editor);
    void RenameTab(TfrmEdit* editor) override;
    void SetStartPosText(double seconds) override;
    void SetSelSizeText(double seconds) override;
    void SetOffsetText(double seconds) override;
    void SetSamplingRateText(int hz) override;
    void ShowProgressBar(bool show);
    void ShowCancelHint(bool show);
    // Shows progress (min < max, or a negative bound) and returns false
    // when the user pressed Esc since the display appeared; hides it and
    // returns true when 0 <= max <= min. While it shows, other input is
    // held back.
    bool UpdateProgress(const QString& text, int min, int position, int max) override;
    bool IsBusy() const { return progressShown; }
    bool GetBasicToolbarVisible() const;
    void SetBasicToolbarVisible(bool visible) override;
    bool BasicToolbarVisible() override { return GetBasicToolbarVisible(); }
    bool GetMarkToolbarVisible() const;
    void SetMarkToolbarVisible(bool visible);
    void SetSpeechRatio(double percent);
    void EnableSpeechRatio(bool enabled);

    // Runs a dialog of an editor as the main window runs its own, so tests
    // answer both the same way.
    int ExecDialog(QDialog& dialog) override { return RunDialog(dialog); }
    bool IsActiveEditor(const TfrmEdit* editor) const override;
    void CloseEditor(TfrmEdit* editor) override;

    // --- Commands ---
    bool NewFile();
    void OpenFileDialog();
    void HandleDrop(const QStringList& names, bool ctrlDown);
    // Names handed over by a later start: opened in order once the window
    // is free, then the window comes to the front.
    void OpenHandedOver(const QStringList& paths);
    void CloseAllEditors() override;
    void TileHorizontal();
    // Sets the placement stored in the settings, kept on a screen.
    void ApplyPlacement();
    void ShowAbout();
    // The options dialog: shows the settings, stores what the user chose on
    // OK (reporting each problem) and applies it to the open windows.
    void ShowOptions();
    // Gives every open editor the settings that changed.
    void ApplyOptions(const OptionsChange& change);
    // A stored device that the system no longer lists is replaced by the
    // default device, with a notice, so that playback does not fail later.
    void ReplaceMissingDevices();

    // --- State, for the windows and for tests ---
    QList<TfrmEdit*> Editors() const;
    TfrmEdit* ActiveEditor() const;
    QMdiSubWindow* SubWindowOf(TfrmEdit* editor) const;
    void ActivateEditor(TfrmEdit* editor);
    TfrmEdit* EditorOfTab(int index) const;
    TDocumentTabBar* TabControl() const { return tabControl; }
    TfrmSpeechRatio* SpeechRatioWindow() const { return speechRatio; }
    TRecentFileList* RecentFiles() const { return recentFiles; }
    QToolBar* BasicToolbar() const { return tbrBasic; }
    QMdiArea* MdiArea() const { return mdiArea; }
    QProgressBar* ProgressBar() const { return progressBar; }
    QLabel* StatusLabel(const char* name) const;
    QMenu* WindowMenu() const { return mnuWindow; }
    QList<QAction*> ToolbarActions() const;

signals:
    // Start-up is complete: the command-line files are open.
    void Ready();

protected:
    // Runs a modal dialog; tests replace it to answer dialogs.
    virtual int RunDialog(QDialog& dialog);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct ToolbarButton;

    void CreateActions();
    void DropDocumentAreaPrefix();
    void CreateToolbar();
    void CreateStatusBar();
    void CreateSpeechRatio();
    void RebuildMenus();
    void FillWindowMenu();
    TfrmEdit* NewEmptyEditForm();
    void OnEditorActivated(QMdiSubWindow* window);
    void OnEditorClosed(TfrmEdit* editor);
    void BindToolbar(TfrmEdit* editor);
    void ResetStatusTexts();
    void RefreshTabImages();
    void StartUp();
    void ProcessPending();
    // A mark file named on the command line or handed over (a file manager
    // opening it): see Form/MarkFileOpen.
    void OpenMarkFileFromDesktop(const QString& path);
    void BringToFront();
    void LogOpened(const QString& path);
    void StorePlacement();
    OptionDeviceLists DeviceLists() const;

    MessageService& messages;
    MainWindowOptions options;
    std::unique_ptr<TAppDefault> appSettings;
    std::unique_ptr<Plugin> plugins;

    QMdiArea* mdiArea = nullptr;
    TDocumentTabBar* tabControl = nullptr;
    QList<TfrmEdit*> tabEditors;
    QToolBar* tbrBasic = nullptr;
    TfrmSpeechRatio* speechRatio = nullptr;
    TRecentFileList* recentFiles = nullptr;
    QMenu* mnuRecent = nullptr;
    QMenu* mnuRecent2 = nullptr;
    QMenu* mnuWindow = nullptr;
    QProgressBar* progressBar = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblStartPos = nullptr;
    QLabel* lblSelSize = nullptr;
    QLabel* lblOffset = nullptr;
    QLabel* lblFs = nullptr;
    std::unique_ptr<TfrmAboutDlg> aboutBox;
    std::unique_ptr<BusyInputFilter> busyFilter;
    QElapsedTimer progressPump;
    bool progressShown = false;

    QAction* actNewFile = nullptr;
    QAction* actOpenFile = nullptr;
    QAction* actExit = nullptr;
    QAction* actWindow_Cascade = nullptr;
    QAction* actWindow_TileHorizontal = nullptr;
    QAction* actWindow_CloseAll = nullptr;
    QAction* actOption = nullptr;
    QAction* actSearchTopic = nullptr;
    QAction* actAbout = nullptr;
    QAction* actJumpNorvaleHomepage = nullptr;
    QAction* actJumpTXHomepage = nullptr;
    QAction* actFAQHomepage = nullptr;
    std::vector<ToolbarButton> buttons;
    QActionGroup* focusGroup = nullptr;
    TfrmEdit* boundEditor = nullptr;  // cleared when the editor closes

    QStringList pendingFiles;
    bool opening = false;
    bool started = false;
    bool closing = false;
};
