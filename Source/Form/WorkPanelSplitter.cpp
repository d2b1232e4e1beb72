#include "Form/WorkPanelSplitter.h"

#include <QEvent>
#include <algorithm>
#include <cmath>

#include "Settings/PreferenceGroups.h"

TWorkPanelSplitter::TWorkPanelSplitter(TWindowSizeDefault& sizes_, QWidget* waveArea_,
                                       QWidget* analysisPanel_, QWidget* parent)
    : QSplitter(Qt::Vertical, parent),
      sizes(sizes_),
      waveArea(waveArea_),
      analysisPanel(analysisPanel_),
      panelRatio(std::clamp(sizes_.WorkPanelSize, 0.0, 1.0)) {
    setObjectName("VSplitter");
    setChildrenCollapsible(false);
    addWidget(waveArea);
    addWidget(analysisPanel);
    // The waveform takes what the panel's rule leaves.
    setStretchFactor(0, 1);
    setStretchFactor(1, 0);
    analysisPanel->installEventFilter(this);
    connect(this, &QSplitter::splitterMoved, this, &TWorkPanelSplitter::OnMoved);
}

int TWorkPanelSplitter::PanelHeight(double ratio, int mainHeight) {
    const int share = int(std::trunc(std::clamp(ratio, 0.0, 1.0) * std::max(0, mainHeight)));
    return std::max(share, std::min(kMinimumHeight, std::max(0, mainHeight) / 2));
}

int TWorkPanelSplitter::MainHeight() const {
    // The ratio is of the whole main part: waveform, panel and scroll bar.
    return parentWidget() != nullptr ? parentWidget()->height() : height();
}

int TWorkPanelSplitter::WaveLeast() const {
    return std::max(waveArea->minimumSizeHint().height(), waveArea->minimumHeight());
}

int TWorkPanelSplitter::PanelLeast(int mainHeight) const {
    // Less than half in a part that would not leave the rest its least
    // height: the waveform, the handle and whatever sits beside the
    // splitter (the scroll bar row).
    const int others = WaveLeast() + handleWidth() + std::max(0, mainHeight - height());
    return std::max(0, std::min({kMinimumHeight, mainHeight / 2, mainHeight - others}));
}

void TWorkPanelSplitter::FitPanel() {
    if (analysisPanel->isHidden() || height() <= 0)
        return;
    SetPanelHeight(PanelHeight(panelRatio, MainHeight()));
}

void TWorkPanelSplitter::SetPanelHeight(int wanted) {
    // The least height is kept here rather than as the panel's minimum
    // size: a minimum taken from the window's height would in turn hold the
    // window at that height, and a small window would have to scroll.
    const int room = height() - handleWidth();
    const int panel =
        std::max(std::min(wanted, room - WaveLeast()), std::min(PanelLeast(MainHeight()), room));
    setSizes({std::max(0, room - panel), panel});
}

void TWorkPanelSplitter::resizeEvent(QResizeEvent* event) {
    QSplitter::resizeEvent(event);
    FitPanel();
}

bool TWorkPanelSplitter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == analysisPanel && event->type() == QEvent::Show)
        FitPanel();
    return QSplitter::eventFilter(watched, event);
}

void TWorkPanelSplitter::OnMoved() {
    const int mainHeight = MainHeight();
    if (analysisPanel->isHidden() || mainHeight <= 0)
        return;
    // A drag stops at the least height.
    if (analysisPanel->height() < PanelLeast(mainHeight))
        SetPanelHeight(PanelLeast(mainHeight));
    panelRatio = std::clamp(double(analysisPanel->height()) / mainHeight, 0.0, 1.0);
    sizes.WorkPanelSize = panelRatio;
}
