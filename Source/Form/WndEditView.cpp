// The editor window's commands that move through the sound and play it:
// zoom, the scroll bar and page buttons, jumps, the display and selection
// dialogs, playback and the status bar. The arithmetic is ViewNavigator's;
// the document holds the display range and the selection, so every page
// shown later follows them.
#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <cerrno>

#include "Form/AnalysisPanel.h"
#include "Form/AnalyzerFrames.h"
#include "Form/DlgRangeSize.h"
#include "Form/EditorHost.h"
#include "Form/WndEdit.h"
#include "Platform/Desktop/MessageService.h"
#include "Settings/AppDefault.h"
#include "View/WaveControl.h"

namespace {

constexpr const char* kPlaybackFailed = QT_TRANSLATE_NOOP("TfrmEdit", "再生できませんでした。");
// How far the zero-crossing commands look from the cursor.
constexpr double kZeroCrossWindowSeconds = 0.01;

}  // namespace

double TfrmEdit::Seconds(uint32_t frames) const {
    return waveControl->FramesToSeconds(frames);
}

void TfrmEdit::BuildScrollBar(QWidget* panel) {
    pbxPrevPage = new QToolButton;
    pbxPrevPage->setObjectName("pbxPrevPage");
    pbxPrevPage->setArrowType(Qt::LeftArrow);
    pbxPrevPage->setToolTip(tr("前のページ"));
    pbxPrevPage->setFocusPolicy(Qt::NoFocus);
    pbxNextPage = new QToolButton;
    pbxNextPage->setObjectName("pbxNextPage");
    pbxNextPage->setArrowType(Qt::RightArrow);
    pbxNextPage->setToolTip(tr("次のページ"));
    pbxNextPage->setFocusPolicy(Qt::NoFocus);
    scrollBar = new QScrollBar(Qt::Horizontal);
    scrollBar->setObjectName("ScrollBar");
    scrollBar->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(pbxPrevPage);
    row->addWidget(pbxNextPage);
    row->addWidget(scrollBar, 1);
    connect(pbxPrevPage, &QToolButton::clicked, this, &TfrmEdit::PreviousPage);
    connect(pbxNextPage, &QToolButton::clicked, this, &TfrmEdit::NextPage);
    connect(scrollBar, &QScrollBar::valueChanged, this, &TfrmEdit::OnScrollValue);
}

void TfrmEdit::RefreshScrollBar() {
    if (scrollBar == nullptr)
        return;
    scrollModel = ViewNavigator::ScrollBarFor(waveControl->Navigation());
    settingScrollBar = true;
    scrollBar->setRange(0, scrollModel.maximum);
    scrollBar->setPageStep(scrollModel.pageStep);
    scrollBar->setSingleStep(scrollModel.singleStep);
    scrollBar->setValue(scrollModel.value);
    settingScrollBar = false;
}

void TfrmEdit::OnScrollValue(int value) {
    // Only the user's moves set the display; the bar's own refresh must not
    // round the start to the bar's scale.
    if (settingScrollBar)
        return;
    waveControl->SetDisplayStart(ViewNavigator::DisplayStartFromScroll(scrollModel, value));
}

void TfrmEdit::ZoomIn() {
    const ZoomStep step = ViewNavigator::ZoomIn(waveControl->Navigation());
    if (!step.changed)
        return;
    zoomHistory = step.history;
    waveControl->SetDisplay(step.display);
}

void TfrmEdit::ZoomOut() {
    const ZoomStep step = ViewNavigator::ZoomOut(waveControl->Navigation(), zoomHistory);
    if (!step.changed)
        return;
    zoomHistory = step.history;
    waveControl->SetDisplay(step.display);
}

void TfrmEdit::DisplayAll() {
    if (wave->FrameCount() > 0)
        waveControl->SetDisplay({0, wave->FrameCount()});
}

void TfrmEdit::DisplaySizeDialog() {
    const NavigationState state = waveControl->Navigation();
    TfrmRangeSizeDlg dialog(TfrmRangeSizeDlg::Kind::Display, Seconds(state.frames), this);
    dialog.SetRange(Seconds(state.display.start), Seconds(state.display.length));
    if (host.ExecDialog(dialog) != QDialog::Accepted)
        return;
    const double size = std::max(dialog.SizeSeconds(), TfrmRangeSizeDlg::kMinDisplaySeconds);
    const uint32_t start =
        std::min(waveControl->SecondsToFrames(dialog.StartSeconds()), state.frames);
    waveControl->SetDisplay({start, std::max<uint32_t>(waveControl->SecondsToFrames(size), 1)});
    // New windows open with this width.
    host.Settings().DisplaySize = size;
    waveControl->SetDefaultDisplaySize(size);
}

