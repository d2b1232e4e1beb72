// The editor window's marks: the mark panel with its list, the mark
// commands, the mark-file flows (the ".xk3" beside the sound opened with it,
// new, open, save, save as, close with their questions) and the label
// exchange with other tools.
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>

#include "Engine/Mark/ColorTable.h"
#include "Engine/Mark/MarkControl.h"
#include "Engine/Mark/MarkFiles.h"
#include "Engine/Mark/MarkObject.h"
#include "Engine/Mark/SplitWave.h"
#include "Form/DlgCutByMark.h"
#include "Form/DlgFindLabel.h"
#include "Form/DlgLabelInput.h"
#include "Form/DlgMarkFileInfo.h"
#include "Form/DlgMarkProperty.h"
#include "Form/EditorHost.h"
#include "Form/FrmColorSelect.h"
#include "Form/MarkTextsUi.h"
#include "Form/WndEdit.h"
#include "Platform/Desktop/MessageService.h"
#include "Settings/AppDefault.h"
#include "View/MarkListModel.h"
#include "View/WaveControl.h"

namespace {

// The mark panel's width, wider when the list shows interval ends.
constexpr int kMarkPanelWidth = 245;
constexpr int kPeriodMarkPanelWidth = 320;
constexpr int kChannelColumnWidth = 24;
constexpr int kNumberColumnWidth = 36;

// Enter in the mark list with one mark selected starts editing its label.
class EnterKeyFilter : public QObject {
public:
    EnterKeyFilter(QObject* parent, std::function<bool()> onEnter_)
        : QObject(parent), onEnter(std::move(onEnter_)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                key->modifiers() == Qt::NoModifier && onEnter())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> onEnter;
};

// The splitter of the label area and the mark list: on every resize the
// label area takes its remembered height, but leaves the list a few rows
// (or half of a short panel), so a small window keeps the list usable.
class MarkItemSplitter : public QSplitter {
public:
    MarkItemSplitter(TAppDefault& settings_, QWidget* labelArea_, QTableView* list_)
        : QSplitter(Qt::Vertical), settings(settings_), labelArea(labelArea_), list(list_) {}

    void FitLabelArea() {
        if (!labelArea->isVisibleTo(this) || height() <= 0)
            return;
        const int wanted = std::max(1, int(settings.WindowSize.LabelEditorHeight));
        const int total = height() - handleWidth();
        // The list keeps its heading and four rows, or half a short panel.
        const int listRows = list->horizontalHeader()->sizeHint().height() +
                             4 * list->verticalHeader()->defaultSectionSize() +
                             list->horizontalScrollBar()->sizeHint().height() +
                             2 * list->frameWidth();
        const int label = std::min(wanted, std::max({1, total / 2, total - listRows}));
        setSizes({label, std::max(1, total - label)});
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QSplitter::resizeEvent(event);
        FitLabelArea();
    }

private:
    TAppDefault& settings;
    QWidget* labelArea;
    QTableView* list;
};

constexpr const char* kSaveUnnamedSetQuestion =
    QT_TRANSLATE_NOOP("TfrmEdit", "マークファイルは変更されています。保存しますか？");

QString Filled(const QString& pattern, const QString& value) {
    return QString(pattern).replace("%s", value);
}

// The mark commands' questions over the window's message service.
class MessageMarkPrompter : public MarkPrompter {
public:
    explicit MessageMarkPrompter(MessageService& messages_) : messages(messages_) {}
    bool AskYesNo(const std::string& text) override { return messages.AskYesNo(text); }
    Answer AskYesNoCancel(const std::string& text) override {
        switch (messages.AskYesNoCancel(text)) {
            case MessageService::Answer::Yes:
                return Answer::Yes;
            case MessageService::Answer::No:
                return Answer::No;
            case MessageService::Answer::Cancel:
                break;
        }
        return Answer::Cancel;
    }
    void ShowInternalError(const std::string& unit, const std::string& operation, unsigned line,
                           int errorCode) override {
        messages.ShowInternalError(unit, operation, line, errorCode);
    }

private:
    MessageService& messages;
};

}  // namespace

MarkObject* TfrmEdit::Marks() const {
    return markControl ? markControl->GetMarks() : nullptr;
}

