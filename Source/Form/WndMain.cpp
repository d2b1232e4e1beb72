#include "Form/WndMain.h"

#include <cerrno>
#include <cmath>
#include <new>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "Component/DocumentTabBar.h"
#include "Component/RecentFileList.h"
#include "Engine/File/RawFileStream.h"
#include "Engine/File/SndFileType.h"
#include "Form/AppIcons.h"
#include "Form/AudioSeams.h"
#include "Form/BusyInputFilter.h"
#include "Form/DlgAbout.h"
#include "Form/DlgFiletype.h"
#include "Form/DlgNewFile.h"
#include "Form/DlgSoundFile.h"
#include "Form/EditorCommands.h"
#include "Form/FrmSpeechRatio.h"
#include "Form/HelpFiles.h"
#include "Form/MarkFileOpen.h"
#include "Form/Messages.h"
#include "Form/WindowPlacement.h"
#include "Form/WndEdit.h"
#include "Platform/Desktop/MessageService.h"
#include "Platform/Desktop/PluginHost.h"
#include "Platform/Desktop/RegistryStore.h"
#include "Settings/AppDefault.h"
#include "Settings/RecentFileKey.h"

namespace {

constexpr const char* kUnit = "Source/Form/WndMain";
constexpr const char* kMarkExtensions[] = {"mrk", "lbl", "lab", "trn", "xmk", "xk2", "xk3"};

// Keeps the hourglass up for its life.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QString SameFileKey(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString HintText(const QString& hint) {
    // A hint may carry a long form after "|"; the tooltip shows the short one.
    return hint.section('|', 0, 0);
}

}  // namespace

QString HintWithShortcut(const QString& hint, const QKeySequence& shortcut) {
    QString text = HintText(hint);
    if (shortcut.isEmpty())
        return text;
    // A key written into the hint gives way to the command's real one, so
    // the hint never names a key that does something else.
    static const QRegularExpression writtenKey(R"(\((F\d+|(Ctrl|Alt|Shift)\+[^()]*)\)$)");
    text.remove(writtenKey);
    return text + "(" + shortcut.toString(QKeySequence::NativeText) + ")";
}

bool IsMarkFileName(const QString& path) {
    const QString extension = QFileInfo(path).suffix().toLower();
    for (const char* mark : kMarkExtensions) {
        if (extension == mark)
            return true;
    }
    return false;
}

DropPlan PlanDrop(const QStringList& names, bool editorOpen, bool ctrlDown) {
    DropPlan plan;
    plan.readOnly = ctrlDown;
    if (names.size() == 1 && editorOpen && IsMarkFileName(names.first()))
        plan.markFile = names.first();
    else
        plan.soundFiles = names;
    return plan;
}

// One button of the standard toolbar: the main window's own action that
// forwards to the same-named action of the active editor and mirrors its
// state.
struct TfrmMain::ToolbarButton {
    QString editorAction;
    QAction* proxy = nullptr;
    QList<QMetaObject::Connection> links;
};

