#include "Form/WndEdit.h"

#include <cerrno>
#include <cmath>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "Engine/File/RawFileStream.h"
#include "Engine/File/SndFileType.h"
#include "Engine/Mark/MarkControl.h"
#include "Engine/Mark/MarkObject.h"
#include "Form/AnalysisPanel.h"
#include "Form/DlgSoundFile.h"
#include "Form/EditorHost.h"
#include "Form/FormantFileDialogs.h"
#include "Form/FrmAnalyzer.h"
#include "Form/FrmSpeechRatio.h"
#include "Form/MarkLabelMenu.h"
#include "Form/Messages.h"
#include "Form/WndEditAnalysis.h"
#include "Form/WorkPanelSplitter.h"
#include "Platform/Desktop/MessageService.h"
#include "Platform/Desktop/QtSoundClipboard.h"
#include "Settings/AppDefault.h"
#include "View/MarkListModel.h"
#include "View/WaveControl.h"

QString EditorCaption(const QString& path, bool readOnly) {
    return readOnly ? path + Msg::Tr(Msg::kReadOnlySuffix) : path;
}

QString UntitledName(int tag) {
    return Msg::Tr(Msg::kUntitled).arg(tag);
}

QString FormatDescription(const SoundFormat& format) {
    QString encoding;
    switch (format.GetEncoding()) {
        case SoundEncoding::LinearPCM:
            encoding = QCoreApplication::translate("TfrmEdit", "リニアPCM");
            break;
        case SoundEncoding::UnsignedPCM:
            encoding = QCoreApplication::translate("TfrmEdit", "8bit リニアPCM");
            break;
        case SoundEncoding::MuLaw:
            encoding = "mu-law";
            break;
        case SoundEncoding::ALaw:
            encoding = "A-law";
            break;
        case SoundEncoding::Float:
            encoding = QCoreApplication::translate("TfrmEdit", "浮動小数点");
            break;
        default:
            encoding = QString::fromUtf8(EncodingName(format.GetEncoding()));
            break;
    }
    const QString channels =
        format.GetChannels() == 1   ? QCoreApplication::translate("TfrmEdit", "モノラル")
        : format.GetChannels() == 2 ? QCoreApplication::translate("TfrmEdit", "ステレオ")
                                    : QString("%1ch").arg(format.GetChannels());
    return QString("%1 %2bit %3Hz %4")
        .arg(encoding)
        .arg(format.GetBitsPerSample())
        .arg(format.GetSamplingRate())
        .arg(channels);
}