void TfrmEdit::BuildMarkPanel(QWidget* panel) {
    panel->setObjectName("pnlSubClient");
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    markTitle = new QLabel;
    markTitle->setObjectName("pnlMarkTitle");
    markTitle->setTextFormat(Qt::PlainText);
    auto* closeButton = new QToolButton;
    closeButton->setObjectName("spbMarkClose");
    closeButton->setText(QStringLiteral("×"));
    closeButton->setAutoRaise(true);
    closeButton->setToolTip(tr("マークファイルを閉じる"));
    connect(closeButton, &QToolButton::clicked, this, &TfrmEdit::CloseMarkFileCommand);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(markTitle, 1);
    titleRow->addWidget(closeButton);
    // Rows come from the mark set's model when one is open: no item per
    // mark, so long lists stay quick.
    markList = new QTableView;
    markList->setObjectName("lvMarklist");
    markList->setSelectionBehavior(QAbstractItemView::SelectRows);
    markList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    markList->setShowGrid(false);
    markList->setWordWrap(false);
    markList->setAlternatingRowColors(false);
    markList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    markList->horizontalHeader()->setHighlightSections(false);
    // The label column fills what is left, down to a narrow panel's width.
    markList->horizontalHeader()->setDefaultSectionSize(kNumberColumnWidth);
    markList->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    markList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The label of the selected mark, edited in place; it keeps its own
    // editing keys while it has the focus.
    labelEditor = new QPlainTextEdit;
    labelEditor->setObjectName("memLabel");
    labelEditor->setTabStopDistance(2 * labelEditor->fontMetrics().averageCharWidth());
    labelEditor->setEnabled(false);
    markList->installEventFilter(
        new EnterKeyFilter(markList, [this] { return EditSelectedLabel(); }));
    labelEditor->setMinimumHeight(labelEditor->fontMetrics().height() + 8);
    auto* split = new MarkItemSplitter(host.Settings(), labelEditor, markList);
    split->setObjectName("splMarkItem");
    split->setChildrenCollapsible(false);
    split->addWidget(labelEditor);
    split->addWidget(markList);
    split->setStretchFactor(1, 1);
    const TAppDefault& settings = host.Settings();
    split->setSizes({std::max(1, int(settings.WindowSize.LabelEditorHeight)), 1000});
    labelEditor->setVisible(settings.WindowSize.LabelEditorVisible);
    connect(split, &QSplitter::splitterMoved, this, &TfrmEdit::OnMarkSplitterMoved);
    markSplit = split;
    column->addLayout(titleRow);
    column->addWidget(split, 1);
    connect(labelEditor, &QPlainTextEdit::textChanged, this, &TfrmEdit::OnLabelEdited);
    panel->hide();
    markPanel = panel;
}

void TfrmEdit::BindMarkCommands() {
    markPrompter = std::make_unique<MessageMarkPrompter>(messages);
    const std::pair<const char*, void (TfrmEdit::*)()> handlers[] = {
        {"actMark_Property", &TfrmEdit::ShowMarkProperty},
        {"actNewLabel", &TfrmEdit::NewLabel},
        {"actMark_FindLabel", &TfrmEdit::FindLabel},
        {"actMark_FindNextLabel", &TfrmEdit::FindNextLabel},
        {"actMark_EditMarkFileInfo", &TfrmEdit::EditMarkFileInfo},
        {"actMark_ColorProperty", &TfrmEdit::ToggleColorPalette},
        {"actFile_NewMarkFile", &TfrmEdit::NewMarkFile},
        {"actFile_OpenMarkFile", &TfrmEdit::OpenMarkFile},
        {"actFile_CloseMarkFile", &TfrmEdit::CloseMarkFileCommand},
        {"actMark_Add", &TfrmEdit::AddMark},
        {"actMark_Delete", &TfrmEdit::DeleteMark},
        {"actMark_SelNext", &TfrmEdit::SelectToNextMark},
        {"actMark_SelPrev", &TfrmEdit::SelectToPreviousMark},
        {"actMark_Lock", &TfrmEdit::ToggleMarkLock},
        {"actMark_JoinSelMarks", &TfrmEdit::JoinMarks},
        {"actMark_DivideMark", &TfrmEdit::DivideMark},
        {"actMark_ImportFile", &TfrmEdit::ImportLabels},
        {"actMark_ExportFile", &TfrmEdit::ExportLabels},
        {"actMark_CutByMark", &TfrmEdit::CutByMark},
    };
    for (const auto& [name, handler] : handlers)
        connect(ActionByName(name), &QAction::triggered, this, handler);
    BuildMarkToolbar();
    // The mark toolbar and the label area show or hide on their checks.
    QAction* toolbarCheck = ActionByName("actView_MarkToolbar");
    toolbarCheck->setChecked(host.Settings().ToolbarInfo.Mark);
    markToolbar->setVisible(toolbarCheck->isChecked());
    connect(toolbarCheck, &QAction::toggled, this, [this](bool shown) {
        markToolbar->setVisible(shown);
        host.Settings().ToolbarInfo.Mark = shown;
    });
    // The label area shows by its remembered choice, which its check keeps.
    QAction* labelCheck = ActionByName("actMark_ShowLabelEditor");
    labelCheck->setChecked(host.Settings().WindowSize.LabelEditorVisible);
    connect(labelCheck, &QAction::toggled, this, [this](bool shown) {
        labelEditor->setVisible(shown);
        host.Settings().WindowSize.LabelEditorVisible = shown;
        if (shown)
            static_cast<MarkItemSplitter*>(markSplit)->FitLabelArea();
    });
    connect(ActionByName("actFile_SaveMarkFile"), &QAction::triggered, this,
            [this] { SaveMarksCommand(); });
    connect(ActionByName("actFile_SaveAsMarkFile"), &QAction::triggered, this,
            [this] { SaveMarksAsCommand(); });
}