TfrmMain::TfrmMain(MessageService& messages_, MainWindowOptions options_)
    : messages(messages_), options(std::move(options_)), busyFilter(new BusyInputFilter) {
    setObjectName("TfrmMain");
    // The application's title, which message boxes and untitled windows
    // show, is the product's name, not the program file's.
    QGuiApplication::setApplicationDisplayName(Msg::kAppTitle);
    setWindowTitle(Msg::kAppTitle);
    setAcceptDrops(true);
    setWindowIcon(AppIcons::Get(AppIcons::Id::Application));

    // Settings first: everything below reads them.
    // An empty device setting takes the name of the system's default device.
    const DefaultDeviceNames defaultDevices{
        [] { return GetAudioServices().deviceNames->DefaultOutputName(); },
        [] { return GetAudioServices().deviceNames->DefaultInputName(); }};
    appSettings = std::make_unique<TAppDefault>(options.settingsPath, defaultDevices);
    appDefault = appSettings.get();

    auto* centre = new QWidget;
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tabControl = new TDocumentTabBar;
    tabControl->hide();
    mdiArea = new QMdiArea;
    mdiArea->setObjectName("MdiArea");
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(tabControl);
    layout->addWidget(mdiArea, 1);
    setCentralWidget(centre);

    recentFiles = new TRecentFileList(this);
    {
        RegistryStore store(options.settingsPath);
        QList<RecentFile> entries;
        for (const RecentFileEntry& entry : RecentFileKey::Load(store))
            entries.append(
                {QString::fromStdString(entry.path), QString::fromStdString(entry.formatText)});
        recentFiles->SetEntries(entries);
    }
    connect(recentFiles, &TRecentFileList::Chosen, this,
            [this](const QString& path, const QString& formatText) {
                OpenWaveFile(path, formatText,
                             QApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
            });

    CreateActions();
    CreateToolbar();
    CreateStatusBar();
    CreateSpeechRatio();
    RebuildMenus();

    plugins = std::make_unique<Plugin>();
    if (!options.pluginFolder.isEmpty()) {
        plugins->LoadFolder(QFile::encodeName(options.pluginFolder).toStdString());
        for (const std::string& rejected : plugins->GetRejections())
            qWarning("tessivox: plugin not loaded: %s", rejected.c_str());
    }

    connect(mdiArea, &QMdiArea::subWindowActivated, this, &TfrmMain::OnEditorActivated);
    connect(tabControl, &QTabBar::currentChanged, this, [this](int index) {
        if (TfrmEdit* editor = EditorOfTab(index))
            ActivateEditor(editor);
    });
    connect(tabControl, &TDocumentTabBar::CloseRequested, this, [this](int index) {
        if (TfrmEdit* editor = EditorOfTab(index)) {
            if (QMdiSubWindow* window = SubWindowOf(editor))
                window->close();
        }
    });
    aboutBox = std::make_unique<TfrmAboutDlg>(this);
    ResetStatusTexts();
}

TfrmMain::~TfrmMain() {
    // Editors first: they still use the settings and the plugin list.
    closing = true;
    // Windows already closed may still wait for their deletion; none of
    // them may call back into this object once it is going.
    for (TfrmEdit* editor : mdiArea->findChildren<TfrmEdit*>())
        disconnect(editor, nullptr, this, nullptr);
    for (QMdiSubWindow* window : mdiArea->findChildren<QMdiSubWindow*>())
        delete window;
    plugins.reset();
    QApplication::instance()->removeEventFilter(busyFilter.get());
    // The settings object writes every preference as it goes; the recent
    // files are written after it, into the same store.
    const std::string storePath = options.settingsPath;
    appDefault = nullptr;
    appSettings.reset();
    {
        RegistryStore store(storePath);
        std::vector<RecentFileEntry> entries;
        for (const RecentFile& entry : recentFiles->Entries())
            entries.push_back({entry.path.toStdString(), entry.formatText.toStdString()});
        if (!RecentFileKey::Save(store, entries) || !store.Flush())
            qWarning("tessivox: the recent files could not be saved: %s",
                     store.GetErrorText().c_str());
    }
    delete speechRatio;
    speechRatio = nullptr;
}

// --- Construction --------------------------------------------------------

void TfrmMain::CreateActions() {
    const auto make = [this](const char* name, const QString& caption,
                             const QKeySequence& shortcut = {}) {
        auto* action = new QAction(caption, this);
        action->setObjectName(name);
        action->setShortcut(shortcut);
        return action;
    };
    actNewFile = make("actNewFile", tr("新規波形ファイル(&N)..."), Qt::CTRL | Qt::Key_N);
    actNewFile->setIcon(AppIcons::Get(AppIcons::Id::NewFile));
    actOpenFile = make("actOpenFile", tr("波形ファイルを開く(&O)..."), Qt::CTRL | Qt::Key_O);
    actOpenFile->setIcon(AppIcons::Get(AppIcons::Id::OpenFile));
    actExit = make("actExit", tr("終了(&X)"));
    actWindow_Cascade = make("actWindow_Cascade", tr("重ねて表示(&C)"));
    actWindow_TileHorizontal = make("actWindow_TileHorizontal", tr("上下に並べて表示(&T)"));
    actWindow_CloseAll = make("actWindow_CloseAll", tr("すべて閉じる(&A)"));
    actOption = make("actOption", tr("オプション(&O)..."));
    actSearchTopic = make("actSearchTopic", tr("トピックの検索(&H)"));
    actSearchTopic->setShortcut(QKeySequence::HelpContents);
    actAbout = make("actAbout", tr("バージョン情報(&A)..."));
    actJumpNorvaleHomepage = make("actJumpNorvaleHomepage", tr("Norvale ホームページ(&N)"));
    actJumpTXHomepage = make("actJumpTXHomepage", tr("Tessivox ホームページ(&T)"));
    actFAQHomepage = make("actFAQHomepage", tr("よくある質問(&Q)"));
    actFAQHomepage->setEnabled(false);
    actFAQHomepage->setVisible(false);
    for (QAction* action : {actNewFile, actOpenFile})
        addAction(action);

    connect(actNewFile, &QAction::triggered, this, [this] { NewFile(); });
    connect(actOpenFile, &QAction::triggered, this, &TfrmMain::OpenFileDialog);
    connect(actExit, &QAction::triggered, this, &QWidget::close);
    connect(actWindow_Cascade, &QAction::triggered, mdiArea, &QMdiArea::cascadeSubWindows);
    connect(actWindow_TileHorizontal, &QAction::triggered, this, &TfrmMain::TileHorizontal);
    connect(actWindow_CloseAll, &QAction::triggered, this, &TfrmMain::CloseAllEditors);
    connect(actAbout, &QAction::triggered, this, &TfrmMain::ShowAbout);
    connect(actOption, &QAction::triggered, this, &TfrmMain::ShowOptions);
    const auto help = [this](const QString& page) {
        if (!OpenHelpPage(page))
            messages.ShowWarning(
                tr("ヘルプファイル %1 を開くことができません。").arg(HelpFolder()).toStdString());
    };
    connect(actSearchTopic, &QAction::triggered, this, [help] { help("index.html"); });
    // There is no web site to send anyone to; both pages are part of the
    // guide shipped with the program.
    connect(actJumpNorvaleHomepage, &QAction::triggered, this,
            [help] { help("index.html#maker"); });
    connect(actJumpTXHomepage, &QAction::triggered, this, [help] { help("index.html#product"); });
}

void TfrmMain::CreateToolbar() {
    tbrBasic = new QToolBar(tr("標準"), this);
    tbrBasic->setObjectName("tbrBasic");
    tbrBasic->setIconSize(QSize(22, 22));
    tbrBasic->setMovable(false);
    addToolBar(Qt::TopToolBarArea, tbrBasic);

    struct Row {
        const char* button;
        AppIcons::Id icon;
        const char* hint;
        const char* editorAction;  // null: a main-window action
        bool separatorAfter;
    };
    static const Row kRows[] = {
        {"tbNew", AppIcons::Id::NewFile, QT_TRANSLATE_NOOP("TfrmMain", "新規波形ファイル"), nullptr,
         false},
        {"tbOpen", AppIcons::Id::OpenFile, QT_TRANSLATE_NOOP("TfrmMain", "波形ファイルを開く"),
         nullptr, false},
        {"tbSave", AppIcons::Id::SaveFile,
         QT_TRANSLATE_NOOP("TfrmMain", "波形ファイルの上書き保存"), "actFile_SaveFile", true},
        {"tbNewMarkFile", AppIcons::Id::NewMarkFile,
         QT_TRANSLATE_NOOP("TfrmMain", "新規マークファイル"), "actFile_NewMarkFile", false},
        {"tbOpenMarkFile", AppIcons::Id::OpenMarkFile,
         QT_TRANSLATE_NOOP("TfrmMain", "マークファイルを開く"), "actFile_OpenMarkFile", false},
        {"tbSaveMarkFile", AppIcons::Id::SaveMarkFile,
         QT_TRANSLATE_NOOP("TfrmMain", "マークファイルの上書き保存(Alt+S)|"),
         "actFile_SaveMarkFile", true},
        {"tbPlaybackSelArea", AppIcons::Id::PlaySelection,
         QT_TRANSLATE_NOOP("TfrmMain", "再生(F5)"), "actTool_PlaybackSelArea", false},
        {"tbPlaybackAll", AppIcons::Id::PlayAll, QT_TRANSLATE_NOOP("TfrmMain", "全体を再生(F6)"),
         "actTool_PlaybackAll", false},
        {"tbPlayStop", AppIcons::Id::Stop, QT_TRANSLATE_NOOP("TfrmMain", "再生停止(F8)"),
         "actTool_PlayStop", true},
        {"tbRecord", AppIcons::Id::Record, QT_TRANSLATE_NOOP("TfrmMain", "録音"), "actTool_Record",
         true},
        {"tbZoomIn", AppIcons::Id::ZoomIn, QT_TRANSLATE_NOOP("TfrmMain", "拡大表示"),
         "actView_ZoomIn", false},
        {"tbZoomOut", AppIcons::Id::ZoomOut, QT_TRANSLATE_NOOP("TfrmMain", "縮小表示"),
         "actView_ZoomOut", true},
        {"tbNSpectrogram", AppIcons::Id::NarrowSpectrogram,
         QT_TRANSLATE_NOOP("TfrmMain", "狭帯域をスペクトログラム分析"), "actAnalysis_NSpectrogram",
         false},
        {"tbWSpectrogram", AppIcons::Id::WideSpectrogram,
         QT_TRANSLATE_NOOP("TfrmMain", "広帯域をスペクトログラム分析"), "actAnalysis_WSpectrogram",
         false},
        {"tbPower", AppIcons::Id::Power, QT_TRANSLATE_NOOP("TfrmMain", "パワー"),
         "act_PowerAnalyze", false},
        {"tbAnlF0", AppIcons::Id::F0, QT_TRANSLATE_NOOP("TfrmMain", "f0分析"), "actF0_Analyze",
         false},
        {"tbFormant", AppIcons::Id::Formant, QT_TRANSLATE_NOOP("TfrmMain", "フォルマント分析"),
         "actFormant_Analyze", false},
        {"tbFFTAnalyze", AppIcons::Id::ShortTimeSpectrum,
         QT_TRANSLATE_NOOP("TfrmMain", "短時間スペクトル"), "act_FFTAnalyzer", true},
        {"tbFocusLeft", AppIcons::Id::FocusLeft, QT_TRANSLATE_NOOP("TfrmMain", "左チャンネル"),
         "actView_PanLeft", false},
        {"tbFocusCommon", AppIcons::Id::FocusBoth, QT_TRANSLATE_NOOP("TfrmMain", "両チャンネル"),
         "actView_PanCommon", false},
        {"tbFocusRight", AppIcons::Id::FocusRight, QT_TRANSLATE_NOOP("TfrmMain", "右チャンネル"),
         "actView_PanRight", true},
        {"tbSpectroExpand", AppIcons::Id::SpectrogramExpand,
         QT_TRANSLATE_NOOP("TfrmMain", "スペクトログラムの表示範囲を＋1000Hz"), "actSpectroExpand",
         false},
        {"tbSpectroCut", AppIcons::Id::SpectrogramCut,
         QT_TRANSLATE_NOOP("TfrmMain", "スペクトログラムの表示範囲を－1000Hz"), "actSpectroCut",
         false},
    };
    focusGroup = new QActionGroup(this);
    focusGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const Row& row : kRows) {
        QAction* action = nullptr;
        if (row.editorAction == nullptr) {
            action = std::string_view(row.button) == "tbNew" ? actNewFile : actOpenFile;
        } else {
            action = new QAction(AppIcons::Get(row.icon), HintText(tr(row.hint)), this);
            action->setEnabled(false);
            if (std::string_view(row.editorAction).starts_with("actView_Pan")) {
                action->setCheckable(true);
                focusGroup->addAction(action);
            }
            ToolbarButton button;
            button.editorAction = row.editorAction;
            button.proxy = action;
            connect(action, &QAction::triggered, this, [this, name = button.editorAction] {
                if (boundEditor == nullptr)
                    return;
                if (QAction* target = boundEditor->ActionByName(name);
                    target && target->isEnabled())
                    target->trigger();
            });
            buttons.push_back(std::move(button));
        }
        // Hints show the shortcut keys of their commands.
        const EditorCommand* command =
            row.editorAction != nullptr ? FindEditorCommand(row.editorAction) : nullptr;
        const QKeySequence key = command != nullptr
                                     ? QKeySequence(QString::fromLatin1(command->shortcut))
                                     : action->shortcut();
        action->setToolTip(HintWithShortcut(tr(row.hint), key));
        tbrBasic->addAction(action);
        if (QWidget* widget = tbrBasic->widgetForAction(action))
            widget->setObjectName(row.button);
        if (row.separatorAfter)
            tbrBasic->addSeparator();
    }
    mnuRecent2 = new QMenu(this);
    recentFiles->AttachMenu(mnuRecent2);
    if (auto* open = qobject_cast<QToolButton*>(tbrBasic->widgetForAction(actOpenFile))) {
        open->setMenu(mnuRecent2);
        open->setPopupMode(QToolButton::MenuButtonPopup);
    }
    tbrBasic->setVisible(appSettings->ToolbarInfo.Default);
}