TfrmEdit::TfrmEdit(EditorHost& host_, MessageService& messages_, int tag_, QWidget* parent)
    : QWidget(parent),
      host(host_),
      messages(messages_),
      tag(tag_),
      waveControl(new TWaveControl),
      wave(&waveControl->GetWave()),
      editor(&waveControl->GetEditor()) {
    setObjectName("TfrmEdit");
    setAttribute(Qt::WA_DeleteOnClose, false);
    const TAppDefault& settings = host.Settings();
    editor->SetUndoEnabled(settings.UndoEnabled);
    body = new QLabel;
    body->setObjectName("pnlMain");
    body->setAlignment(Qt::AlignCenter);
    body->setAutoFillBackground(true);
    body->setBackgroundRole(QPalette::Base);
    body->setMinimumHeight(20);
    // The document line gives way in a narrow window: its text's width
    // would otherwise squeeze the mark panel beside it.
    body->setSizePolicy(QSizePolicy::Ignored, body->sizePolicy().verticalPolicy());
    waveControl->setObjectName("frmWave");
    waveControl->setMinimumSize(200, 40);
    waveControl->SetErrorReporter(
        [this](const std::string& text, int code) { messages.ShowError(text, code); });
    waveControl->ApplyWaveViewSettings(settings.WaveView);
    waveControl->SetDefaultDisplaySize(settings.DisplaySize);
    waveControl->SetCursorMoveSize(settings.CursorMoveSize);
    waveControl->GetAudio().SetOutputDevice(settings.Audio.WaveOutDevice);
    auto* scrollPanel = new QWidget;
    scrollPanel->setObjectName("pnlScrollBar");
    BuildScrollBar(scrollPanel);
    // The document line and the waveform above the splitter, the analysis
    // panel below it, and the scroll bar row under both.
    auto* edit = new QWidget;
    edit->setObjectName("pnlEdit");
    auto* editLayout = new QVBoxLayout(edit);
    editLayout->setContentsMargins(0, 0, 0, 0);
    editLayout->setSpacing(0);
    editLayout->addWidget(body);
    editLayout->addWidget(waveControl, 1);
    analysisPanel = new TAnalysisPanel;
    analysisPanel->setVisible(settings.WindowSize.WorkPanelVisible);
    auto* main = new QWidget;
    main->setObjectName("pnlMainPart");
    auto* layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    panelSplit = new TWorkPanelSplitter(host.Settings().WindowSize, edit, analysisPanel);
    layout->addWidget(panelSplit, 1);
    layout->addWidget(scrollPanel);
    auto* marks = new QWidget;
    BuildMarkPanel(marks);
    auto* split = new QSplitter(Qt::Horizontal);
    split->setObjectName("HSplitter");
    split->addWidget(marks);
    split->addWidget(main);
    split->setStretchFactor(1, 1);
    split->setSizes({MarkPanelWidth(), 1000});
    hSplit = split;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(split);
    analysisPanel->AttachDocument(waveControl, host.Settings());

    MakeActions();
    BindHandlers();
    connect(waveControl, &TWaveControl::dataChanged, this, [this] {
        UpdateBody();
        RefreshScrollBar();
        UpdateActions();
        UpdateStatus();
    });
    connect(waveControl, &TWaveControl::displayChanged, this, [this] {
        RefreshScrollBar();
        UpdateStatus();
    });
    connect(waveControl, &TWaveControl::selectionChanged, this, [this] {
        UpdateActions();
        UpdateStatus();
    });
    connect(waveControl, &TWaveControl::dragModeChanged, this, [this] {
        UpdateActions();
        UpdateStatus();
    });
    connect(waveControl, &TWaveControl::playbackStarted, this, [this] { UpdateActions(); });
    connect(waveControl, &TWaveControl::playbackEnded, this, [this] { UpdateActions(); });
    connect(waveControl, &TWaveControl::playbackFailed, this, &TfrmEdit::OnPlaybackFailed);
    connect(waveControl, &TWaveControl::pointerFrameChanged, this, &TfrmEdit::ShowPointerFrame);
    connect(waveControl, &TWaveControl::playSelectionRequested, this,
            [this] { Play(PlayRange::Selection); });
    connect(waveControl, &TWaveControl::playToggleRequested, this, &TfrmEdit::TogglePlayback);
    BuildMenus();
    BindWaveformMarks();
    UpdateActions();
    UpdateBody();
    RefreshScrollBar();
    waveControl->setFocus();
}

void TfrmEdit::SetSpeechRatioPosition(int position) {
    speechRatioPosition = position;
    // The player lengthens durations by the inverse of the speed.
    const double percent = std::trunc(GetSpeechRatio());
    waveControl->GetAudio().SetSpeedRatio(percent > 0 ? 100.0 / percent : 1.0);
}

TfrmEdit::~TfrmEdit() {
    // The waveform outlives the mark set it shows.
    waveControl->AttachMarks(nullptr);
    wave->RemoveProgressObserver(progressObserver);
    // The spectrum window borrows the analyses, which go before the
    // document they read.
    delete analyzerWindow;
    analyzerWindow = nullptr;
}