void TfrmEdit::BuildMarkToolbar() {
    auto* toolbar = new QToolBar;
    toolbar->setObjectName("tbrMark");
    toolbar->setIconSize(QSize(16, 16));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const std::pair<const char*, const char*> buttons[] = {
        {"actMark_Add", QT_TRANSLATE_NOOP("TfrmEdit", "追加")},
        {"actMark_Delete", QT_TRANSLATE_NOOP("TfrmEdit", "削除")},
        {"actMark_SelPrev", "◀"},
        {"actMark_SelNext", "▶"},
        {"actMark_Property", QT_TRANSLATE_NOOP("TfrmEdit", "プロパティ")},
    };
    for (const auto& [name, text] : buttons) {
        QAction* action = ActionByName(name);
        QAction* button = toolbar->addAction(tr(text));
        button->setObjectName(QString("tb_") + name);
        button->setToolTip(PlainCaption(action->text()));
        connect(button, &QAction::triggered, action, &QAction::trigger);
        connect(action, &QAction::changed, button,
                [button, action] { button->setEnabled(action->isEnabled()); });
    }
    colorButton = new QToolButton;
    colorButton->setObjectName("btnColorSelect");
    colorButton->setToolTip(tr("カラーパレット"));
    colorButton->setCheckable(true);
    toolbar->addWidget(colorButton);
    connect(colorButton, &QToolButton::clicked, this, &TfrmEdit::ToggleColorPalette);
    // The label area's button follows its command both ways.
    QAction* labelCheck = ActionByName("actMark_ShowLabelEditor");
    QAction* labelButton = toolbar->addAction(tr("ラベル"));
    labelButton->setObjectName("btnShowLabelEditor");
    labelButton->setCheckable(true);
    labelButton->setToolTip(labelCheck->text());
    connect(labelButton, &QAction::toggled, labelCheck, &QAction::setChecked);
    connect(labelCheck, &QAction::toggled, labelButton, &QAction::setChecked);
    static_cast<QVBoxLayout*>(markPanel->layout())->insertWidget(1, toolbar);
    markToolbar = toolbar;
}

void TfrmEdit::ToggleColorPalette() {
    MarkObject* marks = Marks();
    if (palette != nullptr && palette->isVisible()) {
        palette->hide();
        colorButton->setChecked(false);
        return;
    }
    if (marks == nullptr) {
        colorButton->setChecked(false);
        return;
    }
    if (palette == nullptr) {
        palette = new TfrmColorSelect(this);
        connect(palette, &TfrmColorSelect::ColorChosen, this, &TfrmEdit::ChooseMarkColor);
    }
    palette->Fill(marks->GetColorTable());
    // Under the colour button; the menu command may open it while the button
    // is folded away or its toolbar hidden, then over the list's corner.
    const QPoint anchor = colorButton->isVisible()
                              ? colorButton->mapToGlobal(QPoint(0, colorButton->height()))
                              : markList->mapToGlobal(QPoint(0, 0));
    palette->DropDownAt(anchor);
    colorButton->setChecked(true);
}

void TfrmEdit::ChooseMarkColor(int group) {
    MarkObject* marks = Marks();
    if (marks == nullptr || !markControl)
        return;
    // New marks take it, and so does every selected mark, in one change.
    marks->GetColorTable().SetCurrentColor(group);
    markControl->SetSelectionColor(group);
    UpdateColorButton();
    colorButton->setChecked(false);
}

void TfrmEdit::UpdateColorButton() {
    MarkObject* marks = Marks();
    if (colorButton == nullptr || marks == nullptr)
        return;
    const ColorItem* item =
        marks->GetColorTable().FindColor(marks->GetColorTable().GetCurrentColor());
    QPixmap swatch(16, 16);
    swatch.fill(item != nullptr ? ColorOfBgr(item->GetColor()) : QColor(Qt::black));
    colorButton->setIcon(QIcon(swatch));
}

void TfrmEdit::FillMarkState(EditorState& state) const {
    MarkObject* marks = Marks();
    if (marks == nullptr)
        return;
    state.marksOpen = true;
    state.marksReadOnly = marks->IsReadOnly();
    state.marksModified = marks->IsModified();
    state.markCount = marks->Count();
    state.selectedMarks = marks->SelectionCount();
    // The selection only: an update pass stays short with many marks.
    for (const MarkItem* mark : marks->GetSelection()) {
        if (mark->GetLength() > 0) {
            state.selectedMarkSpans = true;
            break;
        }
    }
    state.markListFocus = markList != nullptr && markList->hasFocus();
    state.labelSearchRemembered = !host.Settings().LabelSearchText.empty();
}