void TfrmMain::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("PanelBar");
    bar->setSizeGripEnabled(true);
    const auto label = [bar](const char* name, int minimumWidth) {
        auto* l = new QLabel;
        l->setObjectName(name);
        l->setMinimumWidth(minimumWidth);
        l->setFrameShape(QFrame::StyledPanel);
        bar->addWidget(l);
        return l;
    };
    progressBar = new QProgressBar;
    progressBar->setObjectName("ProgressBar");
    progressBar->setRange(0, 100);
    progressBar->setMaximumWidth(240);
    progressBar->hide();
    bar->addWidget(progressBar);
    lblStatus = label("lblStatus", 0);
    lblStatus->setText(Msg::Tr(Msg::kCancelHint));
    lblStatus->hide();
    const int seconds = fontMetrics().horizontalAdvance(tr("オフセット : 00000.000秒")) + 12;
    lblStartPos = label("lblStartPos", seconds);
    lblSelSize = label("lblSelSize", seconds);
    lblOffset = label("lblOffset", seconds);
    lblFs = label("lblFs", fontMetrics().horizontalAdvance("000000Hz") + 12);
}

void TfrmMain::CreateSpeechRatio() {
    speechRatio = new TfrmSpeechRatio(this);
    // On a row of its own, so that a window of the default width shows
    // every button of the standard toolbar.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, speechRatio);
    speechRatio->EnableSpeechRatio(false);
    connect(speechRatio, &TfrmSpeechRatio::SpeechRatioChanged, this, [this](int position, double) {
        if (TfrmEdit* editor = EditorOfTab(tabControl->currentIndex()))
            editor->SetSpeechRatioPosition(position);
    });
}