void TfrmEdit::SelectSizeDialog() {
    const NavigationState state = waveControl->Navigation();
    TfrmRangeSizeDlg dialog(TfrmRangeSizeDlg::Kind::Selection, Seconds(state.frames), this);
    dialog.SetRange(Seconds(state.selection.start), Seconds(state.selection.length));
    if (host.ExecDialog(dialog) != QDialog::Accepted)
        return;
    // The selection stays inside the sound.
    const uint32_t start =
        std::min(waveControl->SecondsToFrames(dialog.StartSeconds()), state.frames);
    const uint32_t length =
        std::min(waveControl->SecondsToFrames(dialog.SizeSeconds()), state.frames - start);
    waveControl->SetSelection({start, length});
}

void TfrmEdit::SelectAll() {
    waveControl->SetSelection({0, wave->FrameCount()});
}

void TfrmEdit::SelectDisplayArea() {
    waveControl->SetSelection(ViewNavigator::DisplayAsSelection(waveControl->Navigation()));
}

void TfrmEdit::JumpToStart() {
    waveControl->ApplyNavigation(ViewNavigator::JumpToStart(waveControl->Navigation()));
}

void TfrmEdit::JumpToEnd() {
    waveControl->ApplyNavigation(ViewNavigator::JumpToEnd(waveControl->Navigation()));
}

void TfrmEdit::NextZeroCross() {
    MoveToZeroCross(1);
}

void TfrmEdit::PreviousZeroCross() {
    MoveToZeroCross(-1);
}

void TfrmEdit::MoveToZeroCross(int direction) {
    if (waveControl->FindZeroCross(direction, kZeroCrossWindowSeconds)) {
        FollowCursorWithSelectedMark();
        waveControl->SetDisplayStart(ViewNavigator::KeepCursorVisible(waveControl->Navigation()));
    }
}

void TfrmEdit::PreviousPage() {
    waveControl->SetDisplayStart(ViewNavigator::PreviousPageStart(waveControl->Navigation()));
}

void TfrmEdit::NextPage() {
    waveControl->SetDisplayStart(ViewNavigator::NextPageStart(waveControl->Navigation()));
}

void TfrmEdit::Play(PlayRange range) {
    const TAppDefault& settings = host.Settings();
    waveControl->StopPlayback();
    waveControl->GetAudio().SetOutputDevice(settings.Audio.WaveOutDevice);
    waveControl->SetPutBackOnPlayEnd(settings.PutBackDispOnPlayEnd);
    waveControl->setFocus();
    switch (range) {
        case PlayRange::Selection:
            waveControl->PlaySelection();
            break;
        case PlayRange::All:
            waveControl->PlayAll();
            break;
        case PlayRange::Display:
            waveControl->PlayDisplay();
            break;
    }
    UpdateActions();
}

void TfrmEdit::TogglePlayback() {
    if (waveControl->GetAudio().IsPlaying()) {
        StopPlayback();
        return;
    }
    if (QAction* play = ActionByName("actTool_PlaybackSelArea"); play->isEnabled())
        Play(PlayRange::Selection);
}

void TfrmEdit::StopPlayback() {
    waveControl->StopPlayback();
    UpdateActions();
}

void TfrmEdit::OnPlaybackFailed(const QString& reason) {
    messages.ShowError(tr(kPlaybackFailed).toStdString() + "\n" + reason.toStdString(), EIO);
}

void TfrmEdit::UpdateStatus() {
    if (!host.IsActiveEditor(this))
        return;
    const Scope& selection = wave->SelectionScope();
    host.SetSamplingRateText(int(wave->GetWorkingFormat().GetSamplingRate()));
    host.SetStartPosText(Seconds(selection.GetStart()));
    host.SetSelSizeText(Seconds(selection.GetLength()));
    host.SetOffsetText(Seconds(wave->DisplayScope().GetStart()));
}

void TfrmEdit::BindWaveformMarks() {
    waveControl->SetMarkLabelFontSize(host.Settings().Mark.LabelFontSize);
    // The right button on a mark of the strip selected it alone: the mark
    // list follows, and the mark menu acts on it.
    connect(waveControl, &TWaveControl::markMenuRequested, this,
            [this](const QPoint& at) { markPopup->popup(at); });
    // The analysis pages draw the marks' lines and bands too.
    for (TAnalyzerFrame* frame : analysisPanel->Frames()) {
        frame->SetMarkLayerFactory(waveControl->AnalysisMarkLayers());
        frame->AttachDocument(waveControl);
        connect(waveControl, &TWaveControl::marksChanged, frame, &TAnalyzerFrame::RefreshView);
    }
}

void TfrmEdit::ShowPointerFrame(quint32 frame) {
    if (host.IsActiveEditor(this))
        host.SetStartPosText(Seconds(frame));
}