void TfrmEdit::OnMarksChanged(MarkUpdateFlags& flags) {
    if (flags.AnyContent())
        Marks()->SetModified(true);
    // A mark chosen elsewhere (the waveform, a search, a new mark) comes
    // into view in the list.
    if (flags.Selection && markListView) {
        if (const MarkItem* last = Marks()->LastSelected()) {
            const int row = markListView->MarkToRow(last->GetIndex());
            if (row >= 0)
                markList->scrollTo(markList->model()->index(row, 0));
        }
    }
    RefreshMarkList();
    UpdateActions();
}

void TfrmEdit::RefreshMarkList() {
    MarkObject* marks = Marks();
    if (marks == nullptr || markList == nullptr)
        return;
    // The rows follow the set through its model; what is left is the label
    // area, which shows the label of a single selected mark, else nothing.
    fillingMarkList = true;
    const MarkItem* last = marks->SelectionCount() == 1 ? marks->LastSelected() : nullptr;
    const QString label = last != nullptr ? QString::fromStdString(last->GetLabel()) : QString();
    if (labelEditor->toPlainText() != label)
        labelEditor->setPlainText(label);
    labelEditor->setEnabled(last != nullptr && !marks->IsReadOnly());
    fillingMarkList = false;
    UpdateMarkTitle();
}

void TfrmEdit::OnLabelEdited() {
    MarkObject* marks = Marks();
    const MarkItem* last =
        marks != nullptr && marks->SelectionCount() == 1 ? marks->LastSelected() : nullptr;
    if (fillingMarkList || last == nullptr || !markControl)
        return;
    markControl->SetMarkLabel(last->GetIndex(), labelEditor->toPlainText().toStdString());
}

void TfrmEdit::OnMarkListSelection() {
    MarkObject* marks = Marks();
    if (marks == nullptr)
        return;
    // The marks hold the list's selection already; the cursor goes to the
    // mark clicked, as the list shows it.
    if (const MarkItem* last = marks->LastSelected())
        waveControl->SetSelection({last->GetPosition(), last->GetLength()});
    UpdateActions();
}

void TfrmEdit::UpdateMarkTitle() {
    MarkObject* marks = Marks();
    if (marks == nullptr || markTitle == nullptr)
        return;
    QString title = markTitleText.isEmpty() ? MarkText(kUntitledMarks) : markTitleText;
    if (marks->IsReadOnly())
        title += MarkText(kReadOnlyTitleSuffix);
    markTitle->setText(" " + title + (marks->IsModified() ? " *" : ""));
}

bool TfrmEdit::MayDropMarks() {
    MarkObject* marks = Marks();
    if (marks == nullptr || !marks->IsModified())
        return true;
    const QString name = QFileInfo(QString::fromStdString(marks->GetFileName())).fileName();
    const std::string question = name.isEmpty()
                                     ? tr(kSaveUnnamedSetQuestion).toStdString()
                                     : Filled(MarkText(kSaveMarksQuestion), name).toStdString();
    switch (messages.AskYesNoCancel(question)) {
        case MessageService::Answer::Cancel:
            return false;
        case MessageService::Answer::Yes:
            return SaveMarksCommand();
        case MessageService::Answer::No:
            break;
    }
    return true;
}

bool TfrmEdit::SetEmptyMarkData() {
    if (!MayDropMarks())
        return false;
    DropMarks();
    auto control = std::make_unique<TMarkViewControl>();
    if (!control->Create(wave->GetWorkingFormat(), *markPrompter))
        return false;
    markControl = std::move(control);
    // The list hears of a change first, so that the window finds the rows
    // already rebuilt.
    markListView = std::make_unique<MarkListView>(*markList, *markControl->GetMarks(),
                                                  host.Settings().Mark.PeriodListView);
    waveControl->AttachMarks(markControl.get());
    markControl->GetMarks()->AddObserver(markObserver);
    // Room for the lock symbol beside "L" or "R", and for five-digit
    // numbers, in the list's font.
    const QFontMetrics metrics = markList->fontMetrics();
    const int lockSymbol = markList->iconSize().isValid() ? markList->iconSize().width() : 16;
    markList->setColumnWidth(
        MarkListModel::kChannelColumn,
        std::max(kChannelColumnWidth, metrics.horizontalAdvance("R") + lockSymbol + 12));
    markList->setColumnWidth(MarkListModel::kNumberColumn,
                             std::max(kNumberColumnWidth, metrics.horizontalAdvance("00000") + 12));
    connect(markListView.get(), &MarkListView::listSelectionEdited, this,
            &TfrmEdit::OnMarkListSelection);
    if (hSplit != nullptr && !markPanel->isVisibleTo(this)) {
        const int total = std::max(hSplit->width(), MarkPanelWidth() + 200);
        hSplit->setSizes({MarkPanelWidth(), total - MarkPanelWidth()});
    }
    markTitleText.clear();
    markPanel->show();
    UpdateColorButton();
    RefreshMarkList();
    UpdateActions();
    return true;
}

