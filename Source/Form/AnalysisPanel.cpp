#include "Form/AnalysisPanel.h"

#include "Settings/AppDefault.h"
#include "View/WaveControl.h"

TAnalysisPanel::TAnalysisPanel(QWidget* parent)
    : QTabWidget(parent),
      nb(new TframeNBSpectrogram),
      wb(new TframeWBSpectrogram),
      power(new TframePower),
      fzero(new TframeFzero),
      formant(new TframeFormant) {
    setObjectName("pnlWork");
    setTabPosition(QTabWidget::South);
    addTab(nb, tr("狭帯域スペクトログラム"));
    addTab(wb, tr("広帯域スペクトログラム"));
    addTab(power, tr("パワー"));
    addTab(fzero, "F0");
    addTab(formant, tr("フォルマント"));
    connect(this, &QTabWidget::currentChanged, this, [this] { UpdateView(); });
    for (TAnalyzerFrame* frame : Frames()) {
        connect(frame, &TAnalyzerFrame::displayFlagsChanged, this, [this, frame] {
            if (store != nullptr) {
                frame->StoreDisplayFlags(*store);
            }
        });
    }
}

void TAnalysisPanel::AttachDocument(TWaveControl* control, TAppDefault& settings) {
    store = &settings;
    for (TAnalyzerFrame* frame : Frames()) {
        frame->AttachDocument(control);
        frame->ApplySettings(settings);
    }
    if (control == nullptr) {
        return;
    }
    connect(control, &TWaveControl::displayChanged, this, &TAnalysisPanel::UpdateView,
            Qt::UniqueConnection);
    connect(control, &TWaveControl::dataChanged, this, &TAnalysisPanel::UpdateView,
            Qt::UniqueConnection);
    connect(control, &TWaveControl::selectionChanged, this, &TAnalysisPanel::RefreshOverlays,
            Qt::UniqueConnection);
    UpdateView();
}

void TAnalysisPanel::ApplySettings(const TAppDefault& settings) {
    for (TAnalyzerFrame* frame : Frames()) {
        frame->ApplySettings(settings);
        frame->AnalyzeDisplay(true);
    }
}

void TAnalysisPanel::QuickPass() {
    if (!isVisible()) {
        return;  // showing the panel brings it up to date
    }
    for (TAnalyzerFrame* frame : Frames()) {
        if (frame == currentWidget()) {
            frame->AnalyzeDisplay(true);
        } else {
            frame->RefreshView();
        }
    }
}

void TAnalysisPanel::UpdateView() {
    if (!isVisible()) {
        return;  // a hidden panel analyses nothing; showing it updates it
    }
    for (TAnalyzerFrame* frame : Frames()) {
        if (frame == currentWidget()) {
            frame->UpdateView();
        } else {
            frame->RefreshView();
        }
    }
}

void TAnalysisPanel::showEvent(QShowEvent* event) {
    QTabWidget::showEvent(event);
    UpdateView();
}

void TAnalysisPanel::RefreshOverlays() {
    for (TAnalyzerFrame* frame : Frames()) {
        if (frame->Page() != nullptr) {
            frame->Page()->Plot().RefreshOverlay();
            frame->Page()->Axis().RefreshOverlay();
        }
    }
}
