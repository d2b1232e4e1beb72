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
#include <QVBoxLayout>

#include "Engine/File/RawFileStream.h"
#include "Engine/File/SndFileType.h"
#include "Form/DlgSoundFile.h"
#include "Form/FrmSpeechRatio.h"
#include "Form/Messages.h"
#include "Form/WndMain.h"
#include "Platform/Desktop/MessageService.h"
#include "Settings/AppDefault.h"
#include "View/WaveControl.h"

QString EditorCaption(const QString& path, bool readOnly) {
    return readOnly ? path + Msg::kReadOnlySuffix : path;
}

QString UntitledName(int tag) {
    return QString(Msg::kUntitled).arg(tag);
}

QString FormatDescription(const SoundFormat& format) {
    QString encoding;
    switch (format.GetEncoding()) {
        case SoundEncoding::LinearPCM:
            encoding = "リニアPCM";
            break;
        case SoundEncoding::UnsignedPCM:
            encoding = "8bit リニアPCM";
            break;
        case SoundEncoding::MuLaw:
            encoding = "mu-law";
            break;
        case SoundEncoding::ALaw:
            encoding = "A-law";
            break;
        case SoundEncoding::Float:
            encoding = "浮動小数点";
            break;
        default:
            encoding = QString::fromUtf8(EncodingName(format.GetEncoding()));
            break;
    }
    const QString channels = format.GetChannels() == 1 ? QString("モノラル")
                             : format.GetChannels() == 2
                                 ? QString("ステレオ")
                                 : QString("%1ch").arg(format.GetChannels());
    return QString("%1 %2bit %3Hz %4")
        .arg(encoding)
        .arg(format.GetBitsPerSample())
        .arg(format.GetSamplingRate())
        .arg(channels);
}