void TfrmMain::RebuildMenus() {
    QMenuBar* bar = menuBar();
    // The menus of the last pass still hold the previous editor's commands,
    // whose keys would clash with the new editor's (and both stay silent).
    for (QAction* entry : bar->actions()) {
        if (QMenu* menu = entry->menu(); menu != nullptr && menu->parent() == bar) {
            menu->clear();
            menu->deleteLater();
        }
    }
    bar->clear();
    TfrmEdit* editor = ActiveEditor();

    QMenu* file = bar->addMenu(tr("ファイル(&F)"));
    file->addActions({actNewFile, actOpenFile});
    if (mnuRecent == nullptr) {
        mnuRecent = new QMenu(tr("最近使った波形ファイルを開く"), this);
        recentFiles->AttachMenu(mnuRecent);
    }
    file->addMenu(mnuRecent);
    if (editor != nullptr) {
        file->addSeparator();
        file->addActions(editor->FileMenuActions());
    }
    file->addSeparator();
    file->addAction(actExit);

    if (editor != nullptr) {
        for (QMenu* menu : editor->Menus())
            bar->addMenu(menu);
    }
    QMenu* tool = bar->addMenu(tr("ツール(&T)"));
    if (editor != nullptr) {
        tool->addActions(editor->ToolMenuActions());
        tool->addSeparator();
    }
    tool->addAction(actOption);

    mnuWindow = bar->addMenu(tr("ウィンドウ(&W)"));
    connect(mnuWindow, &QMenu::aboutToShow, this, &TfrmMain::FillWindowMenu);
    FillWindowMenu();

    QMenu* help = bar->addMenu(tr("ヘルプ(&H)"));
    help->addAction(actSearchTopic);
    help->addSeparator();
    help->addActions({actJumpNorvaleHomepage, actJumpTXHomepage, actFAQHomepage});
    help->addSeparator();
    help->addAction(actAbout);
}

void TfrmMain::FillWindowMenu() {
    mnuWindow->clear();
    const bool any = !Editors().isEmpty();
    for (QAction* action : {actWindow_Cascade, actWindow_TileHorizontal, actWindow_CloseAll}) {
        action->setEnabled(any);
        mnuWindow->addAction(action);
    }
    if (!any)
        return;
    mnuWindow->addSeparator();
    const QList<TfrmEdit*> editors = Editors();
    for (int i = 0; i < editors.size(); ++i) {
        TfrmEdit* editor = editors[i];
        QString caption = editor->windowTitle();
        caption.replace('&', "&&");
        QAction* item = mnuWindow->addAction(QString("&%1 %2").arg(i + 1).arg(caption));
        item->setCheckable(true);
        item->setChecked(editor == ActiveEditor());
        connect(item, &QAction::triggered, this, [this, editor] { ActivateEditor(editor); });
    }
}

// --- Editors, tabs and the toolbar --------------------------------------

QList<TfrmEdit*> TfrmMain::Editors() const {
    return tabEditors;
}

TfrmEdit* TfrmMain::ActiveEditor() const {
    QMdiSubWindow* window = mdiArea->activeSubWindow();
    return window != nullptr ? qobject_cast<TfrmEdit*>(window->widget()) : nullptr;
}

QMdiSubWindow* TfrmMain::SubWindowOf(TfrmEdit* editor) const {
    for (QMdiSubWindow* window : mdiArea->subWindowList()) {
        if (window->widget() == editor)
            return window;
    }
    return nullptr;
}

void TfrmMain::ActivateEditor(TfrmEdit* editor) {
    if (QMdiSubWindow* window = SubWindowOf(editor)) {
        if (window->isMinimized())
            window->showNormal();
        mdiArea->setActiveSubWindow(window);
    }
}