void TfrmEdit::MakeActions() {
    for (const EditorCommand& command : EditorCommands()) {
        auto* action =
            new QAction(QCoreApplication::translate("EditorCommands", command.caption), this);
        action->setObjectName(command.name);
        const QKeySequence key(QString::fromLatin1(command.shortcut));
        // A shared key goes to its dispatcher: two actions with one key
        // would both stay silent.
        if (command.dispatchedKey)
            action->setText(action->text() + "\t" + key.toString(QKeySequence::NativeText));
        else
            action->setShortcut(key);
        // The shortcuts act in the active editor only.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setCheckable(command.checkable);
        addAction(action);
        actions.append(action);
        // Each menu group in table order, with its separators made once.
        QList<QAction*>& group = groupActions[command.group];
        if (command.separatorBefore && !group.isEmpty()) {
            auto* separator = new QAction(this);
            separator->setSeparator(true);
            group.append(separator);
        }
        group.append(action);
    }
    panGroup = new QActionGroup(this);
    for (const char* name : {"actView_PanLeft", "actView_PanCommon", "actView_PanRight"})
        panGroup->addAction(ActionByName(name));
    ActionByName("actView_PanCommon")->setChecked(true);
}

void TfrmEdit::BindHandlers() {
    const std::pair<const char*, void (TfrmEdit::*)()> handlers[] = {
        {"actEdit_SelectAll", &TfrmEdit::SelectAll},
        {"actView_SelectDisplayArea", &TfrmEdit::SelectDisplayArea},
        {"actEdit_SelectSize", &TfrmEdit::SelectSizeDialog},
        {"actView_ZoomIn", &TfrmEdit::ZoomIn},
        {"actView_ZoomOut", &TfrmEdit::ZoomOut},
        {"actView_DisplayAll", &TfrmEdit::DisplayAll},
        {"actView_DisplaySize", &TfrmEdit::DisplaySizeDialog},
        {"actTool_ToTop", &TfrmEdit::JumpToStart},
        {"actTool_ToEnd", &TfrmEdit::JumpToEnd},
        {"actTool_NextZeroCross", &TfrmEdit::NextZeroCross},
        {"actTool_PrevZeroCross", &TfrmEdit::PreviousZeroCross},
    };
    for (const auto& [name, handler] : handlers)
        connect(ActionByName(name), &QAction::triggered, this, handler);
    connect(ActionByName("actTool_PlaybackSelArea"), &QAction::triggered, this,
            [this] { Play(PlayRange::Selection); });
    connect(ActionByName("actTool_PlaybackAll"), &QAction::triggered, this,
            [this] { Play(PlayRange::All); });
    connect(ActionByName("actTool_PlaybackDispArea"), &QAction::triggered, this,
            [this] { Play(PlayRange::Display); });
    BindFileCommands();
    BindEditCommands();
    BindProcessCommands();
    BindAnalysisCommands();
    BindMarkCommands();
    BindPanelCommands();
    BindPrintCommands();
}