void TfrmEdit::DropMarks() {
    if (!markControl)
        return;
    markControl->GetMarks()->RemoveObserver(markObserver);
    // The list lets go of the set before the set goes.
    markListView.reset();
    waveControl->AttachMarks(nullptr);
    markControl.reset();
    fillingMarkList = true;
    labelEditor->clear();
    labelEditor->setEnabled(false);
    fillingMarkList = false;
}

bool TfrmEdit::OpenCompanionMarks(const std::string& soundPath) {
    const std::string found = FindCompanionMarkFile(soundPath);
    if (found.empty())
        return false;
    return OpenNativeMarks(QString::fromStdString(found));
}

bool TfrmEdit::OpenNativeMarks(const QString& path) {
    if (!SetEmptyMarkData())
        return false;
    MarkObject& marks = *Marks();
    marks.SetFileName(path.toStdString());
    marks.SetFormat(wave->GetWorkingFormat());
    if (!marks.LoadXK3()) {
        messages.ShowError(
            Filled(MarkText(kMarkFileNotFound), path).toStdString() + "\n" + marks.GetErrorText(),
            0);
        marks.SetModified(false);
        RefreshMarkList();
        return false;
    }
    marks.SetReadOnly(!QFileInfo(path).isWritable());
    marks.SetModified(false);
    markTitleText = QFileInfo(path).fileName();
    RefreshMarkList();
    UpdateActions();
    return true;
}

void TfrmEdit::NewMarkFile() {
    if (SetEmptyMarkData()) {
        markTitleText = MarkText(kUntitledMarks);
        UpdateMarkTitle();
    }
}