bool TfrmMain::IsActiveEditor(const TfrmEdit* editor) const {
    return editor != nullptr && ActiveEditor() == editor;
}

void TfrmMain::CloseEditor(TfrmEdit* editor) {
    if (QMdiSubWindow* window = SubWindowOf(editor))
        window->close();
}

TfrmEdit* TfrmMain::EditorOfTab(int index) const {
    return index >= 0 && index < tabEditors.size() ? tabEditors[index] : nullptr;
}

TfrmEdit* TfrmMain::NewEmptyEditForm() {
    TfrmEdit* editor = nullptr;
    try {
        editor = new TfrmEdit(*this, messages, int(tabEditors.size()) + 1);
    } catch (const std::bad_alloc&) {
        messages.ShowInternalError(kUnit, "NewEmptyEditForm", 963, ENOMEM);
        return nullptr;
    }
    QMdiSubWindow* window = mdiArea->addSubWindow(editor);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(AppIcons::Get(AppIcons::Id::Document));
    // Each new window steps down and right from the last, inside the area.
    const QSize area = mdiArea->viewport()->size();
    const int step =
        24 * int(mdiArea->subWindowList().size() - 1) % std::max(24, area.height() / 3);
    window->setGeometry(step, step, std::max(320, area.width() * 3 / 4),
                        std::max(200, area.height() * 3 / 4));
    connect(editor, &TfrmEdit::Closed, this, &TfrmMain::OnEditorClosed);
    connect(editor, &QObject::destroyed, this, [this, editor] { OnEditorClosed(editor); });
    return editor;
}

void TfrmMain::AddTab(TfrmEdit* editor) {
    const QString path = editor->FilePath();
    const QString name = path.isEmpty() ? editor->windowTitle() : QFileInfo(path).fileName();
    tabEditors.append(editor);
    const QSignalBlocker quiet(tabControl);
    const int index = tabControl->addTab(name);
    tabControl->setTabToolTip(index,
                              (path.isEmpty() ? name : path) + "\n" + editor->FileFormatText());
    tabControl->setCurrentIndex(index);
    tabControl->show();
    RefreshTabImages();
    if (QMdiSubWindow* window = SubWindowOf(editor)) {
        window->show();
        mdiArea->setActiveSubWindow(window);
    }
}

void TfrmMain::RemoveTab(TfrmEdit* editor) {
    const int index = int(tabEditors.indexOf(editor));
    if (index < 0)
        return;
    tabEditors.removeAt(index);
    {
        const QSignalBlocker quiet(tabControl);
        tabControl->removeTab(index);
        if (tabControl->count() > 0)
            tabControl->setCurrentIndex(index == 0 ? 0 : index - 1);
    }
    // The editor the tab bar now names comes to the front; the window area
    // would otherwise pick one of its own once the closed window is gone.
    if (TfrmEdit* shown = EditorOfTab(tabControl->currentIndex())) {
        ActivateEditor(shown);
        QTimer::singleShot(0, this, [this, shown = QPointer<TfrmEdit>(shown)] {
            if (shown && !closing && tabEditors.contains(shown.data()) &&
                EditorOfTab(tabControl->currentIndex()) == shown.data())
                ActivateEditor(shown.data());
        });
    }
    if (tabControl->count() == 0) {
        tabControl->hide();
        SetSpeechRatio(100);
        EnableSpeechRatio(false);
    }
}

void TfrmMain::RenameTab(TfrmEdit* editor) {
    const int index = int(tabEditors.indexOf(editor));
    if (index < 0)
        return;
    tabControl->setTabText(index, QFileInfo(editor->FilePath()).fileName());
    tabControl->setTabToolTip(index, editor->FilePath() + "\n" + editor->FileFormatText());
    tabControl->setTabIcon(index, QIcon());
    RefreshTabImages();
}

void TfrmMain::RefreshTabImages() {
    static QFileIconProvider provider;
    for (int i = 0; i < tabEditors.size(); ++i) {
        const QString path = tabEditors[i]->FilePath();
        const bool exists = !path.isEmpty() && QFileInfo::exists(path);
        const QString kind = exists ? "file" : "generic";
        if (tabControl->tabData(i).toString() == kind)
            continue;
        QIcon icon = exists ? provider.icon(QFileInfo(path)) : QIcon();
        if (icon.isNull())
            icon = AppIcons::Get(AppIcons::Id::Document);
        tabControl->setTabIcon(i, icon);
        tabControl->setTabData(i, kind);
    }
}

void TfrmMain::OnEditorActivated(QMdiSubWindow* window) {
    if (closing)
        return;
    TfrmEdit* editor = window != nullptr ? qobject_cast<TfrmEdit*>(window->widget()) : nullptr;
    if (editor == nullptr)
        return;
    BindToolbar(editor);
    RebuildMenus();
    const int index = int(tabEditors.indexOf(editor));
    if (index >= 0) {
        const QSignalBlocker quiet(tabControl);
        tabControl->setCurrentIndex(index);
    }
    // Showing the editor's rate must not report a change back.
    speechRatio->SetPosition(editor->GetSpeechRatioPosition());
    speechRatio->EnableSpeechRatio(true);
    editor->UpdateStatus();
}

void TfrmMain::BindToolbar(TfrmEdit* editor) {
    boundEditor = editor;
    for (ToolbarButton& button : buttons) {
        for (const QMetaObject::Connection& link : button.links)
            disconnect(link);
        button.links.clear();
        QAction* target = editor != nullptr ? editor->ActionByName(button.editorAction) : nullptr;
        if (target == nullptr) {
            button.proxy->setEnabled(false);
            if (button.proxy->isCheckable())
                button.proxy->setChecked(false);
            continue;
        }
        const auto mirror = [proxy = button.proxy, target] {
            proxy->setEnabled(target->isEnabled());
            if (proxy->isCheckable())
                proxy->setChecked(target->isChecked());
        };
        mirror();
        button.links.append(connect(target, &QAction::changed, button.proxy, mirror));
    }
}