TfrmEdit::TfrmEdit(TfrmMain& main_, MessageService& messages_, int tag_, QWidget* parent)
    : QWidget(parent),
      main(main_),
      messages(messages_),
      tag(tag_),
      waveControl(new TWaveControl),
      wave(&waveControl->GetWave()),
      editor(&waveControl->GetEditor()) {
    setObjectName("TfrmEdit");
    setAttribute(Qt::WA_DeleteOnClose, false);
    editor->SetUndoEnabled(main.Settings().UndoEnabled);
    body = new QLabel;
    body->setObjectName("pnlMain");
    body->setAlignment(Qt::AlignCenter);
    body->setAutoFillBackground(true);
    body->setBackgroundRole(QPalette::Base);
    body->setMinimumHeight(20);
    waveControl->setObjectName("frmWave");
    waveControl->setMinimumSize(200, 80);
    waveControl->SetErrorReporter(
        [this](const std::string& text, int code) { messages.ShowError(text, code); });
    waveControl->ApplyWaveViewSettings(main.Settings().WaveView);
    waveControl->SetDefaultDisplaySize(main.Settings().DisplaySize);
    waveControl->GetAudio().SetOutputDevice(main.Settings().Audio.WaveOutDevice);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(body);
    layout->addWidget(waveControl, 1);

    actFile_CloseFile =
        MakeAction("actFile_CloseFile", "波形ファイルを閉じる(&W)", Qt::CTRL | Qt::Key_W);
    actFile_SaveFile =
        MakeAction("actFile_SaveFile", "波形ファイルの上書き保存(&S)", Qt::CTRL | Qt::Key_S);
    actFile_SaveAsFile = MakeAction("actFile_SaveAsFile", "波形ファイルを別名で保存(&A)...",
                                    Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    actFile_NewMarkFile =
        MakeAction("actFile_NewMarkFile", "新規マークファイル(&M)", Qt::ALT | Qt::Key_N);
    actFile_OpenMarkFile =
        MakeAction("actFile_OpenMarkFile", "マークファイルを開く(&K)...", Qt::ALT | Qt::Key_O);
    actFile_SaveMarkFile =
        MakeAction("actFile_SaveMarkFile", "マークファイルの上書き保存(&R)", Qt::ALT | Qt::Key_S);
    actTool_PlaybackSelArea = MakeAction("actTool_PlaybackSelArea", "再生(&S)", Qt::Key_F5);
    actTool_PlaybackAll = MakeAction("actTool_PlaybackAll", "全体再生(&A)", Qt::SHIFT | Qt::Key_F5);
    actTool_PlayStop = MakeAction("actTool_PlayStop", "再生停止(&T)", Qt::Key_F8);
    actTool_Record = MakeAction("actTool_Record", "録音(&R)...", {});
    actView_ZoomIn = MakeAction("actView_ZoomIn", "拡大(&I)", Qt::ALT | Qt::Key_Z);
    actView_ZoomOut = MakeAction("actView_ZoomOut", "縮小(&O)", Qt::ALT | Qt::SHIFT | Qt::Key_Z);
    actAnalysis_NSpectrogram =
        MakeAction("actAnalysis_NSpectrogram", "狭帯域スペクトログラム", Qt::Key_F11);
    actAnalysis_WSpectrogram =
        MakeAction("actAnalysis_WSpectrogram", "広帯域スペクトログラム", Qt::SHIFT | Qt::Key_F11);
    act_PowerAnalyze = MakeAction("act_PowerAnalyze", "パワー分析", Qt::Key_F6);
    actF0_Analyze = MakeAction("actF0_Analyze", "f0分析(&F)", Qt::Key_F12);
    // F8 belongs to stopping playback while it runs; the formant command
    // takes it over in the editor's own key handling, later.
    actFormant_Analyze = MakeAction("actFormant_Analyze", "フォルマント分析", {});
    act_FFTAnalyzer = MakeAction("act_FFTAnalyzer", "短時間スペクトル", Qt::Key_F7);
    actView_PanLeft = MakeAction("actView_PanLeft", "左チャンネル(&1)", Qt::CTRL | Qt::Key_1);
    actView_PanRight = MakeAction("actView_PanRight", "右チャンネル(&2)", Qt::CTRL | Qt::Key_2);
    actView_PanCommon = MakeAction("actView_PanCommon", "両チャンネル(&3)", Qt::CTRL | Qt::Key_3);
    actSpectroExpand = MakeAction("actSpectroExpand", "スペクトログラムの表示範囲を＋1000Hz", {});
    actSpectroCut = MakeAction("actSpectroCut", "スペクトログラムの表示範囲を－1000Hz", {});
    panGroup = new QActionGroup(this);
    for (QAction* pan : {actView_PanLeft, actView_PanCommon, actView_PanRight}) {
        pan->setCheckable(true);
        panGroup->addAction(pan);
    }
    actView_PanCommon->setChecked(true);
    connect(actFile_CloseFile, &QAction::triggered, this, [this] {
        if (auto* window = main.SubWindowOf(this))
            window->close();
    });
    connect(actTool_PlaybackSelArea, &QAction::triggered, this,
            [this] { waveControl->PlaySelection(); });
    connect(actTool_PlaybackAll, &QAction::triggered, this, [this] { waveControl->PlayAll(); });
    connect(actTool_PlayStop, &QAction::triggered, this, [this] { waveControl->StopPlayback(); });
    connect(waveControl, &TWaveControl::dataChanged, this, [this] {
        UpdateBody();
        UpdateActions();
    });
    connect(waveControl, &TWaveControl::playbackStarted, this, [this] { UpdateActions(); });
    connect(waveControl, &TWaveControl::playbackEnded, this, [this] { UpdateActions(); });
    BuildMenus();
    UpdateActions();
    UpdateBody();
}

void TfrmEdit::SetSpeechRatioPosition(int position) {
    speechRatioPosition = position;
    // The player lengthens durations by the inverse of the speed.
    const double percent = std::trunc(GetSpeechRatio());
    waveControl->GetAudio().SetSpeedRatio(percent > 0 ? 100.0 / percent : 1.0);
}

TfrmEdit::~TfrmEdit() {
    wave->RemoveProgressObserver(progressObserver);
}

QAction* TfrmEdit::MakeAction(const char* name, const QString& caption,
                              const QKeySequence& shortcut) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // The shortcuts act in the active editor only.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
    actions.append(action);
    return action;
}