QAction* TfrmEdit::ActionByName(const QString& name) const {
    for (QAction* action : actions) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

QList<QAction*> TfrmEdit::ActionsOf(MenuGroup group) const {
    const auto found = groupActions.find(group);
    return found != groupActions.end() ? found->second : QList<QAction*>();
}

void TfrmEdit::BuildMenus() {
    const std::pair<MenuGroup, const char*> groups[] = {
        {MenuGroup::Edit, QT_TRANSLATE_NOOP("TfrmEdit", "編集(&E)")},
        {MenuGroup::View, QT_TRANSLATE_NOOP("TfrmEdit", "表示(&V)")},
        {MenuGroup::SignalProcessing, QT_TRANSLATE_NOOP("TfrmEdit", "加工(&P)")},
        {MenuGroup::Analysis, QT_TRANSLATE_NOOP("TfrmEdit", "分析(&A)")},
        {MenuGroup::Mark, QT_TRANSLATE_NOOP("TfrmEdit", "マーク(&K)")},
    };
    for (const auto& [group, title] : groups) {
        auto* menu = new QMenu(tr(title), this);
        menu->setObjectName(QString("mnuGroup%1").arg(int(group)));
        // Rows with a submenu gather in it, the submenu standing where its
        // first row would.
        std::map<std::string, QMenu*> submenus;
        for (QAction* action : ActionsOf(group)) {
            const EditorCommand* command = FindEditorCommand(action->objectName().toStdString());
            if (command == nullptr || command->submenu == nullptr) {
                menu->addAction(action);
                continue;
            }
            QMenu*& submenu = submenus[command->submenu];
            if (submenu == nullptr)
                submenu =
                    menu->addMenu(QCoreApplication::translate("EditorCommands", command->submenu));
            submenu->addAction(action);
        }
        // The rules read state that changes without a signal (the clipboard).
        connect(menu, &QMenu::aboutToShow, this, &TfrmEdit::UpdateActions);
        if (group == MenuGroup::View)
            connect(menu, &QMenu::aboutToShow, this, &TfrmEdit::OnViewMenuOpened);
        menus.append(menu);
    }
    BuildPopupMenus();
}

void TfrmEdit::BuildPopupMenus() {
    const auto popup = [this](const char* name, std::initializer_list<const char*> commands) {
        auto* menu = new QMenu(this);
        menu->setObjectName(name);
        for (const char* command : commands) {
            if (command == nullptr)
                menu->addSeparator();
            else if (std::string_view(command) == "actMark_Add")
                menu->addAction(markAddProxy);
            else if (std::string_view(command) == "actMark_Lock")
                menu->addAction(markLockProxy);
            else
                menu->addAction(ActionByName(command));
        }
        connect(menu, &QMenu::aboutToShow, this, &TfrmEdit::UpdateActions);
        return menu;
    };
    // The waveform's menu names the mark command by where it draws.
    QAction* add = ActionByName("actMark_Add");
    markAddProxy = new QAction(tr("カーソル位置にマーク線を引く(&A)"), this);
    connect(markAddProxy, &QAction::triggered, add, &QAction::trigger);
    markAddProxy->setEnabled(add->isEnabled());
    connect(add, &QAction::changed, markAddProxy,
            [this, add] { markAddProxy->setEnabled(add->isEnabled()); });
    // The mark menu's lock entry is a check of the selected mark's lock.
    QAction* lock = ActionByName("actMark_Lock");
    markLockProxy = new QAction(tr("移動ロック(&L)"), this);
    markLockProxy->setObjectName("popMarkLock");
    markLockProxy->setCheckable(true);
    connect(markLockProxy, &QAction::triggered, lock, &QAction::trigger);
    connect(lock, &QAction::changed, markLockProxy, [this, lock] {
        markLockProxy->setEnabled(lock->isEnabled());
        const MarkItem* last = Marks() != nullptr ? Marks()->LastSelected() : nullptr;
        markLockProxy->setChecked(last != nullptr && last->IsLocked());
    });
    waveformPopup =
        popup("pop_MainPopup", {"actTool_PlaybackSelArea", "actTool_PlaybackAll",
                                "actTool_PlayStop", nullptr, "actView_ZoomIn", "actView_ZoomOut",
                                nullptr, "actMark_Add", nullptr, "actAnalysis_NSpectrogram",
                                "actAnalysis_WSpectrogram", "act_FFTAnalyzer", "actF0_Analyze"});
    markPopup = popup("pop_MarkPopup",
                      {"actNewLabel", "actMark_Delete", nullptr, "actMark_SelPrev",
                       "actMark_SelNext", nullptr, "actMark_Lock", nullptr, "actMark_Property"});
    // The label candidates, between entering a new label and deleting.
    auto* labels = new QMenu(tr("ラベルを選択入力"), markPopup);
    labels->setObjectName("mnuMarkLabels");
    markPopup->insertMenu(ActionByName("actMark_Delete"), labels);
    connect(markPopup, &QMenu::aboutToShow, this, [this, labels] {
        if (markControl)
            FillMarkLabelMenu(*labels, *markControl);
        labels->setEnabled(markControl != nullptr && !labels->actions().isEmpty() &&
                           Marks()->SelectionCount() > 0);
    });
    waveControl->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(waveControl, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { waveformPopup->popup(waveControl->mapToGlobal(at)); });
    markList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(markList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { markPopup->popup(markList->viewport()->mapToGlobal(at)); });
}

QList<QAction*> TfrmEdit::FileMenuActions() const {
    return ActionsOf(MenuGroup::File);
}

QList<QAction*> TfrmEdit::ToolMenuActions() const {
    return ActionsOf(MenuGroup::Tool);
}

QString TfrmEdit::FilePath() const {
    return QString::fromStdString(wave->GetFileName());
}

QString TfrmEdit::FileFormatText() const {
    return FormatDescription(wave->GetFileFormat());
}

double TfrmEdit::GetSpeechRatio() const {
    return SpeechRatioOfPosition(speechRatioPosition);
}

void TfrmEdit::OnProgress(ProgressCallbackParams& params) {
    const int percent = params.total == 0 ? 0 : int(params.done * 100 / params.total);
    if (!host.UpdateProgress(tr("読み込み中"), 0, percent, 100)) {
        cancelled = true;
        wave->Cancel();
    }
}

bool TfrmEdit::LoadDocument(const QString& path, int typeCode, const TXP_OpenRequest* request,
                            bool readOnly, int channels, int dataFormat, uint32_t samplingRate) {
    const SoundFormat headerless =
        RawDataFormat(dataFormat, uint16_t(channels == 2 ? 2 : 1), samplingRate);
    cancelled = false;
    bool opened = false;
    {
        const auto noUndo = editor->SuspendUndo();
        wave->ClearCancel();
        wave->AddProgressObserver(progressObserver);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        opened = wave->OpenFile(path.toStdString(), typeCode, headerless, readOnly);
        QApplication::restoreOverrideCursor();
        wave->RemoveProgressObserver(progressObserver);
        host.UpdateProgress({}, 0, 0, 0);
    }
    if (!opened) {
        if (!cancelled)
            messages.ShowError(
                Msg::Tr(Msg::kLoadFailed).toStdString() + "\n" + wave->GetErrorText(),
                wave->GetErrorCode());
        return false;
    }
    waveControl->ApplyDisplaySize();
    zoomHistory = {};
    if (host.Settings().DisplayAllOnFileOpen)
        DisplayAll();
    RefreshScrollBar();
    if (request != nullptr)
        companions = CompanionsOf(*request);
    // The marks of a plugin's request, else the ".xk3" beside the sound.
    if (!companions.markFile.empty())
        ImportDroppedMarks(QString::fromStdString(companions.markFile));
    else
        OpenCompanionMarks(path.toStdString());
    UpdateCaption();
    UpdateBody();
    UpdateActions();
    return true;
}

bool TfrmEdit::NewEmptyDocument(int channels, uint32_t samplingRate) {
    if (!waveControl->NewSound(WorkingFormat(uint16_t(channels == 2 ? 2 : 1), samplingRate)))
        return false;
    wave->SetModified(false);
    zoomHistory = {};
    RefreshScrollBar();
    UpdateCaption();
    UpdateBody();
    UpdateActions();
    return true;
}

void TfrmEdit::UpdateCaption() {
    const QString path = FilePath();
    setWindowTitle(path.isEmpty() ? UntitledName(tag) : EditorCaption(path, wave->IsReadOnly()));
}

void TfrmEdit::UpdateBody() {
    const SoundFormat& format = wave->GetFileFormat();
    if (format.GetSamplingRate() == 0) {
        body->clear();
        return;
    }
    const double seconds = double(wave->FrameCount()) / format.GetSamplingRate();
    const QString name =
        FilePath().isEmpty() ? UntitledName(tag) : QFileInfo(FilePath()).fileName();
    body->setText(tr("<b>%1</b>　%2　%3 秒 (%4 フレーム)")
                      .arg(name.toHtmlEscaped(), FileFormatText().toHtmlEscaped(),
                           QString::number(seconds, 'f', 3))
                      .arg(wave->FrameCount()));
    setToolTip(FileFormatText());
}

EditorState TfrmEdit::ComputeState() const {
    EditorState state;
    const SoundFormat& format = wave->GetWorkingFormat();
    state.loaded = format.GetSamplingRate() != 0;
    state.readOnly = wave->IsReadOnly();
    state.modified = wave->IsModified();
    state.playing = waveControl->GetAudio().IsPlaying();
    state.dragMode = waveControl->DragMode();
    state.selection = wave->SelectionScope().GetLength() > 0;
    state.stereo = format.GetChannels() == 2;
    state.oneChannel = !state.stereo || wave->GetActiveChannel() != 0;
    state.undoAvailable = editor->CanUndo() || waveControl->CanUndoMarkMove();
    FillMarkState(state);
    state.clipboardSound = clipboard != nullptr && clipboard->HasWave();
    FillAnalysisState(state);
    return state;
}

void TfrmEdit::UpdateActions() {
    const EditorState state = ComputeState();
    const std::span<const EditorCommand> commands = EditorCommands();
    // The actions were made in table order, one per row.
    for (size_t i = 0; i < commands.size(); ++i)
        actions[qsizetype(i)]->setEnabled(commands[i].enabled(state));
    if (f8Dispatcher != nullptr)
        f8Dispatcher->setEnabled(EditorF8Enabled(state));
    UpdateMarkActionTexts();
    if (pbxPrevPage != nullptr) {
        pbxPrevPage->setEnabled(state.loaded);
        pbxNextPage->setEnabled(state.loaded);
    }
}

bool TfrmEdit::QueryClose() {
    StopPlayback();
    if (MarkObject* marks = Marks(); marks != nullptr && marks->IsModified()) {
        const std::string question = marks->GetFileName().empty()
                                         ? Msg::Tr(Msg::k1002).toStdString()
                                         : Msg::Tr(Msg::k1003)
                                               .arg(QString::fromStdString(marks->GetFileName()))
                                               .toStdString();
        switch (messages.AskYesNoCancel(question)) {
            case MessageService::Answer::Cancel:
                return false;
            case MessageService::Answer::Yes:
                if (!SaveMarksCommand())
                    return false;
                break;
            case MessageService::Answer::No:
                break;
        }
    }
    if (wave->IsModified()) {
        const std::string question = wave->GetFileName().empty()
                                         ? Msg::Tr(Msg::k1004).toStdString()
                                         : Msg::Tr(Msg::k1005).arg(FilePath()).toStdString();
        switch (messages.AskYesNoCancel(question)) {
            case MessageService::Answer::Cancel:
                return false;
            case MessageService::Answer::Yes:
                return wave->IsReadOnly() ? SaveAs() : Save();
            case MessageService::Answer::No:
                break;
        }
    }
    return true;
}

void TfrmEdit::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The frame's own menu closes with Ctrl+W too; two holders of one key
    // would both stay silent, so the key is left to the close command.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (QMenu* system = frame->systemMenu()) {
            const QKeySequence close = ActionByName("actFile_CloseFile")->shortcut();
            for (QAction* action : system->actions()) {
                QList<QKeySequence> keys = action->shortcuts();
                if (keys.removeAll(close) > 0)
                    action->setShortcuts(keys);
            }
        }
    }
}

void TfrmEdit::closeEvent(QCloseEvent* event) {
    if (!QueryClose()) {
        event->ignore();
        return;
    }
    event->accept();
    emit Closed(this);
}