void TfrmMain::OnEditorClosed(TfrmEdit* editor) {
    if (!tabEditors.contains(editor))
        return;
    RemoveTab(editor);
    if (boundEditor == editor)
        boundEditor = nullptr;
    if (closing)
        return;
    if (tabEditors.isEmpty()) {
        BindToolbar(nullptr);
        ResetStatusTexts();
    }
    // The menus still hold the closed editor's actions until rebuilt.
    QTimer::singleShot(0, this, [this] {
        if (!closing)
            RebuildMenus();
    });
}

void TfrmMain::ResetStatusTexts() {
    SetSamplingRateText(0);
    SetStartPosText(0);
    SetSelSizeText(0);
    SetOffsetText(0);
}

// --- Status and progress -------------------------------------------------

QLabel* TfrmMain::StatusLabel(const char* name) const {
    return statusBar()->findChild<QLabel*>(name);
}

void TfrmMain::SetStartPosText(double seconds) {
    lblStartPos->setText(Msg::Tr(Msg::kStartPos).arg(seconds, 0, 'f', 3));
}
void TfrmMain::SetSelSizeText(double seconds) {
    lblSelSize->setText(Msg::Tr(Msg::kSelSize).arg(seconds, 0, 'f', 3));
}
void TfrmMain::SetOffsetText(double seconds) {
    lblOffset->setText(Msg::Tr(Msg::kOffset).arg(seconds, 0, 'f', 3));
}
void TfrmMain::SetSamplingRateText(int hz) {
    lblFs->setText(Msg::Tr(Msg::kSamplingRate).arg(hz));
}

void TfrmMain::ShowProgressBar(bool show) {
    for (QLabel* label : {lblStartPos, lblSelSize, lblOffset, lblFs})
        label->setVisible(!show);
    progressBar->setVisible(show);
}

void TfrmMain::ShowCancelHint(bool show) {
    lblStatus->setVisible(show);
    lblStatus->repaint();
}