QAction* TfrmEdit::ActionByName(const QString& name) const {
    for (QAction* action : actions) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

void TfrmEdit::BuildMenus() {
    auto* view = new QMenu("表示(&V)", this);
    view->addActions({actView_ZoomIn, actView_ZoomOut});
    view->addSeparator();
    view->addActions({actView_PanLeft, actView_PanRight, actView_PanCommon});
    auto* analysis = new QMenu("分析(&A)", this);
    analysis->addActions({actAnalysis_NSpectrogram, actAnalysis_WSpectrogram, act_PowerAnalyze,
                          actF0_Analyze, actFormant_Analyze, act_FFTAnalyzer});
    analysis->addSeparator();
    analysis->addActions({actSpectroExpand, actSpectroCut});
    menus = {view, analysis};
}

QList<QAction*> TfrmEdit::FileMenuActions() const {
    return {actFile_CloseFile,   actFile_SaveFile,     actFile_SaveAsFile,
            actFile_NewMarkFile, actFile_OpenMarkFile, actFile_SaveMarkFile};
}

QList<QAction*> TfrmEdit::ToolMenuActions() const {
    return {actTool_PlaybackSelArea, actTool_PlaybackAll, actTool_PlayStop, actTool_Record};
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

bool TfrmEdit::ImportDroppedMarks(const QString&) {
    return false;
}

void TfrmEdit::OnProgress(ProgressCallbackParams& params) {
    const int percent = params.total == 0 ? 0 : int(params.done * 100 / params.total);
    if (!main.UpdateProgress("読み込み中", 0, percent, 100)) {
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
        main.UpdateProgress({}, 0, 0, 0);
    }
    if (!opened) {
        if (!cancelled)
            messages.ShowError(std::string(Msg::kLoadFailed) + "\n" + wave->GetErrorText(),
                               wave->GetErrorCode());
        return false;
    }
    waveControl->ApplyDisplaySize();
    if (request != nullptr)
        companions = CompanionsOf(*request);
    UpdateCaption();
    UpdateBody();
    UpdateActions();
    return true;
}

bool TfrmEdit::NewEmptyDocument(int channels, uint32_t samplingRate) {
    const auto noUndo = editor->SuspendUndo();
    if (!wave->NewSound(WorkingFormat(uint16_t(channels == 2 ? 2 : 1), samplingRate)))
        return false;
    wave->SetModified(false);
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
    body->setText(QString("<b>%1</b>　%2　%3 秒 (%4 フレーム)")
                      .arg(name.toHtmlEscaped(), FileFormatText().toHtmlEscaped(),
                           QString::number(seconds, 'f', 3))
                      .arg(wave->FrameCount()));
    setToolTip(FileFormatText());
}

void TfrmEdit::UpdateActions() {
    // Closing and playing work in this window so far; the other commands
    // come with their own work and stay disabled until then.
    const bool sound = wave->FrameCount() > 0;
    const bool playing = waveControl->GetAudio().IsPlaying();
    for (QAction* action : actions)
        action->setEnabled(action == actFile_CloseFile);
    actTool_PlaybackSelArea->setEnabled(sound && !playing);
    actTool_PlaybackAll->setEnabled(sound && !playing);
    actTool_PlayStop->setEnabled(playing);
    actView_PanCommon->setChecked(true);
}

bool TfrmEdit::Save() {
    if (wave->IsReadOnly() || wave->GetFileName().empty())
        return SaveAs();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved =
        wave->SaveFile(wave->GetFileName(), wave->GetFileType(), wave->GetFileFormat());
    QApplication::restoreOverrideCursor();
    if (!saved) {
        messages.ShowError("ファイルの保存に失敗しました。", wave->GetErrorCode());
        return false;
    }
    main.AddRecentFile(FilePath(), wave->GetFileFormat());
    return true;
}

bool TfrmEdit::SaveAs() {
    TSoundSaveDialog dialog(this);
    dialog.Preset(FilePath().isEmpty() ? UntitledName(tag) : FilePath(), wave->GetFileType(),
                  wave->GetFileFormat());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString name = dialog.GetFileName();
    const int type = dialog.GetTypeId();
    const SoundFormat target = SaveFormatFor(type, dialog.GetChoice(), wave->GetFileFormat());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = wave->SaveFile(name.toStdString(), type, target);
    QApplication::restoreOverrideCursor();
    if (!saved) {
        messages.ShowError("ファイルの保存に失敗しました。", wave->GetErrorCode());
        return false;
    }
    if (dialog.GetChoice() >= 0)
        main.Settings().SoundInfo.DataFormat = dialog.GetChoice();
    wave->SetReadOnly(!QFileInfo(name).isWritable());
    wave->SetModified(false);
    UpdateCaption();
    main.AddRecentFile(name, target);
    main.RenameTab(this);
    return true;
}

bool TfrmEdit::QueryClose() {
    if (markSetModified) {
        switch (messages.AskYesNoCancel(Msg::k1002)) {
            case MessageService::Answer::Cancel:
            case MessageService::Answer::Yes:  // saving marks comes with the mark set
                return false;
            case MessageService::Answer::No:
                break;
        }
    }
    if (wave->IsModified()) {
        const std::string question = wave->GetFileName().empty()
                                         ? std::string(Msg::k1004)
                                         : QString(Msg::k1005).arg(FilePath()).toStdString();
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

void TfrmEdit::closeEvent(QCloseEvent* event) {
    if (!QueryClose()) {
        event->ignore();
        return;
    }
    event->accept();
    emit Closed(this);
}