void TfrmEdit::OpenMarkFile() {
    QFileDialog dialog(this, MarkText(kOpenMarkFileTitle));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(QtFileFilters(MarkText(kMarkFileFilter).toStdString()));
    if (host.ExecDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    const int entry = int(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
    if (entry <= 0) {
        OpenNativeMarks(path);
        return;
    }
    if (!SetEmptyMarkData())
        return;
    std::string error;
    std::vector<std::string> warnings;
    const MarkFileKind kind = entry == 1 ? MarkFileKind::XK2 : MarkFileKind::XMK;
    if (!LoadMarkFile(path.toStdString(), kind, *Marks(), {}, error, warnings)) {
        messages.ShowError(MarkText(kReadFailed).toStdString() + "\n" + error, 0);
        return;
    }
    Marks()->SetFileName({});
    Marks()->SetModified(false);
    markTitleText = QFileInfo(path).fileName();
    RefreshMarkList();
    UpdateActions();
}

bool TfrmEdit::CloseMarkFile() {
    if (Marks() == nullptr)
        return true;
    if (!MayDropMarks())
        return false;
    DropMarks();
    if (palette != nullptr)
        palette->hide();
    markPanel->hide();
    UpdateActions();
    return true;
}

void TfrmEdit::CloseMarkFileCommand() {
    CloseMarkFile();
}

bool TfrmEdit::SaveMarksCommand() {
    MarkObject* marks = Marks();
    if (marks == nullptr || !marks->IsModified())
        return true;
    const QString path = QString::fromStdString(marks->GetFileName());
    if (marks->IsReadOnly()) {
        messages.ShowInformation(Filled(MarkText(kMarkFileReadOnly), path).toStdString());
        return false;
    }
    if (path.isEmpty())
        return SaveMarksAsCommand();
    if (!marks->SaveXK3()) {
        messages.ShowError(Filled(MarkText(kMarkFileNotSaved), path).toStdString(), 0);
        return false;
    }
    marks->SetModified(false);
    UpdateMarkTitle();
    UpdateActions();
    return true;
}

bool TfrmEdit::SaveMarksAsCommand() {
    MarkObject* marks = Marks();
    if (marks == nullptr)
        return false;
    const std::string own = marks->GetFileName();
    const QString proposal =
        QFileInfo(QString::fromStdString(own.empty() ? wave->GetFileName() : own))
            .completeBaseName();
    QFileDialog dialog(this, MarkText(kSaveMarkFileTitle));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(QtFileFilters(MarkText(kMarkFileFilter).toStdString()));
    dialog.setDefaultSuffix("xk3");
    if (!own.empty() || !wave->GetFileName().empty())
        dialog.setDirectory(
            QFileInfo(QString::fromStdString(own.empty() ? wave->GetFileName() : own))
                .absolutePath());
    dialog.selectFile(proposal + ".xk3");
    // Another entry gives the name its extension.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        const int entry = int(dialog.nameFilters().indexOf(filter));
        static const char* const kSuffixes[] = {"xk3", "xk2", "xmk"};
        dialog.setDefaultSuffix(kSuffixes[std::clamp(entry, 0, 2)]);
    });
    if (host.ExecDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString path = dialog.selectedFiles().first();
    const int entry = std::max(0, int(dialog.nameFilters().indexOf(dialog.selectedNameFilter())));
    std::string error;
    std::vector<std::string> warnings;
    if (entry == 0) {
        if (!SaveMarkFile(path.toStdString(), MarkFileKind::XK3, *marks, {}, error, warnings)) {
            marks->SetFileName(own);
            messages.ShowError(Filled(MarkText(kMarkFileNotSaved), path).toStdString(), 0);
            return false;
        }
        marks->SetReadOnly(!QFileInfo(path).isWritable());
        marks->SetModified(false);
        markTitleText = QFileInfo(path).fileName();
    } else {
        messages.ShowWarning(MarkText(kOldFormatWarning).toStdString());
        const MarkFileKind kind = entry == 1 ? MarkFileKind::XK2 : MarkFileKind::XMK;
        if (!SaveMarkFile(path.toStdString(), kind, *marks, {}, error, warnings)) {
            messages.ShowError(MarkText(kWriteFailed).toStdString(), 0);
            return false;
        }
        markTitleText = QFileInfo(path).fileName();
    }
    UpdateMarkTitle();
    UpdateActions();
    return true;
}

void TfrmEdit::AddMark() {
    MarkObject* marks = Marks();
    if (marks == nullptr || !markControl)
        return;
    const int channel = wave->GetActiveChannel();
    const Scope& selection = wave->SelectionScope();
    const bool playing = waveControl->GetAudio().IsPlaying();
    const uint32_t position =
        playing ? waveControl->GetAudio().CurrentPosition() : selection.GetStart();
    int32_t index = -1;
    if (!playing && host.Settings().Mark.PeriodAddMark && selection.GetLength() > 0)
        index = markControl->AddPeriodMark(
            channel, selection.GetStart(),
            uint32_t(uint64_t(selection.GetStart()) + selection.GetLength()));
    else
        index = markControl->AddPointMark(channel, position);
    if (index >= 0)
        marks->SelectOnly(index);
    RefreshMarkList();
    UpdateActions();
}

void TfrmEdit::DeleteMark() {
    if (!markControl || Marks()->SelectionCount() == 0)
        return;
    const int32_t next = markControl->DeleteSelectedMarks(wave->GetActiveChannel());
    if (next >= 0 && next < Marks()->Count())
        Marks()->SelectOnly(next);
    RefreshMarkList();
    UpdateActions();
}

void TfrmEdit::SelectToMark(bool forward) {
    MarkObject* marks = Marks();
    const MarkItem* from = marks != nullptr ? marks->LastSelected() : nullptr;
    if (from == nullptr)
        return;
    const bool sameColor = host.Settings().Mark.SameColorSelect;
    int32_t to = -1;
    if (forward) {
        to = markControl->NextSameColorMark(from->GetIndex(), sameColor);
    } else {
        // The previous one of the same colour, looked for from the start.
        for (int32_t i = from->GetIndex() - 1; i >= 0 && to < 0; --i) {
            const MarkItem* mark = marks->Item(i);
            if (!sameColor || mark->GetColorIndex() == from->GetColorIndex())
                to = i;
        }
    }
    if (to < 0 || to >= marks->Count())
        return;
    const uint32_t a = from->GetPosition();
    const uint32_t b = marks->Item(to)->GetPosition();
    marks->SelectOnly(to);
    waveControl->SetSelection({std::min(a, b), std::max(a, b) - std::min(a, b)});
    RefreshMarkList();
    UpdateActions();
}

void TfrmEdit::SelectToNextMark() {
    SelectToMark(true);
}

void TfrmEdit::SelectToPreviousMark() {
    SelectToMark(false);
}

void TfrmEdit::ToggleMarkLock() {
    if (markControl)
        markControl->ToggleLock();
}

void TfrmEdit::JoinMarks() {
    if (markControl)
        markControl->PairSelectedMarks();
}

void TfrmEdit::DivideMark() {
    if (markControl)
        markControl->UnpairSelectedMarks();
}

namespace {

// The kind of a label file by the filter chosen; the all-files entry
// goes by the extension, and without a known one the user is asked.
MarkFileKind LabelKindOf(int entry, const QString& path, EditorHost& host, QWidget* parent) {
    switch (entry) {
        case 0:
            return MarkFileKind::CSJTranscript;
        case 1:
            return MarkFileKind::HTKLabels;
        case 2:
            return MarkFileKind::TextMarks;
        default:
            break;
    }
    const MarkFileKind known = MarkFileKindOf(path.toStdString());
    if (known != MarkFileKind::Unknown)
        return known;
    QInputDialog choice(parent);
    choice.setObjectName("dlgFormatChoice");
    choice.setWindowTitle(MarkText(kFormatChoiceTitle));
    choice.setLabelText(MarkText(kFormatChoiceText));
    QStringList items;
    for (const char* item : kFormatChoices)
        items << MarkText(item);
    choice.setComboBoxItems(items);
    choice.setComboBoxEditable(false);
    if (host.ExecDialog(choice) != QDialog::Accepted)
        return MarkFileKind::Unknown;
    static const MarkFileKind kKinds[] = {MarkFileKind::CSJTranscript, MarkFileKind::HTKLabels,
                                          MarkFileKind::TextMarks};
    return kKinds[std::max<qsizetype>(0, items.indexOf(choice.textValue()))];
}

}  // namespace

void TfrmEdit::ImportLabels() {
    QFileDialog dialog(this, PlainCaption(MarkText(kImportCommand)));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(QtFileFilters(MarkText(kLabelFileFilter).toStdString()));
    if (host.ExecDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    const int entry = int(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
    const MarkFileKind kind = LabelKindOf(entry, path, host, this);
    if (kind == MarkFileKind::Unknown || !SetEmptyMarkData())
        return;
    std::string error;
    std::vector<std::string> warnings;
    if (!LoadMarkFile(path.toStdString(), kind, *Marks(), {}, error, warnings)) {
        messages.ShowError(MarkText(kReadFailed).toStdString() + "\n" + error, 0);
        return;
    }
    Marks()->SetModified(true);
    markTitleText = MarkText(kUntitledMarks);
    RefreshMarkList();
    UpdateActions();
}

void TfrmEdit::ExportLabels() {
    MarkObject* marks = Marks();
    if (marks == nullptr)
        return;
    QFileDialog dialog(this, PlainCaption(MarkText(kExportCommand)));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(QtFileFilters(MarkText(kLabelFileFilter).toStdString()));
    if (host.ExecDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    const int entry = int(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
    const MarkFileKind kind = LabelKindOf(entry, path, host, this);
    if (kind == MarkFileKind::Unknown)
        return;
    std::string error;
    std::vector<std::string> warnings;
    // The set keeps its own file name: an export is not a save.
    const std::string own = marks->GetFileName();
    const bool saved = SaveMarkFile(path.toStdString(), kind, *marks, {}, error, warnings);
    marks->SetFileName(own);
    if (!saved)
        messages.ShowError(MarkText(kLabelExportFailed).toStdString(), 0);
}

bool TfrmEdit::ImportDroppedMarks(const QString& path) {
    const MarkFileKind kind = MarkFileKindOf(path.toStdString());
    if (kind == MarkFileKind::XK3)
        return OpenNativeMarks(path);
    if (kind == MarkFileKind::Unknown || !SetEmptyMarkData())
        return false;
    std::string error;
    std::vector<std::string> warnings;
    if (!LoadMarkFile(path.toStdString(), kind, *Marks(), {}, error, warnings)) {
        messages.ShowError(MarkText(kReadFailed).toStdString() + "\n" + error, 0);
        return false;
    }
    const bool ownFormat = kind == MarkFileKind::XK2 || kind == MarkFileKind::XMK;
    Marks()->SetModified(!ownFormat);
    markTitleText = ownFormat ? QFileInfo(path).fileName() : MarkText(kUntitledMarks);
    RefreshMarkList();
    UpdateActions();
    return true;
}

void TfrmEdit::CutByMark() {
    MarkObject* marks = Marks();
    if (marks == nullptr || marks->Count() == 0)
        return;
    StopPlayback();
    TfrmCutByMark wizard(FilePath(), this);
    if (host.ExecDialog(wizard) != QDialog::Accepted)
        return;
    CSplitWave split;
    wizard.Configure(split);
    split.SetDigits(CSplitWave::NumberWidth(wizard.Mode(), marks->Count()));
    // Files of the series exist: Yes keeps them and stops, so that the user
    // can choose another folder.
    if (split.OutputFilesExist(*wave, *marks) &&
        messages.AskYesNo(MarkText(kCutFolderOverwriteQuestion).toStdString()))
        return;
    int32_t fileCount = 0;
    uint64_t bytes = 0;
    if (!split.Run(*wave, *marks, true, fileCount, bytes)) {
        messages.ShowError(MarkText(kCutFailed).toStdString() + "\n" + split.GetErrorText(), 0);
        return;
    }
    split.SetProgressCallback([this, fileCount](int32_t number, const std::string& name) {
        const QString text = Filled(MarkText(kCutProgressFile), QString::fromStdString(name));
        return host.UpdateProgress(text, 0, number, std::max(1, fileCount));
    });
    const bool cut = split.Run(*wave, *marks, false, fileCount, bytes);
    host.UpdateProgress({}, 0, 0, 0);
    if (!cut)
        messages.ShowError(MarkText(kCutFailed).toStdString() + "\n" + split.GetErrorText(), 0);
}

void TfrmEdit::RescaleMarks(uint32_t newRate) {
    if (!markControl)
        return;
    markControl->RescaleMarks(newRate);
    RefreshMarkList();
}

void TfrmEdit::ShowMarkProperty() {
    if (!markControl || Marks()->SelectionCount() == 0)
        return;
    TfrmMarkProperty dialog(*markControl, messages, this);
    host.ExecDialog(dialog);
    UpdateActions();
}

void TfrmEdit::NewLabel() {
    if (!markControl || Marks()->SelectionCount() == 0)
        return;
    TfrmLabelSelectDlg dialog(*markControl, messages, this);
    host.ExecDialog(dialog);
    UpdateActions();
}

void TfrmEdit::FindLabel() {
    MarkObject* marks = Marks();
    if (marks == nullptr)
        return;
    TAppDefault& settings = host.Settings();
    TfrmFindLabel dialog(QString::fromStdString(settings.LabelSearchText),
                         settings.LabelSearchOption, this);
    if (host.ExecDialog(dialog) != QDialog::Accepted || dialog.Word().isEmpty())
        return;
    // The word and the case option serve the find-next command too.
    settings.LabelSearchText = dialog.Word().toStdString();
    settings.LabelSearchOption = dialog.MatchCase();
    const MarkItem* last = marks->LastSelected();
    const int32_t from = dialog.FromHead() || last == nullptr ? 0 : last->GetIndex() + 1;
    SelectFoundMark(marks->FindLabel(from, settings.LabelSearchText, settings.LabelSearchOption));
}

void TfrmEdit::FindNextLabel() {
    MarkObject* marks = Marks();
    const TAppDefault& settings = host.Settings();
    if (marks == nullptr || settings.LabelSearchText.empty())
        return;
    const MarkItem* last = marks->LastSelected();
    const int32_t from = last == nullptr ? 0 : last->GetIndex() + 1;
    SelectFoundMark(marks->FindLabel(from, settings.LabelSearchText, settings.LabelSearchOption));
}

void TfrmEdit::SelectFoundMark(int32_t index) {
    MarkObject* marks = Marks();
    // Nothing found: nothing changes.
    if (marks == nullptr || index < 0 || index >= marks->Count())
        return;
    marks->SelectOnly(index);
    const MarkItem* found = marks->Item(index);
    waveControl->SetSelection({found->GetPosition(), found->GetLength()});
    if (markListView) {
        const int row = markListView->MarkToRow(index);
        if (row >= 0)
            markList->scrollTo(markList->model()->index(row, 0));
    }
    UpdateActions();
}

void TfrmEdit::EditMarkFileInfo() {
    MarkObject* marks = Marks();
    if (marks == nullptr)
        return;
    TfrmMarkFileInfo dialog(*marks, this);
    if (host.ExecDialog(dialog) == QDialog::Accepted) {
        UpdateMarkTitle();
        UpdateActions();
    }
}

void TfrmEdit::UpdateMarkActionTexts() {
    // The lock command names what it will do to the selected mark.
    MarkObject* marks = Marks();
    const MarkItem* last = marks != nullptr ? marks->LastSelected() : nullptr;
    QAction* lock = ActionByName("actMark_Lock");
    const QString text =
        last != nullptr && last->IsLocked() ? tr("ロック解除(&L)") : tr("ロック(&L)");
    if (lock != nullptr && lock->text() != text) {
        lock->setText(text);
        lock->setToolTip(QString(text).remove("(&L)"));
    }
}

int TfrmEdit::MarkPanelWidth() const {
    return host.Settings().Mark.PeriodListView ? kPeriodMarkPanelWidth : kMarkPanelWidth;
}

void TfrmEdit::ApplyMarkListSettings(const TAppDefault& settings) {
    if (markListView)
        markListView->SetPeriodListView(settings.Mark.PeriodListView);
    // The panel widens for the interval ends, narrows without them.
    if (hSplit != nullptr && markPanel->isVisibleTo(this)) {
        const QList<int> sizes = hSplit->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        hSplit->setSizes({MarkPanelWidth(), std::max(0, total - MarkPanelWidth())});
    }
}

void TfrmEdit::OnMarkSplitterMoved() {
    // The label area's height is kept for the next window.
    if (labelEditor->isVisibleTo(this))
        host.Settings().WindowSize.LabelEditorHeight = labelEditor->height();
}

bool TfrmEdit::EditSelectedLabel() {
    MarkObject* marks = Marks();
    if (marks == nullptr || marks->SelectionCount() != 1 || marks->IsReadOnly())
        return false;
    // The label area when it shows, else the label input dialog.
    if (labelEditor->isVisibleTo(this)) {
        labelEditor->setFocus();
        labelEditor->selectAll();
    } else {
        NewLabel();
    }
    return true;
}

void TfrmEdit::FollowCursorWithSelectedMark() {
    // One selected mark moves with the cursor, unless it is locked, the set
    // is read-only or the new place is taken on its channel.
    MarkObject* marks = Marks();
    if (marks == nullptr || marks->IsReadOnly() || marks->SelectionCount() != 1)
        return;
    const MarkItem* mark = marks->LastSelected();
    if (mark == nullptr || mark->IsLocked())
        return;
    markControl->SetMarkPosition(mark->GetIndex(), wave->SelectionScope().GetStart());
}