bool TfrmMain::UpdateProgress(const QString& text, int min, int position, int max) {
    const bool show = min < 0 || max < 0 || min < max;
    if (!show) {
        if (progressShown) {
            progressShown = false;
            QApplication::instance()->removeEventFilter(busyFilter.get());
            busyFilter->Reset();
            ShowCancelHint(false);
            ShowProgressBar(false);
            progressBar->resetFormat();
            // Names handed over meanwhile are opened now.
            if (!pendingFiles.isEmpty())
                QTimer::singleShot(0, this, &TfrmMain::ProcessPending);
        }
        return true;
    }
    if (!progressShown) {
        progressShown = true;
        busyFilter->Reset();
        QApplication::instance()->installEventFilter(busyFilter.get());
        ShowProgressBar(true);
        ShowCancelHint(true);
        progressPump.start();
    }
    if (min >= 0)
        progressBar->setMinimum(min);
    if (max >= 0)
        progressBar->setMaximum(max);
    progressBar->setValue(std::clamp(position, progressBar->minimum(), progressBar->maximum()));
    progressBar->setFormat(text.isEmpty() ? QString("%p%") : text + " %p%");
    // Repaints and Esc need the event loop, which is not worth running at
    // every step of a fast operation.
    if (progressPump.elapsed() >= 50) {
        progressPump.restart();
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return !busyFilter->EscPressed();
}

bool TfrmMain::GetBasicToolbarVisible() const {
    return appSettings->ToolbarInfo.Default;
}

void TfrmMain::SetBasicToolbarVisible(bool visible) {
    appSettings->ToolbarInfo.Default = visible;
    tbrBasic->setVisible(visible);
}

bool TfrmMain::GetMarkToolbarVisible() const {
    return appSettings->ToolbarInfo.Mark;
}
void TfrmMain::SetMarkToolbarVisible(bool visible) {
    appSettings->ToolbarInfo.Mark = visible;
}

void TfrmMain::SetSpeechRatio(double percent) {
    speechRatio->SetSpeechRatio(percent);
}
void TfrmMain::EnableSpeechRatio(bool enabled) {
    speechRatio->EnableSpeechRatio(enabled);
}

QList<QAction*> TfrmMain::ToolbarActions() const {
    return tbrBasic->actions();
}

// --- Opening -------------------------------------------------------------

int TfrmMain::RunDialog(QDialog& dialog) {
    return dialog.exec();
}

bool TfrmMain::OpenWaveFile(const QString& path, const QString& formatText, bool readOnly) {
    if (!QFileInfo::exists(path)) {
        messages.ShowWarning((path + Msg::Tr(Msg::kFileNotFoundSuffix)).toStdString());
        return false;
    }
    int type = FileTypeIdFromPath(path.toStdString());
    if (NeedsRawFormat(type)) {
        TSoundDefault& sound = appSettings->SoundInfo;
        TfrmFiletypeDlg dialog(this);
        if (!formatText.isEmpty()) {
            const SoundFormat format = RecentFileKey::TextToFormat(formatText.toStdString());
            dialog.SetSamplingRate(format.GetSamplingRate() != 0 ? format.GetSamplingRate()
                                                                 : uint32_t(sound.SamplingRate));
            dialog.SetDataFormat(RawDataFormatIndexOf(format));
            dialog.SetChannels(format.GetChannels() != 0 ? format.GetChannels() : sound.Channels);
        } else {
            dialog.SetSamplingRate(uint32_t(std::max(1, sound.SamplingRate)));
            dialog.SetDataFormat(sound.DataFormat);
            dialog.SetChannels(sound.Channels);
        }
        if (RunDialog(dialog) != QDialog::Accepted || dialog.GetSamplingRate() == 0)
            return false;
        sound.SamplingRate = int32_t(dialog.GetSamplingRate());
        sound.DataFormat = dialog.GetDataFormat();
        sound.Channels = dialog.GetChannels();
        type = kFileTypeRaw;
    }
    const TSoundDefault& sound = appSettings->SoundInfo;
    return OpenDocument(path, type, readOnly, sound.Channels, sound.DataFormat,
                        uint32_t(std::max(1, sound.SamplingRate)));
}

bool TfrmMain::OpenDocument(const QString& path, int typeCode, bool readOnly, int channels,
                            int dataFormat, uint32_t samplingRate) {
    // Opening may run the event loop (progress, questions); names handed
    // over meanwhile wait until this one is done.
    const bool outer = !opening;
    opening = true;
    struct Done {
        TfrmMain* window;
        bool outer;
        ~Done() {
            if (!outer)
                return;
            window->opening = false;
            if (!window->pendingFiles.isEmpty())
                QTimer::singleShot(0, window, &TfrmMain::ProcessPending);
        }
    } done{this, outer};

    TXP_OpenRequest request;
    const std::string utf8 = QFile::encodeName(path).toStdString();
    const bool offered = BuildOpenRequest(utf8, readOnly, request);
    if (offered)
        plugins->OpenFile(request, 0);
    else
        qWarning("tessivox: %s is too long a name for the plugins", utf8.c_str());

    const QString key = SameFileKey(path);
    for (TfrmEdit* open : Editors()) {
        if (open->FilePath().isEmpty() || SameFileKey(open->FilePath()) != key)
            continue;
        if (!messages.AskYesNo(Msg::Tr(Msg::k1008).arg(path).toStdString())) {
            ActivateEditor(open);
            return false;
        }
        // The editor may keep itself open (its own save question was
        // cancelled); then it stays the only one on this file.
        QMdiSubWindow* window = SubWindowOf(open);
        if (window != nullptr && !window->close()) {
            ActivateEditor(open);
            return false;
        }
        break;
    }

    TfrmEdit* editor = NewEmptyEditForm();
    if (editor == nullptr)
        return false;
    if (!editor->LoadDocument(path, typeCode, offered ? &request : nullptr, readOnly, channels,
                              dataFormat, samplingRate)) {
        if (!editor->WasCancelled())
            messages.ShowError(Msg::Tr(Msg::k1011).arg(path).toStdString(), ENOENT);
        delete SubWindowOf(editor);
        return false;
    }
    AddRecentFile(editor->FilePath(), editor->GetWave().GetFileFormat());
    AddTab(editor);
    LogOpened(editor->FilePath());
    return true;
}

void TfrmMain::AddRecentFile(const QString& path, const SoundFormat& format) {
    recentFiles->Add(path, QString::fromStdString(RecentFileKey::FormatToText(format)));
}

bool TfrmMain::NewFile() {
    TSoundDefault& sound = appSettings->SoundInfo;
    TfrmNewFileDlg dialog(this);
    dialog.SetSamplingRate(uint32_t(std::max(1, sound.SamplingRate)));
    dialog.SetChannels(sound.Channels);
    if (RunDialog(dialog) != QDialog::Accepted || dialog.GetSamplingRate() == 0)
        return false;
    sound.SamplingRate = int32_t(dialog.GetSamplingRate());
    sound.Channels = dialog.GetChannels();
    TfrmEdit* editor = NewEmptyEditForm();
    if (editor == nullptr)
        return false;
    if (!editor->NewEmptyDocument(sound.Channels, uint32_t(sound.SamplingRate))) {
        delete SubWindowOf(editor);
        messages.ShowInternalError(kUnit, "NewEmptyEditForm", 963, ENOMEM);
        return false;
    }
    AddTab(editor);
    return true;
}

void TfrmMain::OpenFileDialog() {
    TSoundDefault& sound = appSettings->SoundInfo;
    TSoundOpenDialog dialog(this);
    if (!recentFiles->Entries().isEmpty())
        dialog.SetDirectory(QFileInfo(recentFiles->Entries().first().path).absolutePath());
    dialog.SetFilterIndex(appSettings->OpenFilterIndex);
    dialog.SetHeaderless(uint32_t(std::max(1, sound.SamplingRate)), sound.DataFormat,
                         sound.Channels);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    if (dialog.HeaderlessControlsEnabled()) {
        sound.SamplingRate = int32_t(dialog.GetSamplingRate());
        sound.DataFormat = dialog.GetDataFormat();
        sound.Channels = dialog.GetChannels();
    }
    appSettings->OpenFilterIndex = dialog.GetFilterIndex();
    const int type = FileTypeIdFromFilterIndex(dialog.GetFilterIndex());
    for (const QString& path : dialog.SelectedFiles())
        OpenDocument(path, type, dialog.IsReadOnly(), sound.Channels, sound.DataFormat,
                     uint32_t(std::max(1, sound.SamplingRate)));
}

void TfrmMain::HandleDrop(const QStringList& names, bool ctrlDown) {
    const DropPlan plan = PlanDrop(names, !Editors().isEmpty(), ctrlDown);
    BringToFront();
    if (!plan.markFile.isEmpty()) {
        if (TfrmEdit* editor = ActiveEditor())
            editor->ImportDroppedMarks(plan.markFile);
        return;
    }
    for (const QString& path : plan.soundFiles)
        OpenWaveFile(path, {}, plan.readOnly);
}

void TfrmMain::OpenHandedOver(const QStringList& paths) {
    pendingFiles.append(paths);
    BringToFront();
    ProcessPending();
}

void TfrmMain::ProcessPending() {
    if (!started || opening || progressShown || closing)
        return;
    if (QApplication::activeModalWidget() != nullptr) {
        // A dialog is up: the names wait until it is gone.
        QTimer::singleShot(250, this, &TfrmMain::ProcessPending);
        return;
    }
    while (!pendingFiles.isEmpty() && !opening && !progressShown) {
        const QString path = pendingFiles.takeFirst();
        if (IsMarkFileName(path))
            OpenMarkFileFromDesktop(path);
        else
            OpenWaveFile(path, {}, false);
    }
}

void TfrmMain::OpenMarkFileFromDesktop(const QString& path) {
    const MarkFileOpenPlan plan = PlanMarkFileOpen(path, !Editors().isEmpty());
    if (plan.sound.isEmpty() && !plan.importMarks) {
        OpenWaveFile(path, {}, false);
        return;
    }
    if (!plan.sound.isEmpty() && !OpenWaveFile(plan.sound, {}, false))
        return;
    if (TfrmEdit* editor = ActiveEditor(); editor != nullptr && plan.importMarks)
        editor->ImportDroppedMarks(path);
}

void TfrmMain::BringToFront() {
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    QApplication::alert(this);
}

void TfrmMain::LogOpened(const QString& path) {
    if (options.openLogPath.isEmpty())
        return;
    QFile log(options.openLogPath);
    if (log.open(QIODevice::Append | QIODevice::Text))
        log.write(QFile::encodeName(path) + "\n");
}

// --- Window commands -----------------------------------------------------

void TfrmMain::CloseAllEditors() {
    QList<TfrmEdit*> editors = Editors();
    // The last opened goes first; a cancelled question stops the command.
    for (auto it = editors.rbegin(); it != editors.rend(); ++it) {
        QMdiSubWindow* window = SubWindowOf(*it);
        if (window != nullptr && !window->close())
            return;
        QApplication::processEvents();
    }
}

void TfrmMain::TileHorizontal() {
    // Full-width bands from top to bottom, in the order of opening.
    QList<QMdiSubWindow*> windows;
    for (TfrmEdit* editor : Editors()) {
        QMdiSubWindow* window = SubWindowOf(editor);
        if (window != nullptr && !window->isMinimized())
            windows.append(window);
    }
    if (windows.isEmpty())
        return;
    const QSize area = mdiArea->viewport()->size();
    const int band = std::max(1, area.height() / int(windows.size()));
    for (int i = 0; i < windows.size(); ++i) {
        windows[i]->showNormal();
        const int height = i + 1 == windows.size() ? area.height() - band * i : band;
        windows[i]->setGeometry(0, band * i, area.width(), height);
    }
}

void TfrmMain::ShowAbout() {
    RunDialog(*aboutBox);
}

// --- Placement, start-up and shutdown ------------------------------------

void TfrmMain::ApplyPlacement() {
    const TWindowSizeDefault& size = appSettings->WindowSize;
    QList<QRect> screenAreas;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        screenAreas.append(primary->availableGeometry());
    for (const QScreen* screen : QGuiApplication::screens())
        screenAreas.append(screen->availableGeometry());
    setGeometry(MainWindowPlacement(size, screenAreas));
    if (size.Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmMain::StorePlacement() {
    TWindowSizeDefault& size = appSettings->WindowSize;
    size.Maximized = isMaximized();
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    if (normal.isValid()) {
        size.Left = normal.x();
        size.Top = normal.y();
        size.Width = normal.width();
        size.Height = normal.height();
    }
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!started) {
        started = true;
        // After the first paint: the command-line files, then the slower
        // checks.
        QTimer::singleShot(0, this, &TfrmMain::StartUp);
    }
}

void TfrmMain::StartUp() {
    pendingFiles = options.commandLineFiles + pendingFiles;
    ProcessPending();
    ReplaceMissingDevices();
    GetAudioServices().deviceCheck->Run(*appSettings, messages);
    emit Ready();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (progressShown) {
        event->ignore();
        return;
    }
    QList<TfrmEdit*> editors = Editors();
    for (auto it = editors.rbegin(); it != editors.rend(); ++it) {
        QMdiSubWindow* window = SubWindowOf(*it);
        if (window != nullptr && !window->close()) {
            event->ignore();
            return;
        }
    }
    StorePlacement();
    closing = true;
    if (aboutBox != nullptr)
        aboutBox->hide();
    event->accept();
}

void TfrmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange) {
        DropDocumentAreaPrefix();
        return;
    }
    if (event->type() != QEvent::WindowStateChange)
        return;
    // The floating speech-rate window follows the main window.
    if (speechRatio != nullptr && speechRatio->isFloating())
        speechRatio->setVisible(!isMinimized());
}

// A maximised document puts its title into the main window's as
// "Tessivox - [path]", and the desktop names the program after every title
// as well ("... — Tessivox"): the title keeps the document's part only.
void TfrmMain::DropDocumentAreaPrefix() {
    const QString prefix = QString(Msg::kAppTitle) + " - [";
    const QString title = windowTitle();
    if (title.startsWith(prefix) && title.endsWith(']'))
        setWindowTitle(title.mid(prefix.size(), title.size() - prefix.size() - 1));
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event) {
    QStringList names;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            names.append(url.toLocalFile());
    }
    if (names.isEmpty())
        return;
    event->acceptProposedAction();
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    // The drop source waits for this handler; open after it returns.
    QTimer::singleShot(0, this, [this, names, ctrl] { HandleDrop(names, ctrl); });
}
